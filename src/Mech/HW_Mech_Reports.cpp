/*
 * Builds the parts that the mechanics reports have in common: cluster head, geometry lines, angle
 * table, working-load head and closing messages. The number stored with a line sets its look: 0 is
 * plain, 100 is red, and a negative number adds a rule. The two kinds of head return a bool, and a
 * caller has to stop adding lines when it is false. Geometry lines go through a sink instead of
 * straight into the list, so the caller's status masks decide their colour. Nothing is kept
 * between calls.
 */
#include "HW_Mech_Reports.h"

#include "HW_Mech_SystemQuery.h"
#include "HW_Mech_Utils.h"
#include "KP_Common.h"
#include "Mech_ResStr.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"

#include <QStringList>

#include <algorithm>

QString ForcePair(double aMin, double aMax)
{
    return Format(ResStr(MechStr::SMinMaxPair), {ForceToStr(aMin), ForceToStr(aMax)});
}

bool AddMechClusterHead(TChoiceItems& aList, const QString& aSystemName, const THWMechSpeakerInfos& aInfos,
                        bool aHasMechanics)
{
    aList.AddObject(ResStr(MechStr::SClusterHeading), 0);
    aList.AddObject(ResStr(MechStr::SClusterType) + aSystemName, -2);
    // The lines are collected first because the rule belongs under the last one, and which role
    // comes last is known only after all four have been asked.
    QStringList quantities;
    for (TLynArraySpeakerTypes kind : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
        QString name;
        int32_t count = 0;
        // The callback itself is tested first, since calling an empty std::function throws;
        // without one the head simply has no quantity lines.
        if (aInfos && aInfos(kind, name, count))
            quantities << Format(ResStr(MechStr::SQuantityLine),
                                 {name, ResStr(ArraySpeakerTypeStrs[kind]), QStringLiteral("\t"), count});
    }
    for (qsizetype i = 0; i < quantities.size(); ++i)
        aList.AddObject(quantities[i], i + 1 == quantities.size() ? -2 : 0);   // a rule under the last
    if (aHasMechanics) return true;
    aList.AddObject(QStringLiteral(" "), 0);
    aList.AddObject(ResStr(MechStr::SMechOnlyFlownVert), 100);
    return false;
}

bool AddClassicClusterHead(TChoiceItems& aList, const THWMechSystemQuery& aSystem)
{
    // The flown state serves as the mechanics flag. Capturing aSystem by reference is enough,
    // because the callback is used only while this call runs.
    return AddMechClusterHead(
        aList, aSystem.Get_MechSystemName(),
        [&aSystem](TLynArraySpeakerTypes aRole, QString& aName, int32_t& aCount) {
            return aSystem.Get_ArraySpeakerInfos(aRole, true, aName, aCount);
        },
        aSystem.IsFlown());
}

void FillMechAngleSequence(TChoiceItems& aList, int32_t aCount, const QString& aFirstLabel,
                           const std::function<double(int32_t)>& aRigAngle,
                           const std::function<double(int32_t)>& aTotalAngle)
{
    TChoiceUpdateGuard guard(aList);
    // Cleared before the count is tested, so a calculation without cabinets also empties a list
    // that was filled earlier.
    aList.Clear();
    // Caps the rows at LynArrayMaxCabinets, so the callbacks are never asked for an index beyond
    // it.
    const int32_t n = std::min(aCount, LynArrayMaxCabinets);
    if (n <= 0) return;
    aList.AddObject(ResStr(MechStr::SAngleHeading), 0);
    aList.AddObject(ResStr(MechStr::SAngleColumns), 0);
    const QString tab = QStringLiteral("\t");
    for (int32_t i = 0; i < n; ++i) {
        const QString label = i == 0 ? aFirstLabel : QString::number(i);
        aList.AddObject(Format(ResStr(MechStr::SAngleLine), {label, tab, aRigAngle(i), tab, aTotalAngle(i)}), 0);
    }
}

void AddMechStatusMessages(TChoiceItems& aList, bool aIsOK, bool aIsEmpty,
                           std::initializer_list<std::pair<bool, const char*>> aMessages)
{
    // Building the vector explicitly selects the overload below; passing the initializer_list on
    // would call this same function without end.
    AddMechStatusMessages(aList, aIsOK, aIsEmpty, std::vector<std::pair<bool, const char*>>(aMessages));
}

void AddMechStatusMessages(TChoiceItems& aList, bool aIsOK, bool aIsEmpty,
                           const std::vector<std::pair<bool, const char*>>& aMessages)
{
    if (aIsOK) return;
    aList.AddObject(QStringLiteral(" "), 0);
    if (aIsEmpty) aList.AddObject(ResStr(MechStr::SUndefinedError), 100);
    for (const auto& [on, text] : aMessages)
        if (on) aList.AddObject(ResStr(text), 100);
}

// The rule flag marks the last line of a group. Only the centre-of-gravity distances and the
// weight shares of a two-point pick-up name a rigging point; the other lines pass hmlp_None, for
// which MechGeometrySink applies an empty mask.
void AddMechGeometryLines(const THWMechGeometryLines& g, const THWMechGeometryLineSink& aSink)
{
    using namespace MechStr;
    auto angle = [&](const char* aLabel, double v, bool aRule = false) {
        aSink(ResStr(aLabel) + AngleToStr(v), aRule, hmlp_None);
    };
    auto length = [&](const char* aLabel, double v, bool aRule = false, THWMechLinePoint p = hmlp_None) {
        aSink(ResStr(aLabel) + LengthSIToStr(v), aRule, p);
    };
    auto mass = [&](const char* aLabel, double v, bool aRule = false, THWMechLinePoint p = hmlp_None) {
        aSink(ResStr(aLabel) + MassToStr(v), aRule, p);
    };
    angle(g.AngleLabel ? g.AngleLabel : SBumperAngle, g.Angle);
    angle(SLowerCabAngle, g.LowerAngle, true);
    if (g.Bridle) {
        angle(SBridleFrontAngle, g.BridleFront);
        angle(SBridleRearAngle, g.BridleRear);
        angle(SBridleLegsAngle, g.BridleLegs, true);
    }
    length(SClusterHeight, g.Height);
    length(SClusterWidth, g.Width);
    length(SClusterDepth, g.Depth, true);
    if (g.OnePoint) {
        length(SRigPointHeight, g.RigPointHeight);
    } else {
        length(SRearRigHeight, g.RearHeight);
        length(SFrontRigHeight, g.FrontHeight);
    }
    length(SLowerCabHeight, g.LowerHeight, true);
    if (g.OnePoint) {
        length(SFrontClearanceOne, g.FrontClearance);
        length(SRearClearanceOne, g.RearClearance, true);
        mass(SClusterWeight, g.Mass);
    } else {
        length(SRigDistance, g.Distance);
        length(SGCToFront, g.GCToFront, false, hmlp_Front);
        length(SGCToRear, g.GCToRear, true, hmlp_Rear);
        if (g.FrontClearanceText.isEmpty()) length(SFrontClearance, g.FrontClearance);
        else aSink(ResStr(SFrontClearance) + g.FrontClearanceText, false, hmlp_None);
        length(SRearClearance, g.RearClearance, true);
        mass(SClusterWeight, g.Mass);
        if (g.Shares) {
            mass(SFrontWeight, g.FrontShare, false, hmlp_Front);
            mass(SRearWeight, g.RearShare, true, hmlp_Rear);
        }
    }
    aSink(QStringLiteral(" "), false, hmlp_None);
    aSink(ResStr(SForcesHeading), false, hmlp_None);
}

bool AddClassicWorkingLoadHead(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aCalcError,
                               bool aShowResults, const char* aClusterName, bool aTwoMotors,
                               const std::function<void()>& aLoadLines)
{
    // The error line stands alone: aLoadLines is not called, so figures of a failed calculation do
    // not reach the list.
    if (aCalcError) {
        aList.AddObject(ResStr(MechStr::SCalcError), 100);
        return false;
    }
    if (aShowResults) {
        aList.AddObject(ResStr(MechStr::SWLHeading), 0);
        if (aClusterName) aList.AddObject(ResStr(aClusterName), 0);
        aLoadLines();
        aList.AddObject(QStringLiteral(" "), 0);
    }
    // The caution block also appears when results are hidden, so the return for hidden results has
    // to come after it.
    AddMechCautionLines(aList, aTwoMotors, true);
    if (!aShowResults) return false;
    aList.AddObject(ResStr(aSettings.WindType != hww_None ? MechStr::SWithoutWindForces : MechStr::SWithWind), 0);
    return true;
}
