/*
 * Computes a speaker layout from a room and coverage angles, and the points where the speakers go.
 * Calc_Layout drives it: it takes metric copies, finds the audience and inner listening areas,
 * then derives the front line, two surround layers and the ceiling grid, checks the total and
 * decides on the upper layer. The position functions turn those counts and steps into end points
 * or corners, and the counting corrections in Calc_SR and Calc_SR2 match how they space the
 * speakers. Work happens on local copies, so a failed calculation changes nothing in the caller's
 * design.
 */
#include "Roomcast_Utils.h"

#include "Roomcast_ResStr.h"

#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Roomcast {

namespace {

constexpr double RoomcastDegToRad = 3.14159265358979323846 / 180.0;

double SinDeg(double a) { return std::sin(a * RoomcastDegToRad); }

/// Rounds half to even into a count; a result outside the int32 range (or
/// not a number) raises the range-check error.
int32_t RoomcastRound(double x)
{
    // This test keeps the conversion to 64 bits in range, but it admits 2147483647.5, which rounds
    // to the even 2147483648. The second test, after rounding, catches that case.
    if (!std::isfinite(x) || x > std::numeric_limits<int32_t>::max() + 0.5 ||
        x < std::numeric_limits<int32_t>::min() - 0.5)
        throw ERangeError();
    const int64_t r = RoundHalfEven(x);
    if (r > std::numeric_limits<int32_t>::max() || r < std::numeric_limits<int32_t>::min())
        throw ERangeError();
    return static_cast<int32_t>(r);
}

int32_t RoomcastCheckedAdd(int64_t v)
{
    if (v > std::numeric_limits<int32_t>::max() || v < std::numeric_limits<int32_t>::min())
        throw ERangeError();
    return static_cast<int32_t>(v);
}

/// Elevation angle of (y, z) seen from the centre line, degrees; y = 0 gives 90.
double RoomcastElevation(double y, double z)
{
    // Avoids dividing by zero on the centre line. Elsewhere the sign of the angle follows y, so
    // points on the left give negative angles and Get_SR2_ElevationGap compares absolute values.
    if (y == 0) return 90;
    return std::atan(z / y) / RoomcastDegToRad;
}

/// Spacing of one wall of a surround layer at the height h.
double RoomcastWallStep(double x, double t, double h) { return std::sqrt((x * t) * (x * t) + h * h); }

/// Count of a wall: Round(aLength / d) + aCorrection, never below 0.
int32_t RoomcastWallCount(double aLength, double d, int32_t aCorrection)
{
    // Written as a negation so that a NaN spacing also ends here with no speakers, instead of
    // reaching the division.
    if (!(d > 0)) return 0;
    const int64_t n = static_cast<int64_t>(RoomcastRound(aLength / d)) + aCorrection;
    // The correction can push a short wall below zero: a quotient that rounds to 0 with a
    // correction of -1 gives -1, which becomes 0.
    return n < 0 ? 0 : RoomcastCheckedAdd(n);
}

void RoomcastCalcLayer(const TRoomcastVenueDimRec& v, const TRoomcastSpeakerRec& s, const TRoomcastLISIRec& l,
                       double h, int32_t sideCorr, int32_t wallCorr, TRoomcastSRRec& r)
{
    // Scales the spacing with the horizontal coverage; at 90 degrees the sine ratio is 1, and the
    // default 120 degrees gives t = 1.028. Each wall's x below is the distance from that wall to
    // the inner listening area, so the step grows with this distance and with the layer height.
    const double t = std::tan(40 * RoomcastDegToRad) * SinDeg(s.SR_hcov / 2) / SinDeg(45);
    r.Height = h;
    double x = (v.Width - l.Width_LISI) / 2;
    r.SideStep = RoomcastWallStep(x, t, h);
    r.SideQty = RoomcastWallCount(v.Length, r.SideStep, sideCorr);
    x = (l.Length_aud - l.Length_LISI) / 2 + v.Aisle_Rear;
    r.RearStep = RoomcastWallStep(x, t, h);
    r.RearQty = RoomcastWallCount(v.Width, r.RearStep, wallCorr);
    x = (l.Length_aud - l.Length_LISI) / 2 + v.Aisle_Front;
    r.FrontStep = RoomcastWallStep(x, t, h);
    r.FrontQty = RoomcastWallCount(v.Width, r.FrontStep, wallCorr);
}

int32_t RoomcastGridCount(double aLength, double aStep)
{
    // A step of zero or less arises when the ceiling is not above ear height. The grid then falls
    // back to one speaker in that direction rather than dividing.
    if (!(aStep > 0)) return 1;
    const int32_t n = RoomcastRound(aLength / aStep);
    return n < 1 ? 1 : n;
}

} // namespace

// ---------------------------------------------------------------- records

void TRoomcastVenueDimRec::Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    if (aConvertToUnits == aCurrUnits) return;
    // Names the fields one by one. A length added to the record has to be added here and in
    // Init_VenueDim, or it keeps its old unit.
    for (double* p : {&Length, &Width, &Height, &Stage_Width, &Stage_Floor, &Stage_Height, &Stage_Depth, &Aisle_Front,
                      &Aisle_Sides, &Aisle_Rear})
        ConvertLengthUnits(aConvertToUnits, aCurrUnits, *p);
}

TRoomcastVenueDimRec TRoomcastVenueDimRec::Get_SICopy() const
{
    TRoomcastVenueDimRec r = *this;
    r.Convert_Units(kpu_Meter, UnitType);
    return r;
}

void Init_VenueDim(TRoomcastVenueDimRec& aRec)
{
    aRec = TRoomcastVenueDimRec();
    // The defaults are metric figures. Imperial units take three times each figure instead of an
    // exact conversion, so a length of 20 becomes 60.
    if (IsImperialUnits()) {
        for (double* p : {&aRec.Length, &aRec.Width, &aRec.Height, &aRec.Stage_Width, &aRec.Stage_Floor,
                          &aRec.Stage_Height, &aRec.Stage_Depth, &aRec.Aisle_Front, &aRec.Aisle_Sides,
                          &aRec.Aisle_Rear})
            *p *= 3;
    }
}

void Init_Speaker(TRoomcastSpeakerRec& aRec) { aRec = TRoomcastSpeakerRec(); }
void Init_FOH(TRoomcastFOHRec& aRec) { aRec = TRoomcastFOHRec(); }
void Init_SR(TRoomcastSRRec& aRec) { aRec = TRoomcastSRRec(); }
void Init_Top(TRoomcastTopRec& aRec) { aRec = TRoomcastTopRec(); }

std::array<bool, 4> Get_ShowFlags(const TRoomcastFOHRec& aFOH, const TRoomcastSRRec& aSR, const TRoomcastSRRec& aSR2,
                                  const TRoomcastTopRec& aTop)
{
    return {aFOH.IsVisible, aSR.IsVisible, aSR2.IsVisible, aTop.IsVisible};
}

double Get_EarHeight(TRoomcastAudienceTypes aType)
{
    switch (aType) {
    case aud_Seated: return 1.2;
    case aud_Standing: return 1.6;
    }
    return 0;
}

// ---------------------------------------------------------------- calculation

void Calc_LISI(const TRoomcastVenueDimRec& v, TRoomcastLISIRec& l)
{
    l = TRoomcastLISIRec();
    const double La = std::max(0.0, v.Length - v.Aisle_Front - v.Aisle_Rear);
    const double Wa = std::max(0.0, v.Width - 2 * v.Aisle_Sides);
    l.Length_aud = La;
    l.Width_aud = Wa;
    const double sum = La + Wa;
    // Takes the same amount m off length and width so that (La - m)(Wa - m) is LISIPercent of La *
    // Wa; this is the smaller root of that quadratic, which never exceeds the shorter side. The
    // default room has La = 17 and Wa = 9, so m is about 4.21 and the inner area 12.79 by 4.79, or
    // 61.2 of 153 square metres.
    const double m2 = (sum - std::sqrt(sum * sum - 4 * La * Wa * (1 - RoomcastConst::LISIPercent / 100))) / 2;
    l.Length_LISI = La - m2;
    l.Width_LISI = Wa - m2;
    // Keeps a range from turning inside out when the aisles are wider than the room: a width of 12
    // with side aisles of 7 would give 1 to -1 and becomes 1 to 1.
    auto raised = [](double mn, double mx) { return TMinMaxRec{mn, std::max(mn, mx)}; };
    l.x_Venue = {0, v.Length};
    l.y_Venue = {-v.Width / 2, v.Width / 2};
    l.z_Venue = {0, 0};
    l.x_Aud = raised(v.Aisle_Front, v.Aisle_Front + La);
    l.y_Aud = raised(-v.Width / 2 + v.Aisle_Sides, v.Width / 2 - v.Aisle_Sides);
    l.z_Aud = {0, 0};
    const double x0 = v.Aisle_Front + (La - l.Length_LISI) / 2;
    l.x_LISI = raised(x0, x0 + l.Length_LISI);
    l.y_LISI = raised(-l.Width_LISI / 2, l.Width_LISI / 2);
    l.z_LISI = {0, 0};
}

void Calc_FOH(const TRoomcastVenueDimRec& v, const TRoomcastSpeakerRec& s, TRoomcastFOHRec& f)
{
    f.Height = v.Stage_Height;
    const double SW = v.Stage_Width;
    const double sp = 5 * SinDeg(s.FOH_hcov / 2) / SinDeg(45);
    // Half the largest allowed spacing, capped at a quarter of the stage so that at least five
    // speakers result. A 10 m stage at 90 degrees gives b = 2.5, c = 2, five speakers and a step
    // of 2.5 m. At 30 degrees b is 1.83, c = 3, and seven speakers stand 1.67 m apart.
    const double b = std::min(SW / 4, sp);
    if (!(b >= 0.0001)) {
        f.Qty = 0;
        f.Step = 0;
        return;
    }
    const int32_t c = RoomcastRound(SW / (2 * b));
    // Twice c plus one is odd, so one speaker is at the centre of the stage. The sum is formed in
    // 64 bits because doubling c could overflow 32.
    f.Qty = std::max<int32_t>(5, RoomcastCheckedAdd(2 * static_cast<int64_t>(c) + 1));
    f.Step = SW / (f.Qty - 1);
}

void Calc_SR(const TRoomcastVenueDimRec& v, const TRoomcastSpeakerRec& s, const TRoomcastLISIRec& l, TRoomcastSRRec& r)
{
    // The corrections follow Get_SR_Positions. Side speakers run from end to end, one more than
    // the gaps; front and rear ones leave a gap at both corners, one fewer. In the default room
    // the step is 4.47 m: 20 / 4.47 rounds to 4, giving 5 per side, and 12 / 4.47 rounds to 3,
    // giving 2 at front and rear.
    RoomcastCalcLayer(v, s, l, Get_EarHeight(v.AudienceType) + 1.3, 1, -1, r);
}

void Calc_SR2(const TRoomcastVenueDimRec& v, const TRoomcastSpeakerRec& s, const TRoomcastLISIRec& l, TRoomcastSRRec& r)
{
    // Hangs midway between the lower layer and the ceiling, at 4.25 m for the default room. No
    // correction applies, because Get_SR2_Positions gives each speaker an equal share of the wall,
    // so speakers and gaps are equal in number.
    RoomcastCalcLayer(v, s, l, (v.Height + Get_EarHeight(v.AudienceType) + 1.3) / 2, 0, 0, r);
}

void Calc_Top(const TRoomcastVenueDimRec& v, const TRoomcastSpeakerRec& s, const TRoomcastLISIRec& l, TRoomcastTopRec& t)
{
    const double e = Get_EarHeight(v.AudienceType);
    t.Height = v.Height;
    // The spacing grows with the height of the ceiling above the ears. By default that is 4.8 m,
    // so the steps are 5.43 and 3.13 m, and an audience area of 17 by 9 m gets 3 by 3 speakers.
    t.F2RStep = SinDeg(s.Top_f2r_cov / 2) / SinDeg(50) * (v.Height - e);
    t.F2RQty = RoomcastGridCount(l.Length_aud, t.F2RStep);
    t.S2SStep = SinDeg(s.Top_s2s_cov / 2) / SinDeg(50) * (v.Height - e);
    t.S2SQty = RoomcastGridCount(l.Width_aud, t.S2SStep);
    t.TotalQty = RoomcastCheckedAdd(static_cast<int64_t>(t.F2RQty) * t.S2SQty);
}

// ---------------------------------------------------------------- positions

void Get_FOH_Positions(const TRoomcastVenueDimRec& v, const TRoomcastFOHRec& f, T3Vector& P1, T3Vector& P2,
                       double& aHorizAngle, double& aVertAngle)
{
    const double o = RoomcastConst::WallOffset;
    // Sets the points even for a count of 0. RoomcastNeedsSR2 relies on this, since they are its
    // last resort when no surround wall has a speaker.
    if (f.Qty < 2) {
        P1 = {o, 0, f.Height};
        P2 = P1;
    } else {
        P1 = {o, -v.Stage_Width / 2, f.Height};
        P2 = {o, v.Stage_Width / 2, f.Height};
    }
    aHorizAngle = 0;
    aVertAngle = -10;
}

namespace {

int32_t RoomcastWallQty(const TRoomcastSRRec& r, TRoomcastSideTypes aSide)
{
    switch (aSide) {
    case sit_Left:
    case sit_Right: return r.SideQty;
    case sit_Front: return r.FrontQty;
    case sit_Rear: return r.RearQty;
    }
    return 0;
}

double RoomcastWallAim(TRoomcastSideTypes aSide)
{
    // Angles start at 0 along +x, away from the stage, and 90 points to +y. The left wall lies at
    // negative y, so 90 faces into the room.
    switch (aSide) {
    case sit_Left: return 90;
    case sit_Right: return -90;
    case sit_Front: return 0;
    case sit_Rear: return 180;
    }
    return 0;
}

/// The single speaker of a wall.
void RoomcastSinglePos(const TRoomcastVenueDimRec& v, TRoomcastSideTypes aSide, double z, T3Vector& P1, T3Vector& P2)
{
    const double o = RoomcastConst::WallOffset, L = v.Length, W = v.Width;
    switch (aSide) {
    case sit_Left: P1 = {L / 2, -W / 2 + o, z}; break;
    case sit_Right: P1 = {L / 2, W / 2 - o, z}; break;
    case sit_Front: P1 = {o, 0, z}; break;
    case sit_Rear: P1 = {L - o, 0, z}; break;
    }
    P2 = P1;
}

} // namespace

void Get_SR_Positions(const TRoomcastVenueDimRec& v, const TRoomcastSRRec& r, TRoomcastSideTypes aSide, T3Vector& P1,
                      T3Vector& P2, double& aHorizAngle, double& aVertAngle, int32_t& aCount)
{
    aHorizAngle = RoomcastWallAim(aSide);
    aVertAngle = -10;
    aCount = RoomcastWallQty(r, aSide);
    const int32_t n = aCount;
    // Angles and count are already set here, while P1 and P2 keep what the caller passed in.
    // RoomcastNeedsSR2 depends on that.
    if (n <= 0) return;
    const double o = RoomcastConst::WallOffset, L = v.Length, W = v.Width, z = r.Height;
    if (n == 1) {
        RoomcastSinglePos(v, aSide, z, P1, P2);
        return;
    }
    const double g = 1.0 / (n + 1);
    // Going left, front, right, rear, the points run round the room in one direction, each wall
    // from P1 to P2. Two front speakers in a 12 m room stand at y = -2 and 2, a third of the width
    // from each corner and from each other.
    switch (aSide) {
    case sit_Left: P1 = {L - o, -W / 2 + o, z}; P2 = {o, -W / 2 + o, z}; break;
    case sit_Right: P1 = {o, W / 2 - o, z}; P2 = {L - o, W / 2 - o, z}; break;
    case sit_Front: P1 = {o, W * (g - 0.5), z}; P2 = {o, W * (0.5 - g), z}; break;
    case sit_Rear: P1 = {L - o, W * (0.5 - g), z}; P2 = {L - o, W * (g - 0.5), z}; break;
    }
}

void Get_SR2_Positions(const TRoomcastVenueDimRec& v, const TRoomcastSRRec& r, TRoomcastSideTypes aSide, T3Vector& P1,
                       T3Vector& P2, double& aHorizAngle, double& aVertAngle, int32_t& aCount)
{
    aHorizAngle = RoomcastWallAim(aSide);
    aVertAngle = -10;
    aCount = RoomcastWallQty(r, aSide);
    const int32_t n = aCount;
    if (n <= 0) return;
    const double o = RoomcastConst::WallOffset, L = v.Length, W = v.Width, z = r.Height;
    if (n == 1) {
        RoomcastSinglePos(v, aSide, z, P1, P2);
        return;
    }
    // Half a share of the wall lies before the first speaker and after the last. Four on a 20 m
    // side run from x = 17.5 to 2.5, 5 m apart.
    const double h = 0.5 / n;
    switch (aSide) {
    case sit_Left: P1 = {L * (1 - h), -W / 2 + o, z}; P2 = {L * h, -W / 2 + o, z}; break;
    case sit_Right: P1 = {L * h, W / 2 - o, z}; P2 = {L * (1 - h), W / 2 - o, z}; break;
    case sit_Front: P1 = {o, W / 2 * (1.0 / n - 1), z}; P2 = {o, W / 2 * (1 - 1.0 / n), z}; break;
    case sit_Rear: P1 = {L - o, W / 2 * (1 - 1.0 / n), z}; P2 = {L - o, W / 2 * (1.0 / n - 1), z}; break;
    }
}

void Get_Top_Positions(const TRoomcastVenueDimRec& v, const TRoomcastTopRec& t, const TRoomcastLISIRec& l,
                       TQuadRec& q, double& aHorizAngle, double& aVertAngle, int32_t& aF2RQty, int32_t& aS2SQty)
{
    aHorizAngle = 0;
    aVertAngle = -90;
    aF2RQty = t.F2RQty;
    aS2SQty = t.S2SQty;
    const double L = v.Length, W = v.Width, z = t.Height - RoomcastConst::WallOffset;
    const double cx = (l.Length_aud - t.F2RStep * (t.F2RQty - 1)) / 2;
    const double fy = (l.Width_aud - t.S2SStep * (t.S2SQty - 1)) / 2;
    // A direction with a single speaker collapses onto the room's centre line. Each branch sets
    // P1, the point RoomcastNeedsSR2 compares.
    if (t.F2RQty > 1 && t.S2SQty > 1) {
        q.P1 = {cx, -W / 2 + fy, z};
        q.P2 = {L - cx, -W / 2 + fy, z};
        q.P3 = {L - cx, W / 2 - fy, z};
        q.P4 = {cx, W / 2 - fy, z};
    } else if (t.F2RQty > 1) {
        q.P1 = q.P4 = {cx, 0, z};
        q.P2 = q.P3 = {L - cx, 0, z};
    } else if (t.S2SQty > 1) {
        q.P1 = {L / 2, -W / 2 + fy, z};
        q.P3 = q.P4 = {L / 2, W / 2 - fy, z};
    } else {
        q.P1 = q.P3 = q.P4 = {L / 2, 0, z};
    }
}

double Get_SR2_ElevationGap(double yT, double zT, double yS, double zS)
{
    return std::fabs(RoomcastElevation(yT, zT)) - std::fabs(RoomcastElevation(yS, zS));
}

// A wider vertical coverage tolerates a larger gap: 60 degrees gives 21.2 and 90 degrees gives 30.
double Get_SR2_Threshold(double aSR_vcov) { return 30 * SinDeg(aSR_vcov / 2) / SinDeg(45); }

bool Is_SR2_Needed(double yT, double zT, double yS, double zS, double aSR_vcov)
{
    return Get_SR2_ElevationGap(yT, zT, yS, zS) >= Get_SR2_Threshold(aSR_vcov);
}

void Set_PosHeight(double aHeight, T3Vector& P1, T3Vector& P2)
{
    P1.z = aHeight;
    P2.z = aHeight;
}

// ---------------------------------------------------------------- the design

TRoomcastDesign RoomcastDefaultDesign()
{
    TRoomcastDesign d;
    Init_VenueDim(d.VenueDim);
    Init_Speaker(d.Speaker);
    Init_FOH(d.FOH);
    Init_SR(d.SR);
    Init_SR(d.SR2);
    Init_Top(d.Top);
    return d;
}

void Clamp_StageToRoom(TRoomcastVenueDimRec& v)
{
    v.Stage_Width = std::min(v.Stage_Width, v.Width);
    v.Stage_Height = std::min(v.Stage_Height, v.Height);
    // Has to come after the stage height is limited. With a 3 m room, a stage height of 4 and a
    // floor of 3.5, the height drops to 3 first and the floor then follows to 3.
    v.Stage_Floor = std::min(v.Stage_Floor, v.Stage_Height);
}

ERoomcastLayoutTooLarge::ERoomcastLayoutTooLarge(int64_t aPositions)
    : Exception(Format(ResStr(RoomcastStr::SLayoutTooLarge), {static_cast<long long>(aPositions),
                                                               static_cast<long long>(RoomcastMaxPositions)}))
{
}

int64_t Get_LayoutPositionCount(const TRoomcastDesign& d)
{
    // SideQty is for one wall, hence the doubling. The upper layer counts even when HasTop is
    // false; the default room gives 5 + 14 + 12 + 9 = 40.
    auto layer = [](const TRoomcastSRRec& r) { return int64_t(r.FrontQty) + 2 * int64_t(r.SideQty) + r.RearQty; };
    return int64_t(d.FOH.Qty) + layer(d.SR) + layer(d.SR2) + int64_t(d.Top.TotalQty);
}

namespace {

/// Whether the calculated design needs the upper layer. The positions are
/// computed in the order FOH, left, right, front into the same points, so a
/// front wall without a speaker leaves the last point computed before it.
bool RoomcastNeedsSR2(const TRoomcastVenueDimRec& v, const TRoomcastDesign& d)
{
    T3Vector P1, P2;
    double ha = 0, va = 0;
    int32_t n = 0;
    Get_FOH_Positions(v, d.FOH, P1, P2, ha, va);
    // The front wall goes last, so P1 ends as its leftmost speaker. In the default room that is y
    // = -2, z = 2.5, or 51.3 degrees, against 51.1 for the first top speaker; the gap of -0.2 is
    // below 21.2, so no upper layer is needed.
    for (TRoomcastSideTypes side : {sit_Left, sit_Right, sit_Front}) Get_SR_Positions(v, d.SR, side, P1, P2, ha, va, n);
    TQuadRec q;
    int32_t n1 = 0, n2 = 0;
    Get_Top_Positions(v, d.Top, d.LISI, q, ha, va, n1, n2);
    return Is_SR2_Needed(q.P1.y, q.P1.z, P1.y, P1.z, d.Speaker.SR_vcov);
}

} // namespace

void Calc_Layout(TRoomcastDesign& d)
{
    const TRoomcastVenueDimRec v = d.VenueDim.Get_SICopy();
    const TRoomcastSpeakerRec s = d.Speaker.Get_SICopy();
    // counted into a copy: a refused layout leaves the last one
    TRoomcastDesign r = d;
    // The inner listening area comes first because both layers and the grid read it. The copy
    // keeps its room in the display unit and its visibility flags, as the calculations write only
    // counts, steps and heights.
    Calc_LISI(v, r.LISI);
    Calc_FOH(v, s, r.FOH);
    Calc_SR(v, s, r.LISI, r.SR);
    Calc_SR2(v, s, r.LISI, r.SR2);
    Calc_Top(v, s, r.LISI, r.Top);
    const int64_t n = Get_LayoutPositionCount(r);
    // Refuses before the result is copied back, so the caller keeps the previous layout.
    if (n > RoomcastMaxPositions) throw ERoomcastLayoutTooLarge(n);
    r.HasTop = RoomcastNeedsSR2(v, r);
    d = r;
}

} // namespace Roomcast
