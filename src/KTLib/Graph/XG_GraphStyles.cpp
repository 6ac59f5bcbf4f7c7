#include "XG_GraphStyles.h"

const TGraphLegendFormatRec* TGraphStyle_Layout::LegendSlot(TGraphTypes aGraphType,
                                                            TGraphAxisTypes aGraphAxisType) const
{
    switch (aGraphType) {
    case gt_Cartesian:
    case gt_Polar: {
        const TStyleLegendCartesianRec& r = aGraphType == gt_Cartesian ? FLegends.Cartesian : FLegends.Polar;
        switch (aGraphAxisType) {
        case gar_xAxis: return &r.xAxis;
        case gar_zLAxis: return &r.zLAxis;
        case gar_zRAxis: return &r.zRAxis;
        default: return nullptr;
        }
    }
    case gt_Contour:
    case gt_Ballon: {
        const TStyleLegendContourRec& r = aGraphType == gt_Contour ? FLegends.Contour : FLegends.Ballon;
        switch (aGraphAxisType) {
        case gar_xAxis: return &r.xAxis;
        case gar_yAxis: return &r.yAxis;
        case gar_zAxis: return &r.zAxis;
        default: return nullptr;
        }
    }
    }
    return nullptr;
}

void TGraphStyle_Layout::Get_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType,
                                          TGraphLegendFormatRec& aFormat) const
{
    aFormat = TGraphLegendFormatRec{};
    if (const TGraphLegendFormatRec* slot = LegendSlot(aGraphType, aGraphAxisType)) aFormat = *slot;
}

void TGraphStyle_Layout::Set_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType,
                                          const TGraphLegendFormatRec& aFormat)
{
    if (const TGraphLegendFormatRec* slot = LegendSlot(aGraphType, aGraphAxisType))
        *const_cast<TGraphLegendFormatRec*>(slot) = aFormat;
}
