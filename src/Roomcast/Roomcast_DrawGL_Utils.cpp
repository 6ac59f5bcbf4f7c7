/*
 * Turns a computed design into a flat list of draw elements, the room first and the speaker groups
 * after it. Build_DrawElements takes a metric copy of the venue, has the layout functions supply
 * end points, angles and counts, and spreads these into positions through the Set_Speaker methods.
 * Coordinates start with x = 0 at the stage wall, y = 0 on the centre line and z = 0 on the floor;
 * the finished list is then shifted along x as a whole. Apply_ShowFlags comes last and can be run
 * again on an existing list.
 */
#include "Roomcast_DrawGL_Utils.h"

#include "W_Math2.h"

#include <algorithm>
#include <cmath>

namespace Roomcast {

namespace {

uint32_t RoomcastPickCounter = 0;

double RoomcastHoriz(const T3Vector& p) { return std::sqrt(p.x * p.x + p.y * p.y); }
double RoomcastLen(const T3Vector& p) { return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }
T3Vector RoomcastAdd(const T3Vector& a, const T3Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
T3Vector RoomcastLerp(const T3Vector& a, const T3Vector& b, double t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

} // namespace

uint32_t NextRoomcastPickName()
{
    // The first name handed out is 1; after 999999 comes 0, and from there on names repeat.
    RoomcastPickCounter = (RoomcastPickCounter + 1) % 1000000;
    return RoomcastPickCounter;
}

// ---------------------------------------------------------------- element

TRoomcastDrawElement::TRoomcastDrawElement(TRoomcastElementTypes aType)
    : FElementType(aType), FPickname(NextRoomcastPickName())
{
}

void TRoomcastDrawElement::Set_IsSelected(bool aValue)
{
    // Stores the final state and drops the pending request, so that Get_IsSelected depends on
    // FIsSelected alone again.
    FIsSelected = aValue;
    FDoSelect = 0;
}

bool TRoomcastDrawElement::Set_SelectedOnPickname(uint32_t aName, bool /*aSubElement*/)
{
    if (aName != FPickname) return false;
    // A pick only leaves a request and does not touch FIsSelected. An unselected element goes to 1
    // and reads as selected at once; a second pick before Set_IsSelected turns that into -1, and
    // it reads as unselected again.
    FDoSelect = Get_IsSelected() ? -1 : 1;
    return true;
}

// ---------------------------------------------------------------- room

TRoomcastDrawRoom::TRoomcastDrawRoom() : TRoomcastDrawElement(aet_Room), FQuads(8) {}

// Expects metric values. The quads are rebuilt from scratch, so an earlier Position_Shift is lost
// and must be applied again.
void TRoomcastDrawRoom::Set_VenueDim(const TRoomcastVenueDimRec& v)
{
    FVenueDim = v;
    const double L = v.Length, W = v.Width, H = v.Height, SW = v.Stage_Width;
    const double AF = v.Aisle_Front, AS = v.Aisle_Sides, AR = v.Aisle_Rear;
    const double e = Get_EarHeight(v.AudienceType);
    FQuads.assign(8, TQuadRec());
    // The index is the meaning: 0 floor, 1 ceiling, 2 wall at x = 0, 3 wall at x = L, 4 and 5 the
    // side walls at +W/2 and -W/2, 6 stage opening, 7 audience. FColors uses the same indexes.
    FQuads[0] = {{0, -W / 2, 0}, {L, -W / 2, 0}, {L, W / 2, 0}, {0, W / 2, 0}};
    FQuads[1] = {{0, -W / 2, H}, {0, W / 2, H}, {L, W / 2, H}, {L, -W / 2, H}};
    FQuads[2] = {{0, -W / 2, 0}, {0, W / 2, 0}, {0, W / 2, H}, {0, -W / 2, H}};
    FQuads[3] = {{L, -W / 2, 0}, {L, -W / 2, H}, {L, W / 2, H}, {L, W / 2, 0}};
    FQuads[4] = {{0, W / 2, 0}, {L, W / 2, 0}, {L, W / 2, H}, {0, W / 2, H}};
    FQuads[5] = {{0, -W / 2, 0}, {0, -W / 2, H}, {L, -W / 2, H}, {L, -W / 2, 0}};
    // Without a stage width, entry 6 keeps its default quad, so the audience area stays at index
    // 7.
    if (SW > 0)
        FQuads[6] = {{0, -SW / 2, v.Stage_Floor}, {0, -SW / 2, v.Stage_Height}, {0, SW / 2, v.Stage_Height},
                     {0, SW / 2, v.Stage_Floor}};
    // The audience area is the floor less its aisles, raised to ear height. With L = 20, W = 10,
    // AF = 2, AR = 1 and AS = 1 it spans x from 2 to 19 and y from -4 to 4.
    FQuads[7] = {{AF, -W / 2 + AS, e}, {L - AR, -W / 2 + AS, e}, {L - AR, W / 2 - AS, e}, {AF, W / 2 - AS, e}};
    for (int i = 0; i < 6; ++i) FColors[i] = {0.95, 0.95, 0.95, 1.0};
    FColors[6] = {0.5, 0.5, 0.5, 0.2};
    FColors[7] = v.AudienceType == aud_Standing ? TRoomcastColor{0.55, 0.95, 0.55, 0.6}
                                                : TRoomcastColor{0.95, 0.55, 0.55, 0.6};
}

double TRoomcastDrawRoom::Get_MaxDistance() const
{
    // The farthest point of a flat quad from the origin is one of its corners, so four tests per
    // quad are enough. A 20 x 10 x 5 room gives about 21.2 as built, but 12.2 once shifted by -10
    // in x.
    double m = 0;
    for (const TQuadRec& q : FQuads)
        for (int i = 0; i < 4; ++i) m = std::max(m, RoomcastLen(q[i]));
    return m;
}

double TRoomcastDrawRoom::Get_MaxDistance_Horiz() const
{
    double m = 0;
    for (const TQuadRec& q : FQuads)
        for (int i = 0; i < 4; ++i) m = std::max(m, RoomcastHoriz(q[i]));
    return m;
}

double TRoomcastDrawRoom::Get_MaxDistance_Vert() const
{
    double m = 0;
    for (const TQuadRec& q : FQuads)
        for (int i = 0; i < 4; ++i) m = std::max(m, std::fabs(q[i].z));
    return m;
}

T3Vector TRoomcastDrawRoom::Get_CenterPoint() const
{
    T3Vector c;
    if (FQuads.empty()) return c;
    // Sums the mean corner of each quad; dividing by the number of quads afterwards gives each the
    // same weight, whatever its area.
    for (const TQuadRec& q : FQuads)
        for (int i = 0; i < 4; ++i) c = RoomcastAdd(c, {q[i].x / 4, q[i].y / 4, q[i].z / 4});
    const double n = static_cast<double>(FQuads.size());
    return {c.x / n, c.y / n, c.z / n};
}

void TRoomcastDrawRoom::Position_Shift(const T3Vector& s)
{
    for (TQuadRec& q : FQuads)
        for (int i = 0; i < 4; ++i) q[i] = RoomcastAdd(q[i], s);
}

// ---------------------------------------------------------------- speakers

TRoomcastDrawSpeaker::TRoomcastDrawSpeaker(TRoomcastSpeakerTypes aKind, TRoomcastSideTypes aSide)
    : TRoomcastDrawElement(aet_Speaker), FSpeakerType(aKind), FSide(aSide)
{
}

QString TRoomcastDrawSpeaker::Get_SpeakerPrototypeStr() const
{
    return FSpeakerType == ast_FOH ? QStringLiteral("H10") : QStringLiteral("KD24");
}

void TRoomcastDrawSpeaker::Set_Speaker_Point(const T3Vector& P, double aHorizAngle, double aVertAngle)
{
    // The angle record takes the vertical angle first and the horizontal one second, the reverse
    // of the parameter order here. Earlier positions are replaced.
    FPositions.assign(1, TRoomcastPosRec{P, TAnglesRec(aVertAngle, aHorizAngle, 0)});
}

void TRoomcastDrawSpeaker::Set_Speaker_Edge(const T3Vector& P1, const T3Vector& P2, double aHorizAngle,
                                            double aVertAngle, int32_t n)
{
    FPositions.clear();
    if (n <= 0) return;
    if (n == 1) {
        Set_Speaker_Point(P1, aHorizAngle, aVertAngle);
        return;
    }
    FPositions.reserve(static_cast<size_t>(n));
    // Both ends are included: n = 5 gives the fractions 0, 0.25, 0.5, 0.75 and 1. The single
    // position was handled above because n - 1 would be zero.
    for (int32_t i = 0; i < n; ++i)
        FPositions.push_back({RoomcastLerp(P1, P2, static_cast<double>(i) / (n - 1)),
                              TAnglesRec(aVertAngle, aHorizAngle, 0)});
}

void TRoomcastDrawSpeaker::Set_Speaker_Quad(const TQuadRec& Q, double aHorizAngle, double aVertAngle, int32_t n1,
                                            int32_t n2)
{
    FPositions.clear();
    if (n1 <= 0 || n2 <= 0) return;
    FPositions.reserve(static_cast<size_t>(n1) * static_cast<size_t>(n2));
    // A and B are the two ends of row j, on the sides P1-P2 and P4-P3. With n1 = 3 and n2 = 2 the
    // rows lie at 0, 0.5 and 1, and position (j, k) ends up at index j * n2 + k. A count of 1 uses
    // fraction 0 and so avoids dividing by zero.
    for (int32_t j = 0; j < n1; ++j) {
        const double tj = n1 > 1 ? static_cast<double>(j) / (n1 - 1) : 0;
        const T3Vector A = RoomcastLerp(Q.P1, Q.P2, tj);
        const T3Vector B = RoomcastLerp(Q.P4, Q.P3, tj);
        for (int32_t k = 0; k < n2; ++k) {
            const double tk = n2 > 1 ? static_cast<double>(k) / (n2 - 1) : 0;
            FPositions.push_back({RoomcastLerp(A, B, tk), TAnglesRec(aVertAngle, aHorizAngle, 0)});
        }
    }
}

double TRoomcastDrawSpeaker::Get_MaxDistance() const
{
    double m = 0;
    for (const TRoomcastPosRec& p : FPositions) m = std::max(m, RoomcastLen(p.P));
    return m;
}

double TRoomcastDrawSpeaker::Get_MaxDistance_Horiz() const
{
    double m = 0;
    for (const TRoomcastPosRec& p : FPositions) m = std::max(m, RoomcastHoriz(p.P));
    return m;
}

double TRoomcastDrawSpeaker::Get_MaxDistance_Vert() const
{
    double m = 0;
    for (const TRoomcastPosRec& p : FPositions) m = std::max(m, std::fabs(p.P.z));
    return m;
}

T3Vector TRoomcastDrawSpeaker::Get_CenterPoint() const
{
    T3Vector c;
    if (FPositions.empty()) return c;
    for (const TRoomcastPosRec& p : FPositions) c = RoomcastAdd(c, p.P);
    const double n = static_cast<double>(FPositions.size());
    return {c.x / n, c.y / n, c.z / n};
}

void TRoomcastDrawSpeaker::Position_Shift(const T3Vector& s)
{
    for (TRoomcastPosRec& p : FPositions) p.P = RoomcastAdd(p.P, s);
}

std::array<TQuadRec, 6> Build_SpeakerBox(const TRoomcastPosRec& aPos, TRoomcastSpeakerTypes aKind)
{
    const double f = aKind == ast_FOH ? 2 : 1;
    // w and h are half sizes and d is the full depth: 0.1, 0.16 and 0.16 normally, 0.2, 0.32 and
    // 0.32 for FOH.
    const double w = 0.2 * f / 2, h = 0.32 * f / 2, d = 0.16 * f;
    // back face at x = 0, front face at x = d, in the cabinet's own frame
    const T3Vector b1{0, -w, -h}, b2{0, w, -h}, b3{0, w, h}, b4{0, -w, h};
    const T3Vector f1{d, -w, -h}, f2{d, w, -h}, f3{d, w, h}, f4{d, -w, h};
    // Corners run counterclockwise as seen from outside, so the normals point out of the cabinet.
    // Keep that order when changing a face.
    std::array<TQuadRec, 6> box = {{
        {f1, f2, f3, f4},   // front
        {b1, b4, b3, b2},   // back
        {b1, b2, f2, f1},   // bottom
        {b4, f4, f3, b3},   // top
        {b1, f1, f4, b4},   // left
        {b2, b3, f3, f2},   // right
    }};
    const double rad = 3.14159265358979323846 / 180.0;
    const T3Vector angles{aPos.A.c * rad, -aPos.A.a * rad, aPos.A.b * rad};
    // The turn comes before the move, so the cabinet pivots about the centre of its back face and
    // that point stays on the position.
    for (TQuadRec& q : box)
        for (int i = 0; i < 4; ++i) q[i] = RoomcastAdd(RotateZYX3Vector(q[i], angles), aPos.P);
    return box;
}

TRoomcastColor RoomcastBodyColor(TRoomcastSpeakerTypes aKind)
{
    switch (aKind) {
    case ast_FOH: return {1, 0, 0, 0.7};
    case ast_SR: return {0, 1, 0, 0.7};
    case ast_SR2: return {0.5, 1, 0, 0.7};
    case ast_Top: return {0, 0, 1, 0.7};
    }
    return {};
}

TRoomcastColor RoomcastFrontColor(TRoomcastSpeakerTypes aKind)
{
    switch (aKind) {
    case ast_FOH: return {0.8, 0.5, 0.5, 1};
    case ast_SR:
    case ast_SR2: return {0.5, 0.8, 0.5, 1};
    case ast_Top: return {0.5, 0.5, 0.8, 1};
    }
    return {};
}

// ---------------------------------------------------------------- scene

namespace {

void RoomcastPlace(TRoomcastDrawSpeaker& e, const T3Vector& P1, const T3Vector& P2, double ha, double va, int32_t n)
{
    // With n of 0 or less the element is left untouched, which for a newly made one means no
    // positions; it still takes its place in the list.
    if (n >= 2)
        e.Set_Speaker_Edge(P1, P2, ha, va, n);
    else if (n == 1)
        e.Set_Speaker_Point(P1, ha, va);
}

} // namespace

TRoomcastDrawElements Build_DrawElements(const TRoomcastDesign& d)
{
    const TRoomcastVenueDimRec v = d.VenueDim.Get_SICopy();
    TRoomcastDrawElements list;
    auto room = std::make_unique<TRoomcastDrawRoom>();
    room->Set_VenueDim(v);
    list.push_back(std::move(room));

    T3Vector P1, P2;
    double ha = 0, va = 0;
    int32_t n = 0;
    {
        auto e = std::make_unique<TRoomcastDrawSpeaker>(ast_FOH);
        Get_FOH_Positions(v, d.FOH, P1, P2, ha, va);
        RoomcastPlace(*e, P1, P2, ha, va, d.FOH.Qty);
        list.push_back(std::move(e));
    }
    for (TRoomcastSideTypes side : {sit_Left, sit_Right, sit_Front, sit_Rear}) {
        auto e = std::make_unique<TRoomcastDrawSpeaker>(ast_SR, side);
        Get_SR_Positions(v, d.SR, side, P1, P2, ha, va, n);
        RoomcastPlace(*e, P1, P2, ha, va, n);
        list.push_back(std::move(e));
    }
    TQuadRec q;
    int32_t n1 = 0, n2 = 0;
    {
        auto e = std::make_unique<TRoomcastDrawSpeaker>(ast_Top);
        Get_Top_Positions(v, d.Top, d.LISI, q, ha, va, n1, n2);
        if (n1 >= 2 && n2 >= 2)
            e->Set_Speaker_Quad(q, ha, va, n1, n2);
        else if (n1 >= 2)
            e->Set_Speaker_Edge(q.P1, q.P2, ha, va, n1);
        else if (n2 >= 2)
            e->Set_Speaker_Edge(q.P1, q.P3, ha, va, n2);
        else
            e->Set_Speaker_Point(q.P1, ha, va);
        list.push_back(std::move(e));
    }
    if (d.HasTop) {
        for (TRoomcastSideTypes side : {sit_Left, sit_Right, sit_Front, sit_Rear}) {
            // The front group of this layer is not built at all here, whereas the front group of
            // ast_SR is built and merely hidden by Apply_ShowFlags.
            if (side == sit_Front && d.SR2.NoFronts) continue;
            auto e = std::make_unique<TRoomcastDrawSpeaker>(ast_SR2, side);
            Get_SR2_Positions(v, d.SR2, side, P1, P2, ha, va, n);
            Set_PosHeight(d.SR2.Height, P1, P2);
            RoomcastPlace(*e, P1, P2, ha, va, n);
            list.push_back(std::move(e));
        }
    }
    // For a length of 20 the wall at x = 0 moves to -10 and the opposite one to 10. Room and
    // speakers get the same shift, so their relative places hold.
    const T3Vector shift{-v.Length / 2, 0, 0};
    for (auto& e : list) e->Position_Shift(shift);
    Apply_ShowFlags(d, list);
    return list;
}

void Apply_ShowFlags(const TRoomcastDesign& d, TRoomcastDrawElements& aElements)
{
    const std::array<bool, 4> flags = Get_ShowFlags(d.FOH, d.SR, d.SR2, d.Top);
    for (auto& e : aElements) {
        auto* s = dynamic_cast<TRoomcastDrawSpeaker*>(e.get());
        if (!s) continue;
        // The speaker type is the array index, so its values must stay within 0 to 3 and match the
        // order in which Get_ShowFlags fills the array.
        bool visible = flags[s->Get_SpeakerType()];
        // NoFronts of SR also hides the front group of ast_SR2. FOH and Top are exempt because
        // their side is just the constructor's default and names no wall.
        if (d.SR.NoFronts && s->Get_SpeakerType() != ast_FOH && s->Get_SpeakerType() != ast_Top &&
            s->Get_Side() == sit_Front)
            visible = false;
        s->Set_IsVisible(visible);
    }
}

} // namespace Roomcast
