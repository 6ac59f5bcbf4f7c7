#pragma once

// The marker layer of every graph: markers, annotations and the processing
// window that a user places on a graph, and the mouse, wheel and keyboard
// gestures that select, move and create them, select by rubber band, zoom an
// axis by a rectangle on a slider strip or by the wheel, and move markers by
// arrow keys. The curve and colour-map graphs derive from it and fill its
// hooks (read-outs, zoom, level legend).
//
// While something is dragged the picture is kept as it was at the first move
// and only the moving items, the rubber band and the zoom rectangle are
// drawn over it; the release repaints the graph in full. GUI thread only.

#include "XG_Graph_Base.h"
#include "XG_Marker_Items.h"
#include "XG_Marker_ProcWin.h"

#include "W_Procs.h"

#include <QImage>

#include <functional>
#include <memory>

class TAnnotParamClass;
class TCurveDataGraph;
class TGraphAnnot;
class TGraphStyle_Annot;
class TWGraph_Marker;

/// The dialogs of the marker layer, installed by the windows above it; an
/// unset entry does nothing. Each returns true when the user confirmed.
struct TGraphMarkerDialogs
{
    /// The processing-window dialog (it applies its changes itself).
    std::function<void(TWGraph_Marker*)> ProcWin;
    /// A new marker: its kind and abscissa.
    std::function<bool(TWGraph_Marker*, TMarkerTypes&, T2Vector&)> NewMarker;
    /// The abscissa of a marker.
    std::function<bool(TWGraph_Marker*, TGraphMarkerLine*, T2Vector&)> EditMarker;
    /// The annotation dialog for the listed annotations.
    std::function<void(TWGraph_Marker*, const std::vector<TGraphAnnot*>&)> EditAnnots;
    /// The dialogs of a concrete graph kind: range and layout of an axis,
    /// the data properties (at a screen point, -1 -1: near the graph), the
    /// legends of a legend item type, the data scaling. They write their
    /// changes into the graph themselves; the legends dialog returns true
    /// on OK.
    std::function<void(TWGraph_Base*, TGraphAxisTypes)> Range;
    std::function<void(TWGraph_Base*, TGraphAxisTypes)> Layout;
    std::function<void(TWGraph_Base*, int32_t, int32_t)> GraphProperty;
    std::function<bool(TWGraph_Base*, TGraphLegendItemTypes)> EditLegends;
    std::function<void(TWGraph_Base*)> CurvesScaling;
    /// The curve graph's colour dialog for a curve: on OK its new colour
    /// index and the style's symbol switch.
    std::function<bool(TWGraph_Base*, TCurveDataGraph*, int32_t&, bool&)> CurveColors;
    /// The curve-properties dialog of a curve (it applies its changes).
    std::function<void(TWGraph_Base*, TCurveDataGraph*)> CurveProperty;
};
TGraphMarkerDialogs& GraphMarkerDialogs();

/// Puts aShow in front of a hook of the concrete graph kinds: graphs of the
/// kind TGraph go to aShow, any other graph to the dialog installed before
/// (nothing, or false, without one).
template <class TGraph, class R, class... A>
void ChainGraphDialog(std::function<R(TWGraph_Base*, A...)>& aHook, R (*aShow)(TGraph&, A...))
{
    aHook = [prev = aHook, aShow](TWGraph_Base* g, A... args) -> R {
        if (auto* own = dynamic_cast<TGraph*>(g)) return aShow(*own, args...);
        if (prev) return prev(g, args...);
        return R();
    };
}


/// A zoom of the graph's x range by the wheel: factor 1.1 (Ctrl 1.4)
/// towards the user, 0.9 (Ctrl 0.7) away, around x0. On logarithmic axes
/// the ends are scaled in log space (x' = x0 (x / x0)^factor), so they keep
/// their sign. False when the range or x0 is not usable for the axis type.
bool WheelZoomRange(TAxisTypes aAxisType, const TMinMaxRec& aRange, double x0, double aFactor, TMinMaxRec& aNew);
/// The wheel's zoom factor for a turn (WheelDelta < 0: towards the user).
double WheelZoomFactor(int32_t WheelDelta, bool Ctrl);

class TWGraph_Marker : public TWGraph_Base
{
public:
    TWGraph_Marker();
    ~TWGraph_Marker() override;

    // ------------------------------------------------------------ items
    TObjListOf<TGraphMarkerLine>& MarkerList() { return FMarkers; }
    TObjListOf<TGraphAnnot>& AnnotList() { return FAnnots; }
    TGraphProcWin& ProcWin() { return *FProcWin; }
    /// A new marker of the kind at the front of the list, at the abscissa
    /// (moved to the mouse point when aMousePos is given, as a drag
    /// continues); markers are shown, every other item deselected.
    TGraphMarkerLine* Add_Marker(TMarkerTypes aType, const T2Vector& aAbsc, const QPoint* aMousePos);
    bool Get_HideMarkers() const { return FHideMarkers; }
    void Set_HideMarkers(bool aValue) { FHideMarkers = aValue; }
    bool Get_HideAnnots() const { return FHideAnnots; }
    void Set_HideAnnots(bool aValue) { FHideAnnots = aValue; }
    TGraphItemSelTypes Get_SelType() const { return FSelType; }
    const TGraphMarkerLegendRec& Get_MarkerLegend() const { return FMarkerLegend; }
    /// Deselects markers, annotations and the window; the gesture ends.
    void Execute_GraphItems_UnSelAll(bool SkipRePaint);
    /// Deletes the selected markers and annotations; annotations only after
    /// the user confirmed (markers alone go without asking).
    void Execute_GraphItems_Delete();
    void Execute_Markers_Delete();
    void Execute_Annots_Delete();
    void Execute_Markers_UnSelAll(bool SkipRePaint);
    void Execute_Annots_UnSelAll(bool SkipRePaint);
    void Execute_GraphItems_SelAll();
    void Execute_Markers_SelAll();
    void Execute_Annots_SelAll();
    void Execute_GraphItems_ShowHide();
    void Execute_Markers_ShowHide();
    void Execute_Annots_ShowHide();
    /// Copies of the selected items, selected in place of their sources.
    void Execute_GraphItems_Duplicate();
    void Execute_Markers_Duplicate();
    void Execute_Annots_Duplicate();
    /// The processing window's, marker and annotation dialogs, through the
    /// dialog hook (nothing without one).
    void Execute_ProcWin();
    void Execute_Marker_New();
    void Execute_Marker_Edit(TGraphMarkerLine* aMarker);
    void Execute_Annots_Edit(TGraphItemBase* aItem);
    /// A marker of the graph's usual kind: a copy beside the last marker
    /// when one of that kind exists, else one at the graph's centre.
    void Execute_Marker_New_Auto();
    void Execute_Marker_New_Projection();
    /// A new annotation: with a style, one with a copy of the style's
    /// parameters; without, a copy of the selected or last annotation, or
    /// one with the default text on the staircase.
    void Execute_Annot_New(const TGraphStyle_Annot* aStyle);
    /// Every annotation takes a copy of the style's parameters.
    void Execute_Annots_AssignStyle(const TGraphStyle_Annot& aStyle, bool SkipUpdate);
    /// The selected items onto the clipboard; with WithCut they are removed.
    void Execute_GraphItems_CopyCut(bool WithCut);
    void Execute_Marker_CopyCut(bool WithCut);
    void Execute_Annots_CopyCut(bool WithCut);
    void Execute_Styles() {}
    /// The dialog's values into the processing window; with
    /// aIsReplacement the curves are replaced by their windowed data and
    /// the window is switched off.
    void Set_ProcWinFromForm(const TGraphProcWinRec& aParam, bool aIsReplacement);
    /// Hard instead of tapered window edges, and back.
    void RectWin_Apply() { FProcWin->ApplyRectWin = true; }
    void RectWin_Reset() { FProcWin->ApplyRectWin = false; }
    /// The concrete graph replaces its curves by their data inside the
    /// processing window.
    virtual void Apply_ProcWin() {}
    /// Takes the suitable markers and annotations of the clipboard; a layout
    /// alone is offered for assignment. True when items were taken or a
    /// layout was offered.
    bool Paste_GraphItems(bool aWantsHere, QPoint aPopupPoint) override;
    /// The layout and graph-property dialogs of the hook, where installed.
    void Execute_Layout(TGraphAxisTypes GraphAxisType) override;
    void Execute_GraphProperty(int32_t aX, int32_t aY) override;

    // ------------------------------------------------------------ queries
    /// -1 without markers, 0 while hidden, else the selected ones.
    int32_t NumSelectedMarkers() const;
    int32_t NumSelectedAnnots() const;
    bool HasSelectedItems() const { return NumSelectedMarkers() > 0 || NumSelectedAnnots() > 0; }
    bool HasGraphItems() const { return FMarkers.Count() > 0 || FAnnots.Count() > 0; }
    /// False only when each kind is hidden or absent.
    bool HasVisibleGraphItems() const
    {
        return !((FHideAnnots || FAnnots.Count() == 0) && (FHideMarkers || FMarkers.Count() == 0));
    }
    bool IsSingleMarkerSelected() const { return NumSelectedMarkers() == 1; }
    /// The x range, narrowed to the one or two selected markers.
    TMinMaxRec Get_MarkerRange_xAxis();
    /// The first selected level-legend marker, else the first one, else nil.
    TGraphMarkerLine* GetLevelLegendMarkerSelected() const;
    bool GetLevelLegendMarkerValue(double& aValue) const;
    /// Moves that marker (or a new one) to the level.
    void SetLevelLegendMarkerValue(double azValue);
    TGraphMarkerLine* Get_ProjectionMarker() const;
    void Set_ProjectionMarker_Value(const T2Vector& aValue);
    T2Vector Get_ProjectionMarker_Value() const;
    /// Appends every annotation's parameters; true when the list is not empty.
    bool Get_AnnotParams(std::vector<TAnnotParamClass*>& aList) const;
    using TWGraph_Base::Get_AnnotParams;
    int32_t NumMarkersOfType(TMarkerTypes aKind) const;
    void GetLevelLegendMarkers(std::vector<TGraphMarkerLine*>& aList) const;
    /// The one selected marker, else the only marker, else nil.
    TGraphMarkerLine* Get_SelMarker() const;
    bool Get_SelMarker_Absc(T2Vector& aAbsc) const;
    const QString& Get_StylenameAnnot() const { return FStylename_Annot; }

    // ------------------------------------------------------------ stream
    /// The core's section, then a block (version 6): the markers with their
    /// kinds, the processing window, the annotations, both hide switches and
    /// the annotation style name. The reader appends to the lists.
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S, bool WithID) override;
    void AfterLoad() override;
    void Clear() override;
    /// The core's copy; from another marker graph also its processing
    /// window and annotation style name (no items).
    void AssignGraphProperties(TWGraph_Base* Source) override;

    // ------------------------------------------------------------ marker legend
    void SetMarkerLegendPosition(int32_t X, int32_t Y, int32_t W, int32_t HorizAlign) override;
    void Set_MarkerLegendStr(const QString& S) { FMarkerLegend.MarkerStr = S; }
    void Set_ManuLegendStr(const QString& S) { FMarkerLegend.ManuStr = S; }
    void Update_MarkerLegend();
    void Update_ProcWinLegend();
    void Draw_MarkerLegend(QPainter& aCanvas, bool aExternal);

    // ------------------------------------------------------------ pools and hit tests
    TIntRect Get_MarkerPoolRect_Left(bool ForClick) const;
    TIntRect Get_MarkerPoolRect_Right(bool ForClick) const;
    virtual TIntRect Get_MarkerPoolRect(bool ForClick) const { (void)ForClick; return TIntRect{0, 0, -1, -1}; }
    /// The pool under the point and the kind of marker it creates.
    bool HitMarkerPool(QPoint P, TMarkerTypes& aType) const;
    /// A press on a slider strip starts a zoom of its axis.
    bool HitZoomSlider(QPoint P);
    /// The sizing band under the point (left, right, top, bottom tried in
    /// this order); only with dialogs allowed and sizing set up.
    bool IsOnSizingHandle(QPoint P, TDirTypes& aSide) const;
    /// The band of one side between the reference rectangle and its inner
    /// rectangle (empty for a side not in the sizing set).
    TIntRect Get_SizingBand(TDirTypes aSide) const;
    /// The line of a running resize in client coordinates (empty: none).
    QRect Get_SizerLine() const { return FSizerLine; }

    // ------------------------------------------------------------ input
    void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) override;
    void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
    void CaptureReleased(bool CtrlDown) override;
    void KeyDown(int aKey, bool aShiftKey, bool aCtrlKey) override;
    void KeyUp(int aKey, TShiftState Shift) override;
    bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, QPoint MousePos) override;
    void KeyMove(int32_t Step, bool PixelMode, bool Vertical);

    // ------------------------------------------------------------ painting
    void Paint(QPainter& aCanvas) override;
    void Paint_Markers(QPainter& Canvas, bool Skip) override;
    void Paint_Annots(QPainter& Canvas, bool Skip) override;
    void Paint_AxisHandles(QPainter& Canvas) override;
    void Paint_SizingHandles(QPainter& Canvas) override;
    void ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                       TGraphCtrlExtPaintSet Ctrl) override;
    void ExternalPaint_Annots(QPainter& aCanvas);
    void Resize_GraphItems() override;
    void LayoutChanged() override;

    bool Get_ProcWinEnabled() override;
    void Set_ProcWinEnabled(bool Value) override;
    bool Get_ProcWinActive() override;
    void Set_ProcWinActive(bool Value) override;
    /// The window's bounds where it is active, else the x range.
    TMinMaxRec Get_ProcWinRange_xAxis();
    /// What the curves ask of the processing window.
    bool HasProcWin() const override { return true; }
    bool ProcWinActive() const override { return FProcWin->Get_Active(); }
    double ProcWin_Calc_Window(double x) const override { return FProcWin->Calc_Window(x); }
    bool ProcWin_Get_LowerBound(double& x) const override { return FProcWin->Get_LowerBound(x); }
    bool ProcWin_Get_UpperBound(double& x) const override { return FProcWin->Get_UpperBound(x); }
    bool ProcWin_GetOnlyPhase() const override { return FProcWin->GetOnlyPhase(); }
    void ProcWin_Set_ApplyRectWin(bool aValue) override { FProcWin->ApplyRectWin = aValue; }

    // ------------------------------------------------------------ hooks of the concrete graphs
    virtual void Show_MarkerReadout(TGraphMarkerLine* Marker1, TGraphMarkerLine* Marker2)
    {
        (void)Marker1, (void)Marker2;
    }
    /// Applies a zoom range (a value range, or for gar_zAxis two pixel rows).
    virtual void Set_ZoomRange(const TMinMaxRec& Range, bool NotForSibling, TGraphAxisTypes GraphAxisType)
    {
        (void)Range, (void)NotForSibling, (void)GraphAxisType;
    }
    virtual bool IsOnLevelLegend(QPoint P, TIntRect& ZoomRect) { (void)P, (void)ZoomRect; return false; }
    /// Read-out of a curve point being dragged.
    virtual void Show_PointReadout(QPoint Pos, TCurveDataGraph* aCurve) { (void)Pos, (void)aCurve; }
    /// Moves the dragged curve point to Pos; false when not possible.
    virtual bool Modify_CurvePoint(QPoint Pos, TCurveDataGraph* aCurve) { (void)Pos, (void)aCurve; return false; }
    /// An editable curve point lies under Pos.
    virtual bool IsPointOnCurve(QPoint Pos, TCurveDataGraph*& aCurve) { (void)Pos, (void)aCurve; return false; }
    /// The editable curve the last press picked (nil: none).
    TCurveDataGraph* Get_ManuCurve() const { return FManuDC; }
    /// No context menu over a picked editable curve.
    bool GraphContextPopup(QPoint MousePos);
    virtual bool CustomDrag_Begin(QPoint P, bool Ctrl) { (void)P, (void)Ctrl; return false; }
    virtual bool CustomDrag_Move(QPoint P0, QPoint P1, bool Ctrl) { (void)P0, (void)P1, (void)Ctrl; return false; }
    virtual void CustomDrag_End(QPoint P) { (void)P; }

    // ------------------------------------------------------------ events
    TGraphItemSelEvent FOnGraphItemSel; ///< OnMarkerClicked
    TNotifyEvent FOnProcWinChange, FOnAfterDeleteMarker, FOnAfterNewAnnotation;
    TDblClickGraphAreaProc FOnDblClickGraphAreaProc;

    /// The rectangle of a running zoom or rubber band (normalised).
    TIntRect Get_FocusRect() const;
    TGraphAxisTypes Get_ZoomAxisType() const { return FZoomAxisType; }

protected:
    bool MouseDown_Double(TShiftState Shift, QPoint Pos);
    bool MouseDown_SelectItems(TShiftState Shift, QPoint Pos);
    bool MouseMove_Hover(TShiftState Shift, QPoint Pos);
    /// Right-button press without a running gesture: picks the editable curve.
    bool MouseDown_PickCurve(TShiftState Shift, QPoint Pos);
    bool PickManuCurve();
    bool HoverOnCurve(QPoint Pos);
    void Draw_CurveManuLines(QPainter& Canvas);
    bool Move_CurvePoint(bool Ctrl);
    void MouseUp_CurvePoint(bool CtrlDown);
    bool Select_ItemsInRect(const TIntRect& R);
    bool DeSelect_AllItems();
    void Draw_Markers(QPainter& Canvas);
    void Draw_ProcWin(QPainter& Canvas);
    void Draw_Annots(QPainter& Canvas);
    void MouseUp_Markers();
    void MouseUp_Annots();
    void MouseUp_ProcWin();
    void MouseUp_Zoom(bool CtrlDown);
    void Sizing_Begin();
    bool Move_Sizer();
    void MouseUp_Sizing();
    /// The sizing line at P (nothing shown for an empty point).
    void Draw_SizerLine(QPoint P, bool aShow);
    /// The reference rectangle of the sizing mode.
    TIntRect SizingReferenceRect() const;
    bool Move_Markers(bool Ctrl, bool Shift);
    bool KeyMove_Markers(TGraphMarkerLine* First, TGraphMarkerLine* Second, int32_t Step, bool PixelMode,
                         bool Vertical);
    void KeyMove_ProcWin(int32_t Step, bool PixelMode);
    /// Keeps the picture as it is now, without the moving kind of item,
    /// for the rest of the gesture.
    void FreezePicture(bool SkipMarkers, bool SkipProcWin);
    void ReleasePicture();
    void FireItemSel(TObject* aItem, TGraphItemSelTypes aSelType);
    /// Posts a message to the graph's own window (none without a window).
    void PostToSelf(uint32_t Msg, WPARAM WParam, LPARAM LParam);
    /// The far corner of the zoom rectangle at the mouse (x or y by axis).
    void SetZoomCorner(QPoint P);

    TObjListOf<TGraphAnnot> FAnnots;
    TObjListOf<TGraphMarkerLine> FMarkers;
    QString FStylename_Annot;
    TGraphMarkerLegendRec FMarkerLegend;
    std::unique_ptr<TGraphProcWin> FProcWin;
    bool FIsMouseDown = false;
    QPoint FMousePos0, FMousePos1, FClickOffset;
    TIntRect FFocusRect{0, 0, 0, 0};
    TGraphItemSelTypes FSelType = gis_Free;
    TGraphAxisTypes FZoomAxisType = gar_xAxis;
    bool FHasMovedMarker = false, FHasMovedAnnot = false, FHasMovedProcWin = false, FHasMovedSizer = false;
    TDirTypes FSizeSide = dtLeft;
    TCurveDataGraph* FManuDC = nullptr; ///< not owned
    QRect FSizerLine;
    bool FSingleMarkerSelected = false, FSingleAnnotSelected = false;
    bool FHideMarkers = false, FHideAnnots = false;
    /// The picture kept during a drag (null: none) and what moves over it.
    QImage FFrozen;
    bool FFrozenSkipsMarkers = false, FFrozenSkipsProcWin = false;
};
