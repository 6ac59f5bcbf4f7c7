#pragma once

// A line array that belongs to a QRT cluster: the cluster's main array or
// one of its side arrays. A side array is a copy of the main array in the
// side product's cabinets (Assign_Sibling); the rigging status comes from
// the cluster's settings.

#include "KP_System_LynArray_Base.h"

class TKPSystemLynClusterBase_QRT;

class TKPSystemLynArray_QRT : public TKPSystemLynArrayBase
{
public:
    /// An empty array of aProtoType owned by aCluster (which outlives it).
    TKPSystemLynArray_QRT(TKPProtoLynArray* aProtoType, TKPSystemLynClusterBase_QRT* aCluster);

    bool Get_HasCoverage() const override { return true; }
    /// The system base's blocks, then the cabinets and an empty rigging record.
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    /// The stored rigging record is read and dropped (the cluster holds the settings).
    void StreamReader(TWStreamer& S) override;
    TKPMaxUnitTypes Get_MechStatus() const override;

    /// Makes this array the side copy of aMain: its electronics and colour,
    /// and for each of aMain's cabinets but the down cabinets one of this
    /// product (main and bass cabinets as bass, subs as subs) with the XPR
    /// index and mute, then the rig angles by list position. A product
    /// without the needed role raises EKTSystem 125.
    void Assign_Sibling(const TKPSystemLynArrayBase& aMain);

    TKPSystemLynClusterBase_QRT* Get_SystemCluster() const { return FSystemCluster; }

private:
    TKPSystemLynClusterBase_QRT* FSystemCluster = nullptr;   ///< not owned
};
