/*
 * Turns a configuration code of a product series into a set of single-speaker members, stands them
 * in space and treats them as one sound source. Build_Combi reads the product's rows, fills
 * FSpeakers in the order SF, LF, HF, pushes the shared settings down and places the members;
 * Set_Position, Setup, Assign_Properties and Build_Default all lead to it when members are needed.
 * Changing the configuration, product or cardioid choice alters just the fields, so Build_Combi
 * has to follow before the members agree with them. The draw element refers to the members, so it
 * is cleared before the list is.
 */
#include "KP_System_CombiArray.h"

#include "KP_Database.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "Platform/Exception.h"
#include "Platform/List.h"
#include "Platform/SysUtils.h"
#include "Systems_ResStr.h"
#include "W_Math2.h"
#include "W_Stream.h"
#include "W_Strings.h"

#include <cmath>
#include <iterator>

// Members are ordered SF, LF, HF; eTq and HP combinations have one or two
// LF cabinets and one HF, VP combinations up to four SF, two LF and two HF.
// Heights, widths and positions are in the display unit; the rig's point of
// rotation and the HF offset along the axis are metres in the product and
// are converted, so a combination stands the same in feet and in metres.

namespace {

// StreamWriter and StreamReader both pass this to the stream, so a new field needs a higher number
// here and a matching read that copes with older blocks.
constexpr int32_t CombiArrayVersion = 6;
constexpr int32_t CombiMembersVersion = 1;
/// No configuration holds more members; a larger count is a broken stream.
constexpr int32_t CombiMaxMembers = 64;

/// The configuration a picked product starts with; -1 keeps the field.
int32_t CombiDefaultConfig(TKPCombiSeriesTypes aSeries, const QString& aID)
{
    // IDs are compared whole and case-sensitively. For example "H18" in the HP series gives 2,
    // while an ID missing from the table gives -1 and Build_Default leaves the configuration as it
    // was.
    struct TPick
    {
        const char* ID;
        int32_t Config;
    };
    static constexpr TPick eTq[] = {{"eTq_eTq6", 0},   {"eTq_eTq8", 1},   {"eTq_eTq10", 3}, {"eTq_eTq12", 5},
                                    {"eTq_eNJ400", 0}, {"eTq_eNJ600", 2}, {"eTq_eNJ18", 5}};
    static constexpr TPick hp[] = {{"H12", 0}, {"H15", 1}, {"H18", 2}, {"G15", 0}, {"G18", 1}, {"G20", 3}};
    auto find = [&](const auto& aTable) {
        for (const TPick& p : aTable)
            if (aID == QLatin1String(p.ID)) return p.Config;
        return -1;
    };
    switch (aSeries) {
    case cst_eTq: return find(eTq);
    case cst_HP: return find(hp);
    case cst_VP: return 0;
    default: return -1;
    }
}

/// The offset of spherical coordinates in degrees.
T3Vector CombiSph(double r, double aPolar, double aAzimuth)
{
    T3Vector s;
    s.r = r;
    s.theta = aPolar;
    s.phi = aAzimuth;
    return SphericalToCartesian(s, true);
}

} // namespace

// ================================================================ construction

TKPSystemCombiArray::TKPSystemCombiArray(TKPProtoCombiArray* aProtoType, const TKPDataBase* aDataBase)
    : TKPSystemBase(kps_CombiArray, aProtoType), FProtoType(aProtoType), FDataBase(aDataBase)
{
    // The series handed to the draw element is taken once, from the constructor argument;
    // Set_Prototype does not make a new draw element. A nil product yields cst_Unknown.
    Set_DrawElement(
        std::make_unique<TKPDrawGL_CombiArray>(this, aProtoType != nullptr ? aProtoType->Get_CombiType() : cst_Unknown));
}

// FSpeakers belongs to this class and is destroyed before the base class, which keeps the draw
// element. Without the Clear the draw element would for a moment outlive the members it refers to.
TKPSystemCombiArray::~TKPSystemCombiArray()
{
    // the draw element holds the members' elements: let it go first
    if (TKPDrawGL_CombiArray* d = Get_DrawCombi()) d->Clear();
}

// Nil when there is no draw element or it is of another kind, which is why the callers test the
// result before using it.
TKPDrawGL_CombiArray* TKPSystemCombiArray::Get_DrawCombi() const
{
    return dynamic_cast<TKPDrawGL_CombiArray*>(Get_DrawElement());
}

void TKPSystemCombiArray::Set_Prototype(TKPPrototype* aValue)
{
    CheckSystemChangeAllowed();
    auto* p = dynamic_cast<TKPProtoCombiArray*>(aValue);
    // The cast gives nil both for a nil argument and for a wrong type; testing aValue tells them
    // apart. The throw comes before the assignment, so a refused product leaves the old one in
    // force. Existing members still belong to the former product until Build_Combi runs.
    if (aValue != nullptr && p == nullptr) throw EInvalidCast();
    FProtoType = p;
    FProtoTypeIDStr = p != nullptr ? p->Get_IDStr() : QString();
}

TKPCombiSeriesTypes TKPSystemCombiArray::Get_CombiType() const
{
    return FProtoType != nullptr ? FProtoType->Get_CombiType() : cst_Unknown;
}

TKPPrototype* TKPSystemCombiArray::Get_Prototype_Base() const { return FProtoType; }

QString TKPSystemCombiArray::Get_ProtoType_IDStr() const
{
    return FProtoType != nullptr ? FProtoType->Get_IDStr() : QString();
}

// ================================================================ configuration

void TKPSystemCombiArray::Set_ConfigTypeIndex(int32_t aValue)
{
    // The value is stored without a range check; Build_Combi compares it with the product's number
    // of configurations and raises. For VP the stacked and the flown choice live in separate
    // fields, so switching between flown and stacked brings back the choice last made for that
    // mode.
    CheckSystemChangeAllowed();
    const auto value = static_cast<uint32_t>(aValue);
    switch (Get_CombiType()) {
    case cst_eTq: FConfigType_eTq = static_cast<TKPETQCombiConfigTypes>(value); break;
    case cst_HP: FConfigType_HP = static_cast<TKPHPCombiConfigTypes>(value); break;
    case cst_VP:
        if (IsStacked())
            FConfigType_VPS = static_cast<TKPVPSCombiConfigTypes>(value);
        else
            FConfigType_VPF = static_cast<TKPVPFCombiConfigTypes>(value);
        break;
    default: break;
    }
}

int32_t TKPSystemCombiArray::Get_ConfigTypeIndex() const
{
    switch (Get_CombiType()) {
    case cst_eTq: return int32_t(FConfigType_eTq);
    case cst_HP: return int32_t(FConfigType_HP);
    case cst_VP: return IsStacked() ? int32_t(FConfigType_VPS) : int32_t(FConfigType_VPF);
    default: return -1;
    }
}

QString TKPSystemCombiArray::Get_LabelDetailsStr() const
{
    const int32_t i = Get_ConfigTypeIndex();
    // The bounds check turns an index without a label, -1 included, into an empty string instead
    // of reading past the table.
    auto label = [i](const auto& aTable) {
        return i >= 0 && size_t(i) < std::size(aTable) ? ResStr(aTable[size_t(i)]) : QString();
    };
    switch (Get_CombiType()) {
    case cst_eTq: return label(SysStr::SCombiLabels_eTq);
    case cst_HP: return label(SysStr::SCombiLabels_HP);
    case cst_VP: return IsStacked() ? label(SysStr::SCombiLabels_VPS) : label(SysStr::SCombiLabels_VPF);
    default: return QString();
    }
}

bool TKPSystemCombiArray::Can_Cardio() const
{
    // The range test relies on the enumerators from hpc_12_2G15 to hpc_18_2G20 being consecutive;
    // inserting one between them makes it cardioid-capable too.
    return Get_CombiType() == cst_HP && FConfigType_HP >= hpc_12_2G15 && FConfigType_HP <= hpc_18_2G20;
}

// FCardioType is masked, not reset: a choice of coc_BA1 reads as coc_Omni in a configuration that
// cannot be cardioid and returns when a capable one is chosen again.
TCombiCardioTypes TKPSystemCombiArray::Get_CardioType() const { return Can_Cardio() ? FCardioType : coc_Omni; }

void TKPSystemCombiArray::Set_CardioType(TCombiCardioTypes aValue)
{
    CheckSystemChangeAllowed();
    // Reaches the members at the next Build_Combi, because the cardioid flag is given to a member
    // when it is created.
    FCardioType = aValue;
}

// Stored as given. Build_Combi passes the index to the rig's Limit_Index, and the HF member moves
// to the new angle at the next placement.
void TKPSystemCombiArray::Set_RigAngleIndex(int32_t aValue)
{
    CheckSystemChangeAllowed();
    FRigAngleIndex = aValue;
}

void TKPSystemCombiArray::Set_SwapRadSide(bool aValue)
{
    CheckSystemChangeAllowed();
    // The swap is worked into the HF members' axial rotation by Build_Combi, so members that
    // already exist keep their rotation until then.
    FSwapRadSide = aValue;
}

TKPProtoLynRig* TKPSystemCombiArray::Get_Rig() const
{
    const int32_t i = Get_ConfigTypeIndex();
    // Tests the index against the product before asking for the rig, so an unknown series (-1) or
    // an out-of-range configuration reads as having no rig.
    if (FProtoType == nullptr || i < 0 || i >= FProtoType->Get_NumConfigurations()) return nullptr;
    return FProtoType->Get_RigPrototype(i);
}

void TKPSystemCombiArray::Get_Angles_Dialog(QStringList& aList) const
{
    if (const TKPProtoLynRig* rig = Get_Rig()) rig->Get_Angles_Dialog(aList);
}

double TKPSystemCombiArray::Get_RigAngle() const
{
    const TKPProtoLynRig* rig = Get_Rig();
    return rig != nullptr && rig->Get_NumAngles() > 0 ? rig->Get_Angle(FRigAngleIndex) : 0.0;
}

T2Vector TKPSystemCombiArray::Get_PointOfRot() const
{
    const TKPProtoLynRig* rig = Get_Rig();
    return rig != nullptr ? rig->Get_PointOfRot(FRigAngleIndex) : T2Vector{};
}

bool TKPSystemCombiArray::Get_IsAxiallySwapped() const
{
    const TKPProtoLynRig* rig = Get_Rig();
    const bool swapped = rig != nullptr && rig->Get_IsAxiallySwapped(FRigAngleIndex);
    // An exclusive or: a rig step that is swapped together with FSwapRadSide set gives false, and
    // either one alone gives true.
    return swapped != FSwapRadSide;
}

// ================================================================ members

int32_t TKPSystemCombiArray::SpeakerIndex(TCombiSpeakerTypes aType, int32_t aNumber) const
{
    // A local copy, because the lookup takes the number by a modifiable reference and the caller's
    // value is to stay as it was.
    int32_t number = aNumber;
    const int32_t i = CombiArraySpeakerIndex(Get_CombiType(), aType, FConfigType_VPF, FConfigType_VPS, IsStacked(),
                                             FSpeakers.Count(), number);
    // The configuration may have changed since the members were built, so an index the lookup
    // derives from it can lie beyond the list; such a member counts as absent.
    return i >= 0 && i < FSpeakers.Count() ? i : -1;
}

TKPSystemSingleSpeaker* TKPSystemCombiArray::Get_Speaker(TCombiSpeakerTypes aType, int32_t aNumber) const
{
    // The list keeps ownership, so the pointer is good only until the members are cleared by
    // Reset_Speakers or StreamReader.
    const int32_t i = SpeakerIndex(aType, aNumber);
    return i >= 0 ? FSpeakers.Get(i) : nullptr;
}

void TKPSystemCombiArray::Reset_Speakers()
{
    CheckSystemChangeAllowed();
    // Must be read before the list is cleared. Without an HF member the value remembered earlier
    // stays, and -1 means none was ever remembered.
    if (const TKPSystemSingleSpeaker* hf = Get_Speaker(cst_HF, 1)) FCAIndex = hf->Get_CoverageIndex();
    // The draw element refers to the members, so it lets go of them before they are freed.
    if (TKPDrawGL_CombiArray* d = Get_DrawCombi()) d->Clear();
    FSpeakers.Clear();
}

std::unique_ptr<TKPSystemSingleSpeaker> TKPSystemCombiArray::New_Member(const TKPProtoCombiArrayItem& aItem,
                                                                        bool aIsCardio) const
{
    auto s = TKPSystemSingleSpeaker::CreateCombi(aItem.Get_Speaker(), FProtoType->Get_CombiArrayType(), aIsCardio);
    // the member's own default choice, not that of the speaker product that
    // every row of the database shares; a missing default reads 0
    const int32_t def = FDataBase != nullptr ? FDataBase->Get_MemberCoverageDefault(&aItem) : 1;
    // The database counts coverages from 1 and the member from 0: a default of 3 becomes index 2,
    // while 1 and a missing 0 both become index 0.
    s->Set_CoverageIndex(std::max(def, 1) - 1);
    return s;
}

void TKPSystemCombiArray::Build_Combi()
{
    CheckSystemChangeAllowed();
    const TKPCombiSeriesTypes series = Get_CombiType();
    if (series == cst_Unknown) return;
    const int32_t config = Get_ConfigTypeIndex();
    // This check and the next raise before Reset_Speakers is reached, so a rejected configuration
    // leaves the present members standing.
    if (config < 0 || config >= FProtoType->Get_NumConfigurations())
        throw Exception(Format(ResStr(SysStr::SCombiConfigMissing), {FProtoType->Get_NameStr(), QString::number(config)}));
    TKPProtoCombiArrayItem *ptiSF = nullptr, *ptiLF = nullptr, *ptiHF = nullptr;
    TKPProtoCombiArrayItemRec recSF, recLF, recHF;
    FProtoType->Get_CombiPrototypes(config, ptiSF, ptiLF, ptiHF, recSF, recLF, recHF);
    // a member that is no speaker counts as missing
    if (ptiSF != nullptr && ptiSF->Get_Speaker() == nullptr) ptiSF = nullptr;
    if (ptiLF != nullptr && ptiLF->Get_Speaker() == nullptr) ptiLF = nullptr;
    if (ptiHF != nullptr && ptiHF->Get_Speaker() == nullptr) ptiHF = nullptr;
    // Placing an eTq or HP combination hangs on the first LF cabinet and the rig joins the HF to
    // it, so both are required. VP is exempt: its configurations may do without SF or LF, as
    // vpcf_K does.
    if ((series == cst_eTq || series == cst_HP) && (ptiLF == nullptr || ptiHF == nullptr || recLF.Num < 1))
        throw Exception(Format(ResStr(SysStr::SCombiConfigIncomplete), {FProtoType->Get_NameStr(), QString::number(config)}));
    // Mirrors the HF by exchanging 90 and 270 degrees; other rotations stay as they are. It shows
    // only where AxialRotAlt180 is 0, since the alternating patterns below ignore AxialRotType.
    if (Get_IsAxiallySwapped()) {
        if (recHF.AxialRotType == gax_90)
            recHF.AxialRotType = gax_270;
        else if (recHF.AxialRotType == gax_270)
            recHF.AxialRotType = gax_90;
    }

    // Also saves the first HF's coverage in FCAIndex, which the HF loop below hands to the new
    // members.
    Reset_Speakers();
    // The members are added in the order SF, LF, HF, which SpeakerIndex depends on to find them
    // again. The cap keeps an excessive count in the product data within what StreamReader accepts
    // for each kind.
    if (ptiSF != nullptr)
        for (int32_t i = 0; i < recSF.Num && i < CombiMaxMembers; ++i) {
            auto s = New_Member(*ptiSF, false);
            s->Set_AxialRotType(recSF.AxialRotType);
            FSpeakers.Add(std::move(s));
        }
    if (ptiLF != nullptr) {
        const TCombiCardioTypes cardio = Get_CardioType();
        for (int32_t i = 0; i < recLF.Num && i < CombiMaxMembers; ++i) {
            // coc_BA1 makes the first LF cabinet the cardioid one and coc_BA2 the second; with a
            // single LF cabinet coc_BA2 therefore marks none.
            auto s = New_Member(*ptiLF, (cardio == coc_BA1 && i == 0) || (cardio == coc_BA2 && i == 1));
            s->Set_AxialRotType(recLF.AxialRotType);
            FSpeakers.Add(std::move(s));
        }
    }
    if (ptiHF != nullptr)
        for (int32_t i = 0; i < recHF.Num && i < CombiMaxMembers; ++i) {
            auto s = New_Member(*ptiHF, false);
            const bool odd = i % 2 == 0;   // the 1st, 3rd, ... member
            // With two HF members, pattern 1 turns the first by 180 degrees and leaves the second
            // upright; pattern 2 does the reverse. Pattern 0 gives all of them the rotation worked
            // out above.
            switch (recHF.AxialRotAlt180) {
            case 0: s->Set_AxialRotType(recHF.AxialRotType); break;
            case 1: s->Set_AxialRotType(odd ? gax_180 : gax_None); break;
            case 2: s->Set_AxialRotType(odd ? gax_None : gax_180); break;
            default: s->Set_AxialRotType(gax_None); break;
            }
            // For VP the configuration index doubles as the HF coverage index and replaces the
            // default from New_Member. In the other series the remembered coverage survives a
            // rebuild; on the first build FCAIndex is -1 and the default stands.
            if (series == cst_VP)
                s->Set_CoverageIndex(config);
            else if (FCAIndex >= 0)
                s->Set_CoverageIndex(FCAIndex);
            FSpeakers.Add(std::move(s));
        }
    // Has to precede Place_Members, which looks up the rig's angle and point of rotation with this
    // index.
    if (const TKPProtoLynRig* rig = Get_Rig()) rig->Limit_Index(FRigAngleIndex);
    Push_ToMembers();
    Place_Members();
}

void TKPSystemCombiArray::Push_ToMembers()
{
    // Newly made members know nothing of the combination's state, and the setters forward only at
    // the moment they are called, so a build has to hand over the current values.
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        TKPSystemSingleSpeaker* s = FSpeakers.Get(i);
        s->Set_Electronics(FElectronics);
        s->Set_Color(Get_Color());
        s->Set_IsSelected(Get_IsSelected());
        s->Set_IsDialog(FIsDialog);
    }
}

void TKPSystemCombiArray::Set_SetupIDStr(TCombiSpeakerTypes aType, const QString& aSetupIDStr)
{
    CheckSystemChangeAllowed();
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        TKPSystemSingleSpeaker* s = FSpeakers.Get(i);
        // Where the kind is absent Get_Speaker gives nil, which matches no entry, and the call has
        // no effect. Further members of the same kind keep their setup.
        if (s == Get_Speaker(aType, 1)) {
            s->Set_SetupIDStr(aSetupIDStr);
            return;
        }
    }
}

void TKPSystemCombiArray::Get_SetupIDStrs(QString& aLF, QString& aHF) const
{
    if (FSpeakers.Count() < 2) return;
    if (const TKPSystemSingleSpeaker* s = Get_Speaker(cst_LF, 1)) aLF = s->Get_SetupIDStr();
    if (const TKPSystemSingleSpeaker* s = Get_Speaker(cst_HF, 1)) aHF = s->Get_SetupIDStr();
}

void TKPSystemCombiArray::Get_SetupIDStrs(QString& aSF, QString& aLF, QString& aHF) const
{
    if (const TKPSystemSingleSpeaker* s = Get_Speaker(cst_SF, 1)) aSF = s->Get_SetupIDStr();
    if (const TKPSystemSingleSpeaker* s = Get_Speaker(cst_LF, 1)) aLF = s->Get_SetupIDStr();
    if (const TKPSystemSingleSpeaker* s = Get_Speaker(cst_HF, 1)) aHF = s->Get_SetupIDStr();
}

double TKPSystemCombiArray::Get_Height() const
{
    // Takes the height from the product, without MemberSpacing, so the total is less than the
    // distance the placed cabinets span with their gaps. A missing member counts as 0.
    auto h = [this](TCombiSpeakerTypes aType) {
        const TKPSystemSingleSpeaker* s = Get_Speaker(aType, 1);
        return s != nullptr && s->Get_ProtoType() != nullptr ? s->Get_ProtoType()->Get_Height() : 0.0;
    };
    const double sf = h(cst_SF), lf = h(cst_LF), hf = h(cst_HF);
    switch (Get_CombiType()) {
    case cst_eTq:
    case cst_HP: return hf + lf;
    case cst_VP:
        if (!IsStacked()) {
            switch (FConfigType_VPF) {
            case vpcf_K: return hf;
            case vpcf_2K: return 2 * hf;
            case vpcf_VK: return hf + lf;
            case vpcf_GVK: return hf + lf + sf;
            }
            return 0;
        }
        switch (FConfigType_VPS) {
        case vpcs_2GVK: return hf + lf + 2 * sf;
        case vpcs_2GV2K: return 2 * hf + lf + 2 * sf;
        case vpcs_4G2V2K_W_L:
        case vpcs_4G2V2K_W_R: return 2 * hf + 2 * sf;
        case vpcs_4G2V2K_H_L:
        case vpcs_4G2V2K_H_R: return 2 * hf + lf + 2 * sf;
        }
        return 0;
    default: return 0;
    }
}

// ================================================================ placing the members

void TKPSystemCombiArray::Set_Position(const TKPPosRec& aValue)
{
    CheckSystemChangeAllowed();
    // Build_Combi places the members at the position held so far; the call below places them again
    // once the new one is stored.
    if (FSpeakers.Count() == 0) Build_Combi();
    // Stored first because Place_Members reads the position back through Get_Position.
    TKPSystemBase::Set_Position(aValue);
    Place_Members();
}

void TKPSystemCombiArray::Place_Members()
{
    const TKPPosRec pos = Get_Position();
    switch (Get_CombiType()) {
    case cst_eTq:
    case cst_HP: Place_eTq_HP(pos); break;
    case cst_VP: Place_VP(pos); break;
    default: break;
    }
}

void TKPSystemCombiArray::Place_eTq_HP(const TKPPosRec& aPos)
{
    TKPSystemSingleSpeaker* lf1 = Get_Speaker(cst_LF, 1);
    TKPSystemSingleSpeaker* lf2 = Get_Speaker(cst_LF, 2);
    TKPSystemSingleSpeaker* hf = Get_Speaker(cst_HF, 1);
    // Should number 2 resolve to the same cabinet as number 1, it is dropped; otherwise the second
    // Set_Position would move the only LF cabinet away from its place.
    if (lf2 == lf1) lf2 = nullptr;
    if (lf1 == nullptr) return;
    const double s = MemberSpacing;
    const double a = aPos.A.a, b = aPos.A.b;
    double h = s * lf1->Get_CabHeight();
    const T2Vector rot = Get_PointOfRot();
    // The sign of x is kept because it decides to which side the HF is offset, whereas y counts as
    // a plain distance that adds to the cabinet height.
    const double x = LengthFromSI(rot.x), y = std::fabs(LengthFromSI(rot.y));
    lf1->Set_Position(aPos);
    TKPPosRec p = aPos;
    if (IsFlown()) {
        if (lf2 != nullptr) {
            p.P = Add3Vector(aPos.P, CombiSph(h, 180 - a, b));
            lf2->Set_Position(p);
            h += lf1->Get_CabHeight();
        }
        if (hf != nullptr) {
            // The HF sits at a right-angled offset from the LF position: y + h along the column
            // and x across it. With x = 3, y = 1 and h = 3 the distance d is 5 and u about 36.9
            // degrees, so at a = 0 the polar angle is 143.1. Working in polar form lets the offset
            // tilt with the combination.
            const double u = std::atan2(x, y + h) * WConst::RadToDeg;
            const double d = std::hypot(x, y + h);
            p.P = Add3Vector(aPos.P, CombiSph(d, 180 - a - u, b));
            // The rig angle is taken off when flown and added when stacked, as the HF hangs below
            // the LF in one case and stands above it in the other.
            p.A.a = a - Get_RigAngle();
            hf->Set_Position(p);
        }
    } else {
        if (lf2 != nullptr) {
            p.P = Add3Vector(aPos.P, CombiSph(h, -a, b));
            lf2->Set_Position(p);
        }
        if (hf != nullptr) {
            const double u = std::atan2(x, y + h) * WConst::RadToDeg;
            const double d = std::hypot(x, y + h);
            // turned with the combination like every other member
            p.P = Add3Vector(aPos.P, CombiSph(d, u - a, b));
            p.A.a = a + Get_RigAngle();
            hf->Set_Position(p);
        }
    }
}

void TKPSystemCombiArray::Place_VP(const TKPPosRec& aPos)
{
    const double s = MemberSpacing;
    const double a = aPos.A.a, b = aPos.A.b;
    const bool stacked = IsStacked();
    // Members advance along this unit vector. At a = 0 its polar angle is 0 when stacked and 180
    // when flown, so the same distances build upwards or downwards.
    const T3Vector step = stacked ? CombiSph(1, -a, b) : CombiSph(1, 180 - a, b);
    // Differs from the step by 90 degrees in polar angle for either mode, so the HF offset runs
    // square to the column and tilts with it.
    const T3Vector axis = CombiSph(1, 90 - a, b);
    const int32_t config = Get_ConfigTypeIndex();
    const double offset = FProtoType != nullptr && config >= 0 && config < FProtoType->Get_NumConfigurations()
                              ? LengthFromSI(FProtoType->Get_OffsetOnAxis(config, cst_HF))
                              : 0.0;
    auto H = [](const TKPSystemSingleSpeaker* aS) { return aS != nullptr ? aS->Get_CabHeight() : 0.0; };
    // member aType/aNumber at distance aDist from the position, aSide along the side axis
    auto put = [&](TCombiSpeakerTypes aType, int32_t aNumber, double aDist, const T3Vector& aSide = T3Vector{}) {
        TKPSystemSingleSpeaker* m = Get_Speaker(aType, aNumber);
        // A member the configuration lacks is skipped, and H counts it as height 0, so the others
        // still get a position.
        if (m == nullptr) return;
        TKPPosRec p = aPos;
        p.P = Add3Vector(Add3Vector(aPos.P, Scale3Vector(step, aDist)), aSide);
        if (aType == cst_HF && offset != 0) p.P = Add3Vector(p.P, Scale3Vector(axis, offset));
        m->Set_Position(p);
    };
    TKPSystemSingleSpeaker* sf1 = Get_Speaker(cst_SF, 1);
    TKPSystemSingleSpeaker* lf1 = Get_Speaker(cst_LF, 1);
    TKPSystemSingleSpeaker* hf1 = Get_Speaker(cst_HF, 1);
    if (!stacked) {
        switch (FConfigType_VPF) {
        case vpcf_K: put(cst_HF, 1, 0); break;
        case vpcf_2K:
            put(cst_HF, 1, 0);
            put(cst_HF, 2, s * H(hf1));
            break;
        case vpcf_VK:
            put(cst_LF, 1, 0);
            put(cst_HF, 1, s * H(lf1));
            break;
        case vpcf_GVK:
            put(cst_SF, 1, 0);
            put(cst_LF, 1, s * H(sf1));
            put(cst_HF, 1, s * H(sf1) + s * H(lf1));
            break;
        }
        return;
    }
    switch (FConfigType_VPS) {
    case vpcs_2GVK:
    case vpcs_2GV2K: {
        put(cst_SF, 1, 0);
        // Each distance adds the previous member's height times MemberSpacing. With SF cabinets
        // 0.5 high, the second stands at 0.51 and the LF at 1.02.
        const double d2 = s * H(sf1);
        put(cst_SF, 2, d2);
        const double dl = d2 + s * H(Get_Speaker(cst_SF, 2));
        put(cst_LF, 1, dl);
        const double dh = dl + s * H(lf1);
        put(cst_HF, 1, dh);
        if (FConfigType_VPS == vpcs_2GV2K) put(cst_HF, 2, dh + s * H(hf1));
        break;
    }
    case vpcs_4G2V2K_W_L:
    case vpcs_4G2V2K_W_R:
    case vpcs_4G2V2K_H_L:
    case vpcs_4G2V2K_H_R: {
        const bool left = FConfigType_VPS == vpcs_4G2V2K_W_L || FConfigType_VPS == vpcs_4G2V2K_H_L;
        // Half an SF width, spacing included, to either side of the position. A width of 1 gives
        // 0.51 for the _L variants and -0.51 for the _R ones; the sign alone mirrors the
        // arrangement, since both use the same put calls below.
        const double q = (left ? 0.5 : -0.5) * s * (sf1 != nullptr ? sf1->Get_CabWidth() : 0.0);
        // Polar angle 90 keeps the side axis horizontal whatever the tilt a, and b + 90 sets it
        // square to the direction the combination faces.
        const T3Vector side = CombiSph(1, 90, b + 90);
        const T3Vector plus = Scale3Vector(side, q), minus = Scale3Vector(side, -q);
        const double hs = s * H(sf1);
        // In the W variants both LF stand on one SF pair and both HF on the other; in the H
        // variants the LF lie side by side across the two SF columns.
        if (FConfigType_VPS == vpcs_4G2V2K_W_L || FConfigType_VPS == vpcs_4G2V2K_W_R) {
            put(cst_SF, 1, 0, plus);
            put(cst_SF, 3, hs, plus);
            put(cst_LF, 1, 2 * hs, plus);
            put(cst_LF, 2, 2 * hs + s * H(lf1), plus);
            put(cst_SF, 2, 0, minus);
            put(cst_SF, 4, hs, minus);
            put(cst_HF, 1, 2 * hs, minus);
            put(cst_HF, 2, 2 * hs + s * H(hf1), minus);
        } else {
            put(cst_SF, 1, 0, plus);
            put(cst_SF, 2, 0, minus);
            put(cst_SF, 3, hs, plus);
            put(cst_SF, 4, hs, minus);
            put(cst_LF, 1, 2 * hs, plus);
            put(cst_LF, 2, 2 * hs, minus);
            put(cst_HF, 1, 3 * hs, minus);
            put(cst_HF, 2, 3 * hs + s * H(hf1), minus);
        }
        break;
    }
    }
}

// ================================================================ forwarded to the members

void TKPSystemCombiArray::Set_IsSelected(bool aValue)
{
    TKPSystemBase::Set_IsSelected(aValue);
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Set_IsSelected(aValue);
}

void TKPSystemCombiArray::Set_Color(uint32_t aColor)
{
    TKPSystemBase::Set_Color(aColor);
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Set_Color(aColor);
}

void TKPSystemCombiArray::Set_IsSystemMute(bool aValue)
{
    TKPSystemBase::Set_IsSystemMute(aValue);
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Set_IsSystemMute(aValue);
}

bool TKPSystemCombiArray::Get_IsSystemMute() const { return FElectronics.Mute; }

void TKPSystemCombiArray::Set_DelaySpecType(TKPDelaySpecTypes aValue)
{
    TKPSystemBase::Set_DelaySpecType(aValue);
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Set_DelaySpecType(aValue);
}

void TKPSystemCombiArray::Set_Electronics(const TKPElectronicsRec& aValue)
{
    TKPSystemBase::Set_Electronics(aValue);
    // Forwards the stored field rather than the argument, so the members get exactly what the base
    // class kept.
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Set_Electronics(FElectronics);
}

void TKPSystemCombiArray::Convert_Units(TKPUnitTypes ConvertToUnits, TKPUnitTypes CurrUnits)
{
    TKPSystemBase::Convert_Units(ConvertToUnits, CurrUnits);
    // Each member converts its own lengths and position; the members are not placed again here.
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Convert_Units(ConvertToUnits, CurrUnits);
}

void TKPSystemCombiArray::Set_IsDialog(bool aValue)
{
    TKPSystemBase::Set_IsDialog(aValue);
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Set_IsDialog(aValue);
}

// ================================================================ stream

void TKPSystemCombiArray::StreamWriter(TWStreamer& S, bool aIncludeContours)
{
    TKPSystemBase::StreamWriter(S, aIncludeContours);
    S.WriteBegin(CombiArrayVersion);
    S.WriteType(FConfigType_eTq);
    // The members form a nested block in the middle of the fields, and everything written here
    // must be read back in the same order.
    S.WriteBegin(CombiMembersVersion);
    S.WriteInt(FSpeakers.Count());
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        TKPSystemSingleSpeaker* s = FSpeakers.Get(i);
        // The product ID goes ahead of the member's block because the reader needs it to create
        // the member before that block can be read.
        S.WriteString(s->Get_ProtoTypeIDStr());
        s->StreamWriter(S, false);
    }
    S.WriteEnd();
    S.WriteInt(FRigAngleIndex);
    S.WriteType(FConfigType_HP);
    S.WriteDummyBytes(4);
    S.WriteType(FCardioType);
    S.WriteBoolean(FSwapRadSide);
    S.WriteType(FConfigType_VPS);
    S.WriteType(FConfigType_VPF);
    S.WriteEnd();
}

void TKPSystemCombiArray::StreamReader(TWStreamer& S)
{
    CheckSystemChangeAllowed();
    TKPSystemBase::StreamReader(S);
    if (TKPDrawGL_CombiArray* d = Get_DrawCombi()) d->Clear();
    // Cleared directly instead of through Reset_Speakers, so FCAIndex is not taken from the
    // members being replaced.
    FSpeakers.Clear();
    const int32_t v = S.ReadBegin(CombiArrayVersion);
    S.ReadEnum(FConfigType_eTq, etqc_12_18 + 1);
    S.ReadBegin(CombiMembersVersion);
    int32_t n = 0;
    S.ReadInt(n);
    // a member block takes more than a byte
    S.CheckReadCount(n > CombiMaxMembers ? -1 : n, 1);
    for (int32_t i = 0; i < n; ++i) {
        const QString id = S.ReadString();
        const TKPProtoCombiArrayItem* item = FProtoType != nullptr ? FProtoType->Get_ProtoTypeItem_Speaker(id) : nullptr;
        if (item == nullptr || item->Get_Speaker() == nullptr)
            throw Exception(Format(ResStr(SysStr::SCannotLinkArrayElement), {id}));
        auto s = TKPSystemSingleSpeaker::CreateCombi(item->Get_Speaker(), FProtoType->Get_CombiArrayType(), false);
        s->StreamReader(S);
        // Set after the member's own block is read, so the combination's mute wins over whatever
        // that block held.
        s->Set_IsSystemMute(FElectronics.Mute);
        FSpeakers.Add(std::move(s));
    }
    S.ReadEnd();
    S.ReadInt(FRigAngleIndex);
    S.ReadEnum(FConfigType_HP, hpc_18_2G20 + 1, 3);
    // Matches the four filler bytes StreamWriter puts between the HP configuration and the
    // cardioid type; leaving them out would shift the later fields.
    S.ReadDummyBytes(4, 3);
    S.ReadEnum(FCardioType, coc_BA2 + 1, 4);
    S.ReadBoolean(FSwapRadSide, 5);
    S.ReadEnum(FConfigType_VPS, vpcs_4G2V2K_H_R + 1, 6);
    S.ReadEnum(FConfigType_VPF, vpcf_GVK + 1, 6);
    S.ReadEnd();
    // For blocks of version 1 or older the combination's electronics replace what the members read
    // from their own blocks.
    if (v <= 1)
        for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Set_Electronics(FElectronics);
}

// ================================================================ set-up

void TKPSystemCombiArray::Setup(bool aIsLoading)
{
    CheckSystemChangeAllowed();
    if (FSpeakers.Count() == 0) Build_Combi();
    TKPSystemBase::Setup(aIsLoading);
    TKPDrawGL_CombiArray* draw = Get_DrawCombi();
    if (draw == nullptr) return;
    // Cleared before it is filled again, so repeated calls do not leave elements of earlier
    // members behind.
    draw->Clear();
    // Holds plain pointers in list order; ownership stays with FSpeakers.
    std::vector<TKPSimBaseItem*> members;
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) members.push_back(FSpeakers.Get(i));
    if (Get_CombiType() == cst_VP)
        draw->Setup_VP(FConfigType_VPF, FConfigType_VPS, members);
    else
        draw->Setup_eTq_HP(members);
}

void TKPSystemCombiArray::Assign_Properties(TKPSystemBase& aSource)
{
    // The members have to exist first, because the setters below pass electronics, colour and
    // position only to members already in the list.
    Build_Combi();
    TKPSystemBase::Assign_Properties(aSource);
    Set_Electronics(FElectronics);
    Set_Color(Get_Color());
    Set_Position(Get_Position());
}

void TKPSystemCombiArray::Build_Default(const QString& aNameStr, TKPPrototype* aSelSpeakerPrototype,
                                        const TKPDefSpeakerSetting* aDefSpeakerSetting)
{
    TKPSystemBase::Build_Default(aNameStr, aSelSpeakerPrototype, aDefSpeakerSetting);
    const TKPCombiSeriesTypes series = Get_CombiType();
    if (series == cst_Unknown) return;
    const int32_t config =
        CombiDefaultConfig(series, aSelSpeakerPrototype != nullptr ? aSelSpeakerPrototype->Get_IDStr() : QString());
    // A pick without a table entry gives -1 and leaves the configuration alone. The build comes
    // last because it reads the index set here.
    if (config >= 0) Set_ConfigTypeIndex(config);
    Build_Combi();
}

// ================================================================ lists

void TKPSystemCombiArray::Get_ListOfPrototypeSpeakers(TList& aList) const
{
    // Asks the first member of each kind only, so several cabinets of one kind do not repeat their
    // product; the equipment list below goes through every cabinet instead.
    for (TCombiSpeakerTypes t : {cst_SF, cst_LF, cst_HF})
        if (const TKPSystemSingleSpeaker* s = Get_Speaker(t, 1)) s->Get_ListOfPrototypeSpeakers(aList);
}

void TKPSystemCombiArray::Get_ListOfEquipmentItems(TObjListOf<TKPEquipmentItem>& aList) const
{
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) FSpeakers.Get(i)->Get_ListOfEquipmentItems(aList);
}

void TKPSystemCombiArray::Get_SetupsForPrinting(QStringList& aStrings) const
{
    if (FSpeakers.Count() < 2) return;
    if (const TKPSystemSingleSpeaker* s = Get_Speaker(cst_LF, 1)) s->Get_SetupsForPrinting(aStrings);
    if (const TKPSystemSingleSpeaker* s = Get_Speaker(cst_HF, 1)) s->Get_SetupsForPrinting(aStrings);
}

// ================================================================ the pressure sum

bool TKPSystemCombiArray::Calc_Pressure(double af, const T3Vector& aP1, bool aIgnoreMute, TList* aTriList,
                                        TList* aEdgeList, const void* aCurContourHandle, int32_t aBand,
                                        TLynSPTypes aSPType, TLynVenueInterSectionVert* aVIS,
                                        TList* aInterSections, Complex& ap) const
{
    // Zeroed before the mute test, so a muted combination returns false with a defined sum of
    // nothing.
    ap = Complex{0, 0};
    if (!aIgnoreMute && FElectronics.Mute) return false;
    // each member carries the combination's delay and polarity
    for (int32_t i = 0; i < FSpeakers.Count(); ++i) {
        // Starts at zero for each member, so one that leaves it untouched adds nothing to the sum.
        Complex p{0, 0};
        FSpeakers.Get(i)->Calc_Pressure(af, aP1, aIgnoreMute, aTriList, aEdgeList, aCurContourHandle, aBand, aSPType,
                                        aVIS, aInterSections, p);
        // Real and imaginary parts are added separately, which keeps the phase: (1, 0) and (-1, 0)
        // cancel to zero, where adding magnitudes would give 2.
        ap.x += p.x;
        ap.y += p.y;
    }
    return true;
}
