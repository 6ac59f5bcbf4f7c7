#pragma once

// The classic sub array (system kind kps_LynSubArray): a flown or stacked
// column of one line-array product's subwoofers with a radiation type
// (omni or one of the cardioid arrangements, which turn the subs), the
// front or back mounting of each position for individual cardioid, and the
// rigging settings of the flown column. A flown vertical column steers the
// other way: its list runs from the top.

#include "HW_Mech_Utils.h"
#include "KP_System_LynArraySubs_Base.h"

#include <cstdint>

class TKPSystemLynArraySubs_Classic : public TKPSystemLynArraySubs_Base
{
public:
    /// The first radiation type the sub speaker offers, reset rigging
    /// settings of the product's support type.
    explicit TKPSystemLynArraySubs_Classic(TKPProtoLynArray* aPrototype);

    /// The base blocks, then the own block (version 5).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version: a field of a later version than the stored one
    /// keeps its value; kprad_CardioAlt reads as kprad_Cardio; the cardioid
    /// table always ends up with one entry per sub.
    void StreamReader(TWStreamer& S) override;
    void AfterLoadProject() override;
    /// Computes the individual delays, then rebuilds the drawn column.
    void Setup(bool aIsLoading) override;

    /// The settings, with what the product allows handed on.
    TLynClassicMechRec Get_MechSettings() const override;
    void Set_MechSettings(const TLynClassicMechRec& aValue) override;
    bool HasMechSupport() const override { return FMechSettings.SupportType != hms_None; }
    void Reset_LastPicLoaded() override { FMechSettings.LastPicLoaded = -1; }

    /// 1 for cardio and cardio-left, -1 for cardio-right, else 0.
    int32_t Get_CardioSideSign() const override;
    bool IsCardio() const override;
    /// The sub cabinet's height, metres.
    double Get_SpeakerSpacing() const override;
    /// The steering delay, negated for a flown vertical column.
    double Get_SpeakerPos(int32_t aIndex) const override;
    /// Also grows (inc_FR entries) or cuts the cardioid table to the row.
    void Set_NumSpeakersPerRow(int32_t aValue) override;

    void Set_RadiationType(TKPRadiationTypes aValue);
    TKPRadiationTypes Get_RadiationType() const { return FRadiationType; }
    /// "Omni", "Cardio", "Cardio-Left", "Cardio-Right" or "Cardio-Alt".
    QString Get_RadiationDirectionStr() const;
    /// Position aIndex of the row; an index outside it changes nothing.
    void Set_IndividualCardioSpeaker(int32_t aIndex, TKPIndividualCardioTypes aValue);
    /// inc_FR outside the row.
    TKPIndividualCardioTypes Get_IndividualCardioSpeaker(int32_t aIndex) const;
    const TKPIndividualCardioTypeVector& Get_IndividualCardioTypes() const { return FIndividualCardioTypes; }
    /// The radiation type, the subs per row, the smaller of the member's and
    /// the array's standard limit, the steering group and angle.
    void Get_Param(TKPRadiationTypes& aRadiationType, int32_t& aNumSpeakers, int32_t& aMaxUnits,
                   TLynSteeringGroupTypes& aSteeringGroupType, double& aSteeringAngle) const;

private:
    /// One entry per sub of the row: new ones inc_FR.
    void Check_IndividualCardioTypes();

    TLynClassicMechRec FMechSettings;
    TKPRadiationTypes FRadiationType = kprad_Omni;
    TKPIndividualCardioTypeVector FIndividualCardioTypes;
};
