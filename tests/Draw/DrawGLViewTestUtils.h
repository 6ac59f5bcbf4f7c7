#pragma once
// Items and elements of the 3D view's tests: a project item of either kind
// (system or venue plane) with its draw element of given extents, drawn
// last or not, movable in the move views or not.
#include "KP_DrawGL_Element.h"
#include "KP_SimBaseItem.h"
#include "Platform/List.h"

#include <memory>
#include <vector>

class TViewTestElement : public TKPDrawElement
{
public:
    TViewTestElement(TObject* aHost, double aHoriz, double aVert, double aTotal)
        : TKPDrawElement(aHost), Horiz(aHoriz), Vert(aVert), Total(aTotal)
    {}
    double Get_MaxDistance() const override { return Total; }
    double Get_MaxDistance_Horiz() const override { return Horiz; }
    double Get_MaxDistance_Vert() const override { return Vert; }
    bool Get_DrawLast() const override { return DrawLast; }
    bool MouseMoveAllowed(TKPDrawViewTypes, bool) const override { return Movable; }

    double Horiz, Vert, Total;
    bool DrawLast = false;
    bool Movable = true;
};

/// A project item of either kind that may be muted.
class TViewTestHost : public TKPSimBaseItem
{
public:
    explicit TViewTestHost(TKPItemTypes aType) : TKPSimBaseItem(aType) {}
    bool Get_IsSystemMute() const override { return Mute; }
    TKPPosRec Get_Position() const override { return Pos; }
    void Set_Position(const TKPPosRec& aValue) override { Pos = aValue; }
    bool Mute = false;
    TKPPosRec Pos;
};

/// An item of the kind given, with its element (kept by the test, freed before
/// the item).
struct TViewTestItem
{
    TViewTestItem(TKPItemTypes aType, double aHoriz = 0, double aVert = 0, double aTotal = 0)
        : Item(std::make_unique<TViewTestHost>(aType)),
          Element(std::make_unique<TViewTestElement>(Item.get(), aHoriz, aVert, aTotal))
    {}
    ~TViewTestItem() { Element.reset(); }
    TViewTestItem(TViewTestItem&&) = default;

    std::unique_ptr<TViewTestHost> Item;
    std::unique_ptr<TViewTestElement> Element;
};

/// The elements as the view's (non-owning) list.
inline void ViewTestList(const std::vector<TViewTestItem>& aItems, TList& aList)
{
    for (const TViewTestItem& i : aItems) aList.Add(i.Element.get());
}
