#pragma once

// Field-wise images of the prototype kinds: one "name=value" line per field
// (lists and records expanded), so that a copy can be compared with its
// source line by line, and a filled fixture with a fresh object to prove
// that every field was set.

#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"

#include <QStringList>

namespace ProtoImage {

class TImage
{
public:
    void Add(const QString& aName, const QString& v) { L.append(aName + QLatin1Char('=') + v); }
    void Add(const QString& aName, double v) { Add(aName, QString::number(v, 'g', 17)); }
    void Add(const QString& aName, int64_t v) { Add(aName, QString::number(v)); }
    void Add(const QString& aName, int32_t v) { Add(aName, QString::number(v)); }
    void Add(const QString& aName, uint32_t v) { Add(aName, QString::number(v)); }
    void Add(const QString& aName, bool v) { Add(aName, QString::number(v ? 1 : 0)); }
    void Add(const QString& aName, const void* p) { Add(aName, QString::number(reinterpret_cast<quintptr>(p), 16)); }
    void Add(const QString& aName, const TMinMaxRec& r) { Add(aName, QStringLiteral("%1..%2").arg(r.min).arg(r.max)); }
    void Add(const QString& aName, const T2Vector& v) { Add(aName, QStringLiteral("%1,%2").arg(v.x).arg(v.y)); }
    void Add(const QString& aName, const T3Vector& v)
    {
        Add(aName, QStringLiteral("%1,%2,%3").arg(v.x).arg(v.y).arg(v.z));
    }
    void Add(const QString& aName, const T4Vector& v)
    {
        Add(aName, QStringLiteral("%1,%2,%3,%4").arg(v.x0).arg(v.x1).arg(v.x2).arg(v.x3));
    }
    void Add(const QString& aName, const T3DimRec& d) { Add(aName, QStringLiteral("%1,%2,%3").arg(d.W).arg(d.H).arg(d.D)); }
    void Add(const QString& aName, const TAnglesRec& a) { Add(aName, QStringLiteral("%1,%2,%3").arg(a.a).arg(a.b).arg(a.c)); }
    void Add(const QString& aName, const QStringList& s) { Add(aName, s.join(QLatin1Char('|'))); }
    template <typename E>
    void AddSet(const QString& aName, TSmallSet<E> s) { Add(aName, int32_t(s.ToByte())); }
    void Add(const QString& aName, const TKPCardioElecSettingsRec& c)
    {
        Add(aName, QStringLiteral("%1,%2,%3").arg(c.SBSL).arg(c.SBSR).arg(c.SBS3));
    }
    void Add(const QString& aName, const TKPCoverageAngleRec& a)
    {
        Add(aName, QStringLiteral("%1-%2x%3-%4#%5").arg(a.H1).arg(a.H2).arg(a.V1).arg(a.V2).arg(a.Index));
    }
    template <typename T>
    void AddPtrs(const QString& aName, const std::vector<T*>& v)
    {
        QStringList s;
        for (const T* p : v) s.append(QString::number(reinterpret_cast<quintptr>(p), 16));
        Add(aName, s);
    }
    void Add(const QString& aName, const TList& l)
    {
        QStringList s;
        for (const TObject* p : l) s.append(QString::number(reinterpret_cast<quintptr>(p), 16));
        Add(aName, s);
    }

    QStringList L;
};

inline void Base(const TKPPrototype& p, TImage& im)
{
    im.Add("Kind", uint32_t(p.Get_SpeakerType()));
    im.Add("ListShow", uint32_t(p.Get_SpeakerListShowType()));
    im.Add("IDStr", p.Get_IDStr());
    im.Add("NameStr", p.Get_NameStr());
    im.Add("RefIDStr", p.Get_RefIDStr());
    im.Add("Document", static_cast<const void*>(p.Get_Document()));
    im.Add("MaxAngle_Vert", p.Get_MaxAngle_Vert());
    im.Add("MaxUnits", p.TKPPrototype::Get_MaxUnits());
    const TElectronicSettingsRec e = p.Get_ElecSettings();
    im.Add("Attenuation", e.Attenuation);
    im.Add("DelayTime", e.DelayTime);
    im.Add("CardioDistance", e.CardioDistance);
    im.Add("CardioTime", e.CardioTime);
    im.Add("CardioAmpl", e.CardioAmpl);
    im.Add("HasActivePassive", e.HasActivePassive);
    im.Add("Lp_Range", p.Get_Display().Lp_Range);
    im.Add("Lp_Step", p.Get_Display().Lp_Step);
}

inline QStringList Of(const TKPProtoSpeaker& s)
{
    TImage im;
    Base(s, im);
    im.Add("ShortName", s.FShortNameStr);
    im.Add("Cabinet.Dim", s.FCabinet.Dim);
    im.Add("Cabinet.Angles", s.FCabinet.Angles);
    im.Add("Cabinet.ReverseMountingDistance", s.FCabinet.ReverseMountingDistance);
    im.Add("Cabinet.MountingAngle", s.FCabinet.MountingAngle);
    im.Add("Safety.MaxUnits", s.FSafety.MaxUnits);
    im.Add("NumLevels_Eq", s.FAdjustments.NumLevels_Eq);
    for (size_t i = 0; i < s.FAdjustments.Levels_Eq.size(); ++i)
        for (size_t b = 0; b < s.FAdjustments.Levels_Eq[i].size(); ++b)
            im.Add(QStringLiteral("Levels_Eq[%1][%2]").arg(i).arg(b), s.FAdjustments.Levels_Eq[i][b]);
    im.Add("SPL_OnAxis_1m", s.FPerformance.SPL_OnAxis_1m);
    const TKPRadiationRec& r = s.FRadiation;
    im.Add("Aperture", QStringLiteral("%1,%2").arg(r.Aperture.W).arg(r.Aperture.H));
    im.Add("Clearance", r.Clearance);
    im.Add("Dispersion", r.Dispersion);
    im.Add("SphereOrigin", r.SphereOrigin);
    im.Add("SphereHornPos", r.SphereHornPos);
    im.Add("RadPosOffset", r.RadPosOffset);
    im.Add("XPR", r.XPR);
    im.Add("XPR_f0", r.XPR_f0);
    for (size_t i = 0; i < r.CoverageHorizArr.size(); ++i)
        im.Add(QStringLiteral("CoverageHoriz[%1]").arg(i),
               QStringLiteral("%1/%2").arg(r.CoverageHorizArr[i].L).arg(r.CoverageHorizArr[i].R));
    im.Add("CoverageHorizDefault", r.CoverageHorizDefault);
    im.Add("SamplingFactor", r.SamplingFactor);
    im.AddSet("AsymHornSet", r.AsymHornSet);
    im.Add("AsymHornDefault", uint32_t(r.AsymHornDefault));
    for (size_t i = 0; i < r.Coverages.Angles.size(); ++i)
        im.Add(QStringLiteral("Coverage[%1]").arg(i), r.Coverages.Angles[i]);
    const TKPCoverageParamRec& cp = r.Coverages.Param;
    im.Add("Param", QStringLiteral("%1 %2 %3 %4 %5 %6").arg(cp.DrawType).arg(cp.HasSlit).arg(cp.HasFlange)
                        .arg(cp.Angle).arg(cp.DefaultIndex).arg(cp.TransferRigAngle));
    im.Add("Param.TransferAngles", cp.TransferAngles);
    im.AddSet("RadiationSet", r.RadiationSet);
    im.AddSet("ArrayRadSet", r.ArrayRadSet);
    im.AddSet("IndividualCardioSet", r.IndividualCardioSet);
    im.Add("SimulDirRearLevel", QStringLiteral("%1@%2").arg(r.SimulDirRearLevel.dB).arg(r.SimulDirRearLevel.f0));
    im.AddSet("KdRadTypes", r.KdRadTypes);
    im.Add("IsInfiniteBaffle", r.IsInfiniteBaffle);
    const TKPMonitorPosRec& m = r.MonitorPos;
    im.Add("MonitorPos", QStringLiteral("%1 %2 %3 %4 %5 %6 %7").arg(m.IsMonitor).arg(m.Angle_Near).arg(m.Angle_Far)
                             .arg(m.AxialRot_Near).arg(m.AxialRot_Far).arg(m.Height_Near).arg(m.Height_Far));
    im.AddPtrs("DirData", s.FDirData);
    im.AddPtrs("BallonData", s.FBallonData);
    im.AddPtrs("NFBData", s.FNFBData);
    im.Add("CaseEdgeData", static_cast<const void*>(s.FCaseEdgeData));
    im.Add("CaseFaceData", static_cast<const void*>(s.FCaseFaceData));
    im.Add("Series", static_cast<const void*>(s.FSeries));
    im.Add("Setups", s.FSetups);
    im.Add("ImageListIndex", s.FImageListIndex);
    im.Add("IsBeginOfSeries", s.FIsBeginOfSeries);
    im.Add("SingleSpeakerType", uint32_t(s.FSingleSpeakerType));
    im.Add("LynArraySpeakerType", uint32_t(s.FLynArraySpeakerType));
    im.Add("KdArraySpeakerType", uint32_t(s.FKdArraySpeakerType));
    im.Add("SpeakerTypeParam", s.FSpeakerTypeParam);
    im.Add("SubDialogType", uint32_t(s.FSubDialogType));
    im.Add("AxialRotationType", uint32_t(s.FAxialRotationType));
    im.Add("HideFromSpeakerList", s.FHideFromSpeakerList);
    im.Add("NotSingleSpeaker", s.FNotSingleSpeaker);
    return im.L;
}

inline QStringList Of(const TKPProtoLynRig& g)
{
    TImage im;
    Base(g, im);
    im.Add("Mass", g.FMass);
    im.Add("NumAngles", g.FNumAngles);
    im.Add("RigType", uint32_t(g.FRigType));
    for (size_t i = 0; i < g.FAngles.size(); ++i) im.Add(QStringLiteral("Angle[%1]").arg(i), g.FAngles[i]);
    for (size_t i = 0; i < g.FAngleModes.size(); ++i) im.Add(QStringLiteral("Mode[%1]").arg(i), g.FAngleModes[i]);
    im.Add("Labels", g.FAngleLabels);
    im.Add("Codes", g.FAngleCodes);
    im.Add("Offset", g.FOffset);
    for (size_t i = 0; i < g.FPointOfRot.size(); ++i) im.Add(QStringLiteral("PointOfRot[%1]").arg(i), g.FPointOfRot[i]);
    for (size_t i = 0; i < g.FIsAxiallySwapped.size(); ++i)
        im.Add(QStringLiteral("Swapped[%1]").arg(i), bool(g.FIsAxiallySwapped[i]));
    im.Add("IsReverseOrder", g.FIsReverseOrder);
    im.Add("ConnectionIDs", QStringLiteral("%1-%2").arg(g.FConnectionID1).arg(g.FConnectionID2));
    return im.L;
}

inline QStringList Of(const TKPProtoLynBumper& b)
{
    TImage im;
    Base(b, im);
    im.Add("Mass", b.FMass);
    im.Add("BumperType", uint32_t(b.FBumperType));
    im.Add("Dim", b.FDim);
    im.Add("Separation_Side", b.FSeparation_Side);
    im.Add("Separation_Rear", b.FSeparation_Rear);
    return im.L;
}

inline QStringList Of(const TKPProtoCardioSub& c)
{
    TImage im;
    Base(c, im);
    im.Add("ProtoSpeaker", static_cast<const void*>(c.FProtoSpeaker));
    im.AddSet("CardioSubSet", c.FCardioSubSet);
    return im.L;
}

inline void Item(const QString& p, const TKPProtoLynArrayItem& i, TImage& im)
{
    im.Add(p + "MaxUnits", QStringLiteral("%1 %2 %3 %4 %5 %6").arg(i.FMaxUnits.Standard).arg(i.FMaxUnits.SingleMotor)
                               .arg(i.FMaxUnits.FixedInstallation).arg(i.FMaxUnits.FlexaBumper).arg(i.FMaxUnits.Mixed)
                               .arg(i.FMaxUnits.UnitFactor));
    im.AddSet(p + "IndivCardio", i.FIndivCardioClusterSet);
    im.Add(p + "ID", i.FID);
    im.Add(p + "Prototype", static_cast<const void*>(i.FPrototypeObj));
    im.Add(p + "NumDefault", i.FNumDefault);
    QStringList vi;
    for (int32_t v : i.FValueIndices) vi.append(QString::number(v));
    im.Add(p + "ValueIndices", vi);
    QStringList ha;
    for (double a : i.FHorizAngles) ha.append(QString::number(a));
    im.Add(p + "HorizAngles", ha);
    im.Add(p + "CreatePos", uint32_t(i.FCreatePosType));
    im.Add(p + "AllowedPos", uint32_t(i.FAllowedPosType));
    im.Add(p + "Steering", uint32_t(i.FMaxSteeringGroupType));
    im.AddPtrs(p + "Rigs", i.FProtoLynRigs);
}

inline QStringList Of(const TKPProtoLynArray& a)
{
    TImage im;
    Base(a, im);
    im.Add("MechIDStr", a.FMechIDStr);
    im.Add("ClusterType", uint32_t(a.FClusterType));
    im.Add("ArrangementType", uint32_t(a.FArrangementType));
    im.Add("ArrayMaxUnits", QStringLiteral("%1 %2 %3 %4 %5 %6").arg(a.FMaxUnits.Standard).arg(a.FMaxUnits.SingleMotor)
                                .arg(a.FMaxUnits.FixedInstallation).arg(a.FMaxUnits.FlexaBumper).arg(a.FMaxUnits.Mixed)
                                .arg(a.FMaxUnits.UnitFactor));
    for (int32_t i = 0; i < a.Get_NumItems(); ++i) Item(QStringLiteral("Item[%1].").arg(i), *a.Get_Item(i), im);
    return im.L;
}

inline QStringList Of(const TKPProtoLynCluster& c)
{
    TImage im;
    Base(c, im);
    im.Add("MechIDStr", c.FMechIDStr);
    im.Add("ClusterType", uint32_t(c.FClusterType));
    im.Add("ClusterMaxUnits", c.FMaxUnits);
    for (int32_t n = 0; n < c.Get_NumItems(); ++n) {
        const TKPProtoLynClusterItem& i = *c.Get_Item(n);
        const QString p = QStringLiteral("Item[%1].").arg(n);
        im.Add(p + "MaxUnits", i.FMaxUnits);
        im.Add(p + "ID", i.FID);
        im.Add(p + "Prototype", static_cast<const void*>(i.FPrototypeObj));
        im.Add(p + "NumDefault", i.FNumDefault);
        im.AddSet(p + "HangSet", i.FHangSet);
    }
    return im.L;
}

inline void Part(const QString& p, const TKPProtoCombiArrayItemRec& r, TImage& im)
{
    im.Add(p, QStringLiteral("%1 %2 %3 %4 %5").arg(r.Index).arg(r.Num).arg(r.AxialRotType).arg(r.AxialRotAlt180)
                  .arg(r.Offset));
}

inline QStringList Of(const TKPProtoCombiArray& c)
{
    TImage im;
    Base(c, im);
    im.Add("CombiType", uint32_t(c.FCombiType));
    im.Add("ClusterType", uint32_t(c.FClusterType));
    for (int32_t n = 0; n < c.Get_NumItems(); ++n) {
        const TKPProtoCombiArrayItem& i = *c.Get_Item(n);
        const QString p = QStringLiteral("Item[%1].").arg(n);
        im.AddSet(p + "IndivCardio", i.FIndivCardioClusterSet);
        im.Add(p + "ID", i.FID);
        im.Add(p + "Prototype", static_cast<const void*>(i.FPrototypeObj));
        im.Add(p + "NumDefault", i.FNumDefault);
        im.Add(p + "Steering", uint32_t(i.FSteeringGroupType));
        im.AddPtrs(p + "Rigs", i.FProtoLynRigs);
        im.Add(p + "MaxUnits", i.FMaxUnits);
    }
    for (int32_t n = 0; n < c.Get_NumConfigurations(); ++n) {
        const TKPProtoCombiArrayConfig& k = *c.Get_Configuration(n);
        const QString p = QStringLiteral("Config[%1].").arg(n);
        im.Add(p + "IDStr", k.FIDStr);
        im.Add(p + "Types", QStringLiteral("%1 %2 %3 %4 %5").arg(k.FCombiSeriesType).arg(k.FConfigType_eTq)
                                .arg(k.FConfigType_HP).arg(k.FConfigType_VPF).arg(k.FConfigType_VPS));
        im.Add(p + "SeriesStr", k.FSeriesStr);
        im.Add(p + "NameStr", k.FNameStr);
        Part(p + "SF", k.FItemSF, im);
        Part(p + "LF", k.FItemLF, im);
        Part(p + "HF", k.FItemHF, im);
        im.Add(p + "Rig", k.FItemRig);
    }
    return im.L;
}

inline QStringList Of(const TKPProtoKdArray& a)
{
    TImage im;
    Base(a, im);
    for (int32_t n = 0; n < a.NumSpeakerTypes(); ++n)
        im.Add(QStringLiteral("Item[%1]").arg(n),
               QStringLiteral("%1 %2").arg(a.Get_Item(n)->FID).arg(reinterpret_cast<quintptr>(a.Get_Item(n)->FPrototypeObj)));
    im.AddPtrs("BallonData", a.FBallonData);
    im.AddPtrs("DirData", a.FDirData);
    for (size_t k = 0; k < a.FSPL_OnAxis_1m.size(); ++k) im.Add(QStringLiteral("SPL[%1]").arg(k), a.FSPL_OnAxis_1m[k]);
    for (size_t k = 0; k < a.FAdjustments.size(); ++k)
        for (size_t l = 0; l < a.FAdjustments[k].size(); ++l)
            im.Add(QStringLiteral("Adjust[%1][%2]").arg(k).arg(l), a.FAdjustments[k][l]);
    return im.L;
}

inline QStringList Of(const TKPProtoWxmArray& a)
{
    TImage im;
    Base(a, im);
    for (int32_t n = 0; n < a.NumSpeakerTypes(); ++n)
        im.Add(QStringLiteral("Item[%1]").arg(n),
               QStringLiteral("%1 %2").arg(a.Get_Item(n)->FID).arg(reinterpret_cast<quintptr>(a.Get_Item(n)->FPrototypeObj)));
    im.AddPtrs("BallonData", a.FBallonData);
    im.AddPtrs("DirData", a.FDirData);
    return im.L;
}

/// The names of the lines in which two images of the same shape agree.
inline QStringList SameLines(const QStringList& a, const QStringList& b)
{
    QStringList same;
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a.at(i) == b.at(i)) same.append(a.at(i));
    return same;
}

/// Fills the common values of a prototype with values other than the defaults.
inline void FillBase(TKPPrototype& p, TKPDocument* aDoc)
{
    p.Set_Document(aDoc);
    p.Set_RefIDStr(QStringLiteral("BaseRow"));
    p.Set_MaxAngle_Vert(MakeRange(-15, 40));
    p.Set_MaxUnits(24);
    TElectronicSettingsRec e;
    e.Attenuation = MakeRange(-20, 6);
    e.DelayTime = MakeRange(0, 1.5);
    e.CardioDistance.SBSL = 0.1;
    e.CardioDistance.SBSR = 0.2;
    e.CardioDistance.SBS3 = 0.3;
    e.CardioTime.SBSL = 1e-3;
    e.CardioTime.SBSR = 2e-3;
    e.CardioTime.SBS3 = 3e-3;
    e.CardioAmpl.SBSL = 0.5;
    e.CardioAmpl.SBSR = 0.6;
    e.CardioAmpl.SBS3 = 0.7;
    e.HasActivePassive = true;
    p.Set_ElecSettings(e);
    p.Set_Display({{60, 120}, 3});
}

} // namespace ProtoImage
