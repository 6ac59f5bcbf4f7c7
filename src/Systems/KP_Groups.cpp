/*
 * Keeps the speaker zones of a project and stores them in the stream. A list owns the zones, and
 * systems refer to them by ID alone, so renaming a zone or removing one touches no system. Reading
 * keeps the stored IDs, because the stored systems look their zones up by them. Pickers hold plain
 * pointers to zones, which are checked against the list before they are used.
 */
#include "KP_Groups.h"

#include "KP_System_Base.h"
#include "Platform/Exception.h"
#include "W_ResStr.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <algorithm>

namespace {

constexpr int32_t GroupBaseVersion = 1;
constexpr int32_t GroupSpeakersVersion = 1;
constexpr int32_t GroupListVersion = 1;
/// The least a stored zone takes (block frames aside): its kind, the ID,
/// kind, two string lengths, colour, parent ID and tree flag.
constexpr int64_t MinGroupBytes = 4 + 8 + 4 + 4 + 4 + 4 + 8 + 1;

} // namespace

// ================================================================ TKPGroupBase

TKPGroupBase::TKPGroupBase(TKPGroupTypes aGroupType, const QString& aNameStr)
    : FGroupType(aGroupType), FNameStr(aNameStr)
{
    Update_ID();
}

void TKPGroupBase::Update_ID() { FID = NewUniqueID(); }

void TKPGroupBase::StreamWriter(TWStreamer& S)
{
    S.WriteBegin(GroupBaseVersion);
    S.WriteID(FID);
    S.WriteType(FGroupType);
    S.WriteString(FNameStr);
    S.WriteString(FInfoStr);
    S.WriteColor(FColor);
    S.WriteID(FParentID);
    S.WriteBoolean(FTreeExpanded);
    S.WriteEnd();
}

void TKPGroupBase::StreamReader(TWStreamer& S)
{
    S.ReadBegin(GroupBaseVersion);
    // Read into a local first: the stored ID becomes the zone's own only through LoadedUniqueID,
    // after the block is closed.
    int64_t id = FID;
    S.ReadID(id);
    S.ReadEnum(FGroupType, grp_Speakers + 1);
    S.ReadString(FNameStr);
    S.ReadString(FInfoStr);
    S.ReadColor(FColor);
    S.ReadID(FParentID);
    S.ReadBoolean(FTreeExpanded);
    S.ReadEnd();
    // The systems name their zones by these IDs: keep the stored one, and let
    // no later new item take it.
    FID = LoadedUniqueID(id);
}

// Copies by writing the source to memory and reading it back, so a field added to the block is
// copied without a change here. Both zones must be of the same kind, as a derived kind adds a
// block of its own. Selection and FTag are not in the block and stay as they are. The two zones
// then share an ID until Update_ID is called on one.
void TKPGroupBase::Assign(TKPGroupBase& aSource)
{
    auto tmp = TWStreamer::Create_Memory();
    aSource.StreamWriter(*tmp);
    tmp->Reset();
    StreamReader(*tmp);
    AfterLoadProject();
}

// ================================================================ TKPGroupSpeakers

TKPGroupSpeakers::TKPGroupSpeakers(const QString& aNameStr) : TKPGroupBase(grp_Speakers, aNameStr) {}

// The empty block gives this kind a version of its own, so fields can be added without touching
// the base block.
void TKPGroupSpeakers::StreamWriter(TWStreamer& S)
{
    TKPGroupBase::StreamWriter(S);
    S.WriteBegin(GroupSpeakersVersion);
    S.WriteEnd();
}

void TKPGroupSpeakers::StreamReader(TWStreamer& S)
{
    TKPGroupBase::StreamReader(S);
    S.ReadBegin(GroupSpeakersVersion);
    S.ReadEnd();
}

// ================================================================ TKPGroupSpeakersList

void TKPGroupSpeakersList::NewProject() { FList.clear(); }

TKPGroupSpeakers* TKPGroupSpeakersList::AddNew(TKPGroupTypes aGroupType)
{
    if (aGroupType != grp_Speakers) return nullptr;
    // The list holds the zone by pointer, so the address returned stays valid while the list
    // grows, until the zone is removed.
    FList.push_back(std::make_unique<TKPGroupSpeakers>(Get_NewGroupName()));
    return FList.back().get();
}

QString TKPGroupSpeakersList::Get_NewGroupName() const
{
    // With zones "G2" and "Front 7" the next name is "G8"; names without a trailing number do not
    // count. The 64-bit type leaves room for the one added below, even after the largest 32-bit
    // number.
    int64_t highest = 1;
    for (const auto& g : FList) {
        QString head;
        int32_t n = 0;
        if (SplitTrailingInt(g->Get_NameStr(), head, n)) highest = std::max<int64_t>(highest, n);
    }
    return QStringLiteral("G%1").arg(highest + 1);
}

TKPGroupSpeakers* TKPGroupSpeakersList::Get_GroupOnID(int64_t aID) const
{
    for (const auto& g : FList)
        if (g->Get_ID() == aID) return g.get();
    return nullptr;
}

bool TKPGroupSpeakersList::VerifyGroup(const TObject* aObject) const
{
    if (aObject == nullptr) return false;
    // Compares addresses and does not look into aObject, so a pointer whose zone has been freed
    // can be asked about.
    return std::any_of(FList.begin(), FList.end(), [aObject](const auto& g) { return g.get() == aObject; });
}

TKPGroupSpeakers* TKPGroupSpeakersList::Get_Group(int32_t aIndex) const
{
    if (aIndex < 0 || aIndex >= NumGroups()) throw ERangeError();
    return FList[static_cast<size_t>(aIndex)].get();
}

TKPGroupSpeakers* TKPGroupSpeakersList::SpeakerToGroup(const TKPSystemBase* aSpeaker) const
{
    if (aSpeaker == nullptr) return nullptr;
    const TELIDObj* id = aSpeaker->Get_GroupID();
    return id != nullptr ? Get_GroupOnID(id->ID) : nullptr;
}

QString TKPGroupSpeakersList::SpeakerToGroupStr(const TKPSystemBase* aSpeaker) const
{
    const TKPGroupSpeakers* g = SpeakerToGroup(aSpeaker);
    return g != nullptr ? g->Get_NameStr() : QString();
}

void TKPGroupSpeakersList::Get_GroupStrs(TKPGroupStrs& aStrs) const
{
    for (const auto& g : FList) aStrs.Add(g->Get_NameStr(), g.get());
}

void TKPGroupSpeakersList::Remove_GroupItem(const TKPGroupBase* aDelGroup)
{
    auto it = std::find_if(FList.begin(), FList.end(), [aDelGroup](const auto& g) { return g.get() == aDelGroup; });
    if (aDelGroup != nullptr && it != FList.end()) FList.erase(it);
}

void TKPGroupSpeakersList::Remove_GroupItems(const std::vector<TKPGroupBase*>& aDelGroups)
{
    // A zone named twice is removed once: the second pass no longer finds its address.
    for (const TKPGroupBase* g : aDelGroups) Remove_GroupItem(g);
}

void TKPGroupSpeakersList::StreamWriter(TWStreamer& S)
{
    S.WriteBegin(GroupListVersion);
    S.WriteInt(NumGroups());
    for (const auto& g : FList) {
        // The kind stands before the zone's own block, so the reader can judge it before it
        // creates a zone.
        S.WriteType(g->Get_GroupType());
        g->StreamWriter(S);
    }
    S.WriteEnd();
}

void TKPGroupSpeakersList::StreamReader(TWStreamer& S)
{
    std::vector<std::unique_ptr<TKPGroupSpeakers>> read;
    S.ReadBegin(GroupListVersion);
    int32_t n = 0;
    S.ReadInt(n);
    // The count must pass this check before it sizes anything: cast to size_t, a negative one
    // would become huge.
    S.CheckReadCount(n, MinGroupBytes);
    read.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        TKPGroupTypes kind = grp_Speakers;
        S.ReadType(kind);
        // Only zones of speakers are ever written; anything else is damage.
        if (kind != grp_Speakers) throw Exception(WStr::SBrokenStream);
        // The name and the fresh ID given here are placeholders that the stored ones replace.
        auto g = std::make_unique<TKPGroupSpeakers>(QString());
        g->StreamReader(S);
        read.push_back(std::move(g));
    }
    S.ReadEnd();
    // Reached only when the whole block has been read; an exception before this frees the zones in
    // the local vector and leaves FList alone.
    for (auto& g : read) FList.push_back(std::move(g));
}

void TKPGroupSpeakersList::Fill_GroupStrs(TKPGroupStrs& aStrs) const
{
    aStrs.Clear();
    // The blank shifts the zones by one: the zone at list index 0 is entry 1.
    aStrs.Add(QStringLiteral(" "), nullptr);
    Get_GroupStrs(aStrs);
}

int32_t TKPGroupSpeakersList::GroupComboIndexOf(int64_t aID, const TKPGroupStrs& aStrs) const
{
    const TKPGroupSpeakers* g = Get_GroupOnID(aID);
    // Without this return, an unknown ID would search for nil and find the blank entry at index 0.
    if (g == nullptr) return -1;
    const auto it = std::find(aStrs.Objects.begin(), aStrs.Objects.end(), g);
    return it == aStrs.Objects.end() ? -1 : static_cast<int32_t>(it - aStrs.Objects.begin());
}

TKPGroupSpeakers* TKPGroupSpeakersList::GroupOfComboIndex(int32_t aIndex, const TKPGroupStrs& aStrs) const
{
    if (aIndex < 0 || aIndex >= static_cast<int32_t>(aStrs.Objects.size())) return nullptr;
    // An entry may outlive its zone: only a zone still in the list is asked.
    TKPGroupSpeakers* entry = aStrs.Objects[static_cast<size_t>(aIndex)];
    return VerifyGroup(entry) ? entry : nullptr;
}

int64_t TKPGroupSpeakersList::GroupIDOfComboIndex(int32_t aIndex, const TKPGroupStrs& aStrs) const
{
    const TKPGroupSpeakers* g = GroupOfComboIndex(aIndex, aStrs);
    return g != nullptr ? g->Get_ID() : 0;
}
