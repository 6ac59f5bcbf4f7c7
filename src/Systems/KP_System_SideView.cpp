// The side view's sums of a system: the level along a vertical cut, the
// response at a pressure point and the level map of the side-view plane.
// A line array is summed on the map's all-band path (every band of the
// level type at once per point); a point that a cut hides from a radiation
// point, a muted array and every other kind go band by band through the
// kind's Calc_Pressure.

#include "KP_System_Base.h"

#include "HW_Rad.h"
#include "KP_DrawGL_Element.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_System_LynArray_Base.h"
#include "KP_System_LynSpeaker.h"
#include "KP_System_PressureBands.h"
#include "KP_Utils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"

#include <memory>

namespace {

/// The side view's octave bands of a level type.
std::vector<int32_t> SideViewBandsOf(TLynSPTypes aSPType)
{
    std::vector<int32_t> bands;
    // Tests the ten octave bands 0 to 9 in rising order. The result can be empty, and
    // Calc_SideViewPowers then leaves its powers at 0.
    for (int32_t b = 0; b <= 9; ++b)
        if (ChannelTypeMatch(aSPType, b)) bands.push_back(b);
    return bands;
}

/// Whether a cut hides a radiation point of the array's cabinets from aP.
bool SideViewSightBlocked(const TKPSystemLynArrayBase& aArray, const T3Vector& aP,
                          const TLynVenueInterSectionVert* aVIS, const TList* aInterSections)
{
    if (aInterSections == nullptr || aInterSections->Count() == 0) return false;
    for (int32_t i = 0; i < aArray.Get_NumSpeakers(); ++i) {
        const TKPSystemLynSpeaker* cab = aArray.Get_ArraySpeaker(i);
        const TKPDrawGL_LynArray_Speaker* D = cab->Get_DrawSpeaker();
        // Muted cabinets and cabinets without a drawn speaker don't count, so a cut that hides
        // nothing but them leaves the point on the all-band path.
        if (cab->Get_IsItemMute() || D == nullptr) continue;
        // One hidden radiation point is enough to send the whole point band by band, because the
        // all-band sum is given no cuts to test against.
        for (int32_t j = 0; j < D->Get_NumRadPoints(); ++j)
            if (IsLineOfSightBlocked(aInterSections, D->Get_RadPoint(j), aP, aVIS)) return true;
    }
    return false;
}

} // namespace

// Spreads aN points evenly over the audience line of the cut, both ends included: five points sit
// at t = 0, 0.25, 0.5, 0.75 and 1. A zero or negative aN gives two empty lists.
void TKPSystemBase::SideViewCutPoints(const TLynVenueInterSectionVert& aVIS, int32_t aN,
                                      std::vector<T3Vector>& aPoints, std::vector<double>& aAbsc)
{
    T3Vector D, S;
    aVIS.Get_LineParamsAudience(D, S);
    double a0 = 0, a1 = 0;
    aVIS.Get_Absc(a0, a1);
    const double h = HorizLength(D);
    aPoints.resize(size_t(std::max(aN, 0)));
    aAbsc.resize(aPoints.size());
    for (int32_t i = 0; i < aN; ++i) {
        // A single point lies at the start S; the test also keeps the division by aN - 1 away from
        // zero.
        const double t = aN > 1 ? double(i) / double(aN - 1) : 0.0;
        aPoints[size_t(i)] = Add3Vector(S, Scale3Vector(D, t));
        // The abscissa advances with the horizontal length of D, not its sloping length. With a0 =
        // 2, h = 8 and five points it reads 2, 4, 6, 8, 10.
        aAbsc[size_t(i)] = a0 + t * h;
    }
}

// Gives one power per point. Within a band the contributions are summed as complex pressures, so
// phase counts; the bands are then added as squared magnitudes, so phase between bands does not.
void TKPSystemBase::Calc_SideViewPowers(TLynSPTypes aSPType, const std::vector<T3Vector>& aPoints,
                                        TLynVenueInterSectionVert* aVIS, TList* aInterSections,
                                        std::vector<double>& aPowers) const
{
    // Sized and zeroed before the early return, since the callers index aPowers by point without
    // checking its length.
    aPowers.assign(aPoints.size(), 0.0);
    const std::vector<int32_t> bands = SideViewBandsOf(aSPType);
    if (bands.empty()) return;
    std::vector<double> frequs;
    for (int32_t b : bands) frequs.push_back(OctaveBandFrequ(b));

    // the all-band path of the map
    const auto* lyn = dynamic_cast<const TKPSystemLynArrayBase*>(this);
    std::unique_ptr<TKPPressureBands> prepared;
    // A muted array stays off the prepared path; its points go through Calc_Pressure, which is
    // called with the mute ignored.
    if (lyn != nullptr && !FElectronics.Mute && !Get_Electronics().Mute) {
        prepared = std::make_unique<TKPPressureBands>(frequs, aSPType, 1.0);
        // With no source added the pointer is cleared, and the null pointer then selects the
        // band-by-band path for every point.
        if (prepared->Add_LynArray(*lyn) == 0) prepared.reset();
    }
    const size_t nb = frequs.size();
    // Fixed buffers shared by all points. The number of bands, at most ten here, must not exceed
    // MaxBands.
    double re[TKPPressureBands::MaxBands], im[TKPPressureBands::MaxBands];
    for (size_t i = 0; i < aPoints.size(); ++i) {
        const T3Vector& P = aPoints[i];
        double sum = 0;
        if (prepared && !SideViewSightBlocked(*lyn, P, aVIS, aInterSections)) {
            // Cleared for each point so that its sum starts from zero and takes nothing over from
            // the point before.
            std::fill(re, re + nb, 0.0);
            std::fill(im, im + nb, 0.0);
            prepared->Add_Pressures(0, prepared->Get_NumSources(), P, nullptr, nullptr, re, im);
            for (size_t b = 0; b < nb; ++b) sum += re[b] * re[b] + im[b] * im[b];
        } else {
            for (size_t b = 0; b < nb; ++b) {
                Complex p{};
                // A band for which Calc_Pressure returns false adds nothing to the sum.
                if (Calc_Pressure(frequs[b], P, true, nullptr, nullptr, nullptr, bands[b], aSPType, aVIS,
                                  aInterSections, p))
                    sum += p.x * p.x + p.y * p.y;
            }
        }
        aPowers[i] = sum;
    }
}

// The curve's allocated size decides how many points are computed. The powers go in unscaled, as
// sums of squared magnitudes.
void TKPSystemBase::Calc_Pressure_SideView(TLynSPTypes aSPType, TLynVenueInterSectionVert* aVIS,
                                           TList* aInterSections, TCurveDataGraph* aCD) const
{
    if (aVIS == nullptr || aCD == nullptr) return;
    const int32_t n = aCD->Get_NumPoints_Allocated();
    // Thrown before any point is added, so the curve is left as it was.
    if (n < 2) throw ERangeError();
    std::vector<T3Vector> points;
    std::vector<double> absc, powers;
    SideViewCutPoints(*aVIS, n, points, absc);
    Calc_SideViewPowers(aSPType, points, aVIS, aInterSections, powers);
    for (int32_t i = 0; i < n; ++i) aCD->Point_Add(absc[size_t(i)], powers[size_t(i)], 0);
    aCD->Check_Curve();
    // Smoothing comes last because it works on neighbouring values and needs the complete curve.
    SmoothCurve5Point(*aCD);
}

// Computes the squared pressure magnitude over frequency at one point of the side-view plane.
// Returns true as soon as one frequency has yielded a pressure, even if others failed.
bool TKPSystemBase::Calc_Pressure_SPP(const T2Vector& aSidePos, int32_t aNf, const TMinMaxRec& afRange,
                                      TList* aInterSections, std::vector<double>& aFrequs,
                                      std::vector<double>& aResponse) const
{
    const int32_t n = std::max(aNf, 0);
    // Both lists get their length and zeros before the draw element is tested, so a false return
    // still leaves aNf entries in each.
    aFrequs.assign(size_t(n), 0.0);
    aResponse.assign(size_t(n), 0.0);
    const TKPDrawElement* draw = Get_DrawElement();
    if (draw == nullptr) return false;
    const T3Vector P = draw->SideViewToGlobal(aSidePos);
    bool any = false;
    for (int32_t i = 0; i < n; ++i) {
        // The axis is logarithmic: equal index steps are equal frequency ratios.
        const double f = AxisIndexToValue(i, n, dat_log, afRange.min, afRange.max);
        aFrequs[size_t(i)] = f;
        Complex p{};
        if (Calc_Pressure(f, P, true, nullptr, nullptr, nullptr, 0, sp_SPL, nullptr, aInterSections, p)) any = true;
        aResponse[size_t(i)] = p.x * p.x + p.y * p.y;
    }
    return any;
}

// Builds the level map as 40 curves of 50 points, one curve per height, all sharing the same x
// values.
void TKPSystemBase::Calc_Pressure_SideViewContour(const TMinMaxRec& axRange, const TMinMaxRec& ayRange,
                                                  TLynSPTypes aSPType, TList* aInterSections, TWGraph_Base*,
                                                  TCurveDataListGraph* aCurveDataList) const
{
    if (aCurveDataList == nullptr) return;
    constexpr int32_t rows = 40, columns = 50;
    aCurveDataList->Clear();
    aCurveDataList->Create_SharedCurves(
        MakeCreateSharedCurveRecDomain(columns, rows, dom_Other, dbl_Power, false, ut_SCI, ut_Pressure));
    const TKPDrawElement* draw = Get_DrawElement();
    std::vector<T3Vector> points(size_t(rows * columns));
    std::vector<double> xs(columns), ys(rows);
    for (int32_t i = 0; i < columns; ++i) xs[size_t(i)] = AxisIndexToValueRange(i, columns, dat_lin, axRange);
    for (int32_t j = 0; j < rows; ++j) {
        ys[size_t(j)] = AxisIndexToValueRange(j, rows, dat_lin, ayRange);
        for (int32_t i = 0; i < columns; ++i) {
            const T2Vector q{xs[size_t(i)], ys[size_t(j)]};
            // Points are stored row by row at j * columns + i, so row 2, column 3 is entry 103.
            // The loop that fills the curves relies on the same order.
            points[size_t(j * columns + i)] = draw != nullptr ? draw->SideViewToGlobal(q) : T3Vector{q.x, 0, q.y};
        }
    }
    std::vector<double> powers;
    // Without a draw element the map is still filled in full, with powers of 0.
    if (draw != nullptr) Calc_SideViewPowers(aSPType, points, nullptr, aInterSections, powers);
    else powers.assign(points.size(), 0.0);
    for (int32_t j = 0; j < rows; ++j) {
        TCurveDataGraph* cd = aCurveDataList->Get_Curve(j);
        // The height of a row is kept as its curve's axis value, as the points themselves carry
        // just x and power.
        cd->Set_yAxisOrgValue(ys[size_t(j)]);
        for (int32_t i = 0; i < columns; ++i) cd->Point_Add(xs[size_t(i)], powers[size_t(j * columns + i)], 0);
    }
    aCurveDataList->Check_Curves();
}

// A null source gives false, since the cast of a null pointer is null.
bool IsDragObj_System(const TObject* aSource)
{
    return dynamic_cast<const TKPDragObj_System*>(aSource) != nullptr;
}
