#pragma once

// User-facing texts of the rigging mechanics, exactly as the mechanics pages
// and the printed reports show them. Patterns such as "%s" and "%d" are
// filled in with Format().

// The debug trace.
namespace MechStr {
inline constexpr const char* SDebugFileName = "KP1_DebugFile.txt";
} // namespace MechStr

// Caution blocks of the working-load list.
namespace MechStr {
inline constexpr const char* SCautionHeading = "//CAUTION";
inline constexpr const char* SCautionManual = "READ USER MANUAL PRIOR TO OPERATION";
inline constexpr const char* SCautionRegulations = "CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS";
inline constexpr const char* SCautionBothMotors = "BOTH MOTORS MUST BE DIMENSIONED FOR TOTAL CLUSTER WEIGHT";
inline constexpr const char* SCautionTwoTimes = "MOTORS MUST BE DIMENSIONED FOR TWO TIMES TOTAL CLUSTER WEIGHT";
inline constexpr const char* SCautionIdenticalAngles = "ENSURE THE ANGLES SETTINGS ARE IDENTICAL ON BOTH SIDES";
inline constexpr const char* SStackedHeading = "//STACKED CONFIG";
inline constexpr const char* SStackedHorizontal1 = "STACKED SYSTEMS MUST ALWAYS BE INSTALLED";
inline constexpr const char* SStackedHorizontal2 = "  ON A HORIZONTAL SURFACE.";
inline constexpr const char* SStackedAudience1 = "AUDIENCE SHOULD NOT BE ALLOWED WITHIN";
inline constexpr const char* SStackedAudience2 = "  A SAFETY AREA WHICH RADIUS IS EQUAL OR";
inline constexpr const char* SStackedAudience3 = "  HIGHER THAN STACK HEIGHT.";
inline constexpr const char* SClusterHeading = "//CLUSTER";
inline constexpr const char* SNoCalcConfig =
    "Please refer to User Manual and Structural Analysis for allowed configurations.";
inline constexpr const char* SMechOnlyFlownVert = "Mech analysis only for vertically flown configurations.";
} // namespace MechStr

// Reports of the QRT calculator.
namespace MechStr {
inline constexpr const char* SQRTClusterType = "Cluster type\t";
inline constexpr const char* SQRTQuantityLine = "%s (%s) Qty%s%d";
inline constexpr const char* SQRTCoupledColumns = "Coupled columns\t";
inline constexpr const char* SQRTBumperAngle = "Bumper angle\t";
inline constexpr const char* SQRTLowerCabAngle = "Lower cabinet angle\t";
inline constexpr const char* SQRTClusterHeight = "Cluster height (H)\t";
inline constexpr const char* SQRTClusterWidth = "Cluster width (W)\t";
inline constexpr const char* SQRTClusterDepth = "Cluster depth (D)\t";
inline constexpr const char* SQRTBridleFrontAngle = "Bridle front leg to bumper angle\t";
inline constexpr const char* SQRTBridleRearAngle = "Bridle rear leg to bumper angle\t";
inline constexpr const char* SQRTBridleLegsAngle = "Bridle front leg to rear leg angle\t";
inline constexpr const char* SQRTRigPointHeight = "Rigging point height\t";
inline constexpr const char* SQRTLowerCabHeight = "Lower cabinet height\t";
inline constexpr const char* SQRTFrontClearance1 = "Front clearance from rigging point (C1)\t";
inline constexpr const char* SQRTRearClearance1 = "Rear clearance from rigging point (C2)\t";
inline constexpr const char* SQRTClusterWeight = "Cluster weight (M)\t";
inline constexpr const char* SQRTFrontRigHeight = "Front rigging point height\t";
inline constexpr const char* SQRTRearRigHeight = "Rear rigging point height\t";
inline constexpr const char* SQRTRigDistance = "Distance between rigging points (A)\t";
inline constexpr const char* SQRTGCToFront = "Gravity center to front rigging point (A1)\t";
inline constexpr const char* SQRTGCToRear = "Gravity center to rear rigging point (A2)\t";
inline constexpr const char* SQRTFrontClearance2 = "Clearance from front rigging point (C1)\t";
inline constexpr const char* SQRTRearClearance2 = "Clearance from rear rigging point (C2)\t";
inline constexpr const char* SQRTFrontWeight = "Weight on front rigging point (M1)\t";
inline constexpr const char* SQRTRearWeight = "Weight on rear rigging point (M2)\t";
inline constexpr const char* SQRTNotSupported = "(This configuration is not supported)";
inline constexpr const char* SQRTAllowedWorkloads = "//ALLOWED WORKLOADS";
inline constexpr const char* SQRTWLBridle = "Bridle ring/chain ";
inline constexpr const char* SQRTWLBumperR = "Bumper rigging point R";
inline constexpr const char* SQRTWLBumperR1 = "Bumper front rigging point R1";
inline constexpr const char* SQRTWLBumperR2 = "Bumper rear rigging point R2";
inline constexpr const char* SQRTWLS1II = "Cabinet front connecting point S1 II";
inline constexpr const char* SQRTWLS1I = "Cabinet front connecting point S1 I";
inline constexpr const char* SQRTWLS2 = "Cabinet rear connecting point S2";
inline constexpr const char* SQRTWLC1 = "Cabinet side to front connection C1";
inline constexpr const char* SQRTWLC2 = "Cabinet side to rear connection C2";
inline constexpr const char* SQRTWLMI = "Bending moment on Internal Bar MI";
inline constexpr const char* SQRTWLCompression = "Compression device";
inline constexpr const char* SQRTWLBottomBumper = "On cabinet connection to bottom bumper";
inline constexpr const char* SQRTWLHeading = "//WORKING LOAD - SAFETY FACTOR";
inline constexpr const char* SQRTWLCluster = "QRT Cluster";
inline constexpr const char* SQRTWLPercent = "% allowed working load (safety factor 4)\t";
inline constexpr const char* SQRTWLSafetyFactor = "Safety factor for 100% allowed working load\t";
inline constexpr const char* SQRTWithoutWind = "CHECK WITHOUT WIND FORCES";
inline constexpr const char* SQRTWithWind = "CHECK WITH WIND FORCES IF OUTDOORS";
inline constexpr const char* SQRTUndefinedError = "!!! UNDEFINED ERROR OCCURRED !!!";
inline constexpr const char* SQRTAngleHeading = "//ANGLE SEQUENCE";
inline constexpr const char* SQRTAngleColumns = "#     \tDelta\tSum";
inline constexpr const char* SQRTAngleLine = "%s   %s%.2f%s%.2f";
inline constexpr const char* SQRTAngleBumper = "Bumper";
} // namespace MechStr

// Messages of the QRT status bits.
namespace MechStr {
inline constexpr const char* SQRTCalcError = "!!! CALCULATION ERROR !!!";
inline constexpr const char* SQRTOverLoad = "UNSAFE LOAD FOR QRT CLUSTER";
inline constexpr const char* SQRTSafetyFactor = "SAFETY FACTOR TOO LOW";
inline constexpr const char* SQRTConfigNotSupported = "CONFIGURATION NOT SUPPORTED";
inline constexpr const char* SQRTFrontNotTension = "FRONT RIGGING POINT NOT IN TENSION LOAD";
inline constexpr const char* SQRTRearNotTension = "REAR RIGGING POINT NOT IN TENSION LOAD";
inline constexpr const char* SQRTMissingCompression = "COMPRESSION IS NOT APPLIED ON ALL CABINETS";
inline constexpr const char* SQRTGCOff = "CLUSTER GRAVITY CENTER OUTSIDE RANGE";
inline constexpr const char* SQRTLBumpDeltaAngle = "LIGHT BUMPER ANGLE ERROR EXCEEDS 2.5\u00B0";
inline constexpr const char* SQRTLBumpOff = "LIGHT BUMPER HOLE POSITION OUT OF RANGE";
inline constexpr const char* SQRTBridleProblem = "BRIDLE PROBLEM";
inline constexpr const char* SQRTLWBOffset = "LW BUMPER MAX HORIZONTAL OFFSET EXCEEDED";
inline constexpr const char* SQRTFlexaAngle = "FLEXA BUMPER ANGLE LIMITED TO +/-25\u00B0";
inline constexpr const char* SQRTMaxQuantity = "MAX QUANTITY EXCEEDED";
inline constexpr const char* SQRTK28Max18 = "K28 MAX QUANTITY EXCEEDED (18)";
inline constexpr const char* SQRTK28Max3 = "K28 MAX QUANTITY EXCEEDED (3)";
inline constexpr const char* SQRTK28Max9 = "K28 QTY LIMITED TO 9 WITH LBUMPK28";
inline constexpr const char* SQRTK28NotFixed = "K28 NOT AVAILABLE IN INSTALLATION MODE";
inline constexpr const char* SQRTK28NotAllowed = "K28 NOT ALLOWED IN 3-COLUMN CONFIGURATIONS";
inline constexpr const char* SQRTK28OnlyC1 = "K28-ONLY NOT ALLOWED IN MULTI-COLUMN CONFIGURATIONS";
inline constexpr const char* SQRTK28InterAngle = "K28-K46 RIG-ANGLE SHOULD BE 10\u00B0 (G)";
inline constexpr const char* SQRTK28SelfCompression = "K28 RIG-ANGLES SHOULD BE A-G IN COMPRESSION";
inline constexpr const char* SQRTK28SelfTension = "K28 RIG-ANGLES SHOULD BE R,S,T IN TENSION";
inline constexpr const char* SQRTFlexaC1 = "FLEXA-BUMPER NOT ALLOWED IN MULTI-COLUMN CONFIGURATIONS";
} // namespace MechStr
