#pragma once

// The layout style of a graph: the records that decide how a graph draws
// itself (grid, axis legend formats, level spans, spacing, fonts, curves),
// with the per-graph-type access to the legend formats.
//
// The style carries its identifier and names, its contour style and its two
// user icons and streams itself (the administrative block, then the layout
// block). Its life as a graph item (ancestor merge, clipboard) comes with the
// graph items.

#include "XG_Style_Utils.h"

#include "Platform/Object.h"
#include "Platform/Stream.h"
#include "XG_Utils.h"

#include <memory>

class TStyleContours;
class TWStreamer;

class TGraphStyle_Layout : public TObject
{
public:
    /// A fresh identifier, an own contour style and two empty icon streams;
    /// the records stay zero until Init_Base, a read or an assign.
    explicit TGraphStyle_Layout(const QString& aName = QString());
    ~TGraphStyle_Layout() override;

    /// Clears aFormat, then copies the stored legend format of the axis:
    /// Cartesian and polar graphs x, left and right value axis; contour and
    /// balloon graphs x, y and z axis. Other combinations give the cleared record.
    void Get_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, TGraphLegendFormatRec& aFormat) const;
    /// Stores the legend format of the axis (the same slots); other
    /// combinations are ignored.
    void Set_LegendFormat(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType, const TGraphLegendFormatRec& aFormat);

    /// Every record at its defaults.
    void Init_Base();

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
    const QString& Get_Stylename() const { return FStylename; }
    void Set_Stylename(const QString& aName) { FStylename = aName; }
    int64_t Get_ID() const { return FID; }

    /// Moves the per-graph-type settings (grid style, legend formats, default
    /// ranges) that a graph of type aSource used into the slots of aTarget.
    void Copy_GraphType(TGraphTypes aSource, TGraphTypes aTarget);
    /// Copies a style through its stream block; with aPreserveAdmin the
    /// identifier and names stay the receiver's. The compatibility record is
    /// never copied.
    void Assign(const TGraphStyle_Layout& Source, bool aPreserveAdmin = true);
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
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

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

    // administrative fields
    int64_t FID = 0;
    QString FStylename, FAncestorName, FPrevStyleName, FNodePath, FOldStyleName;
    /// While set, the administrative block is written empty and not read.
    bool FPreserveAdminOnStreaming = false;

private:
    TMemoryStream FIconStream1, FIconStream2;
    const TGraphLegendFormatRec* LegendSlot(TGraphTypes aGraphType, TGraphAxisTypes aGraphAxisType) const;
};
