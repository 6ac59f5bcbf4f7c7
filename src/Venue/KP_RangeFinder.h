#pragma once

// The sentences of a TruPulse laser rangefinder on its serial line: the
// identification request the program writes, the identification reply and
// the horizontal-vector measurement the device sends, the checked parsing of
// a measurement and the log line of one. The receiver cuts the characters
// that arrive in pieces into whole sentences; it never raises, whatever the
// line carries. No serial port here: the windows own it.

#include <QByteArray>
#include <QString>

#include <vector>

/// Written by the program to ask whether a device answers.
inline constexpr const char RangeFinderIdentRequest[] = "$PLTIT,RQ,ID\r\n";
/// The device's line settings.
inline constexpr int RangeFinderBaudRate = 4800;

/// One measurement: the slope distance in metres, the polar angle from the
/// vertical (90 - inclination) and the azimuth in degrees as reported.
struct TRangeFinderMeasurement
{
    double Distance = 0;
    double Polar = 0;
    double Azimuth = 0;
};

/// True when the text is not empty and holds "$ID".
bool IsRangeFinderIdentReply(const QString& aText);

/// True when the text is a horizontal-vector sentence whose checksum (two
/// hex digits after "*", the XOR of the characters between "$" and "*")
/// matches, with exactly 10 fields, "$PLTIT" and "HV" in front and readable
/// numbers in fields 4, 6 and 8. Otherwise false with the reason in aReason
/// (when given); never raises.
bool ParseRangeFinderMeasurement(const QString& aText, TRangeFinderMeasurement& aMeasurement,
                                 QString* aReason = nullptr);

/// The XOR of the characters between the leading "$" and the first "*".
int RangeFinderChecksum(const QString& aText);

/// The log text of one measurement, in the program's unit system: distance,
/// polar angle, the azimuth's distance from 180 degrees and its side.
QString RangeFinderLogLine(const TRangeFinderMeasurement& aMeasurement);

/// Cuts received characters into sentences. A sentence starts at "$" and is
/// complete once the two checksum digits after its "*" arrived, or at the end
/// of its line; a measurement repeated right after itself is reported once.
class TRangeFinderReceiver
{
public:
    enum TKind { rfr_Measurement, rfr_IdentReply, rfr_Rejected };
    struct TEvent
    {
        TKind Kind = rfr_Rejected;
        QString Text;
        TRangeFinderMeasurement Measurement;
        QString Reason;   ///< why a sentence was rejected
    };

    /// The sentences completed by these characters, in order.
    std::vector<TEvent> Receive(const QByteArray& aChars);
    void Clear();

private:
    void Complete(const QString& aSentence, std::vector<TEvent>& aEvents);

    QString FPending;
    QString FLastSentence;
};
