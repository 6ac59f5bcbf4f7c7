/*
 * Runs a main line array with a left and a right side array as one system, the main array being
 * the source for the other two. Just the main array is streamed; after loading, after the defaults
 * and after a change in the number of cabinets, the sides are made again from it by
 * Assign_Sibling. FClusterHangSet says which sides hang. Both exist regardless and receive the
 * setters, but the lists, the array count and the pressure sum leave out a side that is not in the
 * set. Place_Arrays derives all three positions from the cluster's position and the hang set, so
 * it has to follow a change of either.
 */
#include "KP_System_LynCluster_QRT.h"

#include "HW_Filer.h"
#include "KP_Filer.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "W_Math2.h"
#include "W_Stream.h"

#include <cmath>

namespace {

// From 2 on the block ends with the rigging record; StreamReader tests for it.
constexpr int32_t QRTClusterVersion = 2;
constexpr int32_t QRTHangSetVersion = 1;
constexpr int32_t QRTHangSetCount = 3;

/// (0, aY) turned by aAngle degrees about the vertical axis, added to aP.
T3Vector QRTClusterSideOffset(const T3Vector& aP, double aAngle, double aY)
{
    const double a = aAngle * (WConst::Pi / 180.0);
    // At 0 degrees aY goes straight into y; at 90 degrees an aY of 1 moves the point by -1 in x.
    // The height is kept.
    return T3Vector{aP.x - aY * std::sin(a), aP.y + aY * std::cos(a), aP.z};
}

} // namespace

TKPSystemLynCluster_QRT::TKPSystemLynCluster_QRT(TKPProtoLynCluster* aPrototypeCluster)
    : TKPSystemLynClusterBase_QRT(kps_QRTCluster, aPrototypeCluster)
{
    TKPProtoLynArray* mainProto = nullptr;
    TKPProtoLynArray* sideProto = nullptr;
    if (aPrototypeCluster != nullptr) aPrototypeCluster->Get_PrototypeArrays(mainProto, sideProto);
    // The arrays keep a pointer to this cluster without owning it, and the cluster owns them, so
    // it outlives them.
    FSystemMain = std::make_unique<TKPSystemLynArray_QRT>(mainProto, this);
    // Left and right start on the same side product, so the left one can answer for both in
    // Get_Prototype_Array.
    FSystemLeft = std::make_unique<TKPSystemLynArray_QRT>(sideProto, this);
    FSystemRight = std::make_unique<TKPSystemLynArray_QRT>(sideProto, this);
    // The composite is given the arrays' draw elements, so the arrays have to exist first.
    Set_DrawElement(std::make_unique<TKPDrawGL_LynCluster_QRT>(this, FSystemMain->Get_DrawElement(),
                                                               FSystemLeft->Get_DrawElement(),
                                                               FSystemRight->Get_DrawElement()));
}

TKPSystemLynCluster_QRT::~TKPSystemLynCluster_QRT() = default;

TKPDrawGL_LynCluster_QRT* TKPSystemLynCluster_QRT::Get_DrawCluster() const
{
    return dynamic_cast<TKPDrawGL_LynCluster_QRT*>(Get_DrawElement());
}

std::vector<TKPSystemLynArray_QRT*> TKPSystemLynCluster_QRT::Arrays() const
{
    return {FSystemMain.get(), FSystemLeft.get(), FSystemRight.get()};
}

// ================================================================ forwarded to the arrays

void TKPSystemLynCluster_QRT::Set_IsSelected(bool aIsSelected)
{
    TKPSystemLynClusterBase_QRT::Set_IsSelected(aIsSelected);
    // A side that does not hang is included, so it matches the others once the hang set brings it
    // in.
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Set_IsSelected(aIsSelected);
}

void TKPSystemLynCluster_QRT::Set_Color(uint32_t aColor)
{
    TKPSystemLynClusterBase_QRT::Set_Color(aColor);
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Set_Color(aColor);
}

void TKPSystemLynCluster_QRT::Set_IsSystemMute(bool aValue)
{
    TKPSystemLynClusterBase_QRT::Set_IsSystemMute(aValue);
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Set_IsSystemMute(aValue);
}

void TKPSystemLynCluster_QRT::Set_DelaySpecType(TKPDelaySpecTypes aValue)
{
    TKPSystemLynClusterBase_QRT::Set_DelaySpecType(aValue);
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Set_DelaySpecType(aValue);
}

void TKPSystemLynCluster_QRT::Set_Electronics(const TKPElectronicsRec& aValue)
{
    TKPSystemLynClusterBase_QRT::Set_Electronics(aValue);
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Set_Electronics(aValue);
}

void TKPSystemLynCluster_QRT::Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits)
{
    TKPSystemLynClusterBase_QRT::Convert_Units(ConvertToUnits, CurrUnits);
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Convert_Units(ConvertToUnits, CurrUnits);
}

void TKPSystemLynCluster_QRT::Set_Position(const TKPPosRec& aValue)
{
    TKPSystemLynClusterBase_QRT::Set_Position(aValue);
    Place_Arrays();
}

void TKPSystemLynCluster_QRT::Place_Arrays()
{
    // Without a product the distance is 0 and the three arrays share the cluster's position.
    const double d = FPrototypeCluster != nullptr ? FPrototypeCluster->GetMountingDistance_Side() : 0;
    const TKPPosRec pos = FPosition;
    const bool left = FClusterHangSet.Contains(qrth_Left), right = FClusterHangSet.Contains(qrth_Right);
    double yMain = 0, yLeft = 0, yRight = 0;
    // Neighbours are d apart in every case, and the group is centred on the cluster's position.
    // With d = 1 and both sides, the arrays stand at -1, 0 and +1; with the left one alone, main
    // goes to +0.5 and left to -0.5; the right one alone mirrors this. A side that does not hang
    // stays at 0.
    if (left && right) {
        yLeft = -d;
        yRight = d;
    } else if (left) {
        yMain = d / 2;
        yLeft = -d / 2;
    } else if (right) {
        yMain = -d / 2;
        yRight = d / 2;
    }
    auto place = [&](TKPSystemLynArray_QRT& aArray, double aY) {
        // Starts as a full copy, so the arrays take over the cluster's angles and height, and just
        // the horizontal place differs.
        TKPPosRec p = pos;
        p.P = QRTClusterSideOffset(pos.P, pos.A.b, aY);
        aArray.Set_Position(p);
    };
    place(*FSystemMain, yMain);
    place(*FSystemLeft, yLeft);
    place(*FSystemRight, yRight);
}

void TKPSystemLynCluster_QRT::Set_ClusterHangSet(TQRTClusterHangSet aValue)
{
    CheckSystemChangeAllowed();
    FClusterHangSet = aValue;
    // The main array cannot be taken out of the set: a value without it gets it back here.
    FClusterHangSet.Include(qrth_Main);
    // Needed because the main array itself moves when one side is added or removed. The drawing
    // takes the new set over in Setup.
    Place_Arrays();
}

// ================================================================ stream

void TKPSystemLynCluster_QRT::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemLynClusterBase_QRT::StreamWriter(S, aIncludeContours);
    S.WriteBegin(QRTClusterVersion);
    WriteQRTClusterFlags(FClusterHangSet, S);
    // The sides are not written, since AfterLoadProject makes them again from this array.
    FSystemMain->StreamWriter(S, aIncludeContours);
    WriteLynQRTMechRec(FMechSettings, S);
    S.WriteEnd();
}

void TKPSystemLynCluster_QRT::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemLynClusterBase_QRT::StreamReader(S);
    const int32_t v = S.ReadBegin(QRTClusterVersion);
    // the hang set: as many flags as stored, those past the three known ignored
    FClusterHangSet = TQRTClusterHangSet{};
    S.ReadBegin(QRTHangSetVersion);
    int32_t count = 0;
    S.ReadInt(count);
    // The count comes from the stream, so it is checked before the loop relies on it.
    S.CheckReadCount(count, 1);
    for (int32_t i = 0; i < count; ++i) {
        bool b = false;
        // Each stored flag has to be read, even one that is then ignored, or the stream would not
        // stand at the end of the flags. With fewer than three stored, the remaining sides stay
        // out of the set.
        S.ReadBoolean(b);
        if (b && i < QRTHangSetCount) FClusterHangSet.Include(static_cast<TQRTClusterHangTypes>(i));
    }
    S.ReadEnd();
    FClusterHangSet.Include(qrth_Main);
    FSystemMain->StreamReader(S);
    // A version 1 block leaves the settings as they were. The side arrays still hold their former
    // cabinets at this point and are brought up to date in AfterLoadProject.
    if (v >= 2) ReadLynQRTMechRec(S, FMechSettings);
    S.ReadEnd();
}

void TKPSystemLynCluster_QRT::AfterLoadProject()
{
    // The main array has to be finished first, because the next two calls copy from its cabinets.
    FSystemMain->AfterLoadProject();
    // Raises when the side product lacks a needed role; the steps below are then not reached.
    FSystemLeft->Assign_Sibling(*FSystemMain);
    FSystemRight->Assign_Sibling(*FSystemMain);
    // The sides' positions are not in the stream, so they are set here, before the sides run their
    // own step after loading.
    Place_Arrays();
    FSystemLeft->AfterLoadProject();
    FSystemRight->AfterLoadProject();
    TKPSystemLynClusterBase_QRT::AfterLoadProject();
}

void TKPSystemLynCluster_QRT::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    // the cluster's element clears its members: set up only through them
    if (!aIsLoading)
        for (TKPSystemLynArray_QRT* a : Arrays()) a->Setup(false);
    // Done when loading as well; the hang set tells the composite which arrays take part.
    if (TKPDrawGL_LynCluster_QRT* draw = Get_DrawCluster()) draw->Setup(FClusterHangSet);
}

bool TKPSystemLynCluster_QRT::IsStacked() const { return FSystemMain->IsStacked(); }
bool TKPSystemLynCluster_QRT::IsFlown() const { return FSystemMain->IsFlown(); }
TKPSystemBase* TKPSystemLynCluster_QRT::Get_SystemMain() { return FSystemMain.get(); }

bool TKPSystemLynCluster_QRT::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                            TList* aEdgeList, const void* aCurContourHandle, int32_t aBand,
                                            TLynSPTypes aSPType, TLynVenueInterSectionVert* aVIS,
                                            TList* aInterSections, Complex& ap) const
{
    // Cleared before the mute test, so a muted cluster returns zero pressure with false.
    ap = Complex{0, 0};
    if (!aIgnoreMute && Get_IsSystemMute()) return false;
    auto add = [&](const TKPSystemLynArray_QRT& aArray) {
        Complex p{0, 0};
        // The array's own answer is dropped: p starts at zero, so an array that leaves it alone
        // adds nothing to the sum.
        aArray.Calc_Pressure(af, aP1, aIgnoreMute, aTriList, aEdgeList, aCurContourHandle, aBand, aSPType, aVIS,
                             aInterSections, p);
        ap.x += p.x;
        ap.y += p.y;
    };
    add(*FSystemMain);
    // A side outside the hang set still has cabinets and a position, so without this test it would
    // be heard.
    if (FClusterHangSet.Contains(qrth_Left)) add(*FSystemLeft);
    if (FClusterHangSet.Contains(qrth_Right)) add(*FSystemRight);
    return true;
}

void TKPSystemLynCluster_QRT::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemLynClusterBase_QRT::Assign_Prototypes(Source, KeepID);
    // For a source of another kind, just the base's part is taken over and the arrays keep their
    // products.
    if (const auto* src = dynamic_cast<const TKPSystemLynCluster_QRT*>(&Source)) {
        FSystemMain->Assign_Prototypes(*src->FSystemMain, KeepID);
        FSystemLeft->Assign_Prototypes(*src->FSystemLeft, KeepID);
        FSystemRight->Assign_Prototypes(*src->FSystemRight, KeepID);
    }
}

void TKPSystemLynCluster_QRT::Assign_Properties(TKPSystemBase& aSource)
{
    TKPSystemLynClusterBase_QRT::Assign_Properties(aSource);
    // FElectronics is read after the base has taken over the source's properties. The hang set is
    // not copied here, so the arrays are placed by the one this cluster has.
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Set_Electronics(FElectronics);
    Place_Arrays();
}

void TKPSystemLynCluster_QRT::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                            const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemLynClusterBase_QRT::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    FSystemMain->Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    // The sides do not build defaults of their own; they become copies of the finished main array,
    // so this has to come after its Build_Default.
    FSystemLeft->Assign_Sibling(*FSystemMain);
    FSystemRight->Assign_Sibling(*FSystemMain);
    FClusterHangSet.Include(qrth_Main);
    // Without default settings the present hang set is kept.
    if (aDefSpeakerSetting != nullptr) FClusterHangSet = aDefSpeakerSetting->Get_Hangset();
    // The assignment above replaces the whole set, so the main array has to be put in again.
    FClusterHangSet.Include(qrth_Main);
    Place_Arrays();
}

// ================================================================ queries

bool TKPSystemLynCluster_QRT::Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName,
                                                        int32_t& aCount) const
{
    return FSystemMain->Get_ArraySpeakerInfos(aKind, true, aName, aCount);
}

bool TKPSystemLynCluster_QRT::Get_ArraySpeakerInfos(TLynArraySpeakerTypes aArraySpeakerType, QString& aNameStr,
                                                    int32_t& aNumMain, int32_t& aNumLeft, int32_t& aNumRight) const
{
    aNumMain = aNumLeft = aNumRight = 0;
    // The name comes from the first array that has the role, in the order main, left, right. If
    // main has none of it and left has three, the left array's name is returned with aNumLeft = 3.
    bool any = FSystemMain->Get_ArraySpeakerInfos(aArraySpeakerType, true, aNameStr, aNumMain);
    QString name;
    // The hang test comes first, so a side that does not hang is not asked and its count stays 0.
    if (FClusterHangSet.Contains(qrth_Left) &&
        FSystemLeft->Get_ArraySpeakerInfos(aArraySpeakerType, true, name, aNumLeft)) {
        if (!any) aNameStr = name;
        any = true;
    }
    if (FClusterHangSet.Contains(qrth_Right) &&
        FSystemRight->Get_ArraySpeakerInfos(aArraySpeakerType, true, name, aNumRight)) {
        if (!any) aNameStr = name;
        any = true;
    }
    return any;
}

void TKPSystemLynCluster_QRT::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    FSystemMain->Get_ListOfPrototypeSpeakers(aList);
    if (FClusterHangSet.Contains(qrth_Left)) FSystemLeft->Get_ListOfPrototypeSpeakers(aList);
    if (FClusterHangSet.Contains(qrth_Right)) FSystemRight->Get_ListOfPrototypeSpeakers(aList);
}

void TKPSystemLynCluster_QRT::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    FSystemMain->Get_ListOfEquipmentItems(aList);
    if (FClusterHangSet.Contains(qrth_Left)) FSystemLeft->Get_ListOfEquipmentItems(aList);
    if (FClusterHangSet.Contains(qrth_Right)) FSystemRight->Get_ListOfEquipmentItems(aList);
}

void TKPSystemLynCluster_QRT::Get_SetupsForPrinting(QStringList& aStrings) const
{
    FSystemMain->Get_SetupsForPrinting(aStrings);
}

bool TKPSystemLynCluster_QRT::HasActivePassive() const { return FSystemMain->HasActivePassive(); }

TKPMaxUnitsErrSet TKPSystemLynCluster_QRT::CheckArrayLength(TKPMaxUnitTypes aMaxUnitType) const
{
    // The main array answers for the whole cluster, where the base reports no errors at all; the
    // sides are not asked.
    return FSystemMain->CheckArrayLength(aMaxUnitType);
}

void TKPSystemLynCluster_QRT::Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass,
                                                       int32_t& aNSub) const
{
    FSystemMain->Get_NumSpeakerPrototypes(aNmain, aNDown, aNBass, aNSub);
}

QString TKPSystemLynCluster_QRT::Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes aMaxUnitType, bool,
                                                                   TKPMaxUnitsErrSet aErrSet) const
{
    // The caller's second argument is ignored and true is handed on in its place.
    return FSystemMain->Get_ErrorString_ArraySizeOverflow(aMaxUnitType, true, aErrSet);
}

int32_t TKPSystemLynCluster_QRT::Get_NumArrays() const
{
    // Between 1 and 3, as the main array counts without a test. The base feeds this number into
    // the bumper mode and the mechanical case.
    return 1 + (FClusterHangSet.Contains(qrth_Left) ? 1 : 0) + (FClusterHangSet.Contains(qrth_Right) ? 1 : 0);
}

int32_t TKPSystemLynCluster_QRT::Get_NumSpeakers() const { return FSystemMain->Get_NumSpeakers(); }

void TKPSystemLynCluster_QRT::Get_MainArraySpeakerTypes(TLynArraySpeakerTypeArr& aArr) const
{
    FSystemMain->Get_ArrayTypes(aArr);
}

bool TKPSystemLynCluster_QRT::IsDownOnly() const { return FSystemMain->IsDownOnly(); }
bool TKPSystemLynCluster_QRT::IsSubOnly() const { return FSystemMain->IsSubOnly(); }
bool TKPSystemLynCluster_QRT::Has_RadSide() const { return FSystemMain->Has_RadSide(); }

bool TKPSystemLynCluster_QRT::CanMove_ArraySpeakers(int32_t aIndex) const
{
    return FSystemMain->CanMove_ArraySpeaker(aIndex);
}

TKPProtoLynArray* TKPSystemLynCluster_QRT::Get_Prototype_Array(bool aMain) const
{
    return aMain ? FSystemMain->Get_ProtoLynArray() : FSystemLeft->Get_ProtoLynArray();
}

void TKPSystemLynCluster_QRT::Set_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType, const QString& aSetupIDStr)
{
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Set_SetupIDStr(aArraySpeakerType, aSetupIDStr);
}

const QString& TKPSystemLynCluster_QRT::Get_SetupIDStr(TLynArraySpeakerTypes aArraySpeakerType) const
{
    return FSystemMain->Get_SetupIDStr(aArraySpeakerType);
}

void TKPSystemLynCluster_QRT::Clear_SpeakerSelections()
{
    for (TKPSystemLynArray_QRT* a : Arrays()) a->Clear_SpeakerSelections();
}

bool TKPSystemLynCluster_QRT::Move_ArraySpeakers(int32_t aFromIndex, int32_t aToIndex)
{
    // The main array decides: if it refuses the move, the sides are left untouched. Their own
    // answers are not looked at.
    if (!FSystemMain->Move_ArraySpeakers(aFromIndex, aToIndex)) return false;
    FSystemLeft->Move_ArraySpeakers(aFromIndex, aToIndex);
    FSystemRight->Move_ArraySpeakers(aFromIndex, aToIndex);
    return true;
}

void TKPSystemLynCluster_QRT::Increment_ArraySpeakers(TLynArraySpeakerTypes aArraySpeakerType, int32_t aDeltaNum,
                                                      int32_t aAtIndex)
{
    // Without a change the sides need not be made again.
    if (aDeltaNum == 0) return;
    FSystemMain->Increment_ArraySpeakers(aArraySpeakerType, aDeltaNum, aAtIndex);
    // The sides are rebuilt as a whole and not given the same increment, because their cabinets
    // can have other roles: a main cabinet of the main array is a bass in the side array.
    FSystemLeft->Assign_Sibling(*FSystemMain);
    FSystemRight->Assign_Sibling(*FSystemMain);
}

TKPSystemLynSpeaker* TKPSystemLynCluster_QRT::Get_ArraySpeaker(TQRTClusterHangTypes aHangType, int32_t aIndex) const
{
    // A side's cabinet is returned even while that side does not hang; callers that care have to
    // look at the hang set.
    switch (aHangType) {
    case qrth_Main: return FSystemMain->Get_ArraySpeaker(aIndex);
    case qrth_Left: return FSystemLeft->Get_ArraySpeaker(aIndex);
    case qrth_Right: return FSystemRight->Get_ArraySpeaker(aIndex);
    }
    // Reached just for a value outside the three hang types.
    return nullptr;
}

void TKPSystemLynCluster_QRT::Debug_Output_Prototypes(QStringList& aStrings) const
{
    aStrings.append(QStringLiteral("Cluster -----------------------------"));
    if (FPrototypeCluster != nullptr) FPrototypeCluster->Debug_Output_Prototypes(aStrings);
    aStrings.append(QString());
    aStrings.append(QString());
    aStrings.append(QStringLiteral("Main Array -----------------------------"));
    FSystemMain->Debug_Output_Prototypes(aStrings);
    aStrings.append(QString());
    aStrings.append(QString());
    aStrings.append(QStringLiteral("Side Array -----------------------------"));
    // The left array stands for both sides, as they were created on the same product.
    FSystemLeft->Debug_Output_Prototypes(aStrings);
}
