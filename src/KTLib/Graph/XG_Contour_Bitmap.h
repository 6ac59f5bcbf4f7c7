#pragma once

// The off-screen picture of a colour-map graph: a 32-bit bitmap into which a
// value grid is rendered as iso-bands (every point in the colour of the
// highest level not above its value), contour outlines, or both, by the
// contour style of the owning graph; with the colour map of the levels and
// the outlines of the graph's level markers.
//
// Rendering keeps only the iso-line segments of the cells that the levels
// cross, and fills each cell once for the highest level that covers it whole
// plus once for every level that crosses it, in level order: the picture is
// the one that filling every cell at every level, lowest level first, gives.

#include "XG_ContourColors.h"
#include "XG_Contour_MarkerOutline.h"
#include "XG_Graph_Axis_Utils.h"
#include "XG_Utils.h"

#include "Platform/Bitmap32.h"

#include <QString>

#include <memory>
#include <vector>

class QPainter;
class TWGraph_Base;
class TWStreamer;

/// What one rendering takes from the graph (fixed defaults without one).
struct TContourSettingsRec
{
    TBkGroundColorRec BkGround{bp_Transparent, 0};
    TContourOutlineRec Outline{1, coup_Opaque, 0};
    TContourTypes ContourType = con_ColorsOnly;
    bool ColorsDrawn = true;
    bool OutlineBW = true;
};

class TContourBitmap : public TBitmap32
{
public:
    /// Empty; the colour map a Rainbow map until the graph assigns its own.
    explicit TContourBitmap(TWGraph_Base* aGraph);
    ~TContourBitmap() override;

    /// Copies the map into the bitmap's own.
    void Assign_ContourColor(const TContourColor* Source);
    const TContourColor& Get_ContourColor() const { return *FContourColor; }
    bool Get_IsValid() const { return FIsValid && Width() > 0; }
    bool Get_ContourError() const { return FContourError; }

    /// Invalid, and the marker outlines removed.
    virtual void ResetValid();
    /// No error; every pixel white.
    void DrawClear();
    /// Writes the text, or the too-many-levels text when it is empty and the
    /// last level computation hit its limit, at (10, 10) on red.
    void Draw_ContourError(const QString& aExternalError);
    /// For a linear z axis computes the levels (at most 100) into
    /// aContourLevels and gives level i the colour i of the map; for other
    /// axes renders aContourLevels as given. Then the picture is valid.
    void DrawContour(const TGraphRangeRec& aRE, const TContourMapRec& aMap,
                     const TContourRenderLevelRec& aContourRenderLevel, TContourLevelsRec& aContourLevels);
    /// Renders the levels (ascending) over the whole bitmap.
    void Render_Contour(const TContourLevelsRec& aLevels, const TContourMapRec& aMap);

    /// Fills every cell at every level, as the definition of the picture
    /// reads: slower, for checking the rendering against it.
    void Set_PlainRendering(bool aValue) { FPlainRendering = aValue; }

    /// The settings of a rendering from the graph's style (defaults without
    /// a graph).
    TContourSettingsRec Get_ContourSettings() const;
    /// The level-marker pen and whether colours are drawn.
    TContourOutlineRec Get_MarkerOutlineColor(bool& aColorsDrawn) const;

    /// Draws every marker outline onto aCanvas (anti-aliased on aBmp where
    /// the pen allows), offset by aGR's top-left corner.
    void DrawOutlineMarker(QPainter& aCanvas, TBitmap32* aBmp, const TIntRect& aGR) const;
    /// A new marker outline at the level, computed from the grid.
    void MarkerOutLines_AddAndCalc(double aMarkerLevel, bool aIsSelected, const TContourMapRec& aMap);
    /// True when there were any.
    bool MarkerOutLines_Reset();
    int32_t MarkerOutLines_Count() const { return static_cast<int32_t>(FMarkerOutlines.size()); }
    /// 0 for an index outside the list.
    double MarkerOutLines_Level(int32_t Index) const;
    const TContourMarkerOutline* MarkerOutLines_Get(int32_t Index) const;
    /// Confirms outline Index; true when its selection changed.
    bool MarkerOutLines_SetTag(int32_t Index, bool aIsSelected);
    /// Frees the outlines not confirmed since the last call; true when any.
    bool MarkerOutLines_DeleteNonTagged();

    /// Block of version 2: the map count (1) and the maps. The reader keeps
    /// the first map and drops the others; a count beyond the block or a
    /// negative one is the broken-stream error, and a failed read leaves the
    /// map as it was.
    void StreamWriter(TWStreamer& S) const;
    void StreamReader(TWStreamer& S);

protected:
    TWGraph_Base* Get_Graph() const { return FGraph; }

private:
    struct TSegment
    {
        QPoint From, To;
        TColor32 Color;
    };
    void Render_Fills(const TContourLevelsRec& aLevels, const TContourMapRec& aMap, bool aColorsDrawn,
                      std::vector<TSegment>& aSegs);
    void Render_FillsPlain(const TContourLevelsRec& aLevels, const TContourMapRec& aMap, bool aColorsDrawn,
                           std::vector<TSegment>& aSegs);
    void Render_Cell(QPainter& p, const TContourMapRec& aMap, int32_t aCol, int32_t aRow, double aLevel, TColor32 c,
                     bool aColorsDrawn, std::vector<TSegment>& aSegs);
    void Draw_OutlinesAA(const std::vector<TSegment>& aSegs);
    void Draw_Outlines(std::vector<TSegment>& aSegs, const TContourOutlineRec& aOutline, bool aUseOutlineColor,
                       bool aColorsDrawn);
    void FillCellRect(const TIntRect& r, TColor32 c);

    TWGraph_Base* FGraph = nullptr;
    std::unique_ptr<TContourColor> FContourColor;
    std::vector<std::unique_ptr<TContourMarkerOutline>> FMarkerOutlines;
    bool FIsValid = false;
    bool FContourError = false;
    bool FPlainRendering = false;
};
