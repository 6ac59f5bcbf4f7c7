/*
 * Shows the venue's groups and planes as a tree, edits names, annotations and audience types in
 * its cells, and posts messages to the main window for the rest, such as adding and deleting
 * planes. A row stores the address of its object, and ItemOfRow and GroupOfRow check that address
 * against the venue before handing it out, so a row may outlive its object for a while. A cell
 * edit runs from the delegate through Apply_Edit into the object, and Write_Row then refreshes the
 * row. FIsInternal is set while code changes the tree, so that Tree_SelectionChanged does not take
 * this for a choice of the user.
 */
#include "KP_VenuePlanes_Form.h"

#include "KP_Common.h"
#include "KP_Exe.h"
#include "KP_Main.h"
#include "KP_System_Base.h"
#include "KP_ToolWindows_ResStr.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItem_Group.h"
#include "KP_VenuePlane_Audience_Form.h"
#include "Platform/WinMessages.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
/// The window's help topic.
constexpr int32_t HelpVenuePlanes = 6130;
// The three roles are stored in column 0 of a row: the address of the object as an integer, true
// for a plane or false for a group, and the group index by which Add_Rows finds the parent of a
// plane.
constexpr int PlanesObjectRole = Qt::UserRole;
constexpr int PlanesIsItemRole = Qt::UserRole + 1;
constexpr int PlanesGroupRole = Qt::UserRole + 2;

/// The editors of the tree's cells: text for names and annotations, the
/// audience types for the audience.
class TKPPlanesTreeDelegate : public QStyledItemDelegate
{
public:
    // The form is the parent and so deletes the delegate; a Qt view does not take ownership of the
    // one it is given.
    explicit TKPPlanesTreeDelegate(TForm_VenuePlanes& aForm) : QStyledItemDelegate(&aForm), FForm(aForm) {}

    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
        // A minimum, not a fixed height: a hint of 18 becomes 21, one of 26 stays.
        size.setHeight(std::max(size.height(), 21));
        return size;
    }
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& aIndex) const override
    {
        const QTreeWidgetItem* row = TreeRowOfIndex(aIndex);
        // The rows are flagged editable as a whole, so single columns are refused here: without an
        // editor the tree starts no edit.
        if (!row || !FForm.CellEditable(row, aIndex.column())) return nullptr;
        if (aIndex.column() == vic_Audience) {
            auto* combo = new QComboBox(aParent);
            const TKPVenueItemBase* v = FForm.ItemOfRow(row);
            FillVenueAudienceCombo(*combo, v ? v->Get_AudienceType() : kpa_Seated);
            // its list opens at once, once the tree has shown it in the cell
            QTimer::singleShot(0, combo, [combo] {
                // The timer is bound to the combo, so it does not fire once the combo is
                // destroyed; the test covers a combo that is hidden by then.
                if (combo->isVisible()) combo->showPopup();
            });
            return combo;
        }
        return new QLineEdit(aParent);
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        // A combo needs nothing here, because createEditor has already selected its entry.
        if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) edit->setText(aIndex.data(Qt::DisplayRole).toString());
    }
    // Writes to the plane or group instead of the model; Apply_Edit refreshes the cell texts
    // afterwards. A combo passes its type with an empty text, a line edit its text with -1, and
    // Apply_Edit reads the one that belongs to the column.
    void setModelData(QWidget* aEditor, QAbstractItemModel*, const QModelIndex& aIndex) const override
    {
        QTreeWidgetItem* row = TreeRowOfIndex(aIndex);
        if (auto* combo = qobject_cast<QComboBox*>(aEditor))
            FForm.Apply_Edit(row, aIndex.column(), QString(), static_cast<int32_t>(VenueAudienceComboValue(*combo)));
        else if (auto* edit = qobject_cast<QLineEdit*>(aEditor))
            FForm.Apply_Edit(row, aIndex.column(), edit->text(), -1);
    }
    void updateEditorGeometry(QWidget* aEditor, const QStyleOptionViewItem& aOption, const QModelIndex&) const override
    {
        aEditor->setGeometry(aOption.rect);
    }

protected:
    /// Return and Tab end the edit with its value and move to the next row;
    /// neither opens an editor there nor reaches the tree's own Return.
    bool eventFilter(QObject* aObject, QEvent* aEvent) override
    {
        auto* editor = qobject_cast<QWidget*>(aObject);
        if (editor && aEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(aEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                auto* combo = qobject_cast<QComboBox*>(editor);
                // While the list is open, these keys belong to choosing an entry, so they get the
                // default handling.
                if (combo && combo->view()->isVisible()) return QStyledItemDelegate::eventFilter(aObject, aEvent);
                // The order matters: commitData makes the tree call setModelData while the editor
                // still exists, closeEditor then gives it up, and the current row moves last, so
                // the value lands in the row that was edited.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                FForm.Tree_NextRow();
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(aObject, aEvent);
    }

private:
    TForm_VenuePlanes& FForm;
};

} // namespace

TForm_VenuePlanes::TForm_VenuePlanes(QWidget* aOwner, TKPMain& aMain)
    : TKPToolWindow(aOwner, ResStr(ToolWindowsStr::SVenuePlanesCaption), HelpVenuePlanes), FMain(aMain)
{
    setObjectName(QStringLiteral("Form_VenuePlanes"));
    Set_PlaceCentred();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FTree = new TKPZoneTree(this);
    FTree->setObjectName(QStringLiteral("Tree_VenuePlanes"));
    FTree->setColumnCount(5);
    FTree->setItemDelegate(new TKPPlanesTreeDelegate(*this));
    FTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Double-click is left out as a trigger because it opens the plane's own editor in the type
    // column; the audience column starts its edit from the itemClicked handler below.
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->header()->setFixedHeight(30);
    FTree->header()->setStretchLastSection(true);
    // Lets eventFilter see Return, Enter and Space before the tree handles them.
    FTree->installEventFilter(this);
    // Four widths for five columns: the last one, the dimensions, stretches over the remaining
    // space.
    const int widths[4] = {200, 190, 90, 160};
    for (int c = 0; c < 4; ++c) FTree->header()->resizeSection(c, widths[c]);
    layout->addWidget(FTree, 1);

    auto* panel = new QHBoxLayout;
    const auto button = [this, panel](const char* aText, const char* aName) {
        auto* b = new QPushButton(ResStr(aText), this);
        b->setObjectName(QLatin1String(aName));
        b->setAutoDefault(false);
        panel->addWidget(b);
        return b;
    };
    QPushButton* del = button(ToolWindowsStr::SPlanesDelete, "Button_Delete");
    QPushButton* edit = button(ToolWindowsStr::SPlanesEdit, "Button_Edit");
    QPushButton* audience = button(ToolWindowsStr::SPlanesAudience, "Button_Audience");
    QPushButton* quad = button(ToolWindowsStr::SPlanesQuadNew, "Button_QuadNew");
    QPushButton* poly = button(ToolWindowsStr::SPlanesPolygonNew, "Button_PolygonNew");
    QPushButton* wall = button(ToolWindowsStr::SPlanesWallNew, "Button_WallNew");
    auto* hint = new QLabel(ResStr(ToolWindowsStr::SPlanesHint).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    panel->addWidget(hint, 1);
    QPushButton* close = button(ToolWindowsStr::SPosClose, "Button_Close");
    QPushButton* help = button(ToolWindowsStr::SPosHelp, "Button_Help");
    layout->addLayout(panel);
    resize(900, 360);
    Write_Heading();

    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { Tree_SelectionChanged(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aRow, int aColumn) {
        // The signal carries no modifiers, so the state of Ctrl is asked for at this moment.
        if (aColumn == vic_ItemType) Open_Editor(aRow, QApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    });
    connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* aRow, int aColumn) {
        // the audience opens its list at once
        if (aColumn == vic_Audience && CellEditable(aRow, aColumn)) FTree->editItem(aRow, aColumn);
    });
    connect(FTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        // The position comes in viewport coordinates, hence the mapping through the viewport and
        // not the tree, whose origin lies above the header.
        if (FPopupMenu) FPopupMenu->popup(FTree->viewport()->mapToGlobal(aPos));
    });
    connect(del, &QPushButton::clicked, this, [this] {
        EndEdit();
        PostToMain(KPMsg_VenueFormDelete, 0, nullptr);
    });
    connect(edit, &QPushButton::clicked, this, [this] { Edit_Focused(); });
    connect(audience, &QPushButton::clicked, this, [this] { Assign_Audience(); });
    // The array ends with the constructor, so each lambda below copies its kind. The form "kind =
    // kind" is used because a structured binding cannot be captured by plain name before C++20.
    const std::pair<QPushButton*, TKPVenueItemTypes> adds[] = {{quad, vit_Quad}, {poly, vit_Polygon}, {wall, vit_Wall}};
    for (const auto& [b, kind] : adds)
        connect(b, &QPushButton::clicked, this, [this, kind = kind] {
            EndEdit();
            // The group is determined at the click, not when the message is handled: WPARAM
            // carries its index, 0 for no group, and LPARAM the type of plane to add.
            if (QObject* main = MainWindowObject())
                PostMessage(main, KPMsg_VenueFormAdd, static_cast<WPARAM>(Get_SelGroupIndex()), static_cast<LPARAM>(kind));
        });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

QWidget* TForm_VenuePlanes::Control(const char* aName) const { return findChild<QWidget*>(QLatin1String(aName)); }

// The cast holds because the constructor creates FTree as a TKPZoneTree.
void TForm_VenuePlanes::EndEdit() { static_cast<TKPZoneTree*>(FTree)->EndEdit(); }

// Reads the length unit at each call, which is why Set_VenueItems and Update_VenueItems call it
// along with the rows.
void TForm_VenuePlanes::Write_Heading()
{
    FTree->setHeaderLabels({ResStr(ToolWindowsStr::SPlanesColumnName), ResStr(ToolWindowsStr::SPlanesColumnAudience),
                            ResStr(ToolWindowsStr::SPlanesColumnKind), ResStr(ToolWindowsStr::SPlanesColumnAnnot),
                            Format(ResStr(ToolWindowsStr::SPlanesColumnDim), {LengthUnitName(false)})});
}

// Returns null for a null row, a group row and a plane the venue no longer knows. The stored
// address may be stale, so it must not be dereferenced before VerifyVenueItem has accepted it;
// callers should come through here and not read the role themselves.
TKPVenueItemBase* TForm_VenuePlanes::ItemOfRow(const QTreeWidgetItem* aRow) const
{
    if (!aRow || !aRow->data(0, PlanesIsItemRole).toBool()) return nullptr;
    auto* v = reinterpret_cast<TKPVenueItemBase*>(aRow->data(0, PlanesObjectRole).value<quintptr>());
    return FMain.Get_Venue().VerifyVenueItem(v) ? v : nullptr;
}

// The counterpart of ItemOfRow for group rows. The stored address is only compared with the groups
// the venue holds now, so a stale one is never dereferenced and gives null.
TKPVenueItemGroup* TForm_VenuePlanes::GroupOfRow(const QTreeWidgetItem* aRow) const
{
    if (!aRow || aRow->data(0, PlanesIsItemRole).toBool()) return nullptr;
    auto* g = reinterpret_cast<TObject*>(aRow->data(0, PlanesObjectRole).value<quintptr>());
    const auto& groups = FMain.Get_Venue().Get_VenueGroups();
    for (int32_t i = 0; i < groups.Count(); ++i)
        if (groups.Get(i) == g) return static_cast<TKPVenueItemGroup*>(g);
    return nullptr;
}

// Mode 0 replaces the content; other values append both lists to what is shown, without looking
// for duplicates. Only pointers are copied. The selection is taken from the objects at the end,
// when their rows exist.
void TForm_VenuePlanes::Set_VenueItems(int32_t aMode, const TList& aVenueItems, const TList& aVenueGroups)
{
    EndEdit();
    std::vector<TKPVenueItemBase*> items;
    std::vector<TObject*> groups;
    for (int32_t i = 0; i < aVenueItems.Count(); ++i) items.push_back(aVenueItems.Get<TKPVenueItemBase>(i));
    for (int32_t i = 0; i < aVenueGroups.Count(); ++i) groups.push_back(aVenueGroups.Get<TObject>(i));
    if (aMode == 0) {
        FItems = items;
        FGroups = groups;
        Rebuild();
    } else {
        FItems.insert(FItems.end(), items.begin(), items.end());
        FGroups.insert(FGroups.end(), groups.begin(), groups.end());
        FIsInternal = true;
        Add_Rows(items, groups);
        FIsInternal = false;
    }
    Set_Selection();
    Write_Heading();
}

void TForm_VenuePlanes::Add_VenueItem(TKPVenueItemBase& aItem)
{
    EndEdit();
    // Comes before the duplicate test, so a plane already listed still gets its selection shown.
    // It can also move the current row to the first selected one, and that row decides the parent
    // below.
    Set_Selection();
    if (std::find(FItems.begin(), FItems.end(), &aItem) != FItems.end()) return;
    FItems.push_back(&aItem);
    // under the group the user works in
    QTreeWidgetItem* focused = FTree->currentItem();
    // A plane in focus leads to its group row, a group to itself. A plane outside the groups, or
    // no current row, gives null, and the new row goes to the top level.
    QTreeWidgetItem* groupRow = focused && focused->data(0, PlanesIsItemRole).toBool() ? focused->parent() : focused;
    if (groupRow && groupRow->data(0, PlanesIsItemRole).toBool()) groupRow = nullptr;
    FIsInternal = true;
    QTreeWidgetItem* row = Add_ItemRow(&aItem, groupRow);
    row->setSelected(aItem.Get_IsSelected());
    FIsInternal = false;
}

QTreeWidgetItem* TForm_VenuePlanes::Add_ItemRow(TKPVenueItemBase* aItem, QTreeWidgetItem* aGroupRow)
{
    auto* row = aGroupRow ? new QTreeWidgetItem(aGroupRow) : new QTreeWidgetItem(FTree);
    row->setData(0, PlanesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(aItem)));
    row->setData(0, PlanesIsItemRole, true);
    row->setData(0, PlanesGroupRole, aItem->Get_GroupIndex());
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    // Must follow the setData calls, since Write_Row finds the plane through them.
    Write_Row(row);
    if (aGroupRow) aGroupRow->setExpanded(true);
    return row;
}

void TForm_VenuePlanes::Add_Rows(const std::vector<TKPVenueItemBase*>& aItems, const std::vector<TObject*>& aGroups)
{
    // Group rows come first, because the loop over the planes searches the tree for their parents.
    // The callers set FIsInternal around this method.
    for (size_t i = 0; i < aGroups.size(); ++i) {
        auto* g = static_cast<TKPVenueItemGroup*>(aGroups[i]);
        g->Set_Tag(static_cast<int32_t>(i));
        auto* row = new QTreeWidgetItem(FTree);
        row->setData(0, PlanesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(g)));
        row->setData(0, PlanesIsItemRole, false);
        row->setData(0, PlanesGroupRole, g->Get_GroupIndex());
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        Write_Row(row);
    }
    for (size_t i = 0; i < aItems.size(); ++i) {
        TKPVenueItemBase* v = aItems[i];
        v->Set_Tag(static_cast<int32_t>(i));
        QTreeWidgetItem* parent = nullptr;
        // A plane with group index 2 goes under the first group row that stores 2, including one
        // from an earlier call; without a match it becomes a top-level row.
        for (int r = 0; r < FTree->topLevelItemCount() && !parent; ++r) {
            QTreeWidgetItem* top = FTree->topLevelItem(r);
            if (!top->data(0, PlanesIsItemRole).toBool() && top->data(0, PlanesGroupRole).toInt() == v->Get_GroupIndex())
                parent = top;
        }
        Add_ItemRow(v, parent);
    }
}

void TForm_VenuePlanes::Write_Row(QTreeWidgetItem* aRow)
{
    const QBrush grey(QColor(0x80, 0x80, 0x80));
    if (TKPVenueItemBase* v = ItemOfRow(aRow)) {
        // Both values index text arrays, so they are capped at the last valid entry. The unsigned
        // type makes a negative value very large, and it is capped as well.
        const uint32_t kind = std::min<uint32_t>(v->Get_VenueItemType(), vit_Sphere);
        const uint32_t audience = std::min<uint32_t>(v->Get_AudienceType(), kpa_Surface);
        aRow->setText(vic_Name, v->Get_NameStr());
        aRow->setText(vic_Audience, ResStr(AudienceTypeCaptions[audience]));
        aRow->setText(vic_ItemType, v->Has_Picture() ? ResStr(ToolWindowsStr::SPlanesPicture)
                                                     : ResStr(ToolWindowsStr::SPlanesKinds[kind]));
        aRow->setText(vic_Annot, v->Get_InfoStr());
        aRow->setText(vic_Dim, v->Get_DimensionStr());
    } else if (TKPVenueItemGroup* g = GroupOfRow(aRow)) {
        aRow->setText(vic_Name, g->Get_NameStr());
        aRow->setText(vic_Annot, g->Get_InfoStr());
        QFont f = aRow->font(vic_Name);
        f.setBold(true);
        aRow->setFont(vic_Name, f);
    } else {
        for (int c = 0; c < 5; ++c) aRow->setText(c, QString());   // a plane the venue let go of
    }
    // Grey marks the two columns that CellEditable refuses for planes and groups alike.
    aRow->setForeground(vic_ItemType, grey);
    aRow->setForeground(vic_Dim, grey);
    QFont italic = aRow->font(vic_Annot);
    italic.setItalic(true);
    aRow->setFont(vic_Annot, italic);
}

// Keeps the row and its place and exchanges just the object behind it. The new plane must already
// belong to the venue, or Write_Row finds no object and blanks the row.
void TForm_VenuePlanes::Replace_VenueItem(TKPVenueItemBase& aOld, TKPVenueItemBase& aNew)
{
    EndEdit();
    std::replace(FItems.begin(), FItems.end(), &aOld, &aNew);
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if ((*it)->data(0, PlanesIsItemRole).toBool() &&
            reinterpret_cast<TKPVenueItemBase*>((*it)->data(0, PlanesObjectRole).value<quintptr>()) == &aOld) {
            (*it)->setData(0, PlanesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(&aNew)));
            Write_Row(*it);
        }
}

// Rewrites texts only: no row is added or removed, and one whose object is gone turns blank.
void TForm_VenuePlanes::Update_VenueItems()
{
    Write_Heading();
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) Write_Row(*it);
}

void TForm_VenuePlanes::Remove_NonExistingItems()
{
    EndEdit();
    const TKPVenue& venue = FMain.Get_Venue();
    // The predicate tells which entries stay. Here the venue decides; in Remove_Items it is the
    // list passed in.
    DropEntries(FItems, [&venue](TKPVenueItemBase* v) { return venue.VerifyVenueItem(v); });
    std::vector<QTreeWidgetItem*> gone;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (!ItemOfRow(*it) && !GroupOfRow(*it)) gone.push_back(*it);
    FIsInternal = true;
    // The tree is walked parent before child, so going backwards deletes children first. If a
    // group and one of its planes both go, the plane is deleted, the remaining planes move up, and
    // then the group is deleted. Deleting a group row with children would delete them too.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        // an item row under a group row that goes moves up with it first
        while ((*it)->childCount() > 0) FTree->addTopLevelItem((*it)->takeChild(0));
        delete *it;
    }
    FIsInternal = false;
}

void TForm_VenuePlanes::Remove_Items(const TList& aItems)
{
    const bool planes = DropEntries(FItems, [&aItems](TKPVenueItemBase* v) { return !aItems.Contains(v); });
    const bool groups = DropEntries(FGroups, [&aItems](TObject* g) { return !aItems.Contains(g); });
    // Nothing of the list was shown here, so the tree is left alone.
    if (!planes && !groups) return;
    std::vector<QTreeWidgetItem*> gone;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (aItems.Contains(reinterpret_cast<TObject*>((*it)->data(0, PlanesObjectRole).value<quintptr>())))
            gone.push_back(*it);
    FIsInternal = true;
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        while ((*it)->childCount() > 0) FTree->addTopLevelItem((*it)->takeChild(0));
        delete *it;
    }
    FIsInternal = false;
}

void TForm_VenuePlanes::Rebuild()
{
    const TKPVenue& venue = FMain.Get_Venue();
    // Planes the venue no longer has must go first, because Add_Rows calls methods on each one
    // without checking it.
    DropEntries(FItems, [&venue](TKPVenueItemBase* v) { return venue.VerifyVenueItem(v); });
    FIsInternal = true;
    FTree->clear();
    Add_Rows(FItems, FGroups);
    FIsInternal = false;
}

// Carries the selection flags of the objects into the tree, the opposite way to
// Tree_SelectionChanged. FIsInternal is a plain flag and not a counter, so calling this inside
// another guarded section would end that guard early.
void TForm_VenuePlanes::Set_Selection()
{
    FIsInternal = true;
    QTreeWidgetItem* first = nullptr;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        bool sel = false;
        if (const TKPVenueItemBase* v = ItemOfRow(*it))
            sel = v->Get_IsSelected();
        else if (const TKPVenueItemGroup* g = GroupOfRow(*it))
            sel = g->Get_IsSelected();
        (*it)->setSelected(sel);
        if (sel && !first) first = *it;
    }
    // NoUpdate moves the focus only; the default would reduce a selection of several rows to this
    // one.
    if (first) FTree->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    FIsInternal = false;
}

// Uses the current row, or else the first selected one, and goes from a plane to its group. The
// result is 0 when there is no row or the plane lies outside the groups.
int32_t TForm_VenuePlanes::Get_SelGroupIndex() const
{
    QTreeWidgetItem* row = FTree->currentItem();
    if (!row) {
        const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
        row = sel.isEmpty() ? nullptr : sel.first();
    }
    if (!row) return 0;
    if (row->data(0, PlanesIsItemRole).toBool()) row = row->parent();
    const TKPVenueItemGroup* g = GroupOfRow(row);
    return g ? g->Get_GroupIndex() : 0;
}

void TForm_VenuePlanes::NewProject()
{
    EndEdit();
    // The lists do not own their objects, so clearing them deletes nothing but the pointers.
    FItems.clear();
    FGroups.clear();
    FIsInternal = true;
    FTree->clear();
    FIsInternal = false;
}

void TForm_VenuePlanes::Tree_SelectionChanged()
{
    if (FIsInternal) return;
    EndEdit();
    TKPVenueItemBase* only = nullptr;
    int32_t count = 0;
    // Writes the state of each row, not just the changed ones, so deselected objects lose their
    // flag too.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        const bool sel = (*it)->isSelected();
        if (TKPVenueItemBase* v = ItemOfRow(*it)) {
            v->Set_IsSelected(sel);
            if (sel) {
                only = v;
                ++count;
            }
        } else if (TKPVenueItemGroup* g = GroupOfRow(*it)) {
            g->Set_IsSelected(sel);
        }
    }
    // The message names a plane only if exactly one is selected; with none or three it carries
    // null. Selected groups do not count.
    PostToMain(KPMsg_VenueFormChanged, pfc_Selection, count == 1 ? only : nullptr);
}

// Asked twice for an edit: when the editor is to open and again in Apply_Edit, as changes may have
// become forbidden in between.
bool TForm_VenuePlanes::CellEditable(const QTreeWidgetItem* aRow, int32_t aColumn) const
{
    if (!SystemChangeAllowed()) return false;
    if (ItemOfRow(aRow)) return aColumn == vic_Name || aColumn == vic_Audience || aColumn == vic_Annot;
    return GroupOfRow(aRow) && (aColumn == vic_Name || aColumn == vic_Annot);
}

void TForm_VenuePlanes::Apply_Edit(QTreeWidgetItem* aRow, int32_t aColumn, const QString& aText, int32_t aAudience)
{
    if (!CellEditable(aRow, aColumn)) return;
    // Blanks at the ends do not count: "Stalls " typed over "Stalls" is no change, so nothing is
    // written or posted.
    const QString text = aText.trimmed();
    if (TKPVenueItemBase* v = ItemOfRow(aRow)) {
        if (aColumn == vic_Name) {
            if (text == v->Get_NameStr()) return;
            v->Set_NameStr(text);
        } else if (aColumn == vic_Annot) {
            if (text == v->Get_InfoStr()) return;
            v->Set_InfoStr(text);
        } else {
            // CellEditable leaves only the audience column for this branch, so the -1 of a text
            // edit does not get here.
            const auto type = static_cast<TKPAudienceTypes>(std::clamp<int32_t>(aAudience, kpa_NoAudience, kpa_Surface));
            if (type == v->Get_AudienceType()) return;
            v->Set_AudienceType(type);
        }
        v->Setup(false);
        Write_Row(aRow);
        // One code serves name, annotation and audience of a plane; a group reports pfc_Name
        // without an object.
        PostToMain(KPMsg_VenueFormChanged, pfc_Audience, v);
    } else if (TKPVenueItemGroup* g = GroupOfRow(aRow)) {
        if (aColumn == vic_Name) {
            if (text == g->Get_NameStr()) return;
            g->Set_NameStr(text);
        } else {
            if (text == g->Get_InfoStr()) return;
            g->Set_InfoStr(text);
        }
        Write_Row(aRow);
        PostToMain(KPMsg_VenueFormChanged, pfc_Name, nullptr);
    }
}

// The picture test comes first, so Ctrl makes no difference for a plane with a picture, and its
// message carries no plane. For the others Ctrl chooses pfc_Move over pfc_Position.
void TForm_VenuePlanes::Open_Editor(QTreeWidgetItem* aRow, bool aCtrl)
{
    EndEdit();
    TKPVenueItemBase* v = ItemOfRow(aRow);
    if (!v || !SystemChangeAllowed()) return;
    if (v->Has_Picture())
        PostToMain(KPMsg_VenueFormChanged, pfc_Picture, nullptr);
    else if (aCtrl)
        PostToMain(KPMsg_VenueFormChanged, pfc_Move, v);
    else
        PostToMain(KPMsg_VenueFormChanged, pfc_Position, v);
}

void TForm_VenuePlanes::Tree_NextRow()
{
    // as the Down key moves it: focus and selection
    QTreeWidgetItem* next = FTree->itemBelow(FTree->currentItem());
    // On the last row there is no next one and the selection stays; the focus still returns from
    // the closed editor to the tree.
    if (next) FTree->setCurrentItem(next);
    FTree->setFocus();
}

void TForm_VenuePlanes::Edit_Focused()
{
    EndEdit();
    TKPVenueItemBase* v = ItemOfRow(FTree->currentItem());
    // Unlike Open_Editor, this posts pfc_Position for planes with a picture as well and ignores
    // Ctrl.
    if (v && SystemChangeAllowed()) PostToMain(KPMsg_VenueFormChanged, pfc_Position, v);
}

void TForm_VenuePlanes::Assign_Audience()
{
    if (!SystemChangeAllowed()) return;
    EndEdit();
    QTreeWidgetItem* row = FTree->currentItem();
    if (!row) row = FTree->topLevelItemCount() > 0 ? FTree->topLevelItem(0) : nullptr;
    if (!row) return;
    // The preset is the type of the current plane, or for a group that of its first plane. An
    // empty group leaves it at no audience.
    TKPAudienceTypes preset = kpa_NoAudience;
    if (const TKPVenueItemBase* v = ItemOfRow(row))
        preset = v->Get_AudienceType();
    else if (row->childCount() > 0)
        if (const TKPVenueItemBase* c = ItemOfRow(row->child(0))) preset = c->Get_AudienceType();
    // Stays set while the dialog is open and the planes are changed, so selection changes in that
    // time are not reported.
    FIsInternal = true;
    TForm_VenuePlane_AudienceType dialog(this);
    dialog.Set_Params(preset, static_cast<int32_t>(FTree->selectedItems().size()));
    // Asked again because the permission may have changed while the dialog was open.
    const bool ok = dialog.exec() == QDialog::Accepted && SystemChangeAllowed();
    TKPAudienceTypes type = kpa_Seated;
    int32_t selection = 0;
    bool ignorePictures = true, ignoreDisabled = true;
    // Called after a cancel too, so that the ignore boxes are remembered; the loop below is
    // guarded by ok.
    dialog.Get_Params(type, selection, ignorePictures, ignoreDisabled);
    bool any = false;
    if (ok && selection != 0) {
        for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
            TKPVenueItemBase* v = ItemOfRow(*it);
            if (!v) continue;
            if (selection == 2) {
                if (!(*it)->isSelected()) continue;
            } else {
                const bool disabled = v->Get_AudienceType() == kpa_Disabled;
                if (ignoreDisabled && disabled) continue;
                // The ignore boxes apply to "To all" only. A disabled plane is judged by its own
                // box alone: with "Ignore disabled" off and "Ignore pictures" on, a disabled plane
                // with a picture still gets the new type.
                if (ignorePictures && v->Has_Picture() && !disabled) continue;
            }
            v->Set_AudienceType(type);
            v->Setup(false);
            Write_Row(*it);
            any = true;
        }
    }
    FIsInternal = false;
    // One message stands for the whole batch, so it names no single plane; if no plane was set,
    // none is posted.
    if (any) PostToMain(KPMsg_VenueFormChanged, pfc_Audience, nullptr);
}

void TForm_VenuePlanes::closeEvent(QCloseEvent* e)
{
    EndEdit();
    PostToMain(KPMsg_Redraw, 0, nullptr);
    TKPToolWindow::closeEvent(e);
}

bool TForm_VenuePlanes::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // Handles keys sent to the tree itself; those typed in a cell editor go through the delegate's
    // filter. Returning true keeps the tree from also acting on them, for example by changing the
    // selection on Space.
    if (aWatched == FTree && aEvent->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(aEvent);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space) {
            Open_Editor(FTree->currentItem(), k->modifiers() & Qt::ControlModifier);
            return true;
        }
    }
    return TKPToolWindow::eventFilter(aWatched, aEvent);
}
