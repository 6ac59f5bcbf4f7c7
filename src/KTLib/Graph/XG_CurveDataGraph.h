#pragma once

// The curve as a graph holds it: the data of TCurveDataBase plus name,
// legend and history texts, origin, ordinate, colour and hide state, copy and
// processing marks, the marker read-out, and the graph's processing window,
// which weights the values the graph reads.

#include "W_Utils.h"
#include "XG_CurveDataBase.h"
#include "XG_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TCurveDataGraph;
class TWStreamer;

/// What a curve asks of the graph that holds it. The graph controls
/// (TWGraph_Base and its descendants) implement it; the defaults are those of
/// a graph that is neither a curve graph nor a marker graph. Curves are read
/// by worker threads: the const operations must be safe to call from them
/// while the graph does not change its window.
class TCurveGraphHost
{
public:
    virtual ~TCurveGraphHost() = default;

    /// The graph's identifier and its free information text.
    virtual int64_t Get_GraphID() const { return 0; }
    virtual QString Get_InfoStr() const { return QString(); }

    /// A curve of the graph is being destroyed.
    virtual void NotifyCurveDestroyed(TCurveDataGraph* aCurve) { (void)aCurve; }

    // ---- the curve graph (TWGraph_Curves)
    /// True for a curve graph, which keeps selections and can remove curves.
    virtual bool IsCurveGraph() const { return false; }
    /// Takes the curve out of its ordinate's curve list without freeing it
    /// (the caller owns it then). A graph that is not a curve graph raises
    /// EInvalidCast.
    virtual void Remove_Curve(TCurveDataGraph* aCurve);
    /// Takes the curve out with Remove_Curve and frees it: the graph owns its
    /// curves, so it is the graph that frees one.
    virtual void Delete_Curve(TCurveDataGraph* aCurve);
    /// The selection of the curve in the legends; EInvalidCast for other graphs.
    virtual bool Get_CurveSelected(const TCurveDataGraph* aCurve) const;
    virtual void Set_CurveSelected(TCurveDataGraph* aCurve, bool aValue);
    /// Fires the curve graph's OnAfterShowHideCurves event when it is assigned.
    virtual void AfterShowHideCurves() {}

    // ---- the marker graph (TWGraph_Marker) and its processing window
    /// True for a marker graph, which has a processing window.
    virtual bool HasProcWin() const { return false; }
    virtual bool ProcWinActive() const { return false; }
    /// Weight of the window at x: 1 inside, 0 outside, a taper between.
    virtual double ProcWin_Calc_Window(double x) const { (void)x; return 1; }
    virtual bool ProcWin_Get_LowerBound(double& x) const { (void)x; return false; }
    virtual bool ProcWin_Get_UpperBound(double& x) const { (void)x; return false; }
    /// The window acts on the phase alone.
    virtual bool ProcWin_GetOnlyPhase() const { return false; }
    virtual void ProcWin_Set_ApplyRectWin(bool aValue) { (void)aValue; }
};

/// A curve of a graph. The curve list of the graph owns it; the graph is
/// only referred to.
class TCurveDataGraph : public TCurveDataBase
{
public:
    /// No points of its own, real values, dated now, left ordinate.
    explicit TCurveDataGraph(TCurveGraphHost* aGraph);
    /// NumPoints allocated points (complex when anIsVector), none in use,
    /// the legend set through LegendStr.
    TCurveDataGraph(TCurveGraphHost* aGraph, int32_t NumPoints, bool anIsVector, const QString& aLegendStr);
    /// On the shared abscissa, with its N values allocated and none in use.
    TCurveDataGraph(TCurveGraphHost* aGraph, const TCurvePointsRec& SharedXAxis, bool anIsVector);
    /// Calls OnFree, then the graph's NotifyCurveDestroyed.
    ~TCurveDataGraph() override;

    // ------------------------------------------------------------ overrides
    /// The base block, then the graph block (version 4).
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S, bool WithID) override;
    void AfterLoad() override;
    /// With KeepAnnots the curve keeps its origin date and info, name, file
    /// name, legend and history.
    void Assign(TCurveDataBase& Source, bool ForceUnshared, bool KeepAnnots) override;
    /// The stored value, weighted by the graph's processing window when it is
    /// active for this curve.
    Complex Get_Value_Org(int32_t aIndex) const override;
    Complex Get_Value_Org(double ax, bool aContinued) const override;
    // these clear the marker text and Aborted first
    void Adjust_Alloc_Data() override;
    void Extend_SharedxAxis(const TCurvePointsRec& aSharedXAxis) override;
    void Reset_Shared(const TCurvePointsRec& aSharedXAxis, bool aIsVector, bool aSharedOff) override;
    void Reset_Shared(const TCurvePointsRec& aSharedXAxis) override;
    void Reset_Add(int32_t NumPoints, int32_t aIsVector) override;
    void Reset_Mod() override;

    /// A copy for aGraph through the stream (own ID, RefID 0), sharing a
    /// shared abscissa or with aForceUnshared owning a copy of it. Not added
    /// to any graph.
    std::unique_ptr<TCurveDataGraph> MakeCopy(bool aForceUnshared, TCurveGraphHost* aGraph);

    // ------------------------------------------------------------ identity, state, protection
    TCurveGraphHost* Get_Graph() const { return FGraph; }
    void Set_Graph(TCurveGraphHost* aGraph) { FGraph = aGraph; }
    /// When the abscissa is shared, points it at the re-created array of the list.
    void AfterLoad_SetSharedXAxis(const TCurvePointsRec& aSharedXAxis);
    /// Source gst_System and not a copy.
    bool IsSystemCurve() const;
    bool CanBeManipulated() const;
    bool CanBeDeleted() const;
    /// Not a copy, interfaced, and LinkIDStr equal to aLinkIDStr ignoring case.
    bool CompareInterfaced(const QString& aLinkIDStr) const;
    bool Get_IsCopy() const { return FIsCopy; }
    /// Marks the curve a copy: "Copied" in the history, an interfaced curve
    /// becomes indifferent.
    void Set_IsCopy();
    void Set_Processing() { ++FProcessing; }
    void Reset_Processing();
    bool IsProcessing() const { return FProcessing > 0; }
    /// Has its curve graph remove and free it (Delete_Curve); the curve is
    /// gone when this returns. EKTSystem 225 without a graph, 226 on a shared
    /// abscissa.
    void Delete();
    /// The selection in the graph's legends; EKTSystem 221 (read) or 215
    /// (write) without a graph.
    bool Get_Selected() const;
    void Set_Selected(bool aValue);
    bool Get_HideCurve() const { return CurvePaintStyle.Hide; }
    void Set_HideCurve(bool aValue);
    int32_t Get_ColorIndex() const { return CurvePaintStyle.ColorIndex; }
    void Set_ColorIndex(int32_t aValue) { CurvePaintStyle.ColorIndex = aValue; }
    void Get_CurveParam(TCurveParamRec& P) const;
    TOrdiLocTypes Get_OrdiLocation() const { return FOrdiLocation; }
    void Set_OrdiLocation(TOrdiLocTypes aValue) { FOrdiLocation = aValue; }
    TCurveSourceTypes Get_CurveSourceType() const { return FCurveSourceType; }
    void Set_CurveSourceType(TCurveSourceTypes aValue) { FCurveSourceType = aValue; }
    bool Get_IgnoreProcWindow() const { return FIgnoreProcWindow; }
    void Set_IgnoreProcWindow(bool aValue) { FIgnoreProcWindow = aValue; }
    const TNotifyEvent& Get_OnFree() const { return FOnFree; }
    void Set_OnFree(const TNotifyEvent& aValue) { FOnFree = aValue; }

    // ------------------------------------------------------------ texts
    const QString& Get_Curvename() const { return FCurvename; }
    /// Stores the name with tabs, blanks and , . : ; = replaced by "_".
    void Set_Curvename(const QString& aValue);
    /// Curvename := "C" and the index.
    void Set_DefaultNameStr(int32_t Index);
    const QString& Get_Filename() const { return FFilename; }
    int32_t Get_DataSetIndex() const { return FDataSetIndex; }
    void Set_Filename(const QString& aFilename, int32_t aDataSetIndex);
    double Get_OrgDate() const { return FOrgDate; }
    void Set_OrgDate(double aValue) { FOrgDate = aValue; }
    const QString& Get_HistoryStr() const { return FHistoryStr; }
    /// Appends a line (after CR LF); a text beginning with #0 replaces the
    /// history with the rest; an empty text changes nothing.
    void Set_HistoryStr(const QString& aValue);
    const QString& Get_OrgInfoStr() const { return FOrgInfoStr; }
    /// As Set_HistoryStr.
    void Set_OrgInfoStr(const QString& aValue);
    const QString& Get_ExtStr() const { return FExtStr; }
    void Set_ExtStr(const QString& aValue) { FExtStr = aValue; }
    const QString& Get_MarkerStr() const { return FMarkerStr; }
    /// The legend as shown: the y-axis value (3 digits) when empty, else its
    /// first CR LF as "; " and without a closing CR LF.
    QString Get_LegendStr() const;
    /// Replaces the legend unless it is a user legend (a text beginning with
    /// #0 replaces it in any case, by the rest of the text).
    void Set_LegendStr(const QString& aValue);
    QString Get_UserLegendStr() const { return Get_LegendStr(); }
    /// Stores the text as a user legend (closed by CR LF).
    void Set_UserLegendStr(const QString& aValue);
    /// The legend as stored (a user legend keeps its closing CR LF).
    const QString& Get_LegendStrRaw() const { return FLegendStr; }
    /// A non-empty text becomes the legend directly; an empty one builds it
    /// from the file (imported) or the linked parameter (interfaced).
    void Setup_LegendStr(const QString& aLegendStr);

    /// The three parts of a legend entry: codes and name, legend, state.
    void FormatGraphLegend(bool WithLoc, bool WithName, bool OnlyLegend, QString& Part1, QString& Part2,
                           QString& Part3) const;
    QString FormatGraphLegend(bool WithLoc, bool WithName, bool OnlyLegend) const;
    QString FormatGraphLegend_Hint() const;
    /// The marker read-out at ax1 (and the difference to ax2 with aShowDiff);
    /// empty without aShowMarker or when it cannot be built.
    void Setup_MarkerStrings(bool aShowMarker, bool aShowDiff, double ax1, double ax2, TBodeTypes aBodeType,
                             int32_t aDeci);
    /// The value at ax in the value kind as text with its unit; empty for an invalid curve.
    QString Get_ValueText(double ax, TBodeTypes aBodeType, int32_t aDeci) const;
    /// Appends the data-properties text (every group for an empty set).
    void Add_DataProperties(QStringList& aLines, const TGraphPropertySet& aPropertySet) const;
    /// Appends the origin text.
    void Add_OrgProperties(QStringList& aLines) const;

    // ------------------------------------------------------------ the graph's processing window
    /// The graph's window applies: not ignored, a marker graph, window active
    /// (with aCheckOnlyPhase: and not acting on the phase alone).
    bool IsProcWinActive(bool aCheckOnlyPhase) const;
    void RectWin_Apply();
    void RectWin_Reset();
    /// ValidData; the window's bounds narrow axRange when they lie inside it.
    bool Correct_Range_ProcWin(TMinMaxRec& axRange) const;
    bool Get_Range_ProcWin(TMinMaxRec& axRange, int32_t& i1, int32_t& i2, int32_t& imin, int32_t& imax) const;
    bool Get_Range_ProcWin(int32_t& i1, int32_t& i2) const;
    /// axRange := xRange, then the five-argument form.
    bool Get_Range_ProcWin(TMinMaxRec& axRange, int32_t& i1, int32_t& i2) const;
    /// axRange := xRange, then Correct_Range_ProcWin.
    bool Get_Range_ProcWin(TMinMaxRec& axRange) const;
    /// The x range corrected by the window.
    TMinMaxRec Get_Range_ProcWin() const;
    bool IsInProcWinRange(double x) const;
    bool HasDataProcWin() const;
    double DistanceToZeroForLogGrids() const;
    /// Same points in the window within relative 1e-12.
    bool HasSameAbscissa(const TCurveDataGraph& cd) const;
    /// The graph's window applied to a stored value at abscissa x.
    Complex ProcWin_Value(double x, const Complex& z) const;

    // ------------------------------------------------------------ data
    TCurveManuRec CurveManu;
    TCurvePaintStyleRec CurvePaintStyle;
    int64_t RefID = 0;
    int32_t LegendWidth = 0;

protected:
    QString FOrgInfoStr;
    double FOrgDate = 0;
    QString FCurvename;
    QString FFilename;
    int32_t FDataSetIndex = 0;
    QString FLegendStr;
    QString FHistoryStr;
    QString FMarkerStr;
    QString FExtStr;
    TOrdiLocTypes FOrdiLocation = olt_Left;
    TCurveSourceTypes FCurveSourceType = gst_InDifferent;
    bool FIsCopy = false;
    int32_t FProcessing = 0;
    TNotifyEvent FOnFree;
    TCurveGraphHost* FGraph = nullptr;
    bool FIgnoreProcWindow = false;

private:
    void ClearStateForReset();
    void WriteGraphBlock(TWStreamer& S);
    void ReadGraphBlock(TWStreamer& S, bool WithID);
};
