/*
 * Runs up to three sub columns as one system, with FClusterSubsType deciding how many play, where
 * they stand and which one is turned. All three columns exist for the cluster's whole life and
 * receive the setters, so a column the arrangement brings in later is already up to date; the item
 * lists and the pressure sum take just the columns in use. The cardioid distance, the column
 * places and the rigging record's R118Type are derived from the arrangement and have to be
 * refreshed after it changes. Setup then hands the arrangement to the drawing, which the
 * arrangement setter does not do itself.
 */
#include "KP_System_LynClusterSubs_QRT.h"

#include "HW_Filer.h"
#include "HW_Utils.h"
#include "KP_Common.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "Platform/List.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_MathZ.h"
#include "W_Physics.h"
#include "W_Stream.h"

#include <algorithm>
#include <cmath>

namespace {

// From 2 on the block holds the rigging record, from 3 on the second side column; StreamReader
// branches on these numbers, so a further field needs a higher one.
constexpr int32_t QRTClusterSubsVersion = 3;

/// Where a column stands in the cluster's frame: aDepth towards the front,
/// aLateral to the side; aTurned for a column facing the back.
struct TQRTColumnPlace
{
    double Depth = 0, Lateral = 0;
    bool Turned = false;
};

/// aPos moved by aPlace in the frame turned by its horizontal angle.
TKPPosRec QRTColumnPosition(const TKPPosRec& aPos, const TQRTColumnPlace& aPlace)
{
    TKPPosRec p = aPos;
    const double a = aPos.A.b * (WConst::Pi / 180.0);
    const double ca = std::cos(a), sa = std::sin(a);
    // A plain rotation of (Depth, Lateral) by the horizontal angle. With the cluster at 90
    // degrees, a Depth of 1 moves the column by +1 in y and a Lateral of 1 by -1 in x; the height
    // is left alone.
    p.P.x = aPos.P.x + aPlace.Depth * ca - aPlace.Lateral * sa;
    p.P.y = aPos.P.y + aPlace.Depth * sa + aPlace.Lateral * ca;
    // The half turn is added after the offset was worked out from the cluster's own angle, so
    // Depth and Lateral mean the same for a turned column as for the others.
    if (aPlace.Turned) p.A.b = ReduceAngle360(aPos.A.b + 180.0, 0);
    return p;
}

} // namespace

TKPSystemLynClusterSubs_QRT::TKPSystemLynClusterSubs_QRT(TKPProtoLynCluster* aPrototypeCluster)
    : TKPSystemLynClusterBase_QRT(kps_QRTClusterSubs, aPrototypeCluster)
{
    FFixedVerticalAngle = true;
    // FClusterSubsType already has its initial value here, and the virtual Get_NumArrays called
    // inside resolves to this class even during construction.
    Derive_RiggingMode();
    TKPProtoLynArray* mainProto = nullptr;
    TKPProtoLynArray* sideProto = nullptr;
    if (aPrototypeCluster != nullptr) aPrototypeCluster->Get_PrototypeArrays(mainProto, sideProto);
    FSystemMain = std::make_unique<TKPSystemLynArraySubs_QRT>(mainProto);
    // Both side columns start on the same side product, which is why Get_Prototype_Array can
    // answer for either from the first one.
    FSystemSide1 = std::make_unique<TKPSystemLynArraySubs_QRT>(sideProto);
    FSystemSide2 = std::make_unique<TKPSystemLynArraySubs_QRT>(sideProto);
    // The composite is given the columns' own draw elements, so the three columns must have been
    // created before it.
    Set_DrawElement(std::make_unique<TKPDrawGL_LynClusterSubs_QRT>(this, FSystemMain->Get_DrawElement(),
                                                                   FSystemSide1->Get_DrawElement(),
                                                                   FSystemSide2->Get_DrawElement()));
}

TKPSystemLynClusterSubs_QRT::~TKPSystemLynClusterSubs_QRT() = default;

TKPDrawGL_LynClusterSubs_QRT* TKPSystemLynClusterSubs_QRT::Get_DrawClusterSubs() const
{
    // Null when the element is of another class; Setup tests for that.
    return dynamic_cast<TKPDrawGL_LynClusterSubs_QRT*>(Get_DrawElement());
}

std::vector<TKPSystemLynArraySubs_QRT*> TKPSystemLynClusterSubs_QRT::AllColumns() const
{
    // The order counts: Columns() cuts from the end, so the main column has to come first and the
    // second side column last.
    return {FSystemMain.get(), FSystemSide1.get(), FSystemSide2.get()};
}

std::vector<TKPSystemLynArraySubs_QRT*> TKPSystemLynClusterSubs_QRT::Columns() const
{
    std::vector<TKPSystemLynArraySubs_QRT*> c = AllColumns();
    // The count lies between 1 and 3, so this can just shorten the list; a larger one would append
    // null pointers that the loops would then follow.
    c.resize(size_t(Get_NumArrays()));
    return c;
}

void TKPSystemLynClusterSubs_QRT::Derive_RiggingMode()
{
    Calc_QRTRiggingMode(std::max(Get_NumArrays(), 1), false, true, FMechSettings);
}

// ================================================================ forwarded to the columns

void TKPSystemLynClusterSubs_QRT::Set_IsSelected(bool aIsSelected)
{
    TKPSystemLynClusterBase_QRT::Set_IsSelected(aIsSelected);
    // Columns outside the arrangement are included, so their state agrees with the cluster's when
    // a later arrangement uses them.
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_IsSelected(aIsSelected);
}

void TKPSystemLynClusterSubs_QRT::Set_Color(uint32_t aColor)
{
    TKPSystemLynClusterBase_QRT::Set_Color(aColor);
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_Color(aColor);
}

void TKPSystemLynClusterSubs_QRT::Set_IsSystemMute(bool aValue)
{
    TKPSystemLynClusterBase_QRT::Set_IsSystemMute(aValue);
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_IsSystemMute(aValue);
}

void TKPSystemLynClusterSubs_QRT::Set_DelaySpecType(TKPDelaySpecTypes aValue)
{
    TKPSystemLynClusterBase_QRT::Set_DelaySpecType(aValue);
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_DelaySpecType(aValue);
}

void TKPSystemLynClusterSubs_QRT::Set_Electronics(const TKPElectronicsRec& aValue)
{
    TKPSystemLynClusterBase_QRT::Set_Electronics(aValue);
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_Electronics(aValue);
}

void TKPSystemLynClusterSubs_QRT::Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits)
{
    TKPSystemLynClusterBase_QRT::Convert_Units(ConvertToUnits, CurrUnits);
    // The distance is held in the display unit, so it has to change together with the lengths of
    // the base and the columns.
    ConvertLengthUnits(ConvertToUnits, CurrUnits, FCardioDistance);
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Convert_Units(ConvertToUnits, CurrUnits);
}

void TKPSystemLynClusterSubs_QRT::Set_Position(const TKPPosRec& aValue)
{
    TKPSystemLynClusterBase_QRT::Set_Position(aValue);
    // Provisional for the main column: Place_SubArrays sets it again with the offset of the
    // arrangement. Get_Position is read back, so the column gets what the base has stored.
    FSystemMain->Set_Position(Get_Position());
    Set_CardioDistance();
    Place_SubArrays();
}

// ================================================================ arrangement

int32_t TKPSystemLynClusterSubs_QRT::Get_NumArrays() const
{
    const int32_t n = QRTSubsConfig_NumArrays(FClusterSubsType);
    // A count outside 1 to 3 falls back to the main column alone, so Columns() and Calc_Pressure
    // can rely on the range.
    return n >= 1 && n <= 3 ? n : 1;
}

void TKPSystemLynClusterSubs_QRT::Update_S2SDir()
{
    // True for the arrangements with a turned column beside front ones. The back-to-back pair is
    // left out, although it also has a turned column.
    const bool s2s = FClusterSubsType == qrtsr_BAFR || FClusterSubsType == qrtsr_FRBA ||
                     FClusterSubsType == qrtsr_BAFRFR || FClusterSubsType == qrtsr_FRFRBA;
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_UseS2SDir(s2s);
}

void TKPSystemLynClusterSubs_QRT::Set_ClusterSubsType(TQRTClusterSubsTypes aValue)
{
    CheckSystemChangeAllowed();
    // Stored before the calls below, since each of them reads it. The drawing is not rebuilt here;
    // a caller that needs it follows with Setup, as Get_Param does.
    FClusterSubsType = aValue;
    Update_S2SDir();
    Set_CardioDistance();
    Place_SubArrays();
    // The rigging record carries its own copy of the arrangement. It has to be set again wherever
    // the arrangement or the whole record is replaced, as StreamReader and Build_Default also do.
    FMechSettings.R118Type = FClusterSubsType;
}

void TKPSystemLynClusterSubs_QRT::Set_CardioDistance()
{
    // Stays 0 without a product and in arrangements that have no turned column.
    double d = 0;
    if (FPrototypeCluster != nullptr) {
        const TKPCardioElecSettingsRec rec = FPrototypeCluster->Get_CardioDelayDistance();
        switch (FClusterSubsType) {
        case qrtsr_BAFR:
        case qrtsr_FRBA:
        case qrtsr_BAFRFR:
        case qrtsr_FRFRBA: d = rec.SideBySide2; break;
        case qrtsr_FRBA_B2B: d = rec.BackToBack; break;
        default: break;
        }
    }
    // the product gives metres; the system keeps its distances in the display unit
    FCardioDistance = LengthFromSI(d);
}

double TKPSystemLynClusterSubs_QRT::Get_CardioAmplitude() const
{
    // The number of columns less the turned one: three columns give 3 - 1 = 2, two give 1. The
    // lower bound keeps the factor from reaching 0.
    return IsQRTSubsCardioConfig(FClusterSubsType) ? std::max(QRTSubsConfig_NumArrays(FClusterSubsType) - 1, 1) : 1;
}

void TKPSystemLynClusterSubs_QRT::Place_SubArrays()
{
    // Without a product all distances stay 0, and the columns in use stand on the cluster's
    // position.
    double s = 0, r = 0, e = 0, t = 0;
    if (FPrototypeCluster != nullptr) {
        s = FPrototypeCluster->GetMountingDistance_Side();
        r = FPrototypeCluster->GetMountingDistance_Rear();
        e = FPrototypeCluster->GetMountingSeparation_Side();
        t = FPrototypeCluster->GetMountingSeparation_Rear();
    }
    // Spacing is mounting distance plus separation. With s = 1.0 and e = 0.2, L is 1.2 and a pair
    // side by side stands at -0.6 and +0.6, centred on the cluster's position.
    const double L = s + e, D = r + t;
    TQRTColumnPlace main, side1, side2;
    // Wherever a column is turned, it is side1. Calc_Pressure depends on this, as it inverts and
    // delays the first side column; a new arrangement must keep to it. A column not mentioned in a
    // case keeps the zero place and lands on the cluster's position.
    switch (FClusterSubsType) {
    case qrtsr_FR: break;
    case qrtsr_FRFR:
        main = {0, -L / 2, false};
        side1 = {0, L / 2, false};
        break;
    case qrtsr_BAFR:
        main = {0, -L / 2, false};
        // Beside a front column the turned one is set back by r alone, without the separation t,
        // which enters just the back-to-back case.
        side1 = {-r, L / 2, true};
        break;
    case qrtsr_FRBA:
        main = {0, L / 2, false};
        side1 = {-r, -L / 2, true};
        break;
    case qrtsr_FRBA_B2B:
        // Each column is moved by the full D, so the two reference points lie 2 * D apart, one
        // behind the other with no lateral offset.
        main = {D, 0, false};
        side1 = {-D, 0, true};
        break;
    case qrtsr_FRFRFR:
        // With three columns the main one keeps the centre and the side columns stand a full L
        // away, not half of it as in the pairs.
        side1 = {0, L, false};
        side2 = {0, -L, false};
        break;
    case qrtsr_BAFRFR:
        side1 = {-r, L, true};
        side2 = {0, -L, false};
        break;
    case qrtsr_FRFRBA:
        side1 = {-r, -L, true};
        side2 = {0, L, false};
        break;
    }
    // The places are computed from the cluster's position each time, not from where the columns
    // stood, so repeated calls do not add up.
    const TKPPosRec pos = Get_Position();
    FSystemMain->Set_Position(QRTColumnPosition(pos, main));
    FSystemSide1->Set_Position(QRTColumnPosition(pos, side1));
    FSystemSide2->Set_Position(QRTColumnPosition(pos, side2));
}

// ================================================================ stream

void TKPSystemLynClusterSubs_QRT::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemLynClusterBase_QRT::StreamWriter(S, aIncludeContours);
    S.WriteBegin(QRTClusterSubsVersion);
    FSystemMain->StreamWriter(S, aIncludeContours);
    FSystemSide1->StreamWriter(S, aIncludeContours);
    S.WriteType(FClusterSubsType);
    S.WriteZahl(FCardioDistance);
    WriteLynQRTMechRec(FMechSettings, S);
    // Comes after the rigging record and apart from the other two columns, because blocks below
    // version 3 end before it; the order must match StreamReader.
    FSystemSide2->StreamWriter(S, aIncludeContours);
    S.WriteEnd();
}

void TKPSystemLynClusterSubs_QRT::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemLynClusterBase_QRT::StreamReader(S);
    const int32_t v = S.ReadBegin(QRTClusterSubsVersion);
    FSystemMain->StreamReader(S);
    FSystemSide1->StreamReader(S);
    // The limit is tied to the last arrangement handled here, so one added behind qrtsr_FRFRBA
    // needs it raised.
    S.ReadEnum(FClusterSubsType, qrtsr_FRFRBA + 1);
    S.ReadZahl(FCardioDistance);
    // A version 1 block has no record, so the settings the cluster had before are kept.
    if (v >= 2) ReadLynQRTMechRec(S, FMechSettings);
    if (v >= 3) {
        FSystemSide2->StreamReader(S);
    } else {
        // the second side column came later: it starts as a copy of the first
        auto copy = TWStreamer::Create_Memory();
        // The copy goes through the column's own stream format, so it carries whatever that format
        // stores, without the contours. Reset takes the memory stream back to its start before it
        // is read.
        FSystemSide1->StreamWriter(*copy, false);
        copy->Reset();
        FSystemSide2->StreamReader(*copy);
    }
    S.ReadEnd();
    Update_S2SDir();
    // The arrangement read from this block wins over the one inside the rigging record, so the two
    // agree after loading.
    FMechSettings.R118Type = FClusterSubsType;
}

void TKPSystemLynClusterSubs_QRT::AfterLoadProject()
{
    // Worked out afresh from the product, which replaces the distance read from the stream.
    Set_CardioDistance();
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->AfterLoadProject();
    TKPSystemLynClusterBase_QRT::AfterLoadProject();
    // The mode is derived from the loaded arrangement as well, not just taken from the record.
    Derive_RiggingMode();
}

void TKPSystemLynClusterSubs_QRT::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    // the cluster's element clears its members: set up only through them
    if (!aIsLoading)
        for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Setup(false);
    // Runs when loading too, and after the columns' own Setup otherwise.
    if (TKPDrawGL_LynClusterSubs_QRT* draw = Get_DrawClusterSubs()) draw->Setup(FClusterSubsType);
}

bool TKPSystemLynClusterSubs_QRT::IsStacked() const { return FSystemMain->IsStacked(); }
TKPSystemBase* TKPSystemLynClusterSubs_QRT::Get_SystemMain() { return FSystemMain.get(); }

// ================================================================ the pressure sum

bool TKPSystemLynClusterSubs_QRT::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                                TList* aEdgeList, const void* aCurContourHandle, int32_t aBand,
                                                TLynSPTypes aSPType, TLynVenueInterSectionVert* aVIS,
                                                TList* aInterSections, Complex& ap) const
{
    // Cleared before the mute test, so a muted cluster hands back zero pressure along with false.
    ap = Complex{0, 0};
    if (!aIgnoreMute && Get_IsSystemMute()) return false;
    auto sum = [&](const TKPSystemLynArraySubs_QRT& aColumn) {
        Complex p{0, 0};
        // The column's own answer is dropped: p starts at zero, so a column that leaves it
        // untouched adds nothing.
        aColumn.Calc_Pressure(af, aP1, aIgnoreMute, aTriList, aEdgeList, aCurContourHandle, aBand, aSPType, aVIS,
                              aInterSections, p);
        return p;
    };
    const int32_t n = Get_NumArrays();
    const Complex p1 = sum(*FSystemMain);
    ap = p1;
    if (n >= 2) {
        Complex p2 = sum(*FSystemSide1);
        if (IsQRTSubsCardioConfig(FClusterSubsType)) {
            // the turned column inverted and delayed by the cardioid distance (metres: k is per metre)
            const double kc = GetWaveNumber(af) * LengthToSI(FCardioDistance);
            const double a = Get_CardioAmplitude();
            // The factor is -a * e^(-i * kc). At kc = 0 and a = 1 it is -1, so two equal pressures
            // cancel; with three columns a is 2, and equal pressures give p - 2p + p = 0. At kc =
            // pi / 2 and a = 1 it becomes +i.
            p2 = ComplexMul(p2, Complex{-a * std::cos(kc), a * std::sin(kc)});
        }
        ap.x += p2.x;
        ap.y += p2.y;
    }
    if (n == 3) {
        const Complex p3 = sum(*FSystemSide2);
        ap.x += p3.x;
        ap.y += p3.y;
    }
    return true;
}

// ================================================================ copies and defaults

void TKPSystemLynClusterSubs_QRT::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    TKPSystemLynClusterBase_QRT::Assign_Prototypes(Source, KeepID);
    // A source of another kind passes on just what the base takes over; the columns then keep
    // their products.
    if (const auto* src = dynamic_cast<const TKPSystemLynClusterSubs_QRT*>(&Source)) {
        FSystemMain->Assign_Prototypes(*src->FSystemMain, KeepID);
        FSystemSide1->Assign_Prototypes(*src->FSystemSide1, KeepID);
        FSystemSide2->Assign_Prototypes(*src->FSystemSide2, KeepID);
    }
}

void TKPSystemLynClusterSubs_QRT::Assign_Properties(TKPSystemBase& aSource)
{
    TKPSystemLynClusterBase_QRT::Assign_Properties(aSource);
    // FElectronics is this cluster's own record, read after the base has taken over the source's
    // properties.
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_Electronics(FElectronics);
    // The arrangement is not taken from the source here, so distance and places are worked out for
    // the one this cluster already has.
    Set_CardioDistance();
    Place_SubArrays();
}

void TKPSystemLynClusterSubs_QRT::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                                const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemLynClusterBase_QRT::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    // the reset settings take this cluster's arrangement and its sub-only rigging
    FMechSettings.R118Type = FClusterSubsType;
    Derive_RiggingMode();
    // Last, after the cluster's own defaults, and for unused columns as well.
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
}

// ================================================================ queries

bool TKPSystemLynClusterSubs_QRT::Get_MainArraySpeakerInfos(TLynArraySpeakerTypes aKind, QString& aName,
                                                            int32_t& aCount) const
{
    return FSystemMain->Get_ArraySpeakerInfos(aKind, true, aName, aCount);
}

void TKPSystemLynClusterSubs_QRT::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    // Just the columns in use, so a single-column cluster does not list its two idle side columns.
    for (const TKPSystemLynArraySubs_QRT* c : Columns()) c->Get_ListOfPrototypeSpeakers(aList);
}

void TKPSystemLynClusterSubs_QRT::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    for (const TKPSystemLynArraySubs_QRT* c : Columns()) c->Get_ListOfEquipmentItems(aList);
}

void TKPSystemLynClusterSubs_QRT::Get_SetupsForPrinting(QStringList& aStrings) const
{
    FSystemMain->Get_SetupsForPrinting(aStrings);
}

bool TKPSystemLynClusterSubs_QRT::HasActivePassive() const { return FSystemMain->HasActivePassive(); }

int32_t TKPSystemLynClusterSubs_QRT::Get_NumSpeakers() const { return FSystemMain->Get_NumSpeakers(); }

void TKPSystemLynClusterSubs_QRT::Set_SetupIDStr(const QString& aSetupIDStr)
{
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_SetupIDStr(aSetupIDStr);
}

void TKPSystemLynClusterSubs_QRT::Set_NumSpeakers(int32_t aValue)
{
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_NumSpeakersPerRow(aValue);
}

void TKPSystemLynClusterSubs_QRT::Set_SteeringGroupType(TLynSteeringGroupTypes aValue)
{
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_SteeringGroupType(aValue);
}

void TKPSystemLynClusterSubs_QRT::Set_SteeringAngle(double aValue)
{
    for (TKPSystemLynArraySubs_QRT* c : AllColumns()) c->Set_SteeringAngle(aValue);
}

const QString& TKPSystemLynClusterSubs_QRT::Get_SetupIDStr() const { return FSystemMain->Get_SetupIDStr(); }

const TList* TKPSystemLynClusterSubs_QRT::Get_Setups() const
{
    const TKPProtoSpeaker* sp = FSystemMain->Get_Prototype_Speaker();
    return sp != nullptr ? &sp->Get_Setups() : nullptr;
}

TKPDrawGL_LynArray_Subs* TKPSystemLynClusterSubs_QRT::Get_MainDrawArray() const
{
    return FSystemMain->Get_DrawLynArraySubs();
}

int32_t TKPSystemLynClusterSubs_QRT::Get_SpeakerIndex_Effective(int32_t aIndex) const
{
    return FSystemMain->Get_SpeakerIndex_Effective(aIndex);
}

double TKPSystemLynClusterSubs_QRT::Get_IndividualDelay(int32_t aIndex) const
{
    return FSystemMain->Get_IndividualDelay(aIndex);
}

TKPProtoLynArray* TKPSystemLynClusterSubs_QRT::Get_Prototype_Array(bool aMain) const
{
    return aMain ? FSystemMain->Get_ProtoType() : FSystemSide1->Get_ProtoType();
}

void TKPSystemLynClusterSubs_QRT::Get_Param(TQRTClusterSubsTypes& aClusterSubsType, int32_t& aNumSpeakers,
                                            int32_t& aMaxUnits, TLynSteeringGroupTypes& aSteeringGroupType,
                                            double& aSteeringAngle)
{
    // The reduction works on a local copy, so the comparison below can tell whether the stacked or
    // flown state rules the arrangement out. Because the result may be stored, this query is not
    // const.
    TQRTClusterSubsTypes t = FClusterSubsType;
    ReduceQRTSubsConfig(IsStacked(), t);
    // kept as reported, with the columns placed for it; while a map runs the
    // system stays as it is and only the report is reduced
    if (t != FClusterSubsType && SystemChangeAllowed()) {
        Set_ClusterSubsType(t);
        // The arrangement setter places the columns but leaves the drawing, so it is rebuilt here.
        Setup(false);
    }
    aClusterSubsType = t;
    FSystemMain->Get_Param(aNumSpeakers, aMaxUnits, aSteeringGroupType, aSteeringAngle);
}
