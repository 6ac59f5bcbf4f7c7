/*
 * Builds the delay table of a sub array, the steering group choices and the tab-separated text of
 * the table. Subs are numbered from 0 and grid rows from 1, below a header row; two small
 * functions convert between them, and both LynSubsDelayRows overloads place their rows that way.
 */
#include "KP_LynSubs_Grid.h"

#include "Editors_ResStr.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "KP_Utils.h"
#include "W_Math0.h"
#include "W_Strings.h"

#include <algorithm>

// A stacked array is listed in reverse: of 4 subs, sub 0 goes to row 4 and sub 3 to row 1.
// Unstacked, sub 0 is in row 1.
int32_t LynSubsRowOfSub(int32_t aSub, int32_t aCount, bool aStacked) { return aStacked ? aCount - aSub : aSub + 1; }

// The inverse of LynSubsRowOfSub for rows 1 to aCount. The header row 0 gives no valid sub: -1
// unstacked, aCount stacked.
int32_t LynSubsSubOfRow(int32_t aRow, int32_t aCount, bool aStacked) { return aStacked ? aCount - aRow : aRow - 1; }

QStringList LynSubsSteeringGroupEntries(TLynSteeringGroupTypes aMax)
{
    QStringList all;
    for (uint32_t t = hwsg_By1; t <= hwsg_By4; ++t) all << ResStr(SteeringGroupTypeCaptions[t]);
    switch (aMax) {
    case hwsg_By1: return all.mid(0, 1);
    case hwsg_By2: return all.mid(0, 2);
    case hwsg_By3: return all.mid(0, 3);
    default: return all;
    }
}

int32_t LynSubsSteeringGroupEntry(TLynSteeringGroupTypes aType, int32_t aCount)
{
    // Type value 3 selects entry 2 when there are 4 entries, but falls back to entry 0 when only 2
    // are offered.
    const int32_t i = int32_t(aType) - 1;
    return i >= 0 && i < aCount ? i : 0;
}

std::vector<TLynSubsDelayRow> LynSubsDelayRows(const TKPSystemLynArraySubs_Classic& aSystem)
{
    const int32_t n = aSystem.Get_NumSpeakers();
    std::vector<TLynSubsDelayRow> rows(size_t(std::max(n, 0)));
    const TKPProtoLynArray* proto = aSystem.Get_ProtoType();
    // Without a prototype the system counts as having no individual cardio, and each row shows the
    // common radiation text.
    const bool individual = proto != nullptr && proto->Has_IndividualCardio();
    const QString radiation = aSystem.Get_RadiationDirectionStr();
    const bool stacked = aSystem.IsStacked();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t row = LynSubsRowOfSub(i, n, stacked);
        TLynSubsDelayRow& r = rows[size_t(row - 1)];
        r.Sub = i;
        r.Number = QString::number(i + 1);
        r.Delay = ZahlToStrFixed(aSystem.Get_IndividualDelay(i) * 1000, 2);
        r.HasRadio = individual;
        r.Cardio = individual && aSystem.Get_IndividualCardioSpeaker(i) == inc_BA ? 1 : 0;
        r.Radiation = individual ? ResStr(IndividualCardioTypeStrs[r.Cardio == 1 ? inc_BA : inc_FR]) : radiation;
        // the shade follows the row's place, so that one group shares it
        r.Shade = IsEven(aSystem.Get_SpeakerIndex_Effective(row - 1)) ? LynSubsShadeEven : LynSubsShadeOdd;
    }
    return rows;
}

// Same placement as for the classic system, but HasRadio, Cardio and Radiation keep their
// defaults.
std::vector<TLynSubsDelayRow> LynSubsDelayRows(const TKPSystemLynClusterSubs_QRT& aSystem)
{
    const int32_t n = aSystem.Get_NumSpeakers();
    std::vector<TLynSubsDelayRow> rows(size_t(std::max(n, 0)));
    const bool stacked = aSystem.IsStacked();
    for (int32_t i = 0; i < n; ++i) {
        const int32_t row = LynSubsRowOfSub(i, n, stacked);
        TLynSubsDelayRow& r = rows[size_t(row - 1)];
        r.Sub = i;
        r.Number = QString::number(i + 1);
        r.Delay = ZahlToStrFixed(aSystem.Get_IndividualDelay(i) * 1000, 2);
        r.Shade = IsEven(aSystem.Get_SpeakerIndex_Effective(row - 1)) ? LynSubsShadeEven : LynSubsShadeOdd;
    }
    return rows;
}

QStringList LynSubsDelayLines(const std::vector<TLynSubsDelayRow>& aRows, bool aWithRadiation)
{
    QStringList header{ResStr(LynSubsStr::SDelayNumber), ResStr(LynSubsStr::SDelayTime)};
    if (aWithRadiation) header << ResStr(LynSubsStr::SDelayRadiation);
    QStringList lines = {header.join(QLatin1Char('\t'))};
    // Lines follow the order of aRows, so a stacked array comes out as the grid shows it. Empty
    // rows leave just the header.
    for (const TLynSubsDelayRow& r : aRows)
        lines.append(r.Number + QLatin1Char('\t') + r.Delay + (aWithRadiation ? QLatin1Char('\t') + r.Radiation : QString()));
    return lines;
}
