#pragma once

// The Kd array placed in a project (system kind kps_KdArray).

#include "KP_System_KdArray_Base.h"

class TKPSystemKdArray : public TKPSystemKdArrayBase
{
public:
    explicit TKPSystemKdArray(TKPProtoKdArray* aProtoType);

    /// The Kd blocks, then an empty block of its own (version 1).
    void StreamWriter(TWStreamer& S, bool aIncludeContours) override;
    void StreamReader(TWStreamer& S) override;
    bool Get_HasCoverage() const override { return false; }
};
