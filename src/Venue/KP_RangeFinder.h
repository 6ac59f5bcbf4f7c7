#pragma once

// The sentences of a TruPulse laser rangefinder on its serial line: the
// identification request the program writes, the identification reply and
// the horizontal-vector measurement the device sends, the parsing of a
// measurement with its values checked for sense, the vertex it gives and the
// log line of one. The receiver cuts the characters that arrive in pieces
// into whole sentences; it never raises, whatever the line carries. No
// serial port here: the windows own it.

#include "W_Utils.h"

#include <QByteArray>
#include <QString>

#include <vector>

/// Written by the program to ask whether a device answers.
inline constexpr const char RangeFinderIdentRequest[] = "$PLTIT,RQ,ID\r\n";
/// The device's line settings.
inline constexpr int RangeFinderBaudRate = 4800;
/// The shortest slope distance the device measures, in metres.
inline constexpr double RangeFinderMinDistance = 0.001;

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

/// True when the text is a horizontal-vector sentence: exactly 10 fields
/// before the first "*", "$PLTIT" and "HV" in front, readable numbers in
/// fields 4, 6 and 8, a slope distance of at least a millimetre, an azimuth
/// from 0 to 360 and an inclination from -90 to 90 degrees. What follows the
/// "*" (the device's checksum) is not looked at. Otherwise false with the
/// reason in aReason (when given); never raises.
bool ParseRangeFinderMeasurement(const QString& aText, TRangeFinderMeasurement& aMeasurement,
                                 QString* aReason = nullptr);

/// The vertex of a measurement relative to the device, in the display length
/// unit; false with the reason when a coordinate lies beyond what the vertex
/// table takes.
bool RangeFinderVertex(const TRangeFinderMeasurement& aMeasurement, T3Vector& aVertex, QString* aReason = nullptr);

/// The log text of one measurement, in the program's unit system: distance,
/// polar angle, the azimuth's distance from 180 degrees and its side.
QString RangeFinderLogLine(const TRangeFinderMeasurement& aMeasurement);

/// Cuts received characters into sentences. A sentence starts at "$" and is
/// complete once two characters (the checksum) followed its "*", or at the end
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
