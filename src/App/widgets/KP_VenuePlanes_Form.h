#pragma once

// The venue-planes window of the main window shows the venue's groups with
// their planes. A selection made in it selects the planes of the project
// and is reported to the main window; a double click asks for the plane's
// editor. Every plane and group it lists is checked against the document
// before it touches it, so an item the project has let go of is dropped,
// never read.
//
// The window floats above the main window and hides when closed. GUI thread only.

#include "KP_ToolWindow_Base.h"
#include "Platform/Object.h"

#include <QString>

#include <cstdint>
#include <vector>

class QMenu;
class QTreeWidget;
class QTreeWidgetItem;
class TKPMain;
class TKPVenueItemBase;
class TKPVenueItemGroup;
class TList;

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
