/*
 * Turns finished K12, K10 and K6 calculations into the lines of three lists: geometry with working
 * loads, load judgement with status messages, and angles. The exported functions pick a family's
 * constant table and hand it with the calculator to one shared routine, so the families differ
 * only in headings, texts, message order and the one-point test. The routines only read result
 * fields and the status set, so Calc and then Check must have run before. The two functions at the
 * end need no calculator: they write caution lines and return whether the mounting angle is
 * accepted.
 */
#include "HW_Mech_KLists.h"

#include "HW_Mech_Reports.h"
#include "HW_Mech_SystemQuery.h"
#include "Mech_ResStr.h"
#include "W_Strings.h"

#include <QString>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using KStatus = THWMechKStatusSet;

/// What tells the lists of one family from another's.
struct TKListFamily
{
    const char* Heading;
    // Asked of the settings record, not of the calculator's FIsOneRigPoint, so the settings and
    // the calculator passed to a list must belong to the same array.
    bool (*IsOneRigPoint)(const TLynClassicMechRec&);
    /// The status messages in the order the list shows them.
    std::array<std::pair<THWMechKStatusTypes, const char*>, 11> Messages;
};

using namespace MechStr;

// The initializer must supply all 11 pairs. A missing one would still compile and leave hwmsK_OK
// paired with a null text. Overloads of the links and the bumper have no message here, because
// FillClusterList marks them on their own lines.
const TKListFamily K12List = {SK12Cluster,
                              IsLynK12_OneRigPoint,
                              {{{hwmsK_FrontRigNotTension, SKFrontNotTension},
                                {hwmsK_RearRigNotTension, SKRearNotTension},
                                {hwmsK_OverLoadArray, SK12OverLoad},
                                {hwmsK_SafetyFactorArray, SKSafetyFactorLow},
                                {hwmsK_FibumpSubs, SK12FibumpBass},
                                {hwmsK_AngleError25, SKAngleError25},
                                {hwmsK_DeltaFibump, SKDeltaFibump},
                                {hwmsK_FibumpMain, SKFibumpMain},
                                {hwmsK_LightBumperWithSubs, SK12LightBumWithBass},
                                {hwmsK_TouringNoExtBar, SKTouringNoExtBar},
                                {hwmsK_MaxQty, SKMaxQty}}}};

// Differs from the K12 order as well as in texts: hwmsK_FibumpMain comes before hwmsK_DeltaFibump
// here.
const TKListFamily K10List = {SK10Cluster,
                              IsLynK10_OneRigPoint,
                              {{{hwmsK_FrontRigNotTension, SKFrontNotTension},
                                {hwmsK_RearRigNotTension, SKRearNotTension},
                                {hwmsK_OverLoadArray, SK10OverLoad},
                                {hwmsK_SafetyFactorArray, SKSafetyFactorLow},
                                {hwmsK_FibumpSubs, SK10FibumpBass},
                                {hwmsK_AngleError25, SKAngleError25},
                                {hwmsK_FibumpMain, SKFibumpMain},
                                {hwmsK_DeltaFibump, SKDeltaFibump},
                                {hwmsK_LightBumperWithSubs, SK10LightBumWithBass},
                                {hwmsK_TouringNoExtBar, SKTouringNoExtBar},
                                {hwmsK_MaxQty, SKMaxQty}}}};

// hwmsK_ExtBarWithSubs takes the place that hwmsK_TouringNoExtBar has in the other two tables.
const TKListFamily K6List = {SK6Cluster,
                             IsLynK6_OneRigPoint,
                             {{{hwmsK_FrontRigNotTension, SKFrontNotTension},
                               {hwmsK_RearRigNotTension, SKRearNotTension},
                               {hwmsK_OverLoadArray, SK6OverLoad},
                               {hwmsK_SafetyFactorArray, SKSafetyFactorLow},
                               {hwmsK_FibumpSubs, SK6FibumpBass},
                               {hwmsK_FibumpMain, SKFibumpMain},
                               {hwmsK_AngleError25, SKAngleError25},
                               {hwmsK_DeltaFibump, SKDeltaFibump},
                               {hwmsK_MaxQty, SKMaxQty},
                               {hwmsK_ExtBarWithSubs, SK6ExtBarNotAllowed},
                               {hwmsK_LightBumperWithSubs, SK6LightBumWithBass}}}};

void FillClusterList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_KBase& c,
                     const THWMechSystemQuery* aSystem, const TKListFamily& f)
{
    // Declared before Clear, so that clearing, filling and the early return all fall within the
    // guard's lifetime.
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    // The list is already cleared at this point, so without a system no lines of an earlier array
    // remain. The null test must stay first, since the right-hand side dereferences the pointer.
    if (!aSystem || !AddClassicClusterHead(aList, *aSystem)) return;
    // The warning set is needed here because the geometry lines can carry the two "nearly"
    // members. The writer in FillLoadList goes without it, as its lines name no warning member.
    THWMechLineWriter<KStatus> w(aList, c.Get_KStatus(), KWarningStatusSet);
    THWMechGeometryLines g;
    g.Angle = aSystem->Get_MechPositionAngle();
    g.LowerAngle = c.Get_LowerCabinetAngle();
    g.Height = c.FHcluster;
    g.Width = c.Get_BumperWidth();
    g.Depth = c.FDcluster;
    g.OnePoint = f.IsOneRigPoint(aSettings);
    // Shown without its sign, while the separate heights of the rear and front points keep theirs.
    g.RigPointHeight = std::fabs(c.FHrp);
    // Suffix 1 is the rear point and suffix 2 the front one, here and in the fields below. As x
    // grows towards the rear, rp1 at 0.6 and rp2 at 0.1 give a distance of +0.5; swapping the two
    // would turn the sign.
    g.RearHeight = c.FHrp1;
    g.FrontHeight = c.FHrp2;
    g.LowerHeight = c.FZlower;
    g.Distance = c.Get_RigPointDistance();
    g.GCToFront = c.FXgc2rp2;
    g.GCToRear = c.FXgc2rp1;
    g.FrontClearance = c.FCL2;
    g.RearClearance = c.FCL1;
    g.Mass = c.FMcluster;
    g.FrontShare = c.FMcluster_rp2;
    g.RearShare = c.FMcluster_rp1;
    // Each side passes its warning together with its error, so either of them can mark the lines
    // of that rigging point.
    AddMechGeometryLines(g, MechGeometrySink(w, KStatus{hwmsK_FrontRigNotTensionNearly, hwmsK_FrontRigNotTension},
                                                   KStatus{hwmsK_RearRigNotTensionNearly, hwmsK_RearRigNotTension}));
    w.Line(PercentLine(ResStr(SQRTWLBumperR), c.FWL_Frp), true, {hwmsK_Overload_Frp});
    w.Line(PercentLine(ResStr(SKWLFrontS2v), c.FWL_S2v_max), false, {hwmsK_Overload_S2v});
    w.Line(PercentLine(ResStr(SKWLFrontS2h), c.FWL_S2h_max), false, {hwmsK_Overload_S2h});
    w.Line(PercentLine(ResStr(SKWLRearS1), c.FWL_S1_max), true, {hwmsK_Overload_S1});
    w.Line(QStringLiteral(" "));
}

void FillLoadList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aIsFlown, const THWMechCalc_KBase& c,
                  const TKListFamily& f)
{
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const KStatus st = c.Get_KStatus();
    // Comes before the test for a flown array, so a failed calculation is reported for a stacked
    // one too.
    if (st.Contains(hwmsK_CalcError)) aList.AddObject(ResStr(SCalcError), 100);
    if (aIsFlown) {
        aList.AddObject(ResStr(SWLHeading), 0);
        aList.AddObject(ResStr(f.Heading), 0);
        THWMechLineWriter<KStatus> w(aList, st);
        // FWL is kept as a whole percentage and FSF with one decimal, so these formats show them
        // without further rounding.
        w.Line(ResStr(SWLPercent4) + ZahlToStrFixed(c.FWL, 0), false, {hwmsK_OverLoadArray});
        w.Line(ResStr(SWLSafetyFactor) + ZahlToStrFixed(c.FSF, 1), true, {hwmsK_SafetyFactorArray});
        aList.AddObject(QStringLiteral(" "), 0);
    }
    // The flag is negated: this call is told whether there are two points.
    AddMechCautionLines(aList, !f.IsOneRigPoint(aSettings), false);
    if (!aIsFlown) return;
    aList.AddObject(ResStr(aSettings.WindType == hww_None ? SWithWind : SWithoutWindForces), 0);
    std::vector<std::pair<bool, const char*>> messages;
    // Every table entry is passed on with its flag, set or not, which keeps the table's order.
    for (const auto& [member, text] : f.Messages) messages.push_back({st.Contains(member), text});
    // Only a set holding nothing but hwmsK_OK counts as good. The empty set of a calculation never
    // judged is passed separately, so it cannot pass for OK.
    AddMechStatusMessages(aList, st == KStatus{hwmsK_OK}, st.IsEmpty(), messages);
}

void FillAngleList(TChoiceItems& aList, const THWMechCalc_KBase& c)
{
    // The count covers subs as well as main cabinets. For the splay angles entry 0 is the bumper,
    // and both getters return 0 for an index outside the elements.
    FillMechAngleSequence(
        aList, c.Get_NumElements(), ResStr(SAngleBumper), [&c](int32_t i) { return c.Get_SplayAngle(i); },
        [&c](int32_t i) { return c.Get_ElementAngle(i); });
}

/// The caution lines of an array without rigging calculation.
void AddArrayCautionLines(TChoiceItems& aList)
{
    // Appends only, so the caller has to clear the list first.
    for (const char* s : {SCautionHeading, SCautionManual, SCautionRegulations, " "})
        aList.AddObject(ResStr(s), 0);
}

} // namespace

// The settings type is the same for all families; only the calculator's type ties a call to its
// family.
void FillK12ClusterList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_K12& aCalc,
                        const THWMechSystemQuery* aSystem)
{
    FillClusterList(aList, aSettings, aCalc, aSystem, K12List);
}

void FillK12LoadList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aIsFlown,
                     const THWMechCalc_K12& aCalc)
{
    FillLoadList(aList, aSettings, aIsFlown, aCalc, K12List);
}

// Needs no family table, as the angle list has no texts of a family's own.
void FillK12AngleList(TChoiceItems& aList, const THWMechCalc_K12& aCalc) { FillAngleList(aList, aCalc); }

void FillK10ClusterList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_K10& aCalc,
                        const THWMechSystemQuery* aSystem)
{
    FillClusterList(aList, aSettings, aCalc, aSystem, K10List);
}

void FillK10LoadList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aIsFlown,
                     const THWMechCalc_K10& aCalc)
{
    FillLoadList(aList, aSettings, aIsFlown, aCalc, K10List);
}

void FillK10AngleList(TChoiceItems& aList, const THWMechCalc_K10& aCalc) { FillAngleList(aList, aCalc); }

void FillK6ClusterList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_K6& aCalc,
                       const THWMechSystemQuery* aSystem)
{
    FillClusterList(aList, aSettings, aCalc, aSystem, K6List);
}

void FillK6LoadList(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aIsFlown,
                    const THWMechCalc_K6& aCalc)
{
    FillLoadList(aList, aSettings, aIsFlown, aCalc, K6List);
}

void FillK6AngleList(TChoiceItems& aList, const THWMechCalc_K6& aCalc) { FillAngleList(aList, aCalc); }

// ================================================================ caution lists

bool FillKD84CautionList(TChoiceItems& aList, int32_t aNumCabinets, double aAngle)
{
    struct TLimit
    {
        double Angle;
        const char* Text;
    };
    // the limit on the absolute angle by the number of cabinets stacked
    static constexpr TLimit Limits[] = {{10, SKdLimit1}, {5, SKdLimit2}, {3, SKdLimit3}, {2.5, SKdLimit4}};
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    AddArrayCautionLines(aList);
    // Must precede the table access, which has entries for 1 to 4 cabinets only. Other counts get
    // the caution lines and no angle test.
    if (aNumCabinets < 1 || aNumCabinets > 4) return true;
    // Three cabinets read entry 2 with limit 3: an angle of -3 still passes, 3.1 adds the message
    // and returns false.
    const TLimit& limit = Limits[aNumCabinets - 1];
    // an angle that is not a number is not within the limit either
    if (std::fabs(aAngle) <= limit.Angle) return true;
    aList.AddObject(ResStr(SKdMountingAngle) + ResStr(limit.Text), 100);
    return false;
}

// Takes the same parameters as FillKD84CautionList but reads neither count nor angle, so the
// result is always true.
bool FillWxmCautionList(TChoiceItems& aList, int32_t /*aNumCabinets*/, double /*aAngle*/)
{
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    AddArrayCautionLines(aList);
    return true;
}
