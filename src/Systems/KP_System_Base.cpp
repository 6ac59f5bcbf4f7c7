/*
 * Implements what loudspeaker systems have in common: electronics, position, link to a prototype,
 * zone IDs and their block in the stream. Setters that affect a calculation first ask whether one
 * is running and abort if so, before anything changes. Electronics are read from the main system,
 * which is the system itself unless a kind answers otherwise. Questions a plain system has no
 * answer to get neutral results such as zero, false or an empty list. Notices for the user go to
 * the innermost collector of the thread, or else to one common handler.
 */
#include "KP_System_Base.h"

#include "KP_DrawGL_Element.h"
#include "KP_Filer.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "Systems_ResStr.h"
#include "W_Math0.h"
#include "W_Math2.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <cmath>

namespace {

// The reader knows what each version added: the radiation direction in 2, eight dummy bytes in 3,
// FSystemsAltBase in 4 and the zone IDs in 5.
constexpr int32_t SystemBaseVersion = 5;

} // namespace

bool SystemChangeAllowed() { return !IsCalculating.load(); }

// Belongs at the top of a setter, so that a refused change leaves the system as it was.
void CheckSystemChangeAllowed()
{
    if (!SystemChangeAllowed()) throw EKTAbort();
}

// ================================================================ notices

namespace {

// One chain of collectors per thread: a collector receives the notices told on its own thread and
// no others.
thread_local TKPSystemNotices* InnermostNotices = nullptr;

// Held inside a function so that it exists at its first use, even during the start of the program.
std::function<void(const QString&)>& noticeHandler()
{
    static std::function<void(const QString&)> handler;
    return handler;
}

} // namespace

// Collectors form a stack linked through FOuter. They must end in reverse order of creation and on
// the same thread, as local objects do; otherwise the destructor would restore the wrong one.
TKPSystemNotices::TKPSystemNotices() : FOuter(InnermostNotices) { InnermostNotices = this; }

TKPSystemNotices::~TKPSystemNotices() { InnermostNotices = FOuter; }

QStringList TKPSystemNotices::Take()
{
    QStringList texts;
    // The swap leaves the collector empty and still active, so a second call returns only what was
    // told in between.
    texts.swap(FTexts);
    return texts;
}

// A text goes to one receiver: the innermost collector keeps it and does not pass it outward. With
// neither a collector nor a handler it is dropped.
void TKPSystemNotices::Tell(const QString& aText)
{
    if (InnermostNotices != nullptr)
        InnermostNotices->FTexts << aText;
    else if (const auto& handler = noticeHandler())
        handler(aText);
}

void TKPSystemNotices::SetHandler(std::function<void(const QString&)> aHandler)
{
    noticeHandler() = std::move(aHandler);
}

// ================================================================ construction

TKPSystemBase::TKPSystemBase(TKPSystemTypes aSystemType, const TKPPrototype* aProtoType)
    : TKPSimBaseItem(it_System), FSystemType(aSystemType)
{
    InitElectronicsRec(FElectronics);
    // The system remembers its prototype by ID string, not by pointer; without a prototype the
    // string stays empty.
    if (aProtoType != nullptr) FProtoTypeIDStr = aProtoType->Get_IDStr();
}

TKPSystemBase::~TKPSystemBase() = default;

void TKPSystemBase::AfterLoadProject()
{
    TKPSimBaseItem::AfterLoadProject();
    FSystemsAltBase.AfterLoad();
}

// ================================================================ electronics and mute

TKPElectronicsRec TKPSystemBase::Get_Electronics() const { return Get_SystemMain()->FElectronics; }

void TKPSystemBase::Set_Electronics(const TKPElectronicsRec& aValue)
{
    CheckSystemChangeAllowed();
    FElectronics = aValue;
    // A negative delay loses its sign here, so -12.5 becomes 12.5, whereas SetDelayTime and
    // SetDelayDistance ignore a negative value and keep the old one.
    FElectronics.DelayTime = std::fabs(FElectronics.DelayTime);
    FElectronics.DelayDistance = std::fabs(FElectronics.DelayDistance);
}

double TKPSystemBase::GetAttenuation() const { return Get_SystemMain()->FElectronics.Attenuation; }
double TKPSystemBase::GetDelayTime() const { return Get_SystemMain()->FElectronics.DelayTime; }
double TKPSystemBase::GetDelayDistance() const { return Get_SystemMain()->FElectronics.DelayDistance; }

// Writes to the main system, where GetAttenuation reads. A negative value or NaN fails the
// comparison and is ignored without a notice, but the check for a running calculation comes first
// and aborts even then. The two delay setters below work the same way.
void TKPSystemBase::SetAttenuation(double aValue)
{
    CheckSystemChangeAllowed();
    if (aValue >= 0) Get_SystemMain()->FElectronics.Attenuation = aValue;
}

void TKPSystemBase::SetDelayTime(double aValue)
{
    CheckSystemChangeAllowed();
    if (aValue >= 0) Get_SystemMain()->FElectronics.DelayTime = aValue;
}

void TKPSystemBase::SetDelayDistance(double aValue)
{
    CheckSystemChangeAllowed();
    if (aValue >= 0) Get_SystemMain()->FElectronics.DelayDistance = aValue;
}

void TKPSystemBase::Set_IsSystemMute(bool aValue)
{
    CheckSystemChangeAllowed();
    FElectronics.Mute = aValue;
}

bool TKPSystemBase::Get_IsSystemMute() const { return Get_SystemMain()->FElectronics.Mute; }

void TKPSystemBase::Set_DelaySpecType(TKPDelaySpecTypes aValue)
{
    CheckSystemChangeAllowed();
    FElectronics.DelaySpecType = aValue;
}

TKPDelaySpecTypes TKPSystemBase::Get_DelaySpecType() const { return Get_SystemMain()->FElectronics.DelaySpecType; }

void TKPSystemBase::ToggleMute() { Set_IsSystemMute(!FElectronics.Mute); }

bool TKPSystemBase::ElecIncrease(int32_t aDir, bool aAllowAllZero, TKPElecTypes aElecType, bool aOnlyTest)
{
    // A mere test is let through, so whether a step is possible can be asked during a calculation.
    if (!aOnlyTest) CheckSystemChangeAllowed();
    return ElecValueStep(aDir, aAllowAllZero, aElecType, aOnlyTest, FElectronics);
}

bool TKPSystemBase::Get_ShowCoverage() const { return Get_HasCoverage() && !FElectronics.Mute; }

bool TKPSystemBase::IsContourAnalysis(TKPContourIncludeTypes) const { return !Get_IsSystemMute(); }

// ================================================================ position

TKPPosRec TKPSystemBase::Get_Position() const
{
    // A fixed vertical angle is masked in the copy only: FPosition keeps its angle, and the stream
    // stores that one. Code that needs the angle in effect must come through here.
    TKPPosRec p = FPosition;
    if (FFixedVerticalAngle) p.A.a = 0;
    return p;
}

void TKPSystemBase::Set_Position(const TKPPosRec& aValue)
{
    CheckSystemChangeAllowed();
    FPosition = aValue;
}

QString TKPSystemBase::Get_DrawGLAnnotation() const
{
    // The angles are given as b, the turn about the vertical axis, and then a, the vertical angle.
    const TKPPosRec p = Get_Position();
    return Format(ResStr(SysStr::SDrawGLAnnotation), {LengthToStr(p.P.x, true), LengthToStr(p.P.y, true),
                                                       LengthToStr(p.P.z, true), AngleToStr(p.A.b),
                                                       AngleToStr(p.A.a)});
}

// Converts the lengths the system holds itself, position and delay distance; delay time and angles
// do not depend on the unit.
void TKPSystemBase::Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits)
{
    CheckSystemChangeAllowed();
    TKPSimBaseItem::Convert_Units(ConvertToUnits, CurrUnits);
    ConvertVectorUnits(ConvertToUnits, CurrUnits, FPosition.P);
    ConvertLengthUnits(ConvertToUnits, CurrUnits, FElectronics.DelayDistance);
}

// ================================================================ prototype binding

TKPPrototype* TKPSystemBase::Get_Prototype_Base() const { return nullptr; }

// With KeepID the system stays on its own prototype and takes over the electronics alone.
void TKPSystemBase::Assign_Prototypes(const TKPSystemBase& Source, bool KeepID)
{
    CheckSystemChangeAllowed();
    if (!KeepID) FProtoTypeIDStr = Source.FProtoTypeIDStr;
    FElectronics = Source.FElectronics;
}

void TKPSystemBase::Assign_Properties(TKPSystemBase& aSource)
{
    CheckSystemChangeAllowed();
    // Read through Get_Position, so a source with a fixed vertical angle hands over 0, not the
    // angle it has stored.
    FPosition = aSource.Get_Position();
    FElectronics = aSource.FElectronics;
    Set_Color(aSource.Get_Color());
    FSystemsAltBase.Assign(aSource.FSystemsAltBase);
    // The source's list is taken over first, then the source itself joins it.
    FSystemsAltBase.Add_System(&aSource);
    // The radiation direction is a choice made for a prototype, so it is carried over only between
    // systems of the same one.
    if (FProtoTypeIDStr == aSource.FProtoTypeIDStr) FUserRadDirType = aSource.FUserRadDirType;
    FGroupIDs.clear();
    // Each system owns its ID objects, so new ones are made from the numbers.
    for (const auto& id : aSource.FGroupIDs) FGroupIDs.push_back(std::make_unique<TELIDObj>(id->ID, 0));
}

void TKPSystemBase::Build_Default(const QString& aNameStr, TKPPrototype*, const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    CheckSystemChangeAllowed();
    FNameStr = aNameStr;
    // Without a speaker setting the vertical angle stays as it is; the prototype is not used at
    // this level.
    if (aDefSpeakerSetting != nullptr) FPosition.A.a = aDefSpeakerSetting->Get_Alpha();
}

// Without a prototype both this and IsFlown answer false, so neither may be taken as the opposite
// of the other.
bool TKPSystemBase::IsStacked() const
{
    const TKPPrototype* p = Get_Prototype_Base();
    return p != nullptr && p->IsArrayStacked();
}

bool TKPSystemBase::IsFlown() const
{
    const TKPPrototype* p = Get_Prototype_Base();
    return p != nullptr && p->IsArrayFlown();
}

QString TKPSystemBase::Get_LabelStr() const { return FNameStr; }

TKPSeries* TKPSystemBase::Get_SpeakerSeries() const
{
    const TKPProtoSpeaker* s = SpeakerOfPrototype(Get_Prototype_Base());
    return s != nullptr ? s->FSeries : nullptr;
}

QString TKPSystemBase::Get_ProtypeName_Short() const
{
    const TKPPrototype* p = Get_Prototype_Base();
    return p != nullptr ? p->Get_NameStr() : QString();
}

bool TKPSystemBase::HasActivePassive() const
{
    const TKPPrototype* p = Get_Prototype_Base();
    return p != nullptr && p->HasActivePassive();
}

// ================================================================ the answers of a kind that has none

TLynClassicMechRec TKPSystemBase::Get_MechSettings() const
{
    TLynClassicMechRec r;
    InitLynClassicMechRec(r);
    return r;
}

// The value is dropped, and Get_MechSettings goes on returning the defaults.
void TKPSystemBase::Set_MechSettings(const TLynClassicMechRec&) {}
TKPSystemBase* TKPSystemBase::Get_SystemMain() { return this; }
TKPUserRadDirTypes TKPSystemBase::Get_UserRadDirType() const { return FUserRadDirType; }

void TKPSystemBase::Set_UserRadDirType(TKPUserRadDirTypes aValue)
{
    CheckSystemChangeAllowed();
    FUserRadDirType = aValue;
}

bool TKPSystemBase::Calc_Pressure(double, const T3Vector&, bool, TList*, TList*, const void*, int32_t, TLynSPTypes,
                                  TLynVenueInterSectionVert*, TList*, Complex& ap) const
{
    // Zero adds nothing to a sum, so a caller that ignores the result still gets a harmless
    // pressure.
    ap = Complex{0, 0};
    return false;
}

bool TKPSystemBase::Calc_Pressure_3D(double af, const T3Vector& aP1, TList* aTriList, TList* aEdgeList,
                                     const void* aCurContourHandle, Complex& ap, double aLevelFactor) const
{
    const bool result =
        Calc_Pressure(af, aP1, false, aTriList, aEdgeList, aCurContourHandle, 0, sp_SPL, nullptr, nullptr, ap);
    // Scaling both parts by the same positive factor changes the amplitude and keeps the phase:
    // 3+4i with a factor of 0.5 becomes 1.5+2i, its magnitude falling from 5 to 2.5.
    ap = Complex{ap.x * aLevelFactor, ap.y * aLevelFactor};
    return result;
}

// Leaves the name and count as the caller set them, unlike Get_ArraySpeakerInfos, which clears
// both; the result must be tested before they are used.
bool TKPSystemBase::Get_MainArraySpeakerInfos(TLynArraySpeakerTypes, QString&, int32_t&) const { return false; }
void TKPSystemBase::Get_ListOfPrototypeSpeakers(TList&) const {}
void TKPSystemBase::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>&) const {}
void TKPSystemBase::Get_SetupsForPrinting(QStringList&) const {}
bool TKPSystemBase::Get_XPR(int32_t, QString&, QString&) const { return false; }
void TKPSystemBase::Set_ConfigTypeIndex(int32_t) {}
TKPMaxUnitsErrSet TKPSystemBase::CheckArrayLength(TKPMaxUnitTypes) const { return {}; }

void TKPSystemBase::Get_NumSpeakerPrototypes(int32_t& aNmain, int32_t& aNDown, int32_t& aNBass, int32_t& aNSub) const
{
    aNmain = aNDown = aNBass = aNSub = 0;
}

bool TKPSystemBase::Get_ArraySpeakerInfos(TLynArraySpeakerTypes, bool, QString& aNameStr, int32_t& aNumItems) const
{
    aNameStr.clear();
    aNumItems = 0;
    return false;
}

void TKPSystemBase::Get_ArrayTypes(TLynArraySpeakerTypeArr& aArr) const { aArr.fill(kpa_Main); }

QString TKPSystemBase::Get_ErrorString_ArraySizeOverflow(TKPMaxUnitTypes, bool, TKPMaxUnitsErrSet) const
{
    return QString();
}

void TKPSystemBase::Get_RigAngles(TLynRigAngleArr& aArr) const { aArr.fill(0.0); }

// ================================================================ zones

const TELIDObj* TKPSystemBase::Get_GroupID() const { return FGroupIDs.empty() ? nullptr : FGroupIDs.front().get(); }

// Without aDoAdd the new ID replaces the whole list, so nil then takes the system out of its
// zones; with aDoAdd nil changes nothing. The first ID in the list is the one Get_GroupID reports.
// An ID already held is added again.
void TKPSystemBase::Set_GroupID(const TELIDObj* aID, bool aDoAdd)
{
    if (!aDoAdd) FGroupIDs.clear();
    if (aID != nullptr) FGroupIDs.push_back(std::make_unique<TELIDObj>(aID->ID, 0));
}

int64_t TKPSystemBase::Get_GroupIDAt(int32_t aIndex) const
{
    if (aIndex < 0 || aIndex >= Get_NumGroupIDs()) throw ERangeError();
    return FGroupIDs[static_cast<size_t>(aIndex)]->ID;
}

// ================================================================ drawing

double TKPSystemBase::Get_MaxDistance_Horiz() const
{
    // The draw element is optional; a system without one has no extent and also adds nothing to a
    // DXF drawing.
    return FDrawElement != nullptr ? FDrawElement->Get_MaxDistance_Horiz() : 0.0;
}

double TKPSystemBase::Get_MaxDistance_Vert() const
{
    return FDrawElement != nullptr ? FDrawElement->Get_MaxDistance_Vert() : 0.0;
}

void TKPSystemBase::DXF_Polygon(QStringList& aSL)
{
    if (FDrawElement != nullptr) FDrawElement->DXFDraw(aSL);
}

// ================================================================ the system block

void TKPSystemBase::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSimBaseItem::StreamWriter(S, aIncludeContours);
    S.WriteBegin(SystemBaseVersion);
    S.WriteType(FSystemType);
    WriteElectronicsRec(FElectronics, S);
    WritePosRec(FPosition, S);
    // Holds the place of a retired flag, which the reader reads and drops.
    S.WriteBoolean(false);
    S.WriteString(FProtoTypeIDStr);
    S.WriteType(FUserRadDirType);
    S.WriteDummyBytes(8);
    FSystemsAltBase.StreamWriter(S);
    S.WriteInt(Get_NumGroupIDs());
    for (const auto& id : FGroupIDs) S.WriteID(id->ID);
    S.WriteEnd();
}

void TKPSystemBase::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSimBaseItem::StreamReader(S);
    // Blocks before version 5 hold no zone IDs and the loop below only appends, so IDs from before
    // the read must go first.
    FGroupIDs.clear();
    const int32_t v = S.ReadBegin(SystemBaseVersion);
    // The kind is fixed at construction: the stored one is only checked.
    TKPSystemTypes kind = FSystemType;
    S.ReadType(kind);
    ReadElectronicsRec(S, FElectronics);
    ReadPosRec(S, FPosition);
    bool retired = false;
    S.ReadBoolean(retired);
    S.ReadString(FProtoTypeIDStr);
    S.ReadEnum(FUserRadDirType, kpprd_Right + 1, 2);
    S.ReadDummyBytes(8, 3);
    // This part has no first-version argument, so the version is tested here; an older block
    // leaves the list as it was.
    if (v >= 4) FSystemsAltBase.StreamReader(S);
    if (v >= 5) {
        int32_t n = 0;
        S.ReadInt(n);
        // Each ID takes 8 bytes, so the count is checked against that size before the loop trusts
        // it.
        S.CheckReadCount(n, 8);
        for (int32_t i = 0; i < n; ++i) {
            int64_t id = 0;
            S.ReadID(id);
            // A zone keeps its stored ID; no new item of this run may take it.
            NoteLoadedUniqueID(id);
            FGroupIDs.push_back(std::make_unique<TELIDObj>(id, 0));
        }
    }
    S.ReadEnd();
}

// ================================================================ lists of systems

TKPSystemBase* FindSystemAtPosition(const TList& aList, const T3Vector& aPoint)
{
    // The distance must lie strictly below the tolerance. When several systems stand at the point,
    // the first in the list is returned; nil entries are passed over.
    const double tol = PositionTolerance();
    for (int32_t i = 0; i < aList.Count(); ++i) {
        auto* s = aList.Get<TKPSystemBase>(i);
        if (s != nullptr && Distance3Vector(s->Get_Position().P, aPoint) < tol) return s;
    }
    return nullptr;
}

void ShiftRotSystems(const T3Vector& aShift, double aAngle, const TList& aList)
{
    // Asked once before the loop, so a running calculation stops the move before the first system
    // has changed.
    CheckSystemChangeAllowed();
    const T3Matrix rot = RotMatrixZ(aAngle * WConst::Pi / 180.0);
    for (int32_t i = 0; i < aList.Count(); ++i) {
        auto* s = aList.Get<TKPSystemBase>(i);
        if (s == nullptr) continue;
        TKPPosRec p = s->Get_Position();
        // The shift comes before the turn, and the turn is about the Z axis through the origin, so
        // the order matters: a system at x = 1, shifted by 1 along x and turned by 90 degrees,
        // ends 2 from the axis; turned first, it would end about 1.41 from it.
        p.P = Add3Vector(p.P, aShift);
        if (aAngle != 0) {
            p.P = MulMatrix3Vector(rot, p.P);
            // The system turns with its place, so it keeps facing the same way relative to the
            // others; the sum is reduced so that repeated turns do not pile up.
            p.A.b = ReduceAngle360(p.A.b + aAngle, 0);
        }
        s->Set_Position(p);
    }
}
