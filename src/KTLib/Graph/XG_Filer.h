#pragma once

// Block-stream writers and readers of the small records that curves, axes
// and graphs store: one block per record, each reader taking a field only
// from the block versions that hold it.

#include "XG_Graph_Axis_Utils.h"
#include "XG_Utils.h"

#include <array>

class TWStreamer;

/// The points record of a curve as a block of version 2: N, IsShared,
/// IsVector, IsContPhase, then (N > 0 and not shared) N doubles or N
/// (real, imaginary) pairs.
void WriteCurvePointsRec(TWStreamer& S, const TCurvePointsRec& P);
/// Reads that block into P, freeing an array P owned (a shared one is only
/// forgotten). The array is allocated only after N has been checked against
/// the bytes the block holds; it stays empty for N = 0 or a shared record
/// (the owner of the shared array re-attaches it). A negative N raises the
/// broken-stream error. Blocks of version 1 get IsContPhase false.
void ReadCurvePointsRec(TWStreamer& S, TCurvePointsRec& P);
/// Frees the array of a points record it owns and empties the record.
void FreeCurvePointsRec(TCurvePointsRec& P);

/// The paint style of a curve as a block of version 1: 4 reserved bytes,
/// ColorIndex, ForceSolid, Symbol, Hide.
void WriteCurvePaintStyleRec(TWStreamer& S, const TCurvePaintStyleRec& P);
void ReadCurvePaintStyleRec(TWStreamer& S, TCurvePaintStyleRec& P);

/// The step record of an axis as a block of version 2: Lin, Log, Oct, 4
/// reserved bytes, RoundingMode, Ratio (read from version 2 on). A stored
/// step kind or rounding mode this program does not know keeps the
/// record's previous value.
void WriteGraphStepRec(TWStreamer& S, const TGraphStepRec& R);
void ReadGraphStepRec(TWStreamer& S, TGraphStepRec& R);

// ---------------------------------------------------------------- axis records
// Arrays by Bode type are stored in the order btReal, btImag, btAmpl, btMag,
// btPhase, btLevel, btComplex, btAmplPhase, btMagPhase, btLevelPhase.
// A stored enumeration value this program does not know keeps the previous
// value of the field.

/// The Bode types in their stored order.
extern const std::array<TBodeTypes, BodeTypeCount> BodeTypesStoredOrder;

/// Block of version 1: 1 reserved byte, Mode, the four ratios.
void WriteIsoGridRec(TWStreamer& S, const TIsoGridRec& R);
void ReadIsoGridRec(TWStreamer& S, TIsoGridRec& R);
/// Block of version 1: RenderLevelType, Value.
void WriteContourRenderLevelRec(TWStreamer& S, const TContourRenderLevelRec& R);
void ReadContourRenderLevelRec(TWStreamer& S, TContourRenderLevelRec& R);
/// Block of version 1: the ten axis types in stored order.
void WriteAxisTypeArr(TWStreamer& S, const TAxisTypeArr& A);
void ReadAxisTypeArr(TWStreamer& S, TAxisTypeArr& A);
/// Block of version 1: ten iso-grid blocks in stored order.
void WriteIsoGridArr(TWStreamer& S, const TIsoGridArr& A);
void ReadIsoGridArr(TWStreamer& S, TIsoGridArr& A);
/// Block of version 1: ten render-level blocks in stored order.
void WriteContourRenderLevelArr(TWStreamer& S, const TContourRenderLevelArr& A);
void ReadContourRenderLevelArr(TWStreamer& S, TContourRenderLevelArr& A);
/// Two blocks: version 1 with the ten linear steps; version 3 with the
/// rounding modes of eight kinds (btMag and btMagPhase keep theirs), the
/// decade and octave rasters (from version 2) and the ratios (from version 3).
/// Entries an older block lacks keep their values.
void WriteAxisStepArr(TWStreamer& S, const TAxisStepArr& A);
void ReadAxisStepArr(TWStreamer& S, TAxisStepArr& A);
/// Block of version 2: ten (min, max) pairs in enumeration order. A block of
/// version 1 in the older arrangement (real, imaginary, amplitude,
/// magnitude, phase, level) is put into enumeration order.
void WriteAxisRangeArr(TWStreamer& S, const TAxisRangeArr& A);
void ReadAxisRangeArr(TWStreamer& S, TAxisRangeArr& A);
/// Block of version 1: the count 10 and ten (min, max) pairs. The reader
/// clears the array and reads at most ten entries.
void WriteAxisPrevRangeArr(TWStreamer& S, const TAxisPrevRangeArr& A);
void ReadAxisPrevRangeArr(TWStreamer& S, TAxisPrevRangeArr& A);
/// Block of version 1: the count 10 and ten range-array blocks. The reader
/// clears the matrix and reads at most ten of them.
void WriteAxisPrevRangeMat(TWStreamer& S, const TAxisPrevRangeMat& A);
void ReadAxisPrevRangeMat(TWStreamer& S, TAxisPrevRangeMat& A);
