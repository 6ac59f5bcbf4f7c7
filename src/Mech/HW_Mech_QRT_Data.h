#pragma once

// The mechanical constants of the QRT cluster series: the four cabinet kinds
// (K46 main, K28 down, V112 bass, R118 sub), the bumper of every bumper mode
// and column count with its rigging points, masses and allowed loads, the
// accessories, the compression devices, the holes of the K28 light bumper
// and the limits of the internal connections. Built once by the QRT
// calculator and only read.
//
// Units: metres, kilograms, newtons. Points are (x along the depth, z
// downwards) relative to the bumper's reference point in the bumper's frame.

#include "HW_Mech_Utils.h"
#include "KP_Utils.h"
#include "W_Utils.h"

#include <array>
#include <cstdint>

/// One entry per (bumper mode 1..20, column index 1..3) at (mode - 1) * 3 + (column - 1).
using THWQRTZahlArray = std::array<double, 60>;
using THWQRTGCArray = std::array<THWGCRec, 60>;
/// The 17 holes of the K28 light bumper, front to rear; hole k (1..17) at index k - 1.
using TLBQRTGCArray = std::array<THWGCRec, 17>;
/// One entry per THWQRTCompressionTypes value.
using THWQRTCompressionDeviceZahlArray = std::array<double, 4>;

/// The light-bumper hole chosen for a centre of gravity.
struct THWLBumpK28HoleRec
{
    bool HoleOK = false;
    int32_t HoleIndex = 0;   ///< 1..17; 0 before a choice
    double DeltaAngle = 0;   ///< degrees
};

/// The position of the entry (mode, column) of the per-mode tables; a mode
/// outside 1..20 or a column outside 1..3 raises ERangeError.
int32_t QRTTableIndex(int32_t aBumperMode, int32_t aColumn);

class TLynQRT_MechData
{
public:
    TLynQRT_MechData();

    /// Of a cabinet kind; zeros for another value.
    T3DimRec Get_CabDim(TLynArraySpeakerTypes aSpeakerType) const;
    /// Relative to the cabinet's top reference point; (0, 0) for another value.
    THWGCRec Get_CabGravityCenter(TLynArraySpeakerTypes aSpeakerType) const;
    double Get_CabMass(TLynArraySpeakerTypes aSpeakerType) const;
    /// Allowed force of the rear connecting point S2; 0 for another value.
    double Get_S2_max(TLynArraySpeakerTypes aSpeakerType) const;
    /// Allowed force of the front connecting point S1 II; 0 for another value.
    double Get_S1IImax(TLynArraySpeakerTypes aSpeakerType) const;
    /// The bottom bumper's connection hole seen from the top of a cabinet of height aZValue.
    THWGCRec Get_GCBumperBHole(double aZValue) const;
    /// The hole nearest to the centre of gravity along x (the lowest index of
    /// equally near ones) while it lies within the holes, else the first or
    /// the last hole, not OK; with the angle of the hanging cluster against
    /// the vertical below that hole. The holes are in the cluster's frame.
    static THWLBumpK28HoleRec Find_LBumpHole(const TLBQRTGCArray& aHoles, const THWGCRec& aGC);

    double FSafetyFactor = 4;
    double FArrayWidth = 0.6;   ///< width of one column
    T3DimRec FMainDim{0.575, 0.35, 0.73};
    double FMainMass = 59;
    THWGCRec FMainGravityCenter{0.09, 0.175};
    T3DimRec FBassDim{0.575, 0.35, 0.73};
    double FBassMass = 59;
    THWGCRec FBassGravityCenter{0.09, 0.175};
    T3DimRec FSubDim{0.575, 0.702, 0.73};
    double FSubMass = 86;
    THWGCRec FSubGravityCenter{0.09, 0.3501};
    T3DimRec FDownDim{0.575, 0.233, 0.73};
    double FDownMass = 38;
    THWGCRec FDownGravityCenter{0.09, 0.1165};
    THWQRTZahlArray FBumperMass{};
    THWQRTGCArray FBumperGravityCenter{};
    THWQRTZahlArray FBumper_Sb1_max{};   ///< front (or only) bumper rigging point R1
    THWQRTZahlArray FBumper_Sb2_max{};   ///< rear bumper rigging point R2
    THWQRTGCArray FBumper_rp1{};         ///< front (or only) rigging point
    THWQRTGCArray FBumper_rp2{};         ///< rear rigging point
    THWQRTGCArray FBumper_CP3{};         ///< upper end of the compression device
    THWQRTGCArray FBumper_CP4{};         ///< lower end, from the bottom of the last compressed cabinet
    THWQRTZahlArray FBumperXMass{};      ///< extension bar
    THWGCRec FBumperXGravityCenter{0.072, -0.057};
    THWQRTZahlArray FBumperBMass{};      ///< bottom bumper
    THWGCRec FBumperBGravityCenter{0.23, 0.057};   ///< from the bottom of the last compressed cabinet
    THWGCRec FBumperBHole{0.503, 0.094};
    THWQRTZahlArray FBumperBCMass{};     ///< bottom-bumper coupling parts
    THWQRTZahlArray FBumperBC_S2bt_max{};   ///< cabinet connection to the bottom bumper
    TLBQRTGCArray FLBumperK28GC{};
    THWQRTCompressionDeviceZahlArray FChainLevelHoist_Mass{5, 7, 0, 0};
    THWQRTCompressionDeviceZahlArray FChainLevelHoist_Smax{7500, 15000, 0, 0};
    THWQRTCompressionDeviceZahlArray FCompressionChain_Mass{5, 11, 11, 21};
    THWQRTCompressionDeviceZahlArray FCompressionChain_Smax{0, 0, 15000, 30000};
    double FBridleLength = 0.85;   ///< fixed bridle leg
    double FBridleChain_Smax = 15000;
    double FS1_I_max = 3000;
    double FC1_max = 4800;
    double FC2_max = 4800;
    double FMI_max = 1.0;   ///< bending ratio of the internal bar
};
