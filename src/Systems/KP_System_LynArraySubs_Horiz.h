#pragma once

// The horizontal sub array (system kind kps_LynSubHorizArray): a row of one
// line-array product's subwoofers on the floor, optionally stacked several
// units high. The row is entered by its length, by the centre distance of
// neighbouring subs or by the gap between cabinets; beam forming delays the
// subs along a curved or flat coverage contour of a beam width (0 switches
// it off) on top of the steering; the pattern of front and back units gives
// individual cardioid. The report gives the three lengths and the frequency
// up to which the row's points sample the wavefront closely enough.
//
// Every Setup recomputes the lengths, the individual delays and the cardioid
// pattern from the parameters.

#include "KP_System_LynArraySubs_Base.h"
#include "KP_Utils.h"

#include <cstdint>

class TKPSystemLynArraySubs_Horiz : public TKPSystemLynArraySubs_Base
{
public:
    /// Five subs, no steering, the default parameters (a row of 10 m, or 30
    /// feet, a 60 degree beam, one unit high) and the first radiation type
    /// the sub speaker offers.
    explicit TKPSystemLynArraySubs_Horiz(TKPProtoLynArray* aPrototype);

    /// The base blocks, then the own block (version 1) with the parameters.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// A number of subs or of stacked units outside 0 (1) .. LynArrayMaxCabinets
    /// breaks the read.
    void StreamReader(TWStreamer& S) override;
    /// The lengths, the delays and the cardioid pattern, then the drawn row
    /// (numbers shown while the system is an editor's working copy).
    void Setup(bool aIsLoading) override;
    /// The base's conversion, then the entered size; the lengths in metres stay.
    void Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits) override;

    /// That of the parameters' radiation type.
    int32_t Get_CardioSideSign() const override;
    int32_t Get_NumStacked() const override;
    /// The centre distance of neighbouring subs, metres.
    double Get_SpeakerSpacing() const override;
    /// 0 with fewer than two steering groups; else the steering delay plus
    /// the beam-forming delay.
    double Get_SpeakerPos(int32_t aIndex) const override;

    /// The cabinet size along the row (its depth when the radiation type
    /// turns the subs, else its width) and the lengths that follow from the
    /// entered size.
    void Update_Size();
    /// The beam-forming point of drawn sub aIndex (metres: x the lag towards
    /// the rear, y the place along the row); false, (0, 0), without beam forming.
    bool Calc_BeamFormingPoint(int32_t aIndex, T2Vector& aPoint) const;
    /// c 0.5 / d for the closest neighbouring beam-forming points (after
    /// steering), Hz; 0 without such a pair.
    double Calc_FrequLimit() const;
    /// The pattern of front and back units: rows of stacked units, one entry per sub.
    TKPIndividualCardioTypeMatrix Calc_IndividualCardioMatrix() const;

    void Set_ArraySize(double aValue);
    double Get_ArraySize() const { return FParams.SizeInput; }
    void Set_SizeInput(double aValue);
    void Set_SizeInputType(TKPHorizSubSizeInputTypes aValue);
    void Set_BeamWidthAngle(double aValue);
    void Set_RadiationType(TKPRadiationTypes aValue);
    void Set_IndividualCardioType(TKPIndivCardioClusterTypes aValue);
    void Set_SteeringModeType(TKPHorizSubSteeringModeTypes aValue);
    void Set_PosAnchorType(TKPHorizSubPosAnchorTypes aValue);
    /// 0 (or less) stores 1.
    void Set_NumStacked(int32_t aValue);
    /// "Omni", "Cardio", "Cardio-Left", "Cardio-Right" or "Cardio-Alt".
    QString Get_RadiationDirectionStr() const;
    /// The radiation type, the subs per row, the member's standard limit
    /// (bounded by the array's), the steering group and angle, the parameters.
    void Get_Param(TKPRadiationTypes& aRadiationType, int32_t& aNumSpeakers, int32_t& aMaxUnits,
                   TLynSteeringGroupTypes& aSteeringGroupType, double& aSteeringAngle,
                   TKPHorizSubRec& aParams) const;
    /// The three lengths in the display unit and the frequency limit.
    void Get_ReportParams(double& aArrayLength, double& aSamplingDistance, double& aCabDistance,
                          double& aFrequLimit) const;
    const TKPHorizSubRec& Get_Params() const { return FParams; }

private:
    TKPHorizSubRec FParams;
};
