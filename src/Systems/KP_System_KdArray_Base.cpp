/*
 * Turns one fixed stack configuration into a drawn stack, equipment and print lists, and a complex
 * sound pressure at a receiver. The constructor fetches the three member products from the array
 * product; each pointer may be null and is tested where it is used. Setters and the stream reader
 * only fill fields, and Setup then rebuilds the draw element from them. Calc_Pressure takes
 * radiation points and directivity from that draw element and the level from the array product, so
 * a changed configuration reaches the geometry only after another Setup. Speaker setups are looked
 * up by name on each use.
 */
#include "KP_System_KdArray_Base.h"

#include "HW_Utils.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "Systems_ResStr.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <cmath>

// The pressure differs from the line array's: one radiation point for the
// whole stack with the array product's level and balloon data per
// configuration, the frequency weighting of the level type, the air
// absorption for every level type, no line-of-sight test per point.

namespace {

// The reader uses the stored number to decide whether the sub's setup name is present, so a field
// appended to the block needs a higher version and a matching test there.
constexpr int32_t KdArrayBaseVersion = 5;

} // namespace

TKPSystemKdArrayBase::TKPSystemKdArrayBase(TKPSystemTypes aSystemType, TKPProtoKdArray* aProtoType)
    : TKPSystemBase(aSystemType, aProtoType), FPrototype_Array(aProtoType)
{
    // Without an array product the three member pointers stay null and both setup names stay
    // empty.
    if (FPrototype_Array != nullptr) {
        FPrototype_KD84 = FPrototype_Array->Get_ProtoType_Speaker(kda_Main);
        FPrototype_KD84L = FPrototype_Array->Get_ProtoType_Speaker(kda_Bass);
        FPrototype_KdSub = FPrototype_Array->Get_ProtoType_Speaker(kda_Sub);
    }
    Set_DrawElement(std::make_unique<TKPDrawGL_KdArray>(this));
    if (FPrototype_KD84 != nullptr) FSetupIDStr = FPrototype_KD84->Get_DefaultSetupIDStr();
    if (FPrototype_KdSub != nullptr) FSubSetupIDStr = FPrototype_KdSub->Get_DefaultSetupIDStr();
}

TKPDrawGL_KdArray* TKPSystemKdArrayBase::Get_DrawKdArray() const
{
    // The cast yields null when there is no draw element or it is of another kind, so callers test
    // the result before using it.
    return dynamic_cast<TKPDrawGL_KdArray*>(Get_DrawElement());
}

TKPPrototype* TKPSystemKdArrayBase::Get_Prototype_Base() const { return FPrototype_Array; }

QString TKPSystemKdArrayBase::Get_ProtoType_IDStr() const
{
    return FPrototype_Array != nullptr ? FPrototype_Array->Get_IDStr() : QString();
}

// ================================================================ properties

void TKPSystemKdArrayBase::Set_ConfigType(TKPKdArrayConfigTypes aValue)
{
    // The check comes before the first assignment, so a refused change leaves no half-updated
    // configuration. The other setters keep the same order.
    CheckSystemChangeAllowed();
    FConfigType = aValue;
    // These values are forced only at the moment the configuration is set. The other setters do
    // not look at the configuration, so a later Set_RadType1 or Set_MountingUpsideDown replaces
    // them; set the configuration first. The drawn stack follows at the next Setup.
    switch (aValue) {
    case kdc_KD84_2KD84L: FRadType1 = kdr_KD84N; break;
    case kdc_2KD84_2KD84L: FRadType2 = kdr_KD84N; break;
    case kdc_KD84_KDS:
        FMountingType = kdm_Bottom;
        FMountingUpsideDown = false;
        break;
    default: break;
    }
}

void TKPSystemKdArrayBase::Set_SetupIDStr(const QString& aValue)
{
    CheckSystemChangeAllowed();
    // FindSetup compares the whole identifier, so a stray blank at either end would make the setup
    // count as missing.
    FSetupIDStr = aValue.trimmed();
}

void TKPSystemKdArrayBase::Set_SubSetupIDStr(const QString& aValue)
{
    CheckSystemChangeAllowed();
    FSubSetupIDStr = aValue.trimmed();
}

void TKPSystemKdArrayBase::Set_RadType1(TKPKdArrayRadTypes aValue)
{
    CheckSystemChangeAllowed();
    FRadType1 = aValue;
}

void TKPSystemKdArrayBase::Set_RadType2(TKPKdArrayRadTypes aValue)
{
    CheckSystemChangeAllowed();
    FRadType2 = aValue;
}

void TKPSystemKdArrayBase::Set_MountingType(TKPVertTypes aValue)
{
    CheckSystemChangeAllowed();
    FMountingType = aValue;
}

void TKPSystemKdArrayBase::Set_MountingUpsideDown(bool aValue)
{
    CheckSystemChangeAllowed();
    FMountingUpsideDown = aValue;
}

int32_t TKPSystemKdArrayBase::Get_NumSpeakers() const { return KdArrayConfig_NumCabinets(FConfigType); }

QString TKPSystemKdArrayBase::Get_ConfigLabel() const { return KdArrayConfigStr(FConfigType, FMountingUpsideDown); }

// ================================================================ stream

void TKPSystemKdArrayBase::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(KdArrayBaseVersion);
    // The order of these writes is the file format and must match StreamReader line by line. The
    // sub's setup name stands last because only blocks from version 5 on hold it.
    S.WriteType(FConfigType);
    S.WriteType(FRadType1);
    S.WriteType(FMountingType);
    S.WriteString(FSetupIDStr);
    S.WriteBoolean(FMountingUpsideDown);
    S.WriteType(FRadType2);
    S.WriteString(FSubSetupIDStr);
    S.WriteEnd();
}

void TKPSystemKdArrayBase::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::StreamReader(S);
    const int32_t v = S.ReadBegin(KdArrayBaseVersion);
    S.ReadEnum(FConfigType, uint32_t(KdArrayConfigCount));
    S.ReadEnum(FRadType1, kdr_KD84N + 1);
    S.ReadEnum(FMountingType, kdm_Center + 1);
    S.ReadString(FSetupIDStr);
    S.ReadBoolean(FMountingUpsideDown, 2);
    S.ReadEnum(FRadType2, kdr_KD84N + 1, 3);
    // For an older block the name is not touched, so the sub's default setup chosen in the
    // constructor remains.
    if (v >= 5) S.ReadString(FSubSetupIDStr);
    S.ReadEnd();
    // The first variant is repaired before the second, because the second may copy it. If both
    // were read as none, both end as kdr_KD84B; in the opposite order the second would stay none.
    if (FRadType1 == kdr_None) FRadType1 = kdr_KD84B;
    if (FRadType2 == kdr_None) FRadType2 = FRadType1;
}

void TKPSystemKdArrayBase::AfterLoadProject()
{
    FSystemsAltBase.AfterLoad();
    // Reading only fills fields, so the stack is built here from the loaded values.
    Setup(false);
}

// ================================================================ set-up

void TKPSystemKdArrayBase::Setup(bool)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(false);
    TKPDrawGL_KdArray* draw = Get_DrawKdArray();
    if (draw == nullptr) return;
    // The draw element is emptied and rebuilt as a whole from the five current settings; it is not
    // updated piece by piece.
    draw->Clear();
    draw->Setup(FConfigType, FRadType1, FRadType2, FMountingType, FMountingUpsideDown);
}

void TKPSystemKdArrayBase::Reset_RadBeamParams()
{
    if (TKPDrawGL_KdArray* draw = Get_DrawKdArray()) draw->Reset_RadBeamParams();
}

void TKPSystemKdArrayBase::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                         const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemBase::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    // Assigned after the base call and directly, without the setters. The drawn stack is not
    // rebuilt afterwards, so Setup has to follow.
    FConfigType = kdc_KD84_KD84L;
    FRadType1 = kdr_KD84N;
    FRadType2 = kdr_KD84N;
    FMountingType = kdm_Top;
}

void TKPSystemKdArrayBase::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemBase::Assign_Prototypes(Source, KeepID);
}

// ================================================================ lists and printing

void TKPSystemKdArrayBase::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    int32_t n[3] = {0, 0, 0};
    KdArrayConfig_Counts(FConfigType, n[0], n[1], n[2]);
    // The order must match the three counts filled above: KD84, KD84L, sub. The same pairing is
    // used for the equipment items.
    TKPProtoSpeaker* protos[3] = {FPrototype_KD84, FPrototype_KD84L, FPrototype_KdSub};
    for (int32_t i = 0; i < 3; ++i) {
        if (n[i] <= 0 || protos[i] == nullptr) continue;
        // The tag adds up the quantity over all systems visited, while the product is listed once.
        // Two systems with two KD84L each raise its tag by 4 but give one list entry.
        protos[i]->Set_Tag(protos[i]->Get_Tag() + n[i]);
        if (!aList.Contains(protos[i])) aList.Add(protos[i]);
    }
}

void TKPSystemKdArrayBase::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    int32_t n[3] = {0, 0, 0};
    KdArrayConfig_Counts(FConfigType, n[0], n[1], n[2]);
    const TKPProtoSpeaker* protos[3] = {FPrototype_KD84, FPrototype_KD84L, FPrototype_KdSub};
    // Here the quantity goes into a new item and the product's tag is left alone. Members with a
    // count of 0 or without a product give no item.
    for (int32_t i = 0; i < 3; ++i)
        if (n[i] > 0 && protos[i] != nullptr)
            aList.Add(std::make_unique<TKPEquipmentItem>(protos[i]->Get_NameStr(), n[i]));
}

const TKPSetup* TKPSystemKdArrayBase::FindSetup(const TKPProtoSpeaker* aSpeaker, const QString& aSetupIDStr)
{
    if (aSpeaker == nullptr || aSetupIDStr.isEmpty()) return nullptr;
    const TKPSetup* s = aSpeaker->Get_Setup(aSetupIDStr);
    // Get_Setup can answer with the speaker's default when the name is unknown, so the identifier
    // is compared again, ignoring case. A substitute is reported as null and is neither printed
    // nor applied as if it had been chosen.
    return s != nullptr && s->FSetupIdentifierStr.compare(aSetupIDStr, Qt::CaseInsensitive) == 0 ? s : nullptr;
}

void TKPSystemKdArrayBase::Get_SetupsForPrinting(QStringList& aStrings) const
{
    if (const TKPSetup* s = FindSetup(FPrototype_KD84, FSetupIDStr))
        aStrings.append(Format(ResStr(SysStr::SKdPrintCrossOver), {s->Get_ListLegend_Verbose()}));
    if (FConfigType == kdc_KD84_KDS)
        if (const TKPSetup* s = FindSetup(FPrototype_KdSub, FSubSetupIDStr))
            aStrings.append(Format(ResStr(SysStr::SKdPrintCrossOverSub), {s->Get_ListLegend_Verbose()}));
}

void TKPSystemKdArrayBase::Get_InfoForPrinting(QStringList& aStrings) const
{
    aStrings.append(Format(ResStr(SysStr::SPrintConfiguration), {Get_ConfigLabel()}));
    aStrings.append(Format(ResStr(SysStr::SPrintQtySpeakers), {Get_NumSpeakers()}));
    if (FMountingUpsideDown) aStrings.append(ResStr(SysStr::SKdPrintReverse));
    aStrings.append(Format(ResStr(SysStr::SPrintRadiation),
                           {KdArrayConfigInfoStr(FConfigType, FRadType1, FRadType2, FMountingUpsideDown)}));
    // A value past kdm_Center falls back to the text for kdm_Top, which keeps the index inside the
    // table.
    aStrings.append(Format(ResStr(SysStr::SPrintMounting),
                           {ResStr(VertTypeStrs[FMountingType <= kdm_Center ? FMountingType : kdm_Top])}));
}

void TKPSystemKdArrayBase::Debug_Output_Prototypes(QStringList& aStrings) const
{
    if (FPrototype_Array != nullptr) FPrototype_Array->Debug_Output_Prototypes(aStrings);
}

// ================================================================ the pressure sum

double TKPSystemKdArrayBase::Get_SetupAmplitude(double f, bool aSub) const
{
    const TKPSetup* s = aSub ? FindSetup(FPrototype_KdSub, FSubSetupIDStr) : FindSetup(FPrototype_KD84, FSetupIDStr);
    // A factor of 1 leaves the level as it is, so a missing or invalid setup does not silence the
    // stack.
    return s != nullptr && s->FIsValid ? s->Calc_Amplitude(f) : 1.0;
}

double TKPSystemKdArrayBase::Get_ConfigAmplitude(double f) const
{
    // The unsigned comparison rejects negative values as well, since they turn into very large
    // ones. The result 0 makes Calc_Pressure stop early.
    if (FPrototype_Array == nullptr || uint32_t(FConfigType) >= uint32_t(KdArrayConfigCount)) return 0;
    // The level correction is in decibels and becomes an amplitude factor: 0 dB gives 1, -6 dB
    // about 0.5, 20 dB gives 10.
    return FPrototype_Array->Get_MaxAmplOnAxis1m(FConfigType) *
           std::pow(10.0, FPrototype_Array->Get_Levels_Eq(f, FConfigType) / 20.0);
}

bool TKPSystemKdArrayBase::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                         TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                         TLynSPTypes aSPType, TLynVenueInterSectionVert* /*aVIS*/,
                                         TList* /*aInterSections*/, Complex& ap) const
{
    // Cleared first, so every early return leaves a zero pressure. Only a muted system returns
    // false; a system that merely contributes nothing returns true.
    ap = Complex{0, 0};
    if (!aIgnoreMute && FElectronics.Mute) return false;
    const TKPDrawGL_KdArray* draw = Get_DrawKdArray();
    const TKPDrawGL_KdArray_Speaker* main = draw != nullptr ? draw->Get_RadPointSpeaker() : nullptr;
    if (main == nullptr || FBallonType != kdb_Far) return true;
    const double mL = Get_ConfigAmplitude(af);
    if (mL == 0) return true;
    const T3Vector Rm = main->Get_RadPointBase();
    const double k = GetWaveNumber(af);
    bool visible = true;
    // The obstruction is worked out once, from the main radiation point, and its factor goes into
    // the common part. The sub's term therefore shares it, and both terms drop out when the main
    // point is hidden.
    const double o = ObstructionFactor(static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList),
                                       static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList),
                                       static_cast<const TVenueContours*>(aCurContourHandle), k, Rm, aP1, visible);
    if (!visible) return true;
    const double common = AttenuationToAmpl(FElectronics.Attenuation) *
                          GetSPLWeighting(FrequWeightingType(aSPType), af) * o * mL * PressureScaleBase;
    const double phi = ElecDelayPhase(af, FElectronics);
    auto add = [&](const T3Vector& R, double aAmpl) {
        double r = LengthToSI(Distance3Vector(R, aP1));
        // The distance is limited before the division, so a receiver at or very near the radiation
        // point does not give an unbounded amplitude. Farther out the 1/r law holds: from 10 to 20
        // the amplitude halves, before air absorption.
        LimitMinDistance(r);
        const double a = aAmpl * AirAbsFactor(af, r) / r;
        // Travel distance and electronic delay both turn the phase backwards. One wavelength more
        // distance changes k * r by 2 pi, so the term comes back to the same phase.
        const double th = -k * r - phi;
        ap.x += a * std::cos(th);
        ap.y += a * std::sin(th);
    };
    // Each term has its own setup, directivity and distance. They are added as complex numbers, so
    // main and sub can reinforce or cancel each other.
    add(Rm, common * Get_SetupAmplitude(af, false) * draw->Get_Directivity(af, Rm, aP1));
    if (FConfigType == kdc_KD84_KDS)
        if (const TKPDrawGL_KdArray_Speaker* sub = draw->Get_SubSpeaker())
            add(sub->Get_RadPointBase(), common * Get_SetupAmplitude(af, true) * draw->Get_Directivity_Sub(af, aP1));
    // Negating both parts turns the phase by 180 degrees. Done after the sum, it leaves the
    // relation between main and sub unchanged.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    return true;
}
