/*
 * Turns the characters of a rangefinder's serial line into measurements, vertices and log text.
 * Receive gathers characters in FPending until a sentence is complete; Complete has it parsed and
 * sorts it into a measurement, an identification reply or a rejected sentence. A parsed
 * measurement can then go to RangeFinderVertex for a point in the display unit and to
 * RangeFinderLogLine for its text. The parser and the vertex function write their output last, so
 * a failure leaves it as it was and gives a reason instead.
 */
#include "KP_RangeFinder.h"

#include "KP_Common.h"
#include "KP_VertexTable.h"
#include "W_Math2.h"
#include "Platform/SysUtils.h"
#include "Venue_ResStr.h"
#include "W_Strings.h"

#include <QStringList>

#include <cmath>

namespace {

bool ReadSentenceNumber(const QString& aField, double& aValue)
{
    bool ok = false;
    aValue = aField.trimmed().toDouble(&ok);   // "." whatever the locale
    return ok && std::isfinite(aValue);
}

bool RejectSentence(QString* aReason, const char* aText, const QString& aValue = QString())
{
    // A null aValue, the default, selects the plain text; otherwise the value is put into it. The
    // result is false in both cases, so a caller can reject in one return statement.
    if (aReason) *aReason = aValue.isNull() ? ResStr(aText) : Format(ResStr(aText), {aValue});
    return false;
}

} // namespace

bool IsRangeFinderIdentReply(const QString& aText)
{
    return !aText.isEmpty() && aText.contains(QStringLiteral("$ID"));
}

bool ParseRangeFinderMeasurement(const QString& aText, TRangeFinderMeasurement& aMeasurement, QString* aReason)
{
    const QString text = aText.trimmed();
    if (text.isEmpty()) return RejectSentence(aReason, VenueStr::SRangeFinderEmpty);
    const int star = text.indexOf(QLatin1Char('*'));
    if (star < 0) return RejectSentence(aReason, VenueStr::SRangeFinderNoChecksum);
    // Split keeps empty fields, so a missing value still counts among the 10 and then fails as a
    // number. Cutting at the star keeps the checksum out of the unit field.
    const QStringList fields = text.left(star).split(QLatin1Char(','));
    if (fields.size() != 10 || fields[0] != QLatin1String("$PLTIT") || fields[1] != QLatin1String("HV"))
        return RejectSentence(aReason, VenueStr::SRangeFinderNotMeasurement);
    double azimuth = 0, inclination = 0, slope = 0;
    if (!ReadSentenceNumber(fields[4], azimuth) || !ReadSentenceNumber(fields[6], inclination) || !ReadSentenceNumber(fields[8], slope))
        return RejectSentence(aReason, VenueStr::SRangeFinderBadNumber);
    // a device answering nonsense gives no vertex
    if (!(slope > 0)) return RejectSentence(aReason, VenueStr::SRangeFinderBadDistance, fields[8].trimmed());
    const QString unit = fields[9].trimmed();
    // Feet and yards are converted to metres, any other unit text counts as metres: 100 with "F"
    // gives 30.48.
    const double factor = unit == QLatin1String("F") ? 0.3048 : (unit == QLatin1String("Y") ? 0.9144 : 1.0);
    // nearer than the device can measure is no measurement, as 0 is none
    if (slope * factor < RangeFinderMinDistance)
        return RejectSentence(aReason, VenueStr::SRangeFinderShortDistance, fields[8].trimmed());
    if (azimuth < 0 || azimuth > 360) return RejectSentence(aReason, VenueStr::SRangeFinderBadAzimuth, fields[4].trimmed());
    if (inclination < -90 || inclination > 90)
        return RejectSentence(aReason, VenueStr::SRangeFinderBadInclination, fields[6].trimmed());
    aMeasurement.Distance = slope * factor;
    // Level sight (0) gives 90, 30 degrees upwards gives 60, straight down (-90) gives 180.
    aMeasurement.Polar = 90 - inclination;
    aMeasurement.Azimuth = azimuth;
    return true;
}

bool RangeFinderVertex(const TRangeFinderMeasurement& aMeasurement, T3Vector& aVertex, QString* aReason)
{
    // Converted before the range test, because the limit and the vertex are both in the display
    // unit.
    const double r = LengthFromSI(aMeasurement.Distance);
    const T3Vector p = SphericalToCartesian(T3Vector{r, aMeasurement.Polar, aMeasurement.Azimuth}, true);
    if (!TKPVertexTable::IsInRange(p))
        return RejectSentence(aReason, VenueStr::SRangeFinderFarVertex,
                              ValueToStr(TKPVertexTable::CoordLimit, 2) + QLatin1Char(' ') + LengthUnitSymbol(false));
    aVertex = p;
    return true;
}

QString RangeFinderLogLine(const TRangeFinderMeasurement& aMeasurement)
{
    const bool east = aMeasurement.Azimuth >= 180;
    const QString side = ResStr(east ? VenueStr::SRangeFinderEast : VenueStr::SRangeFinderWest);
    // Azimuth 200 is shown as 20 on the east side, 150 as 30 on the west side; exactly 180 gives 0
    // and east.
    const double shown = std::fabs(aMeasurement.Azimuth - 180);
    if (IsImperialUnits())
        return Format(ResStr(VenueStr::SRangeFinderLogFeet),
                      {aMeasurement.Distance / 0.3048, aMeasurement.Polar, shown, side});
    return Format(ResStr(VenueStr::SRangeFinderLogMeter), {aMeasurement.Distance, aMeasurement.Polar, shown, side});
}

// ---------------------------------------------------------------- receiver

void TRangeFinderReceiver::Clear()
{
    FPending.clear();
    // Forgotten too, so the same measurement is reported again after a Clear.
    FLastSentence.clear();
}

std::vector<TRangeFinderReceiver::TEvent> TRangeFinderReceiver::Receive(const QByteArray& aChars)
{
    std::vector<TEvent> events;
    for (const char ch : aChars) {
        const QChar c = QChar::fromLatin1(ch);
        // Of "\r\n" the second character finds nothing pending, so a line end yields no empty
        // sentence.
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // the end of a line ends the sentence on it
            if (!FPending.trimmed().isEmpty()) Complete(FPending.trimmed(), events);
            FPending.clear();
            continue;
        }
        if (c == QLatin1Char('$')) {
            // a new sentence: what was left open is judged as it is
            if (!FPending.trimmed().isEmpty()) Complete(FPending.trimmed(), events);
            FPending.clear();
        }
        FPending += c;
        const int star = FPending.indexOf(QLatin1Char('*'));
        // With the star at index 20 the two checksum characters are at 21 and 22, hence a size of
        // 23. Text without a leading "$" waits for its line end.
        if (FPending.startsWith(QLatin1Char('$')) && star >= 0 && FPending.size() >= star + 3) {
            Complete(FPending, events);
            FPending.clear();
        }
        if (FPending.size() > 256) FPending.clear();   // a line that never ends
    }
    return events;
}

void TRangeFinderReceiver::Complete(const QString& aSentence, std::vector<TEvent>& aEvents)
{
    const bool repeated = aSentence == FLastSentence;
    // Set for rejected sentences and replies as well, so one of them between two equal
    // measurements makes the second count again.
    FLastSentence = aSentence;
    TEvent e;
    e.Text = aSentence;
    if (ParseRangeFinderMeasurement(aSentence, e.Measurement, &e.Reason)) {
        // one press of the trigger may reach us twice
        if (repeated) return;
        e.Kind = rfr_Measurement;
    } else if (IsRangeFinderIdentReply(aSentence))
        e.Kind = rfr_IdentReply;
    else
        e.Kind = rfr_Rejected;
    aEvents.push_back(std::move(e));
}
