#pragma once

// The owning list of the curves of one data set: the curves shown against one
// ordinate of a graph, or the polar curves of one measured data set. All
// curves share the abscissa quantity and, optionally, one abscissa array that
// the list owns (the shared abscissa). The list also carries the data set's
// identity and texts.
//
// The changing operations, and the readers marked so, run inside the
// library's global lock: worker threads read curve data under the same lock.
// The value readers take no lock; their callers hold it where other threads
// may change the list.

#include "Platform/List.h"
#include "Platform/Object.h"
#include "W_Procs.h"
#include "W_Utils.h"
#include "XG_CurveDataGraph.h"
#include "XG_Utils.h"

#include <QString>
#include <QStringList>

#include <cstdint>

class TCurveDataBase;
class TWStreamer;

class TCurveDataListBase : public TObject
{
public:
    /// An empty list for the graph (or nil): no shared abscissa, a new
    /// identifier, dated now.
    explicit TCurveDataListBase(TCurveGraphHost* aGraph);
    /// Frees the curves, then the shared abscissa.
    ~TCurveDataListBase() override;

    // ------------------------------------------------------------ virtual operations
    /// Stores the parameters of the curves' y axis; nothing here.
    virtual void Set_YParams(TUnitTypes aYUnit, const TCurveScaleAxisRec& aYScaling, bool aIsPeriodic);
    /// ut_SCI, no scaling, not periodic here.
    virtual void Get_YParams(TUnitTypes& aYUnit, TCurveScaleAxisRec& aYScaling, bool& aIsPeriodic) const;
    /// A new curve for the list's graph, not yet in the list: on the shared
    /// abscissa when the list has one (aNumPoints and aLegendStr unused),
    /// else with aNumPoints points of its own.
    virtual std::unique_ptr<TCurveDataGraph> Create_Curve(bool aIsVector, int32_t aNumPoints,
                                                          const QString& aLegendStr);
    /// The list block (version 7): identity, texts, y parameters, the shared
    /// abscissa once, then every curve's own block.
    virtual void StreamWriter(TWStreamer& S);
    /// Reads a list block into an empty list (EKTSystem 224 otherwise). The
    /// identifiers and the link text are taken only WithID. A block that
    /// fails leaves the list empty. AfterLoad connects the curves to the
    /// shared abscissa.
    virtual void StreamReader(TWStreamer& S, bool WithID);
    /// Points every curve on the shared abscissa at the list's array, then the
    /// curve's own AfterLoad.
    virtual void AfterLoad();
    /// Frees every curve, releases the shared abscissa and empties the
    /// history; identity, name, legend, origin and merge angle stay.
    virtual void Clear();
    /// Appends aParam.NumCurves curves on a new shared abscissa of
    /// aParam.NumAbscPoints points (all zero), with the data properties and
    /// units asked for and the y-axis values 0, 1, 2, ...
    virtual void Create_SharedCurves(const TCreateSharedCurveRec& aParam);
    /// Sorts a shared abscissa (with every curve's values), checks every
    /// curve, and with any valid curve the y range; true when a curve is valid.
    virtual bool Check_Curves();
    /// Recomputes the range of the curves' y values; nothing here.
    virtual void Check_YRange();
    /// The curve at the index; EListError outside 0 .. count - 1.
    virtual TCurveDataGraph* Get_Curve(int32_t aCurveIndex) const;
    /// The first curve's data-properties text; nothing for an empty list.
    virtual void Add_DataProperties(QStringList& aLines, const TGraphPropertySet& aPropertySet);

    /// A deep copy of aSource (curves, shared abscissa, texts, y parameters)
    /// through a memory stream; this list keeps its ID, RefID and LinkIDStr.
    void Assign(TCurveDataListBase& aSource);

    // ------------------------------------------------------------ adding curves
    /// Takes ownership of the curve once it is added; when this raises the
    /// caller keeps it. A curve on a shared abscissa, or any curve of a list
    /// with one, must lie on this list's shared abscissa (EKTSystem 359). A
    /// curve the list holds already is not added twice.
    void Add_Curve(TCurveDataGraph* aCD);
    /// A new curve of aNumPoints points appended and returned; EKTSystem 370
    /// for a list with a shared abscissa.
    TCurveDataGraph* Add_Curve(int32_t aNumPoints, bool aIsVector, const QString& aLegendStr);
    /// One more curve on the shared abscissa with the first curve's vector
    /// flag, data properties and units; its y-axis value is its index.
    /// EKTSystem 393 for an empty list or one without a shared abscissa.
    TCurveDataGraph* Add_SharedCurve();
    /// The description of this list that Create_SharedCurves takes.
    TCreateSharedCurveRec Get_CreateSharedCurveRec() const;

    // ------------------------------------------------------------ shared abscissa
    bool HasSharedxAxis() const { return FSharedxAxis.N > 0; }
    /// The shared abscissa as aNumPoints zeros (0 releases it). Curves on the
    /// old array follow the new one.
    void Reset_SharedxAxis(int32_t aNumPoints);
    /// Resizes the shared abscissa to the first curve's point count, keeping
    /// its leading contents. Curves on the old array follow the new one.
    void Adjust_SharedxAxis();
    /// Grows the shared abscissa by aExtendBy points (zero), and every curve
    /// with it.
    void Extend_SharedxAxis(int32_t aExtendBy);
    /// Every curve emptied for filling with aNumPoints points (a shared
    /// abscissa renewed with that many zeros).
    void Reset_Add(int32_t aNumPoints, bool aIsVector);
    /// Every curve's values zeroed, point counts kept.
    void Reset_Mod();
    /// Every curve's allocated points in use, values zero.
    void Points_Add_Zero();
    /// Every curve's storage fitted to its point count (a shared abscissa to
    /// the first curve's).
    void Adjust_Curves();
    const TCurvePointsRec& Get_SharedxAxis() const { return FSharedxAxis; }

    // ------------------------------------------------------------ validity and counts
    bool ValidData(int32_t aCurveIndex, bool aIgnoreHidden) const;
    bool ValidData(bool aAllValid) const;
    bool ValidData(const TMinMaxRec& axRange, bool aAllValid) const;
    bool HasValues(bool aIgnoreHidden) const;
    bool Has_Curve(const TCurveDataBase* aCD) const;
    int32_t Get_NumCurves() const { return FCurves.Count(); }
    int32_t Get_NumAbscPoints() const;
    int32_t Get_NumAbscPoints_Allocated() const { return HasSharedxAxis() ? FSharedxAxis.N : 0; }
    int32_t NumVectorCurves() const;
    bool AreAllScalar() const;
    bool AreAllVector() const;
    bool IsThereAnOriginal() const;
    bool IsXAxisLinear() const;
    bool Is10LogLevel() const;
    bool HasDataProcWin() const;
    bool IsProcWinActive(bool aCheckOnlyPhase) const;
    bool Get_Range_xAxisProcWin(int32_t& ai1, int32_t& ai2) const;
    TMinMaxRec Get_Range_xAxisProcWin() const;
    void Get_CurveParam(TCurveParamRec& aCurveParam) const;
    bool CompareLinkIDStr(const QString& aLinkIDStr) const;

    // ------------------------------------------------------------ finding curves (nil when none)
    TCurveDataGraph* Get_CurveOnID(int64_t aID) const;
    TCurveDataGraph* Get_CurveOnIDPrev(int64_t aIDPrev) const;
    TCurveDataGraph* Get_CurveOnLinkIDStr(const QString& aLinkIDStr) const;
    /// Curves of that RefID (and, for aTagIndex >= 0, Tags[aTagIndex] =
    /// aTagValue); aOccurance 0 or 1 the first, n the n-th.
    TCurveDataGraph* Get_CurveOnRefID(int64_t aRefID, int32_t aOccurance, int32_t aTagIndex,
                                      int32_t aTagValue) const;
    TCurveDataGraph* Get_CurveOnTag(int32_t aTagIndex, int32_t aTagValue) const;
    TCurveDataGraph* Get_FirstCurve() const;
    TCurveDataGraph* Get_CenterCurve() const;
    TCurveDataGraph* Get_LastCurve() const;
    TCurveDataBase* Get_FirstValidCurve() const;
    void Get_AllCurves(TList& aList, bool aOnlyVisible) const;
    void Get_AllCurves(TList& aList, TCurveSourceTypes aCurveSourceType, bool aOnlyVisible) const;

    // ------------------------------------------------------------ values
    double Get_xAxisValue_Org(int32_t aAbscIndex) const;
    double Get_xAxisValue(int32_t aAbscIndex) const;
    int32_t Get_xAxisIndex(double ax) const;
    Complex Get_CurveValue_Org(int32_t aAbscIndex, int32_t aCurveIndex) const;
    Complex Get_CurveValue_Org_BodeType(TBodeTypes aBodeType, int32_t aAbscIndex, int32_t aCurveIndex,
                                        bool aKeepContPhase) const;
    Complex Get_CurveValue(int32_t aAbscIndex, int32_t aCurveIndex, bool aKeepContPhase) const;
    Complex Get_CurveValue_BodeType(TBodeTypes aBodeType, int32_t aAbscIndex, int32_t aCurveIndex,
                                    bool aKeepContPhase) const;
    double Get_CurveAmpl(int32_t aAbscIndex, int32_t aCurveIndex) const;
    double Get_CurveAmpl(double ax, int32_t aCurveIndex) const;
    /// The union of the curves' ranges to show on that axis type; true (and
    /// otherwise (0, 0)) when it is valid for the axis type.
    bool Get_xRange_Show(TAxisTypes aAxisType, TMinMaxRec& aRange) const;
    /// The union of the value ranges of the visible curves with valid data.
    bool Get_Extrema(TBodeTypes aBodeType, bool aKeepContPhase, TMinMaxRec& azRange) const;

    // ------------------------------------------------------------ whole list
    void Sort_Curves(const TListSortCompare& aCompareFunc);
    /// Frees every curve whose TmpFlag is set (no lock, no deletability test).
    void Delete_FlaggedCurves_Basic();
    void ClearCurveFlags();
    /// System and interfaced curves become indifferent; all link texts emptied.
    void Reset_SourceType();
    void TransposeSphAngles();
    /// The first curve's scaling as it was; every curve's scaling reset.
    /// EKTSystem 1779 for an empty list.
    TCurveScaleRec ResetCurveScaling();

    // ------------------------------------------------------------ properties
    int64_t Get_ID() const { return FID; }
    TDataPropRec Get_DataProps() const;
    void Set_DataProps(const TDataPropRec& P);
    TMinMaxRec Get_xRange() const;
    TUnitTypes Get_xUnit() const;
    TUnitTypes Get_ValUnit() const;
    bool Get_IsVector() const;
    bool Get_IsContPhase() const;
    void Set_IsContPhase(bool aValue);
    TDomainTypes Get_Domain() const;
    /// The first curve's scaling; EKTSystem 1766 for an empty list.
    TCurveScaleRec Get_CurveScaling() const;
    void Set_CurveScaling(const TCurveScaleRec& aValue);
    /// The legend as shown (first CR LF as "; ", no closing CR LF).
    QString Get_LegendStr() const;
    /// Stores the legend unless a user legend is set.
    void Set_LegendStr(const QString& aValue);
    QString Get_UserLegendStr() const { return Get_LegendStr(); }
    /// Stores the text as a user legend (closing CR LF).
    void Set_UserLegendStr(const QString& aValue);
    const QString& Get_HistoryStr() const { return FHistoryStr; }
    /// Appends a line to the history after CR LF; a text starting with the
    /// character 0 replaces it with the rest.
    void Set_HistoryStr(const QString& aValue);
    const QString& Get_NameStr() const { return FNameStr; }
    /// Stores the name with tab, blank, ",", ".", ":", ";" and "=" as "_".
    void Set_NameStr(const QString& aValue);
    const QString& Get_OrgInfoStr() const { return FOrgInfoStr; }
    void Set_OrgInfoStr(const QString& aValue) { FOrgInfoStr = aValue; }
    double Get_OrgDate() const { return FOrgDate; }
    double Get_MergeAngle() const { return FMergeAngle; }
    void Set_MergeAngle(double aValue) { FMergeAngle = aValue; }
    TCurveGraphHost* Get_Graph() const { return FGraph; }

    // ------------------------------------------------------------ texts
    /// The origin lines: header, data stamp, ID, merge angle, origin text and
    /// the graph's information text.
    void Add_OrgProperties(QStringList& aLines) const;
    /// The same lines, each ended by CR LF.
    QString Add_OrgProperties() const;

    int64_t FRefID = 0;
    QString FLinkIDStr;

protected:
    /// The curve at an index known to be in 0 .. count - 1, without the
    /// virtual call and the index check.
    TCurveDataGraph* CurveAt(int32_t i) const
    {
        return static_cast<TCurveDataGraph*>(FCurves.Vector()[static_cast<size_t>(i)]);
    }
    /// Sorts the shared abscissa ascending with every curve's values.
    void Sort_SharedxAxis();

    TObjListOf<TCurveDataGraph> FCurves;

private:
    /// Sets N and resizes the array (contents kept, a grown part zeroed);
    /// "Out of memory" with N 0 when that fails.
    void Realloc_SharedxAxis(int32_t aNumPoints);
    /// Curves that held the array before it was resized or freed (ArrayId)
    /// follow the shared abscissa.
    void Follow_SharedxAxis(const void* aOldArray);

    QString FOrgInfoStr;
    double FOrgDate = 0;
    QString FNameStr;
    QString FLegendStr;
    QString FHistoryStr;
    int64_t FID = 0;
    TCurvePointsRec FSharedxAxis;
    double FMergeAngle = 0;
    TCurveGraphHost* FGraph = nullptr;
};
