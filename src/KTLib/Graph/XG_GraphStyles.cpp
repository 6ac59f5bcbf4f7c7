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

void TGraphStyle_Layout::Init_Base()
{
    InitStyleGridStyleRec(FGrid);
    InitStyleLegendsRec(FLegends);
    InitStyleRangeLevelRec(FRangeLevel);
    InitStyleSpacingRec(FSpacing);
    InitStyleGraphFontRec(FFont);
    InitStyleCurveRec(FCurves);
    InitStyleDefRangeRec(FDefRange);
    FCompatibility = TStyleOldAxisCompatibilityRec{};
}

void TGraphStyle_Layout::Get_DefaultRangeAxis(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType,
                                              TStyleRangeRec& aRec) const
{
    const TStyleRangeRec* r = nullptr;
    switch (aGraphType) {
    case gt_Cartesian:
        if (aGraphAxisType == gar_xAxis) r = &FDefRange.Cartesian.xAxis;
        else if (aGraphAxisType == gar_zLAxis) r = &FDefRange.Cartesian.zLAxis;
        else if (aGraphAxisType == gar_zRAxis) r = &FDefRange.Cartesian.zRAxis;
        break;
    case gt_Polar:
        if (aGraphAxisType == gar_zLAxis) r = &FDefRange.Polar.zLAxis;
        else if (aGraphAxisType == gar_zRAxis) r = &FDefRange.Polar.zRAxis;
        break;
    case gt_Contour:
    case gt_Ballon: {
        const TStyleDefRangeContourRec& c = aGraphType == gt_Contour ? FDefRange.Contour : FDefRange.Ballon;
        if (aGraphAxisType == gar_xAxis) r = &c.xAxis;
        else if (aGraphAxisType == gar_yAxis) r = &c.yAxis;
        else if (aGraphAxisType == gar_zAxis) r = &c.zAxis;
        break;
    }
    }
    if (r) aRec = *r;
}

void TGraphStyle_Layout::Get_DefaultIsoGrid(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType,
                                            TIsoGridRec& aRec) const
{
    switch (aGraphType) {
    case gt_Cartesian:
        if (aGraphAxisType == gar_zLAxis) aRec = FDefRange.Cartesian.Iso_zLAxis;
        else if (aGraphAxisType == gar_zRAxis) aRec = FDefRange.Cartesian.Iso_zRAxis;
        break;
    case gt_Contour:
        if (aGraphAxisType == gar_yAxis) aRec = FDefRange.Contour.Iso_yAxis;
        break;
    case gt_Ballon:
        if (aGraphAxisType == gar_yAxis) aRec = FDefRange.Ballon.Iso_yAxis;
        break;
    default: break;
    }
}
