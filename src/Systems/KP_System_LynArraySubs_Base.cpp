/*
 * Models rows of subwoofers that are steered by delays and sums their complex pressure at a
 * receiver. The speaker is reached through the array product and its item, and either may be null,
 * so most queries have a neutral answer for that case. Steering works in steps: the group size
 * maps a cabinet to a group, the group gives a raw delay, and Calc_IndividualDelays shifts the
 * whole row so that its earliest cabinet has delay 0. Calc_Pressure combines those stored delays
 * with the positions and directivity of the drawn cabinets. Changing the row or its steering
 * therefore calls for both a new Setup and new delays.
 */
#include "KP_System_LynArraySubs_Base.h"

#include "HW_Utils.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Setups.h"
#include "KP_VenueContour_Mesh.h"
#include "Platform/List.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <algorithm>
#include <cmath>

// ================================================================ construction

TKPSystemLynArraySubs_Base::TKPSystemLynArraySubs_Base(TKPSystemTypes aSystemType, TKPProtoLynArray* aPrototype)
    : TKPSystemBase(aSystemType, aPrototype), FPrototype(aPrototype)
{
    // Without a speaker the name stays empty, and Fixup_AfterRead tries the default again after
    // loading.
    if (const TKPProtoSpeaker* sp = Get_Prototype_Speaker()) FSetupIDStr = sp->Get_DefaultSetupIDStr();
    Set_DrawElement(std::make_unique<TKPDrawGL_LynArray_Subs>(this));
}

TKPSystemLynArraySubs_Base::~TKPSystemLynArraySubs_Base() = default;

TKPProtoLynArrayItem* TKPSystemLynArraySubs_Base::Get_SpeakerItem() const
{
    return FPrototype != nullptr ? FPrototype->Get_ProtoTypeItem_Speaker() : nullptr;
}

TKPProtoSpeaker* TKPSystemLynArraySubs_Base::Get_Prototype_Speaker() const
{
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    // Product, item and speaker are followed one after the other, and a gap at any step gives
    // null.
    return item != nullptr ? item->Get_Speaker() : nullptr;
}

TKPSetup* TKPSystemLynArraySubs_Base::Get_Setup() const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    if (sp == nullptr || FSetupIDStr.isEmpty()) return nullptr;
    TKPSetup* setup = sp->Get_Setup(FSetupIDStr);
    // the speaker's lookup falls back to its default: only the named one counts
    return setup != nullptr && setup->FSetupIdentifierStr.compare(FSetupIDStr, Qt::CaseInsensitive) == 0 ? setup
                                                                                                          : nullptr;
}

TKPDrawGL_LynArray_Subs* TKPSystemLynArraySubs_Base::Get_DrawLynArraySubs() const
{
    return dynamic_cast<TKPDrawGL_LynArray_Subs*>(Get_DrawElement());
}

TKPPrototype* TKPSystemLynArraySubs_Base::Get_Prototype_Base() const { return FPrototype; }

QString TKPSystemLynArraySubs_Base::Get_ProtoType_IDStr() const
{
    return FPrototype != nullptr ? FPrototype->Get_IDStr() : QString();
}

bool TKPSystemLynArraySubs_Base::IsStacked() const { return FPrototype != nullptr && FPrototype->IsArrayStacked(); }
bool TKPSystemLynArraySubs_Base::IsFlown() const { return FPrototype != nullptr && FPrototype->IsArrayFlown(); }

void TKPSystemLynArraySubs_Base::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemBase::Assign_Prototypes(Source, KeepID);
    // The product's contents are replaced, not the pointer, so whatever else uses this product
    // sees the change too. It happens only when the source is also a sub array and the two
    // products differ, which keeps a product from being assigned to itself.
    if (const auto* src = dynamic_cast<const TKPSystemLynArraySubs_Base*>(&Source);
        src != nullptr && src->FPrototype != nullptr && FPrototype != nullptr && src->FPrototype != FPrototype)
        FPrototype->Assign_Prototypes(*src->FPrototype, KeepID);
}

void TKPSystemLynArraySubs_Base::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                               const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemBase::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    const TKPProtoLynArrayItem* item = Get_SpeakerItem();
    if (item == nullptr) return;
    // The default count is limited to the range 0 to LynArrayMaxCabinets before Setup builds the
    // row from it. Without a speaker item the method has already returned, and the row keeps its
    // count.
    Set_NumSpeakersPerRow(std::clamp(item->FNumDefault, 0, LynArrayMaxCabinets));
    Setup(false);
}

// ================================================================ stream

void TKPSystemLynArraySubs_Base::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
}

void TKPSystemLynArraySubs_Base::StreamReader(TWStreamer& S)
{
    TKPSystemBase::StreamReader(S);
    // With a fixed vertical angle, a tilt found in the file is discarded.
    if (FFixedVerticalAngle) FPosition.A.a = 0;
}

void TKPSystemLynArraySubs_Base::Read_NumSpeakersPerRow(TWStreamer& S)
{
    // Read into a local first, so the member is assigned only after the range test.
    int32_t n = 0;
    S.ReadInt(n);
    // the drawn row allocates per sub: no more than any array may hold
    if (n < 0 || n > LynArrayMaxCabinets) S.CheckReadCount(-1, 1);
    FNumSpeakersPerRow = n;
}

void TKPSystemLynArraySubs_Base::Fixup_AfterRead()
{
    // A group type of none becomes groups of one cabinet, which is also how Get_SteeringGroupSize
    // treats it.
    if (FSteeringGroupType == hwsg_None) FSteeringGroupType = hwsg_By1;
    if (FSetupIDStr.isEmpty())
        if (const TKPProtoSpeaker* sp = Get_Prototype_Speaker()) FSetupIDStr = sp->Get_DefaultSetupIDStr();
}

void TKPSystemLynArraySubs_Base::AfterLoadProject()
{
    // set up once, not loading (the item's own after-load would set it up too)
    FSystemsAltBase.AfterLoad();
    Setup(false);
}

// ================================================================ parameters

void TKPSystemLynArraySubs_Base::Set_NumSpeakersPerRow(int32_t aValue)
{
    CheckSystemChangeAllowed();
    // The value is stored as given, without a range check; the index and delay helpers treat a
    // count of 0 or less as an empty row. Neither the drawn row nor FIndividualDelays is renewed
    // here.
    FNumSpeakersPerRow = aValue;
}

void TKPSystemLynArraySubs_Base::Set_SetupIDStr(const QString& aValue)
{
    CheckSystemChangeAllowed();
    FSetupIDStr = aValue;
}

void TKPSystemLynArraySubs_Base::Set_SteeringGroupType(TLynSteeringGroupTypes aValue)
{
    CheckSystemChangeAllowed();
    FSteeringGroupType = aValue;
}

void TKPSystemLynArraySubs_Base::Set_SteeringAngle(double aValue)
{
    CheckSystemChangeAllowed();
    FSteeringAngle = aValue;
}

double TKPSystemLynArraySubs_Base::Calc_SteeringAngle() const
{
    // A single cabinet cannot be steered, so the angle counts as 0 whatever is stored.
    return FNumSpeakersPerRow < 2 ? 0.0 : FSteeringAngle;
}

TMinMaxRec TKPSystemLynArraySubs_Base::Get_Setup_FrequRange() const
{
    const TKPSetup* setup = Get_Setup();
    return setup != nullptr ? setup->FFrequRange : TMinMaxRec{};
}

TKPIndivCardioClusterSet TKPSystemLynArraySubs_Base::Get_IndivCardioClusterSet() const
{
    return FPrototype != nullptr ? FPrototype->Get_IndivCardioClusterSet() : TKPIndivCardioClusterSet{};
}

int32_t TKPSystemLynArraySubs_Base::Get_SteeringGroupSize() const
{
    const int32_t s = int32_t(FSteeringGroupType);
    // The enum's number is itself the count of cabinets per group, from 1 to 4. Anything else
    // becomes 1, so the result is never 0 and can be used as a divisor.
    return s >= 1 && s <= 4 ? s : 1;
}

int32_t TKPSystemLynArraySubs_Base::Get_NumSteeringGroups() const
{
    // Whole groups only: 8 cabinets in groups of 2 give 4, and 7 give 3.
    return FNumSpeakersPerRow > 0 ? FNumSpeakersPerRow / Get_SteeringGroupSize() : 0;
}

int32_t TKPSystemLynArraySubs_Base::Get_SpeakerIndex_Effective(int32_t aIndex) const
{
    if (FNumSpeakersPerRow <= 0 || aIndex < 0) return 0;
    // An index past the row wraps round, so cabinets at the same place in different rows share a
    // group. With 8 per row and groups of 2, index 13 becomes 5 and then group 2.
    return (aIndex % FNumSpeakersPerRow) / Get_SteeringGroupSize();
}

double TKPSystemLynArraySubs_Base::Get_IndividualDelay(int32_t aIndex) const
{
    if (FNumSpeakersPerRow <= 0 || aIndex < 0) return 0;
    const size_t i = size_t(aIndex % FNumSpeakersPerRow);
    // If the delay list is shorter than the row, for instance before Calc_IndividualDelays has
    // run, the missing entries count as 0.
    return i < FIndividualDelays.size() ? FIndividualDelays[i] : 0.0;
}

double TKPSystemLynArraySubs_Base::Calc_SteeringDelay(int32_t aIndex) const
{
    // One group has nothing to be delayed against, and an angle of practically 0 needs no delay.
    if (Get_NumSteeringGroups() < 2 || std::fabs(FSteeringAngle) < 1e-100) return 0;
    // Neighbouring groups differ by the time sound needs for spacing * sin(angle). With groups 2 m
    // apart, 343 m/s and 30 degrees that is 2 / 343 * 0.5, about 2.9 ms, so group 2 gets about 5.8
    // ms. A negative angle gives negative values, which Calc_IndividualDelays shifts.
    const double groupSpacing = Get_SpeakerSpacing() * Get_SteeringGroupSize();
    return groupSpacing / c_Medium * std::sin(FSteeringAngle * WConst::Pi / 180.0) *
           Get_SpeakerIndex_Effective(aIndex);
}

// The value is a time, not a place: it is the raw steering delay that Calc_IndividualDelays starts
// from.
double TKPSystemLynArraySubs_Base::Get_SpeakerPos(int32_t aIndex) const { return Calc_SteeringDelay(aIndex); }

void TKPSystemLynArraySubs_Base::Calc_IndividualDelays()
{
    const int32_t n = std::max(FNumSpeakersPerRow, 0);
    FIndividualDelays.assign(size_t(n), 0.0);
    double smallest = 1e100;
    for (int32_t i = 0; i < n; ++i) {
        FIndividualDelays[size_t(i)] = Get_SpeakerPos(i);
        smallest = std::min(smallest, FIndividualDelays[size_t(i)]);
    }
    // Subtracting the smallest value makes every delay 0 or more and keeps the differences that
    // steer the row. Raw delays of 0, -1, -2 and -3 ms become 3, 2, 1 and 0 ms. For an empty row
    // the loop does nothing, so the start value of 1e100 is never used.
    for (double& d : FIndividualDelays) d -= smallest;
}

Complex TKPSystemLynArraySubs_Base::Calc_IndividualCardioResponse(double f, int32_t aConfigSize,
                                                                  int32_t /*aArrangement*/) const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    // A factor of 1 + 0i leaves a term unchanged when multiplied, so speakers without this feature
    // need no special case in Calc_Pressure.
    if (sp == nullptr || !sp->Has_IndividualCardio()) return Complex{1, 0};
    return IndividualCardioFactor(f, sp->Get_IndividualCardio_Distance(inc_BA, aConfigSize));
}

// ================================================================ lists

void TKPSystemLynArraySubs_Base::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    if (sp == nullptr) return;
    // The quantity is cabinets per row times stacked rows: 4 per row in 2 rows add 8 to whatever
    // the tag already holds.
    sp->Set_Tag(sp->Get_Tag() + FNumSpeakersPerRow * Get_NumStacked());
    // listed once however many systems (or columns of a cluster) use it: the tag counts
    if (!aList.Contains(sp)) aList.Add(sp);
}

void TKPSystemLynArraySubs_Base::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    if (sp == nullptr) return;
    aList.AddNew(sp->Get_NameStr(), FNumSpeakersPerRow * Get_NumStacked());
}

void TKPSystemLynArraySubs_Base::Get_SetupsForPrinting(QStringList& aStrings) const
{
    const TKPProtoSpeaker* sp = Get_Prototype_Speaker();
    const TKPSetup* setup = Get_Setup();
    if (sp != nullptr && setup != nullptr)
        aStrings.append(sp->Get_NameStr() + QLatin1Char('=') + setup->Get_ListLegend_Verbose());
}

// ================================================================ array queries

TKPMaxUnitsErrSet TKPSystemLynArraySubs_Base::CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const
{
    if (FPrototype == nullptr) return {};
    return FPrototype->CheckArrayTotalLengthSubs(FNumSpeakersPerRow, aMaxUnitType, 0);
}

void TKPSystemLynArraySubs_Base::Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass,
                                                          int32_t& aNSub) const
{
    aNmain = aNDown = 0;
    // The same cabinets are reported under both headings, so adding the two numbers would count
    // them twice.
    aNBass = aNSub = FNumSpeakersPerRow;
}

bool TKPSystemLynArraySubs_Base::Get_ArraySpeakerInfos(TLynArraySpeakerTypes aArraySpeakerType, bool aUseShortName,
                                                       QString& aNameStr, int32_t& aNumItems) const
{
    // The count is cleared before the tests, but the name is left untouched when a test fails, so
    // it may be used only after a true result.
    aNumItems = 0;
    if (FPrototype == nullptr || !FPrototype->Get_ArraySpeakerSet().Contains(aArraySpeakerType)) return false;
    const TKPProtoLynArrayItem* item = FPrototype->Get_ProtoTypeItem_Speaker(aArraySpeakerType);
    if (item == nullptr || item->Get_Speaker() == nullptr) return false;
    const TKPProtoSpeaker* sp = item->Get_Speaker();
    aNameStr = aUseShortName ? sp->Get_ShortNameStr() : sp->Get_NameStr();
    aNumItems = FNumSpeakersPerRow;
    return aNumItems > 0;
}

void TKPSystemLynArraySubs_Base::Get_ArrayTypes(TLynArraySpeakerTypeArr& aArr) const
{
    // Every place starts as kpa_Main and the first ones, one per cabinet in the row, become
    // kpa_Bass. Places behind the row therefore still read as main, and only the row count tells
    // where it ends. The second limit keeps a large count inside the array.
    aArr.fill(kpa_Main);
    for (int32_t i = 0; i < FNumSpeakersPerRow && i < LynArrayMaxCabinets; ++i) aArr[size_t(i)] = kpa_Bass;
}

QString TKPSystemLynArraySubs_Base::Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool,
                                                                      TKPMaxUnitsErrSet aErrSet) const
{
    return FPrototype != nullptr ? FPrototype->Get_ErrorString_ArraySizeOverflow(aMaxUnitType, false, aErrSet)
                                 : QString();
}

void TKPSystemLynArraySubs_Base::Get_RigAngles(TLynRigAngleArr& aArr) const
{
    // The base fills the array first, and the draw element then works on that result; without a
    // draw element the base's angles stand.
    TKPSystemBase::Get_RigAngles(aArr);
    if (const TKPDrawGL_LynArray_Subs* draw = Get_DrawLynArraySubs()) draw->Get_RigAngles(aArr);
}

// ================================================================ the pressure sum

bool TKPSystemLynArraySubs_Base::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                               TList* aEdgeList, const void* aCurContourHandle, int32_t /*aBand*/,
                                               TLynSPTypes /*aSPType*/, TLynVenueInterSectionVert* /*aVIS*/,
                                               TList* /*aInterSections*/, Complex& ap) const
{
    // Zero is set before any return. False means muted, while a missing draw element gives true
    // with no pressure.
    ap = Complex{0, 0};
    if (!aIgnoreMute && FElectronics.Mute) return false;
    const TKPDrawGL_LynArray_Subs* draw = Get_DrawLynArraySubs();
    if (draw == nullptr) return true;

    const double g = AttenuationToAmpl(FElectronics.Attenuation);
    const double k = GetWaveNumber(af);
    const double omega = WConst::Pi2 * af;
    const double phi = ElecDelayPhase(af, FElectronics);
    // The exponent below turns this coefficient times the distance, a loss in decibels, into an
    // amplitude factor: 0.01 over a distance of 100 is 1 dB, a factor of about 0.89.
    const double airCoeff = AirAbsCoeff(af);
    const int32_t dirSet = Get_CardioSideSign();
    const bool cardio = IsCardio();
    // Depends on frequency but not on the cabinet, so it is worked out once before the loop. The
    // size of 2 belongs with the test for two siblings further down.
    const Complex reverse = Calc_IndividualCardioResponse(af, 2, 0);
    const auto* tris = static_cast<const TObjListOf<TKPGroundTriObj>*>(aTriList);
    const auto* edges = static_cast<const TObjListOf<TKPEdgeObj>*>(aEdgeList);
    const auto* ownMesh = static_cast<const TVenueContours*>(aCurContourHandle);

    for (int32_t i = 0; i < draw->Get_NumDrawSpeakers(); ++i) {
        const TKPDrawSpeakerBase* D = draw->Get_DrawSpeaker(i);
        if (D == nullptr) continue;
        const T3Vector B = D->Get_RadPointBase();
        bool visible = true;
        const double o = ObstructionFactor(tris, edges, ownMesh, k, B, aP1, visible);
        // A hidden cabinet is left out on its own and the rest of the array still counts. The
        // obstruction is tested again for each cabinet because each has its own radiation point.
        if (!visible) continue;
        const double A = g * D->Get_Directivity(af, aP1, dirSet, cardio, false) *
                         D->Get_OnAxisFrequResponse(af, cardio, false) * o * D->Get_Speaker_MaxAmplOnAxis1m() *
                         PressureScaleBase;
        double r = LengthToSI(Distance3Vector(B, aP1));
        // Must come before the division by r, which would otherwise grow without bound for a
        // receiver at the cabinet.
        LimitMinDistance(r);
        // absorption does not depend on the level shown: every level type takes it
        const double w = A * std::pow(10.0, -0.05 * airCoeff * r) / r;
        // The phase has three parts: travel distance, the electronics delay shared by the whole
        // system, and the steering delay of this cabinet. The drawn index may run past one row,
        // since Get_IndividualDelay wraps it.
        const double th = -k * r - phi - omega * Get_IndividualDelay(i);
        Complex u{std::cos(th) * w, std::sin(th) * w};
        int32_t siblings = 0;
        THorizVertTypes hv = hv_Horiz;
        draw->NumNonReverseMountedSiblings(i, siblings, hv);
        // The extra factor applies only where the draw element reports exactly two siblings; other
        // cabinets add their term unchanged.
        if (siblings == 2) u = ComplexMul(u, reverse);
        // The sum is complex, so phase decides the result: two equal terms in phase give twice the
        // amplitude, about 6 dB more, and in opposite phase they cancel.
        ap.x += u.x;
        ap.y += u.y;
    }
    // Inverting the finished sum turns every cabinet alike, so the directional pattern stays the
    // same and only the phase against other systems changes.
    if (FElectronics.Invert) ap = Complex{-ap.x, -ap.y};
    return true;
}
