#include "KP_RangeFinder.h"

#include "KP_Common.h"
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

bool RejectSentence(QString* aReason, const char* aText)
{
    if (aReason) *aReason = ResStr(aText);
    return false;
}

} // namespace

bool IsRangeFinderIdentReply(const QString& aText)
{
    return !aText.isEmpty() && aText.contains(QStringLiteral("$ID"));
}

int RangeFinderChecksum(const QString& aText)
{
    const int start = aText.startsWith(QLatin1Char('$')) ? 1 : 0;
    int end = aText.indexOf(QLatin1Char('*'));
    if (end < 0) end = int(aText.size());
    int sum = 0;
    for (int i = start; i < end; ++i) sum ^= aText[i].unicode() & 0xff;
    return sum;
}

bool ParseRangeFinderMeasurement(const QString& aText, TRangeFinderMeasurement& aMeasurement, QString* aReason)
{
    const QString text = aText.trimmed();
    if (text.isEmpty()) return RejectSentence(aReason, VenueStr::SRangeFinderEmpty);
    const int star = text.indexOf(QLatin1Char('*'));
    if (star < 0) return RejectSentence(aReason, VenueStr::SRangeFinderNoChecksum);
    const QStringList fields = text.left(star).split(QLatin1Char(','));
    if (fields.size() != 10 || fields[0] != QLatin1String("$PLTIT") || fields[1] != QLatin1String("HV"))
        return RejectSentence(aReason, VenueStr::SRangeFinderNotMeasurement);
    bool ok = false;
    const int given = text.mid(star + 1, 2).toInt(&ok, 16);
    if (!ok || text.size() < star + 3) return RejectSentence(aReason, VenueStr::SRangeFinderNoChecksum);
    if (given != RangeFinderChecksum(text)) return RejectSentence(aReason, VenueStr::SRangeFinderBadChecksum);
    double azimuth = 0, inclination = 0, slope = 0;
    if (!ReadSentenceNumber(fields[4], azimuth) || !ReadSentenceNumber(fields[6], inclination) || !ReadSentenceNumber(fields[8], slope))
        return RejectSentence(aReason, VenueStr::SRangeFinderBadNumber);
    const QString unit = fields[9].trimmed();
    const double factor = unit == QLatin1String("F") ? 0.3048 : (unit == QLatin1String("Y") ? 0.9144 : 1.0);
    aMeasurement.Distance = slope * factor;
    aMeasurement.Polar = 90 - inclination;
    aMeasurement.Azimuth = azimuth;
    return true;
}

QString RangeFinderLogLine(const TRangeFinderMeasurement& aMeasurement)
{
    const bool east = aMeasurement.Azimuth >= 180;
    const QString side = ResStr(east ? VenueStr::SRangeFinderEast : VenueStr::SRangeFinderWest);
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
    FLastSentence.clear();
}

std::vector<TRangeFinderReceiver::TEvent> TRangeFinderReceiver::Receive(const QByteArray& aChars)
{
    std::vector<TEvent> events;
    for (const char ch : aChars) {
        const QChar c = QChar::fromLatin1(ch);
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
