#pragma once

// The classic flown or stacked line array (system kind kps_LynArray): the
// line-array base with the rigging settings of the classic families, its
// block in the project stream and the array data of the older rigging
// program's projects.

#include "HW_Mech_Utils.h"
#include "KP_System_LynArray_Base.h"

#include <cstdint>

class TKPSystemLynArray_Classic : public TKPSystemLynArrayBase
{
public:
    /// Empty, with reset rigging settings of the product's support type.
    explicit TKPSystemLynArray_Classic(TKPProtoLynArray* aProtoType);

    void AfterLoadProject() override;
    /// The system base's blocks, then the cabinets and the rigging settings.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    bool Get_HasCoverage() const override { return true; }

    bool HasMechSupport() const override;
    TKPMaxUnitTypes Get_MechStatus() const override;
    bool IsOneRigPoint() const override;
    TLynEMixedArrTypes Get_LynE_MixedArrType() const override;
    /// The mixed type handed to E-family settings; true when that changed them.
    bool Mech_Update_LynEConfigs();
    /// The settings, with what the product allows handed on.
    TLynClassicMechRec Get_MechSettings() const override;
    void Set_MechSettings(const TLynClassicMechRec& aValue) override;
    void Reset_LastPicLoaded() override { LastPicLoaded = -1; }

    /// What the import of the older rigging program's projects hands over
    /// (the coverage flag is not used).
    void Set_Param_LynSoft2(const TKPPosRec& aPosition, const TKPElectronicsRec& aElectronics, bool aShowCoverage,
                            const TLynClassicMechRec& aMechSettings);
    /// The array part of such a project: with aVersion 1 the member defaults
    /// it names, then the cabinets rebuilt from them; else a cabinets block.
    void StreamReader_LynSoft2(TWStreamer& S, int32_t aVersion);

    int32_t LastPicLoaded = -1;   ///< the rigging picture last shown

private:
    /// Cabinets from the members' defaults, rig angles from their value indices.
    void Rebuild_FromItemValues();

    TLynClassicMechRec FMechSettings;
};
