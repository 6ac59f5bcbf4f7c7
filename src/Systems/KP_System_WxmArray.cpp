/*
 * Models a column array built from 8-, 16- and 24-element cabinets of one array product and sums
 * its complex pressure at a point. FConfigType decides which of the three speakers and setup IDs
 * are in use, while the IDs of the other sizes are kept. The setters store values without
 * redrawing; Setup resolves the IDs to setups and hands everything to the drawn array.
 * Calc_Pressure works on the drawn cabinets but reads FArrayRadType directly from the system, so
 * Setup should follow a change before pressures are calculated, or the two can disagree.
 */
#include "KP_System_WxmArray.h"

#include "KP_Prototype_Items.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "Systems_ResStr.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <cmath>

// The pressure sum differs from the line array's: no per-cabinet mutes, no
// device factor, no line-of-sight test per point, no frequency weighting
// for any level type and the air absorption for every one. The six
// sub-points of an element lie along the third axis of the cabinet's
// radiation frame, 7 mm apart in metres whatever the display unit; the
// element number of the column's response counts from its far end.

namespace {

// Version 2 added the setup IDs of the 16- and 24-element cabinets; StreamReader tests for it.
constexpr int32_t WxmArrayVersion = 2;

/// The gap between two columns side by side, metres.
constexpr double WxmSideBySideGap = 0.01;

} // namespace

TKPSystemWxmArray::TKPSystemWxmArray(TKPProtoWxmArray* aProtoType)
    : TKPSystemBase(kps_WxmArray, aProtoType), FPrototype_Array(aProtoType)
{
    if (FPrototype_Array != nullptr) {
        // Each lookup may yield null, as may the array itself, so later uses of these pointers
        // test them one by one.
        FPrototype_Wxm8 = FPrototype_Array->Get_ProtoType_Speaker(8);
        FPrototype_Wxm16 = FPrototype_Array->Get_ProtoType_Speaker(16);
        FPrototype_Wxm24 = FPrototype_Array->Get_ProtoType_Speaker(24);
    }
    // Each size starts with the default setup of its own speaker; without that speaker the ID
    // stays empty.
    if (FPrototype_Wxm8 != nullptr) FSetupIDStr8 = FPrototype_Wxm8->Get_DefaultSetupIDStr();
    if (FPrototype_Wxm16 != nullptr) FSetupIDStr16 = FPrototype_Wxm16->Get_DefaultSetupIDStr();
    if (FPrototype_Wxm24 != nullptr) FSetupIDStr24 = FPrototype_Wxm24->Get_DefaultSetupIDStr();
    Set_DrawElement(std::make_unique<TKPDrawGL_WxmArray>(this));
}

TKPSystemWxmArray::~TKPSystemWxmArray() = default;

TKPDrawGL_WxmArray* TKPSystemWxmArray::Get_DrawWxmArray() const
{
    return dynamic_cast<TKPDrawGL_WxmArray*>(Get_DrawElement());
}

TKPProtoSpeaker* TKPSystemWxmArray::Get_Prototype_Speaker(int32_t aElements) const
{
    // Takes an element count, not a configuration size: the combined code 1624 gives null, so the
    // 16 and the 24 have to be asked for separately.
    switch (aElements) {
    case 8: return FPrototype_Wxm8;
    case 16: return FPrototype_Wxm16;
    case 24: return FPrototype_Wxm24;
    default: return nullptr;
    }
}

void TKPSystemWxmArray::Set_ConfigType(TKPWxmArrayConfigTypes aValue)
{
    // The check comes before the assignment in each setter, so it sees the system still unchanged.
    // The drawn array keeps its old configuration until Setup runs.
    CheckSystemChangeAllowed();
    FConfigType = aValue;
}

void TKPSystemWxmArray::Set_ArrayRadType(TKPArrayRadTypes aValue)
{
    CheckSystemChangeAllowed();
    // Takes effect in Calc_Pressure at once, through the column response, but in the drawn array
    // only after the next Setup.
    FArrayRadType = aValue;
}

void TKPSystemWxmArray::Set_MountingType(TKPVertTypes aValue)
{
    CheckSystemChangeAllowed();
    FMountingType = aValue;
}

// ================================================================ stream

void TKPSystemWxmArray::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(WxmArrayVersion);
    S.WriteType(FConfigType);
    S.WriteType(FArrayRadType);
    S.WriteType(FMountingType);
    // All three IDs are written whatever the configuration, so the choice for a size not in use
    // survives saving and loading.
    S.WriteString(FSetupIDStr8);
    S.WriteString(FSetupIDStr16);
    S.WriteString(FSetupIDStr24);
    S.WriteEnd();
}

void TKPSystemWxmArray::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::StreamReader(S);
    const int32_t v = S.ReadBegin(WxmArrayVersion);
    // The bounds passed here are the last enumerator plus one, so an enumerator added behind the
    // last one needs its bound changed too.
    S.ReadEnum(FConfigType, wxmc_1624sta + 1, 1);
    S.ReadEnum(FArrayRadType, art_Broad + 1, 1);
    S.ReadEnum(FMountingType, kdm_Center + 1, 1);
    S.ReadString(FSetupIDStr8, 1);
    // an older block keeps the IDs the system has
    if (v >= 2) {
        S.ReadString(FSetupIDStr16);
        S.ReadString(FSetupIDStr24);
    }
    S.ReadEnd();
}

void TKPSystemWxmArray::AfterLoadProject()
{
    FSystemsAltBase.AfterLoad();
    // Fills an empty ID with the speaker's default. An ID that is present but names no setup of
    // the speaker is left alone and later resolves to null in NamedSetup.
    const auto defaultIf = [](QString& aID, const TKPProtoSpeaker* aSpeaker) {
        if (aID.isEmpty() && aSpeaker != nullptr) aID = aSpeaker->Get_DefaultSetupIDStr();
    };
    defaultIf(FSetupIDStr8, FPrototype_Wxm8);
    defaultIf(FSetupIDStr16, FPrototype_Wxm16);
    defaultIf(FSetupIDStr24, FPrototype_Wxm24);
    // Must come after the defaults are filled in, because Setup resolves the IDs to setups.
    Setup(false);
}

// ================================================================ set-up

TKPSetup* TKPSystemWxmArray::NamedSetup(const TKPProtoSpeaker* aSpeaker, const QString& aID)
{
    if (aSpeaker == nullptr) return nullptr;
    TKPSetup* setup = aSpeaker->Get_Setup(aID);
    // Get_Setup's result counts only if its identifier equals the wanted ID, ignoring case.
    // Callers thus get the named setup or null, not a substitute.
    if (setup != nullptr && setup->FSetupIdentifierStr.compare(aID, Qt::CaseInsensitive) != 0) return nullptr;
    return setup;
}

void TKPSystemWxmArray::Get_ConfigSetups(TKPSetup*& aSetup1, TKPSetup*& aSetup2) const
{
    // Both results are cleared first, so an unused slot or an unknown size leaves null and not the
    // caller's old pointer.
    aSetup1 = aSetup2 = nullptr;
    const int32_t size = WxmArrayConfig_Size(FConfigType);
    switch (size) {
    case 8: aSetup1 = NamedSetup(FPrototype_Wxm8, FSetupIDStr8); break;
    case 16: aSetup1 = NamedSetup(FPrototype_Wxm16, FSetupIDStr16); break;
    case 24: aSetup1 = NamedSetup(FPrototype_Wxm24, FSetupIDStr24); break;
    // In the mixed configuration the first result belongs to the 16-element cabinet and the second
    // to the 24-element one. Get_SetupIDStrs, Set_SetupIDStr and the printed texts rely on the
    // same order.
    case 1624:
        aSetup1 = NamedSetup(FPrototype_Wxm16, FSetupIDStr16);
        aSetup2 = NamedSetup(FPrototype_Wxm24, FSetupIDStr24);
        break;
    default: break;
    }
}

void TKPSystemWxmArray::Get_SetupIDStrs(QString& aSetupStr1, QString& aSetupStr2) const
{
    // Returns the stored IDs without resolving them, so an ID is reported here even when
    // Get_ConfigSetups finds no setup for it.
    aSetupStr1.clear();
    aSetupStr2.clear();
    switch (WxmArrayConfig_Size(FConfigType)) {
    case 8: aSetupStr1 = FSetupIDStr8; break;
    case 16: aSetupStr1 = FSetupIDStr16; break;
    case 24: aSetupStr1 = FSetupIDStr24; break;
    case 1624:
        aSetupStr1 = FSetupIDStr16;
        aSetupStr2 = FSetupIDStr24;
        break;
    default: break;
    }
}

void TKPSystemWxmArray::Set_SetupIDStr(int32_t aItem, const QString& aSetupStr)
{
    CheckSystemChangeAllowed();
    // The current configuration selects the ID to change, so FConfigType has to be set first. With
    // a single size aItem is ignored; in the mixed one 1 means the 16-element cabinet, 2 the
    // 24-element one, and other values change nothing.
    switch (WxmArrayConfig_Size(FConfigType)) {
    case 8: FSetupIDStr8 = aSetupStr; break;
    case 16: FSetupIDStr16 = aSetupStr; break;
    case 24: FSetupIDStr24 = aSetupStr; break;
    case 1624:
        if (aItem == 1) FSetupIDStr16 = aSetupStr;
        else if (aItem == 2) FSetupIDStr24 = aSetupStr;
        break;
    default: break;
    }
}

void TKPSystemWxmArray::Setup(bool /*aIsLoading*/)
{
    CheckSystemChangeAllowed();
    // The base is told false even during loading, since the loading flag is ignored here.
    TKPSystemBase::Setup(false);
    TKPDrawGL_WxmArray* draw = Get_DrawWxmArray();
    if (draw == nullptr) return;
    TKPSetup *setup1 = nullptr, *setup2 = nullptr;
    Get_ConfigSetups(setup1, setup2);
    // the gap is a length in metres: in the display unit here
    const double width = FPrototype_Array != nullptr ? FPrototype_Array->Get_Width() : 0;
    // LengthToSI(1.0) is the number of metres in one display unit. With a unit of 0.3048 m the gap
    // of 0.01 m becomes about 0.0328 units, which can then be added to the width.
    const double sbs = width + WxmSideBySideGap / LengthToSI(1.0);
    draw->Setup(FConfigType, FArrayRadType, FMountingType, sbs, setup1, setup2);
}

void TKPSystemWxmArray::Reset_RadBeamParams()
{
    if (TKPDrawGL_WxmArray* draw = Get_DrawWxmArray()) draw->Reset_RadBeamParams();
}

TKPPrototype* TKPSystemWxmArray::Get_Prototype_Base() const { return FPrototype_Array; }

void TKPSystemWxmArray::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemBase::Assign_Prototypes(Source, KeepID);
    // The array product passes the assignment on only between two different array products.
    // Systems that share one product, or a source of another kind, need nothing beyond the base's
    // work.
    if (const auto* src = dynamic_cast<const TKPSystemWxmArray*>(&Source);
        src != nullptr && src->FPrototype_Array != nullptr && FPrototype_Array != nullptr &&
        src->FPrototype_Array != FPrototype_Array)
        FPrototype_Array->Assign_Prototypes(*src->FPrototype_Array, KeepID);
}

void TKPSystemWxmArray::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                      const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    QString name = aNameStr;
    // Every occurrence of a size suffix is removed, so a name such as Column-16 becomes Column and
    // stays valid when another configuration is chosen later.
    name.remove(QStringLiteral("-8"));
    name.remove(QStringLiteral("-16"));
    name.remove(QStringLiteral("-24"));
    TKPSystemBase::Build_Default(name, aSelSpeakerPrototype, aDefSpeakerSetting);
    const auto* sp = dynamic_cast<const TKPProtoSpeaker*>(aSelSpeakerPrototype);
    const int32_t elements = sp != nullptr ? sp->FSpeakerTypeParam : 0;
    // Any count other than 16 or 24 selects the 8-element configuration, including the 0 used when
    // the selection is null or not a speaker.
    FConfigType = elements == 16 ? wxmc_16 : elements == 24 ? wxmc_24 : wxmc_8;
    FArrayRadType = art_Broad;
    FMountingType = kdm_Bottom;
    // Configuration, radiation and mounting must be set by now, as Setup passes them to the drawn
    // array.
    Setup(false);
}

QString TKPSystemWxmArray::Get_ProtoType_IDStr() const
{
    return FPrototype_Array != nullptr ? FPrototype_Array->Get_IDStr() : QString();
}

// ================================================================ lists and texts

void TKPSystemWxmArray::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    int32_t counts[3] = {0, 0, 0};
    // The counts come back in the order 8, 16, 24, and the speakers table below must keep that
    // order because both share one index.
    WxmArrayConfig_Counts(FConfigType, counts[0], counts[1], counts[2]);
    TKPProtoSpeaker* const speakers[3] = {FPrototype_Wxm8, FPrototype_Wxm16, FPrototype_Wxm24};
    for (int32_t i = 0; i < 3; ++i) {
        if (counts[i] <= 0 || speakers[i] == nullptr) continue;
        // Adds to the tag instead of setting it, so quantities accumulate over several systems: a
        // tag of 3 and a count of 2 give 5. The list still holds each speaker once.
        speakers[i]->Set_Tag(speakers[i]->Get_Tag() + counts[i]);
        if (!aList.Contains(speakers[i])) aList.Add(speakers[i]);
    }
}

void TKPSystemWxmArray::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    int32_t counts[3] = {0, 0, 0};
    // Creates one item per cabinet size in use and leaves the speakers' tags untouched.
    WxmArrayConfig_Counts(FConfigType, counts[0], counts[1], counts[2]);
    const TKPProtoSpeaker* const speakers[3] = {FPrototype_Wxm8, FPrototype_Wxm16, FPrototype_Wxm24};
    for (int32_t i = 0; i < 3; ++i)
        if (counts[i] > 0 && speakers[i] != nullptr)
            aList.Add(std::make_unique<TKPEquipmentItem>(speakers[i]->Get_NameStr(), counts[i]));
}

void TKPSystemWxmArray::Get_SetupsForPrinting(QStringList& aStrings) const
{
    TKPSetup *setup1 = nullptr, *setup2 = nullptr;
    Get_ConfigSetups(setup1, setup2);
    // The mixed configuration labels its setups as bottom (16 elements) and top (24 elements). A
    // setup that could not be resolved is left out.
    if (WxmArrayConfig_Size(FConfigType) == 1624) {
        if (setup1 != nullptr)
            aStrings.append(Format(ResStr(SysStr::SWxmSetupBottom), {setup1->Get_ListLegend_Verbose()}));
        if (setup2 != nullptr)
            aStrings.append(Format(ResStr(SysStr::SWxmSetupTop), {setup2->Get_ListLegend_Verbose()}));
    } else if (setup1 != nullptr) {
        aStrings.append(Format(ResStr(SysStr::SWxmSetup), {setup1->Get_ListLegend_Verbose()}));
    }
}

QString TKPSystemWxmArray::Get_ConfigLabel() const { return WxmArrayConfigStr(FConfigType, false); }

void TKPSystemWxmArray::Get_InfoForPrinting(QStringList& aStrings) const
{
    // The index is checked against the table first; a mounting type beyond its end prints as empty
    // text.
    const QString mounting = FMountingType < VertTypeStrs.size() ? ResStr(VertTypeStrs[FMountingType]) : QString();
    aStrings.append(Format(ResStr(SysStr::SPrintConfiguration), {WxmArrayConfigStr(FConfigType, true)}));
    aStrings.append(Format(ResStr(SysStr::SPrintQtySpeakers), {Get_NumSpeakers()}));
    aStrings.append(Format(ResStr(SysStr::SPrintMounting), {mounting}));
    aStrings.append(Format(ResStr(SysStr::SPrintRadiation), {WxmArrayPartStr(FConfigType, FArrayRadType, true)}));
}

void TKPSystemWxmArray::Debug_Output_Prototypes(QStringList& aStrings) const
{
    if (FPrototype_Array != nullptr) FPrototype_Array->Debug_Output_Prototypes(aStrings);
}

// ================================================================ the pressure sum

bool TKPSystemWxmArray::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                      TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                      TLynSPTypes /*aSPType*/, TLynVenueInterSectionVert* /*aVIS*/,
                                      TList* /*aInterSections*/, Complex& ap) const
{
    ap = Complex{0, 0};
    // A mute leaves the pressure at zero and returns false, so the caller can tell it from an
    // evaluated system whose sum is zero.
    if (!aIgnoreMute && FElectronics.Mute) return false;
    const TKPDrawGL_WxmArray* draw = Get_DrawWxmArray();
    if (draw != nullptr) {
        const double g = AttenuationToAmpl(FElectronics.Attenuation);
        const double k = GetWaveNumber(af);
        const double phi = ElecDelayPhase(af, FElectronics);
        const auto* tris = static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList);
        const auto* edges = static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList);
        const auto* ownMesh = static_cast<const TVenueContours*>(aCurContourHandle);
        Complex W[6];
        double sumAbs = 0;
        for (int32_t s = 0; s < 6; ++s) {
            // The six sub-point factors depend on frequency alone, so they are computed once for
            // all cabinets. The sum of their magnitudes later normalises each element.
            W[s] = WxmElementFactor(s + 1, af);
            sumAbs += std::hypot(W[s].x, W[s].y);
        }
        // the sub-point offsets are metres: one metre in the display unit
        const double metre = 1.0 / LengthToSI(1.0);
        // The test on sumAbs skips all cabinets when every factor is zero, which would otherwise
        // mean a division by zero below.
        for (int32_t i = 0; i < draw->Get_NumDrawSpeakers() && sumAbs > 0; ++i) {
            const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
            const int32_t n = D != nullptr ? D->Get_NumRadPoints() : 0;
            if (n <= 0) continue;
            const T3Vector B = D->Get_RadPointBase();
            bool visible = true;
            // One test from the cabinet's base point covers the whole column; a cabinet reported
            // as not visible adds nothing.
            const double o = ObstructionFactor(tris, edges, ownMesh, k, B, aP1, visible);
            if (!visible) continue;
            // Scaling the axis by one metre in display units lets the offsets be given in metres:
            // with a unit of 0.3048 m, 7 mm becomes about 0.023 units.
            const T3Vector v = Scale3Vector(D->Get_RadNormal().P3, metre);
            // Directivity and on-axis response are taken once per cabinet. Differences between its
            // elements come from distance, air absorption, the sub-point factors and the column
            // response.
            const double A = o * g * D->Get_OnAxisFrequResponse(af, false, false) * D->Get_Speaker_MaxAmplOnAxis1m() *
                             PressureScaleBase * D->Get_Directivity(af, aP1, 0, false, false);
            Complex cab{0, 0};
            for (int32_t j = 0; j < n; ++j) {
                const T3Vector R = D->Get_RadPoint(j);
                Complex pt{0, 0};
                for (int32_t s = 0; s < 6; ++s) {
                    // The offset point is in display units, and only the resulting distance is
                    // converted to metres. It must be limited before the division by r.
                    double r = LengthToSI(Distance3Vector(WxmRadPointOffset(s + 1, R, v), aP1));
                    LimitMinDistance(r);
                    const double a = A * AirAbsFactor(af, r) / r;
                    const double th = -k * r - phi;
                    // The complex product multiplies the amplitude by the factor's magnitude and
                    // adds the factor's phase to th.
                    const Complex t = ComplexMul(Complex{a * std::cos(th), a * std::sin(th)}, W[s]);
                    pt.x += t.x;
                    pt.y += t.y;
                }
                // The index is reversed to match the response's numbering: with n = 16, j = 0 asks
                // for element 16 and j = 15 for element 1.
                const Complex e = ComplexMul(pt, WxmArrayResponse(n - j, n, FArrayRadType, af));
                // Six in-phase contributions of amplitude a with factors of magnitude 1 sum to 6a,
                // and dividing by sumAbs = 6 gives a again.
                cab.x += e.x / sumAbs;
                cab.y += e.y / sumAbs;
            }
            // Averaging over the elements keeps the level independent of n, so 8 equal in-phase
            // elements of amplitude a give a and not 8a. The cabinets themselves are summed, so
            // two such columns give 2a.
            ap.x += cab.x / n;
            ap.y += cab.y / n;
        }
    }
    // Polarity is applied once to the total, after all cabinets have been added with their phases.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    return true;
}
