#pragma once

// Graph styles: named, streamable bundles of presentation settings, graph
// items of kind gi_Style without a graph. The layout style holds everything a
// graph needs to draw itself (grid, legend formats, default ranges, spacing,
// fonts, curves, contour style, user icons) with the per-graph-type access;
// the picture style the settings of copying or saving a graph as a picture.
// The annotation and editor styles, which carry rich text, live with the
// annotations (XG_GraphStyles_Text).
//
// A style may derive from an ancestor: it remembers the ancestor's name and a
// private copy of it as last merged, and a later change of the ancestor is
// merged three ways, so that the style's own changes survive.

#include "XG_GraphItemBase.h"
#include "XG_Style_Utils.h"

#include "Platform/Object.h"
#include "Platform/Stream.h"
#include "XG_Utils.h"

#include <memory>

class TStyleContours;
class TWStreamer;


class TGraphStyle_Base : public TGraphItemBase
{
public:
    TGraphStyle_Base(TGraphStyleTypes aStyleType, const QString& aName);
    ~TGraphStyle_Base() override;

    TGraphStyleTypes Get_StyleType() const { return FStyleType; }
    const QString& Get_Stylename() const { return FStylename; }
    void Set_Stylename(const QString& aName) { FStylename = aName; }
    int64_t Get_ID() const { return FID; }
    /// The administrative block (version 2: identifier, kind, 4 reserved
    /// bytes, name, ancestor, previous name, node path, old name), empty
    /// while FPreserveAdminOnStreaming; the kind's block follows.
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    /// Styles are not duplicated as items.
    std::unique_ptr<TGraphItemBase> Duplicate() override { return nullptr; }
    TGraphSet SuitableFor() const override { return TGraphSet{}; }

    /// The values (not name, identifier or ancestor) at the kind's defaults.
    virtual void Init_Base() = 0;
    /// Three-way merge: Source the new ancestor, Old the previous one; a
    /// value the receiver still shares with Old takes Source's. Unless
    /// KeepNames the names come from Source.
    virtual void Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames);
    /// The same kind (the layout style compares every record as well).
    virtual bool HasSameValues(const TGraphStyle_Base& aStyle) const { return aStyle.FStyleType == FStyleType; }
    /// Replaces the private ancestor copy by a copy of aAncStyle (nil: none).
    virtual void Create_OrgAncStyle(const TGraphStyle_Base* aAncStyle);
    /// Follows a rename of a style this one refers to (nothing here).
    virtual void UpdateReferencedStyleNames(const TGraphStyle_Base& aGS) { (void)aGS; }
    /// A new unnamed style of the same kind, at zero values.
    virtual std::unique_ptr<TGraphStyle_Base> NewOfKind() const = 0;

    /// Copies a style of the same kind through its stream; with
    /// aPreserveAdmin the identifier, kind and names stay the receiver's. A
    /// style of another kind is not copied.
    virtual void Assign(const TGraphStyle_Base& Source, bool aPreserveAdmin = true);

    void Update_ID() { FID = NewUniqueID(); }
    bool HasAncestor() const { return !FAncestorName.isEmpty() && FAnchestorStyle != nullptr; }
    void ResetAncestor();
    bool HasStylenameChanged() const { return FPrevStyleName != FStylename; }
    void UpdatePrevStylename() { FPrevStyleName = FStylename; }
    void UpdateOldStylename() { FOldStyleName = FStylename; }
    void Assign_OrgAncStyle(const TGraphStyle_Base* aOrgAncStyle);
    /// Merges in a new ancestor (or takes all its values without one) and
    /// keeps it as the private copy; a style of another kind only drops the
    /// ancestor.
    void Assign_NewAncestor(const TGraphStyle_Base& NewAnchestor);
    const TGraphStyle_Base* Get_AnchestorStyle() const { return FAnchestorStyle.get(); }

    // administrative fields
    int64_t FID = 0;
    QString FStylename, FAncestorName, FPrevStyleName, FNodePath, FOldStyleName;
    int32_t FTag = 0;
    /// While set, the administrative block is written empty and not read.
    bool FPreserveAdminOnStreaming = false;

protected:
    TGraphStyleTypes FStyleType;
    std::unique_ptr<TGraphStyle_Base> FAnchestorStyle;
};

/// The style of copying or saving a graph as a picture.
class TGraphStyle_Picture : public TGraphStyle_Base
{
public:
    explicit TGraphStyle_Picture(const QString& aName = QString());
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;
    void Init_Base() override { InitCopyPicRec(FPic); }
    void Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames) override;
    std::unique_ptr<TGraphStyle_Base> NewOfKind() const override { return std::make_unique<TGraphStyle_Picture>(); }

    TGraphCopyPicRec FPic;
};

class TGraphStyle_Layout : public TGraphStyle_Base
{
public:
    /// A fresh identifier, an own contour style and two empty icon streams;
    /// the records stay zero until Init_Base, a read or an assign.
    explicit TGraphStyle_Layout(const QString& aName = QString());
    ~TGraphStyle_Layout() override;

    TGraphSet SuitableFor() const override { return TGraphSet{gt_Cartesian, gt_Polar, gt_Contour}; }
    std::unique_ptr<TGraphStyle_Base> NewOfKind() const override { return std::make_unique<TGraphStyle_Layout>(); }
    /// Grid, legends, spacing, fonts, curves, contour style and user icons
    /// are merged field by field; range levels and default ranges are always
    /// taken from Source.
    void Assign_Compare(const TGraphStyle_Base& Source, const TGraphStyle_Base& Old, bool KeepNames) override;
    /// Every record and the contour style compare equal.
    bool HasSameValues(const TGraphStyle_Base& aStyle) const override;
    /// The defaults of the default ranges' set of the axis (empty for other
    /// combinations).
    TGraphDefRangeSet Get_DefRangeSet(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType) const;
    /// Whether the stored legend has a text / a unit other than ut_SCI.
    void IsSpecified_Legend(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, bool& aHasLegend,
                            bool& aHasUnits) const;
    /// The spacer in whole screen pixels / set in the spacing's own unit.
    int32_t Get_Spacer() const;
    void Set_Spacer(int32_t aValue) { FSpacing.Spacer = aValue; }
    /// Outer margins: left and right number-legend widths, top and bottom.
    TIntRect Get_Space() const;
    int32_t Get_LevelLegendWidth() const;
    void Init_Curve_Crt() { Init_Base(); }

    /// Clears aFormat, then copies the stored legend format of the axis:
    /// Cartesian and polar graphs x, left and right value axis; contour and
    /// balloon graphs x, y and z axis. Other combinations give the cleared record.
    void Get_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, TGraphLegendFormatRec& aFormat) const;
    /// Stores the legend format of the axis (the same slots); other
    /// combinations are ignored.
    void Set_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, const TGraphLegendFormatRec& aFormat);

    /// Every record at its defaults; the user icons and the compatibility
    /// record stay.
    void Init_Base() override;

    /// Copies the style's default range of the axis over aRec: Cartesian x,
    /// left and right value axis; polar left and right value axis; contour
    /// and balloon x, y and z axis. Other combinations leave aRec as it is.
    void Get_DefaultRangeAxis(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, TStyleRangeRec& aRec) const;
    /// The default iso grid of the left or right value axis (Cartesian) or of
    /// the y axis (contour, balloon); other combinations leave aRec as it is.
    void Get_DefaultIsoGrid(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, TIsoGridRec& aRec) const;
    /// The polar defaults carry a polar type.
    bool Has_PolarType() const { return FDefRange.Polar.HasPolarType; }
    TGraphPolarTypes Get_PolarType() const { return FDefRange.Polar.PolarType; }

    /// The base size of the font for glg_Numbers, else the base size plus the
    /// kind's size difference (an overflow is a range error).
    int32_t Get_FontSize(TGraphLegendTypes aLegendType) const;
    /// Moves the per-graph-type settings (grid style, legend formats, default
    /// ranges) that a graph of type aSource used into the slots of aTarget.
    void Copy_GraphType(TGraphTypes aSource, TGraphTypes aTarget);
    /// Copies a style through its stream block; with aPreserveAdmin the
    /// identifier and names stay the receiver's. The compatibility record is
    /// never copied.
    void Assign(const TGraphStyle_Base& Source, bool aPreserveAdmin = true) override;
    /// Loads the two user icons from their streams by their formats; a
    /// broken icon leaves both pictures empty (never raises); an unknown
    /// stored format becomes uif_Unknown.
    void Setup_UserIcons(TGraphPicture& aPic1, TGraphPicture& aPic2);

    /// The administrative block (version 2: identifier, kind, 4 reserved
    /// bytes, name, ancestor, previous name, node path, old name) and the
    /// layout block (version 3: grid, legacy layout record, spacing, fonts,
    /// balloon placeholder, curves, contour style, user icons, legends,
    /// default ranges, range levels and a retired placeholder). A layout
    /// block of version 1 takes the log dynamics, decimals, range levels and
    /// axis compatibility from the legacy record.
    void StreamWriter(TWStreamer& S) const override;
    void StreamReader(TWStreamer& S) override;

    // All fields zero until the style is initialised, read or assigned.
    TStyleGridStyleRec FGrid;
    TStyleLegendsRec FLegends;
    TStyleRangeLevelRec FRangeLevel;
    TStyleSpacingRec FSpacing;
    TStyleGraphFontRec FFont;
    TStyleCurveRec FCurves;
    TStyleDefRangeRec FDefRange;
    /// How the axes convert the settings of older files.
    TStyleOldAxisCompatibilityRec FCompatibility;
    TStyleBallonRec FBallon;
    /// The two icons; Stream1 and Stream2 are the style's own streams.
    TGraphUserIconsRec FUserIcons;
    std::unique_ptr<TStyleContours> FContours;

private:
    TMemoryStream FIconStream1, FIconStream2;
    const TGraphLegendFormatRec* LegendSlot(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType) const;
};
