#pragma once

// Graph items: everything a user places on top of a graph's data (markers,
// annotations, styles) derives from TGraphItemBase. A graph keeps its items
// in owning lists, hit-tests them in list order, keeps a selection per item
// with a pending mark during a mouse gesture, streams and duplicates them.
//
// Beside the class, the procedures a graph runs over its item lists: click
// selection with pending marks, selecting all, the pair of selected markers,
// the small step helpers of key moves, the read-out texts of markers and the
// marker legend text.
//
// Items draw on any QPainter in copy mode; the inverting (not-xor) mode that
// moves an item over an unchanged picture works on QImage painters only.

#include "W_Utils.h"
#include "XG_Utils.h"

#include "Platform/Object.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>

class QPainter;
class TList;
class TWGraph_Base;
class TWStreamer;

/// How an item draws: over the picture, or inverting it (drawing twice
/// restores the picture; QImage painters only).
enum TPenMode : uint32_t { pmCopy, pmNotXor };

/// Sets the painter's composition for the pen mode.
void SetPenMode(QPainter& aCanvas, TPenMode aMode);

class TGraphItemBase : public TObject
{
public:
    /// Unselected, no pending change; the graph is not owned (nil for styles).
    TGraphItemBase(TGraphItemTypes aGraphItemType, TWGraph_Base* aGraph);

    TGraphItemTypes Get_GraphItemType() const { return FGraphItemType; }
    TWGraph_Base* Get_Graph() const { return FGraph; }

    /// Stored selection or a pending mark of 1.
    virtual bool Get_Selected() const { return FIsSelected || DoSelect == 1; }
    virtual void Set_Selected(bool aValue) { FIsSelected = aValue; }
    /// The item's own versioned block.
    virtual void StreamWriter(TWStreamer& S) const = 0;
    virtual void StreamReader(TWStreamer& S) = 0;
    virtual void AfterLoad() {}
    /// A new item of the same kind on the same graph (nil: not duplicated).
    virtual std::unique_ptr<TGraphItemBase> Duplicate() = 0;
    /// The graph types the item may live on.
    virtual TGraphSet SuitableFor() const = 0;
    /// Whether the pixel point hits the item.
    virtual bool CheckForClick(QPoint aMousePos) { (void)aMousePos; return false; }
    /// A one-line read-out.
    virtual QString GetAsText() const { return QString(); }
    /// Add-clicks gather items of one group only.
    virtual int32_t GetGroup() const { return 0; }

    /// Pending selection change of a mouse gesture: 1 select, -1 deselect, 0 none.
    int32_t DoSelect = 0;
    int32_t Tag = 0;

protected:
    TGraphItemTypes FGraphItemType;
    TWGraph_Base* FGraph;
    bool FIsSelected = false;
};

// ---------------------------------------------------------------- item lists
// The lists hold TGraphItemBase objects; their order is the hit-test order.

/// Mouse-down selection (AddToSelection: the Ctrl key). Whether an item was
/// hit. A plain click on an unselected item selects it alone at once; on a
/// selected one the other selected items are marked -1 so that a drag moves
/// them all; an add-click toggles the hit item through a pending mark.
bool ClickSelectGraphItems(const TList& List, QPoint MousePos, bool AddToSelection, bool& SingleSelected);
void SelectAllGraphItems(const TList& List);
/// Deselects every item (All) or those marked -1, then clears every mark;
/// whether anything was deselected.
bool DeSelectGraphItems(const TList& List, bool All);
/// Count of selected items; First the last, Second the first selected
/// (cleared when the same). True for 1 or 2, else both are cleared.
bool GetSelectedMarkerPair(const TList& List, TGraphItemBase*& First, TGraphItemBase*& Second, int32_t& Count);
void SwapGraphItems(TGraphItemBase*& A, TGraphItemBase*& B);
/// The end point lies in Area and the normalised rectangle is more than 5
/// pixels wide (AxisKind 0) or high (other kinds).
bool IsValidZoomRect(const TIntRect& FocusRect, const TIntRect& Area, QPoint EndPoint, int32_t AxisKind);
/// Step 0: left edge, MaxInt: right edge, else x + Step clamped.
QPoint StepPointX(const TIntRect& Rect, QPoint Pt, int32_t Step);
/// Kind 0 as StepPointX; kind 1 y - Step clamped; others unchanged.
QPoint StepPointXY(const TIntRect& Rect, int32_t Kind, QPoint Pt, int32_t Step);
/// Step 0: min, MaxInt: max, else the whole degree plus Step wrapped into -180 .. 180.
double StepAngle(double RangeMin, double RangeMax, double Current, int32_t Step);
/// The abscissa of a duplicated marker: 1 % of the span (linear) or of the
/// decades (logarithmic) to the right, else to the left, else x.
double DuplicateAbscissa(const TMinMaxRec& R, TAxisTypes AxisType, double x);
/// Rubber-band lines of a dragged curve point, inverting (QImage painters).
void DrawCurveManuLines(QPainter& Canvas, uint32_t Color, const TCurveManuRec& Manu, int32_t NumPoints, QPoint PtA,
                        QPoint PtB);

// ---------------------------------------------------------------- read-out texts

QString FormatMarkerX(double x, const TDeciUnitsRec& DU);
QString FormatMarkerDx(double a, double b, const TDeciUnitsRec& DU);
QString FormatMarkerXY(const T2Vector& V, const TDeciUnitsRec& DUx, const TDeciUnitsRec& DUy);
QString FormatMarkerDxDy(const T2Vector& V1, const T2Vector& V2, const TDeciUnitsRec& DUx, const TDeciUnitsRec& DUy);
QString FormatMarkerZ(double z, const TDeciUnitsRec& DU);
/// Ratio b/a ("rz=oo" for a = 0) for the real, amplitude, magnitude and
/// imaginary kinds, difference for level and phase, empty otherwise.
QString FormatMarkerRz(double a, double b, TBodeTypes BodeType, const TDeciUnitsRec& DU);
/// The marker, processing-window and manual texts joined by ";   " into the
/// legend's box (W 0: at the point, no box).
void DrawMarkerLegendText(QPainter& Canvas, uint32_t Color, bool Transparent, const TIntRect& Rect,
                          const TGraphMarkerLegendRec& Legend);
/// The joined legend text.
QString MarkerLegendText(const TGraphMarkerLegendRec& Legend);
