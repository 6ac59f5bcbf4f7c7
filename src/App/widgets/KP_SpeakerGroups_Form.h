#pragma once

// The speaker-zones window of the main window shows the zones with their
// systems. A selection made in it selects the systems of the project and is
// reported to the main window; a double click asks for the system's editor
// or its zone. Every system and zone it lists is checked against the
// document before it touches it, so an item the project has let go of is
// dropped, never read.
//
// The window floats above the main window and hides when closed. GUI thread only.

#include "KP_ToolWindow_Base.h"
#include "KP_Utils.h"
#include "Platform/Object.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;
class TKPDragObj_System;
class TKPGroupSpeakers;
class TKPGroupSpeakersList;
class TKPMain;
class TKPSystemBase;
class TList;

/// The columns of the zones tree.
enum TVTGroupColumnTypes : int32_t { gct_Name, gct_Color, gct_Attenuation, gct_DelayTime, gct_DelayDistance, gct_Mute };

/// "Speaker Zones": the zones of the project, each with its systems below
/// it (a system without zone is not listed). Names, colours, attenuation
/// and the input delay of a speaker are edited in place, its mute by its
/// box; a zone row's cells open dialogs that set the value of every member,
/// and the spin buttons step it. Buttons and drops add systems to zones,
/// move them, create and remove zones. While a map runs nothing here
/// changes a system.
class TForm_SpeakerGroups : public TKPToolWindow
{
public:
    TForm_SpeakerGroups(QWidget* aOwner, TKPMain& aMain);
    ~TForm_SpeakerGroups() override;

    void Setup_Groups(TKPGroupSpeakersList& aZones) { FZones = &aZones; }
    /// Every zone with the systems of the list that belong to it.
    void Set_Groups(const TList& aSystems);
    /// Lists the system under its zone (stale rows dropped first).
    void Set_Group(TKPSystemBase& aSystem);
    void Set_Selection();
    /// Rewrites the rows from their systems and zones.
    void Invalidate_Tree();
    void ElectronicsChanged() { Invalidate_Tree(); }
    void DelaySpecChanged() { Invalidate_Tree(); }
    void Remove_NonExistingSystems();
    /// Lets go of those of aItems it shows, before the document frees them.
    void Remove_Items(const TList& aItems);
    void NewProject();

    QTreeWidget* Tree() const { return FTree; }
    TKPSystemBase* SystemOfItem(const QTreeWidgetItem* aItem) const;
    /// The zone of a zone row, or the zone a speaker row is listed under.
    TKPGroupSpeakers* ZoneOfItem(const QTreeWidgetItem* aItem) const;
    QTreeWidgetItem* ItemOfZone(const TKPGroupSpeakers* aZone) const;
    QWidget* Control(const char* aName) const;

    // ------------------------------------------------------------ what the controls do
    TKPGroupSpeakers* NewZone();
    /// "&Add Speaker": the project's selected systems into the target zone
    /// (a new zone when there is none).
    void AddSpeaker();
    /// "&Remove Zone": asks first when the zone has members.
    void RemoveZone();
    /// "&Change Zone": the selected speaker into the zone chosen in "Select".
    void ChangeZone();
    /// Systems dropped on a row (nil: below the rows): into its zone, or a
    /// new one. False when the source carries no systems.
    bool Drop_Systems(TObject* aSource, QTreeWidgetItem* aTarget);
    /// The dialog of a zone row's cell: the value for every member.
    void Bulk_Edit(QTreeWidgetItem* aZoneItem, int32_t aColumn);
    /// A step of the spin buttons (-1 left, +1 right) on the focused cell.
    void Spin_Step(int32_t aDir, bool aBig, bool aFlatZero);
    /// Writes an in-place edit of a cell.
    void Apply_Edit(QTreeWidgetItem* aItem, int32_t aColumn, const QString& aText, uint32_t aColor);
    bool CellEditable(const QTreeWidgetItem* aItem, int32_t aColumn) const;
    /// The delay column that takes input.
    int32_t InputDelayColumn() const;
    QWidget* SpinFrame() const { return FSpinFrame; }
    /// Shows "Speaker Positions" ("Speaker &Pos...").
    std::function<void()> OnShowPositions;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Build_Controls();
    void Write_Headings();
    void Rebuild();
    void Write_Item(QTreeWidgetItem* aItem);
    QTreeWidgetItem* Add_ZoneItem(TKPGroupSpeakers* aZone);
    QTreeWidgetItem* Add_SystemItem(QTreeWidgetItem* aZoneItem, TKPSystemBase* aSystem);
    /// Drops rows whose system or zone is gone or whose system left the zone.
    void Remove_StaleItems();
    void Assign_ToZone(const TList& aSystems, TKPGroupSpeakers& aZone);
    TKPGroupSpeakers* TargetZone() const;
    std::vector<TKPSystemBase*> Members(const TKPGroupSpeakers& aZone) const;
    void Tree_SelectionChanged();
    void Tree_ItemChanged(QTreeWidgetItem* aItem, int aColumn);
    void Update_SpinFrame();
    void Start_SystemDrag();
    void EndEdit();
    void PostChanged(TKPParamChangeTypes aKind, const TObject* aObject);

    TKPMain& FMain;
    TKPGroupSpeakersList* FZones = nullptr;
    std::vector<TKPSystemBase*> FSystems;
    bool FIsInternal = false;
    QTreeWidget* FTree = nullptr;
    /// The tree's viewport, kept so that the filter tells its events apart
    /// without calling into the tree.
    QObject* FTreeViewport = nullptr;
    QWidget* FSpinFrame = nullptr;
    std::unique_ptr<TKPDragObj_System> FDragObj_System;
};
