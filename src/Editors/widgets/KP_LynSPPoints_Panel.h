#pragma once

// The microphones of a side view, shared by the editor pages that show one:
// the points painted over the side view, their spectra in a graph of their
// own with its legend tree and display-type combo, the buttons and the
// side view's pop-up menu, selecting and dragging with the mouse, "Range",
// and the points' part of the page's dialog state.

#include "KP_SideView_SPP.h"

#include "W_Procs.h"

#include <QObject>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <vector>

class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QPainter;
class QPushButton;
class TKPSystemBase;
class TLynSideView_Contour;
class TWGraph_BaseWidget;
class TWGraph_Curves;
class TWGTreeview;
class TWStreamer;

/// A see-through layer over a window that paints what its owner draws.
class TLynPaintLayer : public QWidget
{
public:
    TLynPaintLayer(QWidget* aParent, std::function<void(QPainter&)> aOnPaint);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void paintEvent(QPaintEvent* e) override;

private:
    std::function<void(QPainter&)> FOnPaint;
};

class TLynSPPointsPanel : public QObject
{
public:
    /// The page the points belong to, with its system and venue cuts,
    /// asked each time. The page then makes the panel's widgets in its own
    /// order: the buttons, the spectrum graph, its legend tree and combo,
    /// and places them beside its level graph.
    TLynSPPointsPanel(QWidget* aPage, TLynSideView_Contour* aSideView, TWGraph_BaseWidget* aSideViewWindow,
                      std::function<const TKPSystemBase*()> aSystem, std::function<TList*()> aCuts);

    /// "New", "Edit" and "Delete microphone", children of aParent.
    QHBoxLayout* Make_ButtonBar(QWidget* aParent);
    /// The page's "Show SPL contour" box, which the side view's menu mirrors.
    void Set_ShowContourBox(QCheckBox* aBox) { Check_ShowContour = aBox; }
    /// The spectrum graph, a child of aParent.
    void Make_SpectrumGraph(QWidget* aParent);
    /// The spectrum's legend tree and display-type combo, children of aParent.
    void Make_SpectrumLegend(QWidget* aParent);
    /// Two columns in aPlots: the level graph over its legend tree (if
    /// any), then the spectrum over its combo and tree. Hidden, the
    /// spectrum's column gives its room to the level graph.
    void Place_PlotColumns(QHBoxLayout* aPlots, QWidget* aLevelWindow, QWidget* aLevelLegend);

    /// The points, newest first.
    const std::vector<TLynSPPoint>& Get_SPPoints() const { return FSPPoints; }
    TWGraph_Curves* Get_Graph_Spectrum() const { return FGraph_Spectrum; }
    TWGraph_BaseWidget* Get_SpectrumWindow() const { return FSpectrumWindow; }
    TWGTreeview* Get_Legend_SPPoint() const { return Legend_SPPoint; }
    QComboBox* Get_Combo_SPPType() const { return Combo_SPPType; }
    TLynSPPointsTypes Get_SPPointsType() const { return FSPPointsType; }
    /// The points of a sub array: spectra from 31.5 to 250 Hz on an axis to 500 Hz.
    void Set_IsForSubBase(bool aValue) { FIsForSubBase = aValue; }

    /// A new point at aPos (display units), the only one selected, with its spectrum.
    void Create_NewPoint(const T2Vector& aPos);
    /// Asks, then deletes the selected points; true when any went.
    bool Execute_SPPointDelete();
    void Execute_SPPointNew();
    void Execute_SPPointEdit();
    /// Every point's spectrum and the mean of them into the spectrum graph.
    void Calc_SP_AllPoints();
    /// The curves of the points take the points' selection.
    void SelSPPointsToCurves();
    /// The points moved with the side view: their layer repainted.
    void Update_Layer();
    /// The array changed: the spectra follow when there are points.
    void Recalc() { if (!FSPPoints.empty()) Calc_SP_AllPoints(); Update_Layer(); }

    /// The side view shows its points, and the spectrum graph is shown
    /// beside the level graph (off at first).
    bool ShowSPPoints() const { return FShowSPPoints; }
    void Set_ShowSPPoints(bool aValue);
    /// Each point selected exactly when its pixel lies in aRect (side-view
    /// pixels); true when the selection changed.
    bool SelectOnFocusRect(const QRect& aRect);

    /// "Range": the side view's horizontal extent typed; it then stays
    /// through the edits of the array until "Auto range".
    void Execute_RangeForm();
    /// The side view's own extent again.
    void Execute_AutoRange();
    /// Whether the side view keeps a range the user gave it.
    bool Get_UserRange() const { return FUserRange; }
    /// The text of the side-view menu's entry that opens "Range" ("&Edit
    /// range..." unless a page names it otherwise).
    void Set_RangeMenuText(const QString& aText) { FRangeMenuText = aText; }

    /// The points as painted on the side view (and on its printed picture).
    void Draw_SPPoints(QPainter& aCanvas) const;
    /// The spectrum graph placed so, then its legends.
    void Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                               int32_t aLineHeight, QPainter& aCanvas);

    /// The points of the dialog state: how they are shown, then each point
    /// with its curve's identity and the mean curve's.
    void StreamWriter_Points(TWStreamer& S) const;
    /// Reads that block; nothing changes until Apply_Points.
    struct TStoredPoints
    {
        TLynSPPointsTypes Display = hwsp_Curve;
        std::vector<TLynSPPoint> Points;
    };
    static TStoredPoints StreamReader_Points(TWStreamer& S);
    void Apply_Points(TStoredPoints aStored, bool aShowPoints);
    /// The stored point positions from one unit system into another.
    void Convert_Units(TKPUnitTypes aToUnits, TKPUnitTypes aFromUnits);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Exec_SideViewMenu(const QPoint& aAt);

    QWidget* FPage;
    TLynSideView_Contour* FSideView;
    TWGraph_BaseWidget* FSideViewWindow;
    QCheckBox* Check_ShowContour = nullptr;
    QString FRangeMenuText;
    std::function<const TKPSystemBase*()> FSystem;
    std::function<TList*()> FCuts;
    bool FIsInternal = false;
    std::vector<TLynSPPoint> FSPPoints;
    TWGraph_Curves* FGraph_Spectrum = nullptr;
    TWGraph_BaseWidget* FSpectrumWindow = nullptr;
    TLynPaintLayer* FSPPointsLayer = nullptr;
    TWGTreeview* Legend_SPPoint = nullptr;
    QComboBox* Combo_SPPType = nullptr;
    QHBoxLayout* FPlotsLayout = nullptr;
    int FPlotsColumn = 1;
    TLynSPPointsTypes FSPPointsType = hwsp_Curve;
    bool FIsForSubBase = false;
    bool FShowSPPoints = false;
    bool FUserRange = false;
    bool FDragging = false;
    bool FRectSelecting = false;
    bool FDragMoved = false;
    QPoint FRectStart;
    QPoint FDragStart;
    std::vector<T2Vector> FDragFrom;
};

/// The top of a side-view page's side panel, made in this order: the side
/// view "SideView" (at least 360 wide, aMinHeight high), a child of aParent
/// added to aLayout with stretch, the microphones of aPage, their buttons
/// and the "&Show SPL contour" box "Check_ShowContour" under it. aSystem is
/// asked each time; aCuts is the page's list of venue cuts.
struct TLynSideViewParts
{
    TLynSideView_Contour* SideView;
    TWGraph_BaseWidget* Window;
    TLynSPPointsPanel* Points;
    QCheckBox* ShowContour;
};
TLynSideViewParts LynSideViewParts(QWidget* aPage, QWidget* aParent, QBoxLayout* aLayout, int aMinHeight,
                                   std::function<TKPSystemBase*()> aSystem, TList* aCuts);

/// A side-view page's level graph beside its microphones' spectrum, made in
/// this order: the group box captioned by the air conditions, named aName,
/// a child of aParent, with its column layout; the level graph's window
/// "Graph_SP" (at least 260 wide, aMinHeight high); the spectrum graph of
/// aPoints; the tree "Legend_SP" of the level graph's legends, one per
/// audience plane (the graph shows only what has a legend); the spectrum's
/// legend and combo; the row Plots holding both columns, which the caller
/// adds to Layout. Both legend trees have the pop-up menu "&Copy curve". The
/// level graph is a view of the working system, no part of the project.
struct TLynLevelPlot
{
    QGroupBox* Panel;
    QVBoxLayout* Layout;
    TWGraph_Curves* Graph;
    TWGraph_BaseWidget* Window;
    TWGTreeview* Legend;
    QHBoxLayout* Plots;
};
TLynLevelPlot LynLevelPlot(QWidget* aParent, const QString& aName, int aMinHeight, TLynSPPointsPanel& aPoints);

/// For a report: the side view with the microphones of aPoints, in its
/// aspect ratio below aVoff in aGraphRect.
void PrintSideViewWithPoints(TLynSideView_Contour& aSideView, const TLynSPPointsPanel& aPoints,
                             const TIntRect& aGraphRect, int32_t aVoff, QPainter& aCanvas);
/// For a report: a level graph placed so, then its legends into aLegRect in
/// rows of aLineHeight.
void PrintLevelGraph(TWGraph_Curves& aGraph, const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                     int32_t aLineHeight, QPainter& aCanvas);

/// The level graph's quantity list "Combo_SPType", a child of aParent, with
/// the side view's quantities (aOnlyBands: the band levels only).
QComboBox* LynSPTypeCombo(QWidget* aParent, bool aOnlyBands);

/// The block of a side-view page that keeps its graphs, its level quantity
/// and its microphones (version 3): the side view's, the level graph's and
/// the spectrum graph's blocks, the level quantity, the points, whether the
/// spectrum is shown and the side view's y-to-x scale ratio.
void StreamWriter_SideViewBlock(TWStreamer& S, TLynSideView_Contour& aSideView, TWGraph_Curves& aLevelGraph,
                                TLynSPPointsPanel& aPoints);
/// What that block keeps. The graphs are drawn anew from the system: their
/// blocks are read past. aLevel: the quantity of a block without one.
struct TLynStoredSideView
{
    TLynSPTypes Level;
    TLynSPPointsPanel::TStoredPoints Points;
    bool ShowPoints = false;
    double yLin_xLin = 1;   ///< 1 in a block before version 3
};
TLynStoredSideView StreamReader_SideViewBlock(TWStreamer& S, TLynSPTypes aLevel);
