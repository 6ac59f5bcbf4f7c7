#pragma once

// The side view of a vertical array: a colour-map graph whose sketch layer
// draws the venue cut by the array's vertical coverage (each plane line
// solid, each audience line dotted), the cabinets and their radiation
// lines; its colour map, when shown, is the predicted level over the
// side-view plane. Without a cut it spans 70 m and says so.

#include "KP_SideView_Utils.h"
#include "XG_Graph_Contour.h"

#include <functional>

class TKPSystemBase;
class TList;
class TWGraph_Curves;

/// The level along every cut that takes part: the graph's curves replaced
/// by one per audience cut, SideViewLevelPointCount points over the cut,
/// the system's side-view level of aSPType, in the cut's colour order; the
/// axes ranged to the curves, the level axis in the steps of the system's
/// product, widened to whole steps (without curves on the product's level
/// range, Set_SideViewLevelDisplay); how many curves.
int32_t Calc_SideViewLevelCurves(const TKPSystemBase& aSystem, TLynSPTypes aSPType, TList* aCuts,
                                 TWGraph_Curves& aGraph);

/// The level scale of the level graph: the product's level range and step
/// (TKPPrototype::Get_Display) where it gives them, else 70 to 130 dB in
/// steps of 6 dB.
TMinMaxRec SideViewLevelRange(const TKPDisplayRec& aDisplay);
double SideViewLevelStep(const TKPDisplayRec& aDisplay);
/// The level graph's left axis shows levels in steps of SideViewLevelStep
/// over SideViewLevelRange (until levels range it).
void Set_SideViewLevelDisplay(TWGraph_Curves& aGraph, const TKPDisplayRec& aDisplay);

class TLynSideView_Contour : public TWGraph_Contour
{
public:
    using TGetSystem = std::function<TKPSystemBase*()>;
    using TGetCuts = std::function<TList*()>;
    TLynSideView_Contour(TGetSystem aOnGet_System, TGetCuts aOnGet_VerticalIntersections);

    /// The whole refresh: the projected cuts, the extent (with aAutoRange
    /// also the ranges) and the level map.
    void Execute_UpdateContour(bool aAutoRange);
    void Calc_SideViewCoord();
    void Calc_Dimensions(bool aAutoRange);
    void Calc_SPContour(bool aAutoRange);
    /// The graph drawn again over its ranges as they are (aAutoRange: as
    /// the side view's own extent set them).
    void UpdateGraphRange(bool aAutoRange);

    /// The scale ratio of y to x of the side view's iso grid (1: x and y to
    /// scale), as stored with the page; 0 is taken as 1. Setting it hands it
    /// to the y axis's iso grid.
    double Get_yLin_xLin() const { return FyLin_xLin; }
    void Set_yLin_xLin(double aValue);
    /// The y axis's iso-grid ratio kept (after "Range" and after auto range).
    void Store_yLin_xLin();

    bool Get_ShowContour() const { return FShowContour; }
    void Set_ShowContour(bool aValue) { FShowContour = aValue; }
    TLynSPTypes Get_SPType() const { return FSPType; }
    void Set_SPType(TLynSPTypes aValue) { FSPType = aValue; }
    const std::vector<TLynSideViewCoord>& Get_SideViewCoords() const { return FSideViewCoords; }
    /// The colour of the level curve and the lines of audience cut aIndex.
    static QColor AudienceColor(int32_t aIndex);

    /// Side-view coordinates to the pixels of the last painted graph
    /// rectangle and back.
    QPoint SideToPixel(const T2Vector& aPos) const;
    T2Vector PixelToSide(QPoint aPixel) const;

private:
    void Draw_Sketch(QPainter& aCanvas, const TIntRect& aGR);

    TGetSystem FOnGet_System;
    TGetCuts FOnGet_VerticalIntersections;
    std::vector<TLynSideViewCoord> FSideViewCoords;
    bool FShowContour = false;
    TIntRect FLastGR{};
    TLynSPTypes FSPType = sp_SPL;
    double FyLin_xLin = 1;
};
