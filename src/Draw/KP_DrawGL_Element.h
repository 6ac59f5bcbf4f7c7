#pragma once

// The draw element: what the 3D view, the DXF export and the side view draw
// of one project item (a system or a venue item). The element belongs to its
// hosting item, which creates it and frees it with itself.

#include "Platform/Object.h"

class TKPDrawElement : public TObject
{
public:
    /// An element of the hosting project item (not owned).
    explicit TKPDrawElement(TObject* aHostingBaseItem);
    ~TKPDrawElement() override;

    /// Empties what the element derived from its host's last set-up.
    virtual void Clear();
    /// The element that stands for the whole item (composite elements answer
    /// their main member); itself here.
    virtual TKPDrawElement* Get_MainDrawElement();

    TObject* Get_HostingBaseItem() const { return FHostingBaseItem; }
    bool Get_IsLaserPointInfinite() const { return FIsLaserPointInfinite; }

protected:
    bool FIsLaserPointInfinite = false;
    TObject* FHostingBaseItem = nullptr;
};
