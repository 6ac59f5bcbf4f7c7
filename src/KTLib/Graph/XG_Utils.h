#pragma once

// Vocabulary of the graph library: the enumerations, sets, records, event
// types and constants shared by every graph control, axis, curve list, graph
// item, style and dialog, the defaults of those records, the unit's start-up
// work (clipboard formats, mouse cursors, curve defaults), and the canvas
// drawing primitives of the graphs.

#include "Platform/Object.h"
#include "W_Set.h"
#include "W_Utils.h"

#include <QImage>
#include <QPicture>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TMemoryStream;

// ---------------------------------------------------------------- enumerations
// The ordinals are stored in streams and ini files: keep the order.

enum TGraphTypes : uint32_t { gt_Cartesian, gt_Polar, gt_Contour, gt_Ballon };
constexpr int GraphTypeCount = 4;
enum TGraphItemTypes : uint32_t {
    gi_Graph, gi_Curves, gi_Marker, gi_Annotation, gi_Style, gi_User1, gi_User2, gi_User3
};
enum TCurveSourceTypes : uint32_t { gst_InDifferent, gst_System, gst_Imported, gst_Created, gst_Interfaced };
constexpr int CurveSourceTypeCount = 5;
enum TOrdiLocTypes : uint32_t { olt_Left, olt_Right, olt_Both };
enum TCurveOutlineTypes : uint32_t { go_Line, go_Spikes, go_Bars, go_LineManu };
enum TCurveBarTypes : uint32_t { cbt_Filled, cbt_Outlined };
enum TCurveSpikeTypes : uint32_t { cst_Line, cst_Bullet, cst_Arrow };
enum TGraphAxisTypes : uint32_t {
    gar_xAxis, gar_yAxis, gar_zLAxis, gar_zRAxis, gar_zAxis, gar_Phase, gar_DontCare, gar_Mesh
};
enum TGraphPolarTypes : uint32_t { dpt_Full, dpt_SemiHi, dpt_SemiLo };
enum TGraphOldLogAbscTypes : uint32_t { gla_Continuous, gla_oct_1, gla_oct_3, gla_oct_6, gla_oct_12, gla_oct_24 };
enum TGraphOldLogOrdiTypes : uint32_t { glo_LogDecades, glo_LinBinary };
enum TGraphStepLogTypes : uint32_t {
    gsl_None, gsl_Dec01, gsl_Dec0125, gsl_Dec10, gsl_oct1, gsl_oct3, gsl_oct6, gsl_oct12, gsl_oct24
};
constexpr int GraphStepLogTypeCount = 9;
enum TGraphThemePortTypes : uint32_t { gtp_Crt, gtp_Copy, gtp_Editor };
enum TGraphGridLevelTypes : uint32_t { glt_Main, glt_Sub1, glt_Sub2 };
enum TGraphBkGroundTypes : uint32_t {
    gbk_BkGround, gbk_GraphRect, gbk_LegendList, gbk_Handles, gbk_Sliders, gbk_Contour
};
constexpr int GraphBkGroundTypeCount = 6;
enum TGraphGridLineTypes : uint32_t {
    ggl_GraphGrid0, ggl_GraphGrid1, ggl_GraphGrid2, ggl_GraphGridPhase, ggl_ContourGrid0,
    ggl_ContourGrid1, ggl_ContourGrid2, ggl_BallonLongGrid, ggl_BallonLatGrid, ggl_BallonLongArc,
    ggl_BallonLatArc
};
constexpr int GraphGridLineTypeCount = 11;
enum TGraphGridItemTypes : uint32_t {
    ggi_FrameRect, ggi_GraphMarker, ggi_ProcWinStop, ggi_ProcWinTrans, ggi_ProcWinPass, ggi_BallonArc,
    ggi_BallonDot
};
constexpr int GraphGridItemTypeCount = 7;
enum TContourOutlineTypes : uint32_t { cou_Outline, cou_LevelMarker };
constexpr int ContourOutlineTypeCount = 2;
enum TContourRenderLevelTypes : uint32_t { crl_All, crl_BelowValue, crl_BelowRelValue };
enum TGraphFrameTypes : uint32_t { gft_Line, gft_Transparent, gft_Lowered, gft_Raised, gft_Groove, gft_Bump };
enum TGridStyleTypes : uint32_t { gs_Outside, gs_OutsideTicks, gs_Inside, gs_InsideTicks };
constexpr uint32_t GridStyleCount = 4; ///< the number of TGridStyleTypes, for reading them
enum TGridStyleBallonTypes : uint32_t { gsb_GridLabels, gsb_Labels, gsb_Grid, gsb_None };
enum TGraphLegendLayoutTypes : uint32_t { gll_Horiz, gll_Vert };
enum TGraphRightOrdiTypes : uint32_t { gro_Coupled, gro_Detached, gro_Detached_Bottom, gro_Detached_Top };
enum TGraphLegendItemTypes : uint32_t {
    glt_Number, glt_xAxis, glt_yAxis, glt_zLAxis, glt_zRAxis, glt_zAxis, glt_Marker, glt_Curve, glt_Header
};
enum TGraphLegendTypes : uint32_t { glg_Numbers, glg_Header, glg_Legends, glg_Marker, glg_CurveLegends };
constexpr int GraphLegendTypeCount = 5;
enum TGraphHeaderAlignTypes : uint32_t { ghat_LeftAligned, ghat_Center };
enum TGraphSizingTypes : uint32_t { gsz_Window, gsz_AspectRatio };
enum TGraphSizingDirTypes : uint32_t { gsd_Fixed, gsd_Horiz, gsd_Vert };
enum TGraphSizingModeTypes : uint32_t { gsm_GraphArea, gsm_OuterFrame };
enum TGraphIsoModeTypes : uint32_t { ism_off, ism_max, ism_min, ism_center };
enum TGraphDefRangeTypes : uint32_t {
    gdr_AxisType, gdr_LigCenter, gdr_Min, gdr_Max, gdr_BodeType, gdr_PolarRange
};
enum TMaximizingTypes : uint32_t {
    max_Full, max_Min, max_Max, max_Shift, max_RangeSym, max_RangeMin, max_RangeMax, max_MinShift,
    max_MaxShift, max_Full_SymRange, max_Full_ZeroBased, max_Full_FixedLevel, max_Full_FixedDecades
};
enum TGridTickTypes : uint32_t { gtt_Line, gtt_Tick };
enum TRoundingModeTypes : uint32_t { rmt_Auto, rmt_Manual, rmt_Exact };
enum TBkGroundPaintTypes : uint32_t { bp_Opaque, bp_Transparent };
enum TGridLinePaintTypes : uint32_t { gp_Opaque, gp_Merge, gp_Transparent };
enum TContourOutlinePaintTypes : uint32_t { coup_Opaque, coup_Merge };
enum TGraphPenStyleTypes : uint32_t { gps_Solid, gps_Dash, gps_Dot, gps_DashDot, gps_DashDotDot };
enum TCurveSymbolTypes : uint32_t {
    cst_none, cst_circle, cst_tri, cst_del, cst_square, cst_caro, cst_cross, cst_star, cst_plus, cst_vert,
    cst_barup, cst_bardn
};
constexpr int CurveSymbolTypeCount = 12;
enum TGraphSymbolDensityTypes : uint32_t {
    gsd_Narrow, gsd_Medium, gsd_Spread, gsd_Three, gsd_Left, gsd_Center, gsd_Right
};
enum TContourTypes : uint32_t { con_ColorsOnly, con_OutlinesOnly, con_ColorsOutlines, con_None };
enum TCurveSelDrawTypes : uint32_t { csd_Bold, csd_Dimmed };
enum TGraphMoveTypes : uint32_t { gmt_Move, gmt_MoveStretch, gmt_Stretch };
enum TGraphRangeTypes : uint32_t {
    grt_None, grt_xAxisRange, grt_xAxisAuto, grt_yAxisRange, grt_yAxisAuto, grt_xyAxisRange, grt_xyAxisAuto,
    grt_zAxisRange, grt_zAxisAuto, grt_zLAxisRange, grt_zLAxisAuto, grt_zRAxisRange, grt_zRAxisAuto
};
enum TGraphAxisLocTypes : uint32_t { gal_XAxis, gal_YAxis, gal_XYAxis, gal_ZLAxis, gal_ZRAxis, gal_ZAxis };
enum TMarkerTypes : uint32_t { mt_Line, mt_Cross, mt_Win, mt_LevelLegend, mt_Ballon, mt_Projection };
enum TGraphItemSelTypes : uint32_t {
    gis_Free, gis_FocusRect, gis_SelectAnnot, gis_MoveAnnot, gis_EditMarker, gis_NewMarker, gis_SelectMarker,
    gis_MoveMarker, gis_SelectProcWin, gis_MoveProcWin, gis_CurveManu, gis_Zoom, gis_ZoomContour, gis_Sizing,
    gis_Rotation, gis_Shifting
};
enum TAnnotTypes : uint32_t { at_TextBox };
enum TGraphAnnotColorTypes : uint32_t { gab_AsGraph, gab_Individual, gab_Transparent };
enum TGraphProcWinCompTypes : uint32_t { gpwc_Main1, gpwc_Sub1, gpwc_Main2, gpwc_Sub2, gpwc_Pool1, gpwc_Pool2 };
enum TGraphManuTypes : uint32_t { gmt_Off, gmt_OnDot, gmt_OnLine };
enum TGraphDoExtPaintTypes : uint32_t {
    dxp_Annots, dxp_Marker, dxp_ProcWin, dxp_DrawLegends, dxp_CurveNames, dxp_OnlyLegends, dxp_UserIcon,
    dxp_UserIconTransparent, dxp_UserItem, dxp_ShowHeader, dxp_Projection
};
enum TGraphCtrlExtPaintTypes : uint32_t { cxp_CRT, cxp_Copy, cxp_Printer, cxp_Metafile, cxp_Bitmap, cxp_RTF };
enum TUserIconFormatTypes : uint32_t { uif_Unknown, uif_Bmp, uif_Icon, uif_Jpeg, uif_Wmf, uif_Png };
enum TCopyPicFormatTypes : uint32_t { cpf_WMF, cpf_PNG, cpf_JPG, cpf_BMP };
enum TSavePicFormatTypes : uint32_t { spf_WMF, spf_EMF, spf_PNG, spf_JPG, spf_BMP };
enum TContourMapZTypes : uint32_t { cmz_First, cmz_Mean };
enum TGraphAlignTypes : uint32_t { gal_Left, gal_Center, gal_Right };
enum TCurveParamTypes : uint32_t { cpy_x1, cpy_x2, cpy_x3, cpy_Drv, cpy_Param, cpy_Date };
constexpr int CurveParamTypeCount = 6;
enum TGraphPropertyTypes : uint32_t {
    gpy_None, gpy_xAxis, gpy_yAxis, gpy_xProcWin, gpy_Parameters, gpy_Values, gpy_Rotations, gpy_BallonGeo,
    gpy_Status
};
enum TProcWinSideTypes : uint32_t { pwst_Up, pwst_Down, pwst_Both };
enum TProcWinTypes : uint32_t { pwt_Heav, pwt_Cos };

// ---------------------------------------------------------------- sets

using TGraphSet = TSmallSet<TGraphTypes>;
using TGraphProcWinCompSet = TSmallSet<TGraphProcWinCompTypes>;
using TGraphAxisSet = TSmallSet<TGraphAxisTypes>;
using TGraphDoExtPaintSet = TSmallSet16<TGraphDoExtPaintTypes>;
using TGraphCtrlExtPaintSet = TSmallSet<TGraphCtrlExtPaintTypes>;
using TGraphGridLevelSet = TSmallSet<TGraphGridLevelTypes>;
using TGraphDefRangeSet = TSmallSet<TGraphDefRangeTypes>;
using TGraphPropertySet = TSmallSet16<TGraphPropertyTypes>;
using TAxisTypeSet = TSmallSet16<TAxisTypes>;
using TGraphStepLogSet = TSmallSet16<TGraphStepLogTypes>;

// ---------------------------------------------------------------- records

/// Four integers seen as two points, as a rectangle, or as the polar data of
/// a graph (centre, radius in pixels, polar type). The polar form is the one
/// the graphs use; the other two are views of the same four numbers.
struct T4Point
{
    QPoint P;                            ///< polar centre (X0, Y0)
    int32_t R0 = 0;                      ///< polar radius in pixels (X1)
    TGraphPolarTypes PolarType = dpt_Full; ///< (Y1)

    int32_t X0() const { return P.x(); }
    int32_t Y0() const { return P.y(); }
    int32_t X1() const { return R0; }
    int32_t Y1() const { return static_cast<int32_t>(PolarType); }
    QPoint Get_P0() const { return P; }
    QPoint Get_P1() const { return {R0, Y1()}; }
    void Set_Points(QPoint p0, QPoint p1)
    {
        P = p0;
        R0 = p1.x();
        PolarType = static_cast<TGraphPolarTypes>(p1.y());
    }
    TIntRect Get_R() const { return {P.x(), P.y(), R0, Y1()}; }
    void Set_R(const TIntRect& r) { Set_Points({r.Left, r.Top}, {r.Right, r.Bottom}); }
    bool operator==(const T4Point&) const = default;
};

struct TGraphLegendFormatRec
{
    TDeciUnitsRec DeciUnits; ///< decimals and unit of the axis numbers
    QString LegendStr;       ///< the axis legend text
    bool DefRangeActive = false;
};

struct TGraphRectRec
{
    TIntRect Graph, NumLeg, AxisLeg, ExLeg, AnnotLeg, Env, LevelLeg;
};

struct TGraphStepRec
{
    double Lin = 0;   ///< step of linear axes
    double Ratio = 0; ///< step factor of ratio axes
    TGraphStepLogTypes Log = gsl_None;
    TGraphStepLogTypes Oct = gsl_None;
    TRoundingModeTypes RoundingMode = rmt_Auto;
};

struct TIsoGridRec
{
    TGraphIsoModeTypes Mode = ism_off;
    double yLin_xLin = 0, yLin_xLog = 0, yLog_xLin = 0, yLog_xLog = 0;
};

/// One axis as the drawing code sees it.
struct TGraphRangeRec
{
    TAxisTypes AxisType = dat_lin, xAxisType = dat_lin, yAxisType = dat_lin;
    TBodeTypes BodeType = btReal;
    TMinMaxRec R, RR, xRange, yR;
    TGraphStepRec Step;
    double LigShift = 0;
    double FixeddB = 0;
    double FixedDecades = 0;
    bool LogDyn = false;
    TIntRect GR;  ///< graph area in pixels
    TIntRect NLR; ///< number strip
    TIntRect GRR; ///< area of the right ordinate
    int32_t Spacer = 0;
    int32_t YLegOffset = 0;
    T4Point Pol;
    TGraphTypes GraphType = gt_Cartesian;
    TGraphAxisTypes GraphAxisType = gar_xAxis;
    TDeciUnitsRec DeciUnits;
    bool IsEng = false;
    bool IsShifting = false;
    TIsoGridRec IsoGrid;
    bool GridError = false;
};

/// The values of one curve: N doubles, or N complex values when IsVector.
/// The record owns its values and a copy copies them, except for an abscissa
/// shared by the curves of a list (IsShared): the holders of that array keep
/// it through a shared pointer, and a copy shares it too. R() and C() give
/// the values of the kind (null while there are none); the storage is sized
/// by ReallocCurvePoints, ShareCurvePoints and the stream reader.
struct TCurvePointsRec
{
    int32_t N = 0;
    bool IsShared = false;    ///< the abscissa is shared with other curves
    bool IsContPhase = false;
    bool IsVector = false;

    TCurvePointsRec() = default;
    TCurvePointsRec(const TCurvePointsRec& o);
    TCurvePointsRec& operator=(const TCurvePointsRec& o);
    TCurvePointsRec(TCurvePointsRec&&) noexcept = default;
    TCurvePointsRec& operator=(TCurvePointsRec&&) noexcept = default;

    double* R() { return FReal && !FReal->empty() ? FReal->data() : nullptr; }
    const double* R() const { return FReal && !FReal->empty() ? FReal->data() : nullptr; }
    TCurveComplex* C() { return FComplex.empty() ? nullptr : FComplex.data(); }
    const TCurveComplex* C() const { return FComplex.empty() ? nullptr : FComplex.data(); }
    /// Which real array the record holds (a shared abscissa is the same array
    /// for all its holders, also after it was resized); null for none.
    const void* ArrayId() const { return FReal.get(); }

private:
    friend void ClearCurvePoints(TCurvePointsRec& P);
    friend void ReallocCurvePoints(TCurvePointsRec& P);
    friend void ShareCurvePoints(const TCurvePointsRec& aOwner, TCurvePointsRec& P);
    std::shared_ptr<std::vector<double>> FReal;
    std::vector<TCurveComplex> FComplex;
};

struct TCurvePaintStyleRec
{
    int32_t ColorIndex = 0; ///< index into the style's curve colour table
    bool ForceSolid = false;
    TCurveSymbolTypes Symbol = cst_none;
    bool Hide = false;
};

/// What a graph shows, as the graph control reports it.
struct TGraphViewRec
{
    TGraphTypes GraphType = gt_Cartesian;
    TAxisTypes xAxisType = dat_lin;
    TMinMaxRec xRange;
    TUnitTypes xUnits = ut_SCI;
    double xLigShift = 0;
    TAxisTypes yAxisType = dat_lin;
    TMinMaxRec yRange;
    TUnitTypes yUnits = ut_SCI;
    TAxisTypes zAxisType = dat_lin, zRAxisType = dat_lin;
    TMinMaxRec zRange, zRRange;
    double zLigShift = 0, zRLigShift = 0;
    TUnitTypes zUnits = ut_SCI, zRUnits = ut_SCI;
    TBodeTypes zBodeType = btReal, zRBodeType = btReal;
    bool zHasValues = false, zHasValuesR = false;
    T4Point Pol;
    TIntRect GraphRect, LevelLegendRect;
    bool HasLegend = false;
    TDataPropRec DataProps;
};

/// Processing window on the abscissa.
struct TGraphProcWinRec
{
    bool Active = false;
    TProcWinSideTypes SideType = pwst_Up;
    double v1sub = 0, v1main = 0, v2sub = 0, v2main = 0;
    TProcWinTypes WinType1 = pwt_Heav, WinType2 = pwt_Heav;
    bool OnlyPhase = false;
};

struct TGraphMarkerLegendRec
{
    int32_t X = 0, Y = 0, W = 0, H = 0, HorizAlign = 0;
    QString MarkerStr, ProcWinStr, ManuStr;
};

/// Manual editing of a curve.
struct TCurveManuRec
{
    bool IsMoveXY = false;
    TGraphManuTypes Typ = gmt_Off;
    union {
        struct { int32_t Index, Comp; };
        struct { int32_t Index1, Index2; };
    };
    QPoint P_1, P0, P1;
    TCurveManuRec() : Index(0), Comp(0) {}
};

struct TCurveManuPointRec
{
    QPoint P;
    bool Selected = false;
    int32_t DoSelect = 0;
};
using TCurveManuPointArr = std::vector<TCurveManuPointRec>;
using PCurveManuPointArr = TCurveManuPointArr*;

/// Scaling of the abscissa.
struct TCurveScaleAxisRec
{
    bool HasScale = false;
    double Stretch = 0, Shift = 0;
};

struct TCurveScaleValueRec
{
    bool HasScale = false;
    double Ampl = 0;     ///< factor
    double dBLevel = 0;  ///< level change in dB
    double DCOffset = 0;
};

struct TCurveScalePhaseRec
{
    bool HasPhase = false;
    bool Conj = false; ///< conjugate the complex values
    double t = 0;      ///< delay in seconds
    double x = 0;      ///< distance in metres
    double phi = 0;    ///< angle in degrees
};

struct TCurveScaleRec
{
    TDataPropRec Props;
    double Amplification = 0;
    TCurveScalePhaseRec Phase;
    TCurveScaleValueRec ScaleValue;
    TCurveScaleAxisRec ScaleXAxis;
};

struct TCurveParamRec
{
    TCurveScaleRec Scaling;
    bool IsVector = false;
    TCurveSourceTypes SourceType = gst_InDifferent;
};

/// Request to create a set of curves over one shared abscissa.
struct TCreateSharedCurveRec
{
    int32_t NumAbscPoints = 0, NumCurves = 0;
    TDataPropRec DataProps;
    bool IsVector = false;
    TUnitTypes AbscUnits = ut_SCI, ValUnits = ut_SCI;
};

using TCurveParamValueArr = std::array<double, CurveParamTypeCount>;

/// Coordinates, driving value, parameter and date attached to a curve. The
/// six values are one array by TCurveParamTypes; Coord, Driving, Param and
/// Date name its parts.
struct TCurveExtParamRec
{
    TCoordSystemTypes CoordType = gcs_Cartesian;
    T3Vector CoordFront, CoordTop;
    bool DrvIsRms = false;
    TCurveParamTypes AsYAxis = cpy_x1;
    TCurveParamValueArr Params{};

    T3Vector Get_Coord() const { return {Params[cpy_x1], Params[cpy_x2], Params[cpy_x3]}; }
    void Set_Coord(const T3Vector& v)
    {
        Params[cpy_x1] = v.x;
        Params[cpy_x2] = v.y;
        Params[cpy_x3] = v.z;
    }
    double& Driving() { return Params[cpy_Drv]; }
    double Driving() const { return Params[cpy_Drv]; }
    double& Param() { return Params[cpy_Param]; }
    double Param() const { return Params[cpy_Param]; }
    double& Date() { return Params[cpy_Date]; } ///< days since 30 December 1899
    double Date() const { return Params[cpy_Date]; }
};

/// A colour map: z[row][col] over x[col] and y[row], with their pixel
/// positions. The arrays belong to the record (a copy copies them); their
/// sizes are set by AllocContourMap.
struct TContourMapRec
{
    int32_t Rows = 0, Cols = 0, RowsMem = 0;
    std::vector<std::vector<double>> z;
    std::vector<double> x;
    std::vector<double> y;
    std::vector<int32_t> Xp;
    std::vector<int32_t> Yp;
};

struct TContourLevelsRec
{
    int32_t N = 0;
    TZahlVector Ls;  ///< level values
    TColorVector Cs; ///< colour of each level
    uint32_t BkColor = 0;
};

struct TContourMapZRec
{
    TContourMapZTypes ProcType = cmz_First;
    double yValue = 0;
    bool IsSpec_yValue = false;
};

struct TBkGroundColorRec
{
    TBkGroundPaintTypes PaintType = bp_Opaque;
    uint32_t C = 0;
};

struct TGridLineColorRec
{
    TGraphPenStyleTypes Style = gps_Solid;
    int32_t Penwidth = 0;
    TGridLinePaintTypes PaintType = gp_Opaque;
    uint32_t C = 0;
};

struct TCurveColorRec
{
    TCurveSymbolTypes Symbol = cst_none;
    uint32_t C = 0;
};

struct TContourOutlineRec
{
    int32_t PenWidth = 0;
    TContourOutlinePaintTypes PaintType = coup_Opaque;
    uint32_t C = 0;
};

/// Two pictures drawn into a corner of the graph. The streams hold the
/// picture files and belong to the record's owner.
struct TGraphUserIconsRec
{
    bool Show = false, Transparent = false;
    TQuadCornerTypes IconPos = qct_TopLeft;
    TUserIconFormatTypes IconFormat1 = uif_Unknown, IconFormat2 = uif_Unknown;
    TMemoryStream* Stream1 = nullptr;
    TMemoryStream* Stream2 = nullptr;
    QString Name1, Name2;
};

/// Pixel format of a picture bitmap, as an index: 0 the device's format,
/// then 1, 4, 8, 15, 16, 24 and 32 bits, 8 monochrome.
enum TBmpPixelFormatTypes : uint32_t {
    bpf_Device, bpf_1bit, bpf_4bit, bpf_8bit, bpf_15bit, bpf_16bit, bpf_24bit, bpf_32bit, bpf_Custom
};

/// Settings of copying or saving a graph as a picture.
struct TGraphCopyPicRec
{
    TMarginUnitTypes Units = mu_Millimeter;
    double GraphWidth = 0, GraphHeight = 0; ///< in Units
    TGraphSizingModeTypes SizingMode = gsm_GraphArea;
    TGraphDoExtPaintSet DoItems;
    TQuadCornerTypes UserIconPos = qct_TopLeft;
    TBmpPixelFormatTypes Bmp_PixelFormat = bpf_Device;
    TCopyPicFormatTypes CopyFormat = cpf_WMF;
    TGraphTypes GraphType = gt_Cartesian;
    TGraphCtrlExtPaintSet Ctrl;
};

struct TCurveDefaultsRec
{
    QString CurveNameStub;
    TCurveSelDrawTypes CurveSelDrawType = csd_Bold;
    int32_t CurveSelDrawLimit = 0;
    int32_t LegendsDrawLimit = 0;
};

/// Free data attached to a curve; Data belongs to the record (a copy copies
/// it) and is sized by AllocCurveUserParam.
struct TCurveUserParamRec
{
    QString IDStr;
    std::vector<uint8_t> Data;
    int32_t Size() const { return int32_t(Data.size()); }
};

using TCurveRealArrVector = std::vector<double*>;
using TCurveComplexArrVector = std::vector<TCurveComplex*>;

// ---------------------------------------------------------------- events

class QPainter;
class TBitmap32;
class TObject;

using TGraphDrawSketchEvent =
    std::function<void(void* Sender, QPainter& Canvas, const TIntRect& GraphRect, QPoint GraphCenter)>;
using TGraphDrawSketchG32Event = std::function<void(void* Sender, QPainter& Canvas, TBitmap32& Bmp32,
                                                    const TIntRect& GraphRect, QPoint GraphCenter)>;
using TCurveColorChangedEvent = std::function<void(void* Sender, TObject* DC, uint32_t aColor, bool aHasSymbols)>;
using TGraphRangeEvent = std::function<void(void* Sender, TGraphRangeTypes RangeType)>;
using TGraphLegendEvent = std::function<void(void* Sender, TGraphAxisTypes GraphAxisType)>;
using TGraphDataPropEvent = std::function<void(void* Sender, const TDataPropRec& DataProp)>;
using TGraphAssignStyleEvent =
    std::function<void(void* Sender, TObject* aStyle, bool aWithLegends, bool aWithDefRanges)>;
using TGraphSizingEvent =
    std::function<void(void* Sender, TGraphSizingDirTypes SizingType, bool ItemsChanged, TWHRec NewSize)>;
using TGraphItemSelEvent = std::function<void(void* Sender, TObject* GraphItem, TGraphItemSelTypes SelType)>;
using TDblClickGraphAreaProc =
    std::function<void(void* Sender, const QPoint& aMousePos, TGraphAxisTypes aGraphAxisType, bool aCtrlPressed)>;

// ---------------------------------------------------------------- constants

inline const QString GraphDefaultFontName = QStringLiteral("Verdana");
constexpr int32_t GraphDefaultFontSize = 8;
constexpr int32_t LegendListFontSize = 8;

constexpr TGraphAxisSet GraphAxesAll{gar_xAxis, gar_yAxis, gar_zLAxis, gar_zRAxis, gar_zAxis};
constexpr TGraphAxisSet GraphAxesValues{gar_zLAxis, gar_zRAxis, gar_zAxis};

/// Axis types offered for a value axis of a curve graph.
constexpr TAxisTypeSet AxisTypesValue{dat_lin, dat_log, dat_lig, dat_lon, dat_rat, dat_rne,
                                      dat_Po4, dat_Ro4, dat_lib};
/// The same when the axis shows an amplitude (no negative logarithmic types).
constexpr TAxisTypeSet AxisTypesValueAmpl{dat_lin, dat_log, dat_lig, dat_rat, dat_Po4, dat_Ro4, dat_lib};
/// Value axis of a colour map.
constexpr TAxisTypeSet AxisTypesContourZ{dat_lin, dat_lib, dat_liz};
/// Abscissa of curve graphs and x axis of colour maps.
constexpr TAxisTypeSet AxisTypesAbscissa{dat_lin, dat_log, dat_lig, dat_lon, dat_rat, dat_rne,
                                         dat_oct, dat_one, dat_Po4, dat_Ro4, dat_lib};
/// y axis of colour maps.
constexpr TAxisTypeSet AxisTypesContourY{dat_lin, dat_log, dat_lig, dat_lon, dat_rat, dat_rne,
                                         dat_Po4, dat_Ro4, dat_lib, dat_Date};
/// Rasters offered for dat_log and dat_lon axes.
constexpr TGraphStepLogSet StepLogTypesDecade{gsl_Dec01, gsl_Dec0125, gsl_Dec10};
/// Rasters offered for dat_oct and dat_one axes.
constexpr TGraphStepLogSet StepLogTypesOctave{gsl_oct1, gsl_oct3, gsl_oct6, gsl_oct12, gsl_oct24};

/// Short names of the curve parameters, by TCurveParamTypes.
extern const std::array<QString, CurveParamTypeCount> CurveParamTypeNames;
/// Source names in curve properties, by TCurveSourceTypes.
extern const std::array<QString, CurveSourceTypeCount> CurveSourceTypeNames;
/// Raster names in range dialogs, by TGraphStepLogTypes.
extern const std::array<QString, GraphStepLogTypeCount> StepLogTypeNames;

// Mouse cursor numbers of the graphs in the program's cursor table
// (ScreenCursor); installed by InitializeGraphUtils.
constexpr int crGraphMove = 1000;
constexpr int crGraphMoveLR = 1001;
constexpr int crGraphMoveUD = 1002;
constexpr int crGraphMoveProcWin1 = 1003;
constexpr int crGraphMoveProcWin2 = 1004;
constexpr int crGraphDragCurves = 1005;
constexpr int crGraphCreateMarker = 1006;

// ---------------------------------------------------------------- program-wide variables

/// How new curves are named and selected curves drawn; overwritten from the
/// ini file at start-up, read by the curve drawing and the curve legends.
extern TCurveDefaultsRec GraphCurveDefaults;
/// Registered clipboard formats "KTLib Curves" (curves) and "KTLib Graph
/// Items" (markers, annotations and styles).
extern uint32_t ClipFormatCurves;
extern uint32_t ClipFormatGraphItems;

/// The unit's start-up work, called by the program once its GUI application
/// exists: registers the two clipboard formats (they are also registered when
/// the program is loaded) and installs the seven graph cursors in the cursor
/// table (only while a GUI application exists; a later call installs them).
/// GraphCurveDefaults starts at its defaults without it. Safe to call again.
void InitializeGraphUtils();

/// The defaults of GraphCurveDefaults: "G", csd_Bold, 0, 32.
TCurveDefaultsRec DefaultCurveDefaults();

// ---------------------------------------------------------------- record defaults

void InitGraphRangeRec(TGraphRangeRec& R);
/// 3 decimals, the given unit, empty legend, default range off.
TGraphLegendFormatRec InitLegendFormat(TUnitTypes aUnit);
void InitGraphStepRec(TGraphStepRec& R);
void InitIsoGridRec(TIsoGridRec& R);
void InitCurveScaleAxis(TCurveScaleAxisRec& R);
void InitCurveScaleValue(TCurveScaleValueRec& R);
void InitCurveScaleRec(TCurveScaleRec& R);
/// Keeps Props; amplification 1, phase off, value and axis scaling reset.
void ResetCurveScaling(TCurveScaleRec& R);
TCreateSharedCurveRec MakeCreateSharedCurveRecDomain(int32_t aNumPoints, int32_t aNumCurves, TDomainTypes aDomain,
                                                     TdBLevelTypes aLevelType, bool aIsVector,
                                                     TUnitTypes aAbscUnits, TUnitTypes aValUnits);
TCreateSharedCurveRec MakeCreateSharedCurveRec(int32_t aNumPoints, int32_t aNumCurves, const TDataPropRec& aDataProps,
                                               bool aIsVector, TUnitTypes aAbscUnits, TUnitTypes aValUnits);
/// Spherical coordinates (1, 90, 0) front and position, (1, 0, 0) top,
/// cpy_x3 as y value, the current date and time.
void InitCurveExtParam(TCurveExtParamRec& R);
void InitCopyPicRec(TGraphCopyPicRec& R);
void InitGridLineColor(TGridLineColorRec& R);
void InitContourLevels(TContourLevelsRec& R);
/// All seven rectangles equal to the given one.
TGraphRectRec InitGraphRectRec(const TIntRect& aRect);
/// Zero-fills the record without freeing anything.
void ClearContourMapRec(TContourMapRec& R);

// ---------------------------------------------------------------- memory operations

void ClearContourLevels(TContourLevelsRec& R);
/// Copies background colour and count; the target's arrays get N entries
/// (entries the source lacks become 0); count 0 empties them.
void CopyContourLevels(const TContourLevelsRec& aSource, TContourLevelsRec& aTarget);
/// Drops the old data and stores the text; for a size above 0 makes that
/// many zero bytes and returns them, else returns nullptr.
uint8_t* AllocCurveUserParam(const QString& aIDStr, int32_t aSize, TCurveUserParamRec& R);
/// Zero-fills the N values (16 bytes each when IsVector, else 8).
void ClearCurvePoints(TCurvePointsRec& P);
/// Resizes the value array to N values of the record's kind, keeping the
/// values that fit; added values are zero; N = 0 frees it. The array of a
/// shared abscissa is resized for all its holders.
void ReallocCurvePoints(TCurvePointsRec& P);
/// P := N and the real array of aOwner, shared (IsShared, not a vector);
/// the owner gets its array first when it has none.
void ShareCurvePoints(const TCurvePointsRec& aOwner, TCurvePointsRec& P);
/// Empties the map and zero-fills it; for aRows > 0 makes the row table
/// (RowsMem = aRows), the rows of aCols doubles, x, y, Xp and Yp, all zero.
/// Rows and Cols are the caller's.
void AllocContourMap(int32_t aRows, int32_t aCols, TContourMapRec& R);

// ---------------------------------------------------------------- user icons

/// Index 1 or 2: that icon has data, a known format and a name; any other
/// index: either does.
bool HasUserIcon(const TGraphUserIconsRec& R, int aIndex);
/// Same stream size, format and name (ignoring case) of icon 1, or of icon 2
/// for any other index; the pictures themselves are not compared.
bool SameUserIcon(const TGraphUserIconsRec& a, const TGraphUserIconsRec& b, int aIndex);

// ---------------------------------------------------------------- canvas drawing
// Pixel coordinates are integers, y grows downwards. A line stops short of
// its end pixel; a shape given by (left, top, right, bottom) covers left ..
// right - 1 and top .. bottom - 1, outlined in the pen and filled with the
// brush, as on the desktop. round() halves to even.

/// A picture drawn into a graph: a bitmap, or a vector picture (the
/// metafile kind) that is stretched into its rectangle.
struct TGraphPicture
{
    QImage Bitmap;
    QPicture Metafile;

    bool IsMetafile() const { return !Metafile.isNull(); }
    bool HasGraphic() const { return IsMetafile() || !Bitmap.isNull(); }
    int Width() const { return IsMetafile() ? Metafile.boundingRect().width() : Bitmap.width(); }
    int Height() const { return IsMetafile() ? Metafile.boundingRect().height() : Bitmap.height(); }
};

/// A curve symbol of size s around the centre in the current pen colour and
/// brush (the pen drawn solid); nothing for cst_none.
void DrawCurveSymbol(QPainter& aCanvas, TCurveSymbolTypes aSymbol, QPoint aCenter, int32_t aSize);
/// Writes the text with its reference point at (x, y) by the text-alignment
/// flags (TA_LEFT, TA_RIGHT, TA_CENTER with TA_TOP, TA_BOTTOM, TA_BASELINE).
void TextOutAligned(QPainter& aCanvas, const QString& aText, int32_t x, int32_t y, uint32_t aAlign);
/// Writes the text at the rectangle's top, at its right edge, its middle or
/// its left edge by the alignment, clipped to the rectangle.
void TextOutInRect(QPainter& aCanvas, const QString& aText, const TIntRect& aRect, uint32_t aAlign);
/// Fills the rectangle with its right and bottom edge in the current brush
/// (nothing for an empty rectangle).
void FillRectIncl(QPainter& aCanvas, const TIntRect& aRect);
/// The closed outline through the four corners in the current pen (nothing
/// for an empty rectangle).
void DrawRectOutline(QPainter& aCanvas, const TIntRect& aRect);
/// The frame around a graph area; the pen keeps the last colour drawn.
void DrawGraphFrame(QPainter& aCanvas, const TIntRect& aRect, TGraphFrameTypes aFrame, uint32_t aColor);
/// The frame around a polar graph: on the bitmap when one is given, else on
/// the canvas.
void DrawPolarFrame(QPainter& aCanvas, TBitmap32* aBmp32, const T4Point& aPol, TGraphFrameTypes aFrame,
                    uint32_t aColor);
/// The polar circle (or half circle) in the bitmap's pen.
void DrawPolarArc32(TBitmap32& aBmp32, const T4Point& aPol, bool aPatterned, bool aClosed);
/// The polar circle (or half circle) in the current pen; closed: as a chord
/// (half circles then include their diameter).
void DrawPolarArc(QPainter& aCanvas, const T4Point& aPol, bool aClosed);
/// A filled triangle filling the rectangle and pointing in the direction.
void DrawTriangleInRect(QPainter& aCanvas, const TIntRect& aRect, TDirTypes aDir);
/// A circle at the rectangle's centre in the contrast colour of aColor; the
/// brush is solid afterwards.
void DrawCircleMarker(QPainter& aCanvas, const TIntRect& aRect, uint32_t aColor);
/// The line sample of a curve legend; returns the x just right of the sample.
/// With aMeasureOnly nothing is drawn.
int32_t DrawCurveLegendSample(QPainter& aCanvas, const TIntRect& aRect, const TCurveColorRec& aCurveColor,
                              bool aWithSymbols, bool aFitToText, bool aSelected, bool aMeasureOnly);
/// gft_Lowered for a raised frame when the flag is false (annotation frames).
TGraphFrameTypes EffectiveFrameType(bool aFlag, TGraphFrameTypes aFrame);
/// The font size (2 .. the canvas font's size) that fits a graph of the size.
int32_t FitFontSizeToBox(QPainter& aCanvas, TWHRec aSize);
/// Top-left corner of a user icon of the size in the graph rectangle.
QPoint UserIconPosition(TGraphTypes aGraphType, TGraphPolarTypes aPolarType, int32_t aSpacer,
                        const TIntRect& aGraphRect, const TGraphUserIconsRec& aIcons, int32_t aIconWidth,
                        int32_t aIconHeight);
/// Draws the first or the second picture as the user icon; failures of the
/// pictures are swallowed.
void DrawUserIcons(QPainter& aCanvas, TGraphTypes aGraphType, TGraphPolarTypes aPolarType, int32_t aSpacer,
                   const TIntRect& aGraphRect, const TGraphUserIconsRec& aIcons, const TGraphPicture& aPic1,
                   const TGraphPicture& aPic2);
/// Puts the bitmap on the clipboard as PNG, as JPEG of quality 100, or as
/// bitmap; cpf_WMF puts nothing.
void CopyBitmapToClipboard(TCopyPicFormatTypes aFormat, const QImage& aBitmap);

// ================================================================ record operations and coordinate mapping
// Free functions on the graph records; none keeps state. Pixel values are
// 32-bit integers; round() halves to even.


/// The platform's multiply-divide: a x b / c in 64 bits, rounded to the
/// nearest integer with halves away from zero; -1 when c is 0 or the result
/// does not fit 32 bits.
int32_t MulDivInt(int32_t a, int32_t b, int32_t c);

// ---------------------------------------------------------------- graph types

inline bool IsCartesianType(TGraphTypes t) { return t == gt_Cartesian; }
inline bool IsPolarType(TGraphTypes t) { return t == gt_Polar; }
inline bool IsCurveGraphType(TGraphTypes t) { return t == gt_Cartesian || t == gt_Polar; }
inline bool IsContourType(TGraphTypes t) { return t == gt_Contour; }
inline bool IsBallonType(TGraphTypes t) { return t == gt_Ballon; }

// ---------------------------------------------------------------- value <-> pixel
// The axis scale is that of AxisPosToValue / AxisValueToPos (the signed-log
// scale 0.1 with the record's LigShift as offset). Invalid ranges never fail:
// they give the range's first value or the start of the pixel range.

/// The signed-log scale of the graphs' axes.
inline constexpr double LigScale = 0.1;
/// Pixel positions are clamped to -PixelClamp .. PixelClamp.
inline constexpr int32_t PixelClamp = 32000;

/// The value at pixel column x (direction 0 over GR.Left .. GR.Right).
double PixelToValueX(int32_t x, const TGraphRangeRec& r);
/// The value at pixel row y (direction 1 over GR.Top .. GR.Bottom).
double PixelToValueY(int32_t y, const TGraphRangeRec& r);
/// The pixel column of a value, clamped to -32000 .. 32000; GR.Left when the
/// position is not finite or does not fit 32 bits.
int32_t ValueToPixelX(double v, const TGraphRangeRec& r);
/// The pixel row of a value, clamped to -32000 .. 32000; GR.Bottom when the
/// position is not finite or does not fit 32 bits.
int32_t ValueToPixelY(double v, const TGraphRangeRec& r);
/// The values at two pixel columns, ordered min <= max. A failing conversion
/// ends the operation; the range then keeps what was assigned before.
void PixelsToRangeX(int32_t x1, int32_t x2, const TGraphRangeRec& r, TMinMaxRec& aRange);
void PixelsToRangeY(int32_t y1, int32_t y2, const TGraphRangeRec& r, TMinMaxRec& aRange);
/// The abscissa under a point: the x value on Cartesian and contour graphs;
/// on polar graphs the angle in degrees (0 at the top, counter-clockwise
/// positive) around r.Pol; 0 on balloon graphs.
double PointToAbscissa(QPoint p, const TGraphRangeRec& r);
/// The ordinate under a point: the y value on Cartesian and contour graphs;
/// on polar graphs the value at the point's distance from the centre (0 ..
/// r.Pol.R0 maps to r.R); 0 on balloon graphs.
double PointToOrdinate(QPoint p, const TGraphRangeRec& r);
/// The inverse-hyperbolic-sine bounds a0, a1 and the factor of a dat_lig axis
/// with the offset over the value range.
void LigTransformedRange(double aOffset, const TMinMaxRec& aRange, double& a0, double& a1, double& aFactor);

// ---------------------------------------------------------------- validity and step records

/// The step record fits the axis type: a linear step above 0, a decade or
/// octave choice, or a ratio other than 0.
bool HasValidStep(const TGraphRangeRec& r);
/// IsValidRange(r.R, r.AxisType) and HasValidStep.
bool IsValidGraphRange(const TGraphRangeRec& r);
/// A decade or octave type with a choice made, or a ratio type with a ratio
/// other than 0.
bool StepChoiceValid(TAxisTypes aAxisType, double aRatio, bool aChoiceMade);

void SetStepLogType(TAxisTypes t, TGraphStepLogTypes aChoice, TGraphStepRec& s);
TGraphStepLogTypes GetStepLogType(TAxisTypes t, const TGraphStepRec& s);
void SetStepValue(TAxisTypes t, double aValue, TGraphStepRec& s);
double GetStepValue(TAxisTypes t, const TGraphStepRec& s);
void SetStepByAxisType(TAxisTypes t, double aLinStep, double aRatio, TGraphStepLogTypes aChoice, TGraphStepRec& s);

// ---------------------------------------------------------------- polar helpers (angles in degrees)

TGraphPolarTypes PolarTypeOfAngleRange(const TMinMaxRec& aAngles);
/// The label range of the angles: full (0, 180), upper half (0, 90), lower
/// half (180, 90), other values (0, 0).
TMinMaxRec PolarAngleLabelRange(TGraphPolarTypes t);
/// (-90, 90) for the half circles, (-180, 180) otherwise.
TMinMaxRec PolarAngleRange(TGraphPolarTypes t);
/// Reduces the angle into -180 .. 180 and fits it to the polar type; true
/// when the angle had to be moved into the half circle.
bool FitAngleToPolarType(TGraphPolarTypes t, double& aAngle);
/// aValue := a when the flag is set, else b; visible when it lies on the
/// drawn side of the polar centre's row (always for full circles).
void PolarLabelSide(bool aFlag, const T4Point& aPol, int32_t a, int32_t b, int32_t& aValue, bool& aVisible);
/// The point lies within the radius of the centre; kind 1 also asks for the
/// upper half (y <= centre), kind 2 for the lower half (y >= centre).
bool PtInCircleHalf(QPoint p, QPoint aCenter, int32_t aRadius, int aKind);
/// Which axis a point of the graph area belongs to (for clicks on a graph).
TGraphAxisTypes PointToGraphAxisType(QPoint p, TGraphTypes aGraphType, const TIntRect& aGraphRect,
                                     const TIntRect& aValueRect);

// ---------------------------------------------------------------- curve and axis kinds

inline TGraphAxisTypes OrdiLocationToGraphAxis(TOrdiLocTypes t) { return t == olt_Right ? gar_zRAxis : gar_zLAxis; }
/// ut_Level for the level Bode types, ut_Degree for btPhase, else the unit.
TUnitTypes BodeTypeUnit(TBodeTypes aBodeType, TUnitTypes aUnit);
TGraphLegendTypes LegendItemFontKind(TGraphLegendItemTypes t);
/// True when the set is empty or holds p.
inline bool InPropertySet(TGraphPropertyTypes p, TGraphPropertySet s) { return s.IsEmpty() || s.Contains(p); }

// ---------------------------------------------------------------- processing window

inline bool ProcWinHasLowerBound(const TGraphProcWinRec& w) { return w.SideType == pwst_Up || w.SideType == pwst_Both; }
inline bool ProcWinHasUpperBound(const TGraphProcWinRec& w)
{
    return w.SideType == pwst_Down || w.SideType == pwst_Both;
}
/// v := the lower bound (v1sub for a cosine window, else v1main); true when
/// the window is active and has a lower bound.
bool ProcWinLowerBound(const TGraphProcWinRec& w, double& v);
bool ProcWinUpperBound(const TGraphProcWinRec& w, double& v);

// ---------------------------------------------------------------- curve scaling

bool UpdateCurveScaleAxis(TCurveScaleAxisRec& a);
/// A vanishing amplification becomes 1 first.
bool UpdateCurveScaleValue(TCurveScaleValueRec& v);
bool UpdateCurveScalePhase(TCurveScalePhaseRec& p);
/// Brings the flags of the three parts up to date after a scaling was
/// loaded or edited (the three updates above): no phase without t, x or
/// phi; a vanishing amplification becomes 1, and no value scaling for
/// factor 1 without level change and offset; an abscissa scaling for a
/// shift, or a stretch other than 0 and 1. No other value is reset.
void ResetCurveScaleParts(TCurveScaleRec& s);
/// The amplification with the level change of the scaling applied.
double ScaledAmplification(const TCurveScaleValueRec& v, const TDataPropRec& dp);
/// A magnitude scaled (squared first for the squared level types).
double ScaledMagnitude(double x, const TCurveScaleValueRec& v, const TDataPropRec& dp);
/// The phase shift in radians at frequency f: omega t - k x + phi.
double ScalePhaseAngle(double f, const TCurveScalePhaseRec& p);

// ---------------------------------------------------------------- layout rectangles

TIntRect RightOrdiHalfRect(TGraphRightOrdiTypes t, const TIntRect& r);
TIntRect RightOrdiRect(TGraphRightOrdiTypes t, const TIntRect& r, const TIntRect& aRef, int32_t aSpacer);
void SliderRects(const TIntRect& G, const TIntRect& O, int32_t w, TIntRect& aBelow, TIntRect& aLeft,
                 TIntRect& aRight);
TIntRect PointHitRect(QPoint p);
/// The part of the rectangle from the point to one side (0 right, 1 left, 2
/// bottom, 3 top), both edges counted; other directions give (0, 0).
TWHRec RectPartFromPoint(int aDir, QPoint p, const TIntRect& r);
/// Ten points in pixels of the screen.
int32_t DefaultSpacer();
void DefaultSpacerParts(int32_t& s, int32_t& aHalf, int32_t& aQuarter, int32_t& aTwoThirds);
/// The size fitted to the ratio q = height / width (unchanged for q <= 0).
TWHRec FitSizeToAspect(TWHRec aSize, TGraphSizingDirTypes d, double q);
/// Resizes the graph rectangles of a layout to the wanted size, or to the
/// ratio when no size is wanted (then centred horizontally in the bounds).
void ApplyAspectToLayout(TGraphSizingDirTypes d, double q, const TIntRect& aBounds, TWHRec aWanted,
                         TGraphRectRec& L);

// ---------------------------------------------------------------- value snapping (markers and grid)

/// A fraction of the span: 0.01 or 0.1 of it (coarse), 0.001 or 0.01 (fine),
/// the larger when the cell m is below a quarter of the extent n; 0 for n <= 0.
double SnapStep(double aSpan, int32_t n, int32_t m, bool aCoarse);
double RoundToStep(double aValue, double aSpan, int32_t n, int32_t m, bool aCoarse);
/// One snap step beyond the value toward the direction.
double NextGridValue(TDirTypes aDir, double aValue, double aSpan, int32_t n, int32_t m, bool aCoarse);
double RoundToTenth(double aValue, bool aWhole);

// ---------------------------------------------------------------- curve parameters

TUnitTypes CurveParamUnit(TCurveParamTypes k, TCoordSystemTypes c);
QString CurveParamName(TCurveParamTypes k, TCoordSystemTypes c, bool aWithDate);
bool IsAngleParam(TCurveParamTypes k, TCoordSystemTypes c);
inline bool ExtParamYIsAngle(const TCurveExtParamRec& e) { return IsAngleParam(e.AsYAxis, e.CoordType); }
inline const QString& CurveParamTypeName(TCurveParamTypes k) { return CurveParamTypeNames[k]; }
QString CurveParamValueText(TCurveParamTypes k, const TCurveExtParamRec& e);
/// "name=value".
QString CurveParamText(TCurveParamTypes k, const TCurveExtParamRec& e);
/// Cylindrical (x, y, z) becomes (z, x, y); other systems unchanged (older
/// curve data).
T3Vector ReorderCylindricalCoord(TCoordSystemTypes c, const T3Vector& v);
inline const QString& CurveSourceTypeName(TCurveSourceTypes t) { return CurveSourceTypeNames[t]; }
inline const QString& StepLogTypeName(TGraphStepLogTypes t) { return StepLogTypeNames[t]; }

// ---------------------------------------------------------------- data-properties text

void AddFormatLine(bool aIsVector, bool aIsContPhase, QStringList& aList);
/// The lines of the value and phase scaling, each indented by n blanks.
void AddScalingLines(const TCurveScaleValueRec& v, const TCurveScalePhaseRec& p, bool aWithDC, TUnitTypes aDCUnit,
                     QStringList& aList, int n);

// ---------------------------------------------------------------- user legend texts
// A legend text that ends with CR LF is a user legend, which automatic
// legends do not overwrite.

bool EndsWithCRLF(const QString& s);
QString AsUserLegend(const QString& s);
QString StripUserLegendMark(const QString& s);
/// The fallback for an empty text; else the first CR LF shown as "; " and the
/// closing user mark removed.
QString LegendDisplayText(const QString& s, const QString& aFallback);
/// Appends a line after CR LF; a line starting with #0 replaces the text.
void AppendLegendLine(const QString& aLine, QString& aText);
/// Tabs, blanks and , . : ; = become "_".
QString SanitizeCurveName(const QString& s);

// ---------------------------------------------------------------- sorting of curve points
// Ascending abscissa; equal abscissas keep no defined order.

/// Sorts the first n abscissas of x and moves the values of P with them.
void SortCurvePoints(int32_t n, double* x, TCurvePointsRec& P);
/// Sorts the first n abscissas of the shared record and applies every move to
/// each value array of the curves sharing it; nothing when n < 2 or n > P.N.
void SortSharedAbscissa(TCurvePointsRec& P, int32_t n, const TCurveRealArrVector& aValues);
void SortSharedAbscissaComplex(TCurvePointsRec& P, int32_t n, const TCurveComplexArrVector& aValues);

// ---------------------------------------------------------------- link identifiers

/// The query of the graph registry for the graph and data holding an external
/// link identifier: LinkIDStr is asked for, the rest is the answer.
class TGraphLinkIDClass : public TObject
{
public:
    QString LinkIDStr;
    int64_t DataID = 0;  ///< the curve or curve list that holds the link
    int64_t GraphID = 0; ///< the graph that holds it
    TGraphTypes GraphType = gt_Cartesian;
};
