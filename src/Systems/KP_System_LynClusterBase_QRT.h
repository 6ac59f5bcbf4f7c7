#pragma once

// The base of the QRT cluster kinds (the line-array cluster and the sub
// cluster): the cluster product, the rigging settings the columns share, and
// the answers of the rigging questions the QRT mechanics ask.

#include "HW_Mech_Utils.h"
#include "KP_System_Base.h"

#include <QString>

#include <cstdint>

class TKPProtoLynCluster;

class TKPSystemLynClusterBase_QRT : public TKPSystemBase
{
public:
    /// A system of aSystemType on the cluster product, rigging settings zeroed.
    TKPSystemLynClusterBase_QRT(TKPSystemTypes aSystemType, TKPProtoLynCluster* aPrototypeCluster);

    // ------------------------------------------------------------ what the kinds answer
    /// The columns in use; 0 here.
    virtual int32_t Get_NumArrays() const { return 0; }
    /// The cabinets of the main column; 0 here.
    virtual int32_t Get_NumSpeakers() const { return 0; }
    /// The roles of the main column's cabinets; nothing here.
    virtual void Get_MainArraySpeakerTypes(TLynArraySpeakerTypeArr& /*aArr*/) const {}
    virtual bool IsDownOnly() const { return false; }
    virtual bool IsSubOnly() const { return false; }

    // ------------------------------------------------------------ overrides
    TKPPrototype* Get_Prototype_Base() const override;
    QString Get_ProtoType_IDStr() const override;
    /// The base's, then the default rigging settings (the hoist downwards for
    /// the K28 down cabinet's product "QRT_Down_K28", else the chain upwards).
    void Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                       const TKPDefSpeakerSetting* aDefSpeakerSetting) override;
    /// The cluster product is a flown one.
    bool HasMechSupport() const override;
    bool IsOneRigPoint() const override;
    TKPMaxUnitsErrSet CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const override;
    void Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass, int32_t& aNSub) const override;
    QString Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool aWithMix,
                                              TKPMaxUnitsErrSet aErrSet) const override;

    // ------------------------------------------------------------ rigging
    int32_t Get_BumperMode() const;
    int32_t Get_MechConfigCase() const;
    /// The settings, with what the product allows one column handed on.
    TLynQRTMechRec Get_QRTMechSettings() const;
    void Set_QRTMechSettings(const TLynQRTMechRec& aValue);
    TKPProtoLynCluster* Get_PrototypeCluster() const { return FPrototypeCluster; }

protected:
    TKPProtoLynCluster* FPrototypeCluster = nullptr;   ///< database-owned
    TLynQRTMechRec FMechSettings;
};
