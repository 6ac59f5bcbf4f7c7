#pragma once
// Classic line arrays for the calculator tests: a system built from one of
// the shipped catalogue's flown arrays that answers the mechanics queries,
// with what the mechanics page hands the calculators besides (rig angles,
// bumper height, the kind of each cabinet), and the calculators made from it.

#include "HW_Mech_E.h"
#include "HW_Mech_K10.h"
#include "HW_Mech_K12.h"
#include "HW_Mech_K6.h"
#include "HW_Mech_R.h"
#include "HW_Mech_R12F.h"
#include "HW_Mech_R12T.h"
#include "HW_Mech_SystemQuery.h"
#include "HW_Mech_U.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "MechTestUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

/// The limit a catalogue array gives a role for a way of hanging (its
/// mixed limit with aIsMixed); 0 without the array or the role.
inline int32_t ProductRoleLimit(const char* anArrayID, TLynArraySpeakerTypes aRole,
                                TKPMaxUnitTypes aType = kpmu_Standard, bool aIsMixed = false)
{
    const auto* a = dynamic_cast<const TKPProtoLynArray*>(CatalogDatabase().Get_ProtoType(QString::fromUtf8(anArrayID)));
    EXPECT_NE(a, nullptr) << anArrayID;
    int32_t m[4] = {};
    if (a) a->Get_MaxUnitsPerRole(aIsMixed, aType, m[0], m[1], m[2], m[3]);
    return m[aRole];
}

/// The cabinets of a classic array by role.
struct TClassicCounts
{
    int32_t Main = 0, Down = 0, Bass = 0, Sub = 0;
    int32_t Get(TLynArraySpeakerTypes aRole) const
    {
        const int32_t counts[] = {Main, Down, Bass, Sub};
        return counts[aRole];
    }
};

/// A flown classic array of the catalogue with its cabinets. The settings
/// start as the system's would (the defaults, then the array's family); the
/// cabinets stack as the array creates them: the roles created on top, the
/// main cabinets, then the roles created at the bottom.
class TClassicCatalogSystem : public THWMechSystemQuery
{
public:
    TClassicCatalogSystem(const QString& anArrayID, const TClassicCounts& aCounts, std::vector<double> aAngles = {},
                          double aBumperZ = 8)
        : Counts(aCounts), Angles(std::move(aAngles)), BumperZ(aBumperZ)
    {
        FArray = dynamic_cast<TKPProtoLynArray*>(CatalogDatabase().Get_ProtoType(anArrayID));
        EXPECT_NE(FArray, nullptr) << anArrayID.toStdString();
        InitLynClassicMechRec(Settings);
        if (FArray) FArray->Setup_DefaultMechSettings(Settings);
        int32_t i = 0;
        auto add = [&](TLynArraySpeakerTypes aRole) {
            for (int32_t k = 0; k < Counts.Get(aRole) && i < LynArrayMaxCabinets; ++k) Kinds[size_t(i++)] = aRole;
        };
        for (TLynCreatePosTypes pos : {hwap_Top, hwap_Unknown, hwap_Bottom})
            for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub})
                if (CreatePos(role) == pos) add(role);
    }

    /// The settings with the product's limits, as the system hands them on.
    TLynClassicMechRec Get_MechSettings() const override
    {
        TLynClassicMechRec r = Settings;
        if (FArray && HandsProduct) FArray->Get_MechLimits(r.Product);
        return r;
    }
    const TKPProtoLynArray* Array() const { return FArray; }
    void Get_NumSpeakerPrototypes(int32_t& aNum1, int32_t& aNum2, int32_t& aNum3, int32_t& aNum4) const override
    {
        aNum1 = Counts.Main;
        aNum2 = Counts.Down;
        aNum3 = Counts.Bass;
        aNum4 = Counts.Sub;
    }
    bool Get_ArraySpeakerInfos(TLynArraySpeakerTypes aRole, bool, QString& aName, int32_t& aCount) const override
    {
        aCount = Counts.Get(aRole);
        const TKPProtoLynArrayItem* item = FArray ? FArray->Get_ProtoTypeItem_Speaker(aRole) : nullptr;
        if (aCount <= 0 || !item || !item->Get_Speaker()) return false;
        aName = item->Get_Speaker()->Get_NameStr();
        return true;
    }
    bool HasMechSupport() const override { return Settings.SupportType != hms_None; }
    bool Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName, int32_t& aCount) const override
    {
        return Get_ArraySpeakerInfos(aKind, true, aName, aCount);
    }
    QString Get_MechSystemName() const override { return FArray ? FArray->Get_NameStr() : QString(); }
    double Get_MechPositionAngle() const override { return Angles.empty() ? 0.0 : Angles[0]; }
    bool IsFlown() const override { return Flown && FArray && FArray->IsLynArrayFlownVert(); }
    TKPUserRadDirTypes Get_UserRadDirType() const override { return Side; }

    /// The rig angles in degrees as the page hands them on (the rest 0).
    TLynRigAngleArr RigAngles() const
    {
        TLynRigAngleArr a{};
        for (size_t i = 0; i < Angles.size() && i < a.size(); ++i) a[i] = Angles[i];
        return a;
    }

    TClassicCounts Counts;
    std::vector<double> Angles;
    double BumperZ;
    TLynClassicMechRec Settings;
    TLynArraySpeakerTypeArr Kinds{};
    bool Flown = true;
    TKPUserRadDirTypes Side = kpprd_Left;
    /// False: the settings name no product, so that the calculators judge
    /// the counts by their own rules alone.
    bool HandsProduct = true;

private:
    TLynCreatePosTypes CreatePos(TLynArraySpeakerTypes aRole) const
    {
        const TKPProtoLynArrayItem* item = FArray ? FArray->Get_ProtoTypeItem_Speaker(aRole) : nullptr;
        return item ? item->FCreatePosType : hwap_Unknown;
    }

    TKPProtoLynArray* FArray = nullptr;
};

// The calculators of the families, made from a system as the mechanics page makes them.

inline std::unique_ptr<THWMechCalc_R12F> R12FCalc(const TClassicCatalogSystem& s)
{
    return std::make_unique<THWMechCalc_R12F>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Down, s.Counts.Bass,
                                              s.BumperZ, s.RigAngles(), s.Kinds);
}

inline std::unique_ptr<THWMechCalc_R12T> R12TCalc(const TClassicCatalogSystem& s)
{
    return std::make_unique<THWMechCalc_R12T>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Down, s.Counts.Bass,
                                              s.BumperZ, s.RigAngles(), s.Kinds);
}

inline std::unique_ptr<THWMechCalc_E> ECalc(const TClassicCatalogSystem& s)
{
    return std::make_unique<THWMechCalc_E>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Bass, s.BumperZ,
                                           s.RigAngles(), s.Kinds);
}

inline std::unique_ptr<THWMechCalc_U> UCalc(const TClassicCatalogSystem& s, int32_t aNqb18 = 0)
{
    return std::make_unique<THWMechCalc_U>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Down, aNqb18, s.BumperZ,
                                           s.RigAngles());
}

inline std::unique_ptr<THWMechCalc_R> RCalc(const TClassicCatalogSystem& s)
{
    return std::make_unique<THWMechCalc_R>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Down, s.BumperZ,
                                           s.RigAngles());
}

inline std::unique_ptr<THWMechCalc_K12> K12Calc(const TClassicCatalogSystem& s)
{
    return std::make_unique<THWMechCalc_K12>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Down, s.Counts.Bass, s.Side,
                                             s.BumperZ, s.RigAngles(), s.Kinds);
}

inline std::unique_ptr<THWMechCalc_K10> K10Calc(const TClassicCatalogSystem& s)
{
    return std::make_unique<THWMechCalc_K10>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Down, s.Counts.Bass, s.Side,
                                             s.BumperZ, s.RigAngles(), s.Kinds);
}

inline std::unique_ptr<THWMechCalc_K6> K6Calc(const TClassicCatalogSystem& s)
{
    return std::make_unique<THWMechCalc_K6>(s.Get_MechSettings(), s.Counts.Main, s.Counts.Down, s.Counts.Bass,
                                            s.BumperZ, s.RigAngles(), s.Kinds);
}
