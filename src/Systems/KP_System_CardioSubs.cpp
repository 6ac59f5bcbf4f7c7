/*
 * Holds a small subwoofer cluster as a product pointer, an arrangement and a setup ID, and turns
 * these into drawn subs and a complex pressure. Setup looks up the named setup and rebuilds the
 * drawn subs; Calc_Pressure then walks those subs and asks Get_SubCardioSettings for the amplitude
 * and delay of each. The setters change only the stored values, so Setup has to run after them
 * before the drawn subs match the arrangement again. Mutators here raise through
 * CheckSystemChangeAllowed while a map reads the systems, since the pressure sum reads the same
 * fields from several threads.
 */
#include "KP_System_CardioSubs.h"

#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <cmath>

// The pressure sum differs from the line array's: each drawn sub radiates
// from its radiation base point alone, with its own amplitude, delay and
// polarity (a reverse-mounted sub inverted); directivity of data set 0
// without cardioid or baffle, no device factor, no line-of-sight test per
// point, no frequency weighting and the air absorption at every level type.

namespace {

// Passed to both WriteBegin and ReadBegin, so writer and reader must keep the same fields in the
// same order.
constexpr int32_t CardioSubVersion = 1;

} // namespace

// The index counts drawn subs from 0: in cst_Cardio3 it is 1, the middle of 0, 1, 2. The -1
// matches no loop index in Calc_Pressure, so a single sub keeps amplitude 1 and delay 0.
int32_t CardioSubTreatedIndex(TCardioSubTypes aType)
{
    switch (aType) {
    case cst_Cardio2_SBSR: return 1;
    case cst_Cardio2_SBSL: return 0;
    case cst_Cardio3: return 1;
    default: return -1;
    }
}

TKPSystemCardioSub::TKPSystemCardioSub(TKPProtoCardioSub* aProtoType)
    : TKPSystemBase(kps_CardioSub, aProtoType), FPrototype(aProtoType)
{
    Set_DrawElement(std::make_unique<TKPDrawGL_CardioSub>(this));
}

// Null when the draw element is missing or of another class; Setup and Calc_Pressure test for
// that.
TKPDrawGL_CardioSub* TKPSystemCardioSub::Get_DrawCardioSub() const
{
    return dynamic_cast<TKPDrawGL_CardioSub*>(Get_DrawElement());
}

TKPProtoSpeaker* TKPSystemCardioSub::Get_ProtoType_Speaker() const
{
    return FPrototype != nullptr ? FPrototype->FProtoSpeaker : nullptr;
}

void TKPSystemCardioSub::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(CardioSubVersion);
    S.WriteCardinal(uint32_t(FCardioType));
    S.WriteString(FSetupIDStr);
    S.WriteEnd();
}

// The base block comes first, as StreamWriter put it there. Only the stored values are restored
// here; the drawn subs need Setup.
void TKPSystemCardioSub::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::StreamReader(S);
    S.ReadBegin(CardioSubVersion);
    S.ReadEnum(FCardioType, 4);
    S.ReadString(FSetupIDStr);
    S.ReadEnd();
}

void TKPSystemCardioSub::AfterLoadProject() { TKPSystemBase::AfterLoadProject(); }

void TKPSystemCardioSub::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    TKPDrawGL_CardioSub* draw = Get_DrawCardioSub();
    if (draw == nullptr) return;
    TKPProtoSpeaker* sp = Get_ProtoType_Speaker();
    TKPSetup* setup = sp != nullptr ? sp->Get_Setup(FSetupIDStr) : nullptr;
    // The lookup's answer counts only if its identifier equals the stored ID, ignoring case.
    // Otherwise the subs are built with a null setup instead of a different one.
    if (setup != nullptr && setup->FSetupIdentifierStr.compare(FSetupIDStr, Qt::CaseInsensitive) != 0)
        setup = nullptr;
    draw->Clear();
    draw->Setup(FPrototype, FCardioType, setup);
}

TKPPrototype* TKPSystemCardioSub::Get_Prototype_Base() const { return FPrototype; }

QString TKPSystemCardioSub::Get_ProtoType_IDStr() const
{
    return FPrototype != nullptr ? FPrototype->Get_IDStr() : QString();
}

void TKPSystemCardioSub::Set_Prototype(TKPProtoCardioSub* aPrototype)
{
    CheckSystemChangeAllowed();
    FPrototype = aPrototype;
}

void TKPSystemCardioSub::Set_Params(TCardioSubTypes aCardioType, const QString& aSetupIDStr)
{
    CheckSystemChangeAllowed();
    FCardioType = aCardioType;
    FSetupIDStr = aSetupIDStr;
}

void TKPSystemCardioSub::Set_CardioType(TCardioSubTypes aValue)
{
    CheckSystemChangeAllowed();
    // Without a product, or with an arrangement it does not offer, the old value stays and the
    // caller is not told.
    if (FPrototype != nullptr && FPrototype->FCardioSubSet.Contains(aValue)) FCardioType = aValue;
}

void TKPSystemCardioSub::Set_SetupIDStr(const QString& aValue)
{
    CheckSystemChangeAllowed();
    FSetupIDStr = aValue.trimmed();
}

void TKPSystemCardioSub::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemBase::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPSystemCardioSub*>(&Source);
    // Changes the contents of the product object this system points to, not the pointer, so any
    // other holder of that object sees the change.
    if (src != nullptr && FPrototype != nullptr && src->FPrototype != nullptr)
        FPrototype->Assign_Prototypes(*src->FPrototype, KeepID);
}

void TKPSystemCardioSub::Assign_Properties(TKPSystemBase& aSource)
{
    TKPSystemBase::Assign_Properties(aSource);
    if (const auto* src = dynamic_cast<const TKPSystemCardioSub*>(&aSource)) FCardioType = src->FCardioType;
}

void TKPSystemCardioSub::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    TKPProtoSpeaker* sp = Get_ProtoType_Speaker();
    if (sp == nullptr) return;
    // The count is added to the speaker's tag while the list holds the speaker once: two systems
    // sharing it with 2 and 3 subs raise the tag by 5. The total therefore depends on the tag's
    // value beforehand.
    sp->Set_Tag(sp->Get_Tag() + CardioSubCount(FCardioType));
    if (!aList.Contains(sp)) aList.Add(sp);
}

void TKPSystemCardioSub::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    if (const TKPProtoSpeaker* sp = Get_ProtoType_Speaker())
        aList.Add(std::make_unique<TKPEquipmentItem>(sp->Get_NameStr(), CardioSubCount(FCardioType)));
}

void TKPSystemCardioSub::Get_SetupsForPrinting(QStringList& aStrings) const
{
    const TKPProtoSpeaker* sp = Get_ProtoType_Speaker();
    if (sp == nullptr || FSetupIDStr.isEmpty()) return;
    const TKPSetup* setup = sp->Get_Setup(FSetupIDStr);
    if (setup != nullptr && setup->FSetupIdentifierStr.compare(FSetupIDStr, Qt::CaseInsensitive) == 0)
        aStrings.append(sp->Get_NameStr() + QLatin1Char('=') + setup->Get_ListLegend_Verbose());
}

void TKPSystemCardioSub::Get_SubCardioSettings(int32_t aIndex, double& aAmpl, double& aDelay) const
{
    aAmpl = 1;
    aDelay = 0;
    if (FPrototype == nullptr || aIndex != CardioSubTreatedIndex(FCardioType)) return;
    FPrototype->Get_CardioSubSettings(FCardioType, aAmpl, aDelay);
    if (aAmpl == 0) aAmpl = 1;   // a stored 0 means no change of level, not silence
}

bool TKPSystemCardioSub::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                       TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                       TLynSPTypes /*aSPType*/, TLynVenueInterSectionVert* /*aVIS*/,
                                       TList* /*aInterSections*/, Complex& ap) const
{
    ap = Complex{0, 0};
    if (!aIgnoreMute && FElectronics.Mute) return false;
    const TKPDrawGL_CardioSub* draw = Get_DrawCardioSub();
    if (draw != nullptr) {
        const double g = AttenuationToAmpl(FElectronics.Attenuation);
        const double k = GetWaveNumber(af);
        const double w = 2 * WConst::Pi * af;
        const double phi = ElecDelayPhase(af, FElectronics);
        // The passive response is used only if the electronics are not set to active crossover and
        // the product exists in both versions.
        const bool passive = !FElectronics.IsActiveXOver && HasActivePassive();
        const auto* tris = static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList);
        const auto* edges = static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList);
        const auto* ownMesh = static_cast<const TVenueContours*>(aCurContourHandle);
        for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) {
            const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
            if (D == nullptr) continue;
            double ampl = 1, delay = 0;
            Get_SubCardioSettings(i, ampl, delay);
            const double pol = D->IsReverseMounted() ? -1.0 : 1.0;
            const T3Vector B = D->Get_RadPointBase();
            bool visible = true;
            const double o = ObstructionFactor(tris, edges, ownMesh, k, B, aP1, visible);
            // A blocked sub drops out of the sum alone; the others still contribute.
            if (!visible) continue;
            const double A = g * D->Get_Directivity(af, aP1, 0, false, false) *
                             D->Get_OnAxisFrequResponse(af, false, passive) * o * ampl *
                             D->Get_Speaker_MaxAmplOnAxis1m() * PressureScaleBase;
            // The distance is converted to metres and limited before it serves as divisor and in
            // the phase, so level and phase use the same r. At 4 m the 1 m amplitude falls to a
            // quarter, before air absorption.
            double r = LengthToSI(Distance3Vector(B, aP1));
            LimitMinDistance(r);
            const double a = pol * A * AirAbsFactor(af, r) / r;
            // Travel, system delay and the sub's own delay all turn the phase backwards. A sub
            // delay of 0.005 s at 50 Hz gives 2π · 50 · 0.005 = π/2, a quarter turn.
            const double th = -k * r - phi - w * delay;
            ap.x += a * std::cos(th);
            ap.y += a * std::sin(th);
        }
    }
    // Inverts the finished sum, on top of the sign each reverse-mounted sub already has, so the
    // level of this system alone is unchanged.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    return true;
}
