/*
 * Holds a combi product as two lists: members that point to prototypes, and configurations parsed
 * from one text line each into part records. A configuration names its members by number, and that
 * number is turned into a member only when a query runs, so members and configurations may be
 * added in either order. Queries by configuration index fetch the configuration, look up the
 * member of the wanted part and then use its prototype. Copies get their own members and
 * configurations but share the prototypes.
 */
#include "KP_Prototype_CombiArray.h"

#include "Speakers_ResStr.h"
#include "Platform/StringListText.h"
#include "Platform/SysUtils.h"
#include "W_ResStr.h"
#include "W_Strings.h"

#include <algorithm>

namespace {

// Turns a text that is no number into an exception carrying that text, so a mistyped offset stops
// the parsing instead of counting as 0.
double StrToFloatPoint(const QString& s)
{
    double v = 0;
    if (!TryStrToFloat(s, v)) throw EConvertError(Format(WStr::SNotAFloat, {s}));
    return v;
}

struct TConfigWord
{
    const char* Word;
    uint32_t Type;
};

/// The configuration type of an ID in a table; aType unchanged when the ID is not listed.
template <typename E, size_t N>
void ConfigTypeOf(const QString& aIDStr, const TConfigWord (&aTable)[N], E& aType)
{
    // The whole ID must match, including case: "H12_G15" gives hpc_12_G15, while "h12_g15" or
    // "H12" leaves the caller's value.
    for (const TConfigWord& w : aTable)
        if (aIDStr == QLatin1String(w.Word)) {
            aType = static_cast<E>(w.Type);
            return;
        }
}

constexpr TConfigWord ETQWords[] = {{"eTq6_eNJ400", etqc_6_400},  {"eTq8_eNJ400", etqc_8_400},
                                    {"eTq8_eNJ600", etqc_8_600},  {"eTq10_eNJ600", etqc_10_600},
                                    {"eTq10_eNJ18", etqc_10_18},  {"eTq12_eNJ18", etqc_12_18}};
constexpr TConfigWord HPWords[] = {{"H12_G15", hpc_12_G15},   {"H15_G18", hpc_15_G18},   {"H18_G18", hpc_18_G18},
                                   {"H18_G20", hpc_18_G20},   {"H12_2G15", hpc_12_2G15}, {"H15_2G18", hpc_15_2G18},
                                   {"H18_2G18", hpc_18_2G18}, {"H18_2G20", hpc_18_2G20}};
constexpr TConfigWord VPFWords[] = {{"K", vpcf_K}, {"KK", vpcf_2K}, {"VK", vpcf_VK}, {"RVK", vpcf_GVK}};
constexpr TConfigWord VPSWords[] = {{"2GVK", vpcs_2GVK},           {"2GV2K", vpcs_2GV2K},
                                    {"4G2V2KWL", vpcs_4G2V2K_W_L}, {"4G2V2KWR", vpcs_4G2V2K_W_R},
                                    {"4G2V2KHL", vpcs_4G2V2K_H_L}, {"4G2V2KHR", vpcs_4G2V2K_H_R}};

} // namespace

// ================================================================ TKPProtoCombiArrayItem

TKPProtoCombiArrayItem::TKPProtoCombiArrayItem(int32_t aID, TKPPrototype* aPrototypeObj, int32_t aNumDefault,
                                               int32_t aMaxUnits, TLynSteeringGroupTypes aSteeringGroupType,
                                               TKPIndivCardioClusterSet aIndivCardioClusterSet)
    : FIndivCardioClusterSet(aIndivCardioClusterSet),
      FID(aID),
      FPrototypeObj(aPrototypeObj),
      FNumDefault(aNumDefault),
      FSteeringGroupType(aSteeringGroupType),
      FMaxUnits(aMaxUnits)
{
}

std::unique_ptr<TKPProtoCombiArrayItem> TKPProtoCombiArrayItem::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoCombiArrayItem>(FID, FPrototypeObj, FNumDefault, FMaxUnits,
                                                         FSteeringGroupType, FIndivCardioClusterSet);
    // The constructor takes no rig list, so the connections are copied separately; the copy then
    // refers to the same rig objects.
    copy->FProtoLynRigs = FProtoLynRigs;
    return copy;
}

QString TKPProtoCombiArrayItem::Get_RefObj_ID() const
{
    return FPrototypeObj != nullptr ? FPrototypeObj->Get_IDStr() : QString();
}

bool TKPProtoCombiArrayItem::HasRig(const TKPProtoLynRig* aRig) const
{
    return std::find(FProtoLynRigs.begin(), FProtoLynRigs.end(), aRig) != FProtoLynRigs.end();
}

TKPProtoLynRig* TKPProtoCombiArrayItem::Get_InterRig(const TKPProtoCombiArrayItem* aPTI2) const
{
    return aPTI2 != nullptr ? RigList_Common(FProtoLynRigs, aPTI2->FProtoLynRigs) : nullptr;
}

bool TKPProtoCombiArrayItem::Has_IndividualCardio() const
{
    // A set holding nothing but incc_AllFR counts as no individual cardioid, just like an empty
    // one; incc_AllFR together with another value does count.
    return !FIndivCardioClusterSet.IsEmpty() && !(FIndivCardioClusterSet == TKPIndivCardioClusterSet{incc_AllFR});
}

// ================================================================ TKPProtoCombiArrayConfig

std::unique_ptr<TKPProtoCombiArrayConfig> TKPProtoCombiArrayConfig::MakeCopy() const
{
    // The constructor takes only the ID, so a field added to the class has to be added here as
    // well, or copies made by TKPProtoCombiArray::Assign_Prototypes lose it.
    auto copy = std::make_unique<TKPProtoCombiArrayConfig>(FIDStr);
    copy->FCombiSeriesType = FCombiSeriesType;
    copy->FConfigType_eTq = FConfigType_eTq;
    copy->FConfigType_HP = FConfigType_HP;
    copy->FConfigType_VPF = FConfigType_VPF;
    copy->FConfigType_VPS = FConfigType_VPS;
    copy->FSeriesStr = FSeriesStr;
    copy->FNameStr = FNameStr;
    copy->FItemSF = FItemSF;
    copy->FItemLF = FItemLF;
    copy->FItemHF = FItemHF;
    copy->FItemRig = FItemRig;
    return copy;
}

const TKPProtoCombiArrayItemRec& TKPProtoCombiArrayConfig::Get_Part(TCombiSpeakerTypes aType) const
{
    switch (aType) {
    case cst_SF: return FItemSF;
    case cst_LF: return FItemLF;
    default: return FItemHF;
    }
}

// Reads series and name by position and the rest as key=value items in any order. For example
// HP,Box,LF=1,LFN=2,LFOff=0.5,HF=3,Rig=4 sets the LF member number to 1, its count to 2 and its
// offset to 0.5, the HF member number to 3 and the rig's to 4. Unknown keys and items without "="
// are skipped, and a repeated key overwrites the earlier value.
void TKPProtoCombiArrayConfig::Set_ParamStr(const QString& aParamStr)
{
    const QStringList items = CommaTextToList(DequoteStr(aParamStr));
    if (items.size() < 2) throw EListError(items.size());
    FSeriesStr = items.at(0);
    FNameStr = items.at(1);
    for (qsizetype i = 2; i < items.size(); ++i) {
        QString key, value;
        if (!SplitAtSeparator(items.at(i), QStringLiteral("="), false, key, value)) continue;
        TKPProtoCombiArrayItemRec* part = nullptr;
        QString field = key;
        // The two-letter prefix picks the part and the remainder the field: "LF" leaves nothing
        // and sets the member number, "LFOff" leaves "Off". The prefixes are case-sensitive.
        if (key.startsWith(QLatin1String("SF"))) part = &FItemSF;
        else if (key.startsWith(QLatin1String("LF"))) part = &FItemLF;
        else if (key.startsWith(QLatin1String("HF"))) part = &FItemHF;
        if (part != nullptr) field = key.mid(2);
        if (part != nullptr && field.isEmpty())
            part->Index = StrToInt(value);
        else if (part != nullptr && field == QLatin1String("N"))
            part->Num = StrToInt(value);
        else if (part != nullptr && field == QLatin1String("AxRot"))
            part->AxialRotType = AxialRotTypeFromStr(value);
        else if (part != nullptr && field == QLatin1String("Off"))
            part->Offset = StrToFloatPoint(value);
        else if (part == &FItemHF && field == QLatin1String("Alt"))
            part->AxialRotAlt180 = StrToInt(value);
        else if (part == nullptr && key == QLatin1String("Rig"))
            FItemRig = StrToInt(value);
    }
    // The series chooses the table and the ID given at construction chooses the entry, so series
    // HP with ID "H12_2G15" ends as hpc_12_2G15. VPF and VPS share cst_VP but fill separate type
    // fields. Another series name leaves the types as they were.
    if (FSeriesStr == QLatin1String("eTq")) {
        FCombiSeriesType = cst_eTq;
        ConfigTypeOf(FIDStr, ETQWords, FConfigType_eTq);
    } else if (FSeriesStr == QLatin1String("HP")) {
        FCombiSeriesType = cst_HP;
        ConfigTypeOf(FIDStr, HPWords, FConfigType_HP);
    } else if (FSeriesStr == QLatin1String("VPF")) {
        FCombiSeriesType = cst_VP;
        ConfigTypeOf(FIDStr, VPFWords, FConfigType_VPF);
    } else if (FSeriesStr == QLatin1String("VPS")) {
        FCombiSeriesType = cst_VP;
        ConfigTypeOf(FIDStr, VPSWords, FConfigType_VPS);
    }
    // For these two families LF and HF count as present at least once: a count of 0 becomes 1, a
    // count of 2 stays. The VP counts and the SF count are kept as read.
    if (FCombiSeriesType == cst_eTq || FCombiSeriesType == cst_HP) {
        FItemLF.Num = std::max(FItemLF.Num, 1);
        FItemHF.Num = std::max(FItemHF.Num, 1);
    }
}

// ================================================================ TKPProtoCombiArray

TKPProtoCombiArray::TKPProtoCombiArray(const QString& anIDStr, const QString& aNameStr, TLynClusterTypes aClusterType,
                                       TKPSpeakerListShowTypes aSpeakerListShowType)
    : TKPPrototype(kpd_CombiArray, anIDStr, aNameStr, aSpeakerListShowType), FClusterType(aClusterType)
{
    // The family comes from a case-sensitive search inside the product ID, and the first hit
    // decides. An ID with none of the three parts keeps the type the field was initialised with.
    if (anIDStr.contains(QLatin1String("Combi_HPG")))
        FCombiType = cst_HP;
    else if (anIDStr.contains(QLatin1String("Combi_eTqeNJ")))
        FCombiType = cst_eTq;
    else if (anIDStr.contains(QLatin1String("Combi_VortaPlus")))
        FCombiType = cst_VP;
}

void TKPProtoCombiArray::Assign_Prototypes(const TKPPrototype& Source, bool KeepID)
{
    // Without this test the clearing below would empty the source too.
    if (&Source == this) return;
    TKPPrototype::Assign_Prototypes(Source, KeepID);
    const auto* src = dynamic_cast<const TKPProtoCombiArray*>(&Source);
    if (src == nullptr) return;
    // Members are replaced in both modes, while configurations follow only in a full copy. An
    // inheriting row therefore keeps its configurations, and their numbers are looked up among the
    // new members.
    FPrototypeItems.Clear();
    for (int32_t i = 0; i < src->Get_NumItems(); ++i) FPrototypeItems.Add(src->Get_Item(i)->MakeCopy());
    if (!KeepID) {
        // A copy of the product is the whole product, its configurations included.
        FRefIDStr = src->FRefIDStr;
        FCombiType = src->FCombiType;
        FClusterType = src->FClusterType;
        FConfigurations.Clear();
        for (int32_t i = 0; i < src->Get_NumConfigurations(); ++i)
            FConfigurations.Add(src->Get_Configuration(i)->MakeCopy());
    }
}

std::unique_ptr<TKPPrototype> TKPProtoCombiArray::MakeCopy() const
{
    auto copy = std::make_unique<TKPProtoCombiArray>(FIDStr, FNameStr, FClusterType, FSpeakerListShowType);
    copy->Assign_Prototypes(*this, false);
    return copy;
}

TKPProtoCombiArrayItem* TKPProtoCombiArray::Add_ProtoCombiItem(int32_t aID, TKPPrototype* aPrototypeObj,
                                                               int32_t aCoverageDefault, int32_t aNumDefault,
                                                               int32_t aMaxUnits,
                                                               TLynSteeringGroupTypes aSteeringGroupType,
                                                               TKPIndivCardioClusterSet aIndivCardioClusterSet)
{
    auto* item = FPrototypeItems.AddNew(aID, aPrototypeObj, aNumDefault, aMaxUnits, aSteeringGroupType,
                                        aIndivCardioClusterSet);
    // The coverage default goes to the prototype, not to the member. A prototype added several
    // times gets one call per addition, so this belongs to the loading phase, before others read
    // the prototype.
    if (aPrototypeObj != nullptr) aPrototypeObj->Set_DefaultCoverageAngleIndex(aCoverageDefault);
    return item;
}

TKPProtoCombiArrayConfig* TKPProtoCombiArray::Add_CombiItem(const QString& aCombiIDStr, const QString& aParamStr)
{
    // The ID has to be in place before parsing because Set_ParamStr looks up the configuration
    // type by it.
    auto* config = FConfigurations.AddNew(aCombiIDStr);
    config->Set_ParamStr(aParamStr);
    return config;
}

void TKPProtoCombiArray::Fixup_RigConnections()
{
    MemberList_FixupRigConnections<TKPProtoCombiArrayItem>(FPrototypeItems, FNameStr);
}

// Finds a member by the number that configurations use. In spite of the name it serves rigs too:
// Get_RigPrototype resolves its rig number here.
TKPProtoCombiArrayItem* TKPProtoCombiArray::Get_ProtoTypeItem_Speaker(int32_t anID) const
{
    return MemberList_ByID<TKPProtoCombiArrayItem>(FPrototypeItems, anID);
}

TKPProtoCombiArrayItem* TKPProtoCombiArray::Get_ProtoTypeItem_Speaker(const QString& anIDStr) const
{
    return MemberList_BySpeakerID<TKPProtoCombiArrayItem>(FPrototypeItems, anIDStr);
}

TKPProtoCombiArrayItem* TKPProtoCombiArray::Get_ProtoTypeItem_Rig(const TKPProtoLynRig* aRig) const
{
    return MemberList_Rig<TKPProtoCombiArrayItem>(FPrototypeItems, aRig);
}

TKPProtoCombiArrayItem* TKPProtoCombiArray::Get_ProtoTypeItem_Bumper() const
{
    return MemberList_Bumper<TKPProtoCombiArrayItem>(FPrototypeItems);
}

void TKPProtoCombiArray::Get_CombiPrototypes(int32_t aConfigIndex, TKPProtoCombiArrayItem*& aPTI_LF,
                                             TKPProtoCombiArrayItem*& aPTI_HF, TKPProtoCombiArrayItemRec& aItemLF,
                                             TKPProtoCombiArrayItemRec& aItemHF) const
{
    // aConfigIndex has to name an existing configuration, since the result is used without a null
    // test. A part whose number belongs to no member comes back as null, but its record is filled
    // all the same.
    const TKPProtoCombiArrayConfig* c = Get_Configuration(aConfigIndex);
    aPTI_LF = Get_ProtoTypeItem_Speaker(c->FItemLF.Index);
    aPTI_HF = Get_ProtoTypeItem_Speaker(c->FItemHF.Index);
    aItemLF = c->FItemLF;
    aItemHF = c->FItemHF;
}

void TKPProtoCombiArray::Get_CombiPrototypes(int32_t aConfigIndex, TKPProtoCombiArrayItem*& aPTI_SF,
                                             TKPProtoCombiArrayItem*& aPTI_LF, TKPProtoCombiArrayItem*& aPTI_HF,
                                             TKPProtoCombiArrayItemRec& aItemSF, TKPProtoCombiArrayItemRec& aItemLF,
                                             TKPProtoCombiArrayItemRec& aItemHF) const
{
    Get_CombiPrototypes(aConfigIndex, aPTI_LF, aPTI_HF, aItemLF, aItemHF);
    const TKPProtoCombiArrayConfig* c = Get_Configuration(aConfigIndex);
    aPTI_SF = Get_ProtoTypeItem_Speaker(c->FItemSF.Index);
    aItemSF = c->FItemSF;
}

TKPProtoLynRig* TKPProtoCombiArray::Get_RigPrototype(int32_t aConfigIndex) const
{
    const TKPProtoCombiArrayItem* item = Get_ProtoTypeItem_Speaker(Get_Configuration(aConfigIndex)->FItemRig);
    // A rig number without a member means no rig and gives null, whereas a member that exists but
    // is no rig raises.
    if (item == nullptr) return nullptr;
    auto* rig = dynamic_cast<TKPProtoLynRig*>(item->FPrototypeObj);
    if (rig == nullptr) throw EInvalidCast();
    return rig;
}

const TList* TKPProtoCombiArray::Get_Setups(int32_t aConfigIndex, TCombiSpeakerTypes aCombiSpeakerType) const
{
    const TKPProtoCombiArrayConfig* c = Get_Configuration(aConfigIndex);
    // Get_Part would answer a larger value with the HF record, so such a value is turned away
    // first.
    if (aCombiSpeakerType > cst_HF) return nullptr;
    const TKPProtoCombiArrayItem* item = Get_ProtoTypeItem_Speaker(c->Get_Part(aCombiSpeakerType).Index);
    if (item == nullptr) return nullptr;
    auto* sp = dynamic_cast<const TKPProtoSpeaker*>(item->FPrototypeObj);
    if (sp == nullptr) throw EInvalidCast();
    return &sp->Get_Setups();
}

bool TKPProtoCombiArray::Has_IndividualCardio(int32_t aConfigIndex) const
{
    // Only the LF part decides, and both sides must agree: the member's cluster set has to allow
    // it and the speaker has to support it. A member with just incc_AllFR gives false whatever the
    // speaker can do.
    const TKPProtoCombiArrayItem* item = Get_ProtoTypeItem_Speaker(Get_Configuration(aConfigIndex)->FItemLF.Index);
    if (item == nullptr || !item->Has_IndividualCardio()) return false;
    const TKPProtoSpeaker* sp = item->Get_Speaker();
    return sp != nullptr && sp->Has_IndividualCardio();
}

double TKPProtoCombiArray::Get_OffsetOnAxis(int32_t aConfigIndex, TCombiSpeakerTypes aCombiSpeakerType) const
{
    const TKPProtoCombiArrayConfig* c = Get_Configuration(aConfigIndex);
    return aCombiSpeakerType <= cst_HF ? c->Get_Part(aCombiSpeakerType).Offset : 0.0;
}

TCombiArrayTypes TKPProtoCombiArray::Get_CombiArrayType() const
{
    // Flown is asked first and so wins if both answers were true; cat_Single is left for a product
    // that is neither.
    if (IsArrayFlown()) return cat_FlownCombi;
    if (IsArrayStacked()) return cat_StackedCombi;
    return cat_Single;
}
