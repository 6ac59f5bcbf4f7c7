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

#include "XG_CurveDataGraph.h"
#include "XG_GraphStyles.h"
#include "XG_Style_Utils.h"
#include "XG_Utils.h"

#include "Bitmap32.h"
#include "Object.h"
#include "WinMessages.h"

#include <QFont>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QObject;
class QPainter;
class TDrawAxisLegendList;
class TDrawGridList;
class TWAxisX;
class TWGraph_Base;
class TWStreamer;

/// Deferred full layout, posted by a resize step to the graph's own window.
constexpr uint32_t WM_GraphSizing = 0x8803;

/// What a graph asks of the window that shows it.
class TGraphWindowLink
{
public:
    virtual ~TGraphWindowLink() = default;
    /// The object that receives the graph's posted messages.
    virtual QObject* Get_MessageTarget() = 0;
    /// The window is to be repainted.
    virtual void Invalidate() = 0;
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

    // One tick of an axis: Raster its value, Rast its pixel; the graph makes
    // grid lines, tick marks and number labels of it. Nothing here.
    virtual void SizeAxis_Horiz(TGraphRangeRec& RE, double Raster, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                bool DoLegend);
    virtual void SizeAxis_VertLeft(TGraphRangeRec& RE, double Raster, int32_t Rast, TGraphGridLevelTypes GridLevel,
                                   bool DoLegend);
    // The ticks of the value axes of a curve graph (answered by the curve graph).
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
    /// Automatic ranges of the axes in the set (empty: what the layout needs).
    virtual void AutoRange(TGraphAxisSet aAxes) { (void)aAxes; }
    virtual void Prepare_Layout() {}
    /// The graph's drawable data follow the new layout.
    virtual void Update_DrawData() {}
    /// Refills the grid and axis-legend lists: the lists are emptied and set
    /// to the graph's grid-line kinds, then the x axis lays out its ticks.
    virtual void Calc_GridAndAxes();
    /// Markers, processing window and annotations follow the new rectangles.
    virtual void Resize_GraphItems() {}
    /// Paints background, grid and axis legends into the off-screen bitmap.
    virtual void Paint_GridBitmap() {}
    virtual void Update_GridBitmap() { Paint_GridBitmap(); }
    /// Loads the user icons of the layout style.
    virtual void Load_UserIcons() {}
    /// The graph has legends (the level legend of colour maps); none here.
    virtual bool HasLegends(bool CheckOnItems) { (void)CheckOnItems; return false; }
    /// The left or right ordinate shows numbers; no ordinates here.
    virtual bool ShowOrdiLeft() { return false; }
    virtual bool ShowOrdiRight() { return false; }
    /// Paints the graph on a canvas; the off-screen bitmap as it stands here.
    virtual void Paint(QPainter& aCanvas);
    /// The graph's block in a stream; nothing here.
    virtual void StreamWriter(TWStreamer& S) { (void)S; }
    virtual void StreamReader(TWStreamer& S) { (void)S; }
    /// Asks the window for a repaint.
    void Invalidate();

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

private:
    std::vector<TWGraph_Base*> FGraphs; ///< in registration order; not owned
    int32_t FGraphServerHandles = -1;
};

/// The one registry (created on first use, lives to the end of the program).
TWGraph_Server& GraphServer();
