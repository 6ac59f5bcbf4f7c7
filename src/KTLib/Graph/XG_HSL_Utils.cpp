/*
 * Builds, compares, converts and stores the HSL colour settings of a graph: backgrounds, grid
 * lines, grid items, contour outlines and curves. Colours stay as H, S, L bytes in the records,
 * and HSLToColor turns them into a packed RGB value on request. Curve colours can also come from a
 * text of numbers, with the default table parsed the same way. Each record array has a Write and a
 * Read function that must agree on field order and size, since a block holds a version and plain
 * fields without names. The readers use the version, and mostly the stored count, to accept blocks
 * with fewer or more records than the array has.
 */
#include "XG_HSL_Utils.h"

#include "W_Strings.h"
#include "XG_ResStr.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Stream.h"

#include <QStringList>

#include <algorithm>

// ---------------------------------------------------------------- records

TBkGroundHSLRec MakeBkGroundHSL(TBkGroundPaintTypes aPaintType, uint8_t H, uint8_t S, uint8_t L)
{
    TBkGroundHSLRec r;
    r.PaintType = aPaintType;
    r.HSL = {H, S, L, 0};
    return r;
}

TGridLineHSLRec MakeGridLineHSL(TGraphPenStyleTypes aPenStyle, TGridLinePaintTypes aPaintType, int32_t aPenWidth,
                                uint8_t H, uint8_t S, uint8_t L)
{
    TGridLineHSLRec r;
    r.PenStyle = aPenStyle;
    r.PaintType = aPaintType;
    r.PenWidth = aPenWidth;
    r.HSL = {H, S, L, 0};
    return r;
}

TGridItemHSLRec MakeGridItemHSL(uint8_t H, uint8_t S, uint8_t L)
{
    TGridItemHSLRec r;
    r.HSL = {H, S, L, 0};
    return r;
}

TContourOutlineHSLRec MakeContourOutlineHSL(int32_t aPenWidth, TContourOutlinePaintTypes aPaintType, uint8_t H,
                                            uint8_t S, uint8_t L)
{
    TContourOutlineHSLRec r;
    // The width is forced into 1 to 100, so 0 becomes 1 and 250 becomes 100.
    r.PenWidth = std::clamp<int32_t>(aPenWidth, 1, 100);
    r.PaintType = aPaintType;
    r.HSL = {H, S, L, 0};
    return r;
}

// Equality here and in the functions below is that of the stored fields, not of the resulting
// colour: hues 0 and 239 both convert to the same red, yet are different settings.
bool SameBkGroundHSL(const TBkGroundHSLRec& a, const TBkGroundHSLRec& b)
{
    return a.PaintType == b.PaintType && a.HSL == b.HSL;
}

bool SameGridLineHSL(const TGridLineHSLRec& a, const TGridLineHSLRec& b)
{
    return a.PenStyle == b.PenStyle && a.PaintType == b.PaintType && a.PenWidth == b.PenWidth && a.HSL == b.HSL;
}

bool SameGridItemHSL(const TGridItemHSLRec& a, const TGridItemHSLRec& b)
{
    return a.HSL == b.HSL;
}

bool SameContourOutlineHSL(const TContourOutlineHSLRec& a, const TContourOutlineHSLRec& b)
{
    return a.PenWidth == b.PenWidth && a.PaintType == b.PaintType && a.HSL == b.HSL;
}

bool SameCurveHSL(const TCurveHSLRec& a, const TCurveHSLRec& b)
{
    return a.Symbol == b.Symbol && a.HSL == b.HSL;
}

// ---------------------------------------------------------------- conversion

uint32_t HSLToColor(uint8_t H, uint8_t S, uint8_t L)
{
    const double l = L / 240.0;
    const double s = S / 240.0;
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
    // Only L = 0 gets here with q = 0, which is black whatever the hue and saturation.
    if (q <= 0) return 0;
    // q is the largest and p the smallest channel value. With S = 0 both equal l, so t is 0 and
    // the result is a grey for any hue.
    const double p = 2 * l - q;
    const double x = H / 239.0 * 6;
    const int k = static_cast<int>(x); // x >= 0: truncation
    // The share of the sector already passed, scaled to the span from p to q; the one channel that
    // changes within a sector rises or falls by it.
    double t = (x - k) * (q - p);
    double r, g, b;
    switch (k) {
    case 0: r = q; g = p + t; b = p; break;
    case 1: r = q - t; g = q; b = p; break;
    case 2: r = p; g = q; b = p + t; break;
    case 3: r = p; g = q - t; b = q; break;
    case 4: r = p + t; g = p; b = q; break;
    case 5: r = q; g = p; b = q - t; break;
    // H = 239 gives x = 6 exactly and larger bytes go beyond; all of them close the circle at the
    // red of hue 0.
    default:
        t = 0;
        r = q; g = p + t; b = p;
        break;
    }
    // saturations above 240 would push a component below 0: keep 0 .. 1
    auto channel = [](double c) { return static_cast<uint32_t>(RoundHalfEven(std::clamp(c, 0.0, 1.0) * 255)); };
    // Red is in the lowest byte, then green, then blue.
    return channel(r) + 256 * channel(g) + 65536 * channel(b);
}

uint32_t BkGroundHSLToColor(const TBkGroundHSLRec& R) { return HSLToColor(R.HSL.H, R.HSL.S, R.HSL.L); }
uint32_t GridLineHSLToColor(const TGridLineHSLRec& R) { return HSLToColor(R.HSL.H, R.HSL.S, R.HSL.L); }
uint32_t GridItemHSLToColor(const TGridItemHSLRec& R) { return HSLToColor(R.HSL.H, R.HSL.S, R.HSL.L); }
uint32_t ContourOutlineHSLToColor(const TContourOutlineHSLRec& R) { return HSLToColor(R.HSL.H, R.HSL.S, R.HSL.L); }
uint32_t CurveHSLToColor(const TCurveHSLRec& R) { return HSLToColor(R.HSL.H, R.HSL.S, R.HSL.L); }

// ---------------------------------------------------------------- curve colour table

QString FilterDigitsText(const QString& aText)
{
    if (aText.trimmed().isEmpty()) return QString();
    QString r = aText;
    for (QChar& c : r)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) c = QLatin1Char(' ');
    return r;
}

void ParseCurveHSLs(const QString& aText, TCurveHSLArr& A)
{
    const QString f = FilterDigitsText(aText);
    // Blank text is no error: the table keeps its present values.
    if (f.isEmpty()) return;
    const QStringList items = f.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Four numbers per curve are required: symbol, H, S, L. Too few abort, numbers beyond the last
    // curve are ignored.
    if (items.size() < 4 * CurveHSLCount) throw EAbort();

    // a digit string too long for an integer is out of range as well
    auto number = [](const QString& s, uint32_t limit) -> uint32_t {
        bool ok = false;
        const qulonglong v = s.toULongLong(&ok);
        if (!ok || v > limit) throw ERangeError();
        return static_cast<uint32_t>(v);
    };
    // Parsing goes into a copy, so an exception at a late number leaves A unchanged.
    TCurveHSLArr parsed = A;
    for (int i = 0; i < CurveHSLCount; ++i) {
        TCurveHSLRec& e = parsed[i];
        e.Symbol = static_cast<TCurveSymbolTypes>(number(items[4 * i], CurveSymbolTypeCount - 1));
        e.HSL.H = static_cast<uint8_t>(number(items[4 * i + 1], 255));
        e.HSL.S = static_cast<uint8_t>(number(items[4 * i + 2], 255));
        e.HSL.L = static_cast<uint8_t>(number(items[4 * i + 3], 255));
    }
    A = parsed;
}

void DefaultCurveHSLs(TCurveHSLArr& A)
{
    ParseCurveHSLs(ResStr(XGStr::SDefaultCurveHSLs), A);
}

// ---------------------------------------------------------------- stream blocks

namespace {

void WriteHSL(TWStreamer& S, const THSLField& c)
{
    // Just three bytes are stored; the fourth member of the field is not part of the stream.
    const uint8_t b[3] = {c.H, c.S, c.L};
    S.WriteBytes(b, 3);
}

// Vmin is the block version from which the field exists; 0 suits fields that every version has.
void ReadHSL(TWStreamer& S, THSLField& c, int32_t Vmin = 0)
{
    S.ReadBytes(&c.H, 1, Vmin);
    S.ReadBytes(&c.S, 1, Vmin);
    S.ReadBytes(&c.L, 1, Vmin);
}

/// The records from aFirst to aCount - 1: those inside the array are read into
/// it, the rest are read over. The count is checked against the block first.
template <typename Arr, typename ReadRec>
void ReadRecords(TWStreamer& S, Arr& A, int32_t aFirst, int32_t aCount, int64_t aRecSize, ReadRec readRec)
{
    // A count that does not reach past aFirst leaves the array as it is.
    if (aCount <= aFirst) return;
    S.CheckReadCount(int64_t(aCount) - aFirst, aRecSize);
    typename Arr::value_type dummy{};
    // Surplus records must still be consumed, otherwise whatever follows them in the block would
    // be read from the wrong position.
    for (int32_t i = aFirst; i < aCount; ++i) readRec(i < int32_t(A.size()) ? A[size_t(i)] : dummy);
}

} // namespace

void WriteBkGroundHSLs(TWStreamer& S, const TBkGroundHSLArr& A)
{
    S.WriteBegin(2);
    S.WriteInt(5);
    for (int i = gbk_BkGround; i <= int(gbk_Sliders); ++i) {
        S.WriteType(A[i].PaintType);
        WriteHSL(S, A[i].HSL);
    }
    // The contour background follows the loop because it belongs to version 2 of the layout; the
    // reader asks for it with that minimum version.
    S.WriteType(A[gbk_Contour].PaintType);
    WriteHSL(S, A[gbk_Contour].HSL);
    S.WriteEnd();
}

void ReadBkGroundHSLs(TWStreamer& S, TBkGroundHSLArr& A)
{
    S.ReadBegin(2);
    // Skips the stored count; the records read are fixed by the loop and the contour entry.
    S.ReadDummyBytes(4);
    for (int i = gbk_BkGround; i <= int(gbk_Sliders); ++i) {
        S.ReadType(A[i].PaintType);
        ReadHSL(S, A[i].HSL);
    }
    S.ReadType(A[gbk_Contour].PaintType, 2);
    ReadHSL(S, A[gbk_Contour].HSL, 2);
    S.ReadEnd();
}

void WriteGridLineHSLs(TWStreamer& S, const TGridLineHSLArr& A)
{
    S.WriteBegin(3);
    S.WriteInt(GraphGridLineTypeCount);
    for (const TGridLineHSLRec& r : A) {
        S.WriteType(r.PenStyle);
        S.WriteType(r.PaintType);
        WriteHSL(S, r.HSL);
    }
    // The widths form a second run after all records, which leaves the layout of the 11-byte
    // records the same for version 2 and 3.
    for (const TGridLineHSLRec& r : A) S.WriteInt(r.PenWidth);
    S.WriteEnd();
}

void ReadGridLineHSLs(TWStreamer& S, TGridLineHSLArr& A)
{
    const int32_t v = S.ReadBegin(3);
    int32_t n = 0;
    S.ReadInt(n);
    auto readRec = [&S](TGridLineHSLRec& r) {
        S.ReadType(r.PenStyle);
        S.ReadType(r.PaintType);
        ReadHSL(S, r.HSL);
    };
    // the first nine kinds (up to ggl_BallonLatGrid) are in every version
    for (int i = 0; i < 9; ++i) readRec(A[i]);
    // Continues after the nine fixed records: a count of 12 means 3 more, 33 bytes. Each has two
    // 4-byte types and three colour bytes.
    if (v >= 2) ReadRecords(S, A, 9, n, 11, readRec);
    // The widths start again at record 0, as they were written for the whole array.
    if (v >= 3) ReadRecords(S, A, 0, n, 4, [&S](TGridLineHSLRec& r) { S.ReadInt(r.PenWidth); });
    S.ReadEnd();
}

void WriteGridItemHSLs(TWStreamer& S, const TGridItemHSLArr& A)
{
    S.WriteBegin(2);
    S.WriteInt(GraphGridItemTypeCount);
    for (const TGridItemHSLRec& r : A) WriteHSL(S, r.HSL);
    S.WriteEnd();
}

void ReadGridItemHSLs(TWStreamer& S, TGridItemHSLArr& A)
{
    const int32_t v = S.ReadBegin(2);
    int32_t n = 0;
    S.ReadInt(n);
    auto readRec = [&S](TGridItemHSLRec& r) { ReadHSL(S, r.HSL); };
    // the first five items (up to ggi_ProcWinPass) are in every version
    for (int i = 0; i < 5; ++i) readRec(A[i]);
    if (v >= 2) ReadRecords(S, A, 5, n, 3, readRec);
    S.ReadEnd();
}

void WriteContourOutlineHSLs(TWStreamer& S, const TContourOutlineHSLArr& A)
{
    S.WriteBegin(2);
    S.WriteInt(ContourOutlineTypeCount);
    for (const TContourOutlineHSLRec& r : A) {
        // A filler of 4 bytes that the reader skips; it counts towards the record size there.
        S.WriteInt(0);
        S.WriteType(r.PaintType);
        WriteHSL(S, r.HSL);
        S.WriteInt(r.PenWidth);
    }
    S.WriteEnd();
}

void ReadContourOutlineHSLs(TWStreamer& S, TContourOutlineHSLArr& A)
{
    const int32_t v = S.ReadBegin(2);
    int32_t n = 0;
    S.ReadInt(n);
    // A record is 4 filler bytes, a 4-byte type and 3 colour bytes, together 11; version 2 adds
    // the 4-byte width, making 15.
    ReadRecords(S, A, 0, n, v >= 2 ? 15 : 11, [&S](TContourOutlineHSLRec& r) {
        S.ReadDummyBytes(4);
        S.ReadType(r.PaintType);
        ReadHSL(S, r.HSL);
        S.ReadInt(r.PenWidth, 2);
    });
    // Version 1 has no widths, so every outline gets 1, including those the block did not contain.
    if (v < 2)
        for (TContourOutlineHSLRec& r : A) r.PenWidth = 1;
    S.ReadEnd();
}

void WriteCurveHSLs(TWStreamer& S, const TCurveHSLArr& A)
{
    S.WriteBegin(1);
    S.WriteInt(CurveHSLCount);
    for (const TCurveHSLRec& r : A) {
        S.WriteType(r.Symbol);
        WriteHSL(S, r.HSL);
    }
    S.WriteEnd();
}

void ReadCurveHSLs(TWStreamer& S, TCurveHSLArr& A)
{
    S.ReadBegin(1);
    int32_t n = 0;
    S.ReadInt(n);
    for (int32_t i = 0; i < n; ++i) {
        // Surplus records are refused here, not read over as in ReadRecords. The records before
        // them have already been stored in A by then.
        if (i >= CurveHSLCount) throw ERangeError();
        S.ReadType(A[i].Symbol);
        ReadHSL(S, A[i].HSL);
    }
    S.ReadEnd();
}
