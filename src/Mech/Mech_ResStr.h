/*
 * Supplies the fixed wording for the rigging caution lists, reports, status messages and debug
 * trace as constants with no logic of their own. They share one namespace, reopened for each
 * group, so a new name must be unique over the whole header and not just within its group. Being
 * inline, a constant stays one object however many source files include it. A trailing tab sets a
 * label off from whatever follows it, and a leading "//" is printed text that marks a heading. As
 * these are plain char pointers, == compares addresses, not wording.
 */
#pragma once

// User-facing texts of the rigging mechanics, exactly as the mechanics pages
// and the printed reports show them. Patterns such as "%s" and "%d" are
// filled in with Format().

// The debug trace.
namespace MechStr {
// The name has no directory part, so opening it as it stands uses the current working directory,
// which depends on how the program was started.
inline constexpr const char* SDebugFileName = "KP1_DebugFile.txt";
} // namespace MechStr

// Caution blocks of the working-load list.
namespace MechStr {
inline constexpr const char* SCautionHeading = "//CAUTION";
inline constexpr const char* SCautionManual = "READ USER MANUAL PRIOR TO OPERATION";
inline constexpr const char* SCautionRegulations = "CHECK LOCAL REGULATIONS ON LOUDSPEAKER RIGGING SYSTEMS";
// This line and the next set different demands and are not interchangeable. For a cluster of 800
// kg this one asks for two motors that can each take 800 kg, while the next asks for motors
// dimensioned for 1600 kg.
inline constexpr const char* SCautionBothMotors = "BOTH MOTORS MUST BE DIMENSIONED FOR TOTAL CLUSTER WEIGHT";
inline constexpr const char* SCautionTwoTimes = "MOTORS MUST BE DIMENSIONED FOR TWO TIMES TOTAL CLUSTER WEIGHT";
inline constexpr const char* SCautionIdenticalAngles = "ENSURE THE ANGLES SETTINGS ARE IDENTICAL ON BOTH SIDES";
inline constexpr const char* SStackedHeading = "//STACKED CONFIG";
// One sentence cut into two lines. The two blanks that open the second part are its indent, so
// both parts must be printed, in this order and on separate lines.
inline constexpr const char* SStackedHorizontal1 = "STACKED SYSTEMS MUST ALWAYS BE INSTALLED";
inline constexpr const char* SStackedHorizontal2 = "  ON A HORIZONTAL SURFACE.";
// Another sentence cut up, here into three parts. Leaving one out loses the rule: the radius is
// named in the second part and the height it is measured against in the third. For a stack of 6 m
// the safety radius is at least 6 m.
inline constexpr const char* SStackedAudience1 = "AUDIENCE SHOULD NOT BE ALLOWED WITHIN";
inline constexpr const char* SStackedAudience2 = "  A SAFETY AREA WHICH RADIUS IS EQUAL OR";
inline constexpr const char* SStackedAudience3 = "  HIGHER THAN STACK HEIGHT.";
inline constexpr const char* SClusterHeading = "//CLUSTER";
// Unlike the capital-letter cautions above, this text and the next are complete sentences with
// their own full stop, so nothing has to be joined to them.
inline constexpr const char* SNoCalcConfig =
    "Please refer to User Manual and Structural Analysis for allowed configurations.";
inline constexpr const char* SMechOnlyFlownVert = "Mech analysis only for vertically flown configurations.";
} // namespace MechStr

// Texts every family's reports share.
namespace MechStr {
inline constexpr const char* SClusterType = "Cluster type\t";
// Takes three strings and then an integer, in that order. The third string is the gap between
// "Qty" and the number: "A", "B", a blank and 3 give "A (B) Qty 3".
inline constexpr const char* SQuantityLine = "%s (%s) Qty%s%d";
inline constexpr const char* SBumperAngle = "Bumper angle\t";
inline constexpr const char* SLowerCabAngle = "Lower cabinet angle\t";
inline constexpr const char* SClusterHeight = "Cluster height (H)\t";
inline constexpr const char* SClusterWidth = "Cluster width (W)\t";
inline constexpr const char* SClusterDepth = "Cluster depth (D)\t";
// The three bridle labels differ only in the parts the angle lies between: front leg and bumper,
// rear leg and bumper, then the two legs. A value under the wrong label still looks plausible, so
// change label and value together.
inline constexpr const char* SBridleFrontAngle = "Bridle front leg to bumper angle\t";
inline constexpr const char* SBridleRearAngle = "Bridle rear leg to bumper angle\t";
inline constexpr const char* SBridleLegsAngle = "Bridle front leg to rear leg angle\t";
inline constexpr const char* SRigPointHeight = "Rigging point height\t";
inline constexpr const char* SLowerCabHeight = "Lower cabinet height\t";
inline constexpr const char* SClusterWeight = "Cluster weight (M)\t";
inline constexpr const char* SFrontRigHeight = "Front rigging point height\t";
inline constexpr const char* SRearRigHeight = "Rear rigging point height\t";
// A is the whole distance between the points, while the A1 and A2 of the family reports are
// measured from the gravity center. With the gravity center between the points, parts of 0.4 m and
// 0.6 m make an A of 1.0 m.
inline constexpr const char* SRigDistance = "Distance between rigging points (A)\t";
inline constexpr const char* SWLHeading = "//WORKING LOAD - SAFETY FACTOR";
// Print this as plain text and never use it as a pattern: in a printf-style pattern "% a" is
// itself a conversion and would consume an argument. The same holds for the "100% allowed" in the
// next label.
inline constexpr const char* SWLPercent4 = "% allowed working load (safety factor 4)\t";
inline constexpr const char* SWLSafetyFactor = "Safety factor for 100% allowed working load\t";
inline constexpr const char* SWithWind = "CHECK WITH WIND FORCES IF OUTDOORS";
inline constexpr const char* SUndefinedError = "!!! UNDEFINED ERROR OCCURRED !!!";
inline constexpr const char* SAngleHeading = "//ANGLE SEQUENCE";
// The tabs make the columns. For the numbers to fall under Delta and Sum, the two separator
// strings given to the row pattern below have to carry tabs as well.
inline constexpr const char* SAngleColumns = "#     \tDelta\tSum";
// Takes a string, a separator, a number, a separator and a number. With "Bumper", a tab, 1.5, a
// tab and 1.5 the row shows 1.50 in both columns, since each angle is rounded to two decimals.
inline constexpr const char* SAngleLine = "%s   %s%.2f%s%.2f";
inline constexpr const char* SAngleBumper = "Bumper";
inline constexpr const char* SCalcError = "!!! CALCULATION ERROR !!!";
inline constexpr const char* SSafetyFactorLow = "SAFETY FACTOR TOO LOW";
inline constexpr const char* SFrontNotTension = "FRONT RIGGING POINT NOT IN TENSION LOAD";
inline constexpr const char* SRearNotTension = "REAR RIGGING POINT NOT IN TENSION LOAD";
inline constexpr const char* SMissingCompression = "COMPRESSION IS NOT APPLIED ON ALL CABINETS";
} // namespace MechStr

// Reports of the QRT calculator.
namespace MechStr {
inline constexpr const char* SQRTCoupledColumns = "Coupled columns\t";
// The clearance labels come in two sets. Those ending in 1 speak of "the rigging point" and suit a
// cluster hung from one point; those ending in 2 name the front or rear point and suit a cluster
// with two.
inline constexpr const char* SQRTFrontClearance1 = "Front clearance from rigging point (C1)\t";
inline constexpr const char* SQRTRearClearance1 = "Rear clearance from rigging point (C2)\t";
// In this group index 1 is the front and index 2 the rear, for A, C, M, R and S alike. The classic
// families below number them the other way round, so their labels cannot be reused here even where
// the words look the same.
inline constexpr const char* SQRTGCToFront = "Gravity center to front rigging point (A1)\t";
inline constexpr const char* SQRTGCToRear = "Gravity center to rear rigging point (A2)\t";
inline constexpr const char* SQRTFrontClearance2 = "Clearance from front rigging point (C1)\t";
inline constexpr const char* SQRTRearClearance2 = "Clearance from rear rigging point (C2)\t";
inline constexpr const char* SQRTFrontWeight = "Weight on front rigging point (M1)\t";
inline constexpr const char* SQRTRearWeight = "Weight on rear rigging point (M2)\t";
// The brackets and mixed case set this report line apart from the capital-letter status message
// about an unsupported configuration further down.
inline constexpr const char* SQRTNotSupported = "(This configuration is not supported)";
inline constexpr const char* SQRTAllowedWorkloads = "//ALLOWED WORKLOADS";
// The blank at the end is part of the text, so a word can be appended directly. The labels after
// it end without a blank or tab, and whoever prints a value behind them has to supply the
// separator.
inline constexpr const char* SQRTWLBridle = "Bridle ring/chain ";
inline constexpr const char* SQRTWLBumperR = "Bumper rigging point R";
inline constexpr const char* SQRTWLBumperR1 = "Bumper front rigging point R1";
inline constexpr const char* SQRTWLBumperR2 = "Bumper rear rigging point R2";
// The next label, ending in "S1 I", is a prefix of this one. A search for the shorter text
// therefore also finds this line; compare whole strings to tell the two apart.
inline constexpr const char* SQRTWLS1II = "Cabinet front connecting point S1 II";
inline constexpr const char* SQRTWLS1I = "Cabinet front connecting point S1 I";
inline constexpr const char* SQRTWLS2 = "Cabinet rear connecting point S2";
inline constexpr const char* SQRTWLC1 = "Cabinet side to front connection C1";
inline constexpr const char* SQRTWLC2 = "Cabinet side to rear connection C2";
inline constexpr const char* SQRTWLMI = "Bending moment on Internal Bar MI";
inline constexpr const char* SQRTWLCompression = "Compression device";
inline constexpr const char* SQRTWLBottomBumper = "On cabinet connection to bottom bumper";
inline constexpr const char* SQRTWLCluster = "QRT Cluster";
// Worded differently from the classic families' text, which writes "WINDFORCES" as one word. Code
// or tests that match on the wording need the constant of the right family.
inline constexpr const char* SQRTWithoutWind = "CHECK WITHOUT WIND FORCES";
} // namespace MechStr

// Messages of the QRT status bits.
namespace MechStr {
inline constexpr const char* SQRTOverLoad = "UNSAFE LOAD FOR QRT CLUSTER";
inline constexpr const char* SQRTConfigNotSupported = "CONFIGURATION NOT SUPPORTED";
inline constexpr const char* SQRTGCOff = "CLUSTER GRAVITY CENTER OUTSIDE RANGE";
// The escape stands for the degree sign and takes exactly four hex digits, so text after it cannot
// be absorbed into it. In UTF-8 the sign fills two bytes, which makes the byte length one more
// than the number of characters shown.
inline constexpr const char* SQRTLBumpDeltaAngle = "LIGHT BUMPER ANGLE ERROR EXCEEDS 2.5\u00B0";
inline constexpr const char* SQRTLBumpOff = "LIGHT BUMPER HOLE POSITION OUT OF RANGE";
inline constexpr const char* SQRTBridleProblem = "BRIDLE PROBLEM";
inline constexpr const char* SQRTLWBOffset = "LW BUMPER MAX HORIZONTAL OFFSET EXCEEDED";
inline constexpr const char* SQRTFlexaAngle = "FLEXA BUMPER ANGLE LIMITED TO +/-25\u00B0";
inline constexpr const char* SQRTMaxQuantity = "MAX QUANTITY EXCEEDED";
// The limits 18, 3 and 9 are written into this and the next two messages. If a limit changes in
// the check that raises one of them, its text must change too, or the user is told the wrong
// quantity.
inline constexpr const char* SQRTK28Max18 = "K28 MAX QUANTITY EXCEEDED (18)";
inline constexpr const char* SQRTK28Max3 = "K28 MAX QUANTITY EXCEEDED (3)";
inline constexpr const char* SQRTK28Max9 = "K28 QTY LIMITED TO 9 WITH LBUMPK28";
inline constexpr const char* SQRTK28NotFixed = "K28 NOT AVAILABLE IN INSTALLATION MODE";
inline constexpr const char* SQRTK28NotAllowed = "K28 NOT ALLOWED IN 3-COLUMN CONFIGURATIONS";
inline constexpr const char* SQRTK28OnlyC1 = "K28-ONLY NOT ALLOWED IN MULTI-COLUMN CONFIGURATIONS";
// The angle appears twice, as 10 degrees and as the letter G, so both have to be edited together.
inline constexpr const char* SQRTK28InterAngle = "K28-K46 RIG-ANGLE SHOULD BE 10\u00B0 (G)";
// Compression and tension allow separate sets of letters, A to G here and R, S, T in the next
// message. Swapping the two would send the user to settings that the other load case calls for.
inline constexpr const char* SQRTK28SelfCompression = "K28 RIG-ANGLES SHOULD BE A-G IN COMPRESSION";
inline constexpr const char* SQRTK28SelfTension = "K28 RIG-ANGLES SHOULD BE R,S,T IN TENSION";
inline constexpr const char* SQRTFlexaC1 = "FLEXA-BUMPER NOT ALLOWED IN MULTI-COLUMN CONFIGURATIONS";
} // namespace MechStr

// Reports of the classic families (R12, E, U and R).
namespace MechStr {
inline constexpr const char* SWithoutWindForces = "CHECK WITHOUT WINDFORCES";
inline constexpr const char* SForcesHeading = "//FORCES";
inline constexpr const char* STopCabAngle = "Top cabinet angle\t";
inline constexpr const char* SAngleTopCab = "TopCab";
// Here index 2 is the front and index 1 the rear, the reverse of the QRT reports. The clearances
// C, the weights M, the rigging points R and the connecting points S in this group follow the same
// rule.
inline constexpr const char* SGCToFront = "Gravity center to front rigging point (A2)\t";
inline constexpr const char* SGCToRear = "Gravity center to rear rigging point (A1)\t";
inline constexpr const char* SFrontClearance = "Clearance from front rigging point (C2)\t";
inline constexpr const char* SRearClearance = "Clearance from rear rigging point (C1)\t";
// The two labels ending in One are for a cluster with a single rigging point, so they say front or
// rear of the clearance instead of the point. The symbols stay C2 for front and C1 for rear.
inline constexpr const char* SFrontClearanceOne = "Front clearance from rigging point (C2)\t";
inline constexpr const char* SRearClearanceOne = "Rear clearance from rigging point (C1)\t";
inline constexpr const char* SFrontWeight = "Weight on front rigging point (M2)\t";
inline constexpr const char* SRearWeight = "Weight on rear rigging point (M1)\t";
// Has no blank or tab of its own, so a value joined to it follows at once: with "12" it reads
// "+/-12".
inline constexpr const char* SAllowedPlusMinus = "+/-";
// Both places take strings, so numbers must be turned into text first, which also leaves units and
// decimals to the caller. "5" and "12" give "5 / 12".
inline constexpr const char* SMinMaxPair = "%s / %s";
inline constexpr const char* SValueInBrackets = "%s (%s)";
// From here on the force labels come in pairs, the allowed value first and the applied value for
// the same point right after it. Keep both halves on the same point, as the reader compares the
// two lines directly.
inline constexpr const char* SAllowedBumperFrontRp = "Allowed force on bumper front rigging point R2\t";
inline constexpr const char* SAppliedBumperFrontRp = "Applied force on bumper front rigging point R2\t";
inline constexpr const char* SAllowedBumperRearRp = "Allowed force on bumper rear rigging point R1\t";
inline constexpr const char* SAppliedBumperRearRp = "Applied force on bumper rear rigging point R1\t";
inline constexpr const char* SAllowedBumperFrontS2 = "Allowed force on bumper front connecting point S2\t";
inline constexpr const char* SAppliedBumperFrontS2 = "Applied force on bumper front connecting point S2\t";
inline constexpr const char* SAllowedBumperRearS1 = "Allowed force on bumper rear connecting point S1\t";
inline constexpr const char* SAppliedBumperRearS1 = "Applied force on bumper rear connecting point S1\t";
inline constexpr const char* SQtyCustomRigging = "CLUSTER REQUIRES CUSTOM DESIGNED RIGGING SYSTEM";
} // namespace MechStr

// Reports of the R12 calculators.
namespace MechStr {
inline constexpr const char* SR12Cluster = "LYNR12 Cluster";
// R2 and R1 occur for the QWFN suspension points and again for the bumper fixation points below.
// The symbol alone does not identify the part, so choose the constant by the hardware named in the
// text.
inline constexpr const char* SR12AllowedQWFNFront = "Allowed force on QWFN front suspension point R2\t";
inline constexpr const char* SR12AppliedQWFNFront = "Applied force on QWFN front suspension point R2\t";
inline constexpr const char* SR12AllowedQWFNRear = "Allowed force on QWFN rear suspension point R1\t";
inline constexpr const char* SR12AppliedQWFNRear = "Applied force on QWFN rear suspension point R1\t";
inline constexpr const char* SR12AllowedFixFront = "Allowed force on bumper front fixation point R2\t";
inline constexpr const char* SR12AppliedFixFront = "Applied force on bumper front fixation point R2\t";
inline constexpr const char* SR12AllowedFixRear = "Allowed force on bumper rear fixation point R1\t";
inline constexpr const char* SR12AppliedFixRear = "Applied force on bumper rear fixation point R1\t";
inline constexpr const char* SR12AllowedPlatesS2 = "Allowed force on plates front connecting point S2\t";
inline constexpr const char* SR12AppliedPlatesS2 = "Applied force on plates front connecting point S2\t";
inline constexpr const char* SR12AllowedPlatesS1 = "Allowed force on plates rear connecting point S1\t";
inline constexpr const char* SR12AppliedPlatesS1 = "Applied force on plates rear connecting point S1\t";
inline constexpr const char* SR12AllowedBumperR = "Allowed force on bumper rigging point R\t";
inline constexpr const char* SR12AppliedBumperR = "Applied force on bumper rigging point R\t";
// Sb2v, Sb2h and Sb1 are points on the bumper, whereas S2v, S2h and S1 further down are on the
// Y-Arc. Only the "b" separates the symbols, so they are easily mixed up when a line is copied.
inline constexpr const char* SR12AllowedSb2v = "Allowed force on bumper front connecting point Sb2v\t";
inline constexpr const char* SR12AppliedSb2v = "Applied force on bumper front connecting point Sb2v\t";
inline constexpr const char* SR12AllowedSb2h = "Allowed force on bumper front connecting point Sb2h\t";
inline constexpr const char* SR12AppliedSb2h = "Applied force on bumper front connecting point Sb2h\t";
inline constexpr const char* SR12AllowedSb1 = "Allowed force on bumper rear connecting point Sb1\t";
inline constexpr const char* SR12AppliedSb1 = "Applied force on bumper rear connecting point Sb1\t";
inline constexpr const char* SR12AllowedS2v = "Allowed force on Y-Arc front connecting point S2v\t";
inline constexpr const char* SR12AppliedS2v = "Applied force on Y-Arc front connecting point S2v\t";
inline constexpr const char* SR12AllowedS2h = "Allowed force on Y-Arc front connecting point S2h\t";
inline constexpr const char* SR12AppliedS2h = "Applied force on Y-Arc front connecting point S2h\t";
inline constexpr const char* SR12AllowedS1 = "Allowed force on Y-Arc rear connecting point S1\t";
inline constexpr const char* SR12AppliedS1 = "Applied force on Y-Arc rear connecting point S1\t";
inline constexpr const char* SR12FrontCompression = "BUMPER FRONT CONNECTION POINT IN COMPRESSION";
inline constexpr const char* SR12RearCompression = "BUMPER REAR CONNECTION POINT IN COMPRESSION";
// This message and the next differ by a single blank in the product name, so a comparison of their
// wording treats them as two different messages.
inline constexpr const char* SR12FOverLoad = "UNSAFE LOAD FOR LYNR12 CLUSTER";
inline constexpr const char* SR12TOverLoad = "UNSAFE LOAD FOR LYN R12 CLUSTER";
// The threshold of +0.20 is part of the wording and has to follow any change to the check. "Deg"
// is spelled out here, while other messages use the degree sign.
inline constexpr const char* SR12RigAngleTooSmall = "RIG-ANGLE NJ18-1210/1230 SHOULD BE >= +0.20 Deg";
inline constexpr const char* SR12AngleOutOfRange = "ANGLE OUT OF RANGE";
} // namespace MechStr

// Reports of the E calculator.
namespace MechStr {
inline constexpr const char* SECluster = "LYNE Cluster";
inline constexpr const char* SEAllowedBridle = "Allowed force on front bridle leg\t";
inline constexpr const char* SEAppliedBridle = "Applied force on front bridle leg\t";
inline constexpr const char* SEAllowedCabFrontS2 = "Allowed force on cabinet front connecting point S2\t";
inline constexpr const char* SEAppliedCabFrontS2 = "Applied force on cabinet front connecting point S2\t";
inline constexpr const char* SEAllowedCabRearS1 = "Allowed force on cabinet rear connecting point S1\t";
inline constexpr const char* SEAppliedCabRearS1 = "Applied force on cabinet rear connecting point S1\t";
// This pair is about force perpendicular to the bar only, so a total or lengthwise force does not
// belong under it.
inline constexpr const char* SEAllowedBar = "Allowed perpendicular force on reinforcement bar\t";
inline constexpr const char* SEAppliedBar = "Applied perpendicular force on reinforcement bar\t";
inline constexpr const char* SEAllowedHoist = "Allowed force on Chain Lever Hoist\t";
inline constexpr const char* SEAppliedHoist = "Applied force on Chain Lever Hoist\t";
inline constexpr const char* SEAllowedBottom = "Allowed force on cabinet connection to bottom bumper\t";
inline constexpr const char* SEAppliedBottom = "Applied force on cabinet connection to bottom bumper\t";
inline constexpr const char* SEOverLoad = "UNSAFE LOAD FOR LYNE CLUSTER";
} // namespace MechStr

// Reports of the U calculator.
namespace MechStr {
inline constexpr const char* SUCluster = "LYNU Cluster";
inline constexpr const char* SUQB18Cluster = "QB18 Cluster";
inline constexpr const char* SUAllowedRear = "Allowed load on bumper configuration rear point R1\t";
inline constexpr const char* SUAppliedRear = "Applied load on bumper configuration rear point R1\t";
inline constexpr const char* SUAllowedFront = "Allowed load on bumper configuration front point R2\t";
inline constexpr const char* SUAppliedFront = "Applied load on bumper configuration front point R2\t";
// Allowed and applied lines each carry two values here, pressure with tensile and min with max.
// Keep the order the same in both: the first applied value is read against the first allowed one,
// the second against the second.
inline constexpr const char* SUAllowedU48S1 = "Allowed pressure/tensile loads on U4805 rear point S1\t";
inline constexpr const char* SUAppliedU48S1 = "Applied min/max loads on U4805 rear point S1\t";
inline constexpr const char* SUAllowedU48S2 = "Allowed pressure/tensile loads on U4805 rear point S2\t";
inline constexpr const char* SUAppliedU48S2 = "Applied min/max loads on U4805 rear point S2\t";
inline constexpr const char* SUAllowedU28S1 = "Allowed pressure/tensile loads on U2815 rear point S1\t";
inline constexpr const char* SUAppliedU28S1 = "Applied min/max loads on U2815 rear point S1\t";
inline constexpr const char* SUAllowedU28S2 = "Allowed pressure/tensile loads on U2815 rear point S2\t";
inline constexpr const char* SUAppliedU28S2 = "Applied min/max loads on U2815 rear point S2\t";
inline constexpr const char* SUAllowedChain = "Allowed load on Tolving chain\t";
inline constexpr const char* SUAppliedChain = "Applied load on Tolving chain\t";
inline constexpr const char* SUAllowedQB18 = "Allowed load on QB18 flying rails\t";
inline constexpr const char* SUAppliedQB18 = "Applied load on QB18 flying rails\t";
// The cluster has two overload messages, this one for LYNU and the next for QB18, matching the two
// cluster names at the top of the group.
inline constexpr const char* SUOverLoad = "UNSAFE LOAD FOR LYNU CLUSTER";
inline constexpr const char* SUOverLoadSub = "UNSAFE LOAD FOR QB18 CLUSTER";
} // namespace MechStr

// Reports of the R calculator.
namespace MechStr {
inline constexpr const char* SRAllowedS1 = "Allowed loads on bumper rear points S1\t";
inline constexpr const char* SRAppliedS1 = "Applied loads on bumper rear points S1\t";
inline constexpr const char* SRAllowedS2 = "Allowed loads on bumper front points S2\t";
inline constexpr const char* SRAppliedS2 = "Applied loads on bumper front points S2\t";
inline constexpr const char* SRAllowedExBar = "Allowed moment on extension bar\t";
// The extension bar and the link bar both use the symbol M0, so only the bar's name tells the two
// moments apart.
inline constexpr const char* SRAppliedExBar = "Applied moment on extension bar (M0)\t";
inline constexpr const char* SRAllowedLinkBar = "Allowed moment on link bar\t";
inline constexpr const char* SRAppliedLinkBar = "Applied moment on link bar (M0)\t";
inline constexpr const char* SRAllowedRails = "Allowed load on QB12 flying rails\t";
inline constexpr const char* SRAppliedRails = "Applied load on QB12 flying rails (FS3)\t";
inline constexpr const char* SRWindForce = "Applied wind force on cluster (Fw)\t";
inline constexpr const char* SRWindOffset = "Wind offset angle\t";
// Percentages under this label cannot be compared with those for safety factor 4. If a part fails
// at 6000 kg, factor 4 allows 1500 kg and factor 1.5 allows 4000 kg, so a load of 3000 kg is 200%
// there but 75% here. The leading "% a" makes this text unfit as a pattern too.
inline constexpr const char* SRWLPercent = "% allowed working load (safety factor 1.5)\t";
inline constexpr const char* SRLiftingFactor = "Lifting factor\t";
// The lifting factors are text, not numbers. Editing them changes what is printed, so they must
// agree with the factors used in the calculation: 1.0 with wind and 1.2 without.
inline constexpr const char* SRLiftingWind = "1.0";
inline constexpr const char* SRLiftingNoWind = "1.2";
inline constexpr const char* SROverLoad = "UNSAFE LOADING";
inline constexpr const char* SROverLoadExBar = "UNSAFE LOAD FOR EXTENSION BAR";
inline constexpr const char* SROverLoadLinkBar = "UNSAFE LOAD FOR LINK BAR";
inline constexpr const char* SROverLoadBumper = "UNSAFE LOAD FOR LYN R BUMPER";
inline constexpr const char* SROverLoadQB12 = "UNSAFE LOAD FOR QB12 BUMPER";
} // namespace MechStr

// Reports of the K12, K10 and K6 calculators.
namespace MechStr {
inline constexpr const char* SK12Cluster = "LYN K12 Cluster";
inline constexpr const char* SK10Cluster = "LYN K10 Cluster";
inline constexpr const char* SK6Cluster = "LYN K6 Cluster";
inline constexpr const char* SKWLFrontS2v = "Cabinet front connection S2v";
inline constexpr const char* SKWLFrontS2h = "Cabinet front connection S2h";
// The double blank makes "rear" as wide as "front", which lines up the word "connection" with the
// two labels above in a fixed-width font.
inline constexpr const char* SKWLRearS1 = "Cabinet rear  connection S1";
inline constexpr const char* SK12OverLoad = "UNSAFE LOAD FOR LYN-K12-CLUSTER";
inline constexpr const char* SK10OverLoad = "UNSAFE LOAD FOR LYN-K10-CLUSTER";
inline constexpr const char* SK6OverLoad = "UNSAFE LOAD FOR LYN-K6-CLUSTER";
inline constexpr const char* SKSafetyFactorLow = "SAFETY-FACTOR TOO LOW";
// The K families hyphenate these warnings, unlike the shared texts with the same meaning, so the
// two sets do not match as strings.
inline constexpr const char* SKFrontNotTension = "FRONT RIGGING-POINT NOT IN TENSION-LOAD";
inline constexpr const char* SKRearNotTension = "REAR RIGGING-POINT NOT IN TENSION-LOAD";
// This message and the next two state one rule, differing only in the bass cabinet: XQ18 for K12,
// XQ15 for K10 and XQ12 for K6. The light bumper messages below pair them in the same way.
inline constexpr const char* SK12FibumpBass = "Zub BUMPER MUST BE SET AT 0\u00B0 +/-2.5\u00B0 WITH XQ18";
inline constexpr const char* SK10FibumpBass = "Zub BUMPER MUST BE SET AT 0\u00B0 +/-2.5\u00B0 WITH XQ15";
inline constexpr const char* SK6FibumpBass = "Zub BUMPER MUST BE SET AT 0\u00B0 +/-2.5\u00B0 WITH XQ12";
// There are two angle error messages with different tolerances, 2.5 degrees here and 5 degrees in
// the one near the end of the group. An error of 3 degrees breaks the first limit but not the
// second.
inline constexpr const char* SKAngleError25 = "BUMPER ANGLE ERROR EXCEEDS 2.5\u00B0";
inline constexpr const char* SKFibumpMain = "Zub BUMPER ANGLE MUST NOT EXCEED +/-20\u00B0";
inline constexpr const char* SK12LightBumWithBass = "XQ18 NOT ALLOWED WITH LIGHT BUMPER";
inline constexpr const char* SK10LightBumWithBass = "XQ15 NOT ALLOWED WITH LIGHT BUMPER";
inline constexpr const char* SK6LightBumWithBass = "XQ12 NOT ALLOWED WITH LIGHT BUMPER";
inline constexpr const char* SKTouringNoExtBar = "Zub BUMPER AT 1 RIG-POINT NEEDS EXTENSION-BAR";
inline constexpr const char* SKMaxQty = "MAXIMUM ALLOWED QUANTITY EXCEEDED";
inline constexpr const char* SKDeltaFibump = "BUMPER ANGLE ERROR EXCEEDS 5\u00B0";
inline constexpr const char* SK6ExtBarNotAllowed = "EXTENSION BAR IS NOT ALLOWED";
} // namespace MechStr

// Caution lists of the KD84 and Wxm arrays.
namespace MechStr {
// Ends in a blank so that one of the limits below can be joined to it directly, for example to end
// in "smaller than 2.5 deg". The limits are text with their unit included, so no unit may be
// added.
inline constexpr const char* SKdMountingAngle = "Vertical monting angle should be smaller than ";
inline constexpr const char* SKdLimit1 = "10 deg";
inline constexpr const char* SKdLimit2 = "5 deg";
inline constexpr const char* SKdLimit3 = "3 deg";
inline constexpr const char* SKdLimit4 = "2.5 deg";
} // namespace MechStr
