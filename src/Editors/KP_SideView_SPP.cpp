/*
 * Computes the spectra of points placed in the side view and turns them into graph curves,
 * alongside the hit test and rectangle selection for those points. A spectrum is calculated in
 * twelfth-octave bands over a wide range, converted to dB, then smoothed into the coarser display
 * bands. Fill_SPPointsGraph runs this for each point, keeps the dB spectra for the mean curve, and
 * converts levels back to power for the graph. Indices of fine bands are absolute, so k0 has to be
 * subtracted wherever they address an array.
 */
#include "KP_SideView_SPP.h"

#include "Editors_ResStr.h"
#include "KP_System_Base.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Strings.h"
#include "KP_Common.h"
#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"
#include "Platform/Exception.h"

#include <cmath>
#include <cstdlib>

// The hit area is a square of 7 by 7 pixels: a click 3 right and 3 down still counts, one 4 right
// does not. Where points overlap, the lower index wins.
int32_t GetClickedSPPoint(const std::vector<QPoint>& aPointPixels, QPoint aClick)
{
    for (size_t i = 0; i < aPointPixels.size(); ++i) {
        const QPoint d = aPointPixels[i] - aClick;
        if (std::abs(d.x()) <= SPPointHitPixels && std::abs(d.y()) <= SPPointHitPixels) return int32_t(i);
    }
    return -1;
}

TMinMaxRec SPPDisplayRange(bool aSub) { return {31.5, aSub ? 250.0 : 16000.0}; }

// The extra octave on each side feeds the smoothing at the edges, whose widest window reaches 12
// fine bands, just one octave.
TMinMaxRec SPPComputationRange(bool aSub) { return {16.0, aSub ? 500.0 : 31500.0}; }

TOctBandsTypes SPPDisplayBandType(TLynSPPointsTypes aType)
{
    switch (aType) {
    case hwsp_Oct1Bars: return oct_1;
    case hwsp_Oct6Bars: return oct_6;
    default: return oct_3;
    }
}

// The half-width is the distance between neighbouring display bands in twelfths of an octave: 12 /
// 3 = 4 for thirds. A type not listed gets 0, meaning its centre band is taken unsmoothed.
int32_t SPPSmoothingHalfWidth(TOctBandsTypes aBands)
{
    switch (aBands) {
    case oct_1: return 12;
    case oct_3: return 4;
    case oct_6: return 2;
    default: return 0;
    }
}

void SmoothSPPSpectrum(const std::vector<double>& aFrequs, const std::vector<double>& aLevels, int32_t k0,
                       TLynSPPointsTypes aType, bool aSub, std::vector<double>& aF, std::vector<double>& aL)
{
    aF.clear();
    aL.clear();
    const int32_t n = int32_t(std::min(aFrequs.size(), aLevels.size()));
    if (n == 0) return;
    const TOctBandsTypes bands = SPPDisplayBandType(aType);
    const int32_t w = SPPSmoothingHalfWidth(bands);
    // The weight falls from 1 at the centre to 0 at distance w. For thirds it runs 1, 0.75, 0.5,
    // 0.25, 0, which adds up to 4 over both sides. With w = 0 only the centre is visited, and the
    // slope merely avoids a division by zero.
    const double slope = w > 0 ? -1.0 / w : 1.0;
    const TMinMaxRec shown = SPPDisplayRange(aSub);
    const int32_t i0 = OctBandIndexOfFreq(bands, shown.min), i1 = OctBandIndexOfFreq(bands, shown.max);
    if (i0 < 0 || i1 < i0) return;
    for (int32_t i = i0; i <= i1; ++i) {
        const int32_t d = OctBandIndexOfFreq(oct_12, OctBandCenterFreq(bands, i));
        // A display band whose centre lies outside the computed data is left out, so the result
        // may have fewer entries than there are bands.
        if (d - k0 < 0 || d - k0 >= n) continue;
        double sum = 0, weights = 0;
        for (int32_t j = d - w; j <= d + w; ++j) {
            // Missing neighbours drop out of both the sum and the weights, so the mean is not
            // pulled down at the ends of the data.
            if (j - k0 < 0 || j - k0 >= n) continue;
            const double h = slope * std::abs(j - d) + 1;
            sum += h * aLevels[size_t(j - k0)];
            weights += h;
        }
        if (weights <= 0) continue;
        // The frequency comes from the fine band at the centre, which keeps the result on the
        // caller's frequency values.
        aF.push_back(aFrequs[size_t(d - k0)]);
        aL.push_back(sum / weights);
    }
}

bool Calc_SPPointSpectrum(const TKPSystemBase& aSystem, const T2Vector& aPos, TList* aCuts, bool aSub,
                          TLynSPPointsTypes aType, std::vector<double>& aF, std::vector<double>& aL)
{
    // Cleared before the first return, so a false result leaves both outputs empty.
    aF.clear();
    aL.clear();
    const TMinMaxRec range = SPPComputationRange(aSub);
    const int32_t k0 = OctBandIndexOfFreq(oct_12, range.min), k1 = OctBandIndexOfFreq(oct_12, range.max);
    if (k0 < 0 || k1 < k0) return false;
    std::vector<double> frequs, response;
    if (!aSystem.Calc_Pressure_SPP(aPos, k1 - k0 + 1, range, aCuts, frequs, response)) return false;
    std::vector<double> levels(response.size());
    // The response is taken as power: 100 becomes 20 dB. The floor of 1e-30 stands for -300 dB and
    // keeps the logarithm away from zero.
    for (size_t i = 0; i < response.size(); ++i) levels[i] = 10 * std::log10(std::max(response[i], 1e-30));
    SmoothSPPSpectrum(frequs, levels, k0, aType, aSub, aF, aL);
    return !aF.empty();
}

std::vector<double> MeanSPPSpectrum(const std::vector<std::vector<double>>& aSpectra)
{
    std::vector<double> mean;
    if (!NeedsSPPMeanCurve(int32_t(aSpectra.size()))) return mean;
    mean.assign(aSpectra.front().size(), 0.0);
    for (size_t i = 0; i < mean.size(); ++i) {
        double sum = 0;
        int32_t count = 0;
        for (const std::vector<double>& s : aSpectra)
            if (i < s.size()) {
                sum += s[i];
                ++count;
            }
        // The first spectrum counts at each index, so count is at least 1. Spectra {60, 66} and
        // {70} give 65 and 66; the averaging is done on the dB values.
        mean[i] = sum / count;
    }
    return mean;
}

// The rectangle replaces the earlier selection, as points outside it are deselected. Points
// without a matching pixel keep their state.
bool SelectSPPointsInRect(std::vector<TLynSPPoint>& aPoints, const std::vector<QPoint>& aPointPixels,
                          const QRect& aRect)
{
    // A drag up or to the left gives negative sizes; normalizing lets it select like any other.
    const QRect r = aRect.normalized();
    bool changed = false;
    for (size_t i = 0; i < aPoints.size() && i < aPointPixels.size(); ++i) {
        const bool in = r.contains(aPointPixels[i]);
        // The old state must be compared before the next line overwrites it.
        changed = changed || aPoints[i].Selected != in;
        aPoints[i].Selected = in;
    }
    return changed;
}

void UpdateLegendExtStr(TCurveDataGraph& aCurve, const T2Vector& aPos)
{
    aCurve.Set_ExtStr(Format(ResStr(EditorStr::SSPPointLegendExt),
                             {ZahlToStrFixed(aPos.x, 2), ZahlToStrFixed(aPos.y, 2), LengthUnitSymbol(false)}));
}

TMinMaxRec SPPAxisRange(bool aSub) { return {20.0, aSub ? 500.0 : 20000.0}; }

void Fill_SPPointsGraph(TWGraph_Curves& aGraph, const TKPSystemBase* aSystem, const std::vector<TLynSPPoint>& aPoints,
                        TList* aCuts, bool aSub, TLynSPPointsTypes aType)
{
    aGraph.Clear();
    aGraph.Set_LegendStr(gar_zLAxis, ResStr(EditorStr::SSPPointGraphTitle));
    aGraph.Set_LegendStrUnits(gar_xAxis, SPPFrequAxisCaption(aType), ut_Frequency);
    aGraph.Get_LayoutStyle().FCurves.Outline = SPPCurveStyle(aType);
    std::vector<std::vector<double>> spectra;
    std::vector<double> frequs;
    for (size_t i = 0; i < aPoints.size(); ++i) {
        std::vector<double> f, l;
        if (aSystem != nullptr) {
            try {
                // The result can be ignored, because false leaves both vectors empty, and that
                // gives a curve without points.
                Calc_SPPointSpectrum(*aSystem, aPoints[i].Pos, aCuts, aSub, aType, f, l);
            } catch (const Exception&) {
                // a point whose calculation fails keeps an empty curve
                f.clear();
                l.clear();
            }
        }
        TCurveDataGraph* c = aGraph.AddLeftCurve(std::max<int32_t>(int32_t(f.size()), 1), false,
                                                 ResStr(EditorStr::SSPPointCurve), false);
        c->Set_DataProps(dbl_Power);
        c->Set_ColorIndex(int32_t(i));
        UpdateLegendExtStr(*c, aPoints[i].Pos);
        // The curves hold power, so the dB level is converted back: 20 dB is added as 100.
        for (size_t k = 0; k < f.size(); ++k) c->Point_Add(f[k], std::pow(10.0, l[k] / 10), 0);
        c->Check_Curve();
        // The first spectrum that is not empty supplies the frequencies for the mean curve.
        if (frequs.empty()) frequs = f;
        // Empty spectra are stored too, one per point. The move comes last because the levels are
        // read just above.
        spectra.push_back(std::move(l));
    }
    if (NeedsSPPMeanCurve(int32_t(aPoints.size()))) {
        const std::vector<double> mean = MeanSPPSpectrum(spectra);
        TCurveDataGraph* c = aGraph.AddLeftCurve(std::max<int32_t>(int32_t(mean.size()), 1), false,
                                                 ResStr(EditorStr::SSPPointMeanCurve), false);
        c->Set_DataProps(dbl_Power);
        for (size_t k = 0; k < mean.size() && k < frequs.size(); ++k)
            c->Point_Add(frequs[k], std::pow(10.0, mean[k] / 10), 0);
        c->Check_Curve();
    }
    aGraph.Set_xAxisType(SPPxAxisType(aType));
    aGraph.Set_zLBodeType(btLevel);
    aGraph.UpdateGraph(GraphAxesAll);
    // Set after UpdateGraph, which is asked to update all axes and could otherwise replace this
    // fixed range.
    aGraph.Set_xRange(SPPAxisRange(aSub));
    aGraph.RedrawLegends();
}

QString SPPointReadoutStr(const QString& aLegend, const T2Vector& aPos)
{
    return Format(ResStr(EditorStr::SSPPointReadout),
                  {aLegend, ZahlToStrFixed(aPos.x, 2), ZahlToStrFixed(aPos.y, 2), LengthUnitSymbol(false)});
}
