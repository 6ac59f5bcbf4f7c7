/*
 * Writes the visible speaker positions as tab-separated text lines between a header and a footer.
 * ExportSpeakerList converts each stored metric position to the display unit, turns and shifts it,
 * and appends the formatted line to the caller's list without clearing it first. RoomcastListText
 * then joins such a list into one text with the chosen line break.
 */
#include "Roomcast_Export.h"

#include "Roomcast_ResStr.h"

#include "KP_Common.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Strings.h"

namespace Roomcast {

namespace {

QString RoomcastKindName(TRoomcastSpeakerTypes aKind)
{
    switch (aKind) {
    case ast_FOH: return ResStr(RoomcastStr::SKindFOH);
    case ast_SR: return ResStr(RoomcastStr::SKindSR);
    case ast_SR2: return ResStr(RoomcastStr::SKindSR2);
    case ast_Top: return ResStr(RoomcastStr::SKindTop);
    }
    return {};
}

QString RoomcastQuoted(const QString& s)
{
    QString q = s;
    // Inner quotes are doubled, so a"b becomes "a""b" and the field still ends at its own closing
    // quote.
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

/// Up to n decimals, trailing zeros and a bare point removed; no "-0".
QString RoomcastNumber(double v, int n)
{
    QString s = ZahlToStrFixed(v, n);
    if (s == QStringLiteral("-0")) s = QStringLiteral("0");
    return s;
}

} // namespace

void ExportSpeakerList(const T3Vector& aOrigin, double aRot, const TRoomcastDrawElements& aElements,
                       QStringList& aList)
{
    aList.append(ResStr(RoomcastStr::SExportHeader));
    int index = 0;
    for (const auto& e : aElements) {
        const auto* s = dynamic_cast<const TRoomcastDrawSpeaker*>(e.get());
        if (!s || !s->Get_IsVisible()) continue;
        for (const TRoomcastPosRec& pos : s->Get_Positions()) {
            // Conversion must come first, because aOrigin is added in the display unit.
            T3Vector p = VectorFromSI(pos.P);
            double horiz = pos.A.b;
            if (aRot != 0) {
                p = RotateZ3Vector(p, aRot * 3.14159265358979323846 / 180.0);
                // The aiming direction turns along with the position; the vertical angle is
                // unaffected by a turn about the vertical axis.
                horiz = ReduceAngle360(horiz + aRot, 0);
            }
            p = {p.x + aOrigin.x, p.y + aOrigin.y, p.z + aOrigin.z};
            // Counts written lines only, so hidden groups leave no gaps. The first field reads
            // like 1-"H10".
            ++index;
            const QStringList fields = {
                QString::number(index) + QLatin1Char('-') + RoomcastQuoted(s->Get_SpeakerPrototypeStr()),
                RoomcastQuoted(RoomcastKindName(s->Get_SpeakerType())),
                RoomcastNumber(p.x, 3),
                RoomcastNumber(p.y, 3),
                RoomcastNumber(p.z, 3),
                RoomcastNumber(horiz, 2),
                RoomcastNumber(pos.A.a, 2),
            };
            aList.append(TrimTail(fields.join(QLatin1Char('\t'))));
        }
    }
    aList.append(ResStr(RoomcastStr::SExportRule));
    aList.append(ResStr(IsImperialUnits() ? RoomcastStr::SExportFeet : RoomcastStr::SExportMeter));
}

QString RoomcastListText(const QStringList& aList, TKPTextLineBreakStyle aStyle)
{
    const QString br = LineBreakStr(aStyle);
    QString text;
    for (const QString& line : aList) text += line + br;
    return text;
}

} // namespace Roomcast
