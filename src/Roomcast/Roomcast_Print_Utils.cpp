/*
 * Turns the room, the coverage angles and the computed layout into text lines for the report. The
 * three public functions append to the caller's list and clear nothing, so the order of the calls
 * is the order of the listing. Two length formatters keep the units apart: room lengths are
 * already in the display unit, layout lengths arrive in metres and are converted first.
 */
#include "Roomcast_Print_Utils.h"

#include "KP_Common.h"
#include "W_Strings.h"

namespace Roomcast {

namespace {

void RoomcastAddLine(QStringList& aList, const char* aKey, const QString& aValue)
{
    aList.append(ResStr(aKey) + QStringLiteral(" = ") + aValue);
}

QString RoomcastLen(double x) { return LengthToStr(x, true); }
// For values from Calc_Layout, which are metres. Passing a room length through here would convert
// it a second time when the display unit is not the metre.
QString RoomcastLenSI(double x) { return LengthToStr(LengthFromSI(x), true); }

void RoomcastLayerToList(const char* aPrefix, const TRoomcastSRRec& r, QStringList& aList)
{
    const QString p = ResStr(aPrefix);
    // Builds the key from the layer's prefix and a suffix, so both layers share one set of
    // suffixes: "SR" with "-Qty-Front" gives "SR-Qty-Front".
    auto add = [&](const char* key, const QString& v) { aList.append(p + ResStr(key) + QStringLiteral(" = ") + v); };
    add("-Qty-Front", QString::number(r.FrontQty));
    add("-Qty-Side", QString::number(r.SideQty));
    add("-Qty-Rear", QString::number(r.RearQty));
    // A spacing needs two speakers. A wall with 0 or 1 still carries a computed step, which would
    // describe no real gap.
    if (r.FrontQty > 1) add("-Step-Front", RoomcastLenSI(r.FrontStep));
    if (r.SideQty > 1) add("-Step-Sides", RoomcastLenSI(r.SideStep));
    if (r.RearQty > 1) add("-Step-Rear", RoomcastLenSI(r.RearStep));
    add("-Height", RoomcastLenSI(r.Height));
}

} // namespace

void VenueDimToList(const TRoomcastVenueDimRec& v, QStringList& aList)
{
    RoomcastAddLine(aList, "Venue-Length", RoomcastLen(v.Length));
    RoomcastAddLine(aList, "Venue-Width", RoomcastLen(v.Width));
    RoomcastAddLine(aList, "Venue-Height", RoomcastLen(v.Height));
    RoomcastAddLine(aList, "Venue-Stage-Width", RoomcastLen(v.Stage_Width));
    RoomcastAddLine(aList, "Venue-Stage-Floor", RoomcastLen(v.Stage_Floor));
    RoomcastAddLine(aList, "Venue-Stage-Depth", RoomcastLen(v.Stage_Depth));
    RoomcastAddLine(aList, "Venue-Aisle-Front", RoomcastLen(v.Aisle_Front));
    RoomcastAddLine(aList, "Venue-Aisle-Sides", RoomcastLen(v.Aisle_Sides));
    RoomcastAddLine(aList, "Venue-Aisle-Rear", RoomcastLen(v.Aisle_Rear));
}

void SpeakerToList(const TRoomcastSpeakerRec& s, QStringList& aList)
{
    RoomcastAddLine(aList, "Speaker-FOH-Horiz", AngleToStr(s.FOH_hcov));
    RoomcastAddLine(aList, "Speaker-FOH-Vert", AngleToStr(s.FOH_vcov));
    RoomcastAddLine(aList, "Speaker-SR-Horiz", AngleToStr(s.SR_hcov));
    RoomcastAddLine(aList, "Speaker-SR-Vert", AngleToStr(s.SR_vcov));
    RoomcastAddLine(aList, "Speaker-Top-F2R", AngleToStr(s.Top_f2r_cov));
    RoomcastAddLine(aList, "Speaker-Top-S2S", AngleToStr(s.Top_s2s_cov));
}

void LayoutToList(const TRoomcastFOHRec& f, const TRoomcastSRRec& sr, const TRoomcastSRRec& sr2,
                  const TRoomcastTopRec& t, bool aHasTop, QStringList& aList)
{
    RoomcastAddLine(aList, "FOH-Qty", QString::number(f.Qty));
    RoomcastAddLine(aList, "FOH-Step", RoomcastLenSI(f.Step));
    RoomcastAddLine(aList, "FOH-Height", RoomcastLenSI(f.Height));
    RoomcastLayerToList("SR", sr, aList);
    if (aHasTop) RoomcastLayerToList("SR2", sr2, aList);
    RoomcastAddLine(aList, "Top-Qty", QString::number(t.TotalQty));
    // The grid's two directions are tested separately: a single row of 3 lists its front-to-rear
    // step but no side-to-side step.
    if (t.F2RQty > 1) RoomcastAddLine(aList, "Top-F2R-Step", RoomcastLenSI(t.F2RStep));
    if (t.S2SQty > 1) RoomcastAddLine(aList, "Top-S2S-Step", RoomcastLenSI(t.S2SStep));
    RoomcastAddLine(aList, "Top-Height", RoomcastLenSI(t.Height));
}

} // namespace Roomcast
