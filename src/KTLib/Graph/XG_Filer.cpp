/*
 * Stores curve points, paint styles, axis settings and layout-style records in a TWStreamer, and
 * saves and loads whole graph files. Each record is a block with its own version number, and its
 * reader must take the fields in exactly the order its writer put them. Fields added later are
 * read only from a given version on, either by a trailing version argument or by testing the
 * number ReadBegin returned; otherwise the target keeps what it held. To extend a record, append
 * the field at the block's end and raise the version on both sides. A graph file is first read
 * into a separate graph and only then moved into the real one.
 */
#include "XG_Filer.h"

#include "Platform/CheckedInt.h"
#include "W_Files.h"
#include "W_Stream.h"
#include "W_Stream_Utils.h"
#include "W_Strings.h"
#include "XG_Graph_Base.h"
#include "XG_ResStr.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <type_traits>

// A shared record stores its count and flags but no samples. Otherwise the samples follow as raw
// bytes, 16 for a complex value and 8 for a real one, so 3 vector points take 48 bytes.
void WriteCurvePointsRec(TWStreamer& S, const TCurvePointsRec& P)
{
    S.WriteBegin(2);
    S.WriteInt(P.N);
    S.WriteBoolean(P.IsShared);
    S.WriteBoolean(P.IsVector);
    S.WriteBoolean(P.IsContPhase);
    const void* values = P.IsVector ? static_cast<const void*>(P.C()) : static_cast<const void*>(P.R());
    if (P.N > 0 && !P.IsShared && values != nullptr)
        S.WriteBytes(values, static_cast<int64_t>(P.N) * (P.IsVector ? 16 : 8));
    S.WriteEnd();
}

// Reads into a local record and moves it to P at the very end, so an exception on the way leaves P
// as it was.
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
    TCurvePointsRec r;
    r.IsVector = vec;
    if (n > 0 && !shared) {
        // Must match the element sizes of WriteCurvePointsRec.
        const int64_t elem = vec ? 16 : 8;
        // The count is checked before the allocation, so a damaged one that fails here never
        // reaches ReallocCurvePoints, which sizes the buffer from r.N and r.IsVector.
        S.CheckReadCount(n, elem);
        r.N = n;
        try {
            ReallocCurvePoints(r);
        } catch (const std::bad_alloc&) {
            // Reported as an ordinary Exception with a readable text, so callers need no handler
            // of their own for bad_alloc.
            throw Exception(ResStr(XGStr::SOutOfMemory));
        }
        S.ReadBytes(vec ? static_cast<void*>(r.C()) : static_cast<void*>(r.R()), static_cast<int64_t>(n) * elem);
    }
    S.ReadEnd();
    // Set again for the shared case, which skipped the branch above: the record then has a count
    // but no samples of its own.
    r.N = n;
    r.IsShared = shared;
    r.IsContPhase = cont;
    P = std::move(r);
}

void FreeCurvePointsRec(TCurvePointsRec& P)
{
    // Assigning a fresh record resets the flags along with the count and the samples.
    P = TCurvePointsRec{};
}

void WriteCurvePaintStyleRec(TWStreamer& S, const TCurvePaintStyleRec& P)
{
    S.WriteBegin(1);
    // Placeholder bytes hold a place in the stored layout. The reader must skip the same number,
    // or the fields after them would be read from the wrong position.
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
    // Goes through a local variable, so that P.Symbol never holds an unchecked number. The
    // unsigned comparison rejects negative numbers too.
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
    // Reads a number and takes it only if it lies below the count, else the old value stays: with
    // a count of 4, a stored 3 is taken and a stored 9 is ignored. This differs from the curve
    // symbol, which falls back to none.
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
    // Ratio came with version 2; for an older block R.Ratio keeps its value.
    S.ReadZahl(R.Ratio, 2);
    S.ReadEnd();
}

// ================================================================ axis records

const std::array<TBodeTypes, BodeTypeCount> BodeTypesStoredOrder = {
    btReal, btImag, btAmpl, btMag, btPhase, btLevel, btComplex, btAmplPhase, btMagPhase, btLevelPhase};

namespace {

/// The range memory holds ten entries: a stored count is limited to 0 .. 10.
int32_t ReadPrevCount(TWStreamer& S)
{
    // The clamp keeps the callers' loops inside their ten-entry arrays: a stored 25 gives 10, a
    // stored -1 gives 0.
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
    // The bound is the last enumerator plus one, so ism_center has to stay the highest mode. The
    // same holds for the other bounds built this way.
    S.ReadEnum(R.Mode, static_cast<uint32_t>(ism_center) + 1);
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
    S.ReadEnum(R.RenderLevelType, static_cast<uint32_t>(crl_BelowRelValue) + 1);
    S.ReadZahl(R.Value);
    S.ReadEnd();
}

// The kinds are written in BodeTypesStoredOrder, not in the order of the enum. The file layout
// therefore survives a renumbering of TBodeTypes, but not a change of that table.
void WriteAxisTypeArr(TWStreamer& S, const TAxisTypeArr& A)
{
    S.WriteBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) S.WriteType(A[b]);
    S.WriteEnd();
}

void ReadAxisTypeArr(TWStreamer& S, TAxisTypeArr& A)
{
    S.ReadBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) S.ReadEnum(A[b], AxisTypeCount);
    S.ReadEnd();
}

// Each entry is a complete block inside the array's block, so TIsoGridRec can get a new version
// without touching this one.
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

// Follows the same stored order as the writer; the version of each nested level is handled by its
// own reader.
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

// Writes two blocks in a row: the linear steps alone, then everything else. RoundingStoredOrder
// lacks btMag and btMagPhase, so the rounding modes of these two are not stored and keep their
// present values on reading.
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

// The first block must be closed before the second is opened, as each has its own version. In the
// second, the log and octave steps need version 2 and the ratios version 3.
void ReadAxisStepArr(TWStreamer& S, TAxisStepArr& A)
{
    S.ReadBegin(1);
    for (TBodeTypes b : BodeTypesStoredOrder) S.ReadZahl(A[b].Lin);
    S.ReadEnd();
    S.ReadBegin(3);
    for (TBodeTypes b : RoundingStoredOrder) S.ReadEnum(A[b].RoundingMode, static_cast<uint32_t>(rmt_Exact) + 1);
    for (TBodeTypes b : BodeTypesStoredOrder) S.ReadEnum(A[b].Log, GraphStepLogTypeCount, 2);
    for (TBodeTypes b : BodeTypesStoredOrder) S.ReadEnum(A[b].Oct, GraphStepLogTypeCount, 2);
    S.ReadDummyBytes(40, 2);
    for (TBodeTypes b : BodeTypesStoredOrder) S.ReadZahl(A[b].Ratio, 3);
    S.ReadEnd();
}

// Written in plain array order, unlike the arrays that go through BodeTypesStoredOrder, so the
// order of the array itself is part of the file format.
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
    // Emptied first, so entries the file does not supply do not keep ranges from before.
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

// Works like ReadAxisPrevRangeArr, but each entry is a full range array with its own version, so
// the rearrangement of old files is decided entry by entry.
void ReadAxisPrevRangeMat(TWStreamer& S, TAxisPrevRangeMat& A)
{
    for (TAxisRangeArr& a : A) a.fill(TMinMaxRec{});
    S.ReadBegin(1);
    const int32_t n = ReadPrevCount(S);
    for (int32_t i = 0; i < n; ++i) ReadAxisRangeArr(S, A[static_cast<size_t>(i)]);
    S.ReadEnd();
}

// ================================================================ layout-style records

namespace {


/// The fixed-count flag sets: the count, then one flag per item. Reading
/// starts from the empty set; another count is read over.
template <typename TSet, typename E>
void WriteFlagSet(TWStreamer& S, TSet aSet, int32_t aCount)
{
    // The flags are written by number from 0 to aCount - 1, so the enumerators of E must be
    // contiguous and keep their numbers.
    S.WriteBegin(1);
    S.WriteInt(aCount);
    for (int32_t i = 0; i < aCount; ++i) S.WriteBoolean(aSet.Contains(static_cast<E>(i)));
    S.WriteEnd();
}

template <typename TSet, typename E>
void ReadFlagSet(TWStreamer& S, TSet& aSet, int32_t aCount)
{
    aSet = TSet{};
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n);
    // Flags are assigned by position, which only makes sense with the expected count. With 6
    // expected and 5 stored, the 5 flag bytes are skipped and the set stays empty. Raising a count
    // in the code therefore makes older files load with an empty set.
    if (n == aCount) {
        for (int32_t i = 0; i < aCount; ++i) {
            bool b = false;
            S.ReadBoolean(b);
            if (b) aSet.Include(static_cast<E>(i));
        }
    } else {
        S.CheckReadCount(n, 1);
        S.ReadDummyBytes(n);
    }
    S.ReadEnd();
}

void WriteMemoryStreamData(TWStreamer& S, TMemoryStream* M)
{
    // A missing stream is stored like an empty one, as size 0, so the difference is lost in the
    // file. The size field has 32 bits, hence the checked conversion.
    const int64_t n = M ? M->Size() : 0;
    S.WriteInt(CheckedCast<int32_t>(n));
    if (n > 0) S.WriteBytes(M->Memory(), n);
}

// Refills the caller's stream and never creates one.
void ReadMemoryStreamData(TWStreamer& S, TMemoryStream* M)
{
    int32_t n = 0;
    S.ReadInt(n);
    if (n < 0) RaiseBrokenStream();
    S.CheckReadCount(n, 1);
    if (!M) {
        // Without a target the bytes must still be consumed, or the fields that follow would be
        // read out of the icon data.
        S.ReadDummyBytes(n);
        return;
    }
    M->Clear();
    M->SetSize(n);
    if (n > 0) S.ReadBytes(M->Memory(), n);
    // Rewound, so the next user reads from the start of the data.
    M->Set_Position(0);
}

} // namespace

void WriteStyleGridStyleRec(TWStreamer& S, const TStyleGridStyleRec& R)
{
    // Version 7 added no field to version 6; it marks the new numbering of GridStyleBallon, which
    // the reader has to tell apart.
    S.WriteBegin(7);
    S.WriteType(R.GridStyles[gt_Cartesian]);
    S.WriteType(R.GridStyles[gt_Polar]);
    S.WriteType(R.GridStyles[gt_Contour]);
    S.WriteType(R.SizingType);
    S.WriteZahl(R.AspectRatio);
    S.WriteType(R.GraphFrameType);
    S.WriteInt(R.GraphLineWidth);
    S.WriteType(R.LegendLayout);
    S.WriteType(R.HeaderAlign);
    WriteBkGroundHSLs(S, R.BkGroundHSLs);
    WriteGridLineHSLs(S, R.GridLineHSLs);
    WriteGridItemHSLs(S, R.GridItemHSLs);
    S.WriteType(R.UnitBracketType);
    S.WriteBoolean(R.ShowBodeType);
    S.WriteBoolean(R.LogDynAbsc);
    S.WriteBoolean(R.LogDynOrdi);
    S.WriteType(R.RightOrdi);
    S.WriteBoolean(R.HorizLegendCentered);
    S.WriteType(R.GridStyleBallon);
    S.WriteBoolean(R.ShowCoordAxisBallon);
    S.WriteEnd();
}

void ReadStyleGridStyleRec(TWStreamer& S, TStyleGridStyleRec& R)
{
    const int32_t v = S.ReadBegin(7);
    S.ReadEnum(R.GridStyles[gt_Cartesian], GridStyleCount);
    S.ReadEnum(R.GridStyles[gt_Polar], GridStyleCount);
    S.ReadEnum(R.GridStyles[gt_Contour], GridStyleCount);
    S.ReadEnum(R.SizingType, 2);
    S.ReadZahl(R.AspectRatio);
    S.ReadEnum(R.GraphFrameType, 6);
    S.ReadInt(R.GraphLineWidth);
    S.ReadEnum(R.LegendLayout, 2);
    S.ReadEnum(R.HeaderAlign, 2);
    ReadBkGroundHSLs(S, R.BkGroundHSLs);
    ReadGridLineHSLs(S, R.GridLineHSLs);
    ReadGridItemHSLs(S, R.GridItemHSLs);
    S.ReadEnum(R.UnitBracketType, 4, 2);
    S.ReadBoolean(R.ShowBodeType, 2);
    S.ReadBoolean(R.LogDynAbsc, 3);
    S.ReadBoolean(R.LogDynOrdi, 3);
    S.ReadEnum(R.RightOrdi, 4, 4);
    S.ReadBoolean(R.HorizLegendCentered, 5);
    // Read as a bare number, because its meaning depends on the version and is settled only after
    // the block is closed.
    uint32_t ballon = static_cast<uint32_t>(R.GridStyleBallon);
    S.ReadCardinal(ballon, 6);
    S.ReadBoolean(R.ShowCoordAxisBallon, 6);
    S.ReadEnd();
    // Blocks before version 6 hold no value, so the setting stays. In version 6 a stored 1 means
    // gsb_GridLabels and goes through the table; from version 7 on the number is the enumerator
    // itself. Numbers from 4 up are ignored in both cases.
    if (v >= 6) {
        if (v == 6) {
            // the numbering of version 6: none, grid and labels, grid, labels
            static constexpr TGridStyleBallonTypes v6[] = {gsb_None, gsb_GridLabels, gsb_Grid, gsb_Labels};
            if (ballon < 4) R.GridStyleBallon = v6[ballon];
        } else if (ballon < 4) {
            R.GridStyleBallon = static_cast<TGridStyleBallonTypes>(ballon);
        }
    }
}

// Kept as a block of its own, which WriteOldLayoutRec nests at its start.
void WriteOldLayoutHead(TWStreamer& S, const TStyleOldLayoutRec& R)
{
    S.WriteBegin(1);
    S.WriteCardinal(R.Enum1);
    S.WriteCardinal(R.Enum2);
    S.WriteCardinal(R.Enum3);
    S.WriteZahl(R.LevelSpan);
    S.WriteZahl(R.dB_Oct);
    S.WriteEnd();
}

void ReadOldLayoutHead(TWStreamer& S, TStyleOldLayoutRec& R)
{
    S.ReadBegin(1);
    S.ReadCardinal(R.Enum1);
    S.ReadCardinal(R.Enum2);
    S.ReadCardinal(R.Enum3);
    S.ReadZahl(R.LevelSpan);
    S.ReadZahl(R.dB_Oct);
    S.ReadEnd();
}

void WriteOldLayoutRec(TWStreamer& S, const TStyleOldLayoutRec& R)
{
    S.WriteBegin(1);
    WriteOldLayoutHead(S, R);
    S.WriteType(R.LogAbscType);
    S.WriteType(R.LogOrdiType);
    S.WriteBoolean(R.LogDynAbsc);
    S.WriteBoolean(R.LogDynOrdi);
    // Flag2 stands before Flag1 in the file. Both are plain booleans, so an exchange on one side
    // would go unnoticed and swap their meaning.
    S.WriteBoolean(R.Flag2);
    S.WriteBoolean(R.Flag1);
    S.WriteInt(R.DeciAbsc);
    S.WriteInt(R.DeciY);
    S.WriteInt(R.DeciValues);
    S.WriteEnd();
}

void ReadOldLayoutRec(TWStreamer& S, TStyleOldLayoutRec& R)
{
    S.ReadBegin(1);
    ReadOldLayoutHead(S, R);
    S.ReadEnum(R.LogAbscType, 6);
    S.ReadEnum(R.LogOrdiType, 2);
    S.ReadBoolean(R.LogDynAbsc);
    S.ReadBoolean(R.LogDynOrdi);
    S.ReadBoolean(R.Flag2);
    S.ReadBoolean(R.Flag1);
    S.ReadInt(R.DeciAbsc);
    S.ReadInt(R.DeciY);
    S.ReadInt(R.DeciValues);
    S.ReadEnd();
}

// One axis legend; WriteStyleLegendsRec strings these blocks together, so their position alone
// tells which axis they belong to.
void WriteGraphLegendFormatRec(TWStreamer& S, const TGraphLegendFormatRec& R)
{
    S.WriteBegin(1);
    S.WriteType(R.DeciUnits.U);
    S.WriteInt(R.DeciUnits.D);
    S.WriteString(R.LegendStr);
    S.WriteBoolean(R.DefRangeActive);
    S.WriteEnd();
}

void ReadGraphLegendFormatRec(TWStreamer& S, TGraphLegendFormatRec& R)
{
    S.ReadBegin(1);
    S.ReadEnum(R.DeciUnits.U, UnitTypeCount);
    S.ReadInt(R.DeciUnits.D);
    S.ReadString(R.LegendStr);
    S.ReadBoolean(R.DefRangeActive);
    S.ReadEnd();
}

void WriteStyleLegendsRec(TWStreamer& S, const TStyleLegendsRec& R)
{
    S.WriteBegin(5);
    // The order of this list is the file format and must equal the list in ReadStyleLegendsRec.
    for (const TGraphLegendFormatRec* f :
         {&R.Cartesian.xAxis, &R.Cartesian.zLAxis, &R.Cartesian.zRAxis, &R.Polar.xAxis, &R.Polar.zLAxis,
          &R.Polar.zRAxis, &R.Contour.xAxis, &R.Contour.yAxis, &R.Contour.zAxis})
        WriteGraphLegendFormatRec(S, *f);
    S.WriteDummyBytes(1);
    // The x legend comes last because it joined the block later, in version 5, after y and z in
    // version 3.
    WriteGraphLegendFormatRec(S, R.Ballon.yAxis);
    WriteGraphLegendFormatRec(S, R.Ballon.zAxis);
    WriteGraphLegendFormatRec(S, R.Ballon.xAxis);
    S.WriteEnd();
}

void ReadStyleLegendsRec(TWStreamer& S, TStyleLegendsRec& R)
{
    const int32_t v = S.ReadBegin(5);
    for (TGraphLegendFormatRec* f :
         {&R.Cartesian.xAxis, &R.Cartesian.zLAxis, &R.Cartesian.zRAxis, &R.Polar.xAxis, &R.Polar.zLAxis,
          &R.Polar.zRAxis, &R.Contour.xAxis, &R.Contour.yAxis, &R.Contour.zAxis})
        ReadGraphLegendFormatRec(S, *f);
    S.ReadDummyBytes(1, 2);
    // A nested record cannot be skipped by a version argument, so whole blocks are guarded here.
    // Reading one that an old file lacks would take the following data for its header.
    if (v >= 3) {
        ReadGraphLegendFormatRec(S, R.Ballon.yAxis);
        ReadGraphLegendFormatRec(S, R.Ballon.zAxis);
    }
    if (v >= 5) ReadGraphLegendFormatRec(S, R.Ballon.xAxis);
    S.ReadEnd();
}

void WriteDefRangeSet(TWStreamer& S, TGraphDefRangeSet R)
{
    // The 6 is the number of stored flags and must be the same in ReadDefRangeSet, which otherwise
    // leaves the set empty.
    WriteFlagSet<TGraphDefRangeSet, TGraphDefRangeTypes>(S, R, 6);
}

void ReadDefRangeSet(TWStreamer& S, TGraphDefRangeSet& R)
{
    ReadFlagSet<TGraphDefRangeSet, TGraphDefRangeTypes>(S, R, 6);
}

// One axis of a default range: kind, axis type, range, shift and step, with the set of default
// range flags closing the block since version 3.
void WriteStyleRangeRec(TWStreamer& S, const TStyleRangeRec& R)
{
    S.WriteBegin(3);
    S.WriteType(R.BodeType);
    S.WriteType(R.AxisType);
    S.WriteRange(R.Range);
    S.WriteDummyBytes(16);
    S.WriteZahl(R.LigShift);
    WriteGraphStepRec(S, R.Step);
    S.WriteDummyBytes(1);
    WriteDefRangeSet(S, R.DefRangeSet);
    S.WriteEnd();
}

void ReadStyleRangeRec(TWStreamer& S, TStyleRangeRec& R)
{
    const int32_t v = S.ReadBegin(3);
    S.ReadEnum(R.BodeType, BodeTypeCount);
    S.ReadEnum(R.AxisType, AxisTypeCount);
    S.ReadRange(R.Range);
    S.ReadDummyBytes(16);
    S.ReadZahl(R.LigShift);
    ReadGraphStepRec(S, R.Step);
    // The placeholder byte exists from version 2 on, so a version 1 block ends with the step.
    S.ReadDummyBytes(1, 2);
    if (v >= 3) ReadDefRangeSet(S, R.DefRangeSet);
    S.ReadEnd();
}

void WriteStyleDefRangeRec(TWStreamer& S, const TStyleDefRangeRec& R)
{
    S.WriteBegin(7);
    WriteStyleRangeRec(S, R.Cartesian.xAxis);
    WriteStyleRangeRec(S, R.Cartesian.zLAxis);
    WriteStyleRangeRec(S, R.Cartesian.zRAxis);
    WriteIsoGridRec(S, R.Cartesian.Iso_zLAxis);
    WriteIsoGridRec(S, R.Cartesian.Iso_zRAxis);
    S.WriteType(R.Polar.PolarType);
    WriteStyleRangeRec(S, R.Polar.zLAxis);
    WriteStyleRangeRec(S, R.Polar.zRAxis);
    WriteStyleRangeRec(S, R.Contour.xAxis);
    WriteStyleRangeRec(S, R.Contour.yAxis);
    WriteStyleRangeRec(S, R.Contour.zAxis);
    WriteIsoGridRec(S, R.Contour.Iso_yAxis);
    // Two separate single bytes, not one pair: the first belongs to version 2, the second to
    // version 3, and the reader asks for each by its version.
    S.WriteDummyBytes(1);
    S.WriteDummyBytes(1);
    WriteStyleRangeRec(S, R.Ballon.zAxis);
    // HasPolarType belongs to the polar settings but came in version 6, so it stands here instead
    // of next to PolarType.
    S.WriteBoolean(R.Polar.HasPolarType);
    WriteStyleRangeRec(S, R.Ballon.xAxis);
    WriteStyleRangeRec(S, R.Ballon.yAxis);
    WriteIsoGridRec(S, R.Ballon.Iso_yAxis);
    S.WriteEnd();
}

// The block grew step by step, and the tail shows it: balloon z axis from version 4, the polar
// flag from 6, balloon x and y with their grid from 7. A version 5 block thus ends after the z
// axis, and the later settings keep what R held.
void ReadStyleDefRangeRec(TWStreamer& S, TStyleDefRangeRec& R)
{
    const int32_t v = S.ReadBegin(7);
    ReadStyleRangeRec(S, R.Cartesian.xAxis);
    ReadStyleRangeRec(S, R.Cartesian.zLAxis);
    ReadStyleRangeRec(S, R.Cartesian.zRAxis);
    ReadIsoGridRec(S, R.Cartesian.Iso_zLAxis);
    ReadIsoGridRec(S, R.Cartesian.Iso_zRAxis);
    S.ReadEnum(R.Polar.PolarType, 3);
    ReadStyleRangeRec(S, R.Polar.zLAxis);
    ReadStyleRangeRec(S, R.Polar.zRAxis);
    ReadStyleRangeRec(S, R.Contour.xAxis);
    ReadStyleRangeRec(S, R.Contour.yAxis);
    ReadStyleRangeRec(S, R.Contour.zAxis);
    ReadIsoGridRec(S, R.Contour.Iso_yAxis);
    S.ReadDummyBytes(1, 2);
    S.ReadDummyBytes(1, 3);
    if (v >= 4) ReadStyleRangeRec(S, R.Ballon.zAxis);
    S.ReadBoolean(R.Polar.HasPolarType, 6);
    if (v >= 7) {
        ReadStyleRangeRec(S, R.Ballon.xAxis);
        ReadStyleRangeRec(S, R.Ballon.yAxis);
        ReadIsoGridRec(S, R.Ballon.Iso_yAxis);
    }
    S.ReadEnd();
}

void WriteStyleRangeLevelRec(TWStreamer& S, const TStyleRangeLevelRec& R)
{
    S.WriteBegin(1);
    S.WriteZahl(R.FixeddB);
    S.WriteZahl(R.FixedDecades);
    S.WriteEnd();
}

void ReadStyleRangeLevelRec(TWStreamer& S, TStyleRangeLevelRec& R)
{
    S.ReadBegin(1);
    S.ReadZahl(R.FixeddB);
    S.ReadZahl(R.FixedDecades);
    S.ReadEnd();
}

// The lengths are stored as plain numbers and mean something only together with Units, which goes
// first.
void WriteStyleSpacingRec(TWStreamer& S, const TStyleSpacingRec& R)
{
    S.WriteBegin(2);
    S.WriteType(R.Units);
    S.WriteZahl(R.Spacer);
    S.WriteZahl(R.NumLegLeft);
    S.WriteZahl(R.Top);
    S.WriteZahl(R.NumLegRight);
    S.WriteZahl(R.Bottom);
    S.WriteZahl(R.ContourLevelLegendWidth);
    S.WriteInt(R.BallonGridSpacing);
    S.WriteEnd();
}

void ReadStyleSpacingRec(TWStreamer& S, TStyleSpacingRec& R)
{
    S.ReadBegin(2);
    S.ReadEnum(R.Units, 3);
    S.ReadZahl(R.Spacer);
    S.ReadZahl(R.NumLegLeft);
    S.ReadZahl(R.Top);
    S.ReadZahl(R.NumLegRight);
    S.ReadZahl(R.Bottom);
    S.ReadZahl(R.ContourLevelLegendWidth);
    // Absent in version 1, where the spacing in R stays unchanged.
    S.ReadInt(R.BallonGridSpacing, 2);
    S.ReadEnd();
}

void WriteStyleGraphFontSubRec(TWStreamer& S, const TStyleGraphFontSubRec& R)
{
    S.WriteBegin(1);
    S.WriteInt(R.SizeDiff);
    // This helper takes the set first and the streamer second, unlike the record writers here.
    WriteFontStyleSet(R.StyleSet, S);
    S.WriteBoolean(R.ColorAuto);
    S.WriteColor(R.Color);
    S.WriteEnd();
}

void ReadStyleGraphFontSubRec(TWStreamer& S, TStyleGraphFontSubRec& R)
{
    S.ReadBegin(1);
    S.ReadInt(R.SizeDiff);
    ReadFontStyleSet(S, R.StyleSet);
    S.ReadBoolean(R.ColorAuto);
    S.ReadColor(R.Color);
    S.ReadEnd();
    // Offsets of 100 or more are taken as invalid and reset: 120 becomes 0, 99 stays. Negative
    // offsets pass.
    if (R.SizeDiff >= 100) R.SizeDiff = 0;
}

void WriteStyleGraphFontRec(TWStreamer& S, const TStyleGraphFontRec& R)
{
    S.WriteBegin(2);
    S.WriteString(R.Name);
    S.WriteInt(R.Size);
    S.WriteBoolean(R.SizeGraphDyn);
    S.WriteBoolean(R.SizeLegendDyn);
    // Writes the fonts in array order, while the reader takes glg_Numbers to glg_Marker and then
    // glg_CurveLegends. Both agree only as long as the curve legend font directly follows the
    // marker font and is the last entry.
    for (const TStyleGraphFontSubRec& f : R.Fonts) WriteStyleGraphFontSubRec(S, f);
    S.WriteEnd();
}

void ReadStyleGraphFontRec(TWStreamer& S, TStyleGraphFontRec& R)
{
    const int32_t v = S.ReadBegin(2);
    S.ReadString(R.Name);
    S.ReadInt(R.Size);
    S.ReadBoolean(R.SizeGraphDyn);
    S.ReadBoolean(R.SizeLegendDyn);
    // Stops at the marker font, the last one a version 1 block contains.
    for (int k = glg_Numbers; k <= int(glg_Marker); ++k) ReadStyleGraphFontSubRec(S, R.Fonts[static_cast<size_t>(k)]);
    if (v >= 2) ReadStyleGraphFontSubRec(S, R.Fonts[glg_CurveLegends]);
    S.ReadEnd();
    // Version 1 had no font for curve legends, so they take over the one of the other legends.
    // This has to wait until glg_Legends has been read.
    if (v <= 1) R.Fonts[glg_CurveLegends] = R.Fonts[glg_Legends];
}

// Fills the place of a nested block with 32 bytes that carry no settings.
void WritePlaceholderBlock32(TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteDummyBytes(16);
    S.WriteDummyBytes(16);
    S.WriteEnd();
}

void ReadPlaceholderBlock32(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadDummyBytes(16);
    S.ReadDummyBytes(16);
    S.ReadEnd();
}

// Nothing of the record is stored; placeholders keep its place, 4 bytes and a 32 byte block,
// twice. The reader consumes the same sequence and leaves its record untouched.
void WriteStyleBallonRec(TWStreamer& S, const TStyleBallonRec&)
{
    S.WriteBegin(1);
    S.WriteDummyBytes(4);
    WritePlaceholderBlock32(S);
    S.WriteDummyBytes(4);
    WritePlaceholderBlock32(S);
    S.WriteEnd();
}

void ReadStyleBallonRec(TWStreamer& S, TStyleBallonRec&)
{
    S.ReadBegin(1);
    S.ReadDummyBytes(4);
    ReadPlaceholderBlock32(S);
    S.ReadDummyBytes(4);
    ReadPlaceholderBlock32(S);
    S.ReadEnd();
}

// The smaller counterpart of WritePlaceholderBlock32, with 8 bytes in a block of its own.
void WritePlaceholderBlock8(TWStreamer& S)
{
    S.WriteBegin(1);
    S.WriteDummyBytes(8);
    S.WriteEnd();
}

void ReadPlaceholderBlock8(TWStreamer& S)
{
    S.ReadBegin(1);
    S.ReadDummyBytes(8);
    S.ReadEnd();
}

// The main and sub styles, the outline and the other kinds are stored by enumerator number, so
// existing enumerators must keep their values. The last field, NumColumns, dates from version 4.
void WriteStyleCurveRec(TWStreamer& S, const TStyleCurveRec& R)
{
    S.WriteBegin(5);
    S.WriteType(R.StyleMain);
    S.WriteType(R.StyleSub);
    S.WriteInt(R.LineWidth);
    S.WriteBoolean(R.HaveSymbols);
    S.WriteType(R.Outline);
    WriteCurveHSLs(S, R.HSLs);
    S.WriteType(R.SymbolDensity);
    S.WriteBoolean(R.DrawDimmed);
    S.WriteType(R.BarType);
    S.WriteType(R.SpikeType);
    S.WriteBoolean(R.BarFromBottom);
    S.WriteInt(R.NumColumns);
    S.WriteEnd();
}

void ReadStyleCurveRec(TWStreamer& S, TStyleCurveRec& R)
{
    const int32_t v = S.ReadBegin(5);
    S.ReadEnum(R.StyleMain, 5);
    S.ReadEnum(R.StyleSub, 5);
    S.ReadInt(R.LineWidth);
    S.ReadBoolean(R.HaveSymbols);
    S.ReadEnum(R.Outline, 4);
    ReadCurveHSLs(S, R.HSLs);
    S.ReadEnum(R.SymbolDensity, 7, 2);
    S.ReadBoolean(R.DrawDimmed, 2);
    S.ReadEnum(R.BarType, 2, 3);
    S.ReadEnum(R.SpikeType, 3, 3);
    S.ReadBoolean(R.BarFromBottom, 3);
    S.ReadInt(R.NumColumns, 4);
    S.ReadEnd();
    // Version 5 changed the meaning of the column count, not the layout: up to version 4 a count
    // of 1 becomes 0, while 2 or 3 columns stay as they are.
    if (v <= 4 && R.NumColumns == 1) R.NumColumns = 0;
}

void WriteExtPaintSet(TWStreamer& S, TGraphDoExtPaintSet R)
{
    // The 11 must match ReadExtPaintSet and the number of paint items; a file with another count
    // is read as an empty set.
    WriteFlagSet<TGraphDoExtPaintSet, TGraphDoExtPaintTypes>(S, R, 11);
}

void ReadExtPaintSet(TWStreamer& S, TGraphDoExtPaintSet& R)
{
    ReadFlagSet<TGraphDoExtPaintSet, TGraphDoExtPaintTypes>(S, R, 11);
}

void WriteCopyPicRec(TWStreamer& S, const TGraphCopyPicRec& R)
{
    S.WriteBegin(2);
    S.WriteType(R.Units);
    S.WriteZahl(R.GraphWidth);
    S.WriteZahl(R.GraphHeight);
    WriteExtPaintSet(S, R.DoItems);
    S.WriteType(R.UserIconPos);
    S.WriteType(R.Bmp_PixelFormat);
    S.WriteDummyBytes(4);
    S.WriteType(R.CopyFormat);
    S.WriteType(R.SizingMode);
    S.WriteEnd();
}

void ReadCopyPicRec(TWStreamer& S, TGraphCopyPicRec& R)
{
    S.ReadBegin(2);
    S.ReadEnum(R.Units, 3);
    S.ReadZahl(R.GraphWidth);
    S.ReadZahl(R.GraphHeight);
    ReadExtPaintSet(S, R.DoItems);
    S.ReadEnum(R.UserIconPos, 4);
    S.ReadEnum(R.Bmp_PixelFormat, static_cast<uint32_t>(bpf_Custom) + 1);
    S.ReadDummyBytes(4);
    S.ReadEnum(R.CopyFormat, 4);
    // Here the first 2 is the number of modes and the second the version that introduced the
    // field.
    S.ReadEnum(R.SizingMode, 2, 2);
    S.ReadEnd();
}

// Both icons are embedded with name, format and image data, so the file does not depend on the
// original icon files.
void WriteUserIconsRec(TWStreamer& S, const TGraphUserIconsRec& R)
{
    S.WriteBegin(1);
    S.WriteBoolean(R.Show);
    S.WriteBoolean(R.Transparent);
    S.WriteType(R.IconPos);
    S.WriteString(R.Name1);
    S.WriteType(R.IconFormat1);
    WriteMemoryStreamData(S, R.Stream1);
    S.WriteString(R.Name2);
    S.WriteType(R.IconFormat2);
    WriteMemoryStreamData(S, R.Stream2);
    S.WriteEnd();
}

void ReadUserIconsRec(TWStreamer& S, TGraphUserIconsRec& R)
{
    S.ReadBegin(1);
    S.ReadBoolean(R.Show);
    S.ReadBoolean(R.Transparent);
    S.ReadEnum(R.IconPos, 4);
    S.ReadString(R.Name1);
    S.ReadEnum(R.IconFormat1, 6);
    // The data go into the stream R already points to; with a null pointer they are skipped and
    // the second icon is still read correctly.
    ReadMemoryStreamData(S, R.Stream1);
    S.ReadString(R.Name2);
    S.ReadEnum(R.IconFormat2, 6);
    ReadMemoryStreamData(S, R.Stream2);
    S.ReadEnd();
}

// ================================================================ graph files

void WriteGraphFile(TWGraph_Base& aGraph, const QString& aFileName)
{
    auto S = TWStreamer::Create_SaveFile(aFileName);
    S->WriteFileVersion(ResStr(GraphFileVersionStr));
    S->WriteBegin(1);
    // The type stands in front of the graph's own block, so ReadGraphFile can refuse a file before
    // reading any of its content.
    S->WriteType(aGraph.Get_GraphType());
    aGraph.StreamWriter(*S);
    S->WriteEnd();
    S->CloseFile(); // only now the new file replaces the old one
}

namespace {

/// Keeps a graph in the loading state (silent, layout at once) for a scope.
class TGraphLoadingScope
{
public:
    // Remembers the earlier state instead of assuming false, so a scope inside another one does
    // not end the loading state too soon. The graph has to outlive the scope.
    explicit TGraphLoadingScope(TWGraph_Base& aGraph) : FGraph(aGraph), FWas(aGraph.Get_Loading())
    {
        FGraph.Set_Loading(true);
    }
    ~TGraphLoadingScope() { FGraph.Set_Loading(FWas); }
    // A copy would restore the state a second time, possibly in the middle of another load.
    TGraphLoadingScope(const TGraphLoadingScope&) = delete;
    TGraphLoadingScope& operator=(const TGraphLoadingScope&) = delete;

private:
    TWGraph_Base& FGraph;
    bool FWas;
};

/// The graph's block in a memory stream, rewound.
std::unique_ptr<TWStreamer> GraphSnapshot(TWGraph_Base& aGraph)
{
    // Saving to memory uses the same StreamWriter as the file, so a snapshot can be read back with
    // StreamReader. Without the Reset, reading would begin behind the data.
    auto M = TWStreamer::Create_Memory();
    aGraph.StreamWriter(*M);
    M->Reset();
    return M;
}

} // namespace

void ReadGraphFile(TWGraph_Base& aGraph, const QString& aFileName)
{
    auto S = TWStreamer::Create_OpenFile(aFileName, true);
    if (!S->ReadFileVersion(ResStr(GraphFileVersionStr), true))
        throw EFileVersion(ResStr(XGStr::SGraphFileVersionError));
    S->ReadBegin(1);
    uint32_t stored = 0;
    S->ReadCardinal(stored);
    // An unknown type number is reported as a version error, as it can come from a file format
    // this program does not know.
    if (stored >= static_cast<uint32_t>(GraphTypeCount))
        throw EFileVersion(ResStr(XGStr::SGraphFileVersionError));
    // Only the contour type is kept apart: a Cartesian file may be opened in a polar graph, but
    // neither of them in a contour graph, nor a contour file in them.
    if ((stored == gt_Contour) != (aGraph.Get_GraphType() == gt_Contour))
        throw EGraphTypeOpen(ResStr(XGStr::SGraphTypeOpenError));

    // the file goes into a fresh graph first: a failure leaves aGraph alone
    std::unique_ptr<TWGraph_Base> fresh = aGraph.NewEmptyGraph();
    {
        TGraphLoadingScope loading(*fresh);
        // Assign must come before Clear, so that what was copied from aGraph is cleared again
        // before the file's content is read.
        fresh->Assign(&aGraph);
        fresh->Clear();
        fresh->StreamReader(*S, true);
        S->ReadEnd();
    }
    // Closes the file before aGraph is changed; from here on the content comes from memory only.
    S.reset();

    // the whole file was read: the fresh graph's content becomes aGraph's
    auto content = GraphSnapshot(*fresh);
    fresh.reset();
    // Taken before aGraph is cleared, as it is the only way back if the second read fails.
    auto previous = GraphSnapshot(aGraph);
    {
        TGraphLoadingScope loading(aGraph);
        try {
            aGraph.Clear();
            aGraph.StreamReader(*content, true);
        } catch (...) {
            // Puts the previous content back, then passes the exception on, so the caller learns
            // of the failure but finds the old graph. AfterLoad is needed here too, since the
            // throw skips the call further down.
            aGraph.Clear();
            aGraph.StreamReader(*previous, true);
            aGraph.AfterLoad();
            throw;
        }
    }
    // Runs after the loading scope has closed, so the graph is back in its earlier state when it
    // finishes the load and then updates.
    aGraph.AfterLoad();
    aGraph.UpdateGraph(TGraphAxisSet{});
}

namespace {
TGraphFileDialogHook& GraphFileDialogHook()
{
    // A local static is constructed at first use, so a hook can be registered even while other
    // globals are still being initialised.
    static TGraphFileDialogHook hook;
    return hook;
}
} // namespace

// There is one hook for the whole program; setting another replaces it, and an empty one removes
// it.
void SetGraphFileDialogHook(TGraphFileDialogHook aHook) { GraphFileDialogHook() = std::move(aHook); }

bool HasGraphFileDialogHook() { return static_cast<bool>(GraphFileDialogHook()); }

// Returns what the hook returns. Without a hook the result is false, as if no dialog had been
// confirmed, and aRequest stays unchanged.
bool ExecuteGraphFileDialog(TGraphFileDialogRequest& aRequest)
{
    const TGraphFileDialogHook& hook = GraphFileDialogHook();
    return hook ? hook(aRequest) : false;
}
