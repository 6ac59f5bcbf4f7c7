#include "XG_Filer.h"

#include "W_Files.h"
#include "W_Stream.h"
#include "XG_ResStr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <type_traits>

namespace {
struct TFreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
} // namespace

void WriteCurvePointsRec(TWStreamer& S, const TCurvePointsRec& P)
{
    S.WriteBegin(2);
    S.WriteInt(P.N);
    S.WriteBoolean(P.IsShared);
    S.WriteBoolean(P.IsVector);
    S.WriteBoolean(P.IsContPhase);
    if (P.N > 0 && !P.IsShared && P.R != nullptr)
        S.WriteBytes(P.R, static_cast<int64_t>(P.N) * (P.IsVector ? 16 : 8));
    S.WriteEnd();
}

void ReadCurvePointsRec(TWStreamer& S, TCurvePointsRec& P)
{
    S.ReadBegin(2);
    int32_t n = 0;
    bool shared = false, vec = false, cont = false;
    S.ReadInt(n);
    S.ReadBoolean(shared);
    S.ReadBoolean(vec);
    S.ReadBoolean(cont, 2);
    if (n < 0) RaiseBrokenStream();
    std::unique_ptr<void, TFreeDeleter> mem;
    if (n > 0 && !shared) {
        const int64_t elem = vec ? 16 : 8;
        S.CheckReadCount(n, elem);
        mem.reset(std::malloc(static_cast<size_t>(n) * static_cast<size_t>(elem)));
        if (!mem) throw Exception(QString::fromUtf8(XGStr::SOutOfMemory));
        S.ReadBytes(mem.get(), static_cast<int64_t>(n) * elem);
    }
    S.ReadEnd();
    FreeCurvePointsRec(P);
    P.N = n;
    P.IsShared = shared;
    P.IsVector = vec;
    P.IsContPhase = cont;
    P.R = static_cast<double*>(mem.release());
}

void FreeCurvePointsRec(TCurvePointsRec& P)
{
    if (!P.IsShared) std::free(P.R);
    P = TCurvePointsRec{};
}

void WriteCurvePaintStyleRec(TWStreamer& S, const TCurvePaintStyleRec& P)
{
    S.WriteBegin(1);
    S.WriteDummyBytes(4);
    S.WriteInt(P.ColorIndex);
    S.WriteBoolean(P.ForceSolid);
    S.WriteType(P.Symbol);
    S.WriteBoolean(P.Hide);
    S.WriteEnd();
}

void ReadCurvePaintStyleRec(TWStreamer& S, TCurvePaintStyleRec& P)
{
    S.ReadBegin(1);
    S.ReadDummyBytes(4);
    S.ReadInt(P.ColorIndex);
    S.ReadBoolean(P.ForceSolid);
    TCurveSymbolTypes sym = P.Symbol;
    S.ReadType(sym);
    // a symbol this program does not know is drawn as none
    P.Symbol = static_cast<uint32_t>(sym) < static_cast<uint32_t>(CurveSymbolTypeCount) ? sym : cst_none;
    S.ReadBoolean(P.Hide);
    S.ReadEnd();
}

void WriteGraphStepRec(TWStreamer& S, const TGraphStepRec& R)
{
    S.WriteBegin(2);
    S.WriteZahl(R.Lin);
    S.WriteType(R.Log);
    S.WriteType(R.Oct);
    S.WriteDummyBytes(4);
    S.WriteType(R.RoundingMode);
    S.WriteZahl(R.Ratio);
    S.WriteEnd();
}

void ReadGraphStepRec(TWStreamer& S, TGraphStepRec& R)
{
    auto readKind = [&S](auto& aValue, uint32_t aCount) {
        uint32_t v = static_cast<uint32_t>(aValue);
        S.ReadCardinal(v);
        if (v < aCount) aValue = static_cast<std::remove_reference_t<decltype(aValue)>>(v);
    };
    S.ReadBegin(2);
    S.ReadZahl(R.Lin);
    readKind(R.Log, GraphStepLogTypeCount);
    readKind(R.Oct, GraphStepLogTypeCount);
    S.ReadDummyBytes(4);
    readKind(R.RoundingMode, static_cast<uint32_t>(rmt_Exact) + 1);
    S.ReadZahl(R.Ratio, 2);
    S.ReadEnd();
}

// ================================================================ axis records

const std::array<TBodeTypes, BodeTypeCount> BodeTypesStoredOrder = {
    btReal, btImag, btAmpl, btMag, btPhase, btLevel, btComplex, btAmplPhase, btMagPhase, btLevelPhase};

namespace {

/// Reads an enumeration; a value outside 0 .. aCount - 1 keeps aValue.
template <typename E>
void ReadKnown(TWStreamer& S, E& aValue, uint32_t aCount, int32_t Vmin = 0)
{
    uint32_t v = static_cast<uint32_t>(aValue);
    S.ReadCardinal(v, Vmin);
    if (v < aCount) aValue = static_cast<E>(v);
}

/// The range memory holds ten entries: a stored count is limited to 0 .. 10.
int32_t ReadPrevCount(TWStreamer& S)
{
    int32_t n = 0;
    S.ReadInt(n);
    return std::clamp<int32_t>(n, 0, 10);
}

} // namespace

void WriteIsoGridRec(TWStreamer& S, const TIsoGridRec& R)
{
    S.WriteBegin(1);
    S.WriteDummyBytes(1);
    S.WriteType(R.Mode);
    S.WriteZahl(R.yLin_xLin);
    S.WriteZahl(R.yLin_xLog);
    S.WriteZahl(R.yLog_xLin);
    S.WriteZahl(R.yLog_xLog);
    S.WriteEnd();
}

void ReadIsoGridRec(TWStreamer& S, TIsoGridRec& R)
{
    S.ReadBegin(1);
    S.ReadDummyBytes(1);
    ReadKnown(S, R.Mode, static_cast<uint32_t>(ism_center) + 1);
    S.ReadZahl(R.yLin_xLin);
    S.ReadZahl(R.yLin_xLog);
    S.ReadZahl(R.yLog_xLin);
    S.ReadZahl(R.yLog_xLog);
    S.ReadEnd();
}

void WriteContourRenderLevelRec(TWStreamer& S, const TContourRenderLevelRec& R)
{
    S.WriteBegin(1);
    S.WriteType(R.RenderLevelType);
    S.WriteZahl(R.Value);
    S.WriteEnd();
}

void ReadContourRenderLevelRec(TWStreamer& S, TContourRenderLevelRec& R)
{
    S.ReadBegin(1);
    ReadKnown(S, R.RenderLevelType, static_cast<uint32_t>(crl_BelowRelValue) + 1);
    S.ReadZahl(R.Value);
    S.ReadEnd();
}

void WriteAxisTypeArr(TWStreamer& S, const TAxisTypeArr& A)
{
    S.WriteBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) S.WriteType(A[b]);
    S.WriteEnd();
}

void ReadAxisTypeArr(TWStreamer& S, TAxisTypeArr& A)
{
    S.ReadBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) ReadKnown(S, A[b], AxisTypeCount);
    S.ReadEnd();
}

void WriteIsoGridArr(TWStreamer& S, const TIsoGridArr& A)
{
    S.WriteBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) WriteIsoGridRec(S, A[b]);
    S.WriteEnd();
}

void ReadIsoGridArr(TWStreamer& S, TIsoGridArr& A)
{
    S.ReadBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) ReadIsoGridRec(S, A[b]);
    S.ReadEnd();
}

void WriteContourRenderLevelArr(TWStreamer& S, const TContourRenderLevelArr& A)
{
    S.WriteBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) WriteContourRenderLevelRec(S, A[b]);
    S.WriteEnd();
}

void ReadContourRenderLevelArr(TWStreamer& S, TContourRenderLevelArr& A)
{
    S.ReadBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) ReadContourRenderLevelRec(S, A[b]);
    S.ReadEnd();
}

namespace {
/// The kinds whose rounding mode is stored, in stored order.
constexpr std::array<TBodeTypes, 8> RoundingStoredOrder = {btReal,  btImag,    btAmpl,      btPhase,
                                                           btLevel, btComplex, btAmplPhase, btLevelPhase};
} // namespace

void WriteAxisStepArr(TWStreamer& S, const TAxisStepArr& A)
{
    S.WriteBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) S.WriteZahl(A[b].Lin);
    S.WriteEnd();
    S.WriteBegin(3);
    for (TBodeTypes b : RoundingStoredOrder) S.WriteType(A[b].RoundingMode);
    for (TBodeTypes b : BodeTypesStoredOrder) S.WriteType(A[b].Log);
    for (TBodeTypes b : BodeTypesStoredOrder) S.WriteType(A[b].Oct);
    S.WriteDummyBytes(40);
    for (TBodeTypes b : BodeTypesStoredOrder) S.WriteZahl(A[b].Ratio);
    S.WriteEnd();
}

void ReadAxisStepArr(TWStreamer& S, TAxisStepArr& A)
{
    S.ReadBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) S.ReadZahl(A[b].Lin);
    S.ReadEnd();
    S.ReadBegin(3);
    for (TBodeTypes b : RoundingStoredOrder) ReadKnown(S, A[b].RoundingMode, static_cast<uint32_t>(rmt_Exact) + 1);
    for (TBodeTypes b : BodeTypesStoredOrder) ReadKnown(S, A[b].Log, GraphStepLogTypeCount, 2);
    for (TBodeTypes b : BodeTypesStoredOrder) ReadKnown(S, A[b].Oct, GraphStepLogTypeCount, 2);
    S.ReadDummyBytes(40, 2);
    for (TBodeTypes b : BodeTypesStoredOrder) S.ReadZahl(A[b].Ratio, 3);
    S.ReadEnd();
}

void WriteAxisRangeArr(TWStreamer& S, const TAxisRangeArr& A)
{
    S.WriteBegin(2);
    for (const TMinMaxRec& r : A) S.WriteRange(r);
    S.WriteEnd();
}

void ReadAxisRangeArr(TWStreamer& S, TAxisRangeArr& A)
{
    const int32_t v = S.ReadBegin(2);
    for (TMinMaxRec& r : A) S.ReadRange(r);
    S.ReadEnd();
    // the older arrangement: real, imaginary, amplitude, magnitude, phase, level
    if (v <= 1 && A[2].min == 0 && std::fabs(A[4].min - A[4].max) > 90) {
        std::swap(A[1], A[2]);
        std::swap(A[3], A[2]);
        std::swap(A[3], A[5]);
        std::swap(A[4], A[5]);
    }
}

void WriteAxisPrevRangeArr(TWStreamer& S, const TAxisPrevRangeArr& A)
{
    S.WriteBegin(1);
    S.WriteInt(static_cast<int32_t>(A.size()));
    for (const TMinMaxRec& r : A) S.WriteRange(r);
    S.WriteEnd();
}

void ReadAxisPrevRangeArr(TWStreamer& S, TAxisPrevRangeArr& A)
{
    A.fill(TMinMaxRec{});
    S.ReadBegin(1);
    const int32_t n = ReadPrevCount(S);
    for (int32_t i = 0; i < n; ++i) S.ReadRange(A[static_cast<size_t>(i)]);
    S.ReadEnd(); // entries beyond ten are skipped
}

void WriteAxisPrevRangeMat(TWStreamer& S, const TAxisPrevRangeMat& A)
{
    S.WriteBegin(1);
    S.WriteInt(static_cast<int32_t>(A.size()));
    for (const TAxisRangeArr& a : A) WriteAxisRangeArr(S, a);
    S.WriteEnd();
}

void ReadAxisPrevRangeMat(TWStreamer& S, TAxisPrevRangeMat& A)
{
    for (TAxisRangeArr& a : A) a.fill(TMinMaxRec{});
    S.ReadBegin(1);
    const int32_t n = ReadPrevCount(S);
    for (int32_t i = 0; i < n; ++i) ReadAxisRangeArr(S, A[static_cast<size_t>(i)]);
    S.ReadEnd();
}
