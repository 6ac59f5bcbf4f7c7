#pragma once
// The K12, K10 and K6 families side by side for the tests: an array of the
// catalogue with the family's bumper, extension and rigging points, its
// calculator run through Calc and Check, and the family's result lists.

#include "ClassicTestUtils.h"
#include "HW_Mech_KLists.h"

#include <memory>
#include <vector>

enum TKFamily { kf_K12, kf_K10, kf_K6 };

inline const char* KFamilyName(TKFamily f) { return f == kf_K12 ? "K12" : (f == kf_K10 ? "K10" : "K6"); }

/// How a K array hangs: bumper 0 touring / 1 light, extension 0 rear / 1 none / 2 front.
struct TKRig
{
    uint32_t Bumper = 0;
    uint32_t Ext = 1;
    bool OnePoint = false;
};

/// A flown array of the family from the catalogue: main (and down) cabinets
/// with subs (Bass) on top, as the array creates them.
inline TClassicCatalogSystem KArray(TKFamily f, TClassicCounts aCounts, std::vector<double> aAngles = {},
                                    TKRig aRig = {})
{
    const char* ids[] = {"LynK12", "LynK10", "LynK6"};
    TClassicCatalogSystem s(QString::fromLatin1(ids[f]), aCounts, std::move(aAngles));
    TLynClassicMechRec& r = s.Settings;
    switch (f) {
    case kf_K12:
        r.LynK12BumperType = THWLynK12BumperTypes(aRig.Bumper);
        r.LynK12ExtType = THWLynK12ExtTypes(aRig.Ext);
        r.LynK12ConfigType = aRig.OnePoint ? hwK12_Rig1 : hwK12_Rig2;
        break;
    case kf_K10:
        r.LynK10BumperType = THWLynK10BumperTypes(aRig.Bumper);
        r.LynK10ExtType = THWLynK10ExtTypes(aRig.Ext);
        r.LynK10ConfigType = aRig.OnePoint ? hwK10_Rig1 : hwK10_Rig2;
        break;
    case kf_K6:
        r.LynK6BumperType = THWLynK6BumperTypes(aRig.Bumper);
        r.LynK6ExtType = THWLynK6ExtTypes(aRig.Ext);
        r.LynK6ConfigType = aRig.OnePoint ? hwK6_Rig1 : hwK6_Rig2;
        break;
    }
    return s;
}

/// The family's calculator of the array, made as the mechanics page makes it, not yet run.
inline std::unique_ptr<THWMechCalc_KBase> KCalc(TKFamily f, const TClassicCatalogSystem& s)
{
    switch (f) {
    case kf_K12: return K12Calc(s);
    case kf_K10: return K10Calc(s);
    case kf_K6: return K6Calc(s);
    }
    return nullptr;
}

/// The calculator after Calc and Check.
inline std::unique_ptr<THWMechCalc_KBase> KChecked(TKFamily f, const TClassicCatalogSystem& s)
{
    auto k = KCalc(f, s);
    k->Calc();
    k->Check();
    return k;
}

/// The three result lists of a checked calculator.
struct TKLists
{
    TChoiceItems Cluster, Load, Angles;
};

inline void FillKLists(TKLists& l, const THWMechCalc_KBase& k, const TClassicCatalogSystem& s)
{
    if (auto* c = dynamic_cast<const THWMechCalc_K12*>(&k)) {
        FillK12ClusterList(l.Cluster, s.Settings, *c, &s);
        FillK12LoadList(l.Load, s.Settings, s.IsFlown(), *c);
        FillK12AngleList(l.Angles, *c);
    } else if (auto* c10 = dynamic_cast<const THWMechCalc_K10*>(&k)) {
        FillK10ClusterList(l.Cluster, s.Settings, *c10, &s);
        FillK10LoadList(l.Load, s.Settings, s.IsFlown(), *c10);
        FillK10AngleList(l.Angles, *c10);
    } else if (auto* c6 = dynamic_cast<const THWMechCalc_K6*>(&k)) {
        FillK6ClusterList(l.Cluster, s.Settings, *c6, &s);
        FillK6LoadList(l.Load, s.Settings, s.IsFlown(), *c6);
        FillK6AngleList(l.Angles, *c6);
    }
}
