/*
 * Answers the rigging questions of a QRT cluster from one shared settings record and the cluster
 * product. Build_Default fills the record and Set_QRTMechSettings replaces it. The bumper mode and
 * the mechanical case are not stored: each call works them out from the record, the column count
 * and the down-only and sub-only answers, which the cluster kinds override. The product pointer
 * may be null, and it is tested before each use.
 */
#include "KP_System_LynClusterBase_QRT.h"

#include "KP_Prototype_Cluster.h"

TKPSystemLynClusterBase_QRT::TKPSystemLynClusterBase_QRT(TKPSystemTypes aSystemType,
                                                         TKPProtoLynCluster* aPrototypeCluster)
    : TKPSystemBase(aSystemType, aPrototypeCluster), FPrototypeCluster(aPrototypeCluster)
{
}

TKPPrototype* TKPSystemLynClusterBase_QRT::Get_Prototype_Base() const { return FPrototypeCluster; }

QString TKPSystemLynClusterBase_QRT::Get_ProtoType_IDStr() const
{
    return FPrototypeCluster != nullptr ? FPrototypeCluster->Get_IDStr() : QString();
}

void TKPSystemLynClusterBase_QRT::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                                const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemBase::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    // A null speaker product counts as not the down cabinet, so CompareID is not reached.
    InitLynQRTMechRec(FMechSettings, aSelSpeakerPrototype != nullptr &&
                                         aSelSpeakerPrototype->CompareID(QStringLiteral("QRT_Down_K28")));
}

bool TKPSystemLynClusterBase_QRT::HasMechSupport() const
{
    return FPrototypeCluster != nullptr && FPrototypeCluster->IsArrayFlown();
}

bool TKPSystemLynClusterBase_QRT::IsOneRigPoint() const { return IsQRTOneRigPoint(FMechSettings, IsSubOnly()); }

TKPMaxUnitsErrSet TKPSystemLynClusterBase_QRT::CheckArrayLength(TKPMaxUnitTypes) const { return {}; }

void TKPSystemLynClusterBase_QRT::Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass,
                                                           int32_t& aNSub) const
{
    // All four counts are set, so a caller need not clear them first.
    aNmain = aNDown = aNBass = aNSub = 0;
}

QString TKPSystemLynClusterBase_QRT::Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes, bool, TKPMaxUnitsErrSet) const
{
    return QString();
}

int32_t TKPSystemLynClusterBase_QRT::Get_BumperMode() const
{
    return QRTBumperMode(Get_NumArrays(), IsDownOnly(), IsSubOnly(), FMechSettings);
}

int32_t TKPSystemLynClusterBase_QRT::Get_MechConfigCase() const
{
    return QRTMechConfig(Get_NumArrays(), IsDownOnly(), IsSubOnly(), FMechSettings);
}

TLynQRTMechRec TKPSystemLynClusterBase_QRT::Get_QRTMechSettings() const
{
    TLynQRTMechRec r = FMechSettings;
    // The product's limits go into the copy at each call and are cleared without a product; the
    // stored record stays as it was.
    if (FPrototypeCluster != nullptr) FPrototypeCluster->Get_MechLimits(r.Product);
    else r.Product = {};
    return r;
}

void TKPSystemLynClusterBase_QRT::Set_QRTMechSettings(const TLynQRTMechRec& aValue)
{
    CheckSystemChangeAllowed();
    FMechSettings = aValue;
}
