#pragma once

// The display lists from which a graph paints its grid and its axis texts:
// TDrawAxisLegendList holds the tick labels and captions and drops labels
// that would overlap labels of a higher grid level; TDrawGridList holds grid
// lines, ticks, frames, polar circles and radials with the axis values they
// stand for and paints them in the style of its grid-line kind, on a canvas or
// on a 32-bit bitmap; the search of the grid lines nearest to a pixel snaps
// values (markers, zoom edges) to the grid.
//
// The graph clears and refills the lists whenever its layout changes;
// painting only walks them. Both lists own their items. GUI thread only.

#include "Platform/Object.h"
#include "W_Utils.h"
#include "XG_Style_Utils.h"
#include "XG_Utils.h"

#include "W_Procs.h"

#include <QPen>
#include <QPoint>
#include <QSize>
#include <QString>

class QPainter;
class TBitmap32;
class TWGraph_Base;

// ---------------------------------------------------------------- axis legends

/// One text of the axis legends. Horizontal alignments: 0 left, 2 right, 6
/// centre (for vertical captions 0 and 2 pick the rotation).
struct TGraphLegendDrawRec
{
    TGraphLegendItemTypes ItemType = glt_Number; ///< glt_Number for a tick label, else a caption
    TGraphLegendTypes LegendType = glg_Numbers;  ///< font kind
    int32_t X = 0, Y = 0;                         ///< anchor; Y is the top of the text
    int32_t W = 0;                                ///< width available to a caption
    int32_t H = 0;                                ///< font height of the kind
    int32_t HorizAlign = 0;
    TGraphGridLevelTypes GridLevel = glt_Main;    ///< grid level of a tick label
    TGraphAxisTypes GraphAxisType = gar_DontCare; ///< axis of a tick label
    bool IsInside = false;                        ///< the text lies inside the graph rectangle
    bool IsVertical = false;                      ///< the caption is written rotated
    QString S;
    TStyleGraphFontSubRec FontStyle;
    int32_t FontSize = 0;
    QSize TextExtent{0, 0}; ///< not filled by the lists
};

class TAxisLegend : public TObject
{
public:
    TGraphLegendDrawRec FParams;
    QSize FTextExtent{0, 0}; ///< width and height of S, measured once

    /// Font height, style and size of the legend type from the graph; a font
    /// colour that is automatic or equals the background becomes the
    /// background's contrast colour.
    void Setup(const TWGraph_Base* Graph);
    /// Measures S in the item's font once (the stored extent is kept after).
    void Calc_TextExtent(QPainter& aCanvas);
    /// The text rectangle grown by 2 pixels on every side.
    TIntRect Get_TextRect() const;
    /// A tick label of one of the grid levels.
    bool IsNumGridLevel(TGraphGridLevelSet GridLevels) const;
};

class TDrawAxisLegendList : public TObjListOf<TAxisLegend>
{
public:
    explicit TDrawAxisLegendList(TWGraph_Base* aGraph);
    ~TDrawAxisLegendList() override;

    /// Also forgets that the items were measured and sorted.
    void Clear() override;
    TAxisLegend* Items(int32_t i) const { return Get<TAxisLegend>(i); }

    /// Appends a caption.
    void AddLegend(int32_t X, int32_t Y, int32_t W, int32_t HorizAlign, bool IsInside, const QString& LegendStr,
                   TGraphLegendItemTypes ItemType, bool IsVertical);
    /// Appends a tick label.
    void AddNumLegend(int32_t X, int32_t Y, int32_t HorizAlign, TGraphAxisTypes GraphAxisType,
                      TGraphGridLevelTypes GridLevel, const QString& LegendStr, bool IsInside);
    /// Paints one item in its font (virtual so that a list can draw its items
    /// its own way).
    virtual void PaintLegend(const TAxisLegend& aAxisLegend, QPainter& aCanvas);
    /// Paints the captions and the tick labels that do not overlap labels of
    /// a higher level (main, then sub 1, then sub 2). The first paint after
    /// filling measures the items and, for more than 3 items, sorts them.
    void Paint(QPainter& aCanvas);
    /// The caption under the point: its item type (glt_Number when none).
    bool MouseDownCheck(QPoint Pt, TGraphLegendItemTypes& aItemType) const;

private:
    TWGraph_Base* FGraph = nullptr;
    bool FHasDrawMeasures = false;
};

/// Two rectangles overlap when their intersection is not empty.
bool LegendRectsOverlap(const TIntRect& a, const TIntRect& b);
/// Sort order of the legend list: axis, vertical, alignment, top, left.
int CompareAxisLegends(const TAxisLegend& a, const TAxisLegend& b);

// ---------------------------------------------------------------- grid lines

class TGridLine : public TObject
{
public:
    TGridLine(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool anIsArc, bool anForceSolid);
    TGridLine(double V, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool anIsArc, bool anForceSolid);
    TGridLine(double VL, double VR, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, bool anIsArc,
              bool anForceSolid);
    /// One value, a tick of the right ordinate.
    static std::unique_ptr<TGridLine> Create_Right(double V, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1,
                                                   bool anIsArc, bool anForceSolid);

    TZahlVector FValues; ///< none, one, or two (left and right ordinate)
    T4Point Pt;          ///< the line, or centre, radius and polar type of an arc
    bool IsArc = false;
    bool IsRight = false;
    bool ForceSolid = false;
    int32_t Tmp_ZoomPos = 0; ///< scratch value of the caller

    int32_t X0() const { return Pt.X0(); }
    int32_t Y0() const { return Pt.Y0(); }
    int32_t X1() const { return Pt.X1(); }
    int32_t Y1() const { return Pt.Y1(); }
    /// hv_Horiz for a vertical line (X0 = X1, tested first), hv_Vert for a
    /// horizontal one; false for an oblique line.
    bool HVType(THorizVertTypes& HV) const;
    int32_t NumValues() const { return static_cast<int32_t>(FValues.size()); }
    /// 0 for an index without a value.
    double Get_Value(int32_t Index) const;
};

class TDrawGridList : public TObjListOf<TGridLine>
{
public:
    explicit TDrawGridList(TWGraph_Base* aGraph);
    ~TDrawGridList() override;

    TGridLine* Items(int32_t i) const { return Get<TGridLine>(i); }
    void SetGridLineType(TGraphGridLineTypes Value) { FGridLineType = Value; }
    TGraphGridLineTypes Get_GridLineType() const { return FGridLineType; }
    int32_t Get_TickSize() const { return FTickSize; }
    const TGridLineColorRec& Get_GridLineColor() const { return FGridLineColor; }

    /// Clears the list and fetches tick size and line style from the graph.
    void Size_Initialize();
    /// A line, or with gtt_Tick two ticks pointing into it from its ends (the
    /// first carrying the values).
    void Add_Line(int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, TGridTickTypes Tick, bool ForceSolid);
    void Add_Line(double V, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, TGridTickTypes Tick, bool ForceSolid);
    void Add_Line(double VL, double VR, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1, TGridTickTypes Tick,
                  bool ForceSolid);
    /// A tick pointing left from the right ordinate.
    void Add_Tickes_Right(double V, int32_t X0, int32_t Y0, bool ForceSolid);
    /// Bottom, right, left and top side.
    void Add_Rect(const TIntRect& R, bool ForceSolid);
    /// A polar value circle, or the ticks where it meets the axes.
    void Add_Arc(QPoint P0, int32_t R0, TGraphPolarTypes PolarType, TGridTickTypes Tick, bool ForceSolid);
    /// A polar angle line (inner and outer end relative to the centre, y
    /// upward), or its tick at the outer end.
    void Add_Radial(const T4Point& Pol, double cosphi, double sinphi, int32_t Xi, int32_t Yi, int32_t Xr, int32_t Yr,
                    bool IsTick);
    /// Paints the items in the list's line style; thin lines go on the bitmap
    /// when one is given.
    void Paint(QPainter& aCanvas, TBitmap32* Bmp);

    /// The tick size and style as Size_Initialize sets them (for lists
    /// without a graph and for tests).
    void Set_TickSize(int32_t aValue) { FTickSize = aValue; }
    void Set_GridLineColor(const TGridLineColorRec& aValue) { FGridLineColor = aValue; }

private:
    void AddItem(std::unique_ptr<TGridLine> aItem) { Add(std::move(aItem)); }
    void AddLineValues(const TZahlVector& aValues, int32_t X0, int32_t Y0, int32_t X1, int32_t Y1,
                       TGridTickTypes Tick, bool ForceSolid);

    TWGraph_Base* FGraph = nullptr;
    TGraphGridLineTypes FGridLineType = ggl_GraphGrid0;
    int32_t FTickSize = 1;
    TGridLineColorRec FGridLineColor;
};

// ---------------------------------------------------------------- grid-line search
// The three lists are the main, sub-1 and sub-2 lists of one graph (any may
// be null). A side without a line keeps what the caller put into VR and PR.

/// The painter's pen style of a graph pen style.
Qt::PenStyle CanvasPenStyle(TGraphPenStyleTypes s);

/// The vertical lines with one value nearest left of P1 and right of P2.
bool NearestGridLinesX(int32_t P1, int32_t P2, const TDrawGridList* Main, const TDrawGridList* Sub1,
                       const TDrawGridList* Sub2, TMinMaxRec& VR, TMinMaxIntRec& PR);
/// The horizontal lines (value Index: 0 left, 1 right ordinate) nearest above
/// P1 and below P2.
bool NearestGridLinesY(int32_t Index, int32_t P1, int32_t P2, const TDrawGridList* Main, const TDrawGridList* Sub1,
                       const TDrawGridList* Sub2, TMinMaxRec& VR, TMinMaxIntRec& PR);
/// As NearestGridLinesY for the ticks of the right ordinate.
bool NearestGridLinesRight(int32_t P1, int32_t P2, const TDrawGridList* Main, const TDrawGridList* Sub1,
                           const TDrawGridList* Sub2, TMinMaxRec& VR, TMinMaxIntRec& PR);
/// Rounds Value to a fraction of the grid cell that holds Pos.
void SnapToGridLines(const TIntRect& GR, const TMinMaxRec& R, int32_t Pos, THorizVertTypes Dir,
                     const TDrawGridList* Main, const TDrawGridList* Sub1, const TDrawGridList* Sub2,
                     bool IsLargeStep, double& Value);
/// Moves Value one fine step of the grid cell at Pos in the direction (kept
/// within R).
void StepToGridLine(const TIntRect& GR, const TMinMaxRec& R, int32_t Pos, TDirTypes Dir, const TDrawGridList* Main,
                    const TDrawGridList* Sub1, const TDrawGridList* Sub2, bool IsLargeStep, double& Value);
