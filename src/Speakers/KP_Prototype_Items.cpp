/*
 * Implements the catalogue entries of a loudspeaker planning program: cabinets with their
 * radiation, coverage, level and setup data, plus the rigs, bumpers and cardioid subwoofer sets
 * used with them. Data is filled in through the setters or taken from another entry, then queried.
 * Lengths are kept in metres and converted to the unit in UnitType by the getters. Copying follows
 * one pattern: MakeCopy builds an object of the same class and calls Assign_Prototypes with KeepID
 * false, which runs the base assignment first and then takes the fields of its own class. Measured
 * data sets are held by plain pointer and therefore shared between copies.
 */
#include "KP_Prototype_Items.h"

#include "KP_BallonData.h"
#include "KP_CaseData.h"
#include "KP_DirData.h"
#include "KP_NFBData.h"
#include "KP_Setups.h"
#include "Platform/ChoiceItems.h"
#include "Speakers_ResStr.h"
#include "Platform/SysUtils.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Strings.h"

#include <algorithm>
#include <cmath>

// ================================================================ helpers

double LevelsEqAtFrequ(const TKPFrequRow& aRow, double f)
{
    // Outside the band centres the end value holds instead of being extrapolated. This also leaves
    // f strictly between the first and last band, so a neighbour b + 1 exists for the
    // interpolation below.
    if (f <= OctaveBandFrequ_Min()) return aRow[0];
    if (f >= OctaveBandFrequ_Max()) return aRow[KPFrequCount - 1];
    const int b = OctaveBandIndex(f);
    return InterpolateLogFrequ(f, OctaveBandFrequ(b), OctaveBandFrequ(b + 1), aRow[static_cast<size_t>(b)],
                               aRow[static_cast<size_t>(b + 1)]);
}

double OnAxisLevelToPressure(double aSPL)
{
    return 2e-5 * std::pow(10.0, aSPL / 20.0);
}

namespace {

/// Shortest decimal text of at most 15 significant digits.
QString Zahl15Str(double x)
{
    // The 'g' format drops trailing zeros, so 110.0 becomes "110", and 15 digits hide the binary
    // rounding that 17 would show, so 0.1 stays "0.1".
    return QString::number(x, 'g', 15);
}

/// The cosine of the radiation angle from aP0 towards aP1 about the unit axis aN.
double RadiationCosine(const T3Vector& aP0, const T3Vector& aP1, const T3Vector& aN)
{
    // The tiny addend vanishes in rounding at real distances. It matters only when both points
    // coincide: the quotient is then 0 / 1e-100 = 0, treated like a direction at right angles to
    // the axis, instead of a NaN.
    return Dot3Vector(Sub3Vector(aP1, aP0), aN) / (Distance3Vector(aP0, aP1) + 1e-100);
}

// Linear search used by the coverage lists to leave out texts they already hold.
bool HoldsTextCI(const TChoiceItems& aItems, const QString& aText)
{
    for (int32_t i = 0; i < aItems.Count(); ++i)
        if (aItems.Text(i).compare(aText, Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

// ================================================================ TKPProtoSpeaker

TKPProtoSpeaker::TKPProtoSpeaker(TKPSpeakerTypes aDataType, const QString& anIDStr, const QString& aNameStr,
                                 const QString& aShortNameStr, TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPPrototype(aDataType, anIDStr, aNameStr, aSpeakerListShowType), FShortNameStr(aShortNameStr)
{
    // Paired with FreeRadiationRec in the destructor. Because the record is set up and released by
    // these calls, Assign_Prototypes copies it with CopyRadiationRec and not by plain assignment.
    InitRadiationRec(FRadiation);
}

TKPProtoSpeaker::~TKPProtoSpeaker()
{
    FreeRadiationRec(FRadiation);
}

// With KeepID false the result is a full copy. With KeepID true the row inherits the technical
// data (dimensions, radiation, levels, setups, measurements, kinds) but keeps its own reference
// ID, series, list flags, kind parameter and short name. A new field has to be added here, on the
// proper side of the KeepID test, or copies will lack it.
void TKPProtoSpeaker::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    // Keeps the record and list copies below from reading the very object they are overwriting.
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoSpeaker*>(&Source);
    // A source of another class is no error: its base part has been taken over and the speaker
    // fields stay as they are.
    if (src == nullptr) return;
    if (!KeepID) {
        FRefIDStr = src->FRefIDStr;
        FSeries = src->FSeries;
        FImageListIndex = src->FImageListIndex;
        // A full copy is the same cabinet: its list flags, kind parameter
        // and short name belong to it as well. An inheriting row reads its
        // own (the kind parameter before the inheritance).
        FIsBeginOfSeries = src->FIsBeginOfSeries;
        FSpeakerTypeParam = src->FSpeakerTypeParam;
        FHideFromSpeakerList = src->FHideFromSpeakerList;
        FNotSingleSpeaker = src->FNotSingleSpeaker;
        FShortNameStr = src->FShortNameStr;
    }
    FCabinet = src->FCabinet;
    FSafety = src->FSafety;
    FAdjustments = src->FAdjustments;
    FPerformance = src->FPerformance;
    CopyRadiationRec(src->FRadiation, FRadiation);
    FCaseEdgeData = src->FCaseEdgeData;
    FCaseFaceData = src->FCaseFaceData;
    FSetups.Assign(src->FSetups);
    // The three measurement lists hold plain pointers, so source and copy refer to the same data
    // sets. The destructor does not delete them; they must outlive every speaker that lists them.
    FDirData = src->FDirData;
    FBallonData = src->FBallonData;
    FNFBData = src->FNFBData;
    FLynArraySpeakerType = src->FLynArraySpeakerType;
    FKdArraySpeakerType = src->FKdArraySpeakerType;
    FSingleSpeakerType = src->FSingleSpeakerType;
    FSubDialogType = src->FSubDialogType;
    FAxialRotationType = src->FAxialRotationType;
}

// Being virtual, this keeps the speaker class when a copy is made through a base pointer. The
// caller owns the result.
std::unique_ptr<TKPPrototype> TKPProtoSpeaker::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoSpeaker>(FSpeakerType, FIDStr, FNameStr, FShortNameStr, FSpeakerListShowType);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

// Bass cabinets count as subs here, and the speaker kind is not looked at. IsLynSpeakerSub is
// narrower: a line array cabinet of type kpa_Bass gives true here, unless another type decides,
// but false there.
bool TKPProtoSpeaker::IsSub() const
{
    return FLynArraySpeakerType == kpa_Bass || FLynArraySpeakerType == kpa_Sub || FKdArraySpeakerType == kda_Bass ||
           FKdArraySpeakerType == kda_Sub || FSingleSpeakerType == csp_Sub;
}

bool TKPProtoSpeaker::IsMonitor() const { return FRadiation.MonitorPos.IsMonitor; }
// Width, height and depth come in the unit of UnitType, so a stored result goes stale when the
// unit changes.
double TKPProtoSpeaker::Get_Width() const { return GetCabinetDim(false).W; }
double TKPProtoSpeaker::Get_Height() const { return GetCabinetDim(false).H; }
double TKPProtoSpeaker::Get_Depth() const { return GetCabinetDim(false).D; }

// Decided by inc_BA alone; a set that holds just inc_FR counts as having no individual cardioid.
bool TKPProtoSpeaker::Has_IndividualCardio() const
{
    return FRadiation.IndividualCardioSet.Contains(inc_BA);
}

// The index is stored as given. Get_CoverageAngle answers with the first table entry for an index
// outside the table.
void TKPProtoSpeaker::Set_DefaultCoverageAngleIndex(int32_t aValue)
{
    FRadiation.Coverages.Param.DefaultIndex = aValue;
}

int32_t TKPProtoSpeaker::Get_DefaultCoverageAngleIndex() const
{
    return FRadiation.Coverages.Param.DefaultIndex;
}

// Without the device the index is ignored and the horizontal dispersion is returned. With it,
// Get_XPR decides, which gives 0 for an index other than 0 or 1.
double TKPProtoSpeaker::Get_XPRAngle(int32_t aXPRIndex) const
{
    return Has_XPR() ? Get_XPR(aXPRIndex) : FRadiation.Dispersion.Phi;
}

void TKPProtoSpeaker::Assign_Coverages(const TKPCoveragesRec& aValue)
{
    CopyCoveragesRec(aValue, FRadiation.Coverages);
}

// ---------------------------------------------------------------- measured data

void TKPProtoSpeaker::Add_DirData(TKPDirData* aData) { FDirData.push_back(aData); }
// Keeps the pointer, not a copy; the order of the calls is the order of the list.
void TKPProtoSpeaker::Add_BallonData(TKPBallonData* aData) { FBallonData.push_back(aData); }
void TKPProtoSpeaker::Add_NFBData(TKPNFBData* aData) { FNFBData.push_back(aData); }

// One set number is used for both lists, so the two results belong to the same directivity set.
void TKPProtoSpeaker::Get_DirBase(int32_t aDirDataSet, TKPBallonData*& aBallonData, TKPDirData*& aDirData) const
{
    aBallonData = DataSetOf(FBallonData, aDirDataSet);
    aDirData = DataSetOf(FDirData, aDirDataSet);
}

void TKPProtoSpeaker::Get_DirBase(int32_t aDirDataSet, TKPDirData*& aDirData) const
{
    aDirData = DataSetOf(FDirData, aDirDataSet);
}

// The returned object stays owned by its data set. The result is nil when there is no such set or
// the set holds no object.
TNFBObj* TKPProtoSpeaker::Get_NFB(int32_t aDirDataSet) const
{
    const TKPNFBData* data = DataSetOf(FNFBData, aDirDataSet);
    return data != nullptr ? data->FNFB.get() : nullptr;
}

// One data set with side radiation in any of the three lists is enough. Nil entries are skipped,
// so the lists may have gaps.
bool TKPProtoSpeaker::Has_RadSide() const
{
    for (const TKPDirData* d : FDirData)
        if (d != nullptr && d->Has_RadSide()) return true;
    for (const TKPBallonData* b : FBallonData)
        if (b != nullptr && b->Has_RadSide()) return true;
    for (const TKPNFBData* n : FNFBData)
        if (n != nullptr && n->Has_RadSide()) return true;
    return false;
}

int32_t TKPProtoSpeaker::Get_Culling() const
{
    return FCaseFaceData != nullptr ? FCaseFaceData->FCulling : 0;
}

// ---------------------------------------------------------------- dimensions and positions

T3DimRec TKPProtoSpeaker::GetCabinetDim(bool aKeepSIUnits) const
{
    // Case face data, when present, takes precedence over the cabinet record. The conversion works
    // on the local copy, so the stored metres stay untouched.
    T3DimRec d = FCaseFaceData != nullptr ? FCaseFaceData->FCabinetDim : FCabinet.Dim;
    if (!aKeepSIUnits) ConvertDimUnits(UnitType, kpu_Meter, d);
    return d;
}

double TKPProtoSpeaker::GetCabinetOffsetX(bool aKeepSIUnits) const
{
    const double x = FCaseFaceData != nullptr ? FCaseFaceData->FOffsetX : 0.0;
    return aKeepSIUnits ? x : LengthFromSI(x);
}

double TKPProtoSpeaker::Get_ReverseMountingDistance(bool aKeepSIUnits) const
{
    // A distance of 0 means none was given, and the depth in the cabinet record stands in for it.
    // The choice is made in metres, before the conversion.
    const double x = FCabinet.ReverseMountingDistance != 0 ? FCabinet.ReverseMountingDistance : FCabinet.Dim.D;
    return aKeepSIUnits ? x : LengthFromSI(x);
}

T4Vector TKPProtoSpeaker::GetApertureClearance() const
{
    T4Vector v = FRadiation.Clearance;
    ConvertVector4Units(UnitType, kpu_Meter, v);
    return v;
}

T2DimRec TKPProtoSpeaker::GetAperture() const
{
    return {LengthFromSI(FRadiation.Aperture.W), LengthFromSI(FRadiation.Aperture.H)};
}

T3Vector TKPProtoSpeaker::GetSphereOrigin() const
{
    return VectorFromSI(FRadiation.SphereOrigin);
}

T3Vector TKPProtoSpeaker::GetSphereHornPos() const
{
    T3Vector v = FRadiation.SphereHornPos;
    // Only r is a length. The other components must not be scaled with the unit, unlike in
    // GetSphereOrigin, where the whole vector is converted.
    v.r = LengthFromSI(v.r);
    return v;
}

// Left and right are separate angles from the cabinet axis, so 5 and 7 degrees give a total of 12.
double TKPProtoSpeaker::GetCabinetAngleHoriz() const
{
    return FCabinet.Angles.Left + FCabinet.Angles.Right;
}

TAnglesRec TKPProtoSpeaker::GetRadAngles() const
{
    TAnglesRec a;
    a.Theta = FRadiation.Dispersion.Theta;
    a.Phi = FRadiation.Dispersion.Phi;
    a.Axial = 0;
    return a;
}

bool TKPProtoSpeaker::Has_RadPointOffset() const
{
    return std::fabs(FRadiation.RadPosOffset.x - FRadiation.RadPosOffset.y) > 1e-100;
}

// The stored offset has two components; the missing x is set to 0 before the conversion.
T3Vector TKPProtoSpeaker::Get_RadPointOffset() const
{
    return VectorFromSI(Make3VectorXFrom2(0, FRadiation.RadPosOffset));
}

// aP is filled in every case, even when the result is false. The result tells whether the far or
// near position is defined, for which a non-zero tilt or a non-zero axial rotation is enough.
bool TKPProtoSpeaker::GetMonitorPositions(TKPFarNearTypes aType, TKPMonitorPosRec& aP) const
{
    aP = FRadiation.MonitorPos;
    switch (aType) {
    case kdb_Far: return aP.Angle_Far != 0 || aP.AxialRot_Far != 0;
    case kdb_Near: return aP.Angle_Near != 0 || aP.AxialRot_Near != 0;
    default: return false;
    }
}

// ---------------------------------------------------------------- kind predicates

bool TKPProtoSpeaker::IsLynSpeakerSub() const
{
    return FSpeakerType == kpd_LynArraySpeaker && FLynArraySpeakerType == kpa_Sub;
}

bool TKPProtoSpeaker::IsLynSpeakerBassOrSub() const
{
    return FSpeakerType == kpd_LynArraySpeaker && (FLynArraySpeakerType == kpa_Bass || FLynArraySpeakerType == kpa_Sub);
}

// An explicit setting wins. Only sdt_NoSpec falls back on the cabinet type, where a bass cabinet
// does not count as a sub.
bool TKPProtoSpeaker::UseSubDialog() const
{
    switch (FSubDialogType) {
    case sdt_Sub: return true;
    case sdt_NoSpec: return IsLynSpeakerSub();
    default: return false;
    }
}

// Line array cabinets other than subs qualify, bass cabinets included; among single speakers just
// the wedge does.
bool TKPProtoSpeaker::HasSampledDirectivity() const
{
    return (FSpeakerType == kpd_LynArraySpeaker && FLynArraySpeakerType != kpa_Sub) ||
           (FSpeakerType == kpd_SingleSpeaker && FSingleSpeakerType == csp_Wedge);
}

bool TKPProtoSpeaker::Has_XPR() const
{
    return FSpeakerType == kpd_LynArraySpeaker && FRadiation.XPR > 0;
}

bool TKPProtoSpeaker::Has_CoverageHorizArr() const
{
    // Looks at the first entry only and needs both sides, so an entry with L = 0 and R = 35 gives
    // false.
    return FRadiation.CoverageHorizArr[0].L != 0 && FRadiation.CoverageHorizArr[0].R != 0;
}

// ---------------------------------------------------------------- cardioid and directivity device

double TKPProtoSpeaker::Get_IndividualCardio_Distance(TKPIndividualCardioTypes aValue, int32_t) const
{
    return Has_IndividualCardio() && aValue == inc_BA ? Get_CardioDelayDistance().SBSR : 0.0;
}

QString TKPProtoSpeaker::Get_IndividualCardioStr(TKPIndividualCardioTypes aValue) const
{
    // Checked first, so a cabinet without the option gets the "none" text whatever type is asked
    // for. After that every value except inc_FR gets the BA text.
    if (!Has_IndividualCardio()) return ResStr(SpkStr::SIndivCardioNone);
    return ResStr(aValue == inc_FR ? SpkStr::SIndivCardioFR : SpkStr::SIndivCardioBA);
}

// Index 0 is the plain horizontal dispersion and index 1 the angle with the device. The 0 returned
// otherwise means no angle, which XPR_Ratio turns into a factor of 1.
double TKPProtoSpeaker::Get_XPR(int32_t aIndex) const
{
    if (!Has_XPR()) return 0;
    switch (aIndex) {
    case 0: return FRadiation.Dispersion.Phi;
    case 1: return FRadiation.XPR;
    default: return 0;
    }
}

double TKPProtoSpeaker::XPR_Ratio(int32_t aIndex) const
{
    // A column without a device angle, or a cabinet without a horizontal
    // dispersion, has nothing to attenuate: the factor stays 1 instead of
    // becoming infinite or silencing the cabinet.
    const double xpr = Get_XPR(aIndex);
    const double phi = FRadiation.Dispersion.Phi;
    if (xpr <= 0 || phi <= 0) return 1.0;
    // Spreading the same power over a narrower angle raises the pressure by the square root of the
    // angle ratio. With 120 degrees nominal and 80 with the device this is sqrt(1.5), about 1.22
    // or +1.8 dB; index 0 compares the angle with itself and gives 1.
    return std::sqrt(phi / xpr);
}

// Per band the device acts as a switch: bands below XPR_f0 stay at 1, a band at or above it gets
// the full ratio.
double TKPProtoSpeaker::Get_XPR_Ampl(int32_t aIndex, TKPFrequTypes ft) const
{
    if (!Has_XPR()) return 1.0;
    if (OctaveBandFrequ(static_cast<int>(ft)) < FRadiation.XPR_f0) return 1.0;
    return XPR_Ratio(aIndex);
}

// Continuous counterpart of the band version. Only the interval between two bands that contains
// XPR_f0 has a transition; intervals below it give 1 and those above it the full ratio.
double TKPProtoSpeaker::Get_XPR_Ampl(int32_t aIndex, double aFrequ) const
{
    if (!Has_XPR()) return 1.0;
    const double r = XPR_Ratio(aIndex);
    const double fc = FRadiation.XPR_f0;
    // Beyond the end bands there is no pair to interpolate between, so the frequency is compared
    // with the limit directly.
    if (aFrequ <= OctaveBandFrequ_Min() || aFrequ >= OctaveBandFrequ_Max()) return aFrequ >= fc ? r : 1.0;
    const int b = OctaveBandIndex(aFrequ);
    const double f1 = OctaveBandFrequ(b);
    const double f2 = OctaveBandFrequ(b + 1);
    if (fc >= f2) return 1.0;
    if (fc <= f1) return r;
    // Here f1 < fc < f2, and the factor runs from 1 at f1 to r at f2 on a logarithmic axis.
    // Between bands at 500 and 1000 Hz with r = 1.2, a frequency of 707 Hz lies halfway and gives
    // about 1.1, wherever fc sits in the interval.
    return InterpolateLogFrequ(aFrequ, f1, f2, 1.0, r);
}

// Index 1 without the device gives a single blank, while an unknown index gives an empty text, so
// the two can be told apart.
QString TKPProtoSpeaker::Get_XPRStr(int32_t aIndex) const
{
    switch (aIndex) {
    case 0: return Zahl15Str(FRadiation.Dispersion.Phi) + QStringLiteral("  ");
    case 1: return Has_XPR() ? Zahl15Str(FRadiation.XPR) : QStringLiteral(" ");
    default: return QString();
    }
}

void TKPProtoSpeaker::Get_XPRStrs(QStringList* aStrs) const
{
    // The texts overwrite the first two entries in place, so the caller must pass a list that
    // already has at least two.
    if (aStrs == nullptr || aStrs->size() < 2) throw EKTSystem(262);
    (*aStrs)[0] = Get_XPRStr(0);
    (*aStrs)[1] = Get_XPRStr(1);
}

// ---------------------------------------------------------------- levels

double TKPProtoSpeaker::Get_Speaker_Levels_Eq(int32_t aIndex, TKPFrequTypes ft) const
{
    if (aIndex < 0 || aIndex >= static_cast<int32_t>(FAdjustments.Levels_Eq.size()) || ft >= KPFrequCount)
        throw ERangeError();
    return FAdjustments.Levels_Eq[static_cast<size_t>(aIndex)][ft];
}

double TKPProtoSpeaker::Get_Speaker_Levels_Eq(int32_t aIndex, double f) const
{
    // Only the row index needs a check, since LevelsEqAtFrequ holds the end values for a frequency
    // outside the bands.
    if (aIndex < 0 || aIndex >= static_cast<int32_t>(FAdjustments.Levels_Eq.size())) throw ERangeError();
    return LevelsEqAtFrequ(FAdjustments.Levels_Eq[static_cast<size_t>(aIndex)], f);
}

double TKPProtoSpeaker::Get_Speaker_MaxAmplOnAxis1m() const
{
    return OnAxisLevelToPressure(FPerformance.SPL_OnAxis_1m);
}

// ---------------------------------------------------------------- coverage choices

TKPCoverageAngleRec TKPProtoSpeaker::Get_CoverageAngle(int32_t aIndex) const
{
    const auto& angles = FRadiation.Coverages.Angles;
    // A cabinet without a coverage table is described as 180 on all four values, with -1 as the
    // last member. With a table, an index outside it gives the first entry, so this never raises a
    // range error.
    if (angles.empty()) return {180, 180, 180, 180, -1};
    if (aIndex >= 0 && static_cast<size_t>(aIndex) < angles.size()) return angles[static_cast<size_t>(aIndex)];
    return angles.front();
}

// Returns a copy of the parameters with the angles of the chosen entry put in; the stored
// parameters do not change.
TKPCoverageParamRec TKPProtoSpeaker::Get_CoverageParam(int32_t aIndex) const
{
    TKPCoverageParamRec p = FRadiation.Coverages.Param;
    p.TransferAngles = Get_CoverageAngle(aIndex);
    return p;
}

// Starts at one for the first entry and adds one for each later entry that differs from it, so A,
// A, B gives 2. The comparison is exact and made after normalising, on copies, so the table keeps
// its own notation.
int32_t TKPProtoSpeaker::Get_NumCoverageHorns() const
{
    const auto& angles = FRadiation.Coverages.Angles;
    if (angles.empty()) return 0;
    TKPCoverageAngleRec first = angles.front();
    NormalizeCoverageAngles(first);
    int32_t n = 1;
    for (size_t i = 1; i < angles.size(); ++i) {
        TKPCoverageAngleRec a = angles[i];
        NormalizeCoverageAngles(a);
        if (a.H1 != first.H1 || a.H2 != first.H2 || a.V1 != first.V1 || a.V2 != first.V2) ++n;
    }
    return n;
}

// Appends to the list without clearing it, so texts already there also suppress duplicates. Each
// added text carries the table index of the first entry that produced it: texts A, B, a yield A
// with 0 and B with 1. The result tells whether CoverageAnglesStr reported a range for at least
// one entry.
bool TKPProtoSpeaker::Get_CoverageAngleStrs(TChoiceItems& aStrings) const
{
    bool anyRange = false;
    const auto& angles = FRadiation.Coverages.Angles;
    for (size_t i = 0; i < angles.size(); ++i) {
        QString text;
        // Evaluated before the duplicate test, so an entry that is not added still counts for the
        // result.
        if (CoverageAnglesStr(angles[i], text)) anyRange = true;
        if (!HoldsTextCI(aStrings, text)) aStrings.AddObject(text, static_cast<int32_t>(i));
    }
    return anyRange;
}

// Unlike in Get_CoverageAngleStrs, the number attached to a text is the horizontal or vertical
// index from VPCoverageIndices, not the position in the table. Users of the list must not pass it
// on as a coverage index.
void TKPProtoSpeaker::Get_CoverageAngleStrsVP(THorizVertTypes aType, TChoiceItems& aStrings) const
{
    for (const TKPCoverageAngleRec& a : FRadiation.Coverages.Angles) {
        int32_t vert = 0, horiz = 0;
        VPCoverageIndices(a, vert, horiz);
        QString text;
        int32_t object = 0;
        if (aType == hv_Horiz) {
            text = Format(SpkStr::SCoverageRangeTo, {a.H1, a.H2});
            object = horiz;
        } else {
            // The two fixed texts depend on V1 alone; V2 appears only in the general range text.
            if (a.V1 == 20)
                text = ResStr(SpkStr::SCoverageVert20);
            else if (a.V1 == 40)
                text = ResStr(SpkStr::SCoverageVert40);
            else
                text = Format(SpkStr::SCoverageRangeTo, {a.V1, a.V2});
            object = vert;
        }
        if (!HoldsTextCI(aStrings, text)) aStrings.AddObject(text, object);
    }
}

void TKPProtoSpeaker::VP_K210_CovTypeSets(TKPVPCovVertSet& aVert, TKPVPCovHorizSet& aHoriz) const
{
    // Emptied first because the same two sets are handed on for every table entry; leftovers from
    // the caller would otherwise mix with the result.
    aVert = {};
    aHoriz = {};
    for (const TKPCoverageAngleRec& a : FRadiation.Coverages.Angles) VPCoverageTypeSet(a, aVert, aHoriz);
}

// Exact match on the four angles. The result is 0 both for a match at the first entry and for no
// match, so it is always usable with Get_CoverageAngle but does not prove that the angles exist.
int32_t TKPProtoSpeaker::CoverageAngleIndex_Find(const TKPCoverageAngleRec& aCovAngle) const
{
    const auto& angles = FRadiation.Coverages.Angles;
    for (size_t i = 0; i < angles.size(); ++i) {
        const TKPCoverageAngleRec& a = angles[i];
        if (a.H1 == aCovAngle.H1 && a.H2 == aCovAngle.H2 && a.V1 == aCovAngle.V1 && a.V2 == aCovAngle.V2)
            return static_cast<int32_t>(i);
    }
    return 0;
}

// Nearest entry by the sum of squared differences. For a wanted 80/80/40/40 and a table of
// 60/60/20/20 and 90/90/40/40 the errors are 1600 and 200, so index 1 wins. An empty table gives
// 0.
int32_t TKPProtoSpeaker::CoverageAngleIndex_Search(const TKPCoverageAngleRec& aCovAngle) const
{
    const auto& angles = FRadiation.Coverages.Angles;
    int32_t best = 0;
    double bestError = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        const TKPCoverageAngleRec& a = angles[i];
        const double dh1 = double(a.H1) - aCovAngle.H1, dh2 = double(a.H2) - aCovAngle.H2;
        const double dv1 = double(a.V1) - aCovAngle.V1, dv2 = double(a.V2) - aCovAngle.V2;
        const double e = dh1 * dh1 + dh2 * dh2 + dv1 * dv1 + dv2 * dv2;
        if (e == 0) return static_cast<int32_t>(i);
        // The first entry has to set bestError, whose initial 0 could never be undercut. The
        // strict comparison keeps the earlier entry on a tie.
        if (i == 0 || e < bestError) {
            best = static_cast<int32_t>(i);
            bestError = e;
        }
    }
    return best;
}

TKPCoverageHorizRec TKPProtoSpeaker::Get_CoverageHoriz(int32_t aIndex) const
{
    // An index outside the array is an error here, whereas Get_CoverageAngle falls back to the
    // first entry.
    if (aIndex < 0 || aIndex >= static_cast<int32_t>(FRadiation.CoverageHorizArr.size())) throw ERangeError();
    return FRadiation.CoverageHorizArr[static_cast<size_t>(aIndex)];
}

QString TKPProtoSpeaker::Get_CoverageHorizStr(int32_t aIndex) const
{
    const TKPCoverageHorizRec h = Get_CoverageHoriz(aIndex);
    // Both sides at 0 mark an unused entry, and the empty text tells Get_CoverageHorizStrs where
    // to stop. Equal sides are shown as one total, 35 and 35 as 70; unequal ones, such as 20 and
    // 35, are shown separately.
    if (h.L + h.R == 0) return QString();
    if (h.L == h.R) return Format(ResStr(SpkStr::SCoverageHorizSym), {2 * h.L});
    return Format(ResStr(SpkStr::SCoverageHorizAsym), {h.L, h.R});
}

void TKPProtoSpeaker::Get_CoverageHorizStrs(QStringList* aStrs) const
{
    if (aStrs == nullptr) throw EKTSystem(844);
    aStrs->clear();
    for (int32_t i = 0; i < static_cast<int32_t>(FRadiation.CoverageHorizArr.size()); ++i) {
        const QString s = Get_CoverageHorizStr(i);
        aStrs->append(s);
        // The first unused entry ends the list after its empty text has been added, so used
        // entries must come first in the array. If the very first one is unused, the list holds a
        // single empty text.
        if (s.isEmpty()) break;
    }
}

// ---------------------------------------------------------------- setups

TKPSetup* TKPProtoSpeaker::Get_Setup(const QString& aSetupIDStr) const
{
    return Find_Setup(aSetupIDStr, &FSetups);
}

TKPSetup* TKPProtoSpeaker::Get_Setup(int32_t aIndex) const
{
    return FSetups.Get<TKPSetup>(aIndex);
}

// An empty text means that there is no default setup.
QString TKPProtoSpeaker::Get_DefaultSetupIDStr() const
{
    const TKPSetup* s = Get_DefaultSetup(&FSetups);
    return s != nullptr ? s->FSetupIdentifierStr : QString();
}

// ---------------------------------------------------------------- directivity without measured data

double TKPProtoSpeaker::Simulate_Directivity(const T3Vector& aP0, const T3Vector& aP1, const T3Vector& aN,
                                             double aFrequ, bool aIsCardio) const
{
    // Starting values for a cabinet without its own rear level data: 0 dB and 150 Hz. A record
    // counts as given when its frequency is above 0.
    double level = 0, fc = 150;
    if (FRadiation.SimulDirRearLevel.f0 > 0) {
        level = FRadiation.SimulDirRearLevel.dB;
        fc = FRadiation.SimulDirRearLevel.f0;
    }
    // Cardioid operation replaces the level but keeps the corner frequency chosen above.
    if (aIsCardio) level = -30;
    const double q = aFrequ / fc;
    // The ratio falls with the square of the frequency, so the pattern changes from low to high
    // frequencies. With 0 dB and 150 Hz it is 0.5 at 150 Hz and 1/101, about 0.01, at 1500 Hz. In
    // cardioid operation it starts from 10^(-30/20), about 0.032.
    const double r = std::pow(10.0, level / 20.0) / (1 + q * q);
    return CardioidFactor(RadiationCosine(aP0, aP1, aN), r);
}

double TKPProtoSpeaker::Simulate_SimpleDir(const T3Vector& aP0, const T3Vector& aP1, const T3Vector& aN) const
{
    const TAnglesRec ra = GetRadAngles();
    double a;
    // The pattern is rotationally symmetric and needs a single angle: the narrower one if both are
    // given, otherwise the one that is, and 180 degrees if there is none.
    if (ra.Theta != 0 && ra.Phi != 0)
        a = std::min(ra.Theta, ra.Phi);
    else if (ra.Theta > 0)
        a = ra.Theta;
    else if (ra.Phi > 0)
        a = ra.Phi;
    else
        a = 180;
    // Solves ((1 + cos(a/2)) / 2)^n = 10^(-6/20) for n, so that the level is 6 dB down at half the
    // nominal angle. The constant is pi/360, which takes the full angle in degrees to the half
    // angle in radians. For 180 degrees n is about 1, for 90 degrees about 4.36.
    const double n = (WConst::Ln10 / 20) * (-6) / (std::log(1 + std::cos(a * 0.008726646259971648)) - WConst::Ln2);
    const double c = RadiationCosine(aP0, aP1, aN);
    // The base runs from 1 on the axis to 0 directly behind, so the factor is 1 in front and falls
    // off faster the larger n is.
    return std::pow((1 + c) * 0.5, n);
}

bool TKPProtoSpeaker::IsRearInfiniteBaffle(bool aIsIB, const T3Vector& aP0, const T3Vector& aP1,
                                           const T3Vector& aN) const
{
    // The sign of the projection on aN is enough to tell front from rear, so nothing is
    // normalised. A point exactly in the baffle plane counts as front.
    return aIsIB && Dot3Vector(Sub3Vector(aP1, aP0), aN) < 0;
}

// ================================================================ TKPProtoLynAccessoir

TKPProtoLynAccessoir::TKPProtoLynAccessoir(TKPSpeakerTypes aDataType, const QString& anIDStr, const QString& aNameStr)
    : TKPPrototype(aDataType, anIDStr, aNameStr, slst_Orva1)
{
}

// Also the base step of the rig and bumper assignments. The mass is inherited with KeepID true as
// well; the reference ID is not.
void TKPProtoLynAccessoir::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoLynAccessoir*>(&Source);
    if (src == nullptr) return;
    if (!KeepID) FRefIDStr = src->FRefIDStr;
    FMass = src->FMass;
}

std::unique_ptr<TKPPrototype> TKPProtoLynAccessoir::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoLynAccessoir>(FSpeakerType, FIDStr, FNameStr);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

// ================================================================ TKPProtoLynRig

TKPProtoLynRig::TKPProtoLynRig(const QString& anIDStr, const QString& aNameStr)
    : TKPProtoLynAccessoir(kpd_LynRig, anIDStr, aNameStr)
{
}

void TKPProtoLynRig::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPProtoLynAccessoir::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoLynRig*>(&Source);
    if (src == nullptr) return;
    FRigType = src->FRigType;
    // Must come before the angle modes are copied, because SetNumAngles resets them to their
    // default sequence.
    SetNumAngles(src->FNumAngles);
    FAngleLabels = src->FAngleLabels;
    FAngleCodes = src->FAngleCodes;
    FAngles = src->FAngles;
    FAngleModes = src->FAngleModes;
    FOffset = src->FOffset;
    FIsReverseOrder = src->FIsReverseOrder;
    FPointOfRot = src->FPointOfRot;
    // The swap flags belong to the steps just copied, and a copy of the rig
    // joins the same items.
    FIsAxiallySwapped = src->FIsAxiallySwapped;
    FConnectionID1 = src->FConnectionID1;
    FConnectionID2 = src->FConnectionID2;
}

std::unique_ptr<TKPPrototype> TKPProtoLynRig::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoLynRig>(FIDStr, FNameStr);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

void TKPProtoLynRig::Debug_Output_Prototypes(QStringList& aStrings) const
{
    TKPProtoLynAccessoir::Debug_Output_Prototypes(aStrings);
    aStrings.append(Format(SpkStr::SDebugConnection, {FConnectionID1, FConnectionID2}));
}

// Angles already present survive a resize and new ones start at 0, but the modes are all reset. So
// the order is SetNumAngles first, then Assign_Angles and Assign_AngleMode.
void TKPProtoLynRig::SetNumAngles(int32_t Value)
{
    if (Value < 0) throw ERangeError();
    FNumAngles = Value;
    FAngles.resize(static_cast<size_t>(Value), 0.0);
    FAngleModes.resize(static_cast<size_t>(Value), 0);
    ResetIndexVector(FAngleModes);
}

void TKPProtoLynRig::Assign_Angles(const TZahlVector& WZ)
{
    // A list longer than the number of angles is accepted and its surplus ignored; a shorter one
    // would leave steps undefined and is refused.
    if (WZ.size() < static_cast<size_t>(FNumAngles)) throw ERangeError();
    std::copy_n(WZ.begin(), FNumAngles, FAngles.begin());
}

void TKPProtoLynRig::Assign_AngleMode(const TIntegerVector& WI)
{
    if (WI.size() < static_cast<size_t>(FNumAngles)) throw ERangeError();
    std::copy_n(WI.begin(), FNumAngles, FAngleModes.begin());
}

// Expects a flat list x0, y0, x1, y1 and so on; four values give two points.
void TKPProtoLynRig::Assign_PointOfRotArr(const TZahlVector& aArr)
{
    const size_t n = aArr.size() / 2;
    FPointOfRot.resize(n);
    for (size_t i = 0; i < n; ++i) {
        FPointOfRot[i].x = aArr[2 * i];
        FPointOfRot[i].y = aArr[2 * i + 1];
    }
}

void TKPProtoLynRig::Assign_IsAxiallySwapped(const TIntegerVector& aArr)
{
    FIsAxiallySwapped.resize(aArr.size());
    // Only the value 1 sets a flag.
    for (size_t i = 0; i < aArr.size(); ++i) FIsAxiallySwapped[i] = aArr[i] == 1;
}

void TKPProtoLynRig::SetConnectionIDs(const TIntegerVector& aConnectionIDs)
{
    // A single ID stands for a rig between two items of the same ID, two IDs for a rig between
    // different items. Zero is a valid ID; a negative one is refused below.
    switch (aConnectionIDs.size()) {
    case 1:
        FConnectionID1 = aConnectionIDs[0];
        FConnectionID2 = aConnectionIDs[0];
        break;
    case 2:
        FConnectionID1 = aConnectionIDs[0];
        FConnectionID2 = aConnectionIDs[1];
        break;
    default: throw Exception(Format(SpkStr::SRigConnectionsCount, {FNameStr}));
    }
    if (FConnectionID1 < 0 || FConnectionID2 < 0) throw Exception(Format(SpkStr::SRigConnectionsMissing, {FNameStr}));
}

// Changes its argument in place. With no angles the range 0 to -1 is empty, which is why Get_Angle
// and Get_AngleMode test the count before calling.
void TKPProtoLynRig::Limit_Index(int32_t& aIndex) const
{
    ClampInt(0, FNumAngles - 1, aIndex);
}

double TKPProtoLynRig::Get_Angle(int32_t aIndex) const
{
    if (FNumAngles <= 0) throw ERangeError();
    Limit_Index(aIndex);
    return FAngles[static_cast<size_t>(aIndex)];
}

int32_t TKPProtoLynRig::Get_AngleMode(int32_t aIndex) const
{
    if (FNumAngles <= 0) throw ERangeError();
    Limit_Index(aIndex);
    return FAngleModes[static_cast<size_t>(aIndex)];
}

// Reads only the two end steps, so the angles must be sorted. Sorting the pair covers rigs listed
// in descending order.
TMinMaxRec TKPProtoLynRig::Get_AngleRange() const
{
    if (FNumAngles <= 0) throw ERangeError();
    TMinMaxRec r = MakeRange(FAngles.front(), FAngles[static_cast<size_t>(FNumAngles - 1)]);
    SortRange(r);
    return r;
}

// Finds the step to use for an angle, rounding down to a step the rig has. With steps 0, 2, 4, 6
// an angle of 5 gives index 2; listed as 6, 4, 2, 0 it gives index 1. Both are the step of 4. An
// angle below all steps gives the lowest one.
int32_t TKPProtoLynRig::AngleToNextIndex(double aAngle) const
{
    const int32_t n = FNumAngles;
    // Also covers a rig without angles, so the index returned does not prove that a step exists.
    if (n <= 1) return 0;
    const double first = FAngles.front();
    const double last = FAngles[static_cast<size_t>(n - 1)];
    if (first <= last) {
        // Ascending: the highest step at or below the angle.
        if (aAngle >= last) return n - 1;
        if (aAngle <= first) return 0;
        for (int32_t i = 0; i < n - 1; ++i)
            if (FAngles[size_t(i)] <= aAngle && aAngle < FAngles[size_t(i + 1)]) return i;
        // With first < angle < last some neighbouring pair must enclose the angle, so only a NaN
        // gets this far.
        return 0;
    }
    // Descending (a rig listed from its top value down), searched in its own
    // order: the first step at or below the angle, the lowest for an angle
    // below all.
    if (aAngle >= first) return 0;
    if (aAngle <= last) return n - 1;
    for (int32_t i = 1; i < n; ++i)
        if (FAngles[size_t(i)] <= aAngle && aAngle < FAngles[size_t(i - 1)]) return i;
    return n - 1;
}

QString TKPProtoLynRig::Get_AngleLabel(int32_t aIndex) const
{
    Limit_Index(aIndex);
    // The clamp follows the number of angles, but there may be fewer labels or none, so the index
    // is checked again against the labels.
    if (aIndex < 0 || aIndex >= FAngleLabels.size()) return QString();
    // Codes are used only when there is one per label; otherwise they could not be matched by
    // position.
    if (FAngleCodes.size() == FAngleLabels.size())
        return Format(SpkStr::SRigAngleLabel, {FAngleCodes.at(aIndex), FAngleLabels.at(aIndex)});
    return FAngleLabels.at(aIndex);
}

// For a rig in reverse order the entries run from the last step to the first: with four angles,
// dialog row 0 shows step 3. A row chosen in the dialog has to be mapped back the same way to get
// the step index.
void TKPProtoLynRig::Get_Angles_Dialog(QStringList& aList) const
{
    for (int32_t i = 0; i < FAngleLabels.size(); ++i)
        aList.append(Get_AngleLabel(FIsReverseOrder ? FNumAngles - 1 - i : i));
}

T2Vector TKPProtoLynRig::Get_PointOfRot(int32_t aIndex) const
{
    if (aIndex >= 0 && static_cast<size_t>(aIndex) < FPointOfRot.size()) return FPointOfRot[static_cast<size_t>(aIndex)];
    // A step without a stored point gets a default vector instead of an error, so rigs need not
    // supply rotation points.
    return T2Vector{};
}

// Steps without a flag count as not swapped, so the flag list may be shorter than the angle list.
bool TKPProtoLynRig::Get_IsAxiallySwapped(int32_t aIndex) const
{
    return aIndex >= 0 && static_cast<size_t>(aIndex) < FIsAxiallySwapped.size() &&
           FIsAxiallySwapped[static_cast<size_t>(aIndex)];
}

// ================================================================ TKPProtoLynBumper

TKPProtoLynBumper::TKPProtoLynBumper(const QString& anIDStr, const QString& aNameStr)
    : TKPProtoLynAccessoir(kpd_LynBumper, anIDStr, aNameStr)
{
}

// The bumper type, size and separations are inherited with KeepID true too; only the reference ID,
// handled in the accessory class, depends on it.
void TKPProtoLynBumper::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPProtoLynAccessoir::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoLynBumper*>(&Source);
    if (src == nullptr) return;
    FBumperType = src->FBumperType;
    FDim = src->FDim;
    FSeparation_Side = src->FSeparation_Side;
    FSeparation_Rear = src->FSeparation_Rear;
}

std::unique_ptr<TKPPrototype> TKPProtoLynBumper::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoLynBumper>(FIDStr, FNameStr);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

double TKPProtoLynBumper::Get_Width() const { return LengthFromSI(FDim.W); }
double TKPProtoLynBumper::Get_Depth() const { return LengthFromSI(FDim.D); }

// ================================================================ TKPProtoCardioSub

TKPProtoCardioSub::TKPProtoCardioSub(const QString& anIDStr, const QString& aNameStr,
                                     TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPPrototype(kpd_CardioSub, anIDStr, aNameStr, aSpeakerListShowType)
{
}

void TKPProtoCardioSub::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoCardioSub*>(&Source);
    if (src == nullptr) return;
    if (!KeepID) FRefIDStr = src->FRefIDStr;
    // The speaker itself is not copied: source and copy point to the same one.
    FProtoSpeaker = src->FProtoSpeaker;
    FCardioSubSet = src->FCardioSubSet;
}

std::unique_ptr<TKPPrototype> TKPProtoCardioSub::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoCardioSub>(FIDStr, FNameStr, FSpeakerListShowType);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

TKPProtoSpeaker* TKPProtoCardioSub::Get_ProtoType_Speaker(const QString& anIDStr) const
{
    // The comparison is case-sensitive. Nil means that no speaker is set or that its ID is a
    // different one.
    return FProtoSpeaker != nullptr && FProtoSpeaker->Get_IDStr() == anIDStr ? FProtoSpeaker : nullptr;
}
