/*
 * Shows the speaker zones as a two-level tree, zones on top and their systems below, and lets the
 * user rename, colour, mute, attenuate, delay and regroup them. Rows hold object addresses that
 * SystemOfItem and ZoneOfItem check against the main object before use. Edits travel from the
 * delegate or a bulk dialog into the systems, rows are then rewritten from the systems, and
 * PostChanged reports the change. FIsInternal is raised while code alters the tree, so that its
 * signals are not taken for user input. Regrouping sets group IDs first, then removes stale rows,
 * then adds new ones.
 */
#include "KP_SpeakerGroups_Form.h"

#include "KP_Common.h"
#include "KP_Exe.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_System_Base.h"
#include "KP_ToolWindows_ResStr.h"
#include "KP_ZoneDialogs_Form.h"
#include "KP_ZoneDialogs_ResStr.h"
#include "Platform/DragObject.h"
#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"
#include "W_ProcsForms.h"
#include "W_ProcsWidgets.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Annot_Ctrls.h"

#include <QApplication>
#include <QDrag>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
/// The window's help topic.
constexpr int32_t HelpSpeakerZones = 5131;
// Column 0 of a row keeps the address of its zone or system here as a quintptr. The address may
// outlive the object, so it is compared or verified before anything is read through it.
constexpr int ZonesObjectRole = Qt::UserRole;
// Tells which type the stored address has to be cast back to: true for a system, false for a zone.
constexpr int ZonesIsSystemRole = Qt::UserRole + 1;
/// The width at the right of a zone row's cell that opens its dialog.
constexpr int ZonesMarkerWidth = 17;

// The columns a zone row can set for its members at once. Of the two delay columns just the one
// used for input counts; the other is derived from it.
bool ZonesIsBulkColumn(int32_t aColumn, int32_t aInputDelay)
{
    return aColumn == gct_Color || aColumn == gct_Attenuation || aColumn == aInputDelay || aColumn == gct_Mute;
}

/// A value of an electronics column into the record: the attenuation as
/// its absolute value, a delay time (ms) or distance with the other delay
/// in step.
void ZonesSetElectronicsValue(TKPElectronicsRec& aElectronics, int32_t aColumn, double aValue)
{
    // The sign is dropped, so -6 and 6 both store 6. The caller passes in a full record, and the
    // fields not named here keep their values.
    if (aColumn == gct_Attenuation) {
        aElectronics.Attenuation = std::abs(aValue);
    } else if (aColumn == gct_DelayTime) {
        // Milliseconds come in and seconds are stored: 25 becomes 0.025. The distance is then
        // computed from the stored seconds, not from the typed number.
        aElectronics.DelayTime = aValue / 1000;
        aElectronics.DelayDistance = DelayTimeDistance(0, aElectronics.DelayTime);
    } else {
        aElectronics.DelayDistance = aValue;
        aElectronics.DelayTime = DelayTimeDistance(1, aValue);
    }
}

/// Paints the colour square of a speaker row and the drop-down marker of a
/// zone row's cells.
class TKPZoneTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TKPZoneTreeDelegate(TForm_SpeakerGroups& aForm) : QStyledItemDelegate(&aForm), FForm(aForm) {}

    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        QStyledItemDelegate::paint(aPainter, aOption, aIndex);
        const QTreeWidgetItem* item = TreeRowOfIndex(aIndex);
        if (!item) return;
        const int32_t col = aIndex.column();
        // The role decides the row kind here without touching the object; a system's address is
        // verified further down, just before its colour is read.
        if (!item->data(0, ZonesIsSystemRole).toBool()) {
            if (col == gct_Name || !ZonesIsBulkColumn(col, FForm.InputDelayColumn())) return;
            // the marker: a small arrow button at the right end of the cell
            QStyleOptionButton button;
            // The button is 15 pixels square, centred vertically: in a row 20 high it starts (20 -
            // 15) / 2 = 2 pixels below the top. Its left edge must stay within ZonesMarkerWidth of
            // the cell's right end, or clicks on it would miss in eventFilter.
            button.rect = QRect(aOption.rect.right() - 15, aOption.rect.top() + (aOption.rect.height() - 15) / 2, 15, 15);
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            QApplication::style()->drawControl(QStyle::CE_PushButtonBevel, &button, aPainter);
            QStyleOption arrow;
            arrow.rect = button.rect.adjusted(3, 3, -3, -3);
            arrow.state = QStyle::State_Enabled;
            arrow.palette = aOption.palette;
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, aPainter);
        } else if (col == gct_Color) {
            const TKPSystemBase* s = FForm.SystemOfItem(item);
            if (!s || s->Get_Color() == clNone) return;
            const QRect square(aOption.rect.left() + 4, aOption.rect.top() + (aOption.rect.height() - 13) / 2, 13, 13);
            aPainter->fillRect(square, ColorToQColor(s->Get_Color()));
            aPainter->setPen(Qt::black);
            // A one-pixel pen draws a rectangle one pixel wider and higher than given, so the
            // outline is shrunk by one to stay on the 13 by 13 square.
            aPainter->drawRect(square.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
        // Rows are at least 20 pixels high, which leaves room for the 15-pixel marker. The tree
        // uses uniform row heights, so rows must not depend on differing hints.
        size.setHeight(std::max(size.height(), 20));
        return size;
    }
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& aIndex) const override
    {
        const QTreeWidgetItem* item = TreeRowOfIndex(aIndex);
        const int32_t col = aIndex.column();
        // Rows carry the editable flag for the whole row, so this is where single cells are
        // refused; with a null editor Qt opens nothing.
        if (!item || !FForm.CellEditable(item, col)) return nullptr;
        if (col == gct_Name) return new QLineEdit(aParent);
        if (col == gct_Color) {
            auto* box = new TAnnotColorBox(aParent);
            box->SetDefaultColor(ResStr(ZoneDialogsStr::SColorNone), clNone);
            return box;
        }
        auto* edit = new TKTNEdit(aParent);
        edit->SetAA_Show_Buttons(false);
        edit->SetAA_Decimals(2);
        edit->Set_Range(0, col == gct_Attenuation ? 200 : 1e15);
        // A blank delay counts as zero while a blank attenuation does not. Apply_Edit treats empty
        // text the same way, so the two have to change together.
        edit->SetAA_BlankAsZero(col != gct_Attenuation);
        return edit;
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QTreeWidgetItem* item = TreeRowOfIndex(aIndex);
        if (auto* box = dynamic_cast<TAnnotColorBox*>(aEditor)) {
            if (const TKPSystemBase* s = FForm.SystemOfItem(item)) box->SetColor(s->Get_Color());
        } else if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) {
            edit->setText(aIndex.data(Qt::DisplayRole).toString());
            edit->selectAll();
        }
    }
    // Writes nothing into the tree model. The input goes to Apply_Edit, which checks it, changes
    // the system or zone and lets the row be refreshed from there, so a refused input leaves the
    // old text standing. The colour argument 0 is ignored for text columns.
    void setModelData(QWidget* aEditor, QAbstractItemModel*, const QModelIndex& aIndex) const override
    {
        QTreeWidgetItem* item = TreeRowOfIndex(aIndex);
        if (auto* box = dynamic_cast<TAnnotColorBox*>(aEditor))
            FForm.Apply_Edit(item, aIndex.column(), QString(), box->Color());
        else if (auto* edit = qobject_cast<QLineEdit*>(aEditor))
            FForm.Apply_Edit(item, aIndex.column(), edit->text(), 0);
    }
    void updateEditorGeometry(QWidget* aEditor, const QStyleOptionViewItem& aOption, const QModelIndex&) const override
    {
        aEditor->setGeometry(aOption.rect);
    }

private:
    TForm_SpeakerGroups& FForm;
};

} // namespace

TForm_SpeakerGroups::TForm_SpeakerGroups(QWidget* aOwner, TKPMain& aMain)
    : TKPToolWindow(aOwner, ResStr(ToolWindowsStr::SSpeakerZonesCaption), HelpSpeakerZones), FMain(aMain)
{
    setObjectName(QStringLiteral("Form_SpeakerGroups"));
    Build_Controls();
    resize(720, 380);
}

TForm_SpeakerGroups::~TForm_SpeakerGroups() = default;

void TForm_SpeakerGroups::Build_Controls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FTree = new TKPZoneTree(this);
    FTree->setObjectName(QStringLiteral("Tree_Zones"));
    FTree->setColumnCount(6);
    FTree->setItemDelegate(new TKPZoneTreeDelegate(*this));
    FTree->setSelectionMode(QAbstractItemView::SingleSelection);
    FTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Editing starts with a click on a row already selected or with the edit key. Double click is
    // left out because it opens the zone choice instead.
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    FTree->setRootIsDecorated(true);
    FTree->setUniformRowHeights(true);
    FTree->setAllColumnsShowFocus(false);
    FTree->header()->setFixedHeight(28);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTreeViewport = FTree->viewport();
    // Mouse and drag events of a scroll area arrive at its viewport, key and focus events at the
    // tree itself, so eventFilter has to be installed on both.
    FTreeViewport->installEventFilter(this);
    FTree->installEventFilter(this);
    FTree->viewport()->setAcceptDrops(true);
    // The view starts no drags of its own; Start_SystemDrag builds them, because what is dragged
    // is a list of systems and not model rows.
    FTree->setDragDropMode(QAbstractItemView::DropOnly);
    // In column order: name, colour, attenuation, delay time, delay distance, mute. They add up to
    // 705, which fits the 712 pixels between the margins of the initial 720-pixel window.
    const int widths[6] = {285, 59, 100, 100, 96, 65};
    for (int c = 0; c < 6; ++c) FTree->header()->resizeSection(c, widths[c]);
    layout->addWidget(FTree, 1);

    auto* panel = new QHBoxLayout;
    auto* buttons = new QGridLayout;
    const auto button = [this](const char* aText, const char* aName) {
        auto* b = new QPushButton(ResStr(aText), this);
        b->setObjectName(QLatin1String(aName));
        // Without this, Enter pressed in the tree could also trigger a button of the dialog,
        // although there it edits a cell or opens a bulk dialog.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton* add = button(ToolWindowsStr::SZonesAddSpeaker, "Button_AddSpeaker");
    QPushButton* change = button(ToolWindowsStr::SZonesChangeZone, "Button_ChangeZone");
    QPushButton* pos = button(ToolWindowsStr::SZonesSpeakerPos, "Button_SpeakerPos");
    QPushButton* newZone = button(ToolWindowsStr::SZonesNewZone, "Button_NewZone");
    QPushButton* remove = button(ToolWindowsStr::SZonesRemoveZone, "Button_RemoveZone");
    QPushButton* close = button(ToolWindowsStr::SPosClose, "Button_Close");
    QPushButton* help = button(ToolWindowsStr::SPosHelp, "Button_Help");
    buttons->addWidget(add, 0, 0);
    buttons->addWidget(change, 1, 0);
    buttons->addWidget(pos, 0, 1);
    buttons->addWidget(newZone, 0, 2);
    buttons->addWidget(remove, 1, 2);
    panel->addLayout(buttons);

    auto* spin = new QGroupBox(ResStr(ToolWindowsStr::SZonesSpinFrame), this);
    spin->setObjectName(QStringLiteral("Frame_Spin"));
    auto* spinLayout = new QGridLayout(spin);
    auto* left = new QToolButton(spin);
    left->setObjectName(QStringLiteral("Button_SpinLeft"));
    left->setArrowType(Qt::LeftArrow);
    auto* right = new QToolButton(spin);
    right->setObjectName(QStringLiteral("Button_SpinRight"));
    right->setArrowType(Qt::RightArrow);
    for (QToolButton* b : {left, right}) b->setFocusPolicy(Qt::NoFocus);   // the tree keeps the focused cell
    spinLayout->addWidget(left, 0, 0);
    spinLayout->addWidget(right, 0, 1);
    auto* flat = new QLabel(ResStr(ToolWindowsStr::SZonesFlatZero), spin);
    flat->setStyleSheet(QStringLiteral("color: gray"));
    spinLayout->addWidget(flat, 1, 0, 1, 2);
    FSpinFrame = spin;
    spin->hide();
    panel->addWidget(spin);

    auto* hint = new QLabel(ResStr(ToolWindowsStr::SZonesDragHint), this);
    hint->setStyleSheet(QStringLiteral("color: gray"));
    hint->setWordWrap(true);
    panel->addWidget(hint, 1);
    auto* closeHelp = new QVBoxLayout;
    closeHelp->addWidget(close);
    closeHelp->addWidget(help);
    panel->addLayout(closeHelp);
    layout->addLayout(panel);

    auto* menu = new QMenu(this);
    const auto menuItem = [menu](const char* aText, auto aSlot) {
        QObject::connect(menu->addAction(ResStr(aText)), &QAction::triggered, menu, aSlot);
    };
    menuItem(ToolWindowsStr::SZonesMenuAddSpeaker, [this] { AddSpeaker(); });
    menuItem(ToolWindowsStr::SZonesMenuChangeZone, [this] { ChangeZone(); });
    menuItem(ToolWindowsStr::SZonesMenuSpeakerPos, [this] {
        if (OnShowPositions) OnShowPositions();
    });
    menuItem(ToolWindowsStr::SZonesMenuNewZone, [this] { NewZone(); });
    menuItem(ToolWindowsStr::SZonesMenuRemoveZone, [this] { RemoveZone(); });
    menu->addSeparator();
    menuItem(ToolWindowsStr::SZonesMenuClose, [this] { QWidget::close(); });
    // The position is given in viewport coordinates, so it is mapped through the viewport; mapping
    // through the tree would shift the menu by the header's height.
    connect(FTree, &QTreeWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& aPos) { menu->popup(FTree->viewport()->mapToGlobal(aPos)); });

    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { Tree_SelectionChanged(); });
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aItem, int aColumn) { Tree_ItemChanged(aItem, aColumn); });
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { Update_SpinFrame(); });
    // The spin frame depends on the column as well as the row, and this signal also reports a move
    // between two cells of the same row.
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Update_SpinFrame(); });
    // Acts on system rows. With Ctrl or Shift the main window is asked to open the edit, otherwise
    // the zone choice opens for the system.
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem, int) {
        if (!SystemOfItem(aItem)) return;
        if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
            PostToMain(KPMsg_EditRequest, 1, nullptr);
        else
            ChangeZone();
    });
    connect(add, &QPushButton::clicked, this, [this] { AddSpeaker(); });
    connect(change, &QPushButton::clicked, this, [this] { ChangeZone(); });
    connect(pos, &QPushButton::clicked, this, [this] {
        if (OnShowPositions) OnShowPositions();
    });
    connect(newZone, &QPushButton::clicked, this, [this] { NewZone(); });
    connect(remove, &QPushButton::clicked, this, [this] { RemoveZone(); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    // Ctrl makes the step ten times larger and Shift selects the flat-zero variant; both are read
    // at the moment of the click, as clicked does not carry them.
    connect(left, &QToolButton::clicked, this, [this] {
        const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
        Spin_Step(-1, m & Qt::ControlModifier, m & Qt::ShiftModifier);
    });
    connect(right, &QToolButton::clicked, this, [this] {
        const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
        Spin_Step(1, m & Qt::ControlModifier, m & Qt::ShiftModifier);
    });
    Write_Headings();
}

// Runs again from Invalidate_Tree and not just at construction, because the delay distance heading
// contains the current length unit.
void TForm_SpeakerGroups::Write_Headings()
{
    FTree->setHeaderLabels({ResStr(ToolWindowsStr::SZonesColumnName), ResStr(ToolWindowsStr::SZonesColumnColor),
                            ResStr(ToolWindowsStr::SZonesColumnAttenuation), ResStr(ToolWindowsStr::SZonesColumnDelayTime),
                            Format(ResStr(ToolWindowsStr::SZonesColumnDelayDistance), {LengthUnitSymbol(false)}),
                            ResStr(ToolWindowsStr::SZonesColumnMute)});
}

QWidget* TForm_SpeakerGroups::Control(const char* aName) const { return findChild<QWidget*>(QLatin1String(aName)); }

// The cast holds because Build_Controls creates FTree as a TKPZoneTree. Methods that delete rows
// or open a dialog call this first, so that no cell editor stays open on a row that is about to
// change.
void TForm_SpeakerGroups::EndEdit() { static_cast<TKPZoneTree*>(FTree)->EndEdit(); }

// Reports a change to the main window. Callers do so after the objects and the rows have been
// brought up to date; a null object means that the change is not tied to a single one.
void TForm_SpeakerGroups::PostChanged(TKPParamChangeTypes aKind, const TObject* aObject)
{
    PostToMain(KPMsg_GroupFormChanged, aKind, aObject);
}

// The delay column that accepts input follows the DelaySpecType setting, which may change while
// the window is open. It is therefore asked for at each use and not stored.
int32_t TForm_SpeakerGroups::InputDelayColumn() const
{
    return DelaySpecType == dsp_Distance ? gct_DelayDistance : gct_DelayTime;
}

// Returns null for a zone row, a null row and a system the main object no longer knows.
// VerifySystem gets the bare address, so callers can use a non-null result directly.
TKPSystemBase* TForm_SpeakerGroups::SystemOfItem(const QTreeWidgetItem* aItem) const
{
    if (!aItem || !aItem->data(0, ZonesIsSystemRole).toBool()) return nullptr;
    auto* s = reinterpret_cast<TKPSystemBase*>(aItem->data(0, ZonesObjectRole).value<quintptr>());
    return FMain.VerifySystem(s) ? s : nullptr;
}

// A system row yields the zone of its parent row, so a result here does not prove that the row is
// a zone row. Callers that need that ask SystemOfItem first.
TKPGroupSpeakers* TForm_SpeakerGroups::ZoneOfItem(const QTreeWidgetItem* aItem) const
{
    if (!aItem) return nullptr;
    if (aItem->data(0, ZonesIsSystemRole).toBool()) aItem = aItem->parent();
    if (!aItem) return nullptr;
    auto* z = reinterpret_cast<TKPGroupSpeakers*>(aItem->data(0, ZonesObjectRole).value<quintptr>());
    return FMain.VerifyGroup(z) ? z : nullptr;
}

// Compares addresses without reading through them, so rows of zones already gone do no harm during
// the search.
QTreeWidgetItem* TForm_SpeakerGroups::ItemOfZone(const TKPGroupSpeakers* aZone) const
{
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (reinterpret_cast<const TKPGroupSpeakers*>(FTree->topLevelItem(i)->data(0, ZonesObjectRole).value<quintptr>()) == aZone)
            return FTree->topLevelItem(i);
    return nullptr;
}

// Searches the systems of the whole project and asks the zone list for their group, independent of
// the rows. Bulk edits thereby also reach members that the tree does not show. The result is empty
// when there is no zone list.
std::vector<TKPSystemBase*> TForm_SpeakerGroups::Members(const TKPGroupSpeakers& aZone) const
{
    std::vector<TKPSystemBase*> out;
    const TList& all = FMain.Get_Systems();
    for (int32_t i = 0; i < all.Count(); ++i) {
        auto* s = all.Get<TKPSystemBase>(i);
        if (FZones && FZones->SpeakerToGroup(s) == &aZone) out.push_back(s);
    }
    return out;
}

// Adds without looking for an existing row. Callers either start from an empty tree, have just
// created the zone, or have asked ItemOfZone before; otherwise a zone would appear twice.
QTreeWidgetItem* TForm_SpeakerGroups::Add_ZoneItem(TKPGroupSpeakers* aZone)
{
    auto* item = new QTreeWidgetItem(FTree);
    item->setData(0, ZonesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(aZone)));
    item->setData(0, ZonesIsSystemRole, false);
    // The user-checkable flag of the system rows is missing here on purpose of behaviour: a zone's
    // mute cell is changed through Bulk_Edit, not by a check box.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
    Write_Item(item);
    return item;
}

// Returns the existing row when the system is already listed under this zone, so repeated calls
// add nothing. Other zones are not searched: a row left in the former zone has to be removed by
// Remove_StaleItems beforehand.
QTreeWidgetItem* TForm_SpeakerGroups::Add_SystemItem(QTreeWidgetItem* aZoneItem, TKPSystemBase* aSystem)
{
    for (int i = 0; i < aZoneItem->childCount(); ++i)
        if (reinterpret_cast<TKPSystemBase*>(aZoneItem->child(i)->data(0, ZonesObjectRole).value<quintptr>()) == aSystem)
            return aZoneItem->child(i);
    auto* item = new QTreeWidgetItem(aZoneItem);
    item->setData(0, ZonesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(aSystem)));
    item->setData(0, ZonesIsSystemRole, true);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsUserCheckable |
                   Qt::ItemIsDropEnabled);
    Write_Item(item);
    aZoneItem->setExpanded(true);
    return item;
}

void TForm_SpeakerGroups::Write_Item(QTreeWidgetItem* aItem)
{
    // The former value is put back at the end instead of false, because callers such as NewZone
    // hold the flag raised across this call and still need it afterwards.
    const bool internal = FIsInternal;
    FIsInternal = true;
    const QBrush grey(ColorToQColor(GreyColor(230)));
    if (TKPSystemBase* s = SystemOfItem(aItem)) {
        const TKPElectronicsRec e = s->Get_Electronics();
        aItem->setText(gct_Name, s->Get_NameStr());
        aItem->setText(gct_Attenuation, LevelToStr(e.Attenuation, false));
        aItem->setText(gct_DelayTime, DelayToStr(e.DelayTime, false));
        aItem->setText(gct_DelayDistance, LengthToStr(e.DelayDistance, false));
        aItem->setCheckState(gct_Mute, s->Get_IsSystemMute() ? Qt::Checked : Qt::Unchecked);
        for (int32_t c : {int32_t(gct_Attenuation), int32_t(gct_DelayTime), int32_t(gct_DelayDistance)})
            aItem->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
        // The delay column not used for input turns grey. The empty brush on the others matters
        // too: it clears the grey from a column that has become the input column since the last
        // writing.
        const int32_t other = InputDelayColumn() == gct_DelayTime ? gct_DelayDistance : gct_DelayTime;
        for (int32_t c = 0; c < 6; ++c) aItem->setBackground(c, c == other ? grey : QBrush());
    } else if (TKPGroupSpeakers* z = ZoneOfItem(aItem)) {
        aItem->setText(gct_Name, z->Get_NameStr());
        QFont f = aItem->font(gct_Name);
        f.setBold(true);
        aItem->setFont(gct_Name, f);
        for (int32_t c = 0; c < 6; ++c) aItem->setBackground(c, QBrush(ColorToQColor(GreyColor(240))));
    }
    FIsInternal = internal;
}

// Replaces the list of shown systems and rebuilds the tree from it. Just pointers are kept, so
// Rebuild first drops those the main object no longer knows.
void TForm_SpeakerGroups::Set_Groups(const TList& aSystems)
{
    FSystems.clear();
    for (int32_t i = 0; i < aSystems.Count(); ++i) FSystems.push_back(aSystems.Get<TKPSystemBase>(i));
    Rebuild();
}

void TForm_SpeakerGroups::Rebuild()
{
    EndEdit();
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    FTree->clear();
    const int32_t numZones = FZones ? FZones->NumGroups() : 0;
    // Zone rows have to exist before the systems are placed, since a system looks up its zone's
    // row. Zones without systems get a row as well.
    for (int32_t i = 0; i < numZones; ++i) Add_ZoneItem(FZones->Get_Group(i));
    // A system without a zone gets no row but stays in FSystems, so a later rebuild can show it
    // once it has one.
    for (TKPSystemBase* s : FSystems)
        if (TKPGroupSpeakers* zone = FZones ? FZones->SpeakerToGroup(s) : nullptr)
            if (QTreeWidgetItem* zoneItem = ItemOfZone(zone)) Add_SystemItem(zoneItem, s);
    // The selection is taken from the systems. The raised flag keeps Tree_SelectionChanged from
    // writing half-restored states back into them.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (TKPSystemBase* s = SystemOfItem(*it)) (*it)->setSelected(s->Get_IsSelected());
    FIsInternal = false;
    if (FSpinFrame) FSpinFrame->hide();
}

// Brings a single system up to date without rebuilding the tree: its row in a former zone goes and
// one in the present zone is added. If it has no zone, just the old row goes.
void TForm_SpeakerGroups::Set_Group(TKPSystemBase& aSystem)
{
    if (std::find(FSystems.begin(), FSystems.end(), &aSystem) == FSystems.end()) FSystems.push_back(&aSystem);
    Remove_StaleItems();
    // Raised after Remove_StaleItems and not before, because that method leaves the flag false
    // when it returns.
    FIsInternal = true;
    if (TKPGroupSpeakers* zone = FZones ? FZones->SpeakerToGroup(&aSystem) : nullptr) {
        QTreeWidgetItem* zoneItem = ItemOfZone(zone);
        if (!zoneItem) zoneItem = Add_ZoneItem(zone);
        Add_SystemItem(zoneItem, &aSystem);
    }
    FIsInternal = false;
}

// Deletes rows whose zone or system is gone and system rows that no longer lie under their own
// zone. Rows are collected first and deleted afterwards, because deleting inside the loops would
// shift the indexes still to be visited.
void TForm_SpeakerGroups::Remove_StaleItems()
{
    EndEdit();
    std::vector<QTreeWidgetItem*> stale;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* zoneItem = FTree->topLevelItem(i);
        TKPGroupSpeakers* zone = ZoneOfItem(zoneItem);
        if (!zone) {
            stale.push_back(zoneItem);
            // Skipping the children keeps them off the list; deleting the zone row destroys them,
            // and a second delete would hit freed memory.
            continue;
        }
        for (int j = 0; j < zoneItem->childCount(); ++j) {
            QTreeWidgetItem* child = zoneItem->child(j);
            const TKPSystemBase* s = SystemOfItem(child);
            const TELIDObj* id = s ? s->Get_GroupID() : nullptr;
            // Covers three cases at once: the system is gone, it belongs to no group, or its group
            // ID differs. For example, a row under zone 3 goes when its system now carries ID 5.
            if (!id || id->ID != zone->Get_ID()) stale.push_back(child);
        }
    }
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    for (QTreeWidgetItem* item : stale) delete item;   // children go with their zone
    FIsInternal = false;
}

// Takes the selection over from the systems. The return at the top stops a loop when the call
// comes while this window is changing the tree itself.
void TForm_SpeakerGroups::Set_Selection()
{
    if (FIsInternal) return;
    FIsInternal = true;
    EndEdit();
    QTreeWidgetItem* last = nullptr;
    // The tree allows one selected row, so of several selected systems the last in tree order
    // wins: with the second and the fifth row selected, the fifth is marked.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (TKPSystemBase* s = SystemOfItem(*it); s && s->Get_IsSelected()) last = *it;
    FTree->clearSelection();
    if (last) last->setSelected(true);
    FIsInternal = false;
}

// Rewrites headings and rows in place, keeping expansion and selection. This suits changed values
// as well as a changed length unit or delay input column.
void TForm_SpeakerGroups::Invalidate_Tree()
{
    EndEdit();
    Write_Headings();
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) Write_Item(*it);
    FTree->viewport()->update();
}

void TForm_SpeakerGroups::Remove_NonExistingSystems()
{
    Remove_StaleItems();
    FTree->viewport()->update();
}

void TForm_SpeakerGroups::Remove_Items(const TList& aItems)
{
    // Works purely by address comparison, without asking the main object, so the listed objects
    // need not be verifiable at this point.
    DropEntries(FSystems, [&aItems](TKPSystemBase* s) { return !aItems.Contains(s); });
    std::vector<QTreeWidgetItem*> gone;
    // The iterator visits a zone before its systems, and the backward deletion below relies on
    // that order.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (aItems.Contains(reinterpret_cast<TObject*>((*it)->data(0, ZonesObjectRole).value<quintptr>())))
            gone.push_back(*it);
    FIsInternal = true;
    // a zone's rows go with it; delete the deepest first
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) delete *it;
    FIsInternal = false;
}

void TForm_SpeakerGroups::NewProject()
{
    EndEdit();
    FSystems.clear();
    FIsInternal = true;
    FTree->clear();
    FIsInternal = false;
    FSpinFrame->hide();
}

void TForm_SpeakerGroups::Tree_SelectionChanged()
{
    if (FIsInternal) return;
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    // The current row is preferred if it is selected, otherwise the first selected one is taken.
    // With nothing selected, chosen is null and the loop below clears the marks of the listed
    // zones and systems.
    QTreeWidgetItem* chosen = sel.contains(FTree->currentItem()) ? FTree->currentItem()
                              : sel.isEmpty()                    ? nullptr
                                                                 : sel.first();
    TObject* only = nullptr;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        if (TKPSystemBase* s = SystemOfItem(*it)) {
            s->Set_IsSelected(*it == chosen);
            if (*it == chosen) only = s;
        } else if (TKPGroupSpeakers* z = ZoneOfItem(*it)) {
            z->Set_IsSelected(*it == chosen);
        }
    }
    // Has to follow the loop, which has just cleared the selection of the listed systems; done
    // earlier, the zone's systems would lose their marks again. The change is then posted without
    // a single object.
    if (chosen && !SystemOfItem(chosen))
        if (TKPGroupSpeakers* z = ZoneOfItem(chosen)) FMain.SelectSystemsOfGroup(z);
    PostChanged(pfc_Selection, only);
}

// Mute is missing here because its check box bypasses the editors and arrives in Tree_ItemChanged.
// Zone rows allow just the name; their other values go through Bulk_Edit.
bool TForm_SpeakerGroups::CellEditable(const QTreeWidgetItem* aItem, int32_t aColumn) const
{
    if (!SystemChangeAllowed()) return false;
    if (SystemOfItem(aItem)) return aColumn == gct_Name || aColumn == gct_Color || aColumn == gct_Attenuation ||
                                    aColumn == InputDelayColumn();
    return ZoneOfItem(aItem) && aColumn == gct_Name;
}

void TForm_SpeakerGroups::Apply_Edit(QTreeWidgetItem* aItem, int32_t aColumn, const QString& aText, uint32_t aColor)
{
    // Asked again although createEditor did so already, because the permission or the object may
    // have changed while the editor was open.
    if (!CellEditable(aItem, aColumn)) return;
    const QString text = aText.trimmed();
    TKPSystemBase* s = SystemOfItem(aItem);
    // No system means a zone row, where the name is the one editable cell. Empty or unchanged
    // names are dropped without a message.
    if (!s) {
        TKPGroupSpeakers* z = ZoneOfItem(aItem);
        if (!z || text.isEmpty() || text == z->Get_NameStr()) return;
        z->Set_NameStr(text);
        Write_Item(aItem);
        PostChanged(pfc_Name, z);
        return;
    }
    if (aColumn == gct_Name) {
        if (text.isEmpty() || text == s->Get_NameStr()) return;
        s->Set_NameStr(text);
        Write_Item(aItem);
        PostChanged(pfc_Name, s);
        return;
    }
    if (aColumn == gct_Color) {
        if (aColor == s->Get_Color()) return;
        s->Set_Color(aColor);
        // The colour is not stored in the row; the delegate reads it from the system while
        // painting, so a repaint is enough.
        FTree->viewport()->update();
        PostChanged(pfc_Color, s);
        return;
    }
    double v = 0;
    // In a delay column empty text counts as 0, in the attenuation column it fails to convert and
    // changes nothing. Negative or unreadable input is dropped too: "-3" leaves the old value,
    // "25" as delay time goes on as 25 ms.
    if (!TryStrToZahl(text.isEmpty() && aColumn != gct_Attenuation ? QStringLiteral("0") : text, v) || v < 0) return;
    TKPElectronicsRec e = s->Get_Electronics();
    ZonesSetElectronicsValue(e, aColumn, v);
    s->Set_Electronics(e);
    Write_Item(aItem);
    PostChanged(pfc_Electronics, s);
}

void TForm_SpeakerGroups::Tree_ItemChanged(QTreeWidgetItem* aItem, int aColumn)
{
    // Qt sends this signal for texts, fonts and backgrounds too. Just the mute column is of
    // interest, and just when the user and not Write_Item changed it.
    if (FIsInternal || aColumn != gct_Mute) return;
    TKPSystemBase* s = SystemOfItem(aItem);
    if (!s) return;
    const bool mute = aItem->checkState(gct_Mute) == Qt::Checked;
    if (!SystemChangeAllowed() || mute == s->Get_IsSystemMute()) {
        Write_Item(aItem);   // the box shows the stored state again
        return;
    }
    s->Set_IsSystemMute(mute);
    PostChanged(pfc_Electronics, s);
}

// Picks the zone that adding and removing act on. A lone zone is taken even with nothing selected;
// with several, the selected row decides, and a system row stands for its zone. Null means that no
// choice can be made.
TKPGroupSpeakers* TForm_SpeakerGroups::TargetZone() const
{
    if (!FZones || FZones->NumGroups() == 0) return nullptr;
    if (FZones->NumGroups() == 1) return FZones->Get_Group(0);
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    return sel.isEmpty() ? nullptr : ZoneOfItem(sel.first());
}

// Creates a zone, shows it as the selected row and returns it, or null when there is no zone list,
// changes are not allowed or the list creates none. It posts its own group change, so callers add
// just what they do beyond that.
TKPGroupSpeakers* TForm_SpeakerGroups::NewZone()
{
    if (!FZones || !SystemChangeAllowed()) return nullptr;
    EndEdit();
    TKPGroupSpeakers* zone = FZones->AddNew(grp_Speakers);
    if (!zone) return nullptr;
    // Set by hand because the row is selected below with FIsInternal raised, which keeps
    // Tree_SelectionChanged from doing it.
    zone->Set_IsSelected(true);
    FIsInternal = true;
    QTreeWidgetItem* item = Add_ZoneItem(zone);
    FTree->scrollToItem(item);
    FTree->clearSelection();
    item->setSelected(true);
    // NoUpdate moves the current cell to the new row without touching the selection made just
    // before.
    FTree->setCurrentItem(item, gct_Name, QItemSelectionModel::NoUpdate);
    FIsInternal = false;
    PostChanged(pfc_Group, nullptr);
    return zone;
}

// Moves the systems into the zone and adjusts the rows. The group IDs are set first, since
// Remove_StaleItems recognises the old rows by the ID no longer matching; the new rows follow
// last. Posting the change is left to the callers.
void TForm_SpeakerGroups::Assign_ToZone(const TList& aSystems, TKPGroupSpeakers& aZone)
{
    TELIDObj id(aZone.Get_ID(), 0);
    for (int32_t i = 0; i < aSystems.Count(); ++i)
        if (auto* s = aSystems.Get<TKPSystemBase>(i); FMain.VerifySystem(s)) {
            s->Set_GroupID(&id, false);
            if (std::find(FSystems.begin(), FSystems.end(), s) == FSystems.end()) FSystems.push_back(s);
        }
    Remove_StaleItems();
    FIsInternal = true;
    QTreeWidgetItem* zoneItem = ItemOfZone(&aZone);
    if (!zoneItem) zoneItem = Add_ZoneItem(&aZone);
    for (int32_t i = 0; i < aSystems.Count(); ++i)
        if (auto* s = aSystems.Get<TKPSystemBase>(i); FMain.VerifySystem(s)) Add_SystemItem(zoneItem, s);
    FIsInternal = false;
}

void TForm_SpeakerGroups::AddSpeaker()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    // Without zones the first one is created on the spot. With several zones and no selected row
    // there is no target, and nothing happens.
    TKPGroupSpeakers* zone = FZones->NumGroups() == 0 ? NewZone() : TargetZone();
    if (!zone) return;
    TList sel;
    FMain.Get_SelSystems(&sel, false);
    Assign_ToZone(sel, *zone);
    PostChanged(pfc_SpeakerInGroup, nullptr);
}

void TForm_SpeakerGroups::RemoveZone()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    TKPGroupSpeakers* zone = TargetZone();
    if (!zone) return;
    QTreeWidgetItem* item = ItemOfZone(zone);
    // The question comes just for a zone with system rows; an empty one is removed at once.
    if (item && item->childCount() > 0 &&
        !MsgDlgConfirmFmt(ResStr(ToolWindowsStr::SZonesSureToDelete), {zone->Get_NameStr()}))
        return;
    FIsInternal = true;
    if (item) {
        const int index = FTree->indexOfTopLevelItem(item);
        delete item;
        // The row above is selected next; when the first was removed, the last remaining one. With
        // A, B, C, removing B selects A, and removing A selects C at index 2 - 1 = 1. After the
        // last zone nothing is selected.
        QTreeWidgetItem* next = index > 0 ? FTree->topLevelItem(index - 1)
                                          : (FTree->topLevelItemCount() > 0
                                                 ? FTree->topLevelItem(FTree->topLevelItemCount() - 1)
                                                 : nullptr);
        if (next) next->setSelected(true);
    }
    FIsInternal = false;
    // The row has been deleted by now, so no row still holds the zone's address when it leaves the
    // list.
    FZones->Remove_GroupItem(zone);
    PostChanged(pfc_Group, nullptr);
}

void TForm_SpeakerGroups::ChangeZone()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    TKPSystemBase* s = sel.isEmpty() ? nullptr : SystemOfItem(sel.first());
    if (!s) return;
    TForm_SelZone dialog(this);
    dialog.Set_Param(*FZones, *s);
    // The dialog runs its own event loop, during which the system may vanish or changes may become
    // barred, so both are checked again before anything is written.
    if (dialog.exec() != QDialog::Accepted || !SystemChangeAllowed() || !FMain.VerifySystem(s)) return;
    if (TKPGroupSpeakers* zone = dialog.Get_Param()) {
        TList one;
        one.Add(s);
        Assign_ToZone(one, *zone);
    } else {
        // No zone chosen means that the system leaves its group. Its row is then stale and is
        // removed, while the system stays in FSystems.
        s->Reset_Group();
        Remove_StaleItems();
    }
    PostChanged(pfc_SpeakerInGroup, nullptr);
}

// Takes the dragged systems into the zone of the target row, where a system row stands for its
// zone. A drop on empty space creates a new zone. Returns false for a foreign drag source, for
// barred changes or when no zone can be had.
bool TForm_SpeakerGroups::Drop_Systems(TObject* aSource, QTreeWidgetItem* aTarget)
{
    auto* drag = dynamic_cast<TKPDragObj_System*>(aSource);
    if (!drag || !FZones || !SystemChangeAllowed()) return false;
    TList systems;
    for (int32_t i = 0; i < drag->FSystems.Count(); ++i) systems.Add(drag->FSystems.Get(i));
    TKPGroupSpeakers* zone = aTarget ? ZoneOfItem(aTarget) : nullptr;
    if (!zone) zone = NewZone();
    if (!zone) return false;
    FTree->setUpdatesEnabled(false);
    Assign_ToZone(systems, *zone);
    FTree->setUpdatesEnabled(true);
    PostChanged(pfc_SpeakerInGroup, nullptr);
    return true;
}

// Sets one value for the members of a zone. The dialog for the column opens beside the cell; once
// accepted, the value goes into the members, the rows are rewritten and one change is posted for
// the whole zone.
void TForm_SpeakerGroups::Bulk_Edit(QTreeWidgetItem* aZoneItem, int32_t aColumn)
{
    // ZoneOfItem would return the parent zone for a system row, so system rows are ruled out
    // first.
    TKPGroupSpeakers* zone = SystemOfItem(aZoneItem) ? nullptr : ZoneOfItem(aZoneItem);
    if (!zone || !SystemChangeAllowed() || !ZonesIsBulkColumn(aColumn, InputDelayColumn())) return;
    EndEdit();
    const std::vector<TKPSystemBase*> members = Members(*zone);
    const QRect cell = FTree->visualItemRect(aZoneItem);
    // The right edge of the column in viewport coordinates; the dialog opens 5 pixels beyond it,
    // level with the top of the row.
    const int right = FTree->header()->sectionViewportPosition(aColumn) + FTree->header()->sectionSize(aColumn);
    const auto place = [this, &cell, right](QWidget& aDialog) {
        PlaceFormAtClientPoint(FTree->viewport(), &aDialog, right + 5, cell.top());
    };
    // Compares the members with the first one and stops at the first difference: red, red, blue
    // gives true. Without members the loop does not run, so front() is not reached and the result
    // is false.
    const auto differ = [&members](auto aValue) {
        for (const TKPSystemBase* s : members)
            if (aValue(*s) != aValue(*members.front())) return true;
        return false;
    };
    TKPParamChangeTypes kind = pfc_Electronics;
    if (aColumn == gct_Color) {
        TForm_EditColor dialog(this);
        // The check for no members comes first because the next line reads front() whenever the
        // colours do not differ.
        const bool differs = members.empty() || differ([](const TKPSystemBase& s) { return s.Get_Color(); });
        dialog.Set_Param(differs ? clNone : members.front()->Get_Color());
        place(dialog);
        if (dialog.exec() != QDialog::Accepted) return;
        for (TKPSystemBase* s : members) s->Set_Color(dialog.Get_Param());
        kind = pfc_Color;
    } else if (aColumn == gct_Mute) {
        TForm_EditCheckbox dialog(this);
        dialog.Set_Param(ResStr(ToolWindowsStr::SZonesMute), ResStr(ToolWindowsStr::SZonesMute),
                         ResStr(ToolWindowsStr::SZonesActive));
        place(dialog);
        if (dialog.exec() != QDialog::Accepted) return;
        for (TKPSystemBase* s : members) s->Set_IsSystemMute(dialog.Get_Param());
    } else {
        std::unique_ptr<TForm_EditZoneValue> dialog;
        bool differs = false;
        if (aColumn == gct_Attenuation) {
            dialog = std::make_unique<TForm_EditGain>(this);
            differs = differ([](const TKPSystemBase& s) { return s.Get_Electronics().Attenuation; });
        } else if (aColumn == gct_DelayTime) {
            dialog = std::make_unique<TForm_EditDelayTime>(this);
            differs = differ([](const TKPSystemBase& s) { return s.Get_Electronics().DelayTime; });
        } else {
            dialog = std::make_unique<TForm_EditDelayDistance>(this);
            differs = differ([](const TKPSystemBase& s) { return s.Get_Electronics().DelayDistance; });
        }
        if (differs) dialog->SetValuesAreDifferent();
        place(*dialog);
        if (dialog->exec() != QDialog::Accepted) return;
        const double v = dialog->Get_Param();
        for (TKPSystemBase* s : members) {
            // The record is read from each member and just the edited value replaced, so members
            // keep their individual remaining settings.
            TKPElectronicsRec e = s->Get_Electronics();
            ZonesSetElectronicsValue(e, aColumn, v);
            s->Set_Electronics(e);
        }
    }
    Invalidate_Tree();
    PostChanged(kind, zone);
}

// Changes the value of the current cell, for one system or for a whole zone. The direction is -1
// or 1 and the big step multiplies it by ten, so left with Ctrl gives -10. Other columns are
// ignored.
void TForm_SpeakerGroups::Spin_Step(int32_t aDir, bool aBig, bool aFlatZero)
{
    if (!SystemChangeAllowed()) return;
    QTreeWidgetItem* item = FTree->currentItem();
    const int32_t col = FTree->currentColumn();
    if (!item || (col != gct_Attenuation && col != InputDelayColumn())) return;
    const TKPElecTypes kind = col == gct_Attenuation ? elec_Attenuation
                              : col == gct_DelayTime ? elec_DelayTime
                                                     : elec_DelayDistance;
    const int32_t steps = aDir * (aBig ? 10 : 1);
    if (TKPSystemBase* s = SystemOfItem(item)) {
        TList one;
        one.Add(s);
        if (aFlatZero)
            FMain.SpeakerListValueIncrease(steps, true, kind, one);
        else
            FMain.SpeakerListValueIncrease2(steps, false, kind, one);
    } else if (TKPGroupSpeakers* zone = ZoneOfItem(item)) {
        if (aFlatZero)
            FMain.SpeakerGroupValueIncrease(steps, true, kind, *zone);
        else
            FMain.SpeakerGroupValueIncrease2(steps, false, kind, *zone);
    } else {
        return;
    }
    Invalidate_Tree();
    PostChanged(pfc_Electronics, nullptr);
}

// The frame shows while the tree has the focus and the current cell is a zone's attenuation or
// input delay. It is called on focus changes as well as cell changes, since either can end the
// condition.
void TForm_SpeakerGroups::Update_SpinFrame()
{
    QTreeWidgetItem* item = FTree->currentItem();
    const int32_t col = FTree->currentColumn();
    const bool zoneRow = item && !SystemOfItem(item) && ZoneOfItem(item);
    FSpinFrame->setVisible(FTree->hasFocus() && zoneRow && (col == gct_Attenuation || col == InputDelayColumn()));
}

// Starts a drag from the name column: a system row carries its system, a zone row those listed
// below it. Works on the selected row, so the caller has to make the pressed cell current
// beforehand.
void TForm_SpeakerGroups::Start_SystemDrag()
{
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    if (sel.isEmpty() || FTree->currentColumn() != gct_Name) return;
    // The member owns the drag object while the drag runs; the mime data receives a plain pointer
    // to it, which Drop_Systems later casts back.
    FDragObj_System = std::make_unique<TKPDragObj_System>(FTree);
    if (TKPSystemBase* s = SystemOfItem(sel.first())) {
        FDragObj_System->FSystems.Add(s);
    } else {
        for (int i = 0; i < sel.first()->childCount(); ++i)
            if (TKPSystemBase* c = SystemOfItem(sel.first()->child(i)); c && !FDragObj_System->FSystems.Contains(c))
                FDragObj_System->FSystems.Add(c);
    }
    if (FDragObj_System->FSystems.Count() > 0) {
        auto* drag = new QDrag(FTree);
        drag->setMimeData(new TDragObjectMimeData(FDragObj_System.get()));
        // Blocks until the drop or cancellation is over, so the drag object can be released
        // afterwards and not sooner.
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    }
    FDragObj_System.reset();
}

bool TForm_SpeakerGroups::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FTree) {
        if (aEvent->type() == QEvent::FocusIn || aEvent->type() == QEvent::FocusOut) Update_SpinFrame();
        if (aEvent->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(aEvent);
            QTreeWidgetItem* item = FTree->currentItem();
            const int32_t col = FTree->currentColumn();
            const bool zoneRow = item && !SystemOfItem(item) && ZoneOfItem(item);
            // Typing on a zone's value cell opens the bulk dialog, for instance on pressing 6 in
            // the attenuation column. Arrow keys have no text and the tab character trims to
            // nothing, so they still move through the cells. Returning true keeps the tree from
            // using the key itself.
            if (zoneRow && col != gct_Name && ZonesIsBulkColumn(col, InputDelayColumn()) &&
                (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space ||
                 !k->text().trimmed().isEmpty())) {
                Bulk_Edit(item, col);
                return true;
            }
        }
        return TKPToolWindow::eventFilter(aWatched, aEvent);
    }
    if (aWatched != FTreeViewport) return TKPToolWindow::eventFilter(aWatched, aEvent);
    switch (aEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(aEvent);
        // A left press with Ctrl or Shift starts a drag at once. The pressed cell is made current
        // first because Start_SystemDrag reads the selection and the current column, and the event
        // is consumed so that the tree does not change the selection again.
        if (m->button() == Qt::LeftButton && (m->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            const QModelIndex index = FTree->indexAt(m->position().toPoint());
            if (index.isValid()) {
                FTree->setCurrentIndex(index);
                Start_SystemDrag();
                return true;
            }
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(aEvent);
        const QModelIndex index = FTree->indexAt(m->position().toPoint());
        QTreeWidgetItem* item = TreeRowOfIndex(index);
        if (item && !SystemOfItem(item) && index.column() != gct_Name &&
            ZonesIsBulkColumn(index.column(), InputDelayColumn())) {
            const QRect r = FTree->visualRect(index);
            // Counted from the right end of the cell: with the edge at 443, clicks from just above
            // 426 open the dialog. That takes in the drawn marker and a little space to its left.
            if (m->position().x() > r.right() - ZonesMarkerWidth) {
                Bulk_Edit(item, index.column());
                return true;
            }
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // One cast serves both events, since Qt derives the enter event from the move event. The
        // answer is given here in both cases, because the tree's own handling would judge by the
        // model's data formats and not by the dragged object.
        auto* d = static_cast<QDragMoveEvent*>(aEvent);
        if (dynamic_cast<TKPDragObj_System*>(DragSourceOf(d->mimeData())) && SystemChangeAllowed())
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(aEvent);
        QTreeWidgetItem* target = FTree->itemAt(d->position().toPoint());
        Drop_Systems(DragSourceOf(d->mimeData()), target);
        d->setDropAction(Qt::IgnoreAction);   // the systems stay where they are
        d->accept();
        return true;
    }
    default: break;
    }
    return TKPToolWindow::eventFilter(aWatched, aEvent);
}
