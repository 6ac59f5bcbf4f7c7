/*
 * Turns a finished and judged R12 calculation into the text lines of the cluster, working-load and
 * angle lists, once for the fixed and once for the touring calculator. Nothing is calculated anew
 * here: forces, limits and status bits are read from the calculator, so Calc and Check have to run
 * before the cluster and working-load lists are written. The cluster writers pair each applied
 * force with its allowed value and hand over the status bits that belong to it. Both share one
 * template for the geometry, since the two calculators offer the same geometry fields.
 */
#include "HW_Mech_R12Lists.h"

#include "HW_Mech_Reports.h"
#include "HW_Mech_SystemQuery.h"
#include "KP_Common.h"
#include "Mech_ResStr.h"
#include "W_Strings.h"

#include <cmath>
#include <functional>

namespace {

const QString Blank = QStringLiteral(" ");

// The plus-minus text suits the fixed calculator, whose Check compares the magnitudes of the
// rigging forces with the limit. The touring lists print their limits without it.
QString Allowed(double aSafeForce) { return ResStr(MechStr::SAllowedPlusMinus) + ForceToStr(aSafeForce); }

/// The geometry lines of both R12 lists.
template <typename TCalc>
THWMechGeometryLines R12Geometry(const TCalc& c, const THWMechSystemQuery& aSystem, bool aOnePoint)
{
    // Index 2 in the calculator's names goes to the front fields and index 1 to the rear ones;
    // swapping them would exchange the two ends in both lists. The position angle is the one value
    // taken from the system query instead of the calculator.
    THWMechGeometryLines g;
    g.Angle = aSystem.Get_MechPositionAngle();
    g.LowerAngle = c.Get_LowerCabAngle();
    g.Height = c.Hcluster;
    g.Width = c.Wcluster;
    g.Depth = c.Dcluster;
    g.OnePoint = aOnePoint;
    g.RearHeight = c.Hrp1;
    g.FrontHeight = c.Hrp2;
    g.LowerHeight = c.Zlower;
    g.Distance = c.Get_DistanceBetweenRigPoints();
    g.GCToFront = c.Xgc2rp2;
    g.GCToRear = c.Xgc2rp1;
    g.FrontClearance = c.CL2;
    g.RearClearance = c.CL1;
    g.Mass = c.Mcluster;
    g.FrontShare = c.Mcluster_rp2;
    g.RearShare = c.Mcluster_rp1;
    return g;
}

} // namespace

// ================================================================ fixed installation

void R12FReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& aSettings, const THWMechCalc_R12F& aCalc,
                        const THWMechSystemQuery& aSystem)
{
    using S = THWMechR12FStatusSet;
    // The guard is created before Clear, so that its scope covers the clearing, the filling and
    // the early return below.
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    if (!AddClassicClusterHead(aList, aSystem)) return;
    const THWMechCalc_R12F& c = aCalc;
    THWMechLineWriter<S> w(aList, c.Status, R12FWarningStatusSet);
    const S front = {hwms12F_FrontRigNotTensionNearly, hwms12F_FrontRigNotTension};
    const S rear = {hwms12F_RearRigNotTensionNearly, hwms12F_RearRigNotTension};
    const bool rigid = !c.IsCable;
    THWMechGeometryLines g = R12Geometry(c, aSystem, false);
    // On a rigid bumper the angle shown is labelled as that of the top cabinet, on a cable bumper
    // as that of the bumper itself. The weight shares are switched off for both rigid
    // configurations.
    g.AngleLabel = rigid ? MechStr::STopCabAngle : MechStr::SBumperAngle;
    g.Shares = aSettings.LynR12ConfigType != hw12c_FixedRigid && aSettings.LynR12ConfigType != hw12c_FixedRigid_ST;
    AddMechGeometryLines(g, MechGeometrySink(w, front, rear));

    const TLyn12F_MechData& d = *c.D;
    // One limit serves front and rear. It is the maximum divided by the safety factor: 8024 / 4 =
    // 2006 N for a cable point, 41200 / 4 = 10300 N for a rigid fixation.
    const QString allowedRp = Allowed(d.Safe(c.Get_Frp_Allowed()));
    w.Line(ResStr(rigid ? MechStr::SR12AllowedFixFront : MechStr::SR12AllowedQWFNFront) + allowedRp);
    // The signed force is passed, not Frp2_max, so that a push can be told from a pull.
    w.Line(ResStr(rigid ? MechStr::SR12AppliedFixFront : MechStr::SR12AppliedQWFNFront) + ForceToStr(c.Frp2), true,
           front + S{hwms12F_Overload_Frp2, hwms12F_Negative_Frp2});
    w.Line(ResStr(rigid ? MechStr::SR12AllowedFixRear : MechStr::SR12AllowedQWFNRear) + allowedRp);
    w.Line(ResStr(rigid ? MechStr::SR12AppliedFixRear : MechStr::SR12AppliedQWFNRear) + ForceToStr(c.Frp1), true,
           rear + S{hwms12F_Overload_Frp1, hwms12F_Negative_Frp1});
    w.Line(ResStr(MechStr::SAllowedBumperFrontS2) + Allowed(d.Safe(d.S2_max)));
    // Entry 0 is the connection to the bumper. The plate lines further down use the maximum over
    // the joints below it, which is 0 when there is only one cabinet.
    w.Line(ResStr(MechStr::SAppliedBumperFrontS2) + ForceToStr(c.S2[0]), true, {hwms12F_Overload_Sb2});
    w.Line(ResStr(MechStr::SAllowedBumperRearS1) + Allowed(d.Safe(d.S1_max)));
    w.Line(ResStr(MechStr::SAppliedBumperRearS1) + ForceToStr(c.S1[0]), true, {hwms12F_Overload_Sb1});
    w.Line(ResStr(MechStr::SR12AllowedPlatesS2) + Allowed(d.Safe(d.S2_max)));
    w.Line(ResStr(MechStr::SR12AppliedPlatesS2) + ForceToStr(c.S2_max), true, {hwms12F_Overload_S2});
    w.Line(ResStr(MechStr::SR12AllowedPlatesS1) + Allowed(d.Safe(d.S1_max)));
    w.Line(ResStr(MechStr::SR12AppliedPlatesS1) + ForceToStr(c.S1_max), true, {hwms12F_Overload_S1});
    w.Line(Blank);
}

void R12FReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aFlown,
                            const THWMechCalc_R12F& aCalc)
{
    using S = THWMechR12FStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const S& st = aCalc.Status;
    // The lambda holds the two result lines and runs only if and when the head writer calls it. A
    // false return ends the list before the status messages.
    const bool goOn = AddClassicWorkingLoadHead(aList, aSettings, st.Contains(hwms12F_CalcError), aFlown,
                                                MechStr::SR12Cluster, false, [&] {
        THWMechLineWriter<S> w(aList, st);
        // Check tests the unrounded values: a load of 100.4 percent sets the overload bit although
        // no decimals are printed here, and a factor of 3.96 sets its bit although one decimal is
        // shown.
        w.Line(ResStr(MechStr::SWLPercent4) + ZahlToStrFixed(aCalc.WL_R12, 0), false, {hwms12F_OverLoadArray});
        w.Line(ResStr(MechStr::SWLSafetyFactor) + ZahlToStrFixed(aCalc.SF_R12, 1), true, {hwms12F_SafetyFactorArray});
    });
    if (!goOn) return;
    const bool cable = aCalc.IsCable;
    // Only a status of exactly OK counts as good, and an empty one is reported separately. The
    // overload bits of single points have no message here, as the cluster list attaches them to
    // their own lines. The same two tension bits read as missing tension on cables but as
    // compression on a rigid bumper.
    AddMechStatusMessages(aList, st == S{hwms12F_OK}, st.IsEmpty(),
                          {{st.Contains(hwms12F_FrontRigNotTension),
                            cable ? MechStr::SFrontNotTension : MechStr::SR12FrontCompression},
                           {st.Contains(hwms12F_RearRigNotTension),
                            cable ? MechStr::SRearNotTension : MechStr::SR12RearCompression},
                           {st.Contains(hwms12F_OverLoadArray), MechStr::SR12FOverLoad},
                           {st.Contains(hwms12F_SafetyFactorArray), MechStr::SSafetyFactorLow},
                           {st.Contains(hwms12F_Overload_Qty), MechStr::SQtyCustomRigging},
                           {st.Contains(hwms12F_RigAngleTooSmall), MechStr::SR12RigAngleTooSmall}});
}

void R12FReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_R12F& aCalc)
{
    // The lambdas hold aCalc by reference, so they must not be kept beyond this call.
    FillMechAngleSequence(
        aList, aCalc.Get_NumAngles(), ResStr(aCalc.IsCable ? MechStr::SAngleBumper : MechStr::SAngleTopCab),
        [&aCalc](int32_t i) { return aCalc.Get_RigAngle(i); }, [&aCalc](int32_t i) { return aCalc.Get_TotalAngle(i); });
}

// ================================================================ touring

void R12TReport_Cluster(TChoiceItems& aList, const TLynClassicMechRec& /*aSettings*/, const THWMechCalc_R12T& aCalc,
                        const THWMechSystemQuery& aSystem)
{
    using S = THWMechR12TStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    if (!AddClassicClusterHead(aList, aSystem)) return;
    const THWMechCalc_R12T& c = aCalc;
    THWMechLineWriter<S> w(aList, c.Status, R12TWarningStatusSet);
    const S front = {hwms12T_FrontRigNotTensionNearly, hwms12T_FrontRigNotTension};
    const S rear = {hwms12T_RearRigNotTensionNearly, hwms12T_RearRigNotTension};
    const bool one = c.IsOneRigPoint;
    THWMechGeometryLines g = R12Geometry(c, aSystem, one);
    // HRP is a signed height and is shown by its magnitude. The angle label and the shares switch
    // keep their defaults here, unlike in the fixed list.
    g.RigPointHeight = std::fabs(c.HRP);
    AddMechGeometryLines(g, MechGeometrySink(w, front, rear));

    const TLyn12T_MechData& d = *c.D;
    const QString allowedRp = ForceToStr(d.Safe(d.Frp_max));
    if (one) {
        // the single rigging point carries the whole cluster: its own overload and push
        w.Line(ResStr(MechStr::SR12AllowedBumperR) + allowedRp);
        // Frp2 is left out because with one rigging point it holds only a filler of 0.001, not a
        // load.
        w.Line(ResStr(MechStr::SR12AppliedBumperR) + ForceToStr(c.Frp1), true,
               {hwms12T_Overload_Frp, hwms12T_Overload_Frp1, hwms12T_Negative_Frp1});
    } else {
        w.Line(ResStr(MechStr::SAllowedBumperFrontRp) + allowedRp);
        w.Line(ResStr(MechStr::SAppliedBumperFrontRp) + ForceToStr(c.Frp2), true,
               front + S{hwms12T_Overload_Frp2, hwms12T_Negative_Frp2});
        w.Line(ResStr(MechStr::SAllowedBumperRearRp) + allowedRp);
        w.Line(ResStr(MechStr::SAppliedBumperRearRp) + ForceToStr(c.Frp1), true,
               rear + S{hwms12T_Overload_Frp1, hwms12T_Negative_Frp1});
    }
    w.Line(ResStr(MechStr::SR12AllowedSb2v) + ForceToStr(d.Safe(d.S2v_max)));
    // S2v comes from the section force N and S2h from T, so the front connection has two limits
    // here where the fixed list has one. Entry 0 is again the bumper connection and the _max
    // values the joints below it.
    w.Line(ResStr(MechStr::SR12AppliedSb2v) + ForceToStr(c.S2v[0]), true, {hwms12T_Overload_Sb2v});
    w.Line(ResStr(MechStr::SR12AllowedSb2h) + ForceToStr(d.Safe(d.S2h_max)));
    w.Line(ResStr(MechStr::SR12AppliedSb2h) + ForceToStr(c.S2h[0]), true, {hwms12T_Overload_Sb2h});
    w.Line(ResStr(MechStr::SR12AllowedSb1) + ForceToStr(d.Safe(d.S1_max)));
    w.Line(ResStr(MechStr::SR12AppliedSb1) + ForceToStr(c.S1[0]), true, {hwms12T_Overload_Sb1});
    w.Line(ResStr(MechStr::SR12AllowedS2v) + ForceToStr(d.Safe(d.S2v_max)));
    w.Line(ResStr(MechStr::SR12AppliedS2v) + ForceToStr(c.S2v_max), true, {hwms12T_Overload_S2v});
    w.Line(ResStr(MechStr::SR12AllowedS2h) + ForceToStr(d.Safe(d.S2h_max)));
    w.Line(ResStr(MechStr::SR12AppliedS2h) + ForceToStr(c.S2h_max), true, {hwms12T_Overload_S2h});
    w.Line(ResStr(MechStr::SR12AllowedS1) + ForceToStr(d.Safe(d.S1_max)));
    w.Line(ResStr(MechStr::SR12AppliedS1) + ForceToStr(c.S1_max), true, {hwms12T_Overload_S1});
    w.Line(Blank);
}

void R12TReport_WorkingLoad(TChoiceItems& aList, const TLynClassicMechRec& aSettings, bool aFlown,
                            const THWMechCalc_R12T& aCalc)
{
    using S = THWMechR12TStatusSet;
    TChoiceUpdateGuard guard(aList);
    aList.Clear();
    const S& st = aCalc.Status;
    // The flag before the lambda is true for two rigging points; the fixed list passes false
    // there.
    const bool goOn = AddClassicWorkingLoadHead(
        aList, aSettings, st.Contains(hwms12T_CalcError), aFlown, MechStr::SR12Cluster,
        !IsLynR12_OneRigPoint(aSettings), [&] {
            THWMechLineWriter<S> w(aList, st);
            w.Line(ResStr(MechStr::SWLPercent4) + ZahlToStrFixed(aCalc.WL_R12, 0), false, {hwms12T_OverLoadArray});
            w.Line(ResStr(MechStr::SWLSafetyFactor) + ZahlToStrFixed(aCalc.SF_R12, 1), true,
                   {hwms12T_SafetyFactorArray});
        });
    if (!goOn) return;
    // An end hole that is merely close to its limit sets a bit without a message in this list;
    // GetHole_Status reports it as 2.
    AddMechStatusMessages(aList, st == S{hwms12T_OK}, st.IsEmpty(),
                          {{st.Contains(hwms12T_AngleOutOfRange), MechStr::SR12AngleOutOfRange},
                           {st.Contains(hwms12T_FrontRigNotTension), MechStr::SFrontNotTension},
                           {st.Contains(hwms12T_RearRigNotTension), MechStr::SRearNotTension},
                           {st.Contains(hwms12T_OverLoadArray), MechStr::SR12TOverLoad},
                           {st.Contains(hwms12T_SafetyFactorArray), MechStr::SSafetyFactorLow},
                           {st.Contains(hwms12T_Qty), MechStr::SQtyCustomRigging}});
}

void R12TReport_AngleSequence(TChoiceItems& aList, const THWMechCalc_R12T& aCalc)
{
    FillMechAngleSequence(
        aList, aCalc.Get_NumAngles(), ResStr(MechStr::SAngleBumper), [&aCalc](int32_t i) { return aCalc.Get_RigAngle(i); },
        [&aCalc](int32_t i) { return aCalc.Get_TotalAngle(i); });
}
