/*
 * Computes where a duplicated system or venue plane lands and what the copy is called. Each
 * placing function branches on the mode: the mirrors ignore the copy index, while the offset mode
 * gets its total shift and turn from CopyStep and applies them with ShiftTurnPoint. PlaceVenueCopy
 * picks the function by the plane's class and changes the copy itself; VenueCopyVertices runs the
 * same functions on copied data, so the item stays as it is.
 */
#include "KP_DuplicateCopies.h"

#include "KP_ItemMove.h"
#include "KP_VenueItemPoly.h"
#include "KP_VenueItemQuad.h"
#include "KP_VenueItemWall.h"
#include "KP_Vertices.h"

#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Strings.h"

#include <cmath>

namespace {

/// The offset and the angle of copy k: k + 1 steps, whole turns removed.
void CopyStep(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, T3Vector& aOffset, double& aAngle)
{
    // Steps count from the original, not from the copy before: with an offset of 2 and an angle of
    // 200, index 1 gets offset 4 and 400 degrees, reduced to 40. Index 0 takes the inputs exactly
    // as entered, without reduction.
    const double f = aCopyIndex + 1;
    aAngle = aCopyIndex == 0 ? aInputs.Angle : ReduceAngle360(f * aInputs.Angle, 0);
    aOffset = aCopyIndex == 0 ? aInputs.Offset : Scale3Vector(aInputs.Offset, f);
}

} // namespace

TKPDuplicateInputs DuplicateInputsOfMode(const TKPDuplicateInputs& aFields)
{
    TKPDuplicateInputs r = aFields;
    if (r.Mode != dupm_Offset) {
        // A mirror has one possible result, so values left over from the offset page must not act,
        // and a second copy would lie on the first.
        r.Offset = {};
        r.Angle = 0;
        r.NumCopies = 1;
    }
    return r;
}

void PlaceSystemCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, TKPPosRec& aPos)
{
    switch (aInputs.Mode) {
    case dupm_FlipX:
        // Mirroring across the x axis keeps x: a speaker at y = 3 with b = 30 goes to y = -3 and b
        // = -30. In the other mode b = 30 becomes 150.
        aPos.P.y = -aPos.P.y;
        aPos.A.b = -aPos.A.b;
        return;
    case dupm_FlipY:
        aPos.P.x = -aPos.P.x;
        aPos.A.b = 180 - aPos.A.b;
        return;
    case dupm_Offset: break;
    }
    T3Vector d;
    double t = 0;
    CopyStep(aInputs, aCopyIndex, d, t);
    // The position turns about the origin in any case; RotateSpeakerAngle decides only whether the
    // speaker's own angle follows. An angle no larger than 1e-100 counts as none, but the offset
    // still applies.
    aPos.P = ShiftTurnPoint(aPos.P, d, std::fabs(t) > 1e-100 ? t : 0, nullptr);
    if (aInputs.RotateSpeakerAngle && t != 0) aPos.A.b = ReduceAngle360(aPos.A.b + t, 0);
}

QString DuplicateCopyName(const QString& aText, int32_t aNumCopies, const QStringList& aTaken)
{
    const QString t = aText.trimmed();
    // A single copy keeps the text even if the name is taken; aTaken matters only for several
    // copies.
    if (aNumCopies <= 1) return t;
    QString head, tail;
    int32_t n = 0;
    if (SplitTrailingInt(t, head, n)) {
        // what follows the number stays, as in the names of duplicated systems
        int end = static_cast<int>(t.size());
        while (end > 0 && !t.at(end - 1).isDigit()) --end;
        tail = t.mid(end);
    } else {
        head = t + QLatin1Char(' ');
        n = 2;   // the unnumbered original counts as the first
    }
    // The text's own number is tried first, then the next ones: "Array" gives "Array 2", or "Array
    // 3" if that is taken. Nothing is remembered between calls, so a name handed out must be in
    // aTaken before the next call. At INT32_MAX the search stops, whether or not that name is
    // free.
    QString name = head + QString::number(n) + tail;
    while (aTaken.contains(name, Qt::CaseInsensitive) && n < INT32_MAX) name = head + QString::number(++n) + tail;
    return name;
}

// ================================================================ venue planes

namespace {

/// A plane's position and rotation for offset copy k.
void OffsetCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, T3Vector& aPos, double& aRot)
{
    T3Vector d;
    double t = 0;
    CopyStep(aInputs, aCopyIndex, d, t);
    aPos = ShiftTurnPoint(aPos, d, t, nullptr);
    aRot = ReduceAngle360(aRot + t, 0);
}

T3Vector MirrorPoint(TKPDuplicateModes aMode, T3Vector p)
{
    if (aMode == dupm_FlipX) p.y = -p.y;
    if (aMode == dupm_FlipY) p.x = -p.x;
    return p;
}

// Every mode but dupm_FlipX is treated as dupm_FlipY, so callers must deal with dupm_Offset first.
double MirrorRot(TKPDuplicateModes aMode, double aRot) { return aMode == dupm_FlipX ? -aRot : 180 - aRot; }

T3Vector CornersCentre(const T3VectorVector& aCorners) { return MeanOfPoints(aCorners); }

} // namespace

TKPVenueAnchorWallTypes SwapWallAnchor(TKPVenueAnchorWallTypes aAnchor)
{
    switch (aAnchor) {
    case vawt_Right: return vawt_Left;
    case vawt_Left: return vawt_Right;
    case vawt_Center: break;
    }
    return aAnchor;
}

TKPVenueAnchorTypes SwapQuadAnchor(TKPVenueAnchorTypes aAnchor)
{
    switch (aAnchor) {
    case vat_P1: return vat_P2;
    case vat_P2: return vat_P1;
    case vat_P3: return vat_P4;
    case vat_P4: return vat_P3;
    case vat_P23: return vat_P41;
    case vat_P41: return vat_P23;
    case vat_P12:
    case vat_P34:
    case vat_PG: break;
    }
    return aAnchor;
}

TKPVenueQuadParamsRec PlaceQuadCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex,
                                    const TKPVenueQuadParamsRec& aParams)
{
    TKPVenueQuadParamsRec p = aParams;
    if (aInputs.Mode == dupm_Offset) {
        T3Vector pos = QuadParamsPos(p);
        OffsetCopy(aInputs, aCopyIndex, pos, p.Rot);
        Set_QuadParamsPos(p, pos);
        return p;
    }
    p.Rot = ReduceAngle360(MirrorRot(aInputs.Mode, p.Rot), 0);
    p.Pos_AnchorType = SwapQuadAnchor(p.Pos_AnchorType);
    Set_QuadParamsPos(p, MirrorPoint(aInputs.Mode, QuadParamsPos(p)));
    // turned about its centre, a quadrangle's anchor does not stay where the
    // mirror puts it: the copy is shifted onto the mirror image of the centre
    const T3Vector want = MirrorPoint(aInputs.Mode, CornersCentre(QuadParamsCorners(aParams)));
    // Rotation and anchor must be final here, since the corners depend on them. If the wanted
    // centre is (10, -5) and the present one (10, -3), the position moves by (0, -2).
    const T3Vector have = CornersCentre(QuadParamsCorners(p));
    Set_QuadParamsPos(p, Add3Vector(QuadParamsPos(p), Sub3Vector(want, have)));
    return p;
}

TKPVenueWallParamsRec PlaceWallCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex,
                                    const TKPVenueWallParamsRec& aParams)
{
    TKPVenueWallParamsRec p = aParams;
    if (aInputs.Mode == dupm_Offset) {
        OffsetCopy(aInputs, aCopyIndex, p.Pos, p.Rot);
        return p;
    }
    // Unlike for a quadrangle, mirroring the position and swapping the anchor is enough here; no
    // centre correction follows.
    p.Pos = MirrorPoint(aInputs.Mode, p.Pos);
    p.Rot = ReduceAngle360(MirrorRot(aInputs.Mode, p.Rot), 0);
    p.Pos_AnchorType = SwapWallAnchor(p.Pos_AnchorType);
    return p;
}

void PlacePolygonCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, TKPVertices& aVertices)
{
    switch (aInputs.Mode) {
    case dupm_FlipX: aVertices.MirrorVertices_y(); return;
    case dupm_FlipY: aVertices.MirrorVertices_x(); return;
    case dupm_Offset: break;
    }
    T3Vector d;
    double t = 0;
    CopyStep(aInputs, aCopyIndex, d, t);
    // Changes the vertices in place, so they must still be the original's when this runs.
    MapVerticesWorld(aVertices, [&](const T3Vector& p) { return ShiftTurnPoint(p, d, t, nullptr); });
}

void PlaceVenueCopy(const TKPDuplicateInputs& aInputs, int32_t aCopyIndex, TKPVenueItemBase& aCopy)
{
    // The parameters are read from aCopy itself, so it must be a fresh duplicate: placing index 1
    // on a copy already placed as index 0 would add up to three steps. A class not listed here is
    // left alone, without Setup.
    if (auto* quad = dynamic_cast<TKPVenueItemQuad*>(&aCopy))
        quad->Set_QuadParams(PlaceQuadCopy(aInputs, aCopyIndex, quad->Get_QuadParams()));
    else if (auto* wall = dynamic_cast<TKPVenueItemWall*>(&aCopy))
        wall->Set_WallParams(PlaceWallCopy(aInputs, aCopyIndex, wall->Get_WallParams()));
    else if (auto* poly = dynamic_cast<TKPVenueItemPoly*>(&aCopy))
        PlacePolygonCopy(aInputs, aCopyIndex, poly->Get_OrgVertices());
    else
        return;
    aCopy.Setup(false);
}

T3VectorVector VenueCopyVertices(const TKPDuplicateInputs& aInputs, const TKPVenueItemBase& aItem)
{
    if (const auto* quad = dynamic_cast<const TKPVenueItemQuad*>(&aItem))
        return QuadParamsCorners(PlaceQuadCopy(aInputs, 0, quad->Get_QuadParams()));
    if (const auto* wall = dynamic_cast<const TKPVenueItemWall*>(&aItem))
        return WallParamsCorners(PlaceWallCopy(aInputs, 0, wall->Get_WallParams()));
    if (const auto* poly = dynamic_cast<const TKPVenueItemPoly*>(&aItem)) {
        TKPVertices v;
        v.Assign(&poly->Get_OrgVertices());
        PlacePolygonCopy(aInputs, 0, v);
        return WorldVertices(v);
    }
    return {};
}
