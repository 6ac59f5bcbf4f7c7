/*
 * Models a system made of a single cabinet: it holds the cabinet's settings, streams them, passes
 * them to the drawn speaker and sums the sound pressure at a point. The settings start from the
 * prototype's defaults and are changed by the setters, by Assign_Properties or by StreamReader,
 * none of which touches the drawn speaker. Setup carries them over to it and so has to follow a
 * change. Calc_Pressure then takes geometry, on-axis response and directivity from the drawn
 * speaker, but indices, radiation type and electronics straight from the system, so the two must
 * agree. Most methods accept a missing prototype and fall back to a neutral value.
 */
#include "KP_System_SingleSpeaker.h"

#include "HW_Utils.h"
#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <cmath>

// The pressure sum differs from the line array's: one cabinet, its
// obstruction and gain taken once, no line-of-sight test per point, no
// frequency weighting for any level type and the air absorption for every
// one. Kd, coax and coverage units read the directivity of their coverage
// index; the K210's curved source reads it per radiation point; a Wxm
// cabinet splits each element into six sub-points (7 mm apart, in metres
// whatever the display unit) weighted by the element responses and the
// column's array response. A boundary-element unit (csp_NFB) has no
// pressure model here: its sum stays 0.

namespace {

// Written by StreamWriter and used by StreamReader to tell older layouts apart. A new field needs
// a higher number, a write before WriteEnd and a read at the same place.
constexpr int32_t SingleSpeakerVersion = 15;

} // namespace

// ================================================================ construction

TKPSystemSingleSpeaker::TKPSystemSingleSpeaker(TKPProtoSpeaker* aProtoType, TCombiArrayTypes aCombiArrayType)
    : TKPSystemBase(kps_SingleSpeaker, aProtoType), FProtoSpeaker(aProtoType)
{
    // The draw element exists from here on, but it receives the cabinet's settings only when Setup
    // runs.
    Set_DrawElement(std::make_unique<TKPDrawGL_SingleSpeakerArray>(this));
    Init_FromPrototype();
    FCombiArrayType = aCombiArrayType;
}

TKPSystemSingleSpeaker::TKPSystemSingleSpeaker(TKPProtoSpeaker* aProtoType)
    : TKPSystemSingleSpeaker(aProtoType, cat_Single)
{
    // FXPRIndex doubles as the index of the horizontal coverage, as Get_DirIndex shows, so the
    // default coverage is stored there. Combi systems are built through the two-argument
    // constructor and don't get this default.
    if (FProtoSpeaker != nullptr && FProtoSpeaker->Has_CoverageHorizArr())
        FXPRIndex = FProtoSpeaker->FRadiation.CoverageHorizDefault;
}

std::unique_ptr<TKPSystemSingleSpeaker> TKPSystemSingleSpeaker::CreateCombi(TKPProtoSpeaker* aProtoType,
                                                                            TCombiArrayTypes aCombiArrayType,
                                                                            bool aIsCardio)
{
    std::unique_ptr<TKPSystemSingleSpeaker> s(new TKPSystemSingleSpeaker(aProtoType, aCombiArrayType));
    if (aIsCardio) s->FIndividualCardioType = inc_BA;
    return s;
}

// Takes the first radiation types on offer and the catalogue defaults. The default coverage counts
// from 1 but the field counts from 0: a default of 3 becomes 2, while 0 and 1 both become 0.
// Without a prototype the fields keep their initial values.
void TKPSystemSingleSpeaker::Init_FromPrototype()
{
    if (FProtoSpeaker == nullptr) return;
    const TKPRadiationRec& r = FProtoSpeaker->FRadiation;
    FRadiationType = FirstRadiationType(r.RadiationSet);
    FArrayRadType = static_cast<TKPArrayRadTypes>(FirstOptionIndex(r.ArrayRadSet));
    FAsymHornType = r.AsymHornDefault;
    FSetupIDStr = FProtoSpeaker->Get_DefaultSetupIDStr();
    // a catalogue entry without a default reads 0: that is the first entry too
    FCoverageAngleIndex = std::max(FProtoSpeaker->Get_DefaultCoverageAngleIndex(), 1) - 1;
    // These two starting values follow from the cabinet type, not from a catalogue entry.
    if (FProtoSpeaker->FSingleSpeakerType == csp_Kd) FAxialRotationCabinet = 90;
    if (FProtoSpeaker->FSingleSpeakerType == csp_Wxm) FVertMountingType = kdm_Bottom;
}

// Null is accepted and clears the prototype and its identifier; an object of another class throws
// before a field changes. The other settings are not derived anew, so indices chosen for the
// previous prototype stay as they are.
void TKPSystemSingleSpeaker::Set_Prototype(TKPPrototype* aValue)
{
    CheckSystemChangeAllowed();
    auto* sp = dynamic_cast<TKPProtoSpeaker*>(aValue);
    if (aValue != nullptr && sp == nullptr) throw EInvalidCast();
    FProtoSpeaker = sp;
    FProtoTypeIDStr = sp != nullptr ? sp->Get_IDStr() : QString();
}

// Without a prototype the cabinet counts as standard, which leads the switches on the type into
// their default branch.
TKPSingleSpeakerTypes TKPSystemSingleSpeaker::Get_SingleSpeakerType() const
{
    return FProtoSpeaker != nullptr ? FProtoSpeaker->FSingleSpeakerType : csp_Standard;
}

// The K210 is left out although it uses the coverage index too; the methods concerned handle it as
// a case of its own.
bool TKPSystemSingleSpeaker::IsCoverageType() const
{
    const TKPSingleSpeakerTypes t = Get_SingleSpeakerType();
    return t == csp_Kd || t == csp_Coax || t == csp_Coverage;
}

// Null when there is no draw element or it is of another class, so callers have to test the
// result.
TKPDrawGL_SingleSpeakerArray* TKPSystemSingleSpeaker::Get_DrawSingle() const
{
    return dynamic_cast<TKPDrawGL_SingleSpeakerArray*>(Get_DrawElement());
}

TKPDrawGL_SingleSpeaker* TKPSystemSingleSpeaker::Get_DrawSpeaker() const
{
    const TKPDrawGL_SingleSpeakerArray* a = Get_DrawSingle();
    return a != nullptr ? a->Get_Speaker() : nullptr;
}

// ================================================================ stream

void TKPSystemSingleSpeaker::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
    // The writes below have to keep the order of the reads in StreamReader.
    S.WriteBegin(SingleSpeakerVersion);
    S.WriteZahl(FAxialRotationCabinet);
    S.WriteType(FRadiationType);
    S.WriteInt(FXPRIndex);
    S.WriteType(FAsymHornType);
    S.WriteString(FSetupIDStr);
    // Holds the place of the integer that StreamReader reads as reserved, which carried the
    // coverage index of a Kd up to version 11.
    S.WriteDummyBytes(4);
    S.WriteType(FIndividualCardioType);
    S.WriteInt(FCoverageAngleIndex);
    S.WriteType(FArrayRadType);
    S.WriteType(FVertMountingType);
    S.WriteType(FAxialRotType);
    S.WriteType(FCombiArrayType);
    S.WriteEnd();
}

void TKPSystemSingleSpeaker::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::StreamReader(S);
    const int32_t v = S.ReadBegin(SingleSpeakerVersion);
    S.ReadZahl(FAxialRotationCabinet, 2);
    // An infinite or undefined angle from the stream would spread into every later rotation, so it
    // becomes 0.
    if (!std::isfinite(FAxialRotationCabinet)) FAxialRotationCabinet = 0;
    // The bound passed for an enumeration is one past its last permitted value, here and in the
    // reads below.
    S.ReadEnum(FRadiationType, kprad_CardioAlt + 1, 3);
    S.ReadInt(FXPRIndex, 4);
    S.ReadEnum(FAsymHornType, ash_NarrowRight + 1, 5);
    // Streams before version 6 have no such string; reading one would shift every field after it.
    if (v >= 6) S.ReadString(FSetupIDStr);
    int32_t reserved = 0;
    S.ReadInt(reserved, 7);
    S.ReadEnum(FIndividualCardioType, inc_BA + 1, 8);
    S.ReadInt(FCoverageAngleIndex, 9);
    int32_t nestedH = 0, nestedV = 0;
    // Version 10 alone carries a nested block with two angles. It has to be read for every cabinet
    // type to reach the next field, though just the coverage type uses the angles.
    if (v == 10) {
        S.ReadBegin(1);
        S.ReadInt(nestedH);
        S.ReadInt(nestedV);
        S.ReadDummyBytes(4);
        S.ReadEnd();
    }
    S.ReadEnum(FArrayRadType, art_Broad + 1, 13);
    S.ReadEnum(FVertMountingType, kdm_Center + 1, 13);
    S.ReadEnum(FAxialRotType, gax_270 + 1, 14);
    S.ReadEnum(FCombiArrayType, cat_StackedCombi + 1, 15);
    S.ReadEnd();

    // The conversions below look angles up in the prototype, so without one the index stays as
    // read. They wait until ReadEnd, when the whole record has been consumed.
    if (FProtoSpeaker == nullptr) return;
    switch (FProtoSpeaker->FSingleSpeakerType) {
    case csp_Kd:
        // Up to version 11 a Kd kept its coverage index in the reserved integer, and the regular
        // field is overwritten with it.
        if (v <= 11) FCoverageAngleIndex = reserved;
        break;
    case csp_Coax:
        // In versions 9 and 10 the field held a code for a pair of angles, not an index. The code
        // is turned into angles and looked up in the prototype; an unknown code selects entry 0.
        if (v == 9 || v == 10) {
            TKPCoverageAngleRec rec;
            FCoverageAngleIndex = LegacyCoverageAngles(FCoverageAngleIndex, rec)
                                      ? FProtoSpeaker->CoverageAngleIndex_Find(rec)
                                      : 0;
        }
        break;
    case csp_Coverage:
        // The angles of the nested block replace the index that was read, once the prototype has
        // found the entry matching them.
        if (v == 10) {
            TKPCoverageAngleRec rec;
            SetCoverageAngles(nestedH, nestedV, rec);
            FCoverageAngleIndex = FProtoSpeaker->CoverageAngleIndex_Find(rec);
        }
        break;
    default: break;
    }
}

void TKPSystemSingleSpeaker::AfterLoadProject()
{
    // set up once, not loading (the item's after-load would set it up too)
    FSystemsAltBase.AfterLoad();
    Setup(false);
}

// ================================================================ set-up

void TKPSystemSingleSpeaker::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    TKPDrawGL_SingleSpeakerArray* draw = Get_DrawSingle();
    // The base set-up has run by now, even when there is no cabinet to configure.
    if (draw == nullptr || FProtoSpeaker == nullptr) return;
    TKPSetup* setup = FProtoSpeaker->Get_Setup(FSetupIDStr);
    const int32_t dirIndex = Get_DirIndex();
    auto coverageParam = [&](int32_t aIndex) {
        // The rig angle goes into a local record, which joins the prototype's coverage data with
        // this system's own position.
        TKPCoverageParamRec p = FProtoSpeaker->Get_CoverageParam(aIndex);
        p.TransferRigAngle = Get_Position().A.a;
        return p;
    };
    switch (FProtoSpeaker->FSingleSpeakerType) {
    case csp_Kd:
    case csp_Coax:
    case csp_Coverage:
        draw->Setup_Coverage(FProtoSpeaker, dirIndex, FRadiationType, FUserRadDirType,
                             coverageParam(FCoverageAngleIndex), ShowTopMarker, FIsDialog, FCombiArrayType,
                             FAxialRotType, setup);
        break;
    case csp_Wxm:
        draw->Setup_Wxm(FProtoSpeaker, dirIndex, FVertMountingType, ShowTopMarker, FCombiArrayType, FAxialRotType,
                        setup);
        break;
    case csp_K210:
        // A single K210 is set up like a coverage cabinet. In a combination it has its own set-up,
        // which takes neither radiation type nor axial rotation type.
        if (FCombiArrayType == cat_Single)
            draw->Setup_Coverage(FProtoSpeaker, FCoverageAngleIndex, FRadiationType, FUserRadDirType,
                                 coverageParam(FCoverageAngleIndex), ShowTopMarker, FIsDialog, FCombiArrayType,
                                 FAxialRotType, setup);
        else
            draw->Setup_K210(FProtoSpeaker, FCoverageAngleIndex, coverageParam(FCoverageAngleIndex), ShowTopMarker,
                             FIsDialog, FCombiArrayType, setup);
        break;
    case csp_V218:
        // The V218 gets fixed indices, an omni pattern and no individual cardio, whatever the
        // fields hold.
        draw->Setup_Simple(FProtoSpeaker, 0, 0, inc_FR, kprad_Omni, kpprd_Left, ShowTopMarker, FCombiArrayType,
                           FAxialRotType, setup);
        break;
    default:
        // FXPRIndex and the direction index are passed separately. They are equal for a prototype
        // with XPR or horizontal coverage; otherwise the direction index comes from the radiation
        // type.
        draw->Setup_Simple(FProtoSpeaker, FXPRIndex, dirIndex, FIndividualCardioType, FRadiationType,
                           FUserRadDirType, ShowTopMarker, FCombiArrayType, FAxialRotType, setup);
        break;
    }
}

// ================================================================ rotation and parameters

void TKPSystemSingleSpeaker::Set_AxialRotation(double aRotCabinet, int32_t aCoverageIndex)
{
    CheckSystemChangeAllowed();
    FAxialRotationCabinet = QuantizeAngle(aRotCabinet, axr_Continuous);
    FCoverageAngleIndex = aCoverageIndex;
}

// Adds the mounting turn to the free rotation without wrapping the result. With a rotation of 90,
// gax_90 gives 180 and gax_270 gives 0; with a rotation of 0, gax_270 gives -90.
void TKPSystemSingleSpeaker::Get_AxialRotation(double& aRotCabinet, double& aRotHorn, bool& aOnlyCab,
                                               bool& aOnlyHorn) const
{
    aRotCabinet = FAxialRotationCabinet;
    switch (FAxialRotType) {
    case gax_90: aRotCabinet += 90; break;
    case gax_180: aRotCabinet += 180; break;
    case gax_270: aRotCabinet -= 90; break;
    default: break;
    }
    // FAsymHornType counts only if the prototype offers asymmetric horns; otherwise the horn angle
    // is 0 whatever the field holds.
    aRotHorn = FProtoSpeaker != nullptr && !FProtoSpeaker->FRadiation.AsymHornSet.IsEmpty()
                   ? AxialRotationAngle(FAsymHornType)
                   : 0;
    aOnlyHorn = Get_SingleSpeakerType() == csp_Kd;
    aOnlyCab = false;
}

TKPAsymHornSet TKPSystemSingleSpeaker::Get_AsymHornSet() const
{
    return FProtoSpeaker != nullptr ? FProtoSpeaker->FRadiation.AsymHornSet : TKPAsymHornSet{};
}

void TKPSystemSingleSpeaker::Set_Param(double aRotation, TKPRadiationTypes aRadiationType, int32_t aXPRIndex,
                                       TKPIndividualCardioTypes aIndividualCardioType,
                                       TKPAsymHornTypes aAsymHornType, const QString& aSetupIDStr)
{
    CheckSystemChangeAllowed();
    // The prototype decides which steps the angle may take; without one axr_None applies.
    FAxialRotationCabinet =
        QuantizeAngle(aRotation, FProtoSpeaker != nullptr ? FProtoSpeaker->FAxialRotationType : axr_None);
    FRadiationType = aRadiationType;
    FXPRIndex = aXPRIndex;
    FIndividualCardioType = aIndividualCardioType;
    FAsymHornType = aAsymHornType;
    FSetupIDStr = aSetupIDStr;
}

// The variant for cabinets chosen by coverage index. It puts the radiation type back to omni and
// leaves the XPR index, individual cardio and horn type untouched.
void TKPSystemSingleSpeaker::Set_Param(double aRotation, int32_t aCoverageIndex, const QString& aSetupIDStr)
{
    CheckSystemChangeAllowed();
    FAxialRotationCabinet = QuantizeAngle(aRotation, axr_Continuous);
    FRadiationType = kprad_Omni;
    FCoverageAngleIndex = aCoverageIndex;
    FSetupIDStr = aSetupIDStr;
}

void TKPSystemSingleSpeaker::Get_Param(double& aRotation, TKPAxialRotationTypes& aAxialRotationType,
                                       TKPRadiationTypes& aRadiationType, int32_t& aXPRIndex,
                                       TKPIndividualCardioTypes& aIndividualCardioType,
                                       TKPAsymHornTypes& aAsymHornType)
{
    aAxialRotationType = FProtoSpeaker != nullptr ? FProtoSpeaker->FAxialRotationType : axr_None;
    // The quantized angle is written back, so this query can change the system. Field and returned
    // value then agree.
    FAxialRotationCabinet = QuantizeAngle(FAxialRotationCabinet, aAxialRotationType);
    aRotation = FAxialRotationCabinet;
    aRadiationType = FRadiationType;
    aXPRIndex = FXPRIndex;
    aIndividualCardioType = FIndividualCardioType;
    aAsymHornType = FAsymHornType;
}

void TKPSystemSingleSpeaker::Get_Param(double& aRotation, int32_t& aCoverageIndex)
{
    // Writes the quantized angle back as well, but with the continuous type whatever the prototype
    // specifies.
    FAxialRotationCabinet = QuantizeAngle(FAxialRotationCabinet, axr_Continuous);
    aRotation = FAxialRotationCabinet;
    aCoverageIndex = FCoverageAngleIndex;
}

THorizVertTypes TKPSystemSingleSpeaker::Get_HornCabRotType() const
{
    // Any rotation that is not zero after quantizing counts as vertical, not just a quarter turn.
    return QuantizeAngle(FAxialRotationCabinet, axr_Continuous) != 0 ? hv_Vert : hv_Horiz;
}

double TKPSystemSingleSpeaker::Get_CabHeight() const
{
    if (FProtoSpeaker == nullptr) return 0;
    // A quarter turn swaps height and width. Only the mounting type is considered here; the free
    // rotation angle has no influence.
    const bool quarter = FAxialRotType == gax_90 || FAxialRotType == gax_270;
    return quarter ? FProtoSpeaker->Get_Width() : FProtoSpeaker->Get_Height();
}

double TKPSystemSingleSpeaker::Get_CabWidth() const
{
    if (FProtoSpeaker == nullptr) return 0;
    const bool quarter = FAxialRotType == gax_90 || FAxialRotType == gax_270;
    return quarter ? FProtoSpeaker->Get_Height() : FProtoSpeaker->Get_Width();
}

// Selects the directivity data: the coverage index for the coverage types and the K210, 0 for the
// V218, FXPRIndex where the prototype has horizontal coverage or XPR, and otherwise a value
// derived from the radiation type.
int32_t TKPSystemSingleSpeaker::Get_DirIndex() const
{
    switch (Get_SingleSpeakerType()) {
    case csp_Kd:
    case csp_Coax:
    case csp_Coverage:
    case csp_K210: return FCoverageAngleIndex;
    case csp_V218: return 0;
    default: break;
    }
    if (FProtoSpeaker != nullptr && (FProtoSpeaker->Has_CoverageHorizArr() || FProtoSpeaker->Has_XPR()))
        return FXPRIndex;
    return RadiationTypeSign(FRadiationType);
}

bool TKPSystemSingleSpeaker::Has_IndividualCardio() const
{
    // The system's kind matters too: a system of another kind reports no individual cardio even if
    // its prototype has it.
    return FSystemType == kps_SingleSpeaker && FProtoSpeaker != nullptr && FProtoSpeaker->Has_IndividualCardio();
}

bool TKPSystemSingleSpeaker::Has_XPR() const { return FProtoSpeaker != nullptr && FProtoSpeaker->Has_XPR(); }

bool TKPSystemSingleSpeaker::Has_CoverageHorizArr() const
{
    return FProtoSpeaker != nullptr && FProtoSpeaker->Has_CoverageHorizArr();
}

bool TKPSystemSingleSpeaker::Get_CoverageAngleStrs(TChoiceItems& aStrings) const
{
    return FProtoSpeaker != nullptr && FProtoSpeaker->Get_CoverageAngleStrs(aStrings);
}

bool TKPSystemSingleSpeaker::IsMonitor() const { return FProtoSpeaker != nullptr && FProtoSpeaker->IsMonitor(); }

// ================================================================ lists and copies

TKPPrototype* TKPSystemSingleSpeaker::Get_Prototype_Base() const { return FProtoSpeaker; }

QString TKPSystemSingleSpeaker::Get_ProtoType_IDStr() const
{
    return FProtoSpeaker != nullptr ? FProtoSpeaker->Get_IDStr() : QString();
}

void TKPSystemSingleSpeaker::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    if (FProtoSpeaker == nullptr) return;
    // The tag goes up by one per call, while the list takes the prototype once. Three systems
    // sharing a prototype raise its tag by 3 for one entry, so a count read from it depends on the
    // tag's value beforehand.
    FProtoSpeaker->Set_Tag(FProtoSpeaker->Get_Tag() + 1);
    if (!aList.Contains(FProtoSpeaker)) aList.Add(FProtoSpeaker);
}

void TKPSystemSingleSpeaker::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    if (FProtoSpeaker == nullptr) return;
    auto item = std::make_unique<TKPEquipmentItem>(FProtoSpeaker->Get_NameStr(), 1);
    const TKPSingleSpeakerTypes t = FProtoSpeaker->FSingleSpeakerType;
    if (IsCoverageType()) {
        // With a single horn there is no choice to tell apart, and the parameter text stays empty.
        if (FProtoSpeaker->Get_NumCoverageHorns() > 1) {
            TKPCoverageAngleRec rec = FProtoSpeaker->Get_CoverageAngle(FCoverageAngleIndex);
            NormalizeCoverageAngles(rec);
            CoverageAnglesStr(rec, item->FParamStr);
        }
    } else if (t == csp_K210) {
        // The K210 is listed as a range from 0 to the chosen angles, unlike the fixed angles of
        // the coverage types.
        CoverageRangeStr(0, FProtoSpeaker->Get_CoverageAngle(FCoverageAngleIndex), item->FParamStr);
    } else if (t != csp_V218 && FProtoSpeaker->Has_XPR()) {
        item->FParamStr = FProtoSpeaker->Get_XPRStr(FXPRIndex);
    }
    // Ownership passes to the list, so the item can't be used after this.
    aList.Add(std::move(item));
}

void TKPSystemSingleSpeaker::Get_SetupsForPrinting(QStringList& aStrings) const
{
    if (FProtoSpeaker == nullptr || FSetupIDStr.isEmpty()) return;
    const TKPSetup* setup = FProtoSpeaker->Get_Setup(FSetupIDStr);
    // The identifier is compared again, ignoring case, so that a setup returned under another
    // identifier is not printed as the chosen one.
    if (setup != nullptr && setup->FSetupIdentifierStr.compare(FSetupIDStr, Qt::CaseInsensitive) == 0)
        aStrings.append(FProtoSpeaker->Get_NameStr() + QLatin1Char('=') + setup->Get_ListLegend_Verbose());
}

bool TKPSystemSingleSpeaker::Get_XPR(int32_t /*aIndex*/, QString& aStr1, QString& aStr2) const
{
    if (FProtoSpeaker == nullptr || !FProtoSpeaker->Has_XPR()) return false;
    // Two empty entries are prepared for the prototype to fill; a position left untouched gives an
    // empty string.
    QStringList strs{QString(), QString()};
    FProtoSpeaker->Get_XPRStrs(&strs);
    aStr1 = strs.value(0);
    aStr2 = strs.value(1);
    return true;
}

void TKPSystemSingleSpeaker::Assign_Properties(TKPSystemBase& aSource)
{
    TKPSystemBase::Assign_Properties(aSource);
    const auto* src = dynamic_cast<const TKPSystemSingleSpeaker*>(&aSource);
    // From a system of another class only the base properties are taken over.
    if (src == nullptr) return;
    FAxialRotationCabinet = src->FAxialRotationCabinet;
    FAxialRotType = src->FAxialRotType;
    FRadiationType = src->FRadiationType;
    FArrayRadType = src->FArrayRadType;
    FVertMountingType = src->FVertMountingType;
    FAsymHornType = src->FAsymHornType;
    FCombiArrayType = src->FCombiArrayType;
    FXPRIndex = src->FXPRIndex;
    FIndividualCardioType = src->FIndividualCardioType;
    // An index has meaning only within its own prototype, so the source's angles are looked up in
    // this one. If either prototype is missing, the present index stays. The setup identifier is
    // not copied here.
    if (FProtoSpeaker != nullptr && src->FProtoSpeaker != nullptr)
        FCoverageAngleIndex =
            FProtoSpeaker->CoverageAngleIndex_Search(src->FProtoSpeaker->Get_CoverageAngle(src->FCoverageAngleIndex));
}

// ================================================================ the pressure sum

bool TKPSystemSingleSpeaker::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                           TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                           TLynSPTypes /*aSPType*/, TLynVenueInterSectionVert* /*aVIS*/,
                                           TList* /*aInterSections*/, Complex& ap) const
{
    // Zeroed first, so every way out leaves a defined value. A mute that isn't ignored returns
    // false; a missing drawn speaker or a hidden point returns true with a pressure of 0.
    ap = Complex{0, 0};
    if (!aIgnoreMute && FElectronics.Mute) return false;
    const TKPDrawGL_SingleSpeaker* D = Get_DrawSpeaker();
    const TKPSingleSpeakerTypes type = Get_SingleSpeakerType();
    const int32_t n = D != nullptr ? D->Get_NumRadPoints() : 0;
    if (D != nullptr && FProtoSpeaker != nullptr && type != csp_NFB && n > 0) {
        // Obstruction is tested from this base point, and its factor applies to all radiation
        // points alike. If the base is hidden, the whole cabinet contributes nothing.
        const T3Vector B = D->Get_RadPointBase();
        const double g = AttenuationToAmpl(FElectronics.Attenuation);
        const double m = D->Get_Speaker_MaxAmplOnAxis1m();
        const double k = GetWaveNumber(af);
        const double phi = ElecDelayPhase(af, FElectronics);
        const auto* tris = static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList);
        const auto* edges = static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList);
        const auto* ownMesh = static_cast<const TVenueContours*>(aCurContourHandle);
        bool visible = true;
        const double o = ObstructionFactor(tris, edges, ownMesh, k, B, aP1, visible);
        const bool passive = !FElectronics.IsActiveXOver && HasActivePassive();
        // the term of one point at distance r (display units), without directivity
        auto term = [&](const T3Vector& R, double aAmpl) {
            // The distance is converted to metres before the limit, the air absorption, the 1 / r
            // decay and the phase use it; display units would upset all four.
            double r = LengthToSI(Distance3Vector(R, aP1));
            // Changes r itself and must come before the division, which would grow without bound
            // close to a radiation point.
            LimitMinDistance(r);
            const double a = aAmpl * AirAbsFactor(af, r) / r;
            // Distance and electronic delay both turn the phase backwards: with k = 2, r = 3 and
            // phi = 1 it is -7 radians.
            const double th = -k * r - phi;
            return Complex{a * std::cos(th), a * std::sin(th)};
        };
        if (visible && type == csp_Wxm) {
            // Gathers the factors shared by all sub-points, so the loops deal only with distance,
            // phase and weights. The directivity is read once for the cabinet, with index 0.
            const double A = o * g * D->Get_OnAxisFrequResponse(af, false, false) * m * PressureScaleBase *
                             D->Get_Directivity(af, aP1, 0, false, false);
            // the sub-points lie 7 mm apart in metres: the step in display units
            const T3Vector dir = Scale3Vector(D->Get_RadPointDir(), 1.0 / LengthToSI(1.0));
            Complex E[6];
            double sumAbs = 0;
            for (int32_t j = 0; j < 6; ++j) {
                E[j] = WxmElementFactor(j + 1, af);
                // The sum of the magnitudes normalizes the six weights. If each had magnitude 0.5
                // and all terms arrived in phase, the sum of 3 A divided by 3 would give A, the
                // amplitude of one full element.
                sumAbs += std::hypot(E[j].x, E[j].y);
            }
            const bool upsideDown = Get_MountingUpsideDown();
            // The test on sumAbs avoids dividing by zero; with all weights at zero the pressure
            // stays 0.
            for (int32_t i = 0; i < n && sumAbs > 0; ++i) {
                const T3Vector R = D->Get_RadPoint(i);
                Complex s{0, 0};
                for (int32_t j = 0; j < 6; ++j) {
                    const Complex t = ComplexMul(term(WxmRadPointOffset(j + 1, R, dir), A), E[j]);
                    s.x += t.x;
                    s.y += t.y;
                }
                // The array response counts positions along the column from 1 to n, and hanging
                // upside down reverses the count. With n = 4 the first radiation point is position
                // 4 upright and 1 upside down.
                const Complex w = WxmArrayResponse(upsideDown ? i + 1 : n - i, n, FArrayRadType, af);
                const Complex u = ComplexMul(s, w);
                ap.x += u.x / sumAbs;
                ap.y += u.y / sumAbs;
            }
            // Dividing by the number of points gives the mean, so the on-axis amplitude stands for
            // the whole cabinet and not for one radiation point.
            ap.x /= n;
            ap.y /= n;
        } else if (visible && type == csp_K210) {
            const double A = o * g * D->Get_OnAxisFrequResponse(af, false, passive) * m * PressureScaleBase;
            for (int32_t j = 0; j < n; ++j) {
                // The directivity is read inside the loop, because each point of the curved source
                // has its own; the other types read it once.
                const double dir = D->Get_Directivity_K210(af, j, FCoverageAngleIndex, aP1);
                const Complex t = term(D->Get_RadPoint(j), A * dir);
                ap.x += t.x;
                ap.y += t.y;
            }
            ap.x /= n;
            ap.y /= n;
        } else if (visible) {
            // These flags choose the response and directivity data: cardio follows the radiation
            // type, ib is a property of the prototype.
            const bool cardio = IsCardioRadiation(FRadiationType);
            const bool ib = FProtoSpeaker->IsInfiniteBaffle();
            // A complex factor, the same for every radiation point, that changes both amplitude
            // and phase of its term.
            const Complex C = IndividualCardioFactor(af, D->Get_IndividualCardio_Distance());
            const double x = FProtoSpeaker->Get_XPR_Ampl(FXPRIndex, af);
            const double A = o * g * x * D->Get_OnAxisFrequResponse(af, cardio, passive) * m * PressureScaleBase *
                             D->Get_Directivity(af, aP1, Get_DirIndex(), cardio, ib);
            for (int32_t j = 0; j < n; ++j) {
                const Complex t = ComplexMul(term(D->Get_RadPoint(j), A), C);
                ap.x += t.x;
                ap.y += t.y;
            }
            ap.x /= n;
            ap.y /= n;
        }
    }
    // Applied after the branches, so it holds for every cabinet type. The sign leaves the power of
    // this system alone unchanged but matters when its pressure is added to that of others.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    return true;
}
