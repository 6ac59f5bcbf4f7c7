#pragma once

// The tool windows of the main window: the document behind "Venue Contours"
// (whose window is the venue library's); in a first, plain form the speaker-positions
// window lists every system with its position, angles, electronics and zone;
// the speaker-zones window shows the zones with their systems; the
// venue-planes window shows the venue's groups with their planes. A
// selection made in them selects the items of the project and is reported
// to the main window as the full windows do; a double click asks for the
// item's editor. They change nothing else of the project. Every item they
// list is checked against the document before they touch it, so an item the
// project has let go of is dropped, never read.
//
// The windows float above the main window and hide when closed. GUI thread only.

#include "KP_Common.h"
#include "KP_VenueContours_Form.h"
#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_ProcsWidgets.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QRadioButton;
class QMenu;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;
class TKPGroupSpeakers;
class TKPGroupSpeakersList;
class TKPMain;
class TKPDragObj_System;
class TKPSystemBase;
class TKPVenueItemBase;
class TKPVenueItemGroup;
class TKTNEdit;
class TList;

/// A tool window of the main window: above its owner, hidden when closed,
/// F1 shows its help topic.
class TKPToolWindow : public TForm_HelpBaseT<QWidget>
{
public:
    TKPToolWindow(QWidget* aOwner, const QString& aCaption, int32_t aHelpContext);
    /// Shows the window (first time beside the owner's client area, at the
    /// top left of the place anchor when one is set, or centred on the owner
    /// when asked) and raises it.
    void Show_Window();
    /// The control whose top left corner the window first opens at (the
    /// main window's desktop below its tool bar); nil: the owner's corner.
    void Set_PlaceAnchor(QWidget* aAnchor) { FPlaceAnchor = aAnchor; }
    /// The window first opens centred on its owner.
    void Set_PlaceCentred() { FPlaceCentred = true; }

private:
    bool FPlaced = false;
    bool FPlaceCentred = false;
    QPointer<QWidget> FPlaceAnchor;
};

// ================================================================ venue contours

/// What "Venue Contours" asks of the document: its map parameters, the
/// mesh-size check, the edge length typed for the project, start and stop.
class TKPVenueContoursDocHost : public QObject, public TKPVenueContoursHost
{
public:
    explicit TKPVenueContoursDocHost(TKPMain& aMain) : FMain(aMain) {}
    const TKPContourParamRec& ContourParam() const override;
    bool HasVenue() const override;
    bool HasContourValues() const override;
    bool CheckMeshSize(double aEdgeLength) const override;
    double TypedEdgeLength() const override;
    void Set_TypedEdgeLength(double aEdgeLength) override;
    void Start(const TKPContourParamRec& aParam) override;
    void Stop() override;
    void TransparencyChange(double aAlpha) override;

private:
    TKPMain& FMain;
};

// ================================================================ speaker positions

/// "Speaker Positions": every system of the project on one row (number,
/// name, position, angles, attenuation, delay as time or distance, mute,
/// zone), edited in place; the buttons renumber, edit, delete, export, mute
/// all or none and switch the delay input; rows are reordered by their
/// first column while "&Moving in list" is checked; Ctrl+Shift on the first
/// column drags the selected systems out, products dropped in are added.
/// While a map runs nothing here changes a system.
class TForm_SpeakerPositions : public TKPToolWindow
{
public:
    TForm_SpeakerPositions(QWidget* aOwner, TKPMain& aMain);
    ~TForm_SpeakerPositions() override;

    void Setup_Groups(TKPGroupSpeakersList& aZones) { FZones = &aZones; }
    /// One row per system, in list order.
    void Set_Systems(const TList& aSystems);
    void Add_System(TKPSystemBase& aSystem);
    /// Rewrites the system's row; a system without one gets it.
    void Update_System(TKPSystemBase& aSystem);
    void Update_Systems();
    void Set_Selection();
    void Remove_NonExistingSystems();
    /// Lets go of those of aItems it shows, before the document frees them.
    void Remove_Items(const TList& aItems);
    void NewProject();
    /// The column headings name the length unit.
    void Update_Headings();
    /// Rewrites the attenuation, delay and mute cells as the systems store them.
    void ElectronicsChanged();
    void Update_Names();
    void Update_Groups();
    /// The systems of the selected rows, in row order.
    void Get_SelSystems(TList& aList) const;

    QTableWidget* Grid() const { return FGrid; }
    TKPGroupSpeakersList* Zones() const { return FZones; }
    TKPSystemBase* SystemOfRow(int32_t aRow) const;

    // ------------------------------------------------------------ what the controls do
    /// Switches the delay input (0 time, 1 distance): every system's
    /// electronics take the new type, the setting keeps it.
    void Set_DelayInput(TKPDelaySpecTypes aType);
    TKPDelaySpecTypes Get_DelayInput() const { return FDelayInput; }
    void MuteAll(bool aMute);
    void Renumber();
    /// "Zone...": the zone chooser for the selected systems.
    void ChooseZone();
    /// Moves a row to another place (only while "&Moving in list" is
    /// checked); the project's order follows. False when refused.
    bool Move_Row(int32_t aFrom, int32_t aTo);
    /// Applies a typed text to a cell as leaving its editor does; false when
    /// the check refused it (its message shown).
    bool Apply_CellText(int32_t aRow, int32_t aColumn, const QString& aText);
    /// The cell's check of a typed text: empty when accepted.
    QString Check_CellText(int32_t aRow, int32_t aColumn, const QString& aText) const;
    /// A spin step of a cell's editor reached the value.
    void Apply_CellSpin(int32_t aRow, int32_t aColumn, double aValue);
    /// The zone entry chosen for a row (0 the blank).
    void Apply_ZoneIndex(int32_t aRow, int32_t aIndex);
    bool CellEditable(int32_t aRow, int32_t aColumn) const;
    /// A cell's editor is open.
    bool IsEditing() const;
    /// A double click on a cell.
    void Cell_DoubleClick(int32_t aRow, int32_t aColumn);
    /// A drop of a product or of systems on the table.
    bool DropSource(TObject* aSource);
    /// Begins the drag of the selected systems out of the table.
    void Start_SystemDrag();
    TKPDragObj_System* DragObj_System() const { return FDragObj_System.get(); }
    QWidget* Control(const char* aName) const;
    /// Shows "Speaker Zones" (a double click on the zone column).
    std::function<void()> OnShowZones;
    /// "Export...": the speaker-list export of the program.
    std::function<void()> OnExport;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void Write_Row(int32_t aRow, bool aWithIndex);
    void Write_RowColors(int32_t aRow);
    void Grid_SelectionChanged();
    void Grid_ItemChanged(QTableWidgetItem* aItem);
    void Build_Controls();
    void Set_MovingInList(bool aOn);
    void EndEdit();
    void PostChanged(TKPParamChangeTypes aKind, const TKPSystemBase* aSystem);

    TKPMain& FMain;
    TKPGroupSpeakersList* FZones = nullptr;
    std::vector<TKPSystemBase*> FSystems;   ///< the rows' systems
    bool FIsInternal = false;
    bool FMovingInList = false;
    int32_t FMoveFrom = -1;
    TKPDelaySpecTypes FDelayInput = dsp_Time;
    QTableWidget* FGrid = nullptr;
    /// The grid's viewport, kept so that the filter tells its events apart
    /// without calling into the grid.
    QObject* FGridViewport = nullptr;
    std::unique_ptr<TKPDragObj_System> FDragObj_System;
    QRadioButton* FRadio_Time = nullptr;
    QRadioButton* FRadio_Distance = nullptr;
    QCheckBox* FCheck_Moving = nullptr;
};

// ================================================================ speaker zones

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

// ================================================================ venue planes

/// The columns of the venue-planes tree.
enum TVTVenueItemColumnTypes : int32_t { vic_Name, vic_Audience, vic_ItemType, vic_Annot, vic_Dim };

/// "Venue Planes": every plane of the venue under its group, with name,
/// audience, kind, annotation and dimensions. Names, annotations and the
/// audience are edited in place, "&Audience..." gives many planes one
/// audience; the selection is the 3D view's; the buttons, Return and a
/// double click on the kind ask the main window to edit, move, add or
/// delete planes. While a map runs nothing here changes a plane.
class TForm_VenuePlanes : public TKPToolWindow
{
public:
    TForm_VenuePlanes(QWidget* aOwner, TKPMain& aMain);

    /// The venue's groups with their planes (mode 0: anew; otherwise the
    /// rows are added to those there).
    void Set_VenueItems(int32_t aMode, const TList& aVenueItems, const TList& aVenueGroups);
    void Add_VenueItem(TKPVenueItemBase& aItem);
    void Replace_VenueItem(TKPVenueItemBase& aOld, TKPVenueItemBase& aNew);
    /// Rewrites the rows and the dimension heading (after a change of units).
    void Update_VenueItems();
    void Set_Selection();
    void Remove_NonExistingItems();
    /// Lets go of the planes and groups of aItems, before the document frees them.
    void Remove_Items(const TList& aItems);
    /// The group of the focused row; 0 without one.
    int32_t Get_SelGroupIndex() const;
    void NewProject();
    /// The menu of a right click in the window (not owned).
    void Set_PopupMenu(QMenu* aMenu) { FPopupMenu = aMenu; }

    QTreeWidget* Tree() const { return FTree; }
    /// The plane of a row while the venue holds it.
    TKPVenueItemBase* ItemOfRow(const QTreeWidgetItem* aRow) const;
    /// The group of a group row while the venue holds it.
    TKPVenueItemGroup* GroupOfRow(const QTreeWidgetItem* aRow) const;
    QWidget* Control(const char* aName) const;

    // ------------------------------------------------------------ what the controls do
    /// Return or Space on a row (aCtrl: the move dialog), a double click on its kind.
    void Open_Editor(QTreeWidgetItem* aRow, bool aCtrl);
    /// "&Edit...": the plane editor of the focused row.
    void Edit_Focused();
    /// After an in-place edit ended by Return or Tab: the next row gets the focus.
    void Tree_NextRow();
    /// "&Audience...": one audience for all or the selected planes.
    void Assign_Audience();
    /// Writes an in-place edit of a cell (the audience as its type).
    void Apply_Edit(QTreeWidgetItem* aRow, int32_t aColumn, const QString& aText, int32_t aAudience);
    bool CellEditable(const QTreeWidgetItem* aRow, int32_t aColumn) const;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Rebuild();
    void Add_Rows(const std::vector<TKPVenueItemBase*>& aItems, const std::vector<TObject*>& aGroups);
    QTreeWidgetItem* Add_ItemRow(TKPVenueItemBase* aItem, QTreeWidgetItem* aGroupRow);
    void Write_Row(QTreeWidgetItem* aRow);
    void Write_Heading();
    void Tree_SelectionChanged();
    void EndEdit();

    TKPMain& FMain;
    std::vector<TKPVenueItemBase*> FItems;
    std::vector<TObject*> FGroups;   ///< TKPVenueItemGroup
    bool FIsInternal = false;
    QTreeWidget* FTree = nullptr;
    QMenu* FPopupMenu = nullptr;
};
