/*
 * Keeps a fan of identical cabinets as four values: number, angle, XPR index and setup ID. Setup
 * turns them into a drawn fan, and Calc_Pressure sums over that fan rather than over the stored
 * number. A change of the values therefore reaches the geometry only after the next Setup. The
 * speaker, its limits and its allowed angles are looked up in the product each time, and the
 * methods cope with a product that has no speaker member.
 */
#include "KP_System_LynArray_Horiz.h"

#include "HW_Utils.h"
#include "KP_DrawGL_FanArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t LynHorizArrayVersion = 3;

} // namespace

TKPSystemLynArray_Horiz::TKPSystemLynArray_Horiz(TKPProtoLynArray* aPrototype)
    : TKPSystemBase(kps_LynHorizArray, aPrototype), FPrototype(aPrototype)
{
    Set_DrawElement(std::make_unique<TKPDrawGL_LynHorizArray>(this));
    if (const TKPProtoSpeaker* sp = Get_Prototype_Speaker()) FSetupIDStr = sp->Get_DefaultSetupIDStr();
}

TKPSystemLynArray_Horiz::~TKPSystemLynArray_Horiz() = default;

TKPProtoLynArrayItem* TKPSystemLynArray_Horiz::Get_SpeakerItem() const
{
    return FPrototype != nullptr ? FPrototype->Get_ProtoTypeItem_Speaker() : nullptr;
}

TKPProtoSpeaker* TKPSystemLynArray_Horiz::Get_Prototype_Speaker() const
{
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    return item != nullptr ? item->Get_Speaker() : nullptr;
}

TKPSetup* TKPSystemLynArray_Horiz::Get_Setup() const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    if (sp == nullptr || FSetupIDStr.isEmpty()) return nullptr;
    TKPSetup* setup = sp->Get_Setup(FSetupIDStr);
    // the speaker's lookup falls back to its default: only the named one counts
    return setup != nullptr && setup->FSetupIdentifierStr.compare(FSetupIDStr, Qt::CaseInsensitive) == 0 ? setup
                                                                                                          : nullptr;
}

TKPDrawGL_LynHorizArray* TKPSystemLynArray_Horiz::Get_DrawLynHorizArray() const
{
    // Nil both without a drawn element and when it is of another kind, so callers test the result.
    return dynamic_cast<TKPDrawGL_LynHorizArray*>(Get_DrawElement());
}

TKPPrototype* TKPSystemLynArray_Horiz::Get_Prototype_Base() const { return FPrototype; }

QString TKPSystemLynArray_Horiz::Get_ProtoType_IDStr() const
{
    return FPrototype != nullptr ? FPrototype->Get_IDStr() : QString();
}

// ================================================================ stream

void TKPSystemLynArray_Horiz::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
    // The fields stand in the order in which the versions brought them: number and angle in 1, XPR
    // index in 2, setup ID in 3. The reader tests them in this order, so a new field belongs at
    // the end with a higher version.
    S.WriteBegin(LynHorizArrayVersion);
    S.WriteInt(FNumSpeakers);
    S.WriteZahl(FAngle);
    S.WriteInt(FXPRIndex);
    S.WriteString(FSetupIDStr);
    S.WriteEnd();
}

void TKPSystemLynArray_Horiz::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::StreamReader(S);
    S.ReadBegin(LynHorizArrayVersion);
    // a field of a later version than the stored one keeps its value
    if (S.InVersionWindow(1, 0)) {
        // Read into a local, so that a number out of range fails the read before it can replace
        // FNumSpeakers.
        int32_t n = 0;
        S.ReadInt(n);
        // the drawn fan allocates per cabinet: no more than any array may hold
        if (n < 0 || n > LynArrayMaxCabinets) S.CheckReadCount(-1, 1);
        FNumSpeakers = n;
        S.ReadZahl(FAngle);
    }
    if (S.InVersionWindow(2, 0)) S.ReadInt(FXPRIndex);
    if (S.InVersionWindow(3, 0)) S.ReadString(FSetupIDStr);
    S.ReadEnd();
}

void TKPSystemLynArray_Horiz::AfterLoadProject()
{
    // set up once, not loading (the item's own after-load would set it up too)
    FSystemsAltBase.AfterLoad();
    Setup(false);
}

// ================================================================ set-up and parameters

void TKPSystemLynArray_Horiz::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    TKPDrawGL_LynHorizArray* draw = Get_DrawLynHorizArray();
    if (draw == nullptr) return;
    draw->Setup(Get_Prototype_Speaker(), FNumSpeakers, FAngle, FUserRadDirType, Get_Setup());
    // The XPR index is not among the values given to the fan's Setup, so it is set on each cabinet
    // once the fan has been laid out.
    for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) draw->Get_DrawSpeaker(i)->Set_XPR(FXPRIndex);
}

void TKPSystemLynArray_Horiz::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                            const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemBase::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    if (item == nullptr) return;
    // A negative default gives an empty fan, and one above LynArrayMaxCabinets is cut to it. The
    // XPR index and the setup ID keep their values.
    FNumSpeakers = std::clamp(item->FNumDefault, 0, LynArrayMaxCabinets);
    FAngle = item->FHorizAngles.empty() ? 0.0 : item->FHorizAngles.front();
    Setup(false);
}

void TKPSystemLynArray_Horiz::Set_Param(int32_t aNumSpeakers, double aAngle, int32_t aXPRIndex,
                                        const QString& aSetupIDStr)
{
    // Until the caller runs Setup the object is in a mixed state: Get_NumSpeakers and the lists
    // report the new number, and Calc_Pressure already takes the new XPR index for the
    // directivity, but the drawn fan still has the old cabinets.
    CheckSystemChangeAllowed();
    FNumSpeakers = aNumSpeakers;
    FAngle = aAngle;
    FXPRIndex = aXPRIndex;
    FSetupIDStr = aSetupIDStr;
}

void TKPSystemLynArray_Horiz::Get_Param(int32_t& aNumSpeakers, int32_t& aMaxUnits, double& aAngle,
                                        TZahlVector& aHorizAngles) const
{
    aNumSpeakers = FNumSpeakers;
    aAngle = FAngle;
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    // Without a speaker member the limit is 0 and the angle list is empty, so nothing from an
    // earlier call is left in the caller's variables.
    aMaxUnits = item != nullptr ? item->Get_MaxUnits(kpmu_Standard, false) : 0;
    aHorizAngles = item != nullptr ? item->FHorizAngles : TZahlVector{};
}

void TKPSystemLynArray_Horiz::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemBase::Assign_Prototypes(Source, KeepID);
    // The product is assigned only when both systems have one and the two are different objects;
    // systems sharing a product would otherwise assign it to itself.
    if (const auto* src = dynamic_cast<const TKPSystemLynArray_Horiz*>(&Source);
        src != nullptr && src->FPrototype != nullptr && FPrototype != nullptr && src->FPrototype != FPrototype)
        FPrototype->Assign_Prototypes(*src->FPrototype, KeepID);
}

// ================================================================ lists

void TKPSystemLynArray_Horiz::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    if (sp == nullptr) return;
    // Added to the tag rather than stored in it, so that systems sharing a speaker add up: from 0,
    // fans of 4 and 6 cabinets leave 10. The caller has to reset the tags before a new count.
    sp->Set_Tag(sp->Get_Tag() + FNumSpeakers);
    aList.Add(sp);
}

void TKPSystemLynArray_Horiz::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    if (sp == nullptr) return;
    aList.AddNew(sp->Get_NameStr(), FNumSpeakers);
}

void TKPSystemLynArray_Horiz::Get_SetupsForPrinting(QStringList& aStrings) const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    const TKPSetup* setup = Get_Setup();
    if (sp != nullptr && setup != nullptr)
        aStrings.append(sp->Get_NameStr() + QLatin1Char('=') + setup->Get_ListLegend_Verbose());
}

// The cabinet index is ignored, since one XPR setting serves the whole fan.
bool TKPSystemLynArray_Horiz::Get_XPR(int32_t, QString& aStr1, QString& aStr2) const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    if (sp == nullptr || !sp->Has_XPR()) return false;
    aStr1 = sp->Get_XPRStr(0);
    aStr2 = sp->Get_XPRStr(1);
    return true;
}

// ================================================================ the pressure sum

bool TKPSystemLynArray_Horiz::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                            TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                            TLynSPTypes /*aSPType*/, TLynVenueInterSectionVert* /*aVIS*/,
                                            TList* /*aInterSections*/, Complex& ap) const
{
    // Zeroed before any return, so the caller gets a defined pressure even from a muted system or
    // one without a drawn fan.
    ap = Complex{0, 0};
    if (!aIgnoreMute && FElectronics.Mute) return false;
    const TKPDrawGL_LynHorizArray* draw = Get_DrawLynHorizArray();
    if (draw == nullptr) return true;

    const double g = AttenuationToAmpl(FElectronics.Attenuation);
    // The passive response is used only when the electronics are not set to active crossover and
    // the speaker offers the choice.
    const bool passive = !FElectronics.IsActiveXOver && HasActivePassive();
    const double k = GetWaveNumber(af);
    const double phi = ElecDelayPhase(af, FElectronics);
    const double airCoeff = AirAbsCoeff(af);
    const auto* tris = static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList);
    const auto* edges = static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList);
    const auto* ownMesh = static_cast<const TVenueContours*>(aCurContourHandle);

    for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) {
        const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
        const int32_t n = D->Get_NumRadPoints();
        // A cabinet without radiation points adds nothing, and skipping it also keeps the division
        // by n below valid.
        if (n <= 0) continue;
        const T3Vector B = D->Get_RadPointBase();
        bool visible = true;
        // Obstruction is worked out once per cabinet, from its base point, and then holds for all
        // its radiation points. A cabinet reported as not visible drops out of the sum.
        const double o = ObstructionFactor(tris, edges, ownMesh, k, B, aP1, visible);
        if (!visible) continue;
        // Collects the factors that are the same for all radiation points of the cabinet; only
        // distance loss, air absorption and phase are left to the inner loop.
        const double A = o * g * D->Get_Directivity(af, aP1, FXPRIndex, false, false) *
                         D->Get_OnAxisFrequResponse(af, false, passive) * D->Get_XPR_Ampl(af) *
                         D->Get_Speaker_MaxAmplOnAxis1m() * PressureScaleBase;
        Complex s{0, 0};
        for (int32_t j = 0; j < n; ++j) {
            double r = LengthToSI(Distance3Vector(D->Get_RadPoint(j), aP1));
            // Limited before r is used as a divisor; the absorption and the phase below take the
            // limited distance too.
            LimitMinDistance(r);
            // Air absorption is in dB per metre, and the factor 0.05 turns dB into an amplitude
            // exponent. With 0.1 dB/m at 20 m the loss is 2 dB, a factor of 0.794, and the
            // division by r then gives about 0.0397.
            const double w = A * std::pow(10.0, -0.05 * airCoeff * r) / r;
            // Travel distance and electronic delay both turn the phase backwards, so both are
            // subtracted.
            const double th = -k * r - phi;
            s.x += std::cos(th) * w;
            s.y += std::sin(th) * w;
        }
        // The mean over the points, so a cabinet's level does not grow with the number of points
        // it is split into.
        ap.x += s.x / n;
        ap.y += s.y / n;
    }
    // Polarity is common to all cabinets, so negating the finished sum once is enough.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    return true;
}
