#pragma once

// The distribution of a computed map over the audience planes: the share of
// audience area in each value class, mean, standard deviation and range of
// the element values, the header and the text the histogram window shows.

#include "KP_Utils.h"

#include <QString>

#include <vector>

class TKPVenueItemBase;

struct TKPVenueHistogram
{
    THistogramArr Classes;   ///< class centre and the area in it
    double ClassWidth = 0;
    double TotalArea = 0;    ///< area of every counted element
    double Mean = 0;
    double StdDev = 0;
    TMinMaxRec Range;
    int32_t Count = 0;       ///< elements with a value above 0

    bool IsEmpty() const { return Count == 0; }
    /// x = class centre, y = 100 x class area / total area; none when empty.
    std::vector<std::pair<double, double>> Shares() const;
};

/// The statistics of the planes' result meshes for the analysis type; one
/// element has deviation 0.
TKPVenueHistogram CalcVenueHistogram(TKPContourAnalysisTypes aAnalysisType,
                                     const std::vector<TKPVenueItemBase*>& aVenueItems);

/// "Histogram of SPL Values", "Histogram of Time Coherency Values" or "Histogram".
QString VenueHistogramHeader(TKPContourAnalysisTypes aAnalysisType);
/// The statistics as the window's text (empty for other analyses).
QString VenueHistogramText(const TKPContourParamRec& aParam, const TKPVenueHistogram& aHistogram);
