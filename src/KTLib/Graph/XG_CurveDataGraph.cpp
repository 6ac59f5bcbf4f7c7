/*
 * Gives a curve what a graph needs around its numbers: legend, history and origin texts, marker
 * read-outs, property lines, copy state, and the processing window of the graph that holds it.
 * Stored values come from the base class and pass through ProcWin_Value on reading, so the stored
 * data stays unchanged and the weighting follows the graph's current window. The reset and resize
 * overrides clear the marker text and the abort flag before they hand on to the base. FGraph may
 * be null: window queries then act as if there were no window, while deletion and selection raise
 * EKTSystem. Streaming writes the base block and then a second block, and the two must be read
 * back in that order.
 */
#include "XG_CurveDataGraph.h"

#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Filer.h"
#include "XG_ResStr.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <cmath>

namespace {

const QString CrLf = QStringLiteral("\r\n");

/// A date-time in the short date and long time form.
QString StampDateTimeText(double t)
{
    // Taken as UTC, which has no daylight saving gaps, so no clock time is shifted or refused
    // because of the local zone.
    const QDateTime dt = DateTimeToQDateTime(t, Qt::UTC);
    // A date that cannot be converted gives an empty text, so the time stamp line of
    // Add_OrgProperties then shows its label alone.
    if (!dt.isValid()) return QString();
    const QLocale loc;
    return loc.toString(dt.date(), loc.dateFormat(QLocale::ShortFormat)) + QLatin1Char(' ') +
           dt.time().toString(QStringLiteral("HH:mm:ss"));
}

QString Num(double v, int digits, TUnitTypes u, bool blank) { return ValueToUnitStr(v, digits, u, blank); }

} // namespace

// ================================================================ the graph's side

void TCurveGraphHost::Remove_Curve(TCurveDataGraph* /*aCurve*/) { throw EInvalidCast(); }

// Takes ownership in two steps: the graph lets go of the curve first, then it is freed. With the
// default Remove_Curve the first step raises EInvalidCast and the curve is not freed.
void TCurveGraphHost::Delete_Curve(TCurveDataGraph* aCurve)
{
    Remove_Curve(aCurve);
    delete aCurve; // handed back by Remove_Curve: ours to free
}

// The defaults raise instead of returning an invented state. Get_Selected and Set_Selected check
// only for a null graph, so with a host that does not override these the EInvalidCast reaches
// their caller.
bool TCurveGraphHost::Get_CurveSelected(const TCurveDataGraph* /*aCurve*/) const { throw EInvalidCast(); }

void TCurveGraphHost::Set_CurveSelected(TCurveDataGraph* /*aCurve*/, bool /*aValue*/) { throw EInvalidCast(); }

// ================================================================ construction

TCurveDataGraph::TCurveDataGraph(TCurveGraphHost* aGraph)
    : TCurveDataBase(0, false), FOrgDate(NowDateTime()), FGraph(aGraph)
{
}

TCurveDataGraph::TCurveDataGraph(TCurveGraphHost* aGraph, int32_t NumPoints, bool anIsVector,
                                 const QString& aLegendStr)
    : TCurveDataBase(NumPoints, anIsVector), FOrgDate(NowDateTime()),
      FGraph(aGraph)
{
    // FLegendStr is still empty here, so Set_LegendStr has no protected legend to respect and
    // takes the text.
    Set_LegendStr(aLegendStr);
}

TCurveDataGraph::TCurveDataGraph(TCurveGraphHost* aGraph, const TCurvePointsRec& SharedXAxis, bool anIsVector)
    : TCurveDataBase(0, false), FOrgDate(NowDateTime()), FGraph(aGraph)
{
    // The base starts with no points and as a real curve; this call brings in the shared abscissa,
    // the value storage and the vector flag. Inside a constructor the virtual call resolves to
    // this class's version, not to that of a derived class.
    Reset_Shared(SharedXAxis, anIsVector, false);
}

TCurveDataGraph::~TCurveDataGraph()
{
    // a destructor passes nothing on: failures of the listeners are dropped
    try {
        // Called while all members of this class are still alive, so a listener can read the texts
        // and values. Parts added by a derived class are already gone.
        if (FOnFree) FOnFree(this);
    } catch (const std::exception&) {
    }
    // A separate try block, so that the graph is notified even when FOnFree has thrown.
    try {
        if (FGraph != nullptr) FGraph->NotifyCurveDestroyed(this);
    } catch (const std::exception&) {
    }
}

// ================================================================ overrides

void TCurveDataGraph::ClearStateForReset()
{
    // Marker text and abort flag describe the previous filling. Kept across a reset, they would
    // appear in the legend next to new values they do not belong to.
    FMarkerStr.clear();
    Aborted = false;
}

void TCurveDataGraph::Adjust_Alloc_Data()
{
    ClearStateForReset();
    TCurveDataBase::Adjust_Alloc_Data();
}

void TCurveDataGraph::Extend_SharedxAxis(const TCurvePointsRec& aSharedXAxis)
{
    ClearStateForReset();
    TCurveDataBase::Extend_SharedxAxis(aSharedXAxis);
}

void TCurveDataGraph::Reset_Shared(const TCurvePointsRec& aSharedXAxis, bool aIsVector, bool aSharedOff)
{
    ClearStateForReset();
    TCurveDataBase::Reset_Shared(aSharedXAxis, aIsVector, aSharedOff);
}

void TCurveDataGraph::Reset_Shared(const TCurvePointsRec& aSharedXAxis)
{
    ClearStateForReset();
    TCurveDataBase::Reset_Shared(aSharedXAxis);
}

void TCurveDataGraph::Reset_Add(int32_t NumPoints, int32_t aIsVector)
{
    ClearStateForReset();
    TCurveDataBase::Reset_Add(NumPoints, aIsVector);
}

void TCurveDataGraph::Reset_Mod()
{
    ClearStateForReset();
    TCurveDataBase::Reset_Mod();
}

Complex TCurveDataGraph::Get_Value_Org(int32_t aIndex) const
{
    const Complex v = TCurveDataBase::Get_Value_Org(aIndex);
    // The argument false lets a window that acts only on the phase count as active; with true its
    // effect on the value would be skipped.
    if (!IsProcWinActive(false)) return v;
    // The window is evaluated at the scaled abscissa from Get_xAxisValue, the same scale in which
    // the range methods below compare its bounds with the curve.
    return ProcWin_Value(Get_xAxisValue(aIndex), v);
}

Complex TCurveDataGraph::Get_Value_Org(double ax, bool aContinued) const
{
    // The base interpolates first and the window weight is then taken at ax itself, not at the
    // neighbouring points.
    const Complex v = TCurveDataBase::Get_Value_Org(ax, aContinued);
    if (!IsProcWinActive(false)) return v;
    return ProcWin_Value(ax, v);
}

void TCurveDataGraph::AfterLoad() { TCurveDataBase::AfterLoad(); }

void TCurveDataGraph::StreamWriter(TWStreamer& S)
{
    // The base block has to come first, because StreamReader reads it first and the fields carry
    // no names to find them by.
    TCurveDataBase::StreamWriter(S);
    WriteGraphBlock(S);
}

void TCurveDataGraph::StreamReader(TWStreamer& S, bool WithID)
{
    TCurveDataBase::StreamReader(S, WithID);
    ReadGraphBlock(S, WithID);
}

void TCurveDataGraph::WriteGraphBlock(TWStreamer& S)
{
    // The fields follow in exactly the order in which ReadGraphBlock takes them. Moving or
    // inserting one on a single side makes every later field read the wrong bytes.
    S.WriteBegin(4);
    S.WriteBoolean(FIsCopy);
    S.WriteType(FOrdiLocation);
    S.WriteType(FCurveSourceType);
    WriteCurvePaintStyleRec(S, CurvePaintStyle);
    S.WriteString(FLegendStr);
    S.WriteString(FHistoryStr);
    S.WriteString(FCurvename);
    S.WriteString(FFilename);
    S.WriteString(FOrgInfoStr);
    S.WriteDateTime(FOrgDate);
    S.WriteInt(FDataSetIndex);
    S.WriteID(RefID);
    S.WriteString(FExtStr);
    S.WriteEnd();
}

void TCurveDataGraph::ReadGraphBlock(TWStreamer& S, bool WithID)
{
    S.ReadBegin(4);
    S.ReadBoolean(FIsCopy);
    // Read into a local first, so that FOrdiLocation only receives a value that has passed the
    // check below.
    TOrdiLocTypes loc = FOrdiLocation;
    S.ReadType(loc);
    // The unsigned cast catches negative numbers as well: a stored -1 becomes 4294967295, lies
    // above olt_Both and falls back to olt_Left.
    FOrdiLocation = static_cast<uint32_t>(loc) <= olt_Both ? loc : olt_Left;
    TCurveSourceTypes src = FCurveSourceType;
    S.ReadType(src);
    // The same check for the source type, here with a count as exclusive limit. An unknown number
    // becomes gst_InDifferent, so later comparisons and switches meet a known type.
    FCurveSourceType = static_cast<uint32_t>(src) < static_cast<uint32_t>(CurveSourceTypeCount) ? src : gst_InDifferent;
    ReadCurvePaintStyleRec(S, CurvePaintStyle);
    // texts may be long: limited only by the block
    S.ReadString(FLegendStr, 0, 0, -1);
    S.ReadString(FHistoryStr, 0, 0, -1);
    S.ReadString(FCurvename, 0, 0, -1);
    S.ReadString(FFilename, 3, 0, -1);
    S.ReadString(FOrgInfoStr, 2, 0, -1);
    S.ReadDateTime(FOrgDate, 2);
    S.ReadInt(FDataSetIndex, 3);
    // The identifier is read in either case, because the stream has to move past it. Without
    // WithID it is dropped and the curve keeps its RefID.
    int64_t refID = RefID;
    S.ReadID(refID);
    if (WithID) RefID = refID;
    S.ReadString(FExtStr, 4, 0, -1);
    S.ReadEnd();
}

// With KeepAnnots the curve takes over the data of Source but keeps its own date, origin text,
// name, file name, legend and history. Fields not saved here, such as the data set index and the
// extra text, are not protected.
void TCurveDataGraph::Assign(TCurveDataBase& Source, bool ForceUnshared, bool KeepAnnots)
{
    if (!KeepAnnots) {
        TCurveDataBase::Assign(Source, ForceUnshared, KeepAnnots);
        return;
    }
    // Copies, not references: the base Assign works through the stream block and overwrites these
    // members.
    const double orgDate = FOrgDate;
    const QString orgInfo = FOrgInfoStr, name = FCurvename, file = FFilename, legend = FLegendStr,
                  history = FHistoryStr;
    TCurveDataBase::Assign(Source, ForceUnshared, KeepAnnots);
    FOrgDate = orgDate;
    FOrgInfoStr = orgInfo;
    FCurvename = name;
    FFilename = file;
    FLegendStr = legend;
    FHistoryStr = history;
}

// The copy belongs to the caller and is not entered into aGraph here. It is not marked as a copy
// either; that takes Set_IsCopy. The method cannot be const, since Assign takes a non-const
// Source.
std::unique_ptr<TCurveDataGraph> TCurveDataGraph::MakeCopy(bool aForceUnshared, TCurveGraphHost* aGraph)
{
    auto copy = std::make_unique<TCurveDataGraph>(aGraph);
    copy->Assign(*this, aForceUnshared, false);
    return copy;
}

// ================================================================ identity, state, protection

void TCurveDataGraph::AfterLoad_SetSharedXAxis(const TCurvePointsRec& aSharedXAxis)
{
    // Curves with an own abscissa are left alone, so this may be called for a mixed set of curves.
    if (!FXAxis.IsShared) return;
    // Held across ShareCurvePoints, which fills the record, so the curve ends with the flag it had
    // before.
    const bool cont = FXAxis.IsContPhase;
    ShareCurvePoints(aSharedXAxis, FXAxis);
    FXAxis.IsContPhase = cont;
}

// A copy of a system curve does not count as one, so CanBeManipulated and CanBeDeleted allow it to
// be changed and deleted.
bool TCurveDataGraph::IsSystemCurve() const { return FCurveSourceType == gst_System && !FIsCopy; }

bool TCurveDataGraph::CanBeManipulated() const { return !IsProcessing() && !IsSystemCurve(); }

bool TCurveDataGraph::CanBeDeleted() const { return CanBeManipulated(); }

bool TCurveDataGraph::CompareInterfaced(const QString& aLinkIDStr) const
{
    // Copies are left out, so a link identifier finds the interfaced curve itself and not a
    // duplicate that carries the same LinkIDStr.
    return !FIsCopy && FCurveSourceType == gst_Interfaced && SameTextStr(LinkIDStr, aLinkIDStr);
}

void TCurveDataGraph::Set_IsCopy()
{
    FIsCopy = true;
    Set_HistoryStr(ResStr(XGStr::SCurveCopied));
    // A copy no longer follows its link, so the type is lowered as well; Setup_LegendStr then
    // stops building a linked legend for it.
    if (FCurveSourceType == gst_Interfaced) FCurveSourceType = gst_InDifferent;
}

void TCurveDataGraph::Reset_Processing()
{
    // A counter, not a flag: from 2 it takes two calls to reach 0. A surplus call at 0 changes
    // nothing, so the count cannot become negative.
    if (FProcessing > 0) --FProcessing;
}

void TCurveDataGraph::Delete()
{
    // All three checks run before anything is changed, so after an exception from them the curve
    // still exists and is still in its graph. A curve on a shared abscissa is refused, since it
    // cannot be deleted singly by this route.
    if (FGraph == nullptr) throw EKTSystem(225);
    if (FXAxis.IsShared) throw EKTSystem(226);
    if (!FGraph->IsCurveGraph()) throw EInvalidCast();
    FGraph->Delete_Curve(this); // the graph frees the curve: nothing of it may be touched after this
}

// The selection is kept by the graph and not by the curve, so a curve without a graph has no state
// to report and raises an error.
bool TCurveDataGraph::Get_Selected() const
{
    if (FGraph == nullptr) throw EKTSystem(221);
    return FGraph->Get_CurveSelected(this);
}

void TCurveDataGraph::Set_Selected(bool aValue)
{
    if (FGraph == nullptr) throw EKTSystem(215);
    FGraph->Set_CurveSelected(this, aValue);
}

void TCurveDataGraph::Set_HideCurve(bool aValue)
{
    // The flag is stored even without a graph. The graph is told on each call, also when the value
    // has not changed.
    CurvePaintStyle.Hide = aValue;
    if (FGraph != nullptr && FGraph->IsCurveGraph()) FGraph->AfterShowHideCurves();
}

void TCurveDataGraph::Get_CurveParam(TCurveParamRec& P) const
{
    P.Scaling = Scaling;
    P.IsVector = Get_IsVector();
    P.SourceType = FCurveSourceType;
}

// ================================================================ texts

void TCurveDataGraph::Set_Curvename(const QString& aValue)
{
    FCurvename = SanitizeCurveName(aValue);
}

void TCurveDataGraph::Set_DefaultNameStr(int32_t Index) { FCurvename = QStringLiteral("C") + QString::number(Index); }

void TCurveDataGraph::Set_Filename(const QString& aFilename, int32_t aDataSetIndex)
{
    FFilename = aFilename;
    FDataSetIndex = aDataSetIndex;
}

void TCurveDataGraph::Set_HistoryStr(const QString& aValue) { AppendLegendLine(aValue, FHistoryStr); }

void TCurveDataGraph::Set_OrgInfoStr(const QString& aValue) { AppendLegendLine(aValue, FOrgInfoStr); }

QString TCurveDataGraph::Get_LegendStr() const
{
    // An empty legend means that none was given; the y axis value then stands in for it and
    // follows later changes of FYAxis.
    if (FLegendStr.isEmpty()) return ValueToUnitStr(FYAxis, 3, ut_SCI, false);
    return LegendDisplayText(FLegendStr, QString());
}

void TCurveDataGraph::Set_LegendStr(const QString& aValue)
{
    // A leading null character forces the text in and is itself removed. Otherwise a legend ending
    // in CR LF is protected: with "Run 1" plus CR LF stored, "Run 2" is ignored, while a null
    // character followed by "Run 2" replaces it.
    if (!aValue.isEmpty() && aValue.at(0).isNull()) {
        FLegendStr = aValue.mid(1);
        return;
    }
    if (!EndsWithCRLF(FLegendStr)) FLegendStr = aValue;
}

void TCurveDataGraph::Set_UserLegendStr(const QString& aValue)
{
    // Assigned directly, past the CR LF protection in Set_LegendStr, so a user can replace an
    // earlier legend of his own.
    FLegendStr = AsUserLegend(aValue);
}

void TCurveDataGraph::Setup_LegendStr(const QString& aLegendStr)
{
    // A given text is taken as it is, also over a protected legend. Only an empty one leads to a
    // legend built from the source type.
    if (!aLegendStr.isEmpty()) {
        FLegendStr = aLegendStr;
        return;
    }
    switch (FCurveSourceType) {
    case gst_Imported:
        // The data set index counts from 0 in the code and from 1 in the text, so index 0 is shown
        // as 1.
        FLegendStr = Format(ResStr(XGStr::SCurveLegendImported), {ShortenPath(FFilename), FDataSetIndex + 1});
        break;
    case gst_Interfaced: {
        const TCurveParamTypes k = ExtParam.AsYAxis;
        // the general number format shows at most 15 significant digits
        const double v = QString::number(ExtParam.Params[k], 'g', 15).toDouble();
        // The same index k picks name and value, so the two cannot disagree. Rounding to 15 digits
        // turns a stored 0.30000000000000004 into 0.3.
        FLegendStr = Format(ResStr(XGStr::SCurveLegendLinked), {CurveParamTypeNames[k], v});
        break;
    }
    // Other source types have nothing to build a legend from, so the present one stays.
    default:
        break;
    }
}

// Part1 receives the codes and the name, Part2 the legend and Part3 the remarks. With OnlyLegend
// the legend moves to Part1 and Part2 stays empty, so callers must not rely on Part2 for it.
void TCurveDataGraph::FormatGraphLegend(bool WithLoc, bool WithName, bool OnlyLegend, QString& Part1,
                                        QString& Part2, QString& Part3) const
{
    if (OnlyLegend) {
        // the producer's extra text belongs to the legend: it tells curves
        // of one legend apart (the positions of the side view's microphones)
        Part1 = Get_LegendStr();
        Part2.clear();
        Part3 = FMarkerStr;
        // Without marker text this starts with a separator, which is left to TrimSeparators.
        if (!FExtStr.isEmpty()) Part3 = TrimSeparators(Part3 + QStringLiteral(", ") + FExtStr);
        return;
    }
    Part1.clear();
    switch (FCurveSourceType) {
    case gst_System: Part1 += ResStr(XGStr::SCurveCodeSystem); break;
    case gst_Imported: Part1 += ResStr(XGStr::SCurveCodeImported); break;
    case gst_Created: Part1 += ResStr(XGStr::SCurveCodeCreated); break;
    case gst_Interfaced: Part1 += ResStr(XGStr::SCurveCodeInterfaced); break;
    default: break;
    }
    switch (Get_Domain()) {
    case dom_Other: Part1 += ResStr(XGStr::SCurveCodeDomOther); break;
    case dom_Time: Part1 += ResStr(XGStr::SCurveCodeDomTime); break;
    case dom_Freq: Part1 += ResStr(XGStr::SCurveCodeDomFreq); break;
    }
    if (WithLoc) {
        if (FOrdiLocation == olt_Left) Part1 += ResStr(XGStr::SCurveCodeLeft);
        if (FOrdiLocation == olt_Right) Part1 += ResStr(XGStr::SCurveCodeRight);
    }
    if (FIsCopy) Part1 += ResStr(XGStr::SCurveCodeCopy);
    if (WithName) {
        if (!Part1.isEmpty())
            Part1 = Format(ResStr(XGStr::SCurveLegendName), {Part1, FCurvename});
        else
            Part1 = Format(ResStr(XGStr::SCurveLegendNameOnly), {FCurvename});
    } else if (!Part1.isEmpty()) {
        // Part1 brings its own separator, because the joining overload puts Part1 and Part2
        // together without one.
        Part1 += QStringLiteral(": ");
    }
    Part2 = Get_LegendStr();
    QString p3;
    // A hidden curve shows no marker, extra text or scaling remarks. The aborted and in-process
    // remarks below still apply to it.
    if (CurvePaintStyle.Hide) {
        p3 = ResStr(XGStr::SCurveLegendHidden);
    } else {
        if (!FMarkerStr.isEmpty()) p3 += FMarkerStr + QStringLiteral(", ");
        if (!FExtStr.isEmpty()) p3 += FExtStr + QStringLiteral(", ");
        const double ref = Scaling.Props.LevelRef;
        // The same condition under which LevelRef counts in Get_LevelRefdB: 0, negative values and
        // 1 change no level and get no remark.
        if (ref > 0 && ref != 1) p3 += ResStr(XGStr::SCurveLegendLevelScaled);
        if (Scaling.ScaleValue.HasScale) p3 += ResStr(XGStr::SCurveLegendValuesScaled);
        if (Scaling.Phase.HasPhase) p3 += ResStr(XGStr::SCurveLegendPhaseScaled);
        if (Scaling.ScaleXAxis.HasScale) p3 += ResStr(XGStr::SCurveLegendXScaled);
    }
    if (Aborted) p3 += ResStr(XGStr::SCurveLegendAborted);
    if (IsProcessing()) p3 += ResStr(XGStr::SCurveLegendInProcess);
    Part3 = TrimSeparators(p3);
}

QString TCurveDataGraph::FormatGraphLegend(bool WithLoc, bool WithName, bool OnlyLegend) const
{
    QString p1, p2, p3;
    FormatGraphLegend(WithLoc, WithName, OnlyLegend, p1, p2, p3);
    QString s = p1 + p2;
    // Part3 has been trimmed at its ends, so the separator is added here, and only when there is
    // something to separate.
    if (!p3.isEmpty()) s += QStringLiteral(", ") + p3;
    return s;
}

QString TCurveDataGraph::FormatGraphLegend_Hint() const
{
    QString s;
    const QString name = CurveSourceTypeName(FCurveSourceType);
    if (!name.isEmpty()) s += name + QStringLiteral(", ");
    if (FIsCopy) s += ResStr(XGStr::SCurveHintCopied);
    if (FOrdiLocation == olt_Left) s += ResStr(XGStr::SCurveHintLeft);
    if (FOrdiLocation == olt_Right) s += ResStr(XGStr::SCurveHintRight);
    if (CurvePaintStyle.Hide) s += ResStr(XGStr::SCurveHintHidden);
    if (Aborted) s += ResStr(XGStr::SCurveHintAborted);
    return TrimSeparators(s);
}

QString TCurveDataGraph::Get_ValueText(double ax, TBodeTypes aBodeType, int32_t aDeci) const
{
    if (!ValidData()) return QString();
    // Read without continuation, so an abscissa outside the curve is treated as the value 0 and
    // not as the nearest end value.
    const Complex z = Get_Value_BodeType(aBodeType, ax, false, false);
    switch (aBodeType) {
    case btReal:
    case btAmpl:
    case btMag:
    case btImag: return Num(z.x, aDeci, ValUnits, true);
    case btLevel: return Num(z.x, aDeci, ut_Level, true);
    case btPhase: return Num(z.x, aDeci, ut_Degree, true);
    case btComplex: return ComplexToStr(z, aDeci, ValUnits, true);
    case btAmplPhase:
    // For the paired kinds z is no complex number: x holds the amplitude and y the phase in
    // degrees, hence two units.
    case btMagPhase: return Num(z.x, aDeci, ValUnits, true) + QStringLiteral(", ") + Num(z.y, aDeci, ut_Degree, true);
    case btLevelPhase:
        return Num(z.x, aDeci, ut_Level, true) + QStringLiteral(", ") + Num(z.y, aDeci, ut_Degree, true);
    }
    return QString();
}

void TCurveDataGraph::Setup_MarkerStrings(bool aShowMarker, bool aShowDiff, double ax1, double ax2,
                                          TBodeTypes aBodeType, int32_t aDeci)
{
    // Cleared before anything else, so switching the marker off or failing below cannot leave an
    // old text behind.
    FMarkerStr.clear();
    if (!aShowMarker) return;
    try {
        QString s;
        if (!aShowDiff) {
            s = ResStr(XGStr::SMarkerSingle) + Get_ValueText(ax1, aBodeType, aDeci);
        } else {
            switch (aBodeType) {
            case btReal:
            case btImag:
            case btComplex: {
                // Both points are read as complex numbers whatever kind is shown, so the ratio is
                // a true complex quotient. With z1 = 1 and z2 = 2j the real part of the ratio is
                // 0, and the real part of the difference is -1.
                const Complex z1 = Get_Value_BodeType(btComplex, ax1, false, false);
                const Complex z2 = Get_Value_BodeType(btComplex, ax2, false, false);
                auto part = [&](const Complex& z, TUnitTypes u) {
                    if (aBodeType == btReal) return Num(z.x, aDeci, u, true);
                    if (aBodeType == btImag) return Num(z.y, aDeci, u, true);
                    return ComplexToStr(z, aDeci, u, true);
                };
                s = ResStr(XGStr::SMarkerDiff) + part(ComplexSub(z2, z1), ValUnits);
                // A vanishing first value allows no division; the difference is still shown and
                // only the ratio is left out. A ratio has no unit, hence ut_SCI instead of
                // ValUnits.
                if (ComplexAbs(z1) >= 1e-100) s += ResStr(XGStr::SMarkerRatioNext) + part(ComplexDiv(z2, z1), ut_SCI);
                break;
            }
            case btAmpl:
            case btMag:
            case btAmplPhase:
            case btMagPhase:
            case btLevel:
            case btLevelPhase: {
                const Complex z1 = Get_Value_BodeType(btComplex, ax1, false, false);
                const Complex z2 = Get_Value_BodeType(btComplex, ax2, false, false);
                // For these kinds the ratio is the whole text, so leaving here gives an empty
                // marker.
                if (ComplexAbs(z1) < 1e-100) break;
                Complex r = NumberToBodeType(aBodeType, ComplexDiv(z2, z1));
                const bool withPhase = aBodeType == btAmplPhase || aBodeType == btMagPhase || aBodeType == btLevelPhase;
                if (IsBodeLevel(aBodeType)) {
                    // A ratio of two values does not depend on the curve's level reference, so
                    // that reference in dB is added to the converted level.
                    r.x += Get_LevelRefdB();
                    s = ResStr(XGStr::SMarkerRatio) + Num(r.x, aDeci, ut_Level, true);
                } else {
                    s = ResStr(XGStr::SMarkerRatio) + Num(r.x, aDeci, ut_SCI, true);
                }
                if (withPhase) s += QStringLiteral(", ") + Num(r.y, aDeci, ut_Degree, true);
                break;
            }
            case btPhase: {
                // The phases are converted first and then subtracted as they stand: 30 and 100
                // degrees show 70. The result is not reduced to one turn.
                const double p1 = Get_Value_BodeType(btPhase, ax1, false, false).x;
                const double p2 = Get_Value_BodeType(btPhase, ax2, false, false).x;
                s = ResStr(XGStr::SMarkerDiff) + Num(p2 - p1, aDeci, ut_Degree, true);
                break;
            }
            }
        }
        // Stored only when the whole text is complete, so a math error halfway leaves no partial
        // marker.
        FMarkerStr = s;
    } catch (const EMathError&) {
        FMarkerStr.clear();
    }
}

void TCurveDataGraph::Add_DataProperties(QStringList& aLines, const TGraphPropertySet& aPropertySet) const
{
    // An empty property set asks for everything, not for nothing.
    auto wanted = [&](TGraphPropertyTypes p) { return aPropertySet.IsEmpty() || aPropertySet.Contains(p); };
    const QString plainX = UnitBracketStr(xUnits, false, ubt_NoBracket, false);

    if (wanted(gpy_xAxis)) {
        aLines << ResStr(XGStr::SPropXAxis);
        aLines << ResStr(XGStr::SPropNumPoints) + QString::number(FCount);
        aLines << ResStr(XGStr::SPropDomain) + DomainTypeName(Get_Domain());
        aLines << ResStr(XGStr::SPropUnits) + plainX;
        if (ValidData()) {
            const TMinMaxRec d = Calc_DeltaXMinMax(false);
            QString line = ResStr(XGStr::SPropAxisType);
            if (IsXAxisLinear()) {
                line = Format(ResStr(XGStr::SPropLinear), {line, Num(d.min, 6, xUnits, true)});
                // IsXAxisLinear accepts steps that agree to 4 digits, so the smallest and largest
                // step may still differ. Steps of 0.1 and 0.100001 count as linear but get both
                // ends printed.
                if (!SameRelative(d.max, d.min, 1e-12))
                    line = Format(ResStr(XGStr::SPropLinearTo), {line, Num(d.max, 6, xUnits, true)});
            } else {
                line = Format(ResStr(XGStr::SPropWarped), {line, Num(d.min, 6, xUnits, true), Num(d.max, 6, xUnits, true)});
                // Tested only after the linear test has failed, so the points per octave appear
                // just for axes that are not linear.
                if (IsXAxisLogarithmic())
                    line = Format(ResStr(XGStr::SPropLog), {line, Num(PointsPerOctave(), 3, ut_SCI, false)});
            }
            aLines << line;
        } else {
            aLines << ResStr(XGStr::SPropNoData);
        }
        aLines << Format(ResStr(XGStr::SPropTotalRange), {Num(Get_xMin(), 6, xUnits, true), Num(Get_xMax(), 6, xUnits, true)});
        if (Scaling.ScaleXAxis.HasScale) {
            aLines << ResStr(XGStr::SPropScaling);
            aLines << ResStr(XGStr::SPropShift) + Num(Scaling.ScaleXAxis.Shift, 6, xUnits, false);
            aLines << ResStr(XGStr::SPropStretch) + Num(Scaling.ScaleXAxis.Stretch, 6, ut_SCI, false);
        }
    }

    // The argument true leaves out a window that acts only on the phase, since it cuts no points
    // from the range.
    if (wanted(gpy_xProcWin) && IsProcWinActive(true)) {
        TMinMaxRec r;
        int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
        if (Get_Range_ProcWin(r, i1, i2, imin, imax)) {
            const QString line = ResStr(XGStr::SPropProcWin);
            // i1 is the first point at or after the start and i2 the last at or before the end.
            // For points 1, 2, 3 and a window from 2.2 to 2.8 that gives i1 = 2 and i2 = 1: no
            // point inside, so the bounds are shown instead of a count.
            if (i2 < i1)
                aLines << Format(ResStr(XGStr::SPropProcWinBetween), {line, Num(r.min, 6, xUnits, true), Num(r.max, 6, xUnits, true)});
            else
                aLines << Format(ResStr(XGStr::SPropProcWinN), {line, i2 - i1 + 1});
        }
    }

    if (wanted(gpy_Parameters)) {
        aLines << QStringLiteral(" ") << ResStr(XGStr::SPropParameters);
        // cpy_Param is the last type and is included. Numbers are shown from 1, which the line for
        // AsYAxis below has to match.
        for (int k = 0; k <= static_cast<int>(cpy_Param); ++k)
            aLines << Format(ResStr(XGStr::SPropParamLine), {k + 1}) + CurveParamText(static_cast<TCurveParamTypes>(k), ExtParam);
        aLines << ResStr(XGStr::SPropUsedForY) + QString::number(static_cast<int>(ExtParam.AsYAxis) + 1);
        aLines << ResStr(XGStr::SPropDrvIsRms) + BooleanToStr(ExtParam.DrvIsRms, true);
        aLines << ResStr(XGStr::SPropCoordSystem) + CoordSystemName(ExtParam.CoordType);
    }

    if (wanted(gpy_Values)) {
        aLines << QStringLiteral(" ") << ResStr(XGStr::SPropValues);
        AddFormatLine(Get_IsVector(), Get_IsContPhase(), aLines);
        aLines << Format(ResStr(XGStr::SPropValUnits), {UnitBracketStr(ValUnits, false, ubt_NoBracket, false)});
        aLines << Format(ResStr(XGStr::SPropLevelType), {dBLevelTypeTextRef(Scaling.Props.LevelType, QStringLiteral(", "))});
        aLines << Format(ResStr(XGStr::SPropLevelRef), {Num(Scaling.Props.LevelRef, 6, ut_SCI, false)});
        if (Scaling.ScaleValue.HasScale || Scaling.Phase.HasPhase) {
            aLines << ResStr(XGStr::SPropScaling);
            // the DC offset acts on real values only
            AddScalingLines(Scaling.ScaleValue, Scaling.Phase, !Get_IsVector(), ValUnits, aLines, 4);
        }
    }

    if (wanted(gpy_Status)) {
        aLines << QStringLiteral(" ") << ResStr(XGStr::SPropStatus);
        aLines << ResStr(FOrdiLocation == olt_Right ? XGStr::SPropRightAxis : XGStr::SPropLeftAxis);
        QString src = QStringLiteral("  ") + CurveSourceTypeName(FCurveSourceType);
        if (FCurveSourceType == gst_Interfaced) src += QStringLiteral(", ") + LinkIDStr;
        aLines << src;
        if (IsCircularCompleted) aLines << ResStr(XGStr::SPropCircular);
        if (CurvePaintStyle.Hide) aLines << ResStr(XGStr::SPropHidden);
        if (FIsCopy) aLines << ResStr(XGStr::SPropCopied);
        if (Aborted) aLines << ResStr(XGStr::SPropAborted);
    }
}

void TCurveDataGraph::Add_OrgProperties(QStringList& aLines) const
{
    aLines << ResStr(XGStr::SOrgInfo) << QStringLiteral(" ");
    aLines << ResStr(XGStr::SOrgTimeStamp) + StampDateTimeText(FOrgDate);
    aLines << ResStr(XGStr::SOrgLink) + LinkIDStr;
    aLines << ResStr(XGStr::SOrgHandle) + QString::number(FID);
    aLines << QStringLiteral(" ") << QStringLiteral(" ");
    // Split at CR LF so that each line of the origin text becomes an entry of its own.
    if (!FOrgInfoStr.isEmpty()) aLines << FOrgInfoStr.split(CrLf);
}

// ================================================================ the graph's processing window

bool TCurveDataGraph::IsProcWinActive(bool aCheckOnlyPhase) const
{
    // The order matters: FGraph is used only after the null check, and the window is asked for its
    // state only when the graph has one. With aCheckOnlyPhase a window that acts only on the phase
    // counts as inactive.
    if (FIgnoreProcWindow || FGraph == nullptr || !FGraph->HasProcWin()) return false;
    if (!FGraph->ProcWinActive()) return false;
    return !aCheckOnlyPhase || !FGraph->ProcWin_GetOnlyPhase();
}

void TCurveDataGraph::RectWin_Apply()
{
    // Needs no null check of its own, because IsProcWinActive is false without a graph.
    if (IsProcWinActive(false)) FGraph->ProcWin_Set_ApplyRectWin(true);
}

void TCurveDataGraph::RectWin_Reset()
{
    if (IsProcWinActive(false)) FGraph->ProcWin_Set_ApplyRectWin(false);
}

bool TCurveDataGraph::Correct_Range_ProcWin(TMinMaxRec& axRange) const
{
    const bool ok = ValidData();
    if (ok && IsProcWinActive(true)) {
        double x = 0;
        // The bounds only ever narrow the range. If window and range do not overlap, min ends
        // above max: 0 to 10 with a window from 20 to 30 gives 20 to 10. The result reports valid
        // data, not a usable range.
        if (FGraph->ProcWin_Get_LowerBound(x) && x > axRange.min) axRange.min = x;
        if (FGraph->ProcWin_Get_UpperBound(x) && x < axRange.max) axRange.max = x;
    }
    return ok;
}

bool TCurveDataGraph::Get_Range_ProcWin(TMinMaxRec& axRange, int32_t& i1, int32_t& i2, int32_t& imin,
                                        int32_t& imax) const
{
    // Starts from the whole curve. For an empty curve i2 is -1, so without a window the result is
    // false; a single point gives false too.
    axRange = Get_xRange();
    i1 = imin = 0;
    i2 = imax = FCount - 1;
    if (!IsProcWinActive(true)) return i1 < i2;
    bool any = false;
    double x = 0;
    if (FGraph->ProcWin_Get_LowerBound(x)) {
        // Here a bound replaces the end of the range, even outside the curve, unlike in
        // Correct_Range_ProcWin; RangeToIndex then fits the range to the points.
        axRange.min = x;
        any = true;
    }
    if (FGraph->ProcWin_Get_UpperBound(x)) {
        axRange.max = x;
        any = true;
    }
    SortRange(axRange);
    if (any) return RangeToIndex(axRange, i1, i2, imin, imax);
    return i1 < i2;
}

bool TCurveDataGraph::Get_Range_ProcWin(int32_t& i1, int32_t& i2) const
{
    i1 = 0;
    i2 = FCount - 1;
    if (IsProcWinActive(true)) {
        TMinMaxRec r = Get_xRange();
        bool any = false;
        double x = 0;
        if (FGraph->ProcWin_Get_LowerBound(x)) {
            r.min = x;
            any = true;
        }
        if (FGraph->ProcWin_Get_UpperBound(x)) {
            r.max = x;
            any = true;
        }
        if (any) {
            SortRange(r);
            RangeToIndex(r, i1, i2);
        }
    }
    // The indices alone decide, so a window that holds a single point gives false: at least two
    // points are needed.
    return i1 < i2;
}

bool TCurveDataGraph::Get_Range_ProcWin(TMinMaxRec& axRange, int32_t& i1, int32_t& i2) const
{
    int32_t imin = 0, imax = 0;
    return Get_Range_ProcWin(axRange, i1, i2, imin, imax);
}

bool TCurveDataGraph::Get_Range_ProcWin(TMinMaxRec& axRange) const
{
    axRange = Get_xRange();
    return Correct_Range_ProcWin(axRange);
}

TMinMaxRec TCurveDataGraph::Get_Range_ProcWin() const
{
    TMinMaxRec r = Get_xRange();
    // The validity result is dropped: a curve without data returns its x range unchanged, with
    // nothing to tell the caller.
    Correct_Range_ProcWin(r);
    return r;
}

bool TCurveDataGraph::IsInProcWinRange(double x) const
{
    if (!IsInRange(x, Get_xRange())) return false;
    if (IsProcWinActive(true)) {
        double b = 0;
        // Both bounds belong to the window: a point exactly on one of them is inside.
        if (FGraph->ProcWin_Get_LowerBound(b) && x < b) return false;
        if (FGraph->ProcWin_Get_UpperBound(b) && x > b) return false;
    }
    return true;
}

bool TCurveDataGraph::HasDataProcWin() const
{
    int32_t i1 = 0, i2 = 0;
    return Get_Range_ProcWin(i1, i2);
}

double TCurveDataGraph::DistanceToZeroForLogGrids() const
{
    TMinMaxRec r;
    int32_t i1 = 0, i2 = 0, imin = 0, imax = 0;
    if (!Get_Range_ProcWin(r, i1, i2, imin, imax)) return 0;
    // A range on one side of 0 gives the distance of its nearer end: 20 to 20000 gives 20, and -50
    // to -5 gives 5.
    if (r.min > WConst::Tiny) return r.min;
    if (r.max < WConst::Tiny) return -r.max;
    // Get_xAxisIndex raises EKTSystem 984 for a curve without points, so this check has to come
    // before it.
    if (!ValidData()) return 0;
    const int32_t j = Get_xAxisIndex(0);
    // The range spans 0 here and j is the last point not above it. For abscissas -2, -1, 3, 5 j is
    // 1 and the result is 3, the first positive abscissa.
    if (imin <= j && j < imax) return std::fabs(Get_xAxisValue(j + 1));
    if (imin < j && j <= imax) return std::fabs(Get_xAxisValue(j - 1));
    return 0;
}

bool TCurveDataGraph::HasSameAbscissa(const TCurveDataGraph& cd) const
{
    TMinMaxRec r1, r2;
    int32_t a1 = 0, a2 = 0, b1 = 0, b2 = 0;
    // Compares only the parts inside each curve's window, and by index as well as by value. Equal
    // abscissas stored at different indices therefore do not match, which lets callers use one
    // index for both curves.
    if (!Get_Range_ProcWin(r1, a1, a2) || !cd.Get_Range_ProcWin(r2, b1, b2)) return false;
    if (a1 != b1 || a2 != b2) return false;
    if (!SameRelative(r1.min, r2.min, 1e-12) || !SameRelative(r1.max, r2.max, 1e-12)) return false;
    // Keeps the loop inside the points of both curves; Get_xAxisValue raises ERangeError beyond
    // them.
    if (a1 < 0 || a2 >= FCount || a2 >= cd.FCount) return false;
    for (int32_t i = a1; i <= a2; ++i)
        if (!SameRelative(Get_xAxisValue(i), cd.Get_xAxisValue(i), 1e-12)) return false;
    return true;
}

Complex TCurveDataGraph::ProcWin_Value(double x, const Complex& z) const
{
    if (FIgnoreProcWindow || FGraph == nullptr) return z;
    const double w = FGraph->ProcWin_Calc_Window(x);
    // A weight of 1 or more changes nothing, so the window can reduce a value but never amplify
    // it.
    if (w >= 1) return z;
    const bool onlyPhase = FGraph->ProcWin_GetOnlyPhase();
    // For a stored pair of amplitude and phase only the amplitude is weighted; a window that acts
    // only on the phase leaves such a pair as it is.
    if (CanUseAmplPhase()) return onlyPhase ? z : Complex{z.x * w, z.y};
    // Keeps the magnitude and scales the angle: 2j with w = 0.5 has magnitude 2 and 90 degrees,
    // and becomes magnitude 2 at 45 degrees, about 1.41 + 1.41j.
    if (onlyPhase) return PolarToComplex(ComplexAbs(z), ArcTan2Safe(z.y, z.x) * w * WConst::RadToDeg);
    return ComplexScale(z, w);
}
