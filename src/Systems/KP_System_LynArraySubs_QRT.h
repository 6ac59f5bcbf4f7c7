#pragma once

// A column of QRT subwoofers that belongs to a QRT sub cluster: a row of one
// product's subs with steering (no cardioid arrangement of its own, one unit
// high). In a cardioid arrangement of the cluster the subs radiate by the
// side-by-side data set of their speaker. A flown vertical column steers the
// other way: its list runs from the top.

#include "KP_System_LynArraySubs_Base.h"

#include <cstdint>

class TKPSystemLynArraySubs_QRT : public TKPSystemLynArraySubs_Base
{
public:
    /// An empty column of aPrototype with the sub speaker's default setup.
    explicit TKPSystemLynArraySubs_QRT(TKPProtoLynArray* aPrototype);

    /// The base blocks, then the own block (version 3).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// Every older version: a field of a later version than the stored one
    /// keeps its value; hwsg_None reads as hwsg_By1, an empty setup ID as
    /// the speaker's default.
    void StreamReader(TWStreamer& S) override;
    /// Computes the individual delays, then rebuilds the drawn column.
    void Setup(bool aIsLoading) override;

    /// 1 when the side-by-side cardioid sign is used, else 0.
    int32_t Get_CardioSideSign() const override { return FUseS2SDir ? 1 : 0; }
    bool IsCardio() const override { return false; }
    /// The sub cabinet's height, metres.
    double Get_SpeakerSpacing() const override;
    /// The steering delay, negated for a flown vertical column.
    double Get_SpeakerPos(int32_t aIndex) const override;

    /// The subs per row, the speaker member's standard limit, the steering
    /// group and angle.
    void Get_Param(int32_t& aNumSpeakers, int32_t& aMaxUnits, TLynSteeringGroupTypes& aSteeringGroupType,
                   double& aSteeringAngle) const;
    void Set_UseS2SDir(bool aValue);
    bool Get_UseS2SDir() const { return FUseS2SDir; }
    /// Makes this column a copy of aMain's row: unselected, without drawn
    /// subs, with aMain's electronics and subs per row.
    void Assign_Sibling(const TKPSystemLynArraySubs_QRT& aMain);

private:
    bool FUseS2SDir = false;
};
