/*
 * Collects the fixed English wording of the editor windows as pointers to string literals,
 * compile-time constants with no state or functions. Being inline, each constant is one entity for
 * the whole program, so many sources can include the header without duplicate definitions. Some
 * texts carry more than words: an ampersand before the access key, a percent placeholder filled by
 * formatting, or blanks at an end that space a neighbouring text. Editing a literal must keep
 * those marks.
 */
#pragma once

// The texts of the system editor windows, their pages and dialogs,
// verbatim (read through ResStr).

namespace EditorsWidgetsStr {
// ---------------------------------------------------------------- shared by several windows
inline constexpr const char* SAllowUnlimitedSpeakers = "Allow Unlimited Speakers";
inline constexpr const char* SAngle = "Angle";
// In a Qt caption the letter after an ampersand is underlined and becomes the access key, here
// Alt+A, and the ampersand itself is not shown. A literal ampersand would have to be doubled.
inline constexpr const char* SAngleOfAxialRotation = "&Angle of axial rotation";
inline constexpr const char* SArrangement = "Arrangement";
inline constexpr const char* SBA = "BA";
inline constexpr const char* SBottom = "Bottom";
// The leading blank belongs to the text and sets the heading off from the left edge. The other
// constants ending in Heading begin with one as well, so trimming a single one would leave it out
// of line.
inline constexpr const char* SClusterDesignHeading = " CLUSTER DESIGN";
inline constexpr const char* SCancel = "Cancel";
inline constexpr const char* SConfiguration = "Configuration";
inline constexpr const char* SConfigurationsDots = "Configurations...";
inline constexpr const char* SCoverage = "Coverage";
inline constexpr const char* SCoverageSpeakerAcoustics = "Coverage Speaker Acoustics";
inline constexpr const char* SDB = "dB";
inline constexpr const char* SDeg = "deg";
inline constexpr const char* SDelayMs = "Delay/ms";
inline constexpr const char* SEllipsis = "...";
/// Between the two ends of a range in a message.
inline constexpr const char* SRangeSeparator = "...";
inline constexpr const char* SFR = "FR";
inline constexpr const char* SFalse = "false";
inline constexpr const char* SFreezeCalculations = "&Freeze calculations";
inline constexpr const char* SHorCov = "Hor Cov";
// The ending Acc marks the version of a text with an access key, next to SHorCov without one. Pick
// the plain version where an ampersand would be printed as it stands, for instance in a painted
// text.
inline constexpr const char* SHorCovAcc = "&Hor Cov";
inline constexpr const char* SInsertSpeaker = "Insert speaker";
inline constexpr const char* SLeft = "Left";
// The captions give the turning sense: left counts as plus 90 degrees and right, in SRight90deg,
// as minus 90.
inline constexpr const char* SLeft90deg = "&Left 90deg";
inline constexpr const char* SMain = "Main";
inline constexpr const char* SMechanics = "Mechanics";
inline constexpr const char* SMountingPoint = "Mounting point";
inline constexpr const char* SMoveAwayFromBumper = "Move away from bumper";
inline constexpr const char* SMoveTowardsBumper = "Move towards bumper";
inline constexpr const char* SMute = "Mute";
inline constexpr const char* SNumber = "#";
inline constexpr const char* SPosition = "Position";
inline constexpr const char* SQuantityOfSpeakers = "Quantity of speakers";
inline constexpr const char* SRadiation = "Radiation";
inline constexpr const char* SRadiationType = "Radiation type";
inline constexpr const char* SRemoveSpeaker = "Remove speaker";
inline constexpr const char* SRight = "Right";
inline constexpr const char* SRight90deg = "&Right -90deg";
inline constexpr const char* SSideViewHeading = " SIDE VIEW";
// Labels the setups combo of the cardioid page, with S as access key. SSetup is the same word
// without the key, and SSetups is the title of the group around that combo.
inline constexpr const char* SSetupAcc = "&Setup";
inline constexpr const char* SSetups = "Setups";
inline constexpr const char* STop = "Top";
inline constexpr const char* STrue = "true";
// Ends in a colon and a blank so that the name of a unit can be appended directly, as in Units: m.
inline constexpr const char* SUnits = "Units: ";
// Up uses U and SUpside uses S, so the two captions can stand together without sharing a key,
// though both begin with the same two letters; SLeft90deg and SRight90deg add L and R.
inline constexpr const char* SUp = "&Up";
inline constexpr const char* SUpside = "Up&side";
inline constexpr const char* SVortaPlusSpeakerAcoustics = "Vorta Plus Speaker Acoustics";

// ---------------------------------------------------------------- KP_CardioSubMain_Form
inline constexpr const char* SCardioType = "&Cardio type";

// ---------------------------------------------------------------- KP_CombiMain_Form
inline constexpr const char* SSF = "SF";
inline constexpr const char* SLF = "LF";
inline constexpr const char* SHF = "HF";
inline constexpr const char* SSwapLeftRight = "Swap left/right";
inline constexpr const char* SCoverageSeenVertically = "Seen from vertical position: bottom-top x left-right";
inline constexpr const char* SSetupsSpaced = "Setups ";
inline constexpr const char* SAngleOfHFUnit = "&Angle of HF-unit";
inline constexpr const char* SDirectivityOfSubs = "&Directivity of subs";

// ---------------------------------------------------------------- KP_CoverageSpeakerAcou_Form
inline constexpr const char* SHorizontal = "Horizontal";
inline constexpr const char* SVertical = "Vertical";
inline constexpr const char* SHorizontalDegBottomToTop = "Horizontal (deg, bottom to top)";
inline constexpr const char* SVerticalDeg = "Vertical (deg)";
inline constexpr const char* SSetupsK210 = "Setups K210";
inline constexpr const char* SMonitorFar = "Monitor &Far";
inline constexpr const char* SMonitorNear = "&Monitor Near";

// ---------------------------------------------------------------- KP_KdArrayMain_Form
inline constexpr const char* SKdArrayAcoustics = "Kd-Array-Acoustics";
inline constexpr const char* SConfigurations = "Configurations";
inline constexpr const char* SKD84 = "KD84";
inline constexpr const char* SCrossOver = "Cross-Over";
inline constexpr const char* SSub = "Sub";
inline constexpr const char* SUpsideDown = "Upside down";

// ---------------------------------------------------------------- KP_LynArrayMain_Form
inline constexpr const char* SDown = "Down";
inline constexpr const char* SBass = "Bass";
inline constexpr const char* SHFPosition = "HF Position";
inline constexpr const char* SSpeakers = "Speakers";
inline constexpr const char* SStep = "Step";

// ---------------------------------------------------------------- KP_LynQRTMain_Form
inline constexpr const char* SClusterArrangement = "Cluster arrangement";
inline constexpr const char* SSingle = "Single";
inline constexpr const char* SBassLeft = "Bass left";
inline constexpr const char* SBassRight = "Bass right";
inline constexpr const char* SK46 = "K46";
inline constexpr const char* SK28 = "K28";
inline constexpr const char* SV112 = "V112";
inline constexpr const char* SR118 = "R118";
inline constexpr const char* SQRTClusterDesignHeading = " QRT CLUSTER DESIGN";
// The run of blanks at the end is part of the text and widens whatever is measured from it, so
// trimming it can change a layout.
inline constexpr const char* SBassLeftRight = "Bass left + right       ";
inline constexpr const char* SStepSpaced = "Step ";

// ---------------------------------------------------------------- KP_LynQRTMech_Form
inline constexpr const char* SModeBC = "B=%d, C=%d";

// ---------------------------------------------------------------- KP_LynQRTSubsMain_Form
inline constexpr const char* SClusterType = "Cluster type";

// ---------------------------------------------------------------- KP_LynSPPoints_Panel
inline constexpr const char* SSP = "SP";
// Three dots are the usual sign that a dialog opens; SNewMicrophone has the same words and the
// same access key N without them, so the two must not be mixed up.
inline constexpr const char* SNewMicrophoneDots = "&New microphone...";
inline constexpr const char* SEditMicrophone = "&Edit microphone...";
inline constexpr const char* SDeleteMicrophone = "&Delete microphone";
inline constexpr const char* SShowSpectrum = "&Show spectrum";
inline constexpr const char* SHideSpectrum = "&Hide spectrum";
inline constexpr const char* SNewMicrophone = "&New microphone";
inline constexpr const char* SShowSPLContour = "&Show SPL contour";
inline constexpr const char* SUpdatePlot = "&Update plot";
inline constexpr const char* SAutoRange = "A&uto range";
inline constexpr const char* SCopyAsPicture = "&Copy as picture";

// ---------------------------------------------------------------- KP_LynSubsHorizMain_Form
inline constexpr const char* SAllToTheFront = "All to the front";
inline constexpr const char* SAllToTheBack = "All to the back";
// The six alternating arrangements form three pairs, by row, by column and by speaker, each pair
// starting once with FR and once with BA. Alt is part of the wording here and has nothing to do
// with the Alt key.
inline constexpr const char* SAltRowByRowStartingFR = "Alt row by row starting FR";
inline constexpr const char* SAltRowByRowStartingBA = "Alt row by row starting BA";
inline constexpr const char* SAltColumnByColumnStartingFR = "Alt column by column starting FR";
inline constexpr const char* SAltColumnByColumnStartingBA = "Alt column by column starting BA";
inline constexpr const char* SAltSpeakerBySpeakerStartingFR = "Alt speaker by speaker starting FR";
inline constexpr const char* SAltSpeakerBySpeakerStartingBA = "Alt speaker by speaker starting BA";
inline constexpr const char* SQtyRows = "Qty rows";
inline constexpr const char* SCenter = "Center";
inline constexpr const char* SSetup = "Setup";
inline constexpr const char* SArrayLength = "Array length";
inline constexpr const char* SCenterToCenter = "Center to center";
inline constexpr const char* SSideToSide = "Side to side";
inline constexpr const char* SContourCurved = "Contour curved";
inline constexpr const char* SContourFlat = "Contour flat";
inline constexpr const char* SBeamSteering = "Beam steering";
inline constexpr const char* SAuto = "Auto";
inline constexpr const char* SClearContour = "Clear Contour";
// Reads the same as SStageOf3 filled with 0, so both show the stage in one form. The total of 3 is
// written out in both texts and must be changed in both together.
inline constexpr const char* SStageNoneOf3 = "0 of 3";
inline constexpr const char* SNeedsCalculation = "(needs calculation)";
// The placeholder %s takes one text, so a number has to be converted, with its unit, before it is
// filled in: 50 cm gives Default: 50 cm.
inline constexpr const char* SDefaultResolution = "Default: %s";
inline constexpr const char* SCardioFRBA = "Cardio FR-BA";
// The limit of 3 is part of the wording; a different limit in the code would leave this note
// untouched.
inline constexpr const char* SMaxRowsNote = "Please note, maximum number of rows should not exceed 3";
// The three Info texts repeat SArrayLength, SCenterToCenter and SSideToSide with a colon and one
// text placeholder: a length of 5.20 m gives Array length: 5.20 m. A renamed quantity has to be
// changed in both places.
inline constexpr const char* SArrayLengthInfo = "Array length: %s";
inline constexpr const char* SCenterToCenterInfo = "Center to center: %s";
inline constexpr const char* SSideToSideInfo = "Side to side: %s";
// Takes one whole number for %d: 2 gives 2 of 3. A text passed here would not match the
// placeholder, unlike in the Info texts above, which use %s.
inline constexpr const char* SStageOf3 = "%d of 3";
inline constexpr const char* SQtyUnits = "&Qty units";
inline constexpr const char* SRadiationAcc = "&Radiation";
inline constexpr const char* SArrayPosition = "&Array position";
inline constexpr const char* SArraySize = "Array &size";
inline constexpr const char* SParalleledBy = "&Paralleled by";
inline constexpr const char* SBeamWidth = "Beam &width";
inline constexpr const char* SDelaysHeading = " DELAYS";
inline constexpr const char* STopViewHeading = " TOP VIEW";
inline constexpr const char* SFrequency = "&Frequency";
inline constexpr const char* SResolution = "&Resolution";
inline constexpr const char* SSPLMax = "&SPL Max";
inline constexpr const char* SRangeAcc = "R&ange";
inline constexpr const char* SStartCalculation = "&Start Calculation";
// Marks T because SStartCalculation begins with the same two letters and uses S, so starting and
// stopping have different keys.
inline constexpr const char* SStop = "S&top";
inline constexpr const char* SDirectivity = "&Directivity";

// ---------------------------------------------------------------- KP_LynSubsMain_Form
inline constexpr const char* SSteeringGroupType = "Steering group type";
inline constexpr const char* SSteeringAngle = "Steering angle";

// ---------------------------------------------------------------- KP_RigAngles_Form
inline constexpr const char* SRigAngles = "Rig Angles";
// Two file filters as four fields between bars: a name, its pattern, the next name, its pattern.
// QFileDialog expects the form Text files (*.txt);;Any files (*.*) instead, so the text has to be
// converted before it goes to a Qt file dialog.
inline constexpr const char* STextFilesTxtTxtAnyFiles = "Text files (*.txt)|*.txt|Any files (*.*)|*.*";
inline constexpr const char* SCopy = "&Copy";
inline constexpr const char* SSave = "&Save...";

// ---------------------------------------------------------------- KP_SPPoint_Form
inline constexpr const char* SSPPoint = "SP Point";
inline constexpr const char* SHorizontalValue = "&Horizontal value";
inline constexpr const char* SVerticalValue = "&Vertical value";

// ---------------------------------------------------------------- KP_SideViewRange_Form
inline constexpr const char* SRange = "Range";
inline constexpr const char* SClose = "Close";
inline constexpr const char* SXMin = "x-m&in";
inline constexpr const char* SXMax = "x-m&ax";
inline constexpr const char* SAutoRangeAcc = "&Auto Range";
// By this wording equal ends count as empty as well: from 5 to 5 is refused just like from 5 to 3.
inline constexpr const char* SSideViewRangeEmpty = "x-max must be greater than x-min";
inline constexpr const char* SUpdateContour = "&Update Contour";
inline constexpr const char* SCoordinatesIn = "Coordinates in ";

// ---------------------------------------------------------------- KP_SingleSpeakerMain_Form
inline constexpr const char* SSingleSpeakerAcoustics = "Single Speaker Acoustics";
inline constexpr const char* SOmniFront = "Omni/Front";
inline constexpr const char* SRear = "Rear";
inline constexpr const char* SAsymmetricalHornOrientation = "Asymmetrical horn orientation";
inline constexpr const char* SHornMountingNote = "The horn is mounted is such a way, that the narrow beamwidth is at the:";
// The escaped quotes appear in the text. The default named here agrees with AsymHornPictureIndex,
// which returns 0, the top picture, for every kind it has no case for.
inline constexpr const char* SBeforeAxialRotationTopIsDefault = "(before axial rotation. \"Top\" is default)";
inline constexpr const char* SSimulatedSpeakerAcoustics = "Simulated Speaker Acoustics";
inline constexpr const char* SRadiationConfigurationOfSingleSpeaker = "Radiation &configuration of single speaker";
inline constexpr const char* SSettingsForCardioidalArrangement = "&Settings for cardioidal arrangement";
// The four orientation captions mark P, I, T and E, none of them a first letter, which leaves L
// and R to SLeft90deg and SRight90deg.
inline constexpr const char* STopAcc = "To&p";
inline constexpr const char* SRightAcc = "R&ight";
inline constexpr const char* SBottomAcc = "Bo&ttom";
inline constexpr const char* SLeftAcc = "L&eft";

// ---------------------------------------------------------------- KP_SpeakerBase_Form
inline constexpr const char* SGPS = "GPS";
inline constexpr const char* SSpeaker = "Speaker";
inline constexpr const char* SDepthX = "Depth, x";
inline constexpr const char* SHorizY = "Horiz, y";
inline constexpr const char* SHeightZ = "Height, z";
inline constexpr const char* SRotations = "Rotations";
inline constexpr const char* SVertAngle = "Vert angle";
inline constexpr const char* SHorizAngle = "Horiz angle";
inline constexpr const char* SElectronics = "Electronics";
inline constexpr const char* SDelayAsTime = "Delay as time";
inline constexpr const char* SDelayAsDistance = "Delay as distance";
inline constexpr const char* SAttenuation = "Attenuation";
inline constexpr const char* SMilliSeconds = "milli seconds";
inline constexpr const char* SMuteThisSystem = "Mute this system";
inline constexpr const char* SInvertPhase = "Invert phase";
inline constexpr const char* SName = "Name";
inline constexpr const char* SInfo = "Info";
inline constexpr const char* SZone = "Zone";
inline constexpr const char* SColor = "Color";
inline constexpr const char* SOK = "&OK";
inline constexpr const char* SActiveXOver = "Active &x-over";

// ---------------------------------------------------------------- KP_SpeakerFanMain_Form
inline constexpr const char* SLynHorizArrayDesignHeading = " LYN HORIZONTAL ARRAY DESIGN";
inline constexpr const char* SAngleOfArrangement = "&Angle of arrangement";
inline constexpr const char* SQuantityOfSpeakersAcc = "&Quantity of speakers";
// Begins with a blank so that it can be appended to a number: 30 gives 30 deg. SDeg is the version
// without the blank.
inline constexpr const char* SDegSpaced = " deg";
inline constexpr const char* SArrayDesignHeading = " ARRAY DESIGN";

// ---------------------------------------------------------------- KP_Speaker_NewLyn_Form
inline constexpr const char* SCreateANewSystem = "Create a New System";
inline constexpr const char* SSelectedSpeaker = "Selected speaker";
inline constexpr const char* SSpeakerName = "(Speaker name)";

// ---------------------------------------------------------------- KP_WxmArrayMain_Form
inline constexpr const char* SOneWxm18 = "One Wxm1-8";
inline constexpr const char* STwoWxm18 = "Two Wxm1-8";
inline constexpr const char* STwoWxm116 = "Two Wxm1-16";
inline constexpr const char* SOneWxm116 = "One Wxm1-16";
// The mix is spelled out as one text and not put together from SWxm116 and SWxm124, so a renamed
// unit has to be changed here too.
inline constexpr const char* SOneWxm124AndOneWxm116 = "One Wxm1-24 and one Wxm1-16";
inline constexpr const char* SOneWxm124 = "One Wxm1-24";
inline constexpr const char* STwoWxm124 = "Two Wxm1-24";
inline constexpr const char* STesmarWxmConfigurations = "Tesmar Wxm Configurations";
inline constexpr const char* SWxm18 = "Wxm1-8";
inline constexpr const char* SWxm116 = "Wxm1-16";
inline constexpr const char* SWxm124 = "Wxm1-24";
inline constexpr const char* SWxmAcoustics = "Wxm-Acoustics";
inline constexpr const char* SNormal = "Normal";
inline constexpr const char* SWide = "Wide";
inline constexpr const char* SSetupsOfWxm16 = "Setups of Wxm-16";
inline constexpr const char* SSetupsOfWxm24 = "Setups of Wxm-24";
} // namespace EditorsWidgetsStr
