#pragma once

// What the rigging calculators and their report writers ask of a loudspeaker
// system. The systems implement it; the mechanics code knows nothing else of
// them.

#include "HW_Mech_Utils.h"
#include "KP_Utils.h"

#include <QString>

#include <cstdint>

class THWMechSystemQuery
{
public:
    virtual ~THWMechSystemQuery();

    /// The system's rigging settings of the classic families.
    virtual TLynClassicMechRec Get_MechSettings() const = 0;
    /// The cabinet counts per prototype: two main kinds and two sub kinds
    /// (for the R12 family the counts of R1210, R1230 and NJ18).
    virtual void Get_NumSpeakerPrototypes(int32_t& aNum1, int32_t& aNum2, int32_t& aNum3,
                                          int32_t& aNum4) const = 0;
    /// True when the system's array holds cabinets of the role, with the
    /// speaker's name and their count; false when it holds none.
    virtual bool Get_ArraySpeakerInfos(TLynArraySpeakerTypes aRole, bool aFlag, QString& aName,
                                       int32_t& aCount) const = 0;
    /// False when the configuration has no mechanical analysis (not flown vertically).
    virtual bool HasMechSupport() const = 0;
    /// Name and count of the cabinets of a kind in the main array; false when it holds none.
    virtual bool Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName, int32_t& aCount) const = 0;
    /// The system's name as the reports show it.
    virtual QString Get_MechSystemName() const = 0;
    /// The first angle of the system's position, in degrees (the bumper angle of a flown array).
    virtual double Get_MechPositionAngle() const = 0;
    /// True when the system hangs (a flown array); the classic reports stop
    /// after their heading for a system that does not.
    virtual bool IsFlown() const = 0;
    /// The side of the array; it chooses between mirrored configuration pictures.
    virtual TKPUserRadDirTypes Get_UserRadDirType() const = 0;
};
