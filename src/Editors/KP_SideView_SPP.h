#pragma once

// The sound-pressure points ("microphones") of the side view without a
// window: which point a click hits, the spectrum of a point smoothed into
// the display bands, and the mean of several spectra.

#include "HW_Utils.h"
#include "W_Utils.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class TKPSystemBase;
class TCurveDataGraph;
class TList;
class TWGraph_Curves;

/// The kind of a point as stored; there is one.
enum TLynSPPointTypes : uint32_t { spp_Point };

/// One point of the side view: x the horizontal distance, y the height (display units).
struct TLynSPPoint
{
    T2Vector Pos;
    bool Enabled = true;
    bool Selected = false;
};

/// How near a click must come to a point, in pixels, in both directions.
inline constexpr int32_t SPPointHitPixels = 3;

/// The first point whose pixel lies within SPPointHitPixels of the click in
/// both directions; -1 when none does.
int32_t GetClickedSPPoint(const std::vector<QPoint>& aPointPixels, QPoint aClick);

/// A drag's rectangle selects: each point selected exactly when its pixel
/// lies in aRect (edges included); true when any point's state changed.
bool SelectSPPointsInRect(std::vector<TLynSPPoint>& aPoints, const std::vector<QPoint>& aPointPixels,
                          const QRect& aRect);

/// The shown range, 31.5 Hz to 16 kHz (31.5 Hz to 250 Hz for a sub array),
/// and the computed one, an octave wider on either side.
TMinMaxRec SPPDisplayRange(bool aSub);
TMinMaxRec SPPComputationRange(bool aSub);
/// The display bands of a display type and the half-width of their
/// smoothing in fine bands (12 per octave).
TOctBandsTypes SPPDisplayBandType(TLynSPPointsTypes aType);
int32_t SPPSmoothingHalfWidth(TOctBandsTypes aBands);

/// Smooths fine levels (dB; fine band k0 + j at index j, 12 per octave)
/// into the display bands of aType over the display range: a triangular
/// weighted mean around each band centre. aFrequs gives the frequency of
/// every fine band.
void SmoothSPPSpectrum(const std::vector<double>& aFrequs, const std::vector<double>& aLevels, int32_t k0,
                       TLynSPPointsTypes aType, bool aSub, std::vector<double>& aF, std::vector<double>& aL);

/// The spectrum of the system at a side-view point (levels in dB); false,
/// and both empty, when the system reports no contribution.
bool Calc_SPPointSpectrum(const TKPSystemBase& aSystem, const T2Vector& aPos, TList* aCuts, bool aSub,
                          TLynSPPointsTypes aType, std::vector<double>& aF, std::vector<double>& aL);

/// The mean curve: with two or more spectra, at each index of the first the
/// arithmetic mean of all spectra there (a shorter spectrum leaves out what
/// it lacks); empty with fewer than two.
std::vector<double> MeanSPPSpectrum(const std::vector<std::vector<double>>& aSpectra);
/// Whether a mean curve belongs beside aCount point curves.
inline bool NeedsSPPMeanCurve(int32_t aCount) { return aCount >= 2; }

/// A point's spectrum curve carries the point's position as its legend's
/// extension, "(<x>, <y> <unit>)", so that the legend tells the points apart.
void UpdateLegendExtStr(TCurveDataGraph& aCurve, const T2Vector& aPos);

/// The spectrum graph's frequency axis: 20 Hz to 20 kHz, to 500 Hz for a sub array.
TMinMaxRec SPPAxisRange(bool aSub);
/// The spectrum graph of the points: one curve "SP" per point in the
/// points' order (colour index its place, the point's position its legend's
/// extension), a "Mean value" curve with two or
/// more, bars on an octave axis for the bar types and a curve on a
/// logarithmic axis otherwise, over SPPAxisRange. A point whose calculation
/// fails keeps an empty curve.
void Fill_SPPointsGraph(TWGraph_Curves& aGraph, const TKPSystemBase* aSystem, const std::vector<TLynSPPoint>& aPoints,
                        TList* aCuts, bool aSub, TLynSPPointsTypes aType);

/// The side view's read-out of a point: "<legend>, (<x> <y> <unit>)", x and y
/// with at most 2 decimals, the unit the length unit's symbol.
QString SPPointReadoutStr(const QString& aLegend, const T2Vector& aPos);
