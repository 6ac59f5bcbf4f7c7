/*
 * Gathers the statistics of a map over several planes in two passes. The first pass fills the
 * classes, total area, value sum, range and count from every plane's mesh; the second needs the
 * finished mean to sum the squared deviations. The text functions only format the result.
 */
#include "KP_VenueHistogram.h"

#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemBase.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Strings.h"

#include <cmath>

std::vector<std::pair<double, double>> TKPVenueHistogram::Shares() const
{
    std::vector<std::pair<double, double>> out;
    // The negated test also stops a total area that is not a number. A class of 25 in a total of
    // 200 gives 12.5.
    if (IsEmpty() || !(TotalArea > 0)) return out;
    for (const TKPHistogramRec& c : Classes) out.emplace_back(c.Bin, 100 * c.Value / TotalArea);
    return out;
}

TKPVenueHistogram CalcVenueHistogram(TKPContourAnalysisTypes aAnalysisType,
                                     const std::vector<TKPVenueItemBase*>& aVenueItems)
{
    TKPVenueHistogram h;
    double start = 0;
    Init_HistogramClasses(static_cast<int>(aAnalysisType), h.Classes, start, h.ClassWidth);
    double meanSum = 0;
    for (const TKPVenueItemBase* item : aVenueItems)
        item->Get_VenueContours().Precalc_Statistics(h.ClassWidth, h.Classes, h.TotalArea, meanSum, h.Range,
                                                     h.Count);
    if (h.Count == 0) {
        // Replaces the start values of the range, which no element has narrowed.
        h.Range = {0, 0};
        return h;
    }
    // Each element counts once here whatever its size, while Shares weighs by area.
    h.Mean = meanSum / h.Count;
    double sum = 0;
    for (const TKPVenueItemBase* item : aVenueItems) item->Get_VenueContours().Precalc_StdDev(h.Mean, sum);
    // Divides by n - 1, the sample deviation, hence the separate answer for one element.
    h.StdDev = h.Count > 1 ? std::sqrt(sum / (h.Count - 1)) : 0;
    return h;
}

QString VenueHistogramHeader(TKPContourAnalysisTypes aAnalysisType)
{
    switch (aAnalysisType) {
    case cat_DirectSound: return ResStr(VenueStr::SHistogramSPL);
    case cat_ArrivalTime_Tops:
    case cat_ArrivalTime_Subs: return ResStr(VenueStr::SHistogramCoherency);
    default: return ResStr(VenueStr::SHistogramCaption);
    }
}

QString VenueHistogramText(const TKPContourParamRec& aParam, const TKPVenueHistogram& aHistogram)
{
    const TKPVenueHistogram& h = aHistogram;
    switch (aParam.AnalysisType) {
    case cat_DirectSound:
        return Format(ResStr(VenueStr::SHistogramTextSPL),
                      {h.Mean, h.StdDev, h.Range.min, h.Range.max, ContourParamLegendStr(aParam)});
    case cat_ArrivalTime_Tops:
    case cat_ArrivalTime_Subs:
        return Format(ResStr(VenueStr::SHistogramTextCoherency), {h.Mean, h.StdDev, h.Range.min, h.Range.max});
    default: return {};
    }
}
