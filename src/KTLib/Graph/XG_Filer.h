#pragma once

// Block-stream writers and readers of the small records that curves, axes
// and graphs store: one block per record, each reader taking a field only
// from the block versions that hold it.

#include "XG_Utils.h"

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
