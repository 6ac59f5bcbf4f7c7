/*
 * Implements the owning container of one data set's curves, with an optional abscissa array that
 * the list holds and its curves point at. Curves enter through the adding methods or StreamReader.
 * A resize of the shared array goes through Realloc_SharedxAxis, after which the curves are handed
 * the new array, because the old pointer may be gone. Many questions about the whole set are
 * answered by the curve at index 0, above all when the abscissa is shared. After StreamReader,
 * AfterLoad has to run before curves on the shared abscissa are used. Most operations take the
 * global lock themselves, and some call one another while holding it.
 */
#include "XG_CurveDataListBase.h"

#include "Platform/CheckedInt.h"
#include "Platform/GlobalLock.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_Math0.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "XG_Filer.h"
#include "XG_ResStr.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

const QString CRLF = QStringLiteral("\r\n");

/// The least a stored curve takes: its tag and the fields every version of
/// its block holds (ID, count, six Booleans, eight doubles, a Boolean).
constexpr int64_t MinCurveBytes = 4 + 8 + 4 + 6 + 8 * 8 + 1;

/// The platform's date-time format "c": the short date, then the long time
/// unless it is midnight.
QString DateTimeText(double aDateTime)
{
    // The value is read as UTC, so the printed clock time does not depend on the machine's time
    // zone or on daylight saving.
    const QDateTime dt = DateTimeToQDateTime(aDateTime, Qt::UTC);
    if (!dt.isValid()) return QString();
    const QLocale loc;
    QString r = loc.toString(dt.date(), QLocale::ShortFormat);
    // A time of exactly 00:00 is left out, so a stamp holding only a date prints as a date alone.
    if (dt.time() != QTime(0, 0)) r += QLatin1Char(' ') + loc.toString(dt.time(), QLocale::LongFormat);
    return r;
}

// Neutral properties handed out when no curve can supply any: Get_CurveParam starts from them and
// Get_DataProps falls back to them.
TDataPropRec ZeroDataProps()
{
    TDataPropRec r;
    r.Domain = dom_Other;
    r.LevelType = dbl_Peak;
    r.LevelRef = 0;
    return r;
}

// Midnight of the current day, so DateTimeText shows it without a time.
double TodayDate() { return QDateToDateTime(QDate::currentDate()); }

} // namespace

// ================================================================ construction

TCurveDataListBase::TCurveDataListBase(TCurveGraphHost* aGraph)
    : FOrgDate(NowDateTime()), FID(NewUniqueID()), FGraph(aGraph)
{
}

TCurveDataListBase::~TCurveDataListBase()
{
    // The curves go first because those on the shared abscissa point into the array that the next
    // line frees.
    FCurves.Clear();
    FreeCurvePointsRec(FSharedxAxis);
}

void TCurveDataListBase::Set_YParams(TUnitTypes, const TCurveScaleAxisRec&, bool) {}

void TCurveDataListBase::Get_YParams(TUnitTypes& aYUnit, TCurveScaleAxisRec& aYScaling, bool& aIsPeriodic) const
{
    aYUnit = ut_SCI;
    InitCurveScaleAxis(aYScaling);
    aIsPeriodic = false;
}

std::unique_ptr<TCurveDataGraph> TCurveDataListBase::Create_Curve(bool aIsVector, int32_t aNumPoints,
                                                                  const QString& aLegendStr)
{
    // The curve refers to the list's array and does not own it, so it must not outlive that array
    // or miss a resize. With N = 0 the list counts as having no shared abscissa, and the curve
    // gets points of its own.
    if (HasSharedxAxis()) return std::make_unique<TCurveDataGraph>(FGraph, FSharedxAxis, aIsVector);
    return std::make_unique<TCurveDataGraph>(FGraph, aNumPoints, aIsVector, aLegendStr);
}

void TCurveDataListBase::Assign(TCurveDataListBase& aSource)
{
    // Without this test, assigning a list to itself would clear the curves before they could be
    // written.
    if (&aSource == this) return;
    // StreamReader refuses a list that still has curves, so the target is emptied before the copy.
    Clear();
    std::unique_ptr<TWStreamer> S = TWStreamer::Create_Memory();
    aSource.StreamWriter(*S);
    // Back to the start of the memory stream, so that the reader meets what was just written.
    S->Reset();
    // Reading without identifiers is what lets this list keep its own ID, RefID and link text.
    StreamReader(*S, false);
    // The curves just read are not yet tied to this list's copy of the abscissa; this call ties
    // them.
    AfterLoad();
}

// ================================================================ stream

void TCurveDataListBase::StreamWriter(TWStreamer& S)
{
    TUnitTypes yUnit;
    TCurveScaleAxisRec yScaling;
    bool isPeriodic;
    // Asked through the virtual method, so a derived list stores its own axis settings in the same
    // block layout. The unit is written before the abscissa, the scaling and periodic flag after
    // it.
    Get_YParams(yUnit, yScaling, isPeriodic);

    // The order of the writes below is the file format: StreamReader must read the same fields in
    // the same order, and a new field needs a higher version in both methods.
    S.WriteBegin(7);
    S.WriteID(FID);
    S.WriteID(FRefID);
    S.WriteString(FLegendStr);
    S.WriteString(FHistoryStr);
    S.WriteString(FNameStr);
    S.WriteString(FOrgInfoStr);
    S.WriteDateTime(FOrgDate);
    S.WriteType(yUnit);
    // Written ahead of the curves, so that on reading each curve's point count can be compared
    // with the array already loaded.
    WriteCurvePointsRec(S, FSharedxAxis);
    S.WriteZahl(yScaling.Shift);
    S.WriteZahl(yScaling.Stretch);
    S.WriteBoolean(isPeriodic);
    S.WriteInt(FCurves.Count());
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->StreamWriter(S);
    S.WriteString(FLinkIDStr);
    S.WriteZahl(FMergeAngle);
    S.WriteEnd();
}

void TCurveDataListBase::StreamReader(TWStreamer& S, bool WithID)
{
    // Reading on top of existing curves would mix two data sets and replace an abscissa that the
    // old curves still point at.
    if (FCurves.Count() > 0) throw EKTSystem(224);

    // The fields are read into locals and reach the members only after ReadEnd, so a block that
    // breaks off halfway leaves identity and texts as they were. The starting values also stand in
    // for fields that an older block lacks.
    int64_t id = 0, refID = 0;
    QString legend, history, name, orgInfo, linkID;
    double orgDate = FOrgDate, mergeAngle = FMergeAngle;
    TUnitTypes yUnit = ut_SCI;
    TCurveScaleAxisRec yScaling;
    InitCurveScaleAxis(yScaling);
    bool isPeriodic = false;
    int32_t version = 0;
    try {
        version = S.ReadBegin(7);
        S.ReadID(id);
        S.ReadID(refID);
        S.ReadString(legend);
        S.ReadString(history);
        S.ReadString(name);
        // The second argument here and in the reads below ties a field to a block version. Origin
        // text and date belong to version 2 and later, which matches the treatment of version 1 at
        // the end of this method.
        S.ReadString(orgInfo, 2);
        S.ReadDateTime(orgDate, 2);
        S.ReadType(yUnit, 3);
        ReadCurvePointsRec(S, FSharedxAxis);
        // the list owns its array: a stored record without one is broken
        if (FSharedxAxis.N > 0 && (FSharedxAxis.IsShared || FSharedxAxis.R() == nullptr)) RaiseBrokenStream();
        // From here on the list is the owner of the array, whatever flag the record carried.
        FSharedxAxis.IsShared = false;
        S.ReadDummyBytes(16, 0, 5);
        S.ReadDummyBytes(8, 0, 4);
        S.ReadZahl(yScaling.Shift);
        S.ReadZahl(yScaling.Stretch);
        S.ReadBoolean(isPeriodic);
        int32_t n = 0;
        S.ReadInt(n);
        // The count comes from the stream, so it is checked before any curve is created. The least
        // size per curve is 4 + 8 + 4 + 6 + 64 + 1 = 87 bytes.
        S.CheckReadCount(n, MinCurveBytes);
        for (int32_t i = 0; i < n; ++i) {
            // The curve belongs to the list before its block is read, so if reading raises, the
            // handler below frees it along with the others.
            auto* c = FCurves.AddNew(FGraph);
            c->StreamReader(S, WithID);
            // a curve on the shared abscissa must fit the stored array
            if (c->Get_xAxisShared() && c->Get_xAxisRec().N != FSharedxAxis.N) RaiseBrokenStream();
        }
        S.ReadString(linkID, 4);
        S.ReadZahl(mergeAngle, 7);
        S.ReadEnd();
    } catch (...) {
        // Same order as in the destructor: curves first, then the array they may refer to. The
        // exception then goes on to the caller, with the list empty but its texts unchanged.
        FCurves.Clear();
        FreeCurvePointsRec(FSharedxAxis);
        throw;
    }

    // Without WithID the three identifying values are read, to keep the stream position right, and
    // then dropped.
    if (WithID) {
        FID = LoadedUniqueID(id);
        FRefID = refID;
        FLinkIDStr = linkID;
    }
    FLegendStr = legend;
    FHistoryStr = history;
    FNameStr = name;
    FOrgInfoStr = orgInfo;
    FOrgDate = orgDate;
    FMergeAngle = mergeAngle;
    // Version 1 blocks carry no origin data, so the text is emptied and the date becomes today
    // rather than the creation time that orgDate started with.
    if (version <= 1) {
        FOrgInfoStr.clear();
        FOrgDate = TodayDate();
    }
    // Comes last, so an override finds the curves and texts already in place. In this class the
    // call does nothing, and the values read are dropped.
    Set_YParams(yUnit, yScaling, isPeriodic);
}

void TCurveDataListBase::AfterLoad()
{
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TCurveDataGraph* c = CurveAt(i);
        // The array is connected before the curve's own AfterLoad, which may then rely on its
        // abscissa being there.
        if (c->Get_xAxisShared()) c->AfterLoad_SetSharedXAxis(FSharedxAxis);
        c->AfterLoad();
    }
}

void TCurveDataListBase::Clear()
{
    // Curves before the array, since they may point into it.
    FCurves.Clear();
    FreeCurvePointsRec(FSharedxAxis);
    FHistoryStr.clear();
}

TCurveDataGraph* TCurveDataListBase::Get_Curve(int32_t aCurveIndex) const
{
    return FCurves.Get<TCurveDataGraph>(aCurveIndex);
}

// ================================================================ adding curves

void TCurveDataListBase::Add_Curve(TCurveDataGraph* aCD)
{
    if (aCD == nullptr) return;
    TGlobalLockGuard lock;
    // Either side being shared is enough to demand the same array. A curve with its own abscissa
    // is refused by a list that has a shared one, and a curve on some shared abscissa is refused
    // by a list without one.
    if ((HasSharedxAxis() || aCD->Get_xAxisShared()) && !aCD->IsSameSharedAbsc(FSharedxAxis)) throw EKTSystem(359);
    if (FCurves.Contains(aCD)) return;
    // The base class's Add is named explicitly because it takes the bare pointer, whereas the
    // typed list's Add used elsewhere takes a unique_ptr.
    FCurves.TObjList::Add(aCD); // held from here on; when this raises, the caller keeps the curve
}

TCurveDataGraph* TCurveDataListBase::Add_Curve(int32_t aNumPoints, bool aIsVector, const QString& aLegendStr)
{
    // A curve with its own points would break the rule that all curves of such a list lie on one
    // array; Add_SharedCurve is the way to extend it.
    if (HasSharedxAxis()) throw EKTSystem(370);
    std::unique_ptr<TCurveDataGraph> c = Create_Curve(aIsVector, aNumPoints, aLegendStr);
    // The pointer is noted before the move, which leaves c empty. The list is the owner
    // afterwards, so the caller must not delete the result.
    TCurveDataGraph* cd = c.get();
    TGlobalLockGuard lock;
    FCurves.Add(std::move(c));
    return cd;
}

void TCurveDataListBase::Create_SharedCurves(const TCreateSharedCurveRec& aParam)
{
    // Must come before the loop: Create_Curve puts curves on the shared array only once N is above
    // 0. Curves already in the list that use the old array are moved to the new one.
    Reset_SharedxAxis(aParam.NumAbscPoints);
    for (int32_t i = 0; i < aParam.NumCurves; ++i) {
        std::unique_ptr<TCurveDataGraph> c = Create_Curve(aParam.IsVector, 0, QString());
        TCurveDataGraph* cd = c.get();
        {
            TGlobalLockGuard lock;
            FCurves.Add(std::move(c));
        }
        cd->Set_DataProps(aParam.DataProps, aParam.AbscUnits, aParam.ValUnits);
        // The value counts from 0 within this call, even when the list already held curves, while
        // Add_SharedCurve uses the position in the list.
        cd->Set_yAxisOrgValue(i);
    }
}

TCurveDataGraph* TCurveDataListBase::Add_SharedCurve()
{
    // The first curve is the pattern for the new one, so an empty list cannot be extended even
    // when it has a shared abscissa.
    if (FCurves.Count() == 0 || !HasSharedxAxis()) throw EKTSystem(393);
    TCurveDataGraph* first = CurveAt(0);
    std::unique_ptr<TCurveDataGraph> c = Create_Curve(first->Get_IsVector(), 0, QString());
    TCurveDataGraph* cd = c.get();
    int32_t index;
    {
        TGlobalLockGuard lock;
        index = FCurves.Add(std::move(c));
    }
    cd->Set_DataProps(first->Get_DataProps(), first->xUnits, first->ValUnits);
    cd->Set_yAxisOrgValue(index);
    return cd;
}

TCreateSharedCurveRec TCurveDataListBase::Get_CreateSharedCurveRec() const
{
    // An empty list is described as zero points and zero curves with neutral properties, so there
    // is no first curve to ask.
    if (FCurves.Count() == 0)
        return MakeCreateSharedCurveRecDomain(0, 0, dom_Other, dbl_Peak, false, ut_SCI, ut_SCI);
    const TCurveDataGraph* first = CurveAt(0);
    // The number of points is the first curve's count in use, which may be below the allocated
    // length N of the shared array.
    return MakeCreateSharedCurveRec(Get_NumAbscPoints(), FCurves.Count(), first->Get_DataProps(),
                                    first->Get_IsVector(), first->xUnits, first->ValUnits);
}

// ================================================================ shared abscissa

void TCurveDataListBase::Realloc_SharedxAxis(int32_t aNumPoints)
{
    // A negative request counts as 0, which releases the array.
    const int32_t n = std::max<int32_t>(aNumPoints, 0);
    FSharedxAxis.IsVector = false;
    FSharedxAxis.IsShared = false;
    // N is set before the call because the record itself tells ReallocCurvePoints the new length.
    FSharedxAxis.N = n;
    try {
        ReallocCurvePoints(FSharedxAxis);
    } catch (const std::bad_alloc&) {
        // the old array stays where it was: curves that point at it stay valid
        FSharedxAxis.N = 0;
        // With N at 0 the list now reports no shared abscissa. The allocation error is passed on
        // as the library's own exception with a readable text.
        throw Exception(ResStr(XGStr::SOutOfMemory));
    }
}

void TCurveDataListBase::Follow_SharedxAxis(const void* aOldArray)
{
    // No earlier array means that no curve can have been on it.
    if (aOldArray == nullptr) return;
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TCurveDataGraph* c = CurveAt(i);
        // Curves are recognised by the identity of the array they hold, so one that lies on a
        // different array is left alone. The old address is only compared, never read, as it may
        // have been freed by now.
        if (c->Get_xAxisShared() && c->Get_xAxisRec().ArrayId() == aOldArray) c->Extend_SharedxAxis(FSharedxAxis);
    }
}

void TCurveDataListBase::Reset_SharedxAxis(int32_t aNumPoints)
{
    // Has to be noted before the resize, which may move the array and change its identity.
    const void* old = FSharedxAxis.ArrayId();
    Realloc_SharedxAxis(aNumPoints);
    // Resizing keeps the leading values, so they are zeroed here; Adjust_SharedxAxis leaves this
    // step out on purpose to keep them.
    ClearCurvePoints(FSharedxAxis);
    Follow_SharedxAxis(old);
}

void TCurveDataListBase::Adjust_SharedxAxis()
{
    const void* old = FSharedxAxis.ArrayId();
    // For example, with 100 points allocated and 60 in use by the first curve, N becomes 60 and
    // the first 60 values stay. With no curves the array is released.
    Realloc_SharedxAxis(FCurves.Count() > 0 ? CurveAt(0)->Get_NumPoints() : 0);
    Follow_SharedxAxis(old);
}

void TCurveDataListBase::Extend_SharedxAxis(int32_t aExtendBy)
{
    // The addition is checked, so a sum beyond the 32-bit range cannot wrap round to a small or
    // negative length. For example, N = 100 extended by 50 gives 150.
    Realloc_SharedxAxis(CheckedAdd<int32_t>(FSharedxAxis.N, aExtendBy));
    // Every curve is extended, with no test for the old array as in Follow_SharedxAxis, because
    // the curves have to grow along with the abscissa.
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Extend_SharedxAxis(FSharedxAxis);
}

void TCurveDataListBase::Reset_Add(int32_t aNumPoints, bool aIsVector)
{
    if (FCurves.Count() == 0) return;
    TGlobalLockGuard lock;
    if (HasSharedxAxis()) {
        // The array is renewed first, so each curve is then reset against its final address and
        // length.
        Reset_SharedxAxis(aNumPoints);
        for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Reset_Shared(FSharedxAxis, aIsVector, false);
    } else {
        for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Reset_Add(aNumPoints, aIsVector ? 1 : 0);
    }
}

void TCurveDataListBase::Reset_Mod()
{
    if (FCurves.Count() == 0) return;
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Reset_Mod();
}

void TCurveDataListBase::Points_Add_Zero()
{
    if (FCurves.Count() == 0) return;
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Points_Add_Zero();
}

void TCurveDataListBase::Adjust_Curves()
{
    if (FCurves.Count() == 0) return;
    TGlobalLockGuard lock;
    if (HasSharedxAxis()) {
        // The order matters: the array gets its final size and place first, then each curve is
        // attached to it again.
        Adjust_SharedxAxis();
        for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Reset_Shared(FSharedxAxis);
    } else {
        for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Adjust_Alloc_Data();
    }
}

// ================================================================ validity and counts

bool TCurveDataListBase::ValidData(int32_t aCurveIndex, bool aIgnoreHidden) const
{
    TGlobalLockGuard lock;
    if (aCurveIndex < 0 || aCurveIndex >= FCurves.Count()) return false;
    const TCurveDataGraph* c = CurveAt(aCurveIndex);
    // A hidden curve fails only when the caller asks to ignore hidden ones; otherwise its data
    // alone decides.
    return c->ValidData() && !(aIgnoreHidden && c->Get_HideCurve());
}

bool TCurveDataListBase::ValidData(bool aAllValid) const
{
    TGlobalLockGuard lock;
    const int32_t n = FCurves.Count();
    // An empty list is never valid, even when asked whether all curves are valid.
    if (n == 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        const bool v = CurveAt(i)->ValidData();
        if (aAllValid && !v) return false;
        if (!aAllValid && v) return true;
    }
    // Getting here means no curve settled the question early: with aAllValid every curve was
    // valid, without it none was. So for validities yes, no, yes the answer is false for "all" and
    // true for "any".
    return aAllValid;
}

bool TCurveDataListBase::ValidData(const TMinMaxRec& axRange, bool aAllValid) const
{
    TGlobalLockGuard lock;
    const int32_t n = FCurves.Count();
    if (n == 0) return false;
    for (int32_t i = 0; i < n; ++i) {
        const bool v = CurveAt(i)->ValidData(axRange);
        if (aAllValid && !v) return false;
        if (!aAllValid && v) return true;
    }
    return aAllValid;
}

bool TCurveDataListBase::HasValues(bool aIgnoreHidden) const
{
    // ValidData takes the same lock again inside the loop, so this code relies on the lock being
    // re-entrant for one thread.
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (ValidData(i, aIgnoreHidden)) return true;
    return false;
}

bool TCurveDataListBase::Has_Curve(const TCurveDataBase* aCD) const
{
    return aCD != nullptr && FCurves.Contains(aCD);
}

int32_t TCurveDataListBase::Get_NumAbscPoints() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 ? CurveAt(0)->Get_NumPoints() : 0;
}

int32_t TCurveDataListBase::NumVectorCurves() const
{
    TGlobalLockGuard lock;
    const int32_t n = FCurves.Count();
    // Curves on a shared abscissa are taken to be of one kind, so the first one stands for all:
    // the result is either 0 or n.
    if (HasSharedxAxis()) return n > 0 && CurveAt(0)->Get_IsVector() ? n : 0;
    int32_t r = 0;
    for (int32_t i = 0; i < n; ++i)
        if (CurveAt(i)->Get_IsVector()) ++r;
    return r;
}

bool TCurveDataListBase::AreAllScalar() const
{
    TGlobalLockGuard lock;
    // An empty list answers false here when it has a shared abscissa but true below when it has
    // none. Callers that care must check the count themselves, and the same holds for
    // AreAllVector.
    if (HasSharedxAxis()) return FCurves.Count() > 0 && !CurveAt(0)->Get_IsVector();
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->Get_IsVector()) return false;
    return true;
}

bool TCurveDataListBase::AreAllVector() const
{
    TGlobalLockGuard lock;
    if (HasSharedxAxis()) return FCurves.Count() > 0 && CurveAt(0)->Get_IsVector();
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (!CurveAt(i)->Get_IsVector()) return false;
    return true;
}

bool TCurveDataListBase::IsThereAnOriginal() const
{
    TGlobalLockGuard lock;
    if (HasSharedxAxis()) return FCurves.Count() > 0 && CurveAt(0)->IsSystemCurve();
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->IsSystemCurve()) return true;
    return false;
}

bool TCurveDataListBase::IsXAxisLinear() const
{
    TGlobalLockGuard lock;
    const int32_t n = FCurves.Count();
    // Unlike AreAllScalar without a shared abscissa, an empty list answers false here.
    if (n == 0) return false;
    if (HasSharedxAxis()) return CurveAt(0)->IsXAxisLinear();
    for (int32_t i = 0; i < n; ++i)
        if (!CurveAt(i)->IsXAxisLinear()) return false;
    return true;
}

bool TCurveDataListBase::Is10LogLevel() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 && CurveAt(0)->Is10LogLevel();
}

bool TCurveDataListBase::HasDataProcWin() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 && CurveAt(0)->HasDataProcWin();
}

bool TCurveDataListBase::IsProcWinActive(bool aCheckOnlyPhase) const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 && CurveAt(0)->IsProcWinActive(aCheckOnlyPhase);
}

bool TCurveDataListBase::Get_Range_xAxisProcWin(int32_t& ai1, int32_t& ai2) const
{
    // Both indices are set before any return, so the caller gets 0 and 0 when the list is empty.
    ai1 = 0;
    ai2 = 0;
    TGlobalLockGuard lock;
    if (FCurves.Count() == 0) return false;
    return CurveAt(0)->Get_Range_ProcWin(ai1, ai2);
}

TMinMaxRec TCurveDataListBase::Get_Range_xAxisProcWin() const
{
    TGlobalLockGuard lock;
    TMinMaxRec r{};
    // Tells "nothing yet" apart from a real range. Merging into the zeroed record directly would
    // pull the minimum of positive ranges down to 0.
    bool found = false;
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TMinMaxRec cr{};
        if (!CurveAt(i)->Get_Range_ProcWin(cr)) continue;
        if (!found) {
            r = cr;
            found = true;
            // On a shared abscissa one range is taken to hold for all curves. Otherwise the ranges
            // are merged: 100 to 200 and 150 to 400 give 100 to 400.
            if (HasSharedxAxis()) break;
        } else {
            r.min = std::min(r.min, cr.min);
            r.max = std::max(r.max, cr.max);
        }
    }
    return r;
}

void TCurveDataListBase::Get_CurveParam(TCurveParamRec& aCurveParam) const
{
    // Reset first, so an empty list yields defined values instead of whatever the caller's record
    // held.
    aCurveParam = TCurveParamRec{};
    aCurveParam.Scaling.Props = ZeroDataProps();
    TGlobalLockGuard lock;
    if (FCurves.Count() > 0) CurveAt(0)->Get_CurveParam(aCurveParam);
}

bool TCurveDataListBase::CompareLinkIDStr(const QString& aLinkIDStr) const
{
    TGlobalLockGuard lock;
    // A list without a link text matches nothing, not even an empty argument.
    return !FLinkIDStr.isEmpty() && SameTextStr(FLinkIDStr, aLinkIDStr);
}

// ================================================================ finding curves

TCurveDataGraph* TCurveDataListBase::Get_CurveOnID(int64_t aID) const
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->Get_ID() == aID) return CurveAt(i);
    return nullptr;
}

TCurveDataGraph* TCurveDataListBase::Get_CurveOnIDPrev(int64_t aIDPrev) const
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->Get_IDPrev() == aIDPrev) return CurveAt(i);
    return nullptr;
}

TCurveDataGraph* TCurveDataListBase::Get_CurveOnLinkIDStr(const QString& aLinkIDStr) const
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->CompareInterfaced(aLinkIDStr)) return CurveAt(i);
    return nullptr;
}

TCurveDataGraph* TCurveDataListBase::Get_CurveOnRefID(int64_t aRefID, int32_t aOccurance, int32_t aTagIndex,
                                                      int32_t aTagValue) const
{
    // a tag index beyond the three tags matches no curve
    if (aTagIndex >= static_cast<int32_t>(TTag3Arr{}.size())) return nullptr;
    TGlobalLockGuard lock;
    int32_t found = 0;
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TCurveDataGraph* c = CurveAt(i);
        if (c->RefID != aRefID) continue;
        // A negative aTagIndex switches the tag test off, leaving RefID as the only condition.
        if (aTagIndex >= 0 && c->Tags[static_cast<size_t>(aTagIndex)] != aTagValue) continue;
        ++found;
        // With matches at positions 0, 3 and 5, aOccurance = 2 returns the curve at 3, and 4 finds
        // nothing. Values of 1 or less, negative ones included, return the first match.
        if (aOccurance <= 1 || found == aOccurance) return c;
    }
    return nullptr;
}

TCurveDataGraph* TCurveDataListBase::Get_CurveOnTag(int32_t aTagIndex, int32_t aTagValue) const
{
    if (aTagIndex < 0 || aTagIndex >= static_cast<int32_t>(TTag3Arr{}.size())) return nullptr;
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->Tags[static_cast<size_t>(aTagIndex)] == aTagValue) return CurveAt(i);
    return nullptr;
}

TCurveDataGraph* TCurveDataListBase::Get_FirstCurve() const
{
    return FCurves.Count() > 0 ? CurveAt(0) : nullptr;
}

TCurveDataGraph* TCurveDataListBase::Get_CenterCurve() const
{
    // Integer division takes the upper of the two middle curves for an even count: index 2 for 4
    // curves, also 2 for 5, and 0 for a single one.
    return FCurves.Count() > 0 ? CurveAt(FCurves.Count() / 2) : nullptr;
}

TCurveDataGraph* TCurveDataListBase::Get_LastCurve() const
{
    return FCurves.Count() > 0 ? CurveAt(FCurves.Count() - 1) : nullptr;
}

TCurveDataBase* TCurveDataListBase::Get_FirstValidCurve() const
{
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->ValidData()) return CurveAt(i);
    return nullptr;
}

void TCurveDataListBase::Get_AllCurves(TList& aList, bool aOnlyVisible) const
{
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TCurveDataGraph* c = CurveAt(i);
        // Curves are appended to whatever aList already holds. They stay owned by this list, so
        // the collected pointers end with their curves.
        if (!aOnlyVisible || !c->Get_HideCurve()) aList.Add(c);
    }
}

void TCurveDataListBase::Get_AllCurves(TList& aList, TCurveSourceTypes aCurveSourceType, bool aOnlyVisible) const
{
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TCurveDataGraph* c = CurveAt(i);
        if (c->Get_CurveSourceType() == aCurveSourceType && (!aOnlyVisible || !c->Get_HideCurve())) aList.Add(c);
    }
}

// ================================================================ values

double TCurveDataListBase::Get_xAxisValue_Org(int32_t aAbscIndex) const
{
    TGlobalLockGuard lock;
    // An empty list gives 0.0, which a caller cannot tell from a real abscissa of 0; check the
    // count where that matters.
    return FCurves.Count() > 0 ? CurveAt(0)->Get_xAxisValue_Org(aAbscIndex) : 0.0;
}

double TCurveDataListBase::Get_xAxisValue(int32_t aAbscIndex) const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 ? CurveAt(0)->Get_xAxisValue(aAbscIndex) : 0.0;
}

int32_t TCurveDataListBase::Get_xAxisIndex(double ax) const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 ? CurveAt(0)->Get_xAxisIndex(ax) : 0;
}

Complex TCurveDataListBase::Get_CurveValue_Org(int32_t aAbscIndex, int32_t aCurveIndex) const
{
    // Goes through the virtual, index-checked Get_Curve, so a bad curve index raises rather than
    // reading outside the list. The other curve value readers below do the same.
    return Get_Curve(aCurveIndex)->Get_Value_Org(aAbscIndex);
}

Complex TCurveDataListBase::Get_CurveValue_Org_BodeType(TBodeTypes aBodeType, int32_t aAbscIndex,
                                                        int32_t aCurveIndex, bool aKeepContPhase) const
{
    return Get_Curve(aCurveIndex)->Get_Value_Org_BodeType(aBodeType, aAbscIndex, aKeepContPhase);
}

Complex TCurveDataListBase::Get_CurveValue(int32_t aAbscIndex, int32_t aCurveIndex, bool aKeepContPhase) const
{
    return Get_Curve(aCurveIndex)->Get_Value(aAbscIndex, aKeepContPhase);
}

Complex TCurveDataListBase::Get_CurveValue_BodeType(TBodeTypes aBodeType, int32_t aAbscIndex, int32_t aCurveIndex,
                                                    bool aKeepContPhase) const
{
    return Get_Curve(aCurveIndex)->Get_Value_BodeType(aBodeType, aAbscIndex, aKeepContPhase);
}

double TCurveDataListBase::Get_CurveAmpl(int32_t aAbscIndex, int32_t aCurveIndex) const
{
    return Get_Curve(aCurveIndex)->Get_Ampl(aAbscIndex);
}

double TCurveDataListBase::Get_CurveAmpl(double ax, int32_t aCurveIndex) const
{
    return Get_Curve(aCurveIndex)->Get_Ampl(ax, false);
}

bool TCurveDataListBase::Get_xRange_Show(TAxisTypes aAxisType, TMinMaxRec& aRange) const
{
    TGlobalLockGuard lock;
    aRange = TMinMaxRec{};
    bool found = false;
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        const TCurveDataGraph* c = CurveAt(i);
        if (!c->ValidData()) continue;
        if (!found) {
            // As long as no curve has delivered a range, the next valid one is tried as the
            // starting range. Hidden curves count here, unlike in Get_Extrema.
            found = c->Get_xRange_Show(aAxisType, aRange);
            // With a shared abscissa only the first valid curve is asked, whether or not it
            // delivered a range.
            if (HasSharedxAxis()) break;
        } else {
            TMinMaxRec r{};
            if (c->Get_xRange_Show(aAxisType, r)) ExtendRangeByRange(r, aRange);
        }
    }
    // The merged range is judged once more for the axis type, and a failing one is zeroed so that
    // no unusable limits reach the caller.
    const bool ok = IsValidRange(aRange, aAxisType);
    if (!ok) aRange = TMinMaxRec{};
    return ok;
}

bool TCurveDataListBase::Get_Extrema(TBodeTypes aBodeType, bool aKeepContPhase, TMinMaxRec& azRange) const
{
    TGlobalLockGuard lock;
    azRange = TMinMaxRec{};
    bool found = false;
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        const TCurveDataGraph* c = CurveAt(i);
        if (c->Get_HideCurve() || !c->ValidData()) continue;
        TMinMaxRec xr{}, zr{};
        // Delivers both ranges; only the value range zr is used, and xr is there because the call
        // needs it.
        c->Get_Extrema(aBodeType, aKeepContPhase, xr, zr);
        if (!found) {
            azRange = zr;
            found = true;
        } else {
            ExtendRangeByRange(zr, azRange);
        }
    }
    return found;
}

// ================================================================ whole list

void TCurveDataListBase::Sort_Curves(const TListSortCompare& aCompareFunc)
{
    if (FCurves.Count() > 1) FCurves.Sort(aCompareFunc);
}

void TCurveDataListBase::Sort_SharedxAxis()
{
    const int32_t n = Get_NumAbscPoints();
    // Fewer than two points need no sorting. A count above N would make the sort run past the end
    // of the shared array.
    if (n < 2 || n > FSharedxAxis.N || FSharedxAxis.R() == nullptr) return;
    const bool isVector = CurveAt(0)->Get_IsVector();
    // every curve on the array must hold n values of the first curve's kind
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        const TCurvePointsRec& v = CurveAt(i)->Get_ValuesRec();
        // One unsuitable curve stops the whole sort. Reordering the abscissa without that curve's
        // values would leave them paired with the wrong points.
        if (v.IsVector != isVector || v.N < n || v.R() == nullptr) return;
    }
    if (isVector) {
        TCurveComplexArrVector values;
        for (int32_t i = 0; i < FCurves.Count(); ++i) values.push_back(CurveAt(i)->Get_ValuesComplex());
        // Abscissa and all value arrays go into one call, so each exchange of points applies to
        // every curve alike.
        SortSharedAbscissaComplex(FSharedxAxis, n, values);
    } else {
        TCurveRealArrVector values;
        for (int32_t i = 0; i < FCurves.Count(); ++i) values.push_back(CurveAt(i)->Get_ValuesReal());
        SortSharedAbscissa(FSharedxAxis, n, values);
    }
}

bool TCurveDataListBase::Check_Curves()
{
    if (FCurves.Count() == 0) return false;
    // Sorting comes before the checks, so each curve is tested with its points in their final
    // order.
    if (HasSharedxAxis()) Sort_SharedxAxis();
    bool result = false;
    // The loop does not stop at the first valid curve, because Check_Curve has to run on every
    // one.
    for (int32_t i = 0; i < FCurves.Count(); ++i)
        if (CurveAt(i)->Check_Curve()) result = true;
    if (result) Check_YRange();
    return result;
}

void TCurveDataListBase::Check_YRange() {}

void TCurveDataListBase::Delete_FlaggedCurves_Basic()
{
    // Runs from the end, so freeing a curve does not shift the positions still to be visited.
    for (int32_t i = FCurves.Count() - 1; i >= 0; --i)
        if (CurveAt(i)->TmpFlag) FCurves.FreeObject(i);
    Check_YRange();
}

void TCurveDataListBase::ClearCurveFlags()
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TCurveDataGraph* c = CurveAt(i);
        c->Aborted = false;
        c->Reset_Processing();
    }
}

void TCurveDataListBase::Reset_SourceType()
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) {
        TCurveDataGraph* c = CurveAt(i);
        // Only curves of these two source types lose their link text; others keep theirs. The
        // list's own link text is emptied in any case.
        if (c->Get_CurveSourceType() == gst_System || c->Get_CurveSourceType() == gst_Interfaced) {
            c->Set_CurveSourceType(gst_InDifferent);
            c->LinkIDStr.clear();
        }
    }
    FLinkIDStr.clear();
}

void TCurveDataListBase::TransposeSphAngles()
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->TransposeSphAngles();
}

TCurveScaleRec TCurveDataListBase::ResetCurveScaling()
{
    if (FCurves.Count() == 0) throw EKTSystem(1779);
    TGlobalLockGuard lock;
    // Copied before the loop, which resets the first curve's scaling too.
    const TCurveScaleRec r = CurveAt(0)->Scaling;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->ResetScaling();
    return r;
}

// ================================================================ properties

TDataPropRec TCurveDataListBase::Get_DataProps() const
{
    TGlobalLockGuard lock;
    // Any curve with valid data is enough, but the answer still comes from the first curve: if
    // only curve 1 is valid, the properties of curve 0 are returned.
    return HasValues(false) ? CurveAt(0)->Get_DataProps() : ZeroDataProps();
}

void TCurveDataListBase::Set_DataProps(const TDataPropRec& P)
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Set_DataProps(P);
}

TMinMaxRec TCurveDataListBase::Get_xRange() const
{
    TMinMaxRec r{};
    // The success flag can be ignored, since a failed call leaves the range at (0, 0).
    Get_xRange_Show(dat_lin, r);
    return r;
}

TUnitTypes TCurveDataListBase::Get_xUnit() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 ? CurveAt(0)->xUnits : ut_SCI;
}

TUnitTypes TCurveDataListBase::Get_ValUnit() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 ? CurveAt(0)->ValUnits : ut_SCI;
}

bool TCurveDataListBase::Get_IsVector() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 && CurveAt(0)->Get_IsVector();
}

bool TCurveDataListBase::Get_IsContPhase() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 && CurveAt(0)->Get_IsContPhase();
}

void TCurveDataListBase::Set_IsContPhase(bool aValue)
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Set_IsContPhase(aValue);
}

TDomainTypes TCurveDataListBase::Get_Domain() const
{
    TGlobalLockGuard lock;
    return FCurves.Count() > 0 ? CurveAt(0)->Get_Domain() : dom_Other;
}

TCurveScaleRec TCurveDataListBase::Get_CurveScaling() const
{
    if (FCurves.Count() == 0) throw EKTSystem(1766);
    TGlobalLockGuard lock;
    return CurveAt(0)->Scaling;
}

void TCurveDataListBase::Set_CurveScaling(const TCurveScaleRec& aValue)
{
    TGlobalLockGuard lock;
    for (int32_t i = 0; i < FCurves.Count(); ++i) CurveAt(i)->Scaling = aValue;
}

QString TCurveDataListBase::Get_LegendStr() const { return LegendDisplayText(FLegendStr, QString()); }

void TCurveDataListBase::Set_LegendStr(const QString& aValue)
{
    // A closing CR LF is the mark of a user legend, and such a text is not overwritten by an
    // automatic one. Set_UserLegendStr replaces either kind.
    if (!EndsWithCRLF(FLegendStr)) FLegendStr = aValue;
}

void TCurveDataListBase::Set_UserLegendStr(const QString& aValue)
{
    FLegendStr = AsUserLegend(aValue);
}

void TCurveDataListBase::Set_HistoryStr(const QString& aValue) { AppendLegendLine(aValue, FHistoryStr); }

void TCurveDataListBase::Set_NameStr(const QString& aValue) { FNameStr = SanitizeCurveName(aValue); }

// ================================================================ texts

void TCurveDataListBase::Add_DataProperties(QStringList& aLines, const TGraphPropertySet& aPropertySet)
{
    if (FCurves.Count() > 0) CurveAt(0)->Add_DataProperties(aLines, aPropertySet);
}

void TCurveDataListBase::Add_OrgProperties(QStringList& aLines) const
{
    const QString blank = QStringLiteral(" ");
    aLines.append(QStringLiteral("Info of origin"));
    aLines.append(blank);
    aLines.append(blank);
    aLines.append(QStringLiteral("Data stamp = ") + DateTimeText(FOrgDate));
    // A list that belongs to a graph shows the graph's ID; only one without a graph shows its own.
    const int64_t id = FGraph != nullptr ? FGraph->Get_GraphID() : FID;
    aLines.append(QStringLiteral("ID = ") + QString::number(id));
    // An angle of 0, the initial value, or below counts as not set and gets no line.
    if (FMergeAngle > 0) {
        aLines.append(blank);
        aLines.append(QStringLiteral("Balloon merge-angle = ") +
                      ValueToUnitStr(FMergeAngle, 3, ut_Degree, false, false, false));
    }
    if (!FOrgInfoStr.isEmpty()) {
        aLines.append(blank);
        aLines.append(blank);
        // CR LF stands first among the alternatives, so the pair counts as one break; otherwise
        // each Windows line end would add an empty line.
        aLines.append(FOrgInfoStr.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))));
    }
    if (FGraph != nullptr) {
        QString info = FGraph->Get_InfoStr();
        if (!info.isEmpty()) {
            // The text marks breaks with a written backslash and n between blanks, not with a real
            // line end. "A \n B" in that spelling becomes the two lines "A" and "B"; a capital N
            // works as well.
            info.replace(QStringLiteral(" \\n "), CRLF, Qt::CaseInsensitive);
            aLines.append(blank);
            aLines.append(blank);
            aLines.append(info.split(CRLF));
        }
    }
}

QString TCurveDataListBase::Add_OrgProperties() const
{
    QStringList lines;
    Add_OrgProperties(lines);
    QString r;
    // The last line gets its CR LF too, so further text can be appended directly.
    for (const QString& l : lines) r += l + CRLF;
    return r;
}
