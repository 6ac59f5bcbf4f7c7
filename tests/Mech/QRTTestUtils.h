#pragma once
// QRT clusters for the calculator tests: a system built from the shipped
// catalogue's QRT products that answers the mechanics queries, and columns
// of cabinets described by their counts.

#include "HW_Mech_QRT.h"
#include "HW_Mech_SystemQuery.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "MechTestUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

/// Cabinets of one column, top to bottom: bass, main, sub, then down cabinets.
struct TQRTColumn
{
    int32_t Main = 0, Down = 0, Bass = 0, Sub = 0;
    int32_t Count() const { return Main + Down + Bass + Sub; }
    TLynArraySpeakerTypeArr Kinds() const
    {
        TLynArraySpeakerTypeArr kinds{};
        int32_t i = 0;
        const std::pair<TLynArraySpeakerTypes, int32_t> parts[] = {
            {kpa_Bass, Bass}, {kpa_Main, Main}, {kpa_Sub, Sub}, {kpa_Down, Down}};
        for (const auto& [kind, n] : parts)
            for (int32_t k = 0; k < n && i < LynArrayMaxCabinets; ++k) kinds[size_t(i++)] = kind;
        return kinds;
    }
};

/// A QRT cluster of the catalogue holding a column.
class TQRTCatalogSystem : public THWMechSystemQuery
{
public:
    TQRTCatalogSystem(const QString& aClusterID, const TQRTColumn& aColumn, double aBumperAngle = 0)
        : FColumn(aColumn), FBumperAngle(aBumperAngle)
    {
        FCluster = dynamic_cast<TKPProtoLynCluster*>(CatalogDatabase().Get_ProtoType(aClusterID));
        EXPECT_NE(FCluster, nullptr) << aClusterID.toStdString();
        if (FCluster && FCluster->Get_ProtoTypeItem_Array(true))
            FMainArray = FCluster->Get_ProtoTypeItem_Array(true)->Get_Array();
        EXPECT_NE(FMainArray, nullptr);
    }

    TLynClassicMechRec Get_MechSettings() const override
    {
        TLynClassicMechRec r;
        InitLynClassicMechRec(r);
        return r;
    }
    void Get_NumSpeakerPrototypes(int32_t& aNum1, int32_t& aNum2, int32_t& aNum3, int32_t& aNum4) const override
    {
        aNum1 = FColumn.Main;
        aNum2 = FColumn.Down;
        aNum3 = FColumn.Bass;
        aNum4 = FColumn.Sub;
    }
    bool Get_ArraySpeakerInfos(TLynArraySpeakerTypes aRole, bool, QString& aName, int32_t& aCount) const override
    {
        return Get_MainArraySpeakerInfos(aRole, aName, aCount);
    }
    bool HasMechSupport() const override { return FMainArray && FMainArray->IsLynArrayFlownVert(); }
    bool Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName, int32_t& aCount) const override
    {
        const int32_t counts[] = {FColumn.Main, FColumn.Down, FColumn.Bass, FColumn.Sub};
        aCount = counts[aKind];
        const TKPProtoLynArrayItem* item = FMainArray ? FMainArray->Get_ProtoTypeItem_Speaker(aKind) : nullptr;
        if (aCount <= 0 || !item || !item->Get_Speaker()) return false;
        aName = item->Get_Speaker()->Get_NameStr();
        return true;
    }
    QString Get_MechSystemName() const override { return FCluster ? FCluster->Get_NameStr() : QString(); }
    double Get_MechPositionAngle() const override { return FBumperAngle; }
    bool IsFlown() const override { return HasMechSupport(); }
    TKPUserRadDirTypes Get_UserRadDirType() const override { return kpprd_Left; }

private:
    TQRTColumn FColumn;
    double FBumperAngle;
    TKPProtoLynCluster* FCluster = nullptr;
    TKPProtoLynArray* FMainArray = nullptr;
};

/// The settings of a QRT cluster: the defaults of the K28 product, then the rigging choices.
inline TLynQRTMechRec QRTSettings(THWQRTRiggingModeTypes aMode, THWQRTBumperDirTypes aDir = hcqrd_Down,
                                  THWQRTBumperTopTypes aTop = hwqrk_NoKbeam,
                                  THWQRTK28ModeTypes aK28 = hwqr28_Tension)
{
    TLynQRTMechRec r;
    InitLynQRTMechRec(r, true);
    r.RiggingMode = aMode;
    r.BumperDirType = aDir;
    r.BumperTopType = aTop;
    r.K28ModeType = aK28;
    return r;
}

/// The settings as a cluster of the catalogue hands them on: with what its
/// product allows one column.
inline TLynQRTMechRec QRTProductSettings(const char* aClusterID, TLynQRTMechRec aRec)
{
    const auto* cluster =
        dynamic_cast<const TKPProtoLynCluster*>(CatalogDatabase().Get_ProtoType(QString::fromUtf8(aClusterID)));
    EXPECT_NE(cluster, nullptr) << aClusterID;
    if (cluster) cluster->Get_MechLimits(aRec.Product);
    return aRec;
}

/// A calculator of a column; rig angles in degrees from the bumper angle on (the rest 0).
inline std::unique_ptr<THWMechCalc_QRT> QRTCalc(const TLynQRTMechRec& aRec, const TQRTColumn& aColumn,
                                                int32_t aNumArrays = 1, std::vector<double> aAngles = {},
                                                std::vector<int32_t> aModes = {}, double aBumperZ = 8)
{
    TLynRigAngleArr angles{};
    TLynRigModeArr modes{};
    for (size_t i = 0; i < aAngles.size() && i < angles.size(); ++i) angles[i] = aAngles[i];
    for (size_t i = 0; i < aModes.size() && i < modes.size(); ++i) modes[i] = aModes[i];
    return std::make_unique<THWMechCalc_QRT>(aRec, aColumn.Main, aColumn.Bass, aColumn.Sub, aColumn.Down, aNumArrays,
                                             aBumperZ, angles, modes, aColumn.Kinds());
}
