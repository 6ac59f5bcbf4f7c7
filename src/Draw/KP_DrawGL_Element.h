#pragma once

// The draw element: what the 3D view, the DXF export and the side view draw
// of one project item (a system or a venue item). The element belongs to its
// hosting item, which creates it and frees it with itself.

#include "KP_SimBaseItem.h"

class TKPDrawElement : public TKPHostedDrawElement
{
public:
    /// An element of the hosting project item (not owned).
    explicit TKPDrawElement(TObject* aHostingBaseItem);
    ~TKPDrawElement() override;

    /// Empties what the element derived from its host's last set-up.
    void Clear() override;
    /// The element that stands for the whole item (composite elements answer
    /// their main member); itself here.
    TKPDrawElement* Get_MainDrawElement() override;

    TObject* Get_HostingBaseItem() const { return FHostingBaseItem; }
    bool Get_IsLaserPointInfinite() const { return FIsLaserPointInfinite; }

protected:
    bool FIsLaserPointInfinite = false;
    TObject* FHostingBaseItem = nullptr;
};
