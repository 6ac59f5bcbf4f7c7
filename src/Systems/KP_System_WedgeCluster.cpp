/*
 * Keeps a fan of identical cabinets as a count and a setup ID, draws it and sums the complex
 * pressure it produces at a point. StreamReader and Set_Param change the stored values, and Setup
 * turns them into the drawn fan. Calc_Pressure walks the drawn cabinets and does not look at
 * FNumSpeakers, so a new count has no effect on the sum until Setup has run. The product pointer
 * may be null, and the methods that dereference it test for that first.
 */
#include "KP_System_WedgeCluster.h"

#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "W_Math2.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <cmath>

// The pressure sum differs from the line array's: no per-cabinet mutes,
// directivity of data set 0 without cardioid or baffle, no device factor,
// no line-of-sight test per point, no frequency weighting for any level
// type and the air absorption for every one.

namespace {

// Version 2 added the setup ID. A further field needs a higher number here and a matching version
// test in StreamReader.
constexpr int32_t WedgeArrayVersion = 2;

} // namespace

TKPSystemWedgeArray::TKPSystemWedgeArray(TKPProtoSpeaker* aProtoType)
    : TKPSystemBase(kps_WedgeArray, aProtoType), FProtoSpeaker(aProtoType)
{
    // The element is created but Setup is not called here, so the caller or a later load has to do
    // that.
    Set_DrawElement(std::make_unique<TKPDrawGL_WedgeArray>(this));
    if (FProtoSpeaker != nullptr) FSetupIDStr = FProtoSpeaker->Get_DefaultSetupIDStr();
}

TKPDrawGL_WedgeArray* TKPSystemWedgeArray::Get_DrawWedgeArray() const
{
    return dynamic_cast<TKPDrawGL_WedgeArray*>(Get_DrawElement());
}

void TKPSystemWedgeArray::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
    // The block follows the base's own data, and its fields must keep the order in which
    // StreamReader takes them.
    S.WriteBegin(WedgeArrayVersion);
    S.WriteInt(FNumSpeakers);
    S.WriteString(FSetupIDStr);
    S.WriteEnd();
}

void TKPSystemWedgeArray::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::StreamReader(S);
    const int32_t v = S.ReadBegin(WedgeArrayVersion);
    // The count comes from the file, so it is clamped: -3 becomes 0 and 1000 becomes 360.
    S.ReadInt(FNumSpeakers);
    // no fan holds more than a full circle of wedges, a circle of 1-degree ones at most
    if (FNumSpeakers < 0 || FNumSpeakers > 360) FNumSpeakers = FNumSpeakers < 0 ? 0 : 360;
    // A version 1 block holds no ID, so the one the system already has stays in place.
    if (v >= 2) S.ReadString(FSetupIDStr);
    S.ReadEnd();
}

void TKPSystemWedgeArray::AfterLoadProject()
{
    FSystemsAltBase.AfterLoad();
    Setup(false);
}

void TKPSystemWedgeArray::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::Setup(aIsLoading);
    TKPDrawGL_WedgeArray* draw = Get_DrawWedgeArray();
    if (draw == nullptr || FProtoSpeaker == nullptr) return;
    // A setup is accepted only if its identifier equals the wanted ID, ignoring case. Otherwise
    // the fan is drawn with a null setup instead of a different one.
    TKPSetup* setup = FProtoSpeaker->Get_Setup(FSetupIDStr);
    if (setup != nullptr && setup->FSetupIdentifierStr.compare(FSetupIDStr, Qt::CaseInsensitive) != 0)
        setup = nullptr;
    draw->Setup(FProtoSpeaker, FNumSpeakers, setup);
}

TKPPrototype* TKPSystemWedgeArray::Get_Prototype_Base() const { return FProtoSpeaker; }

void TKPSystemWedgeArray::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                        const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemBase::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    // The count must be set before Setup, which passes it on to the drawn fan.
    FNumSpeakers = 1;
    Setup(false);
}

QString TKPSystemWedgeArray::Get_ProtoType_IDStr() const
{
    return FProtoSpeaker != nullptr ? FProtoSpeaker->Get_IDStr() : QString();
}

void TKPSystemWedgeArray::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    if (FProtoSpeaker == nullptr) return;
    // The tag serves as a running quantity. Fans of 4 and 6 wedges of one product raise it by 10,
    // while the list holds that product once.
    FProtoSpeaker->Set_Tag(FProtoSpeaker->Get_Tag() + FNumSpeakers);
    if (!aList.Contains(FProtoSpeaker)) aList.Add(FProtoSpeaker);
}

void TKPSystemWedgeArray::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    if (FProtoSpeaker != nullptr)
        aList.Add(std::make_unique<TKPEquipmentItem>(FProtoSpeaker->Get_NameStr(), FNumSpeakers));
}

void TKPSystemWedgeArray::Get_SetupsForPrinting(QStringList& aStrings) const
{
    if (FProtoSpeaker == nullptr || FSetupIDStr.isEmpty()) return;
    const TKPSetup* setup = FProtoSpeaker->Get_Setup(FSetupIDStr);
    // Same identifier test as in Setup, so a setup that was not applied to the fan is not printed
    // either.
    if (setup != nullptr && setup->FSetupIdentifierStr.compare(FSetupIDStr, Qt::CaseInsensitive) == 0)
        aStrings.append(FProtoSpeaker->Get_NameStr() + QLatin1Char('=') + setup->Get_ListLegend_Verbose());
}

void TKPSystemWedgeArray::Set_Param(int32_t aNumSpeakers, const QString& aSetupIDStr)
{
    // Stores the values without rebuilding the fan; the caller must run Setup afterwards.
    CheckSystemChangeAllowed();
    FNumSpeakers = aNumSpeakers;
    FSetupIDStr = aSetupIDStr;
}

void TKPSystemWedgeArray::Get_Param(int32_t& aNumSpeakers, int32_t& aMaxNumSpeakers) const
{
    aNumSpeakers = FNumSpeakers;
    aMaxNumSpeakers = 1;
    const double angle = FProtoSpeaker != nullptr ? FProtoSpeaker->GetCabinetAngleHoriz() : 0;
    if (angle > 0) {
        // An angle of 50 degrees gives 7.2, hence 7 wedges; 800 degrees rounds to 0 and is raised
        // to 1. The cap at one million is tested before the cast, because a tiny angle could
        // exceed the range of int32_t.
        const double n = std::round(360.0 / angle);
        aMaxNumSpeakers = n >= 1 ? (n < 1e6 ? int32_t(n) : 1000000) : 1;
    }
}

bool TKPSystemWedgeArray::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                        TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                        TLynSPTypes /*aSPType*/, TLynVenueInterSectionVert* /*aVIS*/,
                                        TList* /*aInterSections*/, Complex& ap) const
{
    ap = Complex{0, 0};
    // A muted system reports false with a zero pressure, unless the caller asks to ignore mutes.
    if (!aIgnoreMute && FElectronics.Mute) return false;
    const TKPDrawGL_WedgeArray* draw = Get_DrawWedgeArray();
    if (draw != nullptr) {
        const double g = AttenuationToAmpl(FElectronics.Attenuation);
        const double k = GetWaveNumber(af);
        const double phi = ElecDelayPhase(af, FElectronics);
        const bool passive = !FElectronics.IsActiveXOver && HasActivePassive();
        // The lists arrive untyped, so the caller must pass exactly these element types; the casts
        // check nothing.
        const auto* tris = static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList);
        const auto* edges = static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList);
        const auto* ownMesh = static_cast<const TVenueContours*>(aCurContourHandle);
        for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) {
            const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
            const int32_t n = D != nullptr ? D->Get_NumRadPoints() : 0;
            if (n <= 0) continue;
            const T3Vector B = D->Get_RadPointBase();
            bool visible = true;
            // Obstruction is evaluated once per cabinet, from its base point, and the result
            // applies to all its radiation points.
            const double o = ObstructionFactor(tris, edges, ownMesh, k, B, aP1, visible);
            if (!visible) continue;
            const double A = o * g * D->Get_Directivity(af, aP1, 0, false, false) *
                             D->Get_OnAxisFrequResponse(af, false, passive) * D->Get_Speaker_MaxAmplOnAxis1m() *
                             PressureScaleBase;
            Complex s{0, 0};
            for (int32_t j = 0; j < n; ++j) {
                // The distance is converted to metres and limited before use, since both the
                // amplitude and the phase depend on r.
                double r = LengthToSI(Distance3Vector(D->Get_RadPoint(j), aP1));
                LimitMinDistance(r);
                const double a = A * AirAbsFactor(af, r) / r;
                const double th = -k * r - phi;
                s.x += a * std::cos(th);
                s.y += a * std::sin(th);
            }
            // Dividing by n makes the level independent of the number of radiation points: two
            // in-phase points of amplitude a sum to 2a and yield a. Cabinets add up without such
            // averaging.
            ap.x += s.x / n;
            ap.y += s.y / n;
        }
    }
    // Inverting the finished sum equals a phase shift of 180 degrees on every contribution.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    return true;
}
