#pragma once

// The companion's design: the records that describe a rectangular room and
// the speakers' -6 dB coverage angles, the records of the proposed layout,
// and the procedures that turn the one into the other. Plain data and free
// procedures; the main window holds one design (TRoomcastDesign) and runs
// Calc_Layout on it after every edit; the room view, the listings of the
// report and the export read what it computed.
//
// Frame of every position: x along the room's length from the stage wall
// (x = 0) to the rear wall, y across the room, centred (-Width/2 is the
// audience's left), z up from the floor. The room record holds lengths in the
// display unit; every procedure takes its metric copy (Get_SICopy), and every
// computed length and position is in metres.

#include "KP_Common.h"
#include "Platform/Exception.h"
#include "W_Set.h"
#include "W_Utils.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Roomcast {

enum TRoomcastAudienceTypes : uint32_t { aud_Seated, aud_Standing };
enum TRoomcastElementTypes : uint32_t { aet_Speaker, aet_Room };
enum TRoomcastShowTypes : uint32_t { ast_Speaker, ast_Room, ast_Stage, ast_Audience };
using TRoomcastShowSet = TSmallSet<TRoomcastShowTypes>;
enum TRoomcastSpeakerTypes : uint32_t { ast_FOH, ast_SR, ast_SR2, ast_Top };
enum TRoomcastSideTypes : uint32_t { sit_Left, sit_Right, sit_Front, sit_Rear };

namespace RoomcastConst {
/// Distance of every wall- or ceiling-mounted speaker from its wall or ceiling (m).
inline constexpr double WallOffset = 0.25;
/// Share of the audience area taken by the inner listening area (%).
inline constexpr double LISIPercent = 40;
} // namespace RoomcastConst

struct TRoomcastVenueDimRec
{
    double Length = 20;
    double Width = 12;
    double Height = 6;
    double Stage_Width = 10;
    double Stage_Floor = 1;
    double Stage_Height = 4;
    double Stage_Depth = 2;
    double Aisle_Front = 1.5;
    double Aisle_Sides = 1.5;
    double Aisle_Rear = 1.5;
    TRoomcastAudienceTypes AudienceType = aud_Seated;

    /// Converts the ten lengths in place from aCurrUnits into aConvertToUnits.
    void Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits);
    /// A copy converted from the current display unit into metres.
    TRoomcastVenueDimRec Get_SICopy() const;
    bool operator==(const TRoomcastVenueDimRec&) const = default;
};

struct TRoomcastSpeakerRec
{
    double FOH_hcov = 90;
    double FOH_vcov = 40;
    double SR_hcov = 120;
    double SR_vcov = 60;
    double Top_f2r_cov = 120;
    double Top_s2s_cov = 60;

    void Convert_Units(TKPUnitTypes /*aConvertToUnits*/, TKPUnitTypes /*aCurrUnits*/) {}
    TRoomcastSpeakerRec Get_SICopy() const { return *this; }
    bool operator==(const TRoomcastSpeakerRec&) const = default;
};

struct TRoomcastLISIRec
{
    double Length_aud = 0, Width_aud = 0;
    double Length_LISI = 0, Width_LISI = 0;
    TMinMaxRec x_Venue, y_Venue, z_Venue;
    TMinMaxRec x_Aud, y_Aud, z_Aud;
    TMinMaxRec x_LISI, y_LISI, z_LISI;
};

struct TRoomcastFOHRec
{
    int32_t Qty = 0;
    double Step = 0;
    double Height = 0;
    bool IsVisible = true;
    bool operator==(const TRoomcastFOHRec&) const = default;
};

/// One surround layer; SideQty counts one side wall.
struct TRoomcastSRRec
{
    int32_t FrontQty = 0, SideQty = 0, RearQty = 0;
    double FrontStep = 0, SideStep = 0, RearStep = 0;
    double Height = 0;
    bool IsVisible = true;
    bool NoFronts = false;
    bool operator==(const TRoomcastSRRec&) const = default;
};

struct TRoomcastTopRec
{
    int32_t TotalQty = 0;
    int32_t F2RQty = 0;
    double F2RStep = 0;
    int32_t S2SQty = 0;
    double S2SStep = 0;
    double Height = 0;
    bool IsVisible = true;
    bool operator==(const TRoomcastTopRec&) const = default;
};

struct TRoomcastExportSpeakerRec
{
    TDataSourceTypes OutputType = dst_File;
    TKPTextLineBreakStyle BreakStyle = tlbs_CRLF;
    T3Vector Origin;   ///< added to every exported position (display unit)
    double Rot = 0;    ///< horizontal rotation about the origin (degrees)
    bool operator==(const TRoomcastExportSpeakerRec&) const = default;
};

struct TRoomcastPosRec
{
    T3Vector P;
    TAnglesRec A; ///< a vertical aim, b horizontal aim, c 0
};
using TRoomcastPosArr = std::vector<TRoomcastPosRec>;
using TQuadVector = std::vector<TQuadRec>;

void Init_VenueDim(TRoomcastVenueDimRec& aRec);
void Init_Speaker(TRoomcastSpeakerRec& aRec);
void Init_FOH(TRoomcastFOHRec& aRec);
void Init_SR(TRoomcastSRRec& aRec);
void Init_Top(TRoomcastTopRec& aRec);

/// The IsVisible of FOH, SR, SR2 and Top, indexed by TRoomcastSpeakerTypes.
std::array<bool, 4> Get_ShowFlags(const TRoomcastFOHRec& aFOH, const TRoomcastSRRec& aSR,
                                  const TRoomcastSRRec& aSR2, const TRoomcastTopRec& aTop);
/// 1.2 m seated, 1.6 m standing, 0 for any other value.
double Get_EarHeight(TRoomcastAudienceTypes aType);

// The calculation, on the metric copies. A count that does not fit a signed
// 32-bit integer raises ERangeError.
void Calc_LISI(const TRoomcastVenueDimRec& aVenue, TRoomcastLISIRec& aLISI);
void Calc_FOH(const TRoomcastVenueDimRec& aVenue, const TRoomcastSpeakerRec& aSpeaker, TRoomcastFOHRec& aFOH);
void Calc_SR(const TRoomcastVenueDimRec& aVenue, const TRoomcastSpeakerRec& aSpeaker, const TRoomcastLISIRec& aLISI,
             TRoomcastSRRec& aSR);
void Calc_SR2(const TRoomcastVenueDimRec& aVenue, const TRoomcastSpeakerRec& aSpeaker, const TRoomcastLISIRec& aLISI,
              TRoomcastSRRec& aSR);
void Calc_Top(const TRoomcastVenueDimRec& aVenue, const TRoomcastSpeakerRec& aSpeaker, const TRoomcastLISIRec& aLISI,
              TRoomcastTopRec& aTop);

// Positions. A count of 0 leaves the points as they were.
void Get_FOH_Positions(const TRoomcastVenueDimRec& aVenue, const TRoomcastFOHRec& aFOH, T3Vector& P1, T3Vector& P2,
                       double& aHorizAngle, double& aVertAngle);
void Get_SR_Positions(const TRoomcastVenueDimRec& aVenue, const TRoomcastSRRec& aSR, TRoomcastSideTypes aSide,
                      T3Vector& P1, T3Vector& P2, double& aHorizAngle, double& aVertAngle, int32_t& aCount);
void Get_SR2_Positions(const TRoomcastVenueDimRec& aVenue, const TRoomcastSRRec& aSR, TRoomcastSideTypes aSide,
                       T3Vector& P1, T3Vector& P2, double& aHorizAngle, double& aVertAngle, int32_t& aCount);
void Get_Top_Positions(const TRoomcastVenueDimRec& aVenue, const TRoomcastTopRec& aTop, const TRoomcastLISIRec& aLISI,
                       TQuadRec& aQuad, double& aHorizAngle, double& aVertAngle, int32_t& aF2RQty, int32_t& aS2SQty);
/// The difference of the elevation angles of the first top position (yT, zT)
/// and of the first lower-layer position on the front wall (yS, zS), in
/// degrees; a y of 0 gives 90°.
double Get_SR2_ElevationGap(double yT, double zT, double yS, double zS);
/// 30 · sin(SR_vcov / 2) / sin 45°: the gap from which the upper layer is needed.
double Get_SR2_Threshold(double aSR_vcov);
bool Is_SR2_Needed(double yT, double zT, double yS, double zS, double aSR_vcov);
void Set_PosHeight(double aHeight, T3Vector& P1, T3Vector& P2);

/// The design the main window holds: the inputs in the display unit, the
/// results of Calc_Layout in metres.
struct TRoomcastDesign
{
    TRoomcastVenueDimRec VenueDim;
    TRoomcastSpeakerRec Speaker;
    TRoomcastFOHRec FOH;
    TRoomcastSRRec SR;
    TRoomcastSRRec SR2;
    TRoomcastTopRec Top;
    TRoomcastLISIRec LISI;
    bool HasTop = false; ///< the upper surround layer L2 is needed, drawn and listed
};

/// The design of a new project: every record at its default (the room in
/// the current display unit), nothing computed yet.
TRoomcastDesign RoomcastDefaultDesign();
/// The rules of the room's inputs: the stage stays within the room
/// (Stage_Width at most Width, Stage_Height at most Height, Stage_Floor at
/// most Stage_Height). The window applies them to what it read; its edits
/// keep what the user typed.
void Clamp_StageToRoom(TRoomcastVenueDimRec& aVenue);

/// The most speaker positions a layout may place. The largest real venues
/// need a few hundred; a room asking for more is a slip in its size (1 km
/// typed for 100 m), whose scene and export would not fit in memory.
inline constexpr int64_t RoomcastMaxPositions = 10000;

/// A layout of more than RoomcastMaxPositions positions, refused before
/// anything of it is built.
class ERoomcastLayoutTooLarge : public Exception
{
public:
    explicit ERoomcastLayoutTooLarge(int64_t aPositions);
};

/// The positions a calculated design places: the FOH line, both surround
/// layers on all four walls and the top grid.
int64_t Get_LayoutPositionCount(const TRoomcastDesign& aDesign);
/// One recalculation on the metric copies (results into aDesign): Calc_LISI,
/// Calc_FOH, Calc_SR, Calc_SR2, Calc_Top, then HasTop by Is_SR2_Needed of the
/// first top position and the first lower-layer position on the front wall
/// (when that wall has none, the last point computed before it: the right
/// wall's, else the FOH line's). Raises ERangeError for a count beyond the
/// int32 range and ERoomcastLayoutTooLarge for a layout of more than
/// RoomcastMaxPositions positions; either leaves the results of aDesign as
/// they were.
void Calc_Layout(TRoomcastDesign& aDesign);

} // namespace Roomcast
