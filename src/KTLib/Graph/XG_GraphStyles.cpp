#include "XG_GraphStyles.h"

#include "XG_Filer.h"

#include "Platform/CheckedInt.h"
#include "W_Stream.h"
#include "XG_Style_Contours.h"

#include <QImage>
#include <QPicture>

TGraphStyle_Layout::TGraphStyle_Layout(const QString& aName)
    : FContours(std::make_unique<TStyleContours>()), FID(NewUniqueID()), FStylename(aName)
{
    FUserIcons.Stream1 = &FIconStream1;
    FUserIcons.Stream2 = &FIconStream2;
}

TGraphStyle_Layout::~TGraphStyle_Layout() = default;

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
    FContours->Init();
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

int32_t TGraphStyle_Layout::Get_FontSize(TGraphLegendTypes aLegendType) const
{
    if (aLegendType == glg_Numbers) return FFont.Size;
    return CheckedAdd<int32_t>(FFont.Size, FFont.Fonts[aLegendType].SizeDiff);
}

void TGraphStyle_Layout::Copy_GraphType(TGraphTypes aSource, TGraphTypes aTarget)
{
    if (aSource == aTarget) return;
    if (aSource != gt_Ballon && aTarget != gt_Ballon) FGrid.GridStyles[aTarget] = FGrid.GridStyles[aSource];

    // legend formats: the x and left value (z) format of the source
    TStyleLegendsRec& L = FLegends;
    auto valueFormat = [&L](TGraphTypes t) -> TGraphLegendFormatRec& {
        switch (t) {
        case gt_Cartesian: return L.Cartesian.zLAxis;
        case gt_Polar: return L.Polar.zLAxis;
        case gt_Contour: return L.Contour.zAxis;
        default: return L.Ballon.zAxis;
        }
    };
    TStyleDefRangeRec& D = FDefRange;
    auto valueRange = [&D](TGraphTypes t) -> TStyleRangeRec& {
        switch (t) {
        case gt_Cartesian: return D.Cartesian.zLAxis;
        case gt_Polar: return D.Polar.zLAxis;
        case gt_Contour: return D.Contour.zAxis;
        default: return D.Ballon.zAxis;
        }
    };
    const bool curveS = aSource == gt_Cartesian || aSource == gt_Polar;
    const bool curveT = aTarget == gt_Cartesian || aTarget == gt_Polar;
    if (curveS && curveT) {
        // between the two curve graphs both value axes move
        TStyleLegendCartesianRec& fs = aSource == gt_Cartesian ? L.Cartesian : L.Polar;
        TStyleLegendCartesianRec& ft = aTarget == gt_Cartesian ? L.Cartesian : L.Polar;
        ft.zLAxis = fs.zLAxis;
        ft.zRAxis = fs.zRAxis;
        TStyleRangeRec& rsL = aSource == gt_Cartesian ? D.Cartesian.zLAxis : D.Polar.zLAxis;
        TStyleRangeRec& rsR = aSource == gt_Cartesian ? D.Cartesian.zRAxis : D.Polar.zRAxis;
        TStyleRangeRec& rtL = aTarget == gt_Cartesian ? D.Cartesian.zLAxis : D.Polar.zLAxis;
        TStyleRangeRec& rtR = aTarget == gt_Cartesian ? D.Cartesian.zRAxis : D.Polar.zRAxis;
        rtL = rsL;
        rtR = rsR;
        return;
    }
    valueFormat(aTarget) = valueFormat(aSource);
    valueRange(aTarget) = valueRange(aSource);
    // the x formats move between the Cartesian, polar and contour graphs
    // (not to or from the balloon); the x default ranges between the
    // Cartesian and the contour graph only
    auto xFormat = [&L](TGraphTypes t) -> TGraphLegendFormatRec* {
        switch (t) {
        case gt_Cartesian: return &L.Cartesian.xAxis;
        case gt_Polar: return &L.Polar.xAxis;
        case gt_Contour: return &L.Contour.xAxis;
        default: return nullptr;
        }
    };
    const bool contourPair = (aSource == gt_Contour && curveT) || (aTarget == gt_Contour && curveS);
    if (contourPair) {
        *xFormat(aTarget) = *xFormat(aSource);
        if (aSource == gt_Cartesian || aTarget == gt_Cartesian) {
            TStyleRangeRec& xs = aSource == gt_Cartesian ? D.Cartesian.xAxis : D.Contour.xAxis;
            TStyleRangeRec& xt = aTarget == gt_Cartesian ? D.Cartesian.xAxis : D.Contour.xAxis;
            xt = xs;
        }
    }
}

void TGraphStyle_Layout::Assign(const TGraphStyle_Layout& Source, bool aPreserveAdmin)
{
    if (&Source == this) return;
    auto& src = const_cast<TGraphStyle_Layout&>(Source);
    src.FPreserveAdminOnStreaming = aPreserveAdmin;
    FPreserveAdminOnStreaming = aPreserveAdmin;
    const TStyleOldAxisCompatibilityRec comp = FCompatibility;
    try {
        auto S = TWStreamer::Create_Memory();
        S->WriteBegin(1);
        Source.StreamWriter(*S);
        S->WriteEnd();
        S->Reset();
        S->ReadBegin(1);
        StreamReader(*S);
        S->ReadEnd();
    } catch (...) {
        src.FPreserveAdminOnStreaming = false;
        FPreserveAdminOnStreaming = false;
        FCompatibility = comp;
        throw;
    }
    src.FPreserveAdminOnStreaming = false;
    FPreserveAdminOnStreaming = false;
    FCompatibility = comp;
}

namespace {

/// The graphic of a stored icon; false when the bytes are not one.
bool LoadIconGraphic(TMemoryStream& aStream, TUserIconFormatTypes aFormat, TGraphPicture& aPic)
{
    const QByteArray bytes = aStream.Bytes();
    if (aFormat == uif_Wmf) {
        // vector icons are kept as the library's own vector pictures
        QPicture p;
        p.setData(bytes.constData(), static_cast<uint>(bytes.size()));
        if (p.isNull()) return false;
        aPic.Metafile = p;
        return true;
    }
    const char* fmt = aFormat == uif_Bmp ? "BMP" : aFormat == uif_Icon ? "ICO" : aFormat == uif_Jpeg ? "JPG" : "PNG";
    QImage img;
    if (!img.loadFromData(bytes, fmt) || img.isNull()) return false;
    aPic.Bitmap = img;
    return true;
}

} // namespace

void TGraphStyle_Layout::Setup_UserIcons(TGraphPicture& aPic1, TGraphPicture& aPic2)
{
    aPic1 = TGraphPicture();
    aPic2 = TGraphPicture();
    struct Icon
    {
        TMemoryStream* Stream;
        TUserIconFormatTypes* Format;
        TGraphPicture* Pic;
    };
    try {
        for (const Icon& i : {Icon{FUserIcons.Stream1, &FUserIcons.IconFormat1, &aPic1},
                              Icon{FUserIcons.Stream2, &FUserIcons.IconFormat2, &aPic2}}) {
            if (!i.Stream || i.Stream->Size() == 0) continue;
            if (*i.Format < uif_Bmp || *i.Format > uif_Png) {
                *i.Format = uif_Unknown;
                continue;
            }
            if (!LoadIconGraphic(*i.Stream, *i.Format, *i.Pic)) throw Exception(QStringLiteral("icon"));
        }
    } catch (...) {
        aPic1 = TGraphPicture();
        aPic2 = TGraphPicture();
    }
}

void TGraphStyle_Layout::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(2);
    if (!FPreserveAdminOnStreaming) {
        S.WriteID(FID);
        S.WriteType(gst_Layout);
        S.WriteDummyBytes(4);
        S.WriteString(FStylename);
        S.WriteString(FAncestorName);
        S.WriteString(FPrevStyleName);
        S.WriteString(FNodePath);
        S.WriteString(FOldStyleName);
    }
    S.WriteEnd();

    // the legacy record tells older readers the settings they know
    TStyleOldLayoutRec old;
    InitOldLayoutRec(old);
    GridStyleToOldLayout(FGrid, old);
    LegendsToOldLayout(FLegends, old);
    RangeLevelToOldLayout(FRangeLevel, old);

    S.WriteBegin(3);
    WriteStyleGridStyleRec(S, FGrid);
    WriteOldLayoutRec(S, old);
    WriteStyleSpacingRec(S, FSpacing);
    WriteStyleGraphFontRec(S, FFont);
    WriteStyleBallonRec(S, FBallon);
    WriteStyleCurveRec(S, FCurves);
    FContours->StreamWriter(S);
    WriteUserIconsRec(S, FUserIcons);
    WriteStyleLegendsRec(S, FLegends);
    WriteStyleDefRangeRec(S, FDefRange);
    WriteStyleRangeLevelRec(S, FRangeLevel);
    WritePlaceholderBlock8(S);
    S.WriteEnd();
}

void TGraphStyle_Layout::StreamReader(TWStreamer& S)
{
    const int32_t vb = S.ReadBegin(2);
    if (!FPreserveAdminOnStreaming) {
        int64_t id = FID;
        S.ReadID(id);
        uint32_t kind = gst_Layout;
        S.ReadCardinal(kind);
        S.ReadDummyBytes(4);
        S.ReadString(FStylename);
        S.ReadString(FAncestorName);
        S.ReadString(FPrevStyleName);
        S.ReadString(FNodePath);
        S.ReadString(FOldStyleName, 2);
        if (vb <= 1) FOldStyleName = FStylename;
        FID = LoadedUniqueID(id);
    }
    S.ReadEnd();

    TStyleOldLayoutRec old;
    InitOldLayoutRec(old);
    const int32_t v = S.ReadBegin(3);
    ReadStyleGridStyleRec(S, FGrid);
    ReadOldLayoutRec(S, old);
    ReadStyleSpacingRec(S, FSpacing);
    ReadStyleGraphFontRec(S, FFont);
    ReadStyleBallonRec(S, FBallon);
    ReadStyleCurveRec(S, FCurves);
    FContours->StreamReader(S);
    ReadUserIconsRec(S, FUserIcons);
    if (v >= 2) {
        ReadStyleLegendsRec(S, FLegends);
        ReadStyleDefRangeRec(S, FDefRange);
        ReadStyleRangeLevelRec(S, FRangeLevel);
    }
    if (v >= 3) ReadPlaceholderBlock8(S);
    S.ReadEnd();
    if (v <= 1) {
        OldLayoutToGridStyle(old, FGrid);
        OldLayoutToLegends(old, FLegends);
        OldLayoutToRangeLevel(old, FRangeLevel);
        OldLayoutToAxisCompatibility(old, FCompatibility);
    }
}
