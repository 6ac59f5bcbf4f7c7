#pragma once

// The graph control base: everything a graph of the library is and computes
// apart from its window. It owns the x axis, the layout style, the grid-line
// and axis-legend drawing lists and the off-screen bitmap, sets up the fonts
// from the layout style and divides the control's outer rectangle into the
// seven layout rectangles (graph area, number, caption, header, annotation,
// picture and level-legend bands), fitted to an aspect ratio and centred.
//
// The curve graph and the colour-map graph derive from it and fill in its
// virtual operations. A window shows a graph through TGraphWindowLink: it
// hands the graph its size, its resize steps and its posted messages, and
// the graph asks it for repaints. Without a window (pictures, tests) the
// graph lays itself out for the size it is given.
//
// TWGraph_Server, the registry of all graphs of the running program, hands
// every graph the handle by which requests name it. GUI thread only.

#include "W_Utils.h"
#include "XG_CurveDataGraph.h"
#include "XG_GraphStyles.h"
#include "XG_Style_Utils.h"
#include "XG_Utils.h"

#include "Platform/Bitmap32.h"
#include "Platform/Object.h"
#include "Platform/WinMessages.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPaintDevice;
class QPainter;
class TCurveDataBase;
class TCurveDataListBase;
class TDrawAxisLegendList;
class TDrawGridList;
class TWAxisX;
class TWGraph_Base;
class TWStreamer;

/// Deferred full layout, posted by a resize step to the graph's own window.
constexpr uint32_t WM_GraphSizing = 0x8803;
/// A range (LParam 0) or layout (LParam 1) dialog for the axis in WParam.
constexpr uint32_t WM_GraphRangeLayout = 0x8805;
/// The axis in WParam goes back to its previous range (LParam: Ctrl held).
constexpr uint32_t WM_GraphResetRange = 0x8806;
/// A legend edit for the legend item type in WParam.
constexpr uint32_t WM_GraphEditLegends = 0x8807;
/// To the hosting form: the edit command met a projection marker.
constexpr uint32_t WM_GraphProjectionEdit = 0x8814;
/// Requests to the main window: import, paste (WParam the axis type) and
/// export (WParam 0); LParam the graph's registry handle.
constexpr uint32_t WM_GraphImport = 0x880A;
constexpr uint32_t WM_GraphPaste = 0x880B;
constexpr uint32_t WM_GraphExport = 0x880C;

/// A bitmap picture of a graph: the image and, for a transparent
/// background, the colour that stands for transparency.
struct TGraphBitmap
{
    QImage Image;
    bool Transparent = false;
    uint32_t TransparentColor = 0;
};

/// The mouse buttons and the modifier keys of an input event.
enum TMouseButton : uint32_t { mbLeft, mbRight, mbMiddle };
struct TShiftState
{
    bool Shift = false, Ctrl = false, Alt = false;
    bool Double = false; ///< the press is the second of a double click
};

/// Cursor numbers of the desktop's own shapes (the graph cursors are 1000 ..
/// 1006): the window maps them to its cursor shapes.
constexpr int crDefault = 0;
constexpr int crSizeNS = -7;
constexpr int crHourGlass = -11;
constexpr int crSizeWE = -9;
constexpr int crHSplit = -14;
constexpr int crVSplit = -15;
constexpr int crNo = -18;
constexpr int crHandPoint = -21;

/// What a graph asks of the window that shows it.
class TGraphWindowLink
{
public:
    virtual ~TGraphWindowLink() = default;
    /// The object that receives the graph's posted messages.
    virtual QObject* Get_MessageTarget() = 0;
    /// The window is to be repainted.
    virtual void Invalidate() = 0;
    /// The window is repainted at once.
    virtual void Repaint() { Invalidate(); }
    /// The window has the input focus / takes it.
    virtual bool HasFocus() const { return false; }
    virtual void SetFocus() {}
    /// The window holds the mouse capture / lets it go.
    virtual bool HasMouseCapture() const { return false; }
    virtual void ReleaseMouseCapture() {}
    /// The window's client coordinates of a screen point.
    virtual QPoint ScreenToClient(QPoint aScreenPoint) const { return aScreenPoint; }
    /// The mouse cursor goes back to the default one.
    virtual void ResetCursor() {}
    /// The mouse cursor of a number (crDefault and the shapes above, or a
    /// cursor of the program's table).
    virtual void SetCursor(int aCursorId) { (void)aCursorId; }
    /// The window takes the mouse capture.
    virtual void SetMouseCapture() {}
    /// The pointer's position in client coordinates.
    virtual QPoint CursorPos() const { return QPoint(); }
    /// Shows the line of a running resize, a band in client coordinates that
    /// may reach beyond the window (the parent shows it), or hides it
    /// (aShow false).
    virtual void ShowSizingLine(bool aShow, const QRect& aBand) { (void)aShow, (void)aBand; }
    /// What a command of the graph tells on the way, shown by the window in
    /// a message box with exactly this text and OK. Without a window nobody
    /// is told.
    virtual void Show_Notice(const QString& aText) { (void)aText; }
    /// Asks aText with OK and Cancel; true for OK. Without a window the
    /// answer is Cancel.
    virtual bool Ask_Confirm(const QString& aText)
    {
        (void)aText;
        return false;
    }
};

class TWGraph_Base : public TObject, public TCurveGraphHost
{
public:
    /// A Cartesian graph of 250 x 120 pixels with a default layout style and
    /// its x axis, registered with the graph registry.
    TWGraph_Base();
    ~TWGraph_Base() override;

    // ------------------------------------------------------------ identity
    int64_t Get_ID() const { return FID; }
    int32_t Get_GraphServerHandle() const { return FGraphServerHandle; }
    /// The free information text (line breaks stored as " \n ").
    QString Get_InfoStr() const override { return FInfoStr; }
    void Set_InfoStr(const QString& aValue) { FInfoStr = aValue; }
    int64_t Get_GraphID() const override { return FID; }

    // ------------------------------------------------------------ graph type
    TGraphTypes Get_GraphType() const { return FGraphType; }
    /// Stores the type and reports a modification (no new layout).
    virtual void Set_GraphType(TGraphTypes aValue);
    bool IsCartesian() const { return FGraphType == gt_Cartesian; }
    bool IsPolar() const { return FGraphType == gt_Polar; }
    bool IsContour() const { return FGraphType == gt_Contour; }
    bool IsBallon() const { return FGraphType == gt_Ballon; }
    bool IsCurveGraph() const override { return IsCurveGraphType(FGraphType); }
    bool IsContourForm() const { return IsContour() && static_cast<bool>(FOnPointerToHostingContourForm); }
    bool IsContourBallonForm() const { return IsContour() && static_cast<bool>(FOnPointerToHostingBallonForm); }
    bool IsGraphCombiForm() const
    {
        return static_cast<bool>(FOnPointerToHostingContourForm) || static_cast<bool>(FOnPointerToHostingBallonForm);
    }

    // ------------------------------------------------------------ owned parts
    TGraphStyle_Layout& Get_LayoutStyle() { return *FStyleLayout; }
    const TGraphStyle_Layout& Get_LayoutStyle() const { return *FStyleLayout; }
    TWAxisX* Get_XAxis() const { return FXAxis.get(); }
    TDrawGridList* Get_DrawGridList_Main() const { return FDrawGridList_Main.get(); }
    TDrawGridList* Get_DrawGridList_Sub1() const { return FDrawGridList_Sub1.get(); }
    TDrawGridList* Get_DrawGridList_Sub2() const { return FDrawGridList_Sub2.get(); }
    TDrawGridList* Get_DrawGridList_Phase() const { return FDrawGridList_Phase.get(); }
    TDrawAxisLegendList* Get_DrawAxisLegendList() const { return FDrawAxisLegendList.get(); }
    TBitmap32& Get_Bmp32() { return FBmp32; }

    // ------------------------------------------------------------ window and size
    /// The window that shows the graph (nil: none). The window outlives its
    /// link or clears it first.
    void Set_Window(TGraphWindowLink* aWindow) { FWindow = aWindow; }
    TGraphWindowLink* Get_Window() const { return FWindow; }
    /// A window shows the graph (the platform's window handle exists).
    bool HandleAllocated() const { return FWindow != nullptr; }
    int32_t Get_Width() const { return FWidth; }
    int32_t Get_Height() const { return FHeight; }
    /// The control's new size (the window calls Resize after it).
    void Set_Size(int32_t aWidth, int32_t aHeight);
    /// The client area, both edges inside: (0, 0, width - 1, height - 1).
    TIntRect Get_ClientRect() const { return {0, 0, FWidth - 1, FHeight - 1}; }
    /// The component is being loaded from a stream (layout runs at once,
    /// no notifications) or designed.
    bool Get_Loading() const { return FLoading; }
    void Set_Loading(bool aValue) { FLoading = aValue; }
    bool Get_Designing() const { return FDesigning; }
    void Set_Designing(bool aValue) { FDesigning = aValue; }
    bool Get_Sizing() const { return FSizing; }
    bool Get_GraphActive() const { return FGraphActive; }
    void Set_GraphActive(bool aValue) { FGraphActive = aValue; }
    /// The control is shown (the registry relays out visible graphs only).
    bool Get_Visible() const { return FVisible; }
    void Set_Visible(bool aValue) { FVisible = aValue; }

    /// A resize step of the control: lays out at once while loading or
    /// designing, else posts one deferred layout to the window.
    virtual void Resize();
    /// The window's handling of the graph's messages; true when handled (the
    /// message's result is set).
    virtual bool HandleMessage(TWinMessageEvent& aMessage);

    // ------------------------------------------------------------ size and type queries
    TIntRect Get_OuterRect() const;
    TWHRec Get_OuterRectSize() const;
    int32_t Get_OuterRectWidth() const;
    int32_t Get_OuterRectHeight() const;
    const TGraphRectRec& Get_GraphRects() const { return FGraphRects; }
    void Set_GraphRects(const TGraphRectRec& aRects) { FGraphRects = aRects; }
    QPoint Get_GraphCenter() const { return FGraphCenter; }
    /// Width and height of the graph rectangle, both edges counted, at least 1.
    int32_t Get_GraphRectWidth() const;
    int32_t Get_GraphRectHeight() const;
    TWHRec Get_GraphRectSize() const { return {Get_GraphRectWidth(), Get_GraphRectHeight()}; }
    /// The size of the sizing handles.
    void Get_HandleSize(int32_t& PW) const { PW = 5; }
    /// The mouse pick tolerance P and 2 P.
    TWHRec Get_PoolSize() const;
    /// The style's spacer in pixels when it is set (above 0), else ten
    /// points in pixels of the screen.
    int32_t Get_Spacer() const;
    /// The spacer, its half, quarter and two thirds.
    void Get_SpacerParts(int32_t& sp, int32_t& sp2, int32_t& sp4, int32_t& sp23) const;
    /// The style's margins in pixels: left and right number-legend widths,
    /// top and bottom (0: automatic).
    TIntRect Get_Space() const;
    /// The style's level-legend width in pixels (0: automatic).
    int32_t Get_LevelLegendWidth() const;
    TGraphLegendLayoutTypes Get_LegendLayout() const;
    bool IsRightOrdiDetached() const;
    /// Centre, radius and polar type of the polar graph area.
    T4Point Get_PolarData() const;
    bool Get_AspectRatioEnabled() const;
    /// Height per width of the graph area (0: free).
    double Get_AspectRatio() const;
    bool Get_Has_Header() const { return FHasHeader && static_cast<bool>(FOnGraphCaptionGet); }
    void Set_Has_Header(bool aValue) { FHasHeader = aValue; }
    bool HasGraphCaption() const
    {
        return static_cast<bool>(FOnGraphCaptionGet) && static_cast<bool>(FOnGraphCaptionSet);
    }
    QString Get_GraphCaption();
    void Set_GraphCaption(const QString& aValue);
    int32_t Get_FontSize(TGraphLegendTypes aLegendType) const { return FFontSizes[aLegendType]; }
    int32_t Get_FontHeight(TGraphLegendTypes aLegendType) const { return FFontHeights[aLegendType]; }
    /// Stores the point size and the character height in pixels of a font kind.
    void Set_FontMetrics(TGraphLegendTypes aLegendType, int32_t aSize, int32_t aHeight);
    /// The layout style's sub font of the kind.
    TStyleGraphFontSubRec Get_FontStyle(TGraphLegendTypes aLegendType) const;
    double Get_FontScaleParameter() const { return FFontScaleParameter; }
    const QFont& Get_CanvasFont() const { return FCanvasFont; }
    TWHRec Get_ScreenSize() const { return FScreenSize; }

    // ------------------------------------------------------------ layout
    /// The full layout: bitmap, user icons, automatic ranges, rectangles,
    /// drawing data, grid and axes, graph items, grid bitmap.
    void SizeAll();
    void SizeAllAndUpdate();
    /// SizeAllAndUpdate while the control is designed and not loading.
    void DesignTimeSizeAll();
    /// Grid and axes again, then the grid bitmap.
    void SizeAxisAndUpdate();
    /// Computes the seven rectangles and the graph centre for the outer
    /// rectangle (two passes at most when the fonts follow the graph size).
    virtual void Setup_LegendSizes();
    /// The outer size needed for a graph area of GSize (0 x 0: the size of
    /// NewEnvSize, 30 x 30 at least), fitted by CalcDir; the rectangles of
    /// the graph stay as they are.
    void SizeLayout_CalcOnly(TGraphSizingDirTypes CalcDir, TWHRec GSize, TWHRec& NewEnvSize);
    /// Sets the font tables for an outer size; returns the scaled base size.
    int32_t Setup_Fonts(TWHRec EnvSize);
    void Setup_Sizing(TDirSet aSizingSet, TGraphSizingModeTypes aSizingMode, const TGraphSizingEvent& aOnSizing);
    bool HasSizing() const { return !FSizingSet.IsEmpty() && static_cast<bool>(FOnOuterSizing); }
    TDirSet Get_SizingSet() const { return FSizingSet; }
    TGraphSizingModeTypes Get_SizingMode() const { return FSizingMode; }
    void Set_SizingType_Window();
    /// Drawing on another surface: its screen size or outer rectangle.
    void Set_ScreenSize(TWHRec aValue);
    void Set_OuterRect(const TIntRect& aValue);
    void Set_ScreenSizeToCRT();
    bool Get_IsExternalScreen() const { return FIsExternalScreen; }

    // ------------------------------------------------------------ painting and pictures
    // The static layer (background, grid, axis legends, sketch, frame) lives
    // in the off-screen bitmap and is redrawn by every full layout, by
    // Update_GridBitmap and by SizeAxisAndUpdate; a screen paint copies it and
    // adds the dynamic layer. Pictures draw both onto any canvas, 1:1 in pixels.

    /// The static layer into the off-screen bitmap (nothing while it has no size).
    virtual void Paint_GridBitmap();
    /// Paint_GridBitmap, then the window is repainted.
    void Update_GridBitmap();
    /// The screen paint: bitmap, sizing handles, data, markers, user icons,
    /// annotations and the focus frame.
    virtual void Paint_All(QPainter& Canvas, bool SkipMarkers, bool SkipAnnots);
    /// An immediate repaint of the window with these flags.
    void Paint_All(bool SkipMarkers, bool SkipAnnots);
    /// The graph on a foreign canvas (white brush, the control's font):
    /// background, grids, axis legends, sketch and frame. aBmp may be nil.
    virtual void ExternalPaint(QPainter& aCanvas, TBitmap32* aBmp, TGraphDoExtPaintSet DoItems,
                              TGraphCtrlExtPaintSet Ctrl);
    /// The picture rectangle: left and top of Env, its width and height
    /// (both edges counted), the height grown by the legend block when
    /// DoItems holds dxp_DrawLegends and the graph measures one.
    QRect Get_PictureRect(TGraphDoExtPaintSet DoItems);
    /// Draws the graph into a vector picture (an SVG generator, a PDF writer,
    /// a QPicture) whose size the caller set to Get_PictureRect: one unit is
    /// one pixel and Env's top-left corner lies at the origin. The painter is
    /// ended also when drawing fails.
    void Picture_Metafile(QPaintDevice& MF, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl);
    /// The picture in a 32-bit bitmap cleared to white.
    void Picture_Bitmap32(TBitmap32& aBmp, TGraphDoExtPaintSet DoItems, TGraphCtrlExtPaintSet Ctrl);
    /// The picture in a bitmap of the pixel format (bpf_Custom: monochrome);
    /// a transparent background makes it transparent in that colour.
    void Picture_Bitmap(TGraphBitmap& aTarget, TBmpPixelFormatTypes PixelFormat, TGraphDoExtPaintSet DoItems,
                        TGraphCtrlExtPaintSet Ctrl);

    virtual void Paint_Background(QPainter& Canvas, TBitmap32* Bmp32) { (void)Canvas, (void)Bmp32; }
    virtual void Paint_AxisHandles(QPainter& Canvas) { (void)Canvas; }
    /// OnDrawSketch, then OnDrawSketchG32 (this one only with a bitmap).
    virtual void Paint_Sketch(QPainter& Canvas, TBitmap32* Bmp32);
    /// The frame of the graph area (the circle of a polar graph, none for balloons).
    virtual void Paint_Frame(QPainter& Canvas, TBitmap32* Bmp32);
    /// The user icons in their corner, when one is loaded.
    virtual void Paint_UserIcons(QPainter& Canvas);
    virtual void Paint_SizingHandles(QPainter& Canvas) { (void)Canvas; }
    virtual void Paint_Data(QPainter& Canvas) { (void)Canvas; }
    virtual void Paint_Markers(QPainter& Canvas, bool Skip) { (void)Canvas, (void)Skip; }
    virtual void Paint_Annots(QPainter& Canvas, bool Skip) { (void)Canvas, (void)Skip; }
    /// The dotted, inverting frame inside Env, when Force is set or the
    /// window has the focus.
    void Paint_FocusRect(QPainter& Canvas, bool Force);

    /// The style's icons when they are shown, else none; a broken icon
    /// leaves none (not reported).
    void Load_UserIcons();
    void Clear_UserIcons();
    bool HasUserIcons() const { return FUserIcons_Pic1.HasGraphic() || FUserIcons_Pic2.HasGraphic(); }
    const TGraphPicture& Get_UserIcon1() const { return FUserIcons_Pic1; }
    const TGraphPicture& Get_UserIcon2() const { return FUserIcons_Pic2; }

    // ------------------------------------------------------------ colours
    /// The control's own colour (of transparent areas on screen).
    uint32_t Get_Color() const { return FColor; }
    void Set_Color(uint32_t aColor) { FColor = aColor; }
    TGraphThemePortTypes Get_ThemePortType() const { return FThemePortType; }
    void Set_ThemePortType(TGraphThemePortTypes aValue) { FThemePortType = aValue; }
    bool Get_DrawNonBold() const { return FDrawNonBold; }
    void Set_DrawNonBold(bool aValue);
    /// Opaque elements give their own colour; a transparent graph rectangle,
    /// handle or slider gives the colour of an opaque window background; other
    /// transparent elements the control's colour on screen, else white.
    TBkGroundColorRec Get_BkGroundColor(TGraphBkGroundTypes aItem) const;
    /// The style of a grid-line kind; the sub grids are transparent whenever
    /// the grid above them is.
    TGridLineColorRec Get_GridLineColor(TGraphGridLineTypes aItem) const;
    uint32_t Get_GridItemColor(TGraphGridItemTypes aItem) const;
    /// The contour style's outline pen (width limited to 1 .. 100).
    TContourOutlineRec Get_ContourOutlineColor(TContourOutlineTypes aItem) const;
    /// Entry Index mod 12 of the style's curve colours; a negative index is
    /// a range error.
    TCurveColorRec Get_CurveColor(int32_t Index) const;
    bool HaveSymbols() const;
    void Get_ProcWinColors(uint32_t& HandleColor, uint32_t& StopColor, uint32_t& TransColor,
                           uint32_t& PassColor) const;
    /// The style's font name, "Verdana" when it has none.
    QString Get_FontName() const;
    QString Get_Stylename() const;
    uint32_t Get_NonCrtBkColor() const { return FNonCrtBkColor; }
    void Set_NonCrtBkColor(uint32_t aValue) { FNonCrtBkColor = aValue; }

    // ------------------------------------------------------------ layout style records
    TStyleGridStyleRec& StyleGrid() { return FStyleLayout->FGrid; }
    const TStyleGridStyleRec& StyleGrid() const { return FStyleLayout->FGrid; }
    TStyleGraphFontRec& StyleFont() { return FStyleLayout->FFont; }
    const TStyleGraphFontRec& StyleFont() const { return FStyleLayout->FFont; }
    TStyleSpacingRec& StyleSpacing() { return FStyleLayout->FSpacing; }
    const TStyleSpacingRec& StyleSpacing() const { return FStyleLayout->FSpacing; }

    // ------------------------------------------------------------ services of the axes
    /// The legend format of an axis for the current graph type (with
    /// aCleanLegend the user-legend mark taken off the text).
    void Get_LegendFormat(TGraphLegendFormatRec& aFormat, TGraphAxisTypes aGraphAxisType, bool aCleanLegend) const;
    TGraphLegendFormatRec Get_LegendFormat(TGraphAxisTypes aGraphAxisType, bool aCleanLegend) const;
    /// Stores the format in the style (no modification report).
    void Set_LegendFormat(TGraphAxisTypes aGraphAxisType, const TGraphLegendFormatRec& Value);
    /// Decimals and unit of the axis; the unit of level and phase values is
    /// that of their kind.
    TDeciUnitsRec Get_DeciUnits(TGraphAxisTypes aGraphAxisType, TBodeTypes aBodeType) const;
    TUnitTypes Get_Units(TGraphAxisTypes aGraphAxisType, TBodeTypes aBodeType) const;
    int32_t Get_Decimals(TGraphAxisTypes aGraphAxisType) const;
    /// The setters below report a modification.
    void Set_DeciUnits(TGraphAxisTypes aGraphAxisType, TDeciUnitsRec Value);
    void Set_Units(TGraphAxisTypes aGraphAxisType, TUnitTypes Value);
    void Set_Decimals(TGraphAxisTypes aGraphAxisType, int32_t Value);
    /// The caption without the user mark.
    QString Get_LegendStr(TGraphAxisTypes aGraphAxisType) const;
    virtual void Set_LegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value);
    void Set_LegendStrUnits(TGraphAxisTypes aGraphAxisType, const QString& Value, TUnitTypes Units);
    /// Replaces the caption only when it is not a user caption; true when it did.
    virtual bool Set_UserLegendStr(TGraphAxisTypes aGraphAxisType, const QString& Value);
    bool Get_DefRangeActive(TGraphAxisTypes aGraphAxisType) const;
    void Set_DefRangeActive(TGraphAxisTypes aGraphAxisType, bool Value);
    /// LogDynAbsc of the style for the x and y axis, LogDynOrdi for the others.
    bool Get_LogDyn(TGraphAxisTypes aGraphAxisType) const;
    void Set_LogDyn(TGraphAxisTypes aGraphAxisType, bool Value);
    /// The x axis's range shifting; false (and ignored) for other axes here.
    virtual bool Get_RangeShifting(TGraphAxisTypes aGraphAxisType) const;
    virtual void Set_RangeShifting(TGraphAxisTypes aGraphAxisType, bool Value);

    // ------------------------------------------------------------ x axis
    TAxisTypes Get_xAxisType() const;
    void Set_xAxisType(TAxisTypes Value);
    bool Get_xLinOnly() const;
    void Set_xLinOnly(bool Value);
    TMinMaxRec Get_xRange() const;
    void Set_xRange(const TMinMaxRec& Value);
    double Get_xLigShift() const;
    void Set_xLigShift(double Value);
    TGraphStepRec Get_xStep() const;
    void Set_xStep(const TGraphStepRec& Value);
    TGraphRangeRec Get_xRangeEx() { TGraphRangeRec r; Get_xRangeEx(r); return r; }
    /// The x axis takes back its previous range.
    void ResetRange_xAxis();

    /// The common part of a range record: the layout rectangles, spacer,
    /// label offset, polar data, graph and x-axis type and range, level
    /// spans, log dynamics and range shifting of the axis.
    void Init_RangeEx(TGraphAxisTypes aGraphAxisType, TGraphRangeRec& RE);
    TGridStyleTypes Get_GridStyle() const;
    /// Lines of the grid level are drawn (sub levels only with the coarser one).
    bool IsGridLineVisible(TGraphGridLevelTypes aLevel) const;
    /// The range record of the x axis with the current layout and its raster.
    virtual void Get_xRangeEx(TGraphRangeRec& RE);
    /// The records of the y axis and the left and right value axes; cleared
    /// here (the graphs that have these axes fill them).
    virtual void Get_yRangeEx(TGraphRangeRec& RE);
    virtual void Get_zLRangeEx(TGraphRangeRec& RE);
    virtual void Get_zRRangeEx(TGraphRangeRec& RE);
    virtual void Get_zRangeEx(TGraphRangeRec& RE);

    // One tick of an axis: Raster its value, Rast its pixel; the graph makes
    // grid lines, tick marks and number labels of it: a vertical line (or
    // tick) and a number below the graph for the x axis, a horizontal one
    // and a number left of it (outside grid styles only) for a left ordinate.
    virtual void SizeAxis_Horiz(TGraphRangeRec& RE, double Raster, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                bool DoLegend);
    virtual void SizeAxis_VertLeft(TGraphRangeRec& RE, double Raster, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                   bool DoLegend);
    // The ticks of the value axes of a curve graph (answered by the curve graph).
    // Nothing here.
    virtual void SizeAxis_OrdiRight_Cartesian(TGraphRangeRec& RE, double Raster, int32_t Rast,
                                              TGraphRightOrdiTypes RightOrdiType, TGraphGridLevelTypes GridLevel,
                                              bool DoLegend);
    virtual void SizeAxis_OrdiBoth_Cartesian(TGraphRangeRec& REL, TGraphRangeRec& RER, double RasterL,
                                             double RasterR, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                             bool DoLegend);
    /// One radial circle; true when it was accepted (its level is shown).
    virtual bool SizeAxis_Ordi_Polar(TGraphRangeRec& RE, double Raster, const T4Point& Pol, int32_t aPolA,
                                     int32_t aPolB, int32_t Index, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                     TGraphAxisTypes GraphAxisType, bool DoLegend);
    virtual bool SizeAxis_Ordi_Polar(TGraphRangeRec& REL, TGraphRangeRec& RER, double RasterL, double RasterR,
                                     const T4Point& Pol, int32_t aPolA, int32_t aPolB, int32_t Index, int32_t Rast,
                                     TGraphGridLevelTypes GridLevel, bool DoLegend);

    // ------------------------------------------------------------ virtual operations of the graphs
    /// Automatic ranges of the axes in the set (empty: what the layout
    /// needs): the x axis when its range is not valid or asked for.
    virtual void AutoRange(TGraphAxisSet aAxes);
    virtual void AutoRange_xAxis(TMaximizingTypes MaxType) { (void)MaxType; }
    virtual void Prepare_Layout() {}
    /// The graph's drawable data follow the new layout.
    virtual void Update_DrawData() {}
    /// Refills the grid and axis-legend lists: the lists are emptied and set
    /// to the graph's grid-line kinds, the x axis lays out its ticks, then the
    /// x caption and the header are placed.
    virtual void Calc_GridAndAxes();
    /// Markers, processing window and annotations follow the new rectangles.
    virtual void Resize_GraphItems() {}
    /// The graph has legends (the level legend of colour maps); none here.
    virtual bool HasLegends(bool CheckOnItems) { (void)CheckOnItems; return false; }
    /// The left or right ordinate shows numbers: it has values (hidden
    /// curves not counted) or uses the style's default range.
    virtual bool ShowOrdiLeft();
    virtual bool ShowOrdiRight();
    /// The control's paint: a black frame while designed, else Paint_All
    /// (with the flags of a pending immediate repaint).
    virtual void Paint(QPainter& aCanvas);
    /// Asks the window for a repaint.
    void Invalidate();

    // ------------------------------------------------------------ streaming and copying
    /// The graph block (version 4): identifier, sizing type and aspect ratio
    /// of the style, information text, x axis, layout style, graph type.
    virtual void StreamWriter(TWStreamer& S);
    /// Reads the graph block; the stored identifier replaces the graph's
    /// only WithID. Blocks below version 3 give the style the stored sizing
    /// type and aspect ratio.
    virtual void StreamReader(TWStreamer& S, bool WithID);
    /// User icons, then the x axis finishes its loading.
    virtual void AfterLoad();
    /// The x axis takes the style's defaults of the graph type.
    virtual void Initialize();
    /// Empties the grid and legend lists and removes the user icons.
    virtual void Clear();
    /// Empties the grid and legend lists.
    virtual void Clear_Data();
    virtual void ClearCurveFlags() {}
    virtual bool HasValuesLeft(bool IgnoreHidden) { (void)IgnoreHidden; return false; }
    virtual bool HasValuesRight(bool IgnoreHidden) { (void)IgnoreHidden; return false; }
    virtual bool HasValues() { return false; }
    virtual bool ValidData(bool AllValid) { (void)AllValid; return false; }
    virtual void Reset_SourceType() {}
    /// The properties block (version 1): information text, x axis, layout
    /// style; both run inside the global lock.
    virtual void StreamWriter_GraphProperties(TWStreamer& S);
    virtual void StreamReader_GraphProperties(TWStreamer& S);
    /// Takes style, per-type settings, information text and x axis of Source;
    /// identifier, type and curves stay this graph's.
    virtual void AssignGraphProperties(TWGraph_Base* Source);
    /// A copy of Source through its stream block; the identifier stays.
    virtual void Assign(TWGraph_Base* Source);
    /// Takes the style, keeping the graph's legends unless aWithLegends; with
    /// aWithDefRanges the x axis takes the style's default range.
    virtual void Assign_Style(const TGraphStyle_Layout& aStyle, bool aWithLegends, bool aWithDefRanges);
    virtual bool Get_AnnotParams(QStringList& List) { (void)List; return false; }
    /// An empty graph of the same class, into which a graph file is read
    /// before it replaces this graph. Every graph class that adds stream
    /// data returns one of its own class.
    virtual std::unique_ptr<TWGraph_Base> NewEmptyGraph() const;

    // ------------------------------------------------------------ graph files
    /// Asks for a file name and saves the graph; false when cancelled. A
    /// failed save raises an Exception whose message is the whole text for
    /// the user; no file is left half written.
    bool SaveGraphFile();
    /// Asks for a graph file and opens it into the graph; false when
    /// cancelled. A file that cannot be opened raises an Exception whose
    /// message is the whole text for the user; the graph stays as it was.
    bool OpenGraphFile();

    // ------------------------------------------------------------ notifications
    /// OnSetModified, else the project-modified message; silent while loading
    /// or designed.
    void Set_Modified();
    void NotifyRangeSet(TGraphRangeTypes RangeType);
    void NotifyRangeSetForSibling(TGraphRangeTypes RangeType);
    void NotifyLegendForSibling(TGraphAxisTypes GraphAxisType);
    void NotifyDataPropForSibling(const TDataPropRec& aDataProp);
    bool HasNotifyRangeSetForSibling() const { return static_cast<bool>(FOnRangeSetForSibling); }
    bool HasNotifyLegendForSibling() const { return static_cast<bool>(FOnLegendForSibling); }
    bool HasNotifyDataPropForSibling() const { return static_cast<bool>(FOnDataPropForSibling); }
    /// Posts to the window of the hosting contour (else balloon) form.
    void PostToHostingForm(uint32_t Msg, WPARAM WParam, LPARAM LParam);
    void* Get_PointerToHostingRichView();
    /// UpdateGraph with all five value axes / with the three value axes.
    void UpdateGraph();
    void UpdateGraph_Values();
    /// OnUpdateGraph (the curve and colour-map graphs do the work; an
    /// override brings the two forms above back with a using-declaration).
    virtual void UpdateGraph(TGraphAxisSet AutoRangeSet);
    /// The curve list swaps its spherical angles and checks its y range.
    void TransposeSphAngles();
    void NoKeyBoard() { FNoKeyBoard = true; }
    /// Removes the user icons, lays out again (which reloads them) and calls
    /// OnLayoutChanged.
    virtual void LayoutChanged();

    // ------------------------------------------------------------ commands
    /// Opens a graph file; a graph that opened one is marked modified.
    bool Execute_Open();
    bool Execute_Save();
    void Execute_ExportAsPicture();
    /// Import, paste and export requests to the main window (WParam the axis
    /// under the screen point when aWantsHere, else gar_DontCare).
    void Execute_Import(bool aWantsHere, QPoint aPopupPoint);
    void Execute_Export();
    virtual void Execute_Paste(bool aWantsHere, QPoint aPopupPoint);
    virtual void Execute_Range(TGraphAxisTypes GraphAxisType) { (void)GraphAxisType; }
    virtual void Execute_Layout(TGraphAxisTypes GraphAxisType) { (void)GraphAxisType; }
    virtual void Execute_GraphProperty(int32_t aX, int32_t aY) { (void)aX, (void)aY; }
    virtual void Execute_EditLegends(TGraphLegendItemTypes aLegendType) { (void)aLegendType; }
    virtual void Execute_Parameter() {}
    void Execute_Something() {}

    // ------------------------------------------------------------ input (handed on by the window)
    /// The control takes the focus.
    void MouseDown();
    /// A capture the control holds is released.
    void MouseUp();
    /// The mouse capture went to another window.
    void CaptureChanged(bool aToThisWindow, bool aCtrlDown);
    void CancelMode();
    /// The focus moved to aFocused (this graph, its legend object or another).
    void FocusChanged(const void* aFocused);
    /// The window gains or loses the focus.
    void FocusIn();
    void FocusOut();
    /// The control wants the arrow keys (unless it takes no keyboard input).
    bool WantsArrowKeys() const { return !FNoKeyBoard; }
    /// Any key but Shift and Ctrl resets the cursor; Enter opens the range
    /// dialog, Ctrl+Enter runs Execute_Something (not with FNoDialogs or
    /// FNoKeyBoard).
    virtual void KeyDown(int aKey, bool aShiftKey, bool aCtrlKey);
    /// The input the marker layer handles (nothing here): a press with its
    /// button (the base part takes the focus), a move, a key release and a
    /// wheel turn (true: handled).
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y);
    virtual void MouseMove(TShiftState Shift, int32_t X, int32_t Y) { (void)Shift, (void)X, (void)Y; }
    virtual void KeyUp(int aKey, TShiftState Shift) { (void)aKey, (void)Shift; }
    virtual bool DoMouseWheel(TShiftState Shift, int32_t WheelDelta, QPoint MousePos)
    {
        (void)Shift, (void)WheelDelta, (void)MousePos;
        return false;
    }
    /// The mouse cursor of the window (nothing without one).
    void SetCursor(int aCursorId)
    {
        if (FWindow) FWindow->SetCursor(aCursorId);
    }
    /// A drag of the graph begins / ends; the drag object lives in between.
    TObject* DragStart();
    void DragEnd();
    /// Whether a drop of the drag object would be taken (nothing here; the
    /// curve graph takes dragged curves).
    virtual bool DragOver(TObject* aSource) const
    {
        (void)aSource;
        return false;
    }
    /// A drop at the screen point: a drag object learns where it landed,
    /// then Do_DragDrop handles it (only what DragOver accepts).
    void DragDrop(TObject* aSource, QPoint aScreenPos);

    // ------------------------------------------------------------ virtual operations
    virtual void CaptureReleased(bool CtrlDown);
    /// A legend block below the graph (nothing here).
    virtual bool DrawLegendsMeasure(TIntRect& aRect, int32_t& LegendHeight, int32_t& NumColumns)
    {
        (void)aRect, (void)LegendHeight, (void)NumColumns;
        return false;
    }
    virtual bool Paste_GraphItems(bool aWantsHere, QPoint aPopupPoint)
    {
        (void)aWantsHere, (void)aPopupPoint;
        return false;
    }
    /// Type, x axis and graph rectangle of the graph (the ordinates are the
    /// subclasses').
    virtual TGraphViewRec Get_GraphView();
    virtual bool Get_ProcWinEnabled() { return false; }
    virtual void Set_ProcWinEnabled(bool Value) { (void)Value; }
    virtual bool Get_ProcWinActive() { return false; }
    virtual void Set_ProcWinActive(bool Value) { (void)Value; }
    virtual void Set_PolarType(TGraphPolarTypes Value) { (void)Value; }
    virtual TGraphPolarTypes Get_PolarType() { return dpt_Full; }
    virtual void Set_zRange(const TMinMaxRec& Value) { (void)Value; }
    virtual TMinMaxRec Get_zRange() { return TMinMaxRec{}; }
    virtual TCurveDataListBase* Get_CurveDataList() { return nullptr; }
    virtual void Get_AllCurves(std::vector<TCurveDataBase*>& aList, bool aOnlyVisible)
    {
        (void)aList, (void)aOnlyVisible;
    }
    virtual void Get_AllCurves(std::vector<TCurveDataBase*>& aList, TCurveSourceTypes aCurveSourceType,
                               bool aOnlyVisible)
    {
        (void)aList, (void)aCurveSourceType, (void)aOnlyVisible;
    }
    /// The curve of the curve list with the identifier (nil without one).
    virtual TCurveDataBase* Get_CurveOnID(int64_t anID);
    virtual TCurveDataBase* Get_CurveOnLinkIDStr(const QString& aLinkIDStr);
    virtual void AssignToCurveDataLists(TCurveDataListBase* aCDs1, TCurveDataListBase* aCDs2)
    {
        (void)aCDs1, (void)aCDs2;
    }
    virtual bool HasSelectedCurves(bool SingleCountsAsSelected) { (void)SingleCountsAsSelected; return false; }
    virtual void RedrawLegends() {}
    /// The legend control of the graph (the curve and colour-map graphs have one).
    virtual const void* GetLegendObject() { return nullptr; }
    /// aRect := the graph rectangle; whether the graph has legends.
    virtual bool GetLegendRect(TIntRect& aRect);
    virtual bool Get_SelMarker_Value(TBodeTypes aBodeType, bool aKeepContPhase, T2Vector& aAbsc, Complex& aValue);
    virtual bool CanShowSymbols(bool DoShowSymbols) { (void)DoShowSymbols; return false; }
    virtual TBodeTypes CurveToBodeType(TCurveDataBase* aCurve) { (void)aCurve; return btReal; }
    virtual void Do_DragDrop(TObject* aDragObj) { (void)aDragObj; }
    /// Where a subclass may put its marker legend (called by Calc_GridAndAxes).
    virtual void SetMarkerLegendPosition(int32_t X, int32_t Y, int32_t W, int32_t HorizAlign)
    {
        (void)X, (void)Y, (void)W, (void)HorizAlign;
    }

    // ------------------------------------------------------------ grid snapping and hit tests
    /// Snaps Value to the nearest grid line of the x (hv_Horiz) or y
    /// (hv_Vert) axis at pixel aPos; other directions change nothing.
    void RoundToGridLines(THorizVertTypes aDir, int32_t aPos, bool aIsLargeStep, double& Value);
    /// A key step by side (left and right: x, top and bottom: y): the value
    /// is limited to the range and moved to the next grid value in the
    /// direction (kept only inside the range); true when it lies in the range.
    bool RoundToGridLines(TDirTypes aDir, int32_t aPos, bool aIsLargeStep, double& Value);
    /// The axis under a screen point.
    TGraphAxisTypes ScreenPointToGraphAxisType(QPoint aPoint);
    /// The pixel spans A and B of the level legend's tick lines around the
    /// rows aY1 .. aY2 for snapping a level; false (none here) without a
    /// level legend.
    virtual bool LevelLegendGridLinesToRange(int32_t aY1, int32_t aY2, const TGraphRangeRec& aRange,
                                             TMinMaxIntRec& A, TMinMaxIntRec& B)
    {
        (void)aY1, (void)aY2, (void)aRange, (void)A, (void)B;
        return false;
    }

    // ------------------------------------------------------------ events
    TGraphSizingEvent FOnOuterSizing;
    TGraphRangeEvent FOnRangeSet, FOnRangeSetForSibling;
    TGraphLegendEvent FOnLegendForSibling;
    TGraphDataPropEvent FOnDataPropForSibling;
    TGraphAssignStyleEvent FOnAssignStyleForSibling;
    TGraphDrawSketchEvent FOnDrawSketch;
    TGraphDrawSketchG32Event FOnDrawSketchG32;
    TNotifyEvent FOnLayoutChanged, FOnUpdateGraph, FOnSetModified;
    TSetStringProc FOnGraphCaptionSet;
    TGetStringProc FOnGraphCaptionGet;
    TGetObjectProc FOnPointerToHostingRichView, FOnPointerToHostingBallonForm, FOnPointerToHostingContourForm;

    bool FNoDialogs = false;  ///< no dialogs from mouse or keyboard
    friend class TWGraph_Server;
    bool FNoKeyBoard = false; ///< the graph takes no keyboard input

protected:
    /// The layout of the graph type into aRects: all seven rectangles start as
    /// O, the edges of the type are set, and the graph area is fitted by the
    /// aspect ratio in direction aDir (to aRequested when given).
    void Layout_GraphType(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested, TGraphRectRec& aRects);
    void Layout_Cartesian(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested, TGraphRectRec& aRects);
    void Layout_Polar(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested, TGraphRectRec& aRects);
    void Layout_Contour(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested, TGraphRectRec& aRects);
    void Layout_Ballon(TGraphSizingDirTypes aDir, const TIntRect& O, TWHRec aRequested, TGraphRectRec& aRects);
    /// The height of the header band (0 without a header).
    int32_t HeaderHeight(int32_t aSpacerPart) const;
    /// The handling of the deferred layout message; result 1.
    intptr_t WMGraphSizing();
    /// The x caption with its unit, or the grid-error text.
    QString xAxisCaption() const;
    /// The x caption and the header into the axis-legend list.
    void Place_xCaptionAndHeader();
    /// Background, grids, legends, axis handles (when asked), sketch, frame.
    void PaintStaticLayer(QPainter& aCanvas, TBitmap32* aBmp, bool aWithAxisHandles);

    TBitmap32 FBmp32;
    int64_t FID = 0;
    int32_t FGraphServerHandle = -1;
    bool FGraphActive = false;
    bool FSizing = false;
    bool FIsExternalScreen = false;
    TWHRec FScreenSize;
    TIntRect FOuterRect;
    TGraphRectRec FGraphRects;
    QPoint FGraphCenter;
    std::array<int32_t, GraphLegendTypeCount> FFontSizes{};
    std::array<int32_t, GraphLegendTypeCount> FFontHeights{};
    double FFontScaleParameter = 1;
    bool FDrawNonBold = false;
    uint32_t FColor = 0xFFFFFF;
    uint32_t FNonCrtBkColor = 0xFFFFFF; ///< transparent areas when not drawn on screen
    std::unique_ptr<TDrawGridList> FDrawGridList_Main, FDrawGridList_Sub1, FDrawGridList_Sub2, FDrawGridList_Phase;
    std::unique_ptr<TDrawAxisLegendList> FDrawAxisLegendList;
    std::unique_ptr<TObject> FGraphDragObj;
    std::unique_ptr<TWAxisX> FXAxis;
    TGraphThemePortTypes FThemePortType = gtp_Crt;
    TGraphPicture FUserIcons_Pic1, FUserIcons_Pic2;
    bool FHasHeader = false;
    TDirSet FSizingSet;
    TGraphSizingModeTypes FSizingMode = gsm_GraphArea;
    TGraphTypes FGraphType = gt_Cartesian;
    std::unique_ptr<TGraphStyle_Layout> FStyleLayout;
    QString FInfoStr;

    QFont FCanvasFont;
    TGraphWindowLink* FWindow = nullptr;
    int32_t FWidth = 250, FHeight = 120;
    bool FLoading = false;
    bool FDesigning = false;
    bool FVisible = true;
    bool FPendingSkipMarkers = false, FPendingSkipAnnots = false;
};

/// The registry of the graphs of the running program.
class TWGraph_Server : public TObject
{
public:
    friend class TWGraph_Base;
    TWGraph_Server() = default;
    /// Appends the graph and gives it the next handle (0 for the first).
    void Add_Graph(TWGraph_Base* aGraph);
    void Remove_Graph(TWGraph_Base* aGraph);
    int32_t Count() const { return static_cast<int32_t>(FGraphs.size()); }
    TWGraph_Base* Get_GraphOnID(int64_t anID) const;
    TWGraph_Base* Get_GraphOnHandle(int32_t aHandle) const;
    /// 0 when no graph holds the handle.
    int64_t Get_GraphIDOnHandle(int32_t aHandle) const;
    /// LayoutChanged of every visible graph but ExcludeGraph, in registration order.
    void LayoutChanged(TWGraph_Base* ExcludeGraph);
    /// The graph and curve (list) holding the link identifier of aLID: the
    /// last matching graph; false for nil, an empty identifier or no match.
    bool Get_DataLinkIDClass(TGraphLinkIDClass* aLID) const;

private:
    std::vector<TWGraph_Base*> FGraphs; ///< in registration order; not owned
    int32_t FGraphServerHandles = -1;
};

/// The one registry (created on first use, lives to the end of the program).
TWGraph_Server& GraphServer();

/// What the graphs ask of the picture window, which installs these: show a
/// graph in it, and let go of a graph that is being destroyed (it hides when
/// it showed that graph). Unset: nothing happens.
extern std::function<void(TWGraph_Base*)> ShowGraphInPictureWindow;
extern std::function<void(TWGraph_Base*)> PictureWindowReset;
/// Creates the drag object of a graph whose drag starts (the graph items
/// install it); unset: no drag object.
extern std::function<std::unique_ptr<TObject>(TWGraph_Base*)> CreateGraphDragObject;
