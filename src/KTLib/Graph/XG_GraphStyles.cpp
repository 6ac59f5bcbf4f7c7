/*
 * Graph styles keep their settings, names and link to an ancestor style here, and stream, copy and
 * merge them. The base class writes identity and names in a block of its own, and the picture and
 * layout styles append theirs, so readers must follow the writers' order exactly. Assign copies a
 * style by streaming it through memory, which makes the streaming code the copying code as well. A
 * style also holds a private copy of its ancestor as last seen, and Assign_NewAncestor passes it
 * to Assign_Compare together with the new ancestor. The layout style further answers lookups by
 * graph type and axis.
 */
#include "XG_GraphStyles.h"

#include "XG_Filer.h"

#include "Platform/CheckedInt.h"
#include "W_ProcsCanvas.h"
#include "W_Stream.h"
#include "XG_Style_Contours.h"

#include <QImage>
#include <QPicture>

// ================================================================ base

TGraphStyle_Base::TGraphStyle_Base(TGraphStyleTypes aStyleType, const QString& aName)
    : TGraphItemBase(gi_Style, nullptr), FID(NewUniqueID()), FStylename(aName), FStyleType(aStyleType)
{
}

TGraphStyle_Base::~TGraphStyle_Base() = default;

void TGraphStyle_Base::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(2);
    // With the flag set the block is still written, but empty. The reader must run with the same
    // flag, or it would look for fields that are not there; Assign sets it on both styles.
    if (!FPreserveAdminOnStreaming) {
        S.WriteID(FID);
        S.WriteType(FStyleType);
        S.WriteDummyBytes(4);
        S.WriteString(FStylename);
        S.WriteString(FAncestorName);
        S.WriteString(FPrevStyleName);
        S.WriteString(FNodePath);
        S.WriteString(FOldStyleName);
    }
    S.WriteEnd();
}

void TGraphStyle_Base::StreamReader(TWStreamer& S)
{
    const int32_t vb = S.ReadBegin(2);
    if (!FPreserveAdminOnStreaming) {
        // The id goes into a local and reaches FID after the other fields, through LoadedUniqueID.
        // If a read throws midway, the style keeps its old id.
        int64_t id = FID;
        S.ReadID(id);
        uint32_t kind = FStyleType; // the kind is the class's own
        S.ReadCardinal(kind);
        // Matches the four filler bytes of StreamWriter; leaving them out would shift the strings
        // that follow.
        S.ReadDummyBytes(4);
        S.ReadString(FStylename);
        S.ReadString(FAncestorName);
        S.ReadString(FPrevStyleName);
        S.ReadString(FNodePath);
        S.ReadString(FOldStyleName, 2);
        // For a block of version 1 the style's own name stands in.
        if (vb <= 1) FOldStyleName = FStylename;
        FID = LoadedUniqueID(id);
    }
    S.ReadEnd();
}

// Handles the names alone; the derived classes call it first and then merge their settings. FID
// and FStyleType stay as they are, even when the names are taken over.
void TGraphStyle_Base::Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames)
{
    (void)Old;
    if (KeepNames) return;
    FStylename = Source.FStylename;
    FNodePath = Source.FNodePath;
    FAncestorName = Source.FAncestorName;
    // Both earlier names are set to the new one, so the style starts with no renaming on record.
    FOldStyleName = FPrevStyleName = FStylename;
}

// Goes through the virtual StreamWriter and StreamReader, so a field added to a derived style is
// copied once it is streamed. A source of another kind is ignored without an error, since its
// blocks would not fit this reader. With aPreserveAdmin the target keeps its own id, names and
// ancestor name.
void TGraphStyle_Base::Assign(const TGraphStyle_Base& Source, bool aPreserveAdmin)
{
    if (&Source == this || Source.FStyleType != FStyleType) return;
    // StreamWriter takes the flag from the source object, so a const source is changed for the
    // time of the copy and must not be streamed elsewhere meanwhile.
    auto& src = const_cast<TGraphStyle_Base&>(Source);
    src.FPreserveAdminOnStreaming = aPreserveAdmin;
    FPreserveAdminOnStreaming = aPreserveAdmin;
    try {
        auto S = TWStreamer::Create_Memory();
        // A derived style writes several blocks in a row; this outer one holds them together.
        S->WriteBegin(1);
        Source.StreamWriter(*S);
        S->WriteEnd();
        S->Reset();
        S->ReadBegin(1);
        StreamReader(*S);
        S->ReadEnd();
    } catch (...) {
        // A flag left set would make the next save of that style drop its id and names. The target
        // may be partly read when the exception goes on to the caller.
        src.FPreserveAdminOnStreaming = false;
        FPreserveAdminOnStreaming = false;
        throw;
    }
    src.FPreserveAdminOnStreaming = false;
    FPreserveAdminOnStreaming = false;
}

// Name and copy are dropped together, so the style does not name an ancestor it has no copy of.
void TGraphStyle_Base::ResetAncestor()
{
    FAncestorName.clear();
    FAnchestorStyle.reset();
}

// Makes a full copy, so later edits of the ancestor do not reach it and can be told from the state
// seen here. The old copy is freed first, so aAncStyle must not be that copy itself.
void TGraphStyle_Base::Create_OrgAncStyle(const TGraphStyle_Base* aAncStyle)
{
    FAnchestorStyle.reset();
    if (!aAncStyle) {
        ResetAncestor();
        return;
    }
    auto a = NewOfKind();
    a->Assign(*aAncStyle, false);
    // Stored after Assign has succeeded; if it throws, the style has no ancestor copy rather than
    // a half-filled one.
    FAnchestorStyle = std::move(a);
}

void TGraphStyle_Base::Assign_OrgAncStyle(const TGraphStyle_Base* aOrgAncStyle)
{
    if (!aOrgAncStyle) {
        ResetAncestor();
        return;
    }
    // An existing copy is refilled in place, so the object stays the same; a new one is made when
    // there is none.
    if (!FAnchestorStyle) Create_OrgAncStyle(aOrgAncStyle);
    else FAnchestorStyle->Assign(*aOrgAncStyle, false);
}

// Moves the style to a new ancestor while its own id and names stay. An ancestor of another kind
// cuts the link and leaves the settings as they are.
void TGraphStyle_Base::Assign_NewAncestor(const TGraphStyle_Base& NewAnchestor)
{
    if (NewAnchestor.FStyleType != FStyleType) {
        ResetAncestor();
        return;
    }
    // Needs the copy of the old ancestor, so it must run before Assign_OrgAncStyle overwrites it.
    // HasAncestor must not be true without a copy, as it is dereferenced here.
    if (HasAncestor()) Assign_Compare(NewAnchestor, *FAnchestorStyle, true);
    else Assign(NewAnchestor, true);
    // From now on the new ancestor is the state that the next change is compared with.
    Assign_OrgAncStyle(&NewAnchestor);
    FAncestorName = NewAnchestor.FStylename;
}

// ================================================================ picture style

TGraphStyle_Picture::TGraphStyle_Picture(const QString& aName) : TGraphStyle_Base(gst_Picture, aName) {}

// The picture block follows the base block and is not nested in it; StreamReader relies on that
// order.
void TGraphStyle_Picture::StreamWriter(TWStreamer& S) const
{
    TGraphStyle_Base::StreamWriter(S);
    S.WriteBegin(1);
    WriteCopyPicRec(S, FPic);
    S.WriteEnd();
}

void TGraphStyle_Picture::StreamReader(TWStreamer& S)
{
    TGraphStyle_Base::StreamReader(S);
    S.ReadBegin(1);
    ReadCopyPicRec(S, FPic);
    S.ReadEnd();
}

void TGraphStyle_Picture::Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames)
{
    TGraphStyle_Base::Assign_Compare(Source, Old, KeepNames);
    const auto* src = dynamic_cast<const TGraphStyle_Picture*>(&Source);
    const auto* old = dynamic_cast<const TGraphStyle_Picture*>(&Old);
    // If either style is not a picture style the picture stays unchanged, although the base call
    // may already have taken over the names.
    if (src && old) AssignCompareCopyPicRec(src->FPic, old->FPic, true, FPic);
}

// ================================================================ layout style

TGraphStyle_Layout::TGraphStyle_Layout(const QString& aName)
    : TGraphStyle_Base(gst_Layout, aName), FContours(std::make_unique<TStyleContours>())
{
    // The icon record points at streams that are members of this object. Copying the record whole
    // from another style would leave it pointing into that one.
    FUserIcons.Stream1 = &FIconStream1;
    FUserIcons.Stream2 = &FIconStream2;
}

// Defined here because the contours are held by a unique pointer, which needs the complete
// TStyleContours to delete it.
TGraphStyle_Layout::~TGraphStyle_Layout() = default;

// The single mapping from graph type and axis to a stored format, shared by Get_LegendFormat and
// Set_LegendFormat. It returns null where the graph has no such axis, for instance gar_yAxis on a
// Cartesian graph. The pointer leads into this style and is valid as long as the style lives.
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
    // Cleared first, so an axis without a slot yields a default format and not what the caller had
    // in aFormat.
    aFormat = TGraphLegendFormatRec{};
    if (const TGraphLegendFormatRec* slot = LegendSlot(aGraphType, aGraphAxisType)) aFormat = *slot;
}

void TGraphStyle_Layout::Set_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType,
                                          const TGraphLegendFormatRec& aFormat)
{
    // LegendSlot is const, but this method is not, so taking the const away writes to an object
    // that may be changed. A pair without a slot is ignored.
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
    FContours->Init();
}

void TGraphStyle_Layout::Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames)
{
    TGraphStyle_Base::Assign_Compare(Source, Old, KeepNames);
    const auto* src = dynamic_cast<const TGraphStyle_Layout*>(&Source);
    const auto* old = dynamic_cast<const TGraphStyle_Layout*>(&Old);
    // Settings of another kind cannot be merged; the names may have been taken over by then.
    if (!src || !old) return;
    AssignCompareStyleGridStyleRec(src->FGrid, old->FGrid, true, FGrid);
    AssignCompareStyleLegendsRec(src->FLegends, old->FLegends, true, FLegends);
    AssignCompareStyleSpacingRec(src->FSpacing, old->FSpacing, true, FSpacing);
    AssignCompareStyleGraphFontRec(src->FFont, old->FFont, true, FFont);
    AssignCompareStyleCurveRec(src->FCurves, old->FCurves, true, FCurves);
    FContours->Assign_Compare(*src->FContours, *old->FContours, true);
    AssignCompareUserIconsRec(src->FUserIcons, old->FUserIcons, true, FUserIcons);
    // These two records are passed without their counterpart in Old, so there is no comparison
    // that could keep a value changed in this style.
    CopyStyleRangeLevelRec(src->FRangeLevel, FRangeLevel);
    CopyStyleDefRangeRec(src->FDefRange, FDefRange);
}

// Compares settings, not identity: names, id, ancestor and the compatibility record do not count.
// A style of another kind is never equal.
bool TGraphStyle_Layout::HasSameValues(const TGraphStyle_Base& aStyle) const
{
    const auto* o = dynamic_cast<const TGraphStyle_Layout*>(&aStyle);
    return o && SameStyleGridStyleRec(FGrid, o->FGrid) && SameStyleLegendsRec(FLegends, o->FLegends) &&
           SameStyleRangeLevelRec(FRangeLevel, o->FRangeLevel) && SameStyleDefRangeRec(FDefRange, o->FDefRange) &&
           SameStyleSpacingRec(FSpacing, o->FSpacing) && SameStyleGraphFontRec(FFont, o->FFont) &&
           SameStyleCurveRec(FCurves, o->FCurves) && SameStyleBallonRec(FBallon, o->FBallon) &&
           SameUserIconsRec(FUserIcons, o->FUserIcons) && FContours->HasSameValues(*o->FContours);
}

TGraphDefRangeSet TGraphStyle_Layout::Get_DefRangeSet(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType) const
{
    TStyleRangeRec r;
    // Emptied beforehand because Get_DefaultRangeAxis leaves the record alone where there is no
    // default range, as for the x axis of a polar graph.
    r.DefRangeSet = TGraphDefRangeSet{};
    Get_DefaultRangeAxis(aGraphType, aGraphAxisType, r);
    return r.DefRangeSet;
}

void TGraphStyle_Layout::IsSpecified_Legend(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, bool& aHasLegend,
                                            bool& aHasUnits) const
{
    TGraphLegendFormatRec f;
    Get_LegendFormat(aGraphType, aGraphAxisType, f);
    aHasLegend = !f.LegendStr.isEmpty();
    // ut_SCI counts as no unit chosen.
    aHasUnits = f.DeciUnits.U != ut_SCI;
}

int32_t TGraphStyle_Layout::Get_Spacer() const { return MarginUnitsToPixels(FSpacing.Units, FSpacing.Spacer); }

// The rectangle is used as four separate margins in the order left, top, right, bottom, not as an
// area. They share the unit of FSpacing, so changing Units rescales them together.
TIntRect TGraphStyle_Layout::Get_Space() const
{
    const TMarginUnitTypes u = FSpacing.Units;
    return {MarginUnitsToPixels(u, FSpacing.NumLegLeft), MarginUnitsToPixels(u, FSpacing.Top),
            MarginUnitsToPixels(u, FSpacing.NumLegRight), MarginUnitsToPixels(u, FSpacing.Bottom)};
}

int32_t TGraphStyle_Layout::Get_LevelLegendWidth() const
{
    return MarginUnitsToPixels(FSpacing.Units, FSpacing.ContourLevelLegendWidth);
}

// Writes aRec only where a default range exists, so callers must fill it beforehand, as
// Get_DefRangeSet does. The polar graph offers none for its x axis.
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

// Iso grids exist for the two value axes of the Cartesian graph and for the y axis of the contour
// and balloon graphs; otherwise aRec keeps the caller's value.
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
    // The other texts store a difference from the size of the numbers, so changing FFont.Size
    // moves them all. Size 10 with a SizeDiff of -2 gives 8. aLegendType is used as an index and
    // must lie within Fonts.
    return CheckedAdd<int32_t>(FFont.Size, FFont.Fonts[aLegendType].SizeDiff);
}

void TGraphStyle_Layout::Copy_GraphType(TGraphTypes aSource, TGraphTypes aTarget)
{
    if (aSource == aTarget) return;
    // The balloon graph takes no part in copying grid styles, neither as source nor as target.
    if (aSource != gt_Ballon && aTarget != gt_Ballon) FGrid.GridStyles[aTarget] = FGrid.GridStyles[aSource];

    // legend formats: the x and left value (z) format of the source
    TStyleLegendsRec& L = FLegends;
    // Returns a reference, so the same lookup serves for reading the source and for writing the
    // target.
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
        // Leaves before the x axis is looked at, so from Cartesian to polar or back the x format
        // and x range of the target stay.
        return;
    }
    // At least one side has a single value axis here, which is paired with the left axis of a
    // curve graph. Copying contour to Cartesian therefore writes zLAxis and leaves zRAxis as it
    // was.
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
    // True when one side is the contour graph and the other a curve graph. Neither is the balloon
    // then, so xFormat cannot return null below.
    const bool contourPair = (aSource == gt_Contour && curveT) || (aTarget == gt_Contour && curveS);
    if (contourPair) {
        *xFormat(aTarget) = *xFormat(aSource);
        // Contour to polar stops here with the x format copied and no x range moved.
        if (aSource == gt_Cartesian || aTarget == gt_Cartesian) {
            // With one side Cartesian the other can only be the contour graph, so two choices are
            // enough.
            TStyleRangeRec& xs = aSource == gt_Cartesian ? D.Cartesian.xAxis : D.Contour.xAxis;
            TStyleRangeRec& xt = aTarget == gt_Cartesian ? D.Cartesian.xAxis : D.Contour.xAxis;
            xt = xs;
        }
    }
}

void TGraphStyle_Layout::Assign(const TGraphStyle_Base& Source, bool aPreserveAdmin)
{
    // the compatibility record belongs to the file the style was read from
    const TStyleOldAxisCompatibilityRec comp = FCompatibility;
    try {
        // StreamReader, which this call runs, is the code that fills FCompatibility from old
        // files. The saved record is put back after success and after an exception alike.
        TGraphStyle_Base::Assign(Source, aPreserveAdmin);
    } catch (...) {
        FCompatibility = comp;
        throw;
    }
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
        // The bytes must be QPicture data; the format value selects this branch, not the content.
        p.setData(bytes.constData(), static_cast<uint>(bytes.size()));
        if (p.isNull()) return false;
        aPic.Metafile = p;
        return true;
    }
    // PNG is the answer for whatever is left over, which relies on Setup_UserIcons having sorted
    // out formats outside uif_Bmp .. uif_Png.
    const char* fmt = aFormat == uif_Bmp ? "BMP" : aFormat == uif_Icon ? "ICO" : aFormat == uif_Jpeg ? "JPG" : "PNG";
    QImage img;
    if (!img.loadFromData(bytes, fmt) || img.isNull()) return false;
    aPic.Bitmap = img;
    return true;
}

} // namespace

// Delivers both icons or neither when one cannot be read: a bad second icon also clears a good
// first one. An icon with no data does not count as a failure and just leaves its picture empty.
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
        // Each entry ties a stream to its format and target picture by pointers, so the loop can
        // also correct the format stored in the style.
        for (const Icon& i : {Icon{FUserIcons.Stream1, &FUserIcons.IconFormat1, &aPic1},
                              Icon{FUserIcons.Stream2, &FUserIcons.IconFormat2, &aPic2}}) {
            if (!i.Stream || i.Stream->Size() == 0) continue;
            // An unknown format is corrected in the style itself, and a later save writes the
            // corrected value. The other icon is still loaded.
            if (*i.Format < uif_Bmp || *i.Format > uif_Png) {
                *i.Format = uif_Unknown;
                continue;
            }
            // The exception serves as a jump to the handler below and does not leave this method.
            if (!LoadIconGraphic(*i.Stream, *i.Format, *i.Pic)) throw Exception(QStringLiteral("icon"));
        }
    } catch (const Exception&) {
        aPic1 = TGraphPicture();
        aPic2 = TGraphPicture();
    }
}

// Takes nothing from the old record itself: it is built afresh from the current settings at each
// save, so the two cannot drift apart.
void TGraphStyle_Layout::StreamWriter(TWStreamer& S) const
{
    TGraphStyle_Base::StreamWriter(S);

    // the legacy record tells older readers the settings they know
    TStyleOldLayoutRec old;
    InitOldLayoutRec(old);
    GridStyleToOldLayout(FGrid, old);
    LegendsToOldLayout(FLegends, old);
    RangeLevelToOldLayout(FRangeLevel, old);

    // The order below is the file format and must match StreamReader step by step. A new record
    // belongs at the end, under a higher version that the reader tests for.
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
    TGraphStyle_Base::StreamReader(S);

    TStyleOldLayoutRec old;
    InitOldLayoutRec(old);
    // The version decides what follows: up to 1 the legends, default ranges and level range are
    // absent, 2 has them, and 3 adds the placeholder block.
    const int32_t v = S.ReadBegin(3);
    ReadStyleGridStyleRec(S, FGrid);
    // Read for every version because it sits in the middle of the block; its values are used for
    // version 1 and below.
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
    // Old files carry these settings in the old record alone, so they are converted from it. This
    // also replaces the grid read above, and it is the one place in reading where FCompatibility
    // is filled, so files of version 2 and later leave it as it was.
    if (v <= 1) {
        OldLayoutToGridStyle(old, FGrid);
        OldLayoutToLegends(old, FLegends);
        OldLayoutToRangeLevel(old, FRangeLevel);
        OldLayoutToAxisCompatibility(old, FCompatibility);
    }
}
