#pragma once

// What the horizontal sub-array page decides without its window: the map
// settings it stores in the dialog state, the map calculation they ask for,
// why a calculation cannot start, and the delay grid of the row.

#include "KP_LynSubs_Grid.h"
#include "KP_Utils.h"

#include <functional>

class TKPSystemLynArraySubs_Horiz;
class TWStreamer;

/// The centre frequency of a sub band, Hz (31.5 ... 125).
double HorizSubBandFrequ(TKPFrequSubTypes aType);
/// The map calculation of the page's settings: the direct sound of the one
/// system, broadband with the sub weighting or at the band's frequency.
TKPContourParamRec HorizSubContourParams(const TKPContourParamHorizSubsRec& aRec);

/// The page's block (version 2): band, SPL max, range, edge length, the
/// view's own block (aView), the broadband flag.
void WriteHorizSubPageState(TWStreamer& S, const TKPContourParamHorizSubsRec& aRec,
                            const std::function<void(TWStreamer&)>& aView);
/// Reads a block of version 1 (no broadband flag: false) or 2; raises on a
/// damaged block, leaving aRec as it was.
void ReadHorizSubPageState(TWStreamer& S, TKPContourParamHorizSubsRec& aRec,
                           const std::function<void(TWStreamer&)>& aView);

/// Why "Start Calculation" does not start, in the order checked: another
/// map computing, no plane to compute on; empty when it may start.
QString HorizSubStartRefusal(bool aCalcRunning, bool aHasPlane);

/// One row per unit of the row, unit i in row i + 1, with the system's radiation text.
std::vector<TLynSubsDelayRow> LynSubsHorizDelayRows(const TKPSystemLynArraySubs_Horiz& aSystem);

/// The smallest and largest mesh edge length the page takes.
inline constexpr double HorizSubMinEdgeLength = 0.2, HorizSubMaxEdgeLength = 100000;
/// The most rows the page offers, unless a stored system has more.
inline constexpr int32_t HorizSubMaxRows = 3;
