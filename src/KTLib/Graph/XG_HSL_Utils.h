#pragma once

// Graph colours as hue, saturation and lightness bytes (H 0..239, S and L
// 0..240): the HSL records of backgrounds, grid lines, grid items, contour
// outlines and curves, their fixed-size arrays, their conversion to RGB
// colours, the default curve colour table and the stream blocks of the arrays.

#include "XG_Utils.h"

#include <array>
#include <cstdint>

class TWStreamer;

/// Hue, saturation and lightness in one 4-byte field (H, S, L, then a zero
/// byte); the packed 32-bit value is what equality compares.
struct THSLField
{
    uint8_t H = 0, S = 0, L = 0, Spare = 0;
    uint32_t Packed() const
    {
        return uint32_t(H) | (uint32_t(S) << 8) | (uint32_t(L) << 16) | (uint32_t(Spare) << 24);
    }
    bool operator==(const THSLField& o) const { return Packed() == o.Packed(); }
};

struct TBkGroundHSLRec
{
    TBkGroundPaintTypes PaintType = bp_Opaque;
    THSLField HSL;
};

struct TGridLineHSLRec
{
    TGraphPenStyleTypes PenStyle = gps_Solid;
    TGridLinePaintTypes PaintType = gp_Opaque;
    int32_t PenWidth = 0;
    THSLField HSL;
};

struct TGridItemHSLRec
{
    THSLField HSL;
};

struct TContourOutlineHSLRec
{
    int32_t PenWidth = 0;
    TContourOutlinePaintTypes PaintType = coup_Opaque;
    THSLField HSL;
};

struct TCurveHSLRec
{
    TCurveSymbolTypes Symbol = cst_none;
    THSLField HSL;
};

constexpr int CurveHSLCount = 12;

using TBkGroundHSLArr = std::array<TBkGroundHSLRec, GraphBkGroundTypeCount>;
using TGridLineHSLArr = std::array<TGridLineHSLRec, GraphGridLineTypeCount>;
using TGridItemHSLArr = std::array<TGridItemHSLRec, GraphGridItemTypeCount>;
using TContourOutlineHSLArr = std::array<TContourOutlineHSLRec, ContourOutlineTypeCount>;
using TCurveHSLArr = std::array<TCurveHSLRec, CurveHSLCount>;

TBkGroundHSLRec MakeBkGroundHSL(TBkGroundPaintTypes aPaintType, uint8_t H, uint8_t S, uint8_t L);
TGridLineHSLRec MakeGridLineHSL(TGraphPenStyleTypes aPenStyle, TGridLinePaintTypes aPaintType, int32_t aPenWidth,
                                uint8_t H, uint8_t S, uint8_t L);
TGridItemHSLRec MakeGridItemHSL(uint8_t H, uint8_t S, uint8_t L);
/// The pen width is clamped to 1 .. 100.
TContourOutlineHSLRec MakeContourOutlineHSL(int32_t aPenWidth, TContourOutlinePaintTypes aPaintType, uint8_t H,
                                            uint8_t S, uint8_t L);

bool SameBkGroundHSL(const TBkGroundHSLRec& a, const TBkGroundHSLRec& b);
bool SameGridLineHSL(const TGridLineHSLRec& a, const TGridLineHSLRec& b);
bool SameGridItemHSL(const TGridItemHSLRec& a, const TGridItemHSLRec& b);
bool SameContourOutlineHSL(const TContourOutlineHSLRec& a, const TContourOutlineHSLRec& b);
bool SameCurveHSL(const TCurveHSLRec& a, const TCurveHSLRec& b);

/// The colour (red + 256 green + 65536 blue) of hue 0..239, saturation and
/// lightness 0..240.
uint32_t HSLToColor(uint8_t H, uint8_t S, uint8_t L);
uint32_t BkGroundHSLToColor(const TBkGroundHSLRec& R);
uint32_t GridLineHSLToColor(const TGridLineHSLRec& R);
uint32_t GridItemHSLToColor(const TGridItemHSLRec& R);
uint32_t ContourOutlineHSLToColor(const TContourOutlineHSLRec& R);
uint32_t CurveHSLToColor(const TCurveHSLRec& R);

/// Empty when the text holds only blanks; otherwise the text with every
/// character that is not a digit replaced by a blank.
QString FilterDigitsText(const QString& aText);
/// Reads twelve groups of (symbol ordinal, H, S, L) from a list of numbers
/// separated by anything that is not a digit. An empty text changes nothing;
/// fewer than 48 numbers raise EAbort; a colour value above 255 or a symbol
/// ordinal beyond the last symbol raises ERangeError. The array is changed
/// only when the whole text is valid.
void ParseCurveHSLs(const QString& aText, TCurveHSLArr& A);
/// The default table of the twelve curve colours and symbols.
void DefaultCurveHSLs(TCurveHSLArr& A);

// ---------------------------------------------------------------- stream blocks
// Each array is one block, written by the graph files and the contour
// styles. Readers take the stored count as the number of records; records
// beyond the array are read over, never stored.

/// Block of version 2: count 5, five records (paint type, H, S, L), then the
/// sixth (gbk_Contour). A version-1 block leaves gbk_Contour unchanged.
void WriteBkGroundHSLs(TWStreamer& S, const TBkGroundHSLArr& A);
void ReadBkGroundHSLs(TWStreamer& S, TBkGroundHSLArr& A);
/// Block of version 3: count 11, the records (pen style, paint type, H, S, L),
/// then the eleven pen widths. Older blocks leave the pen widths unchanged.
void WriteGridLineHSLs(TWStreamer& S, const TGridLineHSLArr& A);
void ReadGridLineHSLs(TWStreamer& S, TGridLineHSLArr& A);
/// Block of version 2: count 7, then H, S, L of each item.
void WriteGridItemHSLs(TWStreamer& S, const TGridItemHSLArr& A);
void ReadGridItemHSLs(TWStreamer& S, TGridItemHSLArr& A);
/// Block of version 2: count 2, then per record a zero placeholder, the paint
/// type, H, S, L and the pen width. After a version-1 block both pen widths are 1.
void WriteContourOutlineHSLs(TWStreamer& S, const TContourOutlineHSLArr& A);
void ReadContourOutlineHSLs(TWStreamer& S, TContourOutlineHSLArr& A);
/// Block of version 1: count 12, then symbol, H, S, L of each entry. A stored
/// count above 12 raises ERangeError at the thirteenth record.
void WriteCurveHSLs(TWStreamer& S, const TCurveHSLArr& A);
void ReadCurveHSLs(TWStreamer& S, TCurveHSLArr& A);
