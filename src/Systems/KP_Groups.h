#pragma once

// The speaker zones of a project: named groups of loudspeaker systems. A zone
// holds no members; each system keeps the IDs of its zones, and the zone list
// turns an ID back into its zone.

#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class TKPSystemBase;
class TWStreamer;

class TKPGroupBase : public TObject
{
public:
    /// A new ID, the tree expanded, the kind and the name; no info, colour 0.
    TKPGroupBase(TKPGroupTypes aGroupType, const QString& aNameStr);

    virtual void StreamWriter(TWStreamer& S);
    /// Replaces ID, kind, name, info, colour, parent and tree state; the
    /// stored ID raises the program's identifier counter.
    virtual void StreamReader(TWStreamer& S);
    virtual void AfterLoadProject() {}
    /// A zone holds no lengths.
    virtual void Convert_Units(TKPUnitTypes, TKPUnitTypes) {}

    /// Takes a new unique ID.
    void Update_ID();
    /// Becomes a copy of aSource through its block, the ID included.
    void Assign(TKPGroupBase& aSource);

    int64_t Get_ID() const { return FID; }
    TKPGroupTypes Get_GroupType() const { return FGroupType; }
    const QString& Get_NameStr() const { return FNameStr; }
    void Set_NameStr(const QString& aValue) { FNameStr = aValue; }
    const QString& Get_InfoStr() const { return FInfoStr; }
    void Set_InfoStr(const QString& aValue) { FInfoStr = aValue; }
    uint32_t Get_Color() const { return FColor; }
    void Set_Color(uint32_t aValue) { FColor = aValue; }
    int64_t Get_ParentID() const { return FParentID; }
    bool Get_TreeExpanded() const { return FTreeExpanded; }
    void Set_TreeExpanded(bool aValue) { FTreeExpanded = aValue; }
    bool Get_IsSelected() const { return FIsSelected; }
    void Set_IsSelected(bool aValue) { FIsSelected = aValue; }

    int32_t FTag = 0;   ///< scratch value of the windows; not stored

protected:
    int64_t FID = 0;
    TKPGroupTypes FGroupType = grp_Speakers;
    QString FNameStr;
    QString FInfoStr;
    uint32_t FColor = 0;
    int64_t FParentID = 0;
    bool FTreeExpanded = true;
    bool FIsSelected = false;
};

/// A zone of loudspeaker systems.
class TKPGroupSpeakers : public TKPGroupBase
{
public:
    explicit TKPGroupSpeakers(const QString& aNameStr);
    /// The base block, then an empty block of its own.
    void StreamWriter(TWStreamer& S) override;
    void StreamReader(TWStreamer& S) override;
};

/// The entries of a zone picker: the names shown, each with its zone (nil
/// for the leading blank).
struct TKPGroupStrs
{
    QStringList Strs;
    std::vector<TKPGroupSpeakers*> Objects;

    void Clear() { Strs.clear(); Objects.clear(); }
    void Add(const QString& aStr, TKPGroupSpeakers* aObject) { Strs.append(aStr); Objects.push_back(aObject); }
    int32_t Count() const { return static_cast<int32_t>(Strs.size()); }
};

/// The zones of a project in creation order; the list owns them.
class TKPGroupSpeakersList : public TObject
{
public:
    /// Removes and frees every zone.
    void NewProject();
    void Convert_Units(TKPUnitTypes, TKPUnitTypes) {}
    /// A new zone named Get_NewGroupName, appended; nil for any kind but
    /// grp_Speakers.
    TKPGroupSpeakers* AddNew(TKPGroupTypes aGroupType);
    /// "G" and one more than the highest trailing number of the zones' names
    /// (at least 1), so the first zone is G2.
    QString Get_NewGroupName() const;
    TKPGroupSpeakers* Get_GroupOnID(int64_t aID) const;
    /// The object is one of the list's zones.
    bool VerifyGroup(const TObject* aObject) const;
    int32_t NumGroups() const { return static_cast<int32_t>(FList.size()); }
    /// The zone at an index; ERangeError outside the list.
    TKPGroupSpeakers* Get_Group(int32_t aIndex) const;
    /// The zone of the system's first zone ID; nil when it finds none.
    TKPGroupSpeakers* SpeakerToGroup(const TKPSystemBase* aSpeaker) const;
    /// That zone's name; empty without one.
    QString SpeakerToGroupStr(const TKPSystemBase* aSpeaker) const;
    /// Appends every zone's name with the zone.
    void Get_GroupStrs(TKPGroupStrs& aStrs) const;
    /// Removes and frees one zone (nothing for nil or a foreign one); systems
    /// keep its ID, which then finds no zone.
    void Remove_GroupItem(const TKPGroupBase* aDelGroup);
    void Remove_GroupItems(const std::vector<TKPGroupBase*>& aDelGroups);

    /// The zones block.
    void StreamWriter(TWStreamer& S);
    /// Appends the stored zones to those in the list; a zone kind other than
    /// grp_Speakers is a broken stream. A block that fails to read leaves
    /// the list as it was.
    void StreamReader(TWStreamer& S);

    // The zone pickers: a blank first entry, then the zones.
    void Fill_GroupStrs(TKPGroupStrs& aStrs) const;
    /// The entry whose zone has the ID; -1 when the ID finds no zone or no entry holds it.
    int32_t GroupComboIndexOf(int64_t aID, const TKPGroupStrs& aStrs) const;
    /// The zone of the entry at aIndex; nil for the blank, a negative index or one outside.
    TKPGroupSpeakers* GroupOfComboIndex(int32_t aIndex, const TKPGroupStrs& aStrs) const;
    /// Its ID; 0 when there is none.
    int64_t GroupIDOfComboIndex(int32_t aIndex, const TKPGroupStrs& aStrs) const;

private:
    std::vector<std::unique_ptr<TKPGroupSpeakers>> FList;
};
