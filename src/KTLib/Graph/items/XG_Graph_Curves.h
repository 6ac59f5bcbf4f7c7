#pragma once

// The curve graph: curves over one abscissa on a left and a right ordinate
// (each with its own value kind, axis type, range and step), Cartesian or
// polar. It adds curves with the next free colour, number and sorting index,
// keeps the automatic ranges, lays out the ordinates' captions, ticks, labels
// and phase grids, maps and paints the curves, shows the marker and point
// read-outs, applies zooms, and measures, draws and writes the curve
// legends. The curve selection belongs to a linked legend control; without
// one the graph has none.

#include "XG_Graph_Marker.h"

#include "XG_Curves_Drawing.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Axis.h"

#include <memory>


/// Five phase levels and their labels.
struct TPhaseGridLevel
{
    int32_t Degrees;
    const char* Label;
};
extern const TPhaseGridLevel PhaseGridLevels[5];

/// Messages of the legend controls and the marker graph to a curve graph.
constexpr uint32_t WM_GraphCurveColors = 0x8801;     ///< double-click on a legend's line sample
constexpr uint32_t WM_GraphLegendNoItem = 0x880E;    ///< mouse released over no legend
constexpr uint32_t WM_GraphLegendSelChange = 0x880F; ///< mouse released over a legend of the tree

class TCurveDragObj;

/// A legend control linked to a curve graph (the legend list, the tree): it
/// holds the curve selection and the focused curve.
class TCurveLegendLink
{
public:
    virtual ~TCurveLegendLink() = default;
    virtual int32_t Get_NumItems() const = 0;
    virtual bool Get_Selected(const TCurveDataGraph* aCurve) const = 0;
    virtual void Set_Selected(TCurveDataGraph* aCurve, bool aValue) = 0;
    virtual void SelectAll(bool aValue) = 0;
    /// The curve with the focus (nil: none).
    virtual TCurveDataGraph* Get_FocusedCurve() const = 0;
    virtual void Set_FocusedCurve(TCurveDataGraph* aCurve) = 0;
    /// Shows the graph's curves anew.
    virtual void Redraw() = 0;
    /// Orders the entries by the curves' sorting indexes.
    virtual void SortBySortingIndex() = 0;
    /// The curve is freed or leaves the graph: its entry lets it go.
    virtual void CurveDestroyed(const TCurveDataGraph* aCurve) { (void)aCurve; }
    /// The graph goes away: the control is no longer linked to it.
    virtual void GraphDestroyed() {}
};

/// The first free colour index of the sorted indexes of the curves.
int32_t NextColorIndex(std::vector<int32_t> aIndexes);

class TWGraph_Curves : public TWGraph_Marker
{
public:
    TWGraph_Curves();
    ~TWGraph_Curves() override;

    // ------------------------------------------------------------ ordinates
    TWAxisZLR& zAxis() { return *FZAxis; }
    TWAxisZ& zRAxis() { return *FZAxis->Get_ZAxisR(); }
    TCurveDataListGraph* Get_zLCurveDataList() const { return FZAxis->Get_CurveDataList_Left(); }
    TCurveDataListGraph* Get_zRCurveDataList() const { return FZAxis->Get_CurveDataList_Right(); }
    TBodeTypes Get_zLBodeType() const { return FZAxis->Get_BodeType(); }
    /// The legends show the curves' formula names.
    bool Get_ShowFormulaNames() const { return FShowFormulaNames; }
    void Set_ShowFormulaNames(bool aValue) { FShowFormulaNames = aValue; }
    void Set_zLBodeType(TBodeTypes V);
    TBodeTypes Get_zRBodeType() const { return FZAxis->Get_ZAxisR()->Get_BodeType(); }
    void Set_zRBodeType(TBodeTypes V);
    void Set_zLAxisType(TAxisTypes V);
    void Set_zRAxisType(TAxisTypes V);
    TMinMaxRec Get_zLRange() { return FZAxis->Get_Range(); }
    void Set_zLRange(const TMinMaxRec& V);
    TMinMaxRec Get_zRRange() { return FZAxis->Get_ZAxisR()->Get_Range(); }
    void Set_zRRange(const TMinMaxRec& V);
    void Set_zLStep(const TGraphStepRec& V);
    void Set_zRStep(const TGraphStepRec& V);
    /// The iso grid of the ordinate's current Bode type.
    void Set_zLIsoGrid(const TIsoGridRec& V);
    void Set_zRIsoGrid(const TIsoGridRec& V);
    /// The ordinate takes back its previous range (of its current Bode type).
    void ResetRange_zLAxis();
    void ResetRange_zRAxis();
    /// The x axis' flag, and for gar_zLAxis and gar_zRAxis the ordinate's own.
    bool Get_RangeShifting(TGraphAxisTypes aGraphAxisType) const override;
    void Set_RangeShifting(TGraphAxisTypes aGraphAxisType, bool Value) override;
    /// The x axis' polar type; set only on a polar graph.
    void Set_PolarType(TGraphPolarTypes Value) override;
    TGraphPolarTypes Get_PolarType() override;
    TCurveDataListBase* Get_CurveDataList() override { return Get_zLCurveDataList(); }

    void Get_zLRangeEx(TGraphRangeRec& RE) override;
    void Get_zRRangeEx(TGraphRangeRec& RE) override;
    void Get_zRangeEx(TGraphRangeRec& RE) override { Get_zLRangeEx(RE); }
    bool HasValuesLeft(bool IgnoreHidden) override;
    bool HasValuesRight(bool IgnoreHidden) override;
    bool HasValues() override;
    bool ValidData(bool AllValid) override { return FZAxis->ValidData(AllValid); }
    TBodeTypes CurveToBodeType(TCurveDataBase* aCurve) override;

    // ------------------------------------------------------------ curves
    /// A new curve of the left (right) list with the next colour index,
    /// the name "C" and the next number, the next sorting index (AsFirst:
    /// before all others); nil when the list makes none. No update here.
    TCurveDataGraph* AddLeftCurve(int32_t NumPoints, bool IsVector, const QString& LegendStr, bool AsFirst);
    TCurveDataGraph* AddRightCurve(int32_t NumPoints, bool IsVector, const QString& LegendStr, bool AsFirst);
    int32_t GetNextColorIndex() const;
    int32_t GetNextCurveIndex() const;
    int32_t GetNextSortingIndex(bool AsFirst);
    void Get_AllCurves(std::vector<TCurveDataBase*>& aList, bool aOnlyVisible) override;
    void Get_AllCurves(std::vector<TCurveDataBase*>& aList, TCurveSourceTypes aCurveSourceType,
                       bool aOnlyVisible) override;
    TCurveDataBase* Get_CurveOnID(int64_t anID) override;
    TDrawCurveList& DrawCurveList() { return *FDrawCurveList; }
    /// Independent copies of every curve of aCDs appended, with consecutive
    /// sorting indexes after the present ones, the next colours and numbers.
    void AddLeftCurveDataList(TCurveDataListGraph& aCDs);
    void AddRightCurveDataList(TCurveDataListGraph& aCDs);
    using TWGraph_Base::Delete_Curve;
    /// Frees the curve from the list its location names (nil, or a curve of
    /// another location, does nothing), then updates unless suppressed.
    void Delete_Curve(TCurveDataGraph* aCurve, bool SuppressUpdate);
    void Delete_Curve(int64_t anID, bool SuppressUpdate);
    /// Takes the curve out of its list without freeing it (the caller owns
    /// it then); nil does nothing.
    void Remove_Curve(TCurveDataGraph* aCurve) override;
    /// The marker graph's properties, and from another curve graph the
    /// settings of both ordinates and the legend switches.
    void AssignGraphProperties(TWGraph_Base* Source) override;

    // ------------------------------------------------------------ stream and clearing
    /// The marker graph's blocks, then the curve graph block (version 3):
    /// the style's symbol switch, both value axes, both curve lists and the
    /// style's curve outline (older blocks carry these two for the style).
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S, bool WithID) override;
    void AfterLoad() override;
    /// The core's record, then a block (version 1) with both value axes.
    void StreamWriter_GraphProperties(TWStreamer& S) override;
    void StreamReader_GraphProperties(TWStreamer& S) override;
    /// The inherited clearing, then the drawn curves and both curve lists.
    void Clear() override;
    void Clear_Data() override;

    // ------------------------------------------------------------ selection (the linked legend controls')
    /// Links a legend control (the first linked one holds the selection);
    /// the control unlinks itself before it goes away.
    void Add_LegendLink(TCurveLegendLink* aLink);
    void Remove_LegendLink(TCurveLegendLink* aLink);
    /// A legend control is linked (with CheckOnItems: and shows entries).
    bool HasLegends(bool CheckOnItems) override;
    /// -1 without a legend control, else the number of selected curves.
    int32_t NumSelectedCurves() const;
    bool HasSelectedCurves(bool SingleCountsAsSelected) override;
    bool Get_CurveSelected(const TCurveDataGraph* aCurve) const override;
    void Set_CurveSelected(TCurveDataGraph* aCurve, bool aValue) override;
    /// The selected curves in sorting order.
    std::vector<TCurveDataGraph*> Get_SelectedCurves();
    TCurveDataGraph* Get_FocusedCurve() const;
    void RedrawLegends() override;
    /// The selection in a legend control changed: the graph shows it.
    void GraphLegendListSelChanged();

    // ------------------------------------------------------------ commands
    /// Copies the selected curves to the clipboard (nothing without a
    /// selection); with cut the ones that may be deleted are deleted.
    void Execute_CurvesCopyCut(bool aWithCut);
    bool CanCurvesCopyCut();
    /// Pastes curves from the clipboard (over the ordinate under the popup
    /// point when aWantsHere); without a curve image the core's paste runs.
    void Execute_Paste(bool aWantsHere, QPoint aPopupPoint) override;
    /// Each selected curve gets a copy with the negated sorting index.
    void Execute_CurvesDuplicate();
    /// Deletes the selected curves after one question.
    void Execute_CurvesDelete();
    /// Toggles the hide flag of the curve, or of each selected one (nil); a
    /// curve without valid data always ends shown.
    void Execute_CurvesShowHide(TCurveDataGraph* aCurve);
    void Execute_CurvesSwapAxis();
    bool CanCurvesSwapAxis();
    /// Moves the curve, else the listed curves, to the other ordinate; an
    /// empty ordinate without an active default range first takes the
    /// other one's settings (unless SkipProperties).
    void CurveSwapAxis(const std::vector<TCurveDataGraph*>* aList, TCurveDataGraph* aCurve, bool SkipProperties);
    void Execute_CurvesSelectAll();
    void Execute_CurvesUnSelectAll();
    void Execute_CurveColors();
    void Execute_CurveProperty();
    void Execute_CurvesScaling();
    void Execute_Range(TGraphAxisTypes GraphAxisType) override;
    void Execute_EditLegends(TGraphLegendItemTypes aLegendType) override;
    void Execute_Parameter() override {}

    // ------------------------------------------------------------ messages, keys, drops
    bool HandleMessage(TWinMessageEvent& aMessage) override;
    /// The marker graph's keys; then Escape and the cancel key clear the
    /// curve selection (unless the graph takes no keyboard input).
    void KeyDown(int aKey, bool aShiftKey, bool aCtrlKey) override;
    /// Curves dragged from a legend are accepted.
    bool DragOver(TObject* aSource) const override;
    /// Dropped curves are pasted as copies (over the ordinate under the
    /// drop point); any failure, the user's cancel included, ends the drop
    /// silently.
    void Do_DragDrop(TObject* aDragObj) override;

    TNotifyEvent FOnAfterPasteCurves, FOnAfterDeleteCurves, FOnAfterShowHideCurves, FOnSelChangedCurves,
        FOnCurveLegendChanged;
    std::function<void(void* Sender, TCurveDataGraph* aCurve, uint32_t aColor, bool aHaveSymbols)>
        FOnCurveColorChanged;

    // ------------------------------------------------------------ updates and ranges
    using TWGraph_Base::UpdateGraph;
    void UpdateGraph(TGraphAxisSet AutoRangeSet) override;
    void AutoRange(TGraphAxisSet aAxes) override;
    void AutoRange_xAxis(TMaximizingTypes MaxType) override;
    void AutoRange_zLAxis(TMaximizingTypes MaxType);
    void AutoRange_zRAxis(TMaximizingTypes MaxType);
    void Set_ZoomRange(const TMinMaxRec& Range, bool NotForSibling, TGraphAxisTypes GraphAxisType) override;

    // ------------------------------------------------------------ read-outs
    void Show_MarkerReadout(TGraphMarkerLine* Marker1, TGraphMarkerLine* Marker2) override;
    void Show_PointReadout(QPoint Pos, TCurveDataGraph* aCurve) override;
    /// Moves the curve point under manipulation to the values of Pos on the
    /// curve's ordinate; false when Pos cannot be converted.
    bool Modify_CurvePoint(QPoint Pos, TCurveDataGraph* aCurve) override;
    bool IsPointOnCurve(QPoint Pos, TCurveDataGraph*& aCurve) override;
    bool PixelToCurveValues(QPoint Pos, TCurveDataGraph* aCurve, TBodeTypes& aBodeType, double& x, double& v);

    // ------------------------------------------------------------ layout and painting
    void Calc_GridAndAxes() override;
    void Update_DrawData() override;
    void Paint_Background(QPainter& Canvas, TBitmap32* Bmp32) override;
    void Paint_Data(QPainter& Canvas) override;
    void SizeAxis_OrdiRight_Cartesian(TGraphRangeRec& RE, double Raster, int32_t Rast,
                                      TGraphRightOrdiTypes RightOrdiType, TGraphGridLevelTypes GridLevel,
                                      bool DoLegend) override;
    void SizeAxis_OrdiBoth_Cartesian(TGraphRangeRec& REL, TGraphRangeRec& RER, double RasterL, double RasterR,
                                     int32_t Rast, TGraphGridLevelTypes GridLevel, bool DoLegend) override;
    bool SizeAxis_Ordi_Polar(TGraphRangeRec& RE, double Raster, const T4Point& Pol, int32_t aPolA, int32_t aPolB,
                             int32_t Index, int32_t Rast, TGraphGridLevelTypes GridLevel,
                             TGraphAxisTypes GraphAxisType, bool DoLegend) override;
    bool SizeAxis_Ordi_Polar(TGraphRangeRec& REL, TGraphRangeRec& RER, double RasterL, double RasterR,
                             const T4Point& Pol, int32_t aPolA, int32_t aPolB, int32_t Index, int32_t Rast,
                             TGraphGridLevelTypes GridLevel, bool DoLegend) override;
    /// The phase grid of an amplitude-and-phase ordinate (lines on the phase
    /// list, labels at -90, 0 and +90).
    void Add_PhaseGrid_Cartesian(bool PhaseLeft, bool PhaseRight);
    void Add_PhaseGrid_Polar();
    void Add_OrdiRangeLegends();
    QString Get_zLAxisCaption(bool NoUnit, bool UnitFirst);
    QString Get_zRAxisCaption(bool NoUnit, bool UnitFirst);
    void ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                       TGraphCtrlExtPaintSet Ctrl) override;
    std::unique_ptr<TWGraph_Base> NewEmptyGraph() const override;

    // ------------------------------------------------------------ legends
    /// One legend entry; returns the right end of what was drawn.
    int32_t DrawLegend(TCurveDataGraph* aCurve, QPainter& aCanvas, const TIntRect& Rect, bool WithText,
                       bool IsSelected, bool IsExternal);
    void DrawLegendMeasure(TCurveDataGraph* aCurve, QPainter& aCanvas, TIntRect& Rect);
    /// The rectangle, row height and columns of all visible legends
    /// (measured with aCanvas, else with the graph's own font).
    bool DrawLegendsMeasure(TIntRect& aRect, int32_t& LegendHeight, int32_t& NumColumns) override;
    void DrawLegends(QPainter& aCanvas, const TIntRect& aRect, int32_t aLegendHeight, int32_t aNumColumns);
    QString LegendsToText();
    /// The legend font: that of the curve legends.
    QFont LegendFont() const;

    bool FShowFormulaNames = false;
    bool FShowOnlyLegends = false;

protected:
    TCurveDataGraph* AddCurve(TCurveDataListGraph& aList, TOrdiLocTypes aLoc, TGraphAxisTypes aAxis,
                              int32_t NumPoints, bool IsVector, const QString& LegendStr, bool AsFirst);
    void AddCurveDataList(TCurveDataListGraph& aTarget, TOrdiLocTypes aLoc, TCurveDataListGraph& aCDs);
    /// The list that holds the curve by its location (nil for none).
    TCurveDataListGraph* ListOf(const TCurveDataGraph* aCurve) const;
    /// Drops the draw curves of a curve that is going away.
    void ForgetDrawCurves(const TCurveDataGraph* aCurve);
    void FillRangeEx(TWAxisZ& aAxis, TGraphAxisTypes aGraphAxis, TGraphRangeRec& RE);
    void AutoRange_Ordinate(TWAxisZ& aAxis, TGraphAxisTypes aGraphAxis, TMaximizingTypes MaxType);
    /// The visible curves in sorting order.
    std::vector<TCurveDataGraph*> VisibleCurves();

    std::unique_ptr<TWAxisZLR> FZAxis;
    std::unique_ptr<TDrawCurveList> FDrawCurveList;
    std::vector<TCurveLegendLink*> FLegendLinks;

private:
    void AfterCurvesPasted();
    void AfterCurvesDeleted();
};

/// Installs the curve graph's legend entry as the drawer of curve links in
/// rich texts (the interface library lies below the curve graph).
void InstallCurveLegendDrawer();
