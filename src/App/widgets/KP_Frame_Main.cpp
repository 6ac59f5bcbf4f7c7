/*
 * Builds a tabbed side panel with a product list to drag from, an equipment list and an inspector
 * for the selected speaker systems. The inspector works on the record FEditors: methods pull the
 * controls into it with Editors_FromControls, let a function of the inspector library change it,
 * and push it back with Editors_ToControls. An edit of the user runs through
 * Inspector_EditorChanged, which applies one parameter to the document and then redraws through
 * hooks. FIsInternal marks the times when the code itself moves the controls, so that their
 * signals are not taken for input of the user. The document FMain may be null; the pages then stay
 * empty and edits are dropped.
 */
#include "KP_Frame_Main.h"

#include "App_ResStr.h"
#include "KP_Database.h"
#include "KP_EquipmentList.h"
#include "KP_Frame_Main_ResStr.h"
#include "KP_Main.h"
#include "KP_Prototype_Items.h"
#include "KP_System_Base.h"
#include "Platform/DragObject.h"
#include "Platform/SysColors.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

// The first frame built while this is null registers itself here, and that same frame clears it
// again in its destructor; a second frame living beside it leaves it alone.
TFrame_Main* Frame_Main = nullptr;

// ================================================================ the two lists

/// The product list: a right click selects the item under the mouse, a left
/// click asks for its hint, and a drag carries the selected product.
class TKPPrototypeListBox : public QListWidget
{
public:
    TKPPrototypeListBox(TFrame_Main& aFrame, QWidget* aParent) : QListWidget(aParent), FFrame(aFrame) {}

protected:
    // A right press is handled here in full and never reaches the base class, while the other
    // buttons get Qt's normal selection and drag handling first. Below the last item the index is
    // invalid and the row is -1.
    void mousePressEvent(QMouseEvent* e) override
    {
        const int row = indexAt(e->position().toPoint()).row();
        if (e->button() == Qt::RightButton) {
            setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
            // A right press on the empty area must leave nothing selected, so that
            // Get_SelPrototypeFromListbox returns null for commands chosen from the popup menu.
            if (row < 0) clearSelection();
            setFocus(Qt::MouseFocusReason);
            return;
        }
        QListWidget::mousePressEvent(e);
        if (e->button() == Qt::LeftButton && FFrame.OnPrototypeHint) {
            // The hook can be asked with row -1. A null string keeps the previous tool tip, while
            // a string that is empty but not null replaces it.
            const QString hint = FFrame.OnPrototypeHint(*FFrame.FPrototypeItems, row);
            if (!hint.isNull()) setToolTip(hint);
        }
    }
    // Replaces Qt's own item drag, whose data would be the row's text, with one that carries the
    // product object; the offered actions are ignored because StartPrototypeDrag fixes the copy
    // action.
    void startDrag(Qt::DropActions) override { FFrame.StartPrototypeDrag(); }

private:
    TFrame_Main& FFrame;
};

namespace {

constexpr int FrameProtoItemHeight = 42;
constexpr int FrameEquItemHeight = 30;
// Counted in pixels from the text's left edge, not from the row's.
constexpr int FrameSeriesColumn = 135;   ///< where the product name starts behind the series

/// Draws the product list's items through the hook, else as plain text: the
/// series where one begins, the product name in its own column.
class TKPPrototypeItemDelegate : public QStyledItemDelegate
{
public:
    TKPPrototypeItemDelegate(TFrame_Main& aFrame, const TKPSpeakerListItems& aItems, QObject* aParent)
        : QStyledItemDelegate(aParent), FFrame(aFrame), FItems(aItems)
    {
    }
    // Draws from FItems by row number and not from the view item's text, because
    // Fill_PrototypeList has already replaced the tab there that separates series and name.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int32_t i = index.row();
        if (i < 0 || i >= FItems.Count()) return;
        TKPListItemDrawState state;
        state.Selected = (option.state & QStyle::State_Selected) != 0;
        // An active window counts as focus too, so the hook sees Focused on rows that do not hold
        // the keyboard focus themselves.
        state.Focused = (option.state & QStyle::State_HasFocus) != 0 || (option.state & QStyle::State_Active) != 0;
        state.Enabled = (option.state & QStyle::State_Enabled) != 0;
        p->save();
        // A hook takes over the whole row, background included. The save and restore around both
        // branches keep its pen, font and brush from leaking into the next row.
        if (FFrame.OnDrawPrototypeItem) {
            FFrame.OnDrawPrototypeItem(FItems, i, *p, option.rect, state);
        } else {
            const QPalette& pal = option.palette;
            p->fillRect(option.rect, state.Selected ? pal.highlight() : pal.base());
            const QString text = FItems.Get(i).Text;
            // "A\tB12" gives the series "A" and the name "B12"; a text without a tab is all name.
            // A text that starts with a tab has an empty series and so continues the series above
            // it.
            const qsizetype tab = text.indexOf(QLatin1Char('\t'));
            const QString series = tab >= 0 ? text.left(tab) : QString();
            const QString name = tab >= 0 ? text.mid(tab + 1) : text;
            // The line separates a new series from the one above, so the first row goes without
            // it.
            if (!series.isEmpty() && i > 0) {
                p->setPen(QColor(0xC0, 0xC0, 0xC0));
                p->drawLine(option.rect.topLeft(), option.rect.topRight());
            }
            p->setPen(state.Selected ? pal.highlightedText().color() : pal.text().color());
            const QRect r = option.rect.adjusted(3, 1, -1, -1);
            QFont bold = p->font();
            bold.setBold(true);
            p->setFont(bold);
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, series);
            p->setFont(option.font);
            // In a row 300 pixels wide, r is 296 wide, the name starts 138 pixels from the row's
            // left edge and has 161 pixels before it is cut with an ellipsis.
            const QRect nameRect = r.adjusted(FrameSeriesColumn, 0, 0, 0);
            p->drawText(nameRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                        option.fontMetrics.elidedText(name, Qt::ElideRight, nameRect.width()));
        }
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The fixed height is what allows setUniformItemSizes on the list: Qt then measures one
        // row and uses the result for the others.
        return {QStyledItemDelegate::sizeHint(option, index).width(), FrameProtoItemHeight};
    }

private:
    TFrame_Main& FFrame;
    const TKPSpeakerListItems& FItems;
};

/// Draws the equipment list's lines: caption, leader dots and quantity.
class TKPEquipmentItemDelegate : public QStyledItemDelegate
{
public:
    // Takes a function instead of a pointer because Set_Document can exchange the document during
    // the delegate's life; the records are asked for anew at each paint, and null draws nothing.
    TKPEquipmentItemDelegate(std::function<TKPEquipmentRecords*()> aRecords, QObject* aParent)
        : QStyledItemDelegate(aParent), FRecords(std::move(aRecords))
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        TKPEquipmentRecords* records = FRecords();
        if (records == nullptr) return;
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        p->save();
        // The colours for the selected or normal state travel to Listbox_DrawItem in the painter's
        // brush and pen, so they must be set before the call.
        p->setBrush(selected ? option.palette.highlight() : option.palette.base());
        p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        p->setFont(option.font);
        records->Listbox_DrawItem(*p, index.row(), option.rect);
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), FrameEquItemHeight};
    }

private:
    std::function<TKPEquipmentRecords*()> FRecords;
};

/// A colour entry: its swatch and its name.
void DrawFrameColorItem(const TKTComboItems& aCombo, int32_t aIndex, QPainter& aCanvas, const QRect& aRect,
                        TComboItemDrawState aState)
{
    if (aIndex < 0 || aIndex >= aCombo.Count()) return;
    const QPalette pal = QApplication::palette();
    aCanvas.save();
    aCanvas.fillRect(aRect, aState.Selected ? pal.highlight() : pal.base());
    // In a row 20 pixels high the swatch is 22 by 14 and ends 25 pixels from the left; the text
    // starts at 30, which leaves a gap of 5.
    const QRect swatch(aRect.left() + 3, aRect.top() + 3, 22, aRect.height() - 6);
    aCanvas.fillRect(swatch, ColorToQColor(static_cast<uint32_t>(aCombo.Object(aIndex))));
    aCanvas.setPen(QColor(0x80, 0x80, 0x80));
    // drawRect with a thin pen reaches one pixel past the width and height it is given, so the
    // frame is shrunk by one to stay on the swatch.
    aCanvas.drawRect(swatch.adjusted(0, 0, -1, -1));
    // Disabled wins over selected: a disabled entry keeps the grey text even on the highlight.
    aCanvas.setPen(!aState.Enabled  ? pal.color(QPalette::Disabled, QPalette::Text)
                   : aState.Selected ? pal.highlightedText().color()
                                     : pal.text().color());
    aCanvas.drawText(aRect.adjusted(swatch.width() + 8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     aCombo.Text(aIndex));
    aCanvas.restore();
}

/// The choices of the record into a combo box's list, as one change.
void CopyFrameChoices(const TChoiceItems& aFrom, TChoiceItems& aTo)
{
    TChoiceUpdateGuard guard(aTo);
    aTo.Clear();
    for (int32_t i = 0; i < aFrom.Count(); ++i) aTo.AddObject(aFrom.Text(i), aFrom.Object(i));
    // The index goes last because the entries it refers to must be in the list first.
    aTo.Set_ItemIndex(aFrom.Get_ItemIndex());
}

// Brings one edit in line with its record. The two labels may be null, as the name and info edits
// have no unit.
void PushFrameEdit(TKTCustomEdit* w, const TKPInspEdit& m, QLabel* aCaption, QLabel* aUnit)
{
    if (auto* n = qobject_cast<TKTNEdit*>(w)) n->Set_NumProp(m.Prop);
    // An equal text is not written again, so an edit the user is still typing in keeps its
    // modified mark when some other part of the inspector is refreshed. Return and the focus
    // filter depend on that mark.
    if (w->text() != m.Text) {
        w->setText(m.Text);
        // A text written by the program must not count as typed, or leaving the edit would apply
        // it to the document.
        w->setModified(false);
    }
    if (w->Get_Ambiguous() != m.Ambiguous) w->SetAmbiguous(m.Ambiguous);
    w->setEnabled(m.Enabled);
    if (aCaption != nullptr) aCaption->setText(m.Caption);
    if (aUnit != nullptr) aUnit->setText(m.UnitText);
}

// Takes back just the text and the ambiguous mark; number property, caption, unit and enabled
// state flow from the record to the control and not the other way.
void PullFrameEdit(const TKTCustomEdit* w, TKPInspEdit& m)
{
    m.Text = w->text();
    m.Ambiguous = w->Get_Ambiguous();
}

void PushFrameCheck(QCheckBox* w, const TKPInspCheck& m)
{
    // Must come before the state: Qt turns tristate on by itself when the partially checked state
    // is set, and a later setTristate(false) would undo that.
    w->setTristate(m.AllowGrayed);
    w->setCheckState(m.State);
    w->setEnabled(m.Enabled);
}

void PushFrameChoice(TKTCustomComboBox* w, const TKPInspChoice& m)
{
    CopyFrameChoices(m.Items, w->Items());
    // Keeps the open list between 8 and 20 rows: 5 entries give 8, 12 give 12 and 30 give 20.
    w->setMaxVisibleItems(std::max(8, std::min(20, m.Items.Count())));
    w->setEnabled(m.Enabled);
}

// The position in this table is the index shared by FNEd, FUnits, FCaptions (shifted by 2),
// groupOf, rowOf and the letters of the object names. A change of order here has to be made in
// those places too.
constexpr TKPInspParamTypes FrameNumParams[7] = {spm_PosX, spm_PosY, spm_PosZ, spm_PosA,
                                                 spm_PosB, spm_ElecAtt, spm_Delay};

// Gives -1 for a parameter without a numeric edit, such as spm_Color; callers must test for it
// before they index an array.
int FrameNumIndex(TKPInspParamTypes aParam)
{
    for (int i = 0; i < 7; ++i)
        if (FrameNumParams[i] == aParam) return i;
    return -1;
}

} // namespace

// ================================================================ construction

TFrame_Main::TFrame_Main(QWidget* owner) : QWidget(owner), FPrototypeItems(std::make_unique<TKPSpeakerListItems>())
{
    setObjectName(QStringLiteral("Frame_Main"));
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    // The order of the pages matters, since Show_Setup opens the product page by its index 0.
    FPageControl->addTab(Create_PrototypesPage(), ResStr(FrameMainStr::SPageSystems));
    FPageControl->addTab(Create_EquipmentPage(), ResStr(FrameMainStr::SPageEquipment));
    FPageControl->addTab(Create_PropertiesPage(), ResStr(FrameMainStr::SPageProperties));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(FPageControl);

    // Connected after the pages are built, because Fill_PrototypeList writes straight into
    // FListBox_Prototypes.
    FPrototypeItems->OnChange = [this] { Fill_PrototypeList(); };
    Reset_InspectorEditors(FEditors);
    Enable_InspectorEditors(false, FEditors);
    FIsInternal = true;
    Editors_ToControls();
    FIsInternal = false;
    // Comes after the pages as well: it fills the equipment list at once, with no rows if there is
    // no document.
    Set_Document(KPMain);
    if (Frame_Main == nullptr) Frame_Main = this;
}

TFrame_Main::~TFrame_Main()
{
    if (Frame_Main == this) Frame_Main = nullptr;
    // The callback holds this frame's pointer, so it has to go before the frame does. The document
    // must therefore still exist here, or have been detached earlier with Set_Document(nullptr).
    if (FMain != nullptr) FMain->Get_EquipmentRecords().Set_OnChange({});
}

// Call this while the old document still exists, since its callback is removed first. The product
// list is not refreshed here; that takes a call of Setup_SpeakerListbox.
void TFrame_Main::Set_Document(TKPMain* aMain)
{
    if (FMain != nullptr) FMain->Get_EquipmentRecords().Set_OnChange({});
    FMain = aMain;
    if (FMain != nullptr) FMain->Get_EquipmentRecords().Set_OnChange([this] { Fill_EquipmentList(); });
    // The new document's records were there before the callback was set, so no change will
    // announce them.
    Fill_EquipmentList();
}

TKPMain* TFrame_Main::Get_Document() const { return FMain; }

QWidget* TFrame_Main::Create_PrototypesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_Prototypes"));
    FListBox_Prototypes = new TKPPrototypeListBox(*this, page);
    FListBox_Prototypes->setObjectName(QStringLiteral("ListBox_Prototypes"));
    // The view does not take ownership of a delegate, so the list box is made its parent. The
    // delegate keeps a reference to the item list, which is refilled in place and must not be
    // replaced by another object.
    FListBox_Prototypes->setItemDelegate(new TKPPrototypeItemDelegate(*this, *FPrototypeItems, FListBox_Prototypes));
    FListBox_Prototypes->setUniformItemSizes(true);
    FListBox_Prototypes->setSelectionMode(QAbstractItemView::SingleSelection);
    FListBox_Prototypes->setDragEnabled(true);
    FListBox_Prototypes->setDragDropMode(QAbstractItemView::DragOnly);
    FListBox_Prototypes->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FListBox_Prototypes, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The point arrives in the coordinates of the viewport and not of the list box, hence the
        // mapping through the viewport.
        if (FSpeakerListPopup != nullptr) FSpeakerListPopup->popup(FListBox_Prototypes->viewport()->mapToGlobal(p));
    });
    connect(FListBox_Prototypes, &QListWidget::itemDoubleClicked, this,
            [] { PostMsgToMainForm(0x8027, 0, 0); }); // add the selected product as a system

    FTabControl_Proto = new QTabBar(page);
    FTabControl_Proto->setObjectName(QStringLiteral("TabControl_Proto"));
    FTabControl_Proto->setExpanding(true);
    FTabControl_Proto->setDrawBase(true);
    FTabControl_Proto->setShape(QTabBar::RoundedSouth);
    FTabControl_Proto->setUsesScrollButtons(false);
    FTabControl_Proto->setElideMode(Qt::ElideNone);
    FTabControl_Proto->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 5px; }"));
    // The tab index is cast directly to TKPSpeakerListShowTypes, so these names must stand in the
    // order of that enumeration. The tabs are added before the signal is connected, so the first
    // one becoming current triggers nothing.
    for (const char* name : FrameMainStr::SListShowTypes) FTabControl_Proto->addTab(ResStr(name));
    connect(FTabControl_Proto, &QTabBar::currentChanged, this, [this](int aIndex) {
        // Setup_SpeakerListbox hides tabs and sets the current one itself; without the flag those
        // steps would call it again from within. A negative index means that no tab is current.
        if (FIsInternal || aIndex < 0) return;
        FSpeakerListShowType = static_cast<TKPSpeakerListShowTypes>(aIndex);
        Setup_SpeakerListbox();
    });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(FListBox_Prototypes, 1);
    layout->addWidget(FTabControl_Proto);
    return page;
}

QWidget* TFrame_Main::Create_EquipmentPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_Equ"));
    FPanel_Equipment_Top = new QLabel(ResStr(AppStr::SEquipmentList), page);
    FPanel_Equipment_Top->setObjectName(QStringLiteral("Panel_Equipment_Top"));
    QFont f = FPanel_Equipment_Top->font();
    f.setBold(true);
    FPanel_Equipment_Top->setFont(f);
    FPanel_Equipment_Top->setContentsMargins(6, 6, 6, 6);
    FPanel_Equipment_Top->setAutoFillBackground(true);

    FListBox_Equipment = new QListWidget(page);
    FListBox_Equipment->setObjectName(QStringLiteral("ListBox_Equipment"));
    FListBox_Equipment->setItemDelegate(new TKPEquipmentItemDelegate(
        [this]() -> TKPEquipmentRecords* { return FMain != nullptr ? &FMain->Get_EquipmentRecords() : nullptr; },
        FListBox_Equipment));
    FListBox_Equipment->setUniformItemSizes(true);
    FListBox_Equipment->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FListBox_Equipment, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (FEquipmentListPopup != nullptr)
            FEquipmentListPopup->popup(FListBox_Equipment->viewport()->mapToGlobal(p));
    });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(FPanel_Equipment_Top);
    layout->addWidget(FListBox_Equipment, 1);
    return page;
}

// Each group box has a grid of three columns: caption, editor and unit, where the editor column
// takes the spare width. Captions are created empty, as Editors_ToControls fills them from the
// record.
QWidget* TFrame_Main::Create_PropertiesPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet_Properties"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(6);
    const char* groupNames[4] = {"Group_Info", "Group_Pos", "Group_Rot", "Group_Misc"};
    QGridLayout* grids[4];
    for (int g = 0; g < 4; ++g) {
        FGroups[g] = new QGroupBox(page);
        FGroups[g]->setObjectName(QString::fromLatin1(groupNames[g]));
        grids[g] = new QGridLayout(FGroups[g]);
        grids[g]->setContentsMargins(6, 6, 6, 6);
        grids[g]->setHorizontalSpacing(6);
        grids[g]->setVerticalSpacing(4);
        grids[g]->setColumnStretch(1, 1);
        layout->addWidget(FGroups[g]);
    }
    // the captions of all groups line up, wide enough for the longest the delay edit takes
    int captionWidth = 0;
    for (const char* c : {AppStr::SInspDelayDistance, AppStr::SInspDelayTime, AppStr::SInspAttenuation,
                          AppStr::SInspAngleB, FrameMainStr::SColor})
        captionWidth = std::max(captionWidth, fontMetrics().horizontalAdvance(ResStr(c)));
    // The unit labels change their text at run time, so the column is reserved for the wider of
    // two texts and the edits keep their width.
    const int unitWidth = std::max(fontMetrics().horizontalAdvance(UnitsLabelStr(false)),
                                   fontMetrics().horizontalAdvance(QStringLiteral("Meter")));
    for (QGridLayout* g : grids) {
        g->setColumnMinimumWidth(0, captionWidth + 4);
        g->setColumnMinimumWidth(2, unitWidth + 2);
    }
    const auto label = [](const QString& aText, QWidget* aParent) {
        auto* l = new QLabel(aText, aParent);
        return l;
    };

    // type, name, info, zone, colour
    QGridLayout* info = grids[0];
    FLabel_Prototype_H = label(ResStr(FrameMainStr::SType), FGroups[0]);
    FLabel_Prototype = label(QString(), FGroups[0]);
    FLabel_Prototype->setObjectName(QStringLiteral("Label_Prototype"));
    FLabel_Prototype->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FLabel_Prototype->setWordWrap(true);   // product names are long
    QFont bold = FLabel_Prototype->font();
    bold.setBold(true);
    FLabel_Prototype->setFont(bold);
    // Aligned to the top, so that the caption stays beside the first line when the product name
    // wraps.
    info->addWidget(FLabel_Prototype_H, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    info->addWidget(FLabel_Prototype, 0, 1, 1, 2);
    FEd_Name = new TKTEdit(FGroups[0]);
    FEd_Name->setObjectName(QStringLiteral("Ed_Name"));
    FEd_Info = new TKTEdit(FGroups[0]);
    FEd_Info->setObjectName(QStringLiteral("Ed_Info"));
    TKTEdit* textEdits[2] = {FEd_Name, FEd_Info};
    for (int i = 0; i < 2; ++i) {
        // FCaptions holds the name at 0, the info at 1 and the seven numeric captions from 2 to 8;
        // CaptionOf relies on this layout.
        FCaptions[i] = label(QString(), FGroups[0]);
        textEdits[i]->Set_CaptionLabel(FCaptions[i]);
        textEdits[i]->SetHasCopyPaste();
        info->addWidget(FCaptions[i], 1 + i, 0);
        info->addWidget(textEdits[i], 1 + i, 1, 1, 2);
    }
    FLabel_Group = label(ResStr(FrameMainStr::SZone), FGroups[0]);
    FCombo_Group = new TKTCustomComboBox(FGroups[0]);
    FCombo_Group->setObjectName(QStringLiteral("Combo_Group"));
    FLabel_Group->setBuddy(FCombo_Group);
    FLabel_Color = label(ResStr(FrameMainStr::SColor), FGroups[0]);
    FCombo_Color = new TKTCustomComboBox(FGroups[0]);
    FCombo_Color->setObjectName(QStringLiteral("Combo_Color"));
    FCombo_Color->Set_DrawItem(DrawFrameColorItem);
    FLabel_Color->setBuddy(FCombo_Color);
    info->addWidget(FLabel_Group, 3, 0);
    info->addWidget(FCombo_Group, 3, 1, 1, 2);
    info->addWidget(FLabel_Color, 4, 0);
    info->addWidget(FCombo_Color, 4, 1, 1, 2);

    // the numeric edits: x, y, z; horizontal then vertical angle; attenuation and delay
    const int groupOf[7] = {1, 1, 1, 2, 2, 3, 3};
    // The two angles are swapped on screen: index 3 (spm_PosA) goes to row 1 and index 4
    // (spm_PosB) to row 0 above it.
    const int rowOf[7] = {0, 1, 2, 1, 0, 0, 1};
    for (int i = 0; i < 7; ++i) {
        QWidget* g = FGroups[groupOf[i]];
        FNEd[i] = new TKTNEdit(g);
        // The letter is taken by index, so index 0 becomes "NEd_x" and index 4 "NEd_b". The names
        // of the last two are replaced after the loop.
        FNEd[i]->setObjectName(QStringLiteral("NEd_%1").arg(QString::fromLatin1("xyzabAD").at(i)));
        FCaptions[2 + i] = label(QString(), g);
        FNEd[i]->Set_CaptionLabel(FCaptions[2 + i]);
        FUnits[i] = label(QString(), g);
        FNEd[i]->SetAA_UnitLabel(FUnits[i]);
        FNEd[i]->SetHasCopyPaste();
        grids[groupOf[i]]->addWidget(FCaptions[2 + i], rowOf[i], 0);
        grids[groupOf[i]]->addWidget(FNEd[i], rowOf[i], 1);
        grids[groupOf[i]]->addWidget(FUnits[i], rowOf[i], 2);
    }
    FNEd[6]->setObjectName(QStringLiteral("NEd_Delay"));
    FNEd[5]->setObjectName(QStringLiteral("NEd_Att"));
    FLabel_Units1 = label(ResStr(FrameMainStr::SUnits), FGroups[1]);
    FLabel_Units1->setObjectName(QStringLiteral("Label_Units1"));
    // Rows 0 to 2 of the position group hold x, y and z, so the units note goes below them.
    grids[1]->addWidget(FLabel_Units1, 3, 1, 1, 2);

    QGridLayout* misc = grids[3];
    FCheck_Mute = new QCheckBox(ResStr(FrameMainStr::SMute), FGroups[3]);
    FCheck_Mute->setObjectName(QStringLiteral("Check_Mute"));
    FCheck_ActiveXover = new QCheckBox(ResStr(FrameMainStr::SActiveXover), FGroups[3]);
    FCheck_ActiveXover->setObjectName(QStringLiteral("Check_ActiveXover"));
    FButton_Edit_Speaker = new QPushButton(ResStr(FrameMainStr::SEditSpeaker), FGroups[3]);
    FButton_Edit_Speaker->setObjectName(QStringLiteral("Button_Edit_Speaker"));
    // Starts at row 2 because the attenuation and delay edits occupy rows 0 and 1 of this group.
    misc->addWidget(FCheck_Mute, 2, 0, 1, 3);
    misc->addWidget(FCheck_ActiveXover, 3, 0, 1, 3);
    misc->addWidget(FButton_Edit_Speaker, 4, 0, 1, 3, Qt::AlignRight);

    FLabel_Msg = label(QString(), page);
    FLabel_Msg->setObjectName(QStringLiteral("Label_Msg"));
    FLabel_Msg->setWordWrap(true);
    FLabel_Msg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FLabel_Msg->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(FLabel_Msg);
    layout->addStretch(1);

    // every editor reports its changes: Return, a spin step, leaving a changed
    // edit, a choice of the user, a click
    for (TKTCustomEdit* e : std::initializer_list<TKTCustomEdit*>{FEd_Name, FEd_Info, FNEd[0], FNEd[1], FNEd[2],
                                                                  FNEd[3], FNEd[4], FNEd[5], FNEd[6]}) {
        e->AA_OnReturnPressed = [this](TKTCustomEdit* aSender) {
            // Return in an edit that was not touched does not write the same value to the document
            // again.
            if (aSender->isModified()) Inspector_EditorChanged(aSender);
        };
        e->installEventFilter(this);
    }
    // Unlike Return, a spin step needs no look at the modified mark, as the step itself is the
    // change.
    for (TKTNEdit* n : FNEd) n->AA_OnSpinValue = [this, n](void*, double) { Inspector_EditorChanged(n); };
    for (TKTCustomComboBox* c : {FCombo_Group, FCombo_Color})
        connect(c, qOverload<int>(&QComboBox::activated), this, [this, c] { Inspector_EditorChanged(c); });
    for (QCheckBox* c : {FCheck_Mute, FCheck_ActiveXover})
        connect(c, &QCheckBox::clicked, this, [this, c] { Inspector_EditorChanged(c); });
    connect(FButton_Edit_Speaker, &QPushButton::clicked, this, [this] {
        // Without the hook that grants permission the button does nothing, even if OnEditSpeaker
        // is set.
        if (OnCanEditSpeaker && OnCanEditSpeaker() && OnEditSpeaker) OnEditSpeaker();
    });
    return page;
}

// The event is passed on to the base in each case, so the edit still gets its own focus handling.
bool TFrame_Main::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::FocusOut) {
        // leaving a changed edit for another control applies it; the window
        // losing the focus (a message box, another window, a popup) does not
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(aEvent)->reason();
        auto* e = qobject_cast<TKTCustomEdit*>(aWatched);
        // The modified mark prevents a double apply: after Return has applied a value the mark is
        // gone, and leaving the edit then does nothing.
        if (e != nullptr && e->isModified() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Inspector_EditorChanged(e);
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

// ================================================================ the panel

void TFrame_Main::Show_Setup() { FPageControl->setCurrentIndex(0); }

// Empties the equipment records and resets the inspector. The product list stays as it is until
// AfterLoadProject sets it up again.
void TFrame_Main::NewProject()
{
    if (FMain != nullptr) FMain->Get_EquipmentRecords().Clear();
    Inspector_Editors_Reset();
}

void TFrame_Main::BeforeLoadProject() { NewProject(); }

void TFrame_Main::AfterLoadProject() { Setup_SpeakerListbox(); }

void TFrame_Main::Setup_Colors(uint32_t aDesktopColor, uint32_t aFontColor)
{
    const QColor back = ColorToQColor(aDesktopColor);
    const QColor font = ColorToQColor(aFontColor);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, font);
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::ButtonText, font);
    setPalette(pal);
    setAutoFillBackground(true);
    // These widgets get their colours one by one, in addition to the frame's own palette.
    for (QWidget* w : std::initializer_list<QWidget*>{FPageControl->tabBar(), FTabControl_Proto, FPanel_Equipment_Top}) {
        QPalette p = w->palette();
        p.setColor(QPalette::Window, back);
        p.setColor(QPalette::Button, back);
        p.setColor(QPalette::WindowText, font);
        p.setColor(QPalette::ButtonText, font);
        w->setPalette(p);
    }
    QPalette list = FListBox_Equipment->palette();
    // Base and Text are the roles that the equipment delegate reads for rows that are not
    // selected.
    list.setColor(QPalette::Base, back);
    list.setColor(QPalette::Text, font);
    FListBox_Equipment->setPalette(list);
}

void TFrame_Main::Setup_ImageLists(TKPImageList& aSeriesImages, TKPImageList& aPrototypeImages)
{
    if (FMain != nullptr) FMain->Setup_ImageLists(aSeriesImages, aPrototypeImages);
}

// Decides which tabs show, picks the list type and loads its products into FPrototypeItems. The
// view follows through that list's OnChange, which calls Fill_PrototypeList.
void TFrame_Main::Setup_SpeakerListbox()
{
    // The old value is restored at the end instead of false, so a call made while the flag is
    // already set does not clear it too early.
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    if (FMain != nullptr) {
        // a tab shows only when the catalogue lists products under it; an
        // empty list type gives way to the first one that holds some
        int firstFilled = -1;
        for (int t = 0; t < FTabControl_Proto->count(); ++t) {
            // Each type is tried with a throwaway list, so the visible list does not change while
            // the tabs are counted.
            TKPSpeakerListItems items;
            FMain->Setup_SpeakerListbox(static_cast<TKPSpeakerListShowTypes>(t), items);
            FTabControl_Proto->setTabVisible(t, items.Count() > 0);
            if (items.Count() > 0 && firstFilled < 0) firstFilled = t;
        }
        // With 0, 5 and 3 products under the first three tabs and type 0 current, tab 0 is hidden
        // and type 1 takes over. If no type holds products, firstFilled stays -1 and the type is
        // kept.
        if (firstFilled >= 0 && !FTabControl_Proto->isTabVisible(static_cast<int>(FSpeakerListShowType)))
            FSpeakerListShowType = static_cast<TKPSpeakerListShowTypes>(firstFilled);
    }
    FTabControl_Proto->setCurrentIndex(static_cast<int>(FSpeakerListShowType));
    if (FMain != nullptr)
        FMain->Setup_SpeakerListbox(FSpeakerListShowType, *FPrototypeItems);
    else
        FPrototypeItems->Clear();
    FIsInternal = wasInternal;
}

// Adds one view item for each entry and in the same order. The delegate and
// Get_SelPrototypeFromListbox use the row as an index into FPrototypeItems, so no entry may be
// skipped or sorted here.
void TFrame_Main::Fill_PrototypeList()
{
    FListBox_Prototypes->clear();
    for (int32_t i = 0; i < FPrototypeItems->Count(); ++i) {
        QString text = FPrototypeItems->Get(i).Text;
        // The delegate does not draw this text; "A\tB12" becomes "A B12", and the trim removes the
        // blank that a leading tab leaves.
        FListBox_Prototypes->addItem(text.replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed());
    }
}

void TFrame_Main::Fill_EquipmentList()
{
    FListBox_Equipment->clear();
    const int32_t n = FMain != nullptr ? FMain->Get_EquipmentRecords().Count() : 0;
    // Row i has to stay line i of the records, because the delegate passes the row number to
    // Listbox_DrawItem.
    for (int32_t i = 0; i < n; ++i) FListBox_Equipment->addItem(FMain->Get_EquipmentRecords().Get_Line(i).Get_CaptionStr());
}

TKPPrototype* TFrame_Main::Get_SelPrototypeFromListbox() const
{
    bool focus = false;
    return Get_SelPrototypeFromListbox(focus);
}

TKPPrototype* TFrame_Main::Get_SelPrototypeFromListbox(bool& aListHasFocus) const
{
    // Set before the first return, so the caller learns about the focus even when the result is
    // null.
    aListHasFocus = FListBox_Prototypes->hasFocus();
    const QList<QListWidgetItem*> sel = FListBox_Prototypes->selectedItems();
    // Looks at the selection and not at the current row. The result is null without a selection,
    // and also when the row lies outside FPrototypeItems.
    if (sel.isEmpty()) return nullptr;
    const int32_t row = FListBox_Prototypes->row(sel.first());
    if (row < 0 || row >= FPrototypeItems->Count()) return nullptr;
    return FPrototypeItems->Get(row).Object;
}

void TFrame_Main::StartPrototypeDrag()
{
    TKPPrototype* proto = Get_SelPrototypeFromListbox();
    if (proto == nullptr) return;
    // The frame owns the drag object and the mime data gets a plain pointer to it. exec returns
    // when the drag has ended, so the object must not be released before that.
    FDragObj_Prototype = std::make_unique<TKPDragObj_Prototype>(FListBox_Prototypes);
    FDragObj_Prototype->FProtoType = proto;
    auto* drag = new QDrag(FListBox_Prototypes);
    drag->setMimeData(new TDragObjectMimeData(FDragObj_Prototype.get()));
    drag->exec(Qt::CopyAction, Qt::CopyAction);
    FDragObj_Prototype.reset();
}

bool TFrame_Main::Can_Edit_Copy() const { return FListBox_Equipment->hasFocus(); }

void TFrame_Main::Edit_Copy(const QString& aFileName)
{
    if (Can_Edit_Copy() && FMain != nullptr) FMain->Get_EquipmentRecords().CopyToClipboard(aFileName);
}

// Needs a document: call it only while Get_Document does not return null.
TKPEquipmentRecords& TFrame_Main::EquipmentRecords() const { return FMain->Get_EquipmentRecords(); }

// ================================================================ the inspector

void TFrame_Main::Inspector_Editors_Reset()
{
    // Does nothing while an edit is being applied, so a reset set off by that change cannot wipe
    // the editors in use. Inspector_Editors_Enable has the same guard; the methods that show
    // values do not.
    if (FIsInternal) return;
    // The record is first brought up to the controls' state. Without this the push at the end
    // would overwrite what the user has typed since with older text.
    Editors_FromControls();
    FEditors.Label_Msg.clear();
    Reset_InspectorEditors(FEditors);
    Editors_ToControls();
}

void TFrame_Main::Inspector_Editors_Enable(bool aFlag)
{
    if (FIsInternal) return;
    Editors_FromControls();
    Enable_InspectorEditors(aFlag, FEditors);
    Editors_ToControls();
}

void TFrame_Main::Inspector_Editors_Enabled(const TKPInspectorSpeaker& aRecord)
{
    Editors_FromControls();
    aRecord.Setup_Editors(FEditors);
    // The button is enabled with no or one system selected and disabled from two on; without a
    // document it stays enabled. Set after Setup_Editors, so this value is the one that counts.
    FEditors.Button_Edit_Speaker_Enabled = FMain == nullptr || FMain->Get_NumSelSystems() < 2;
    Editors_ToControls();
}

void TFrame_Main::Inspector_Editors_SetValues(const TKPInspectorSpeaker& aRecord, const TKPGroupSpeakersList& aZones)
{
    Editors_FromControls();
    aRecord.Show_Values(aZones, FEditors);
    Editors_ToControls();
}

void TFrame_Main::Inspector_Editors_SetAmbiguous(TKPInspParamSet aDiff)
{
    Editors_FromControls();
    Set_InspectorAmbiguous(aDiff, FEditors);
    // The note about a multiple selection stands exactly as long as at least one editor is
    // ambiguous, so it is worked out after the marks are set.
    FEditors.Label_Msg = Has_InspectorAmbiguous(FEditors) ? ResStr(AppStr::SInspMultiSel) : QString();
    Editors_ToControls();
}

void TFrame_Main::Inspector_Editors_SetValuesAmbiguous(const TKPInspectorSpeaker& aRecord,
                                                       const TKPGroupSpeakersList& aZones)
{
    Editors_FromControls();
    aRecord.Show_ValuesAmbiguous(aZones, FEditors);
    Editors_ToControls();
}

void TFrame_Main::Inspector_Editors_UpdateGroups(const TKPGroupSpeakersList& aZones)
{
    Editors_FromControls();
    Inspector_UpdateGroups(aZones, FEditors);
    Editors_ToControls();
}

// The work is done by the free function of the same name; the leading :: is needed, since the
// plain name would find this member.
void TFrame_Main::Inspector_ShowSystem(const TKPSystemBase& aSystem)
{
    if (FMain == nullptr) return;
    Editors_FromControls();
    ::Inspector_ShowSystem(aSystem, FMain->Get_SpeakerGroups(), FEditors);
    Editors_ToControls();
}

void TFrame_Main::Inspector_ShowSelection()
{
    if (FMain == nullptr) return;
    TList sel;
    FMain->Get_SelSystems(&sel, false);
    Editors_FromControls();
    ::Inspector_ShowSelection(sel, FMain->Get_SpeakerGroups(), FEditors);
    Editors_ToControls();
}

// Returns the frame's own record and not a copy, so later calls on the frame change what the
// caller sees.
const TKPInspectorEditors& TFrame_Main::Inspector_Editors()
{
    Editors_FromControls();
    return FEditors;
}

TKTNEdit* TFrame_Main::NumEdit(TKPInspParamTypes aParam) const
{
    const int i = FrameNumIndex(aParam);
    return i >= 0 ? FNEd[i] : nullptr;
}

QLabel* TFrame_Main::CaptionOf(TKPInspParamTypes aParam) const
{
    if (aParam == spm_NameStr) return FCaptions[0];
    if (aParam == spm_InfoStr) return FCaptions[1];
    const int i = FrameNumIndex(aParam);
    // The shift by 2 skips name and info: spm_PosY has index 1 and so its caption is FCaptions[3].
    return i >= 0 ? FCaptions[2 + i] : nullptr;
}

QLabel* TFrame_Main::UnitOf(TKPInspParamTypes aParam) const
{
    const int i = FrameNumIndex(aParam);
    return i >= 0 ? FUnits[i] : nullptr;
}

QWidget* TFrame_Main::EditorOf(TKPInspParamTypes aParam) const
{
    switch (aParam) {
    case spm_NameStr: return FEd_Name;
    case spm_InfoStr: return FEd_Info;
    case spm_Color: return FCombo_Color;
    case spm_GroupID: return FCombo_Group;
    case spm_Mute: return FCheck_Mute;
    case spm_XOver: return FCheck_ActiveXover;
    // A parameter without any editor, such as spm_Prototype, ends here too and gives null.
    default: return NumEdit(aParam);
    }
}

TKPInspParamTypes TFrame_Main::ParamOf(const QObject* aSender) const
{
    // Tries the parameters from spm_Prototype to spm_GroupID, so a new one with an editor must lie
    // within that range to be found. The null test is needed because EditorOf returns null for
    // spm_Prototype, which would match a null sender.
    for (uint32_t p = spm_Prototype; p <= spm_GroupID; ++p)
        if (aSender != nullptr && EditorOf(static_cast<TKPInspParamTypes>(p)) == aSender)
            return static_cast<TKPInspParamTypes>(p);
    return spm_None;
}

// Writes the whole record to the controls with FIsInternal set. It puts the former value back, as
// Inspector_EditorChanged calls it with the flag already set and needs it to stay so.
void TFrame_Main::Editors_ToControls()
{
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    const TKPInspectorEditors& E = FEditors;
    FLabel_Prototype->setText(E.Label_Prototype.Text);
    FLabel_Prototype->setEnabled(E.Label_Prototype.Enabled);
    FLabel_Prototype_H->setEnabled(E.Label_Prototype.Enabled);
    // An empty text in the record falls back to the general units caption.
    FLabel_Units1->setText(E.Label_Units1.Text.isEmpty() ? ResStr(FrameMainStr::SUnits) : E.Label_Units1.Text);
    FLabel_Units1->setEnabled(E.Label_Units1.Enabled);
    PushFrameEdit(FEd_Name, E.Ed_Name, FCaptions[0], nullptr);
    PushFrameEdit(FEd_Info, E.Ed_Info, FCaptions[1], nullptr);
    for (int i = 0; i < 7; ++i) PushFrameEdit(FNEd[i], *E.EditOf(FrameNumParams[i]), FCaptions[2 + i], FUnits[i]);
    PushFrameChoice(FCombo_Group, E.Combo_Group);
    PushFrameChoice(FCombo_Color, E.Combo_Color);
    FLabel_Group->setEnabled(E.Combo_Group.Enabled);
    FLabel_Color->setEnabled(E.Combo_Color.Enabled);
    PushFrameCheck(FCheck_Mute, E.Check_Mute);
    PushFrameCheck(FCheck_ActiveXover, E.Check_ActiveXover);
    FButton_Edit_Speaker->setEnabled(E.Button_Edit_Speaker_Enabled);
    FLabel_Msg->setText(E.Label_Msg);
    FIsInternal = wasInternal;
}

void TFrame_Main::Editors_FromControls()
{
    TKPInspectorEditors& E = FEditors;
    PullFrameEdit(FEd_Name, E.Ed_Name);
    PullFrameEdit(FEd_Info, E.Ed_Info);
    for (int i = 0; i < 7; ++i) PullFrameEdit(FNEd[i], *E.EditOf(FrameNumParams[i]));
    // An index means the same entry only if both lists agree; with different counts the record
    // keeps its own choice.
    if (FCombo_Group->Items().Count() == E.Combo_Group.Items.Count())
        E.Combo_Group.Items.Set_ItemIndex(FCombo_Group->Items().Get_ItemIndex());
    if (FCombo_Color->Items().Count() == E.Combo_Color.Items.Count())
        E.Combo_Color.Items.Set_ItemIndex(FCombo_Color->Items().Get_ItemIndex());
    for (auto [w, m] : {std::pair{FCheck_Mute, &E.Check_Mute}, std::pair{FCheck_ActiveXover, &E.Check_ActiveXover}}) {
        m->State = w->checkState();
        // Read back because Qt may have turned tristate on itself when a partially checked state
        // was pushed.
        m->AllowGrayed = w->isTristate();
    }
    // A message cleared on screen is cleared in the record too, or the next push would bring it
    // back. A text that is still shown is not copied.
    if (FLabel_Msg->text().isEmpty()) E.Label_Msg.clear();
}

// Takes one change of the user to the document: find the parameter, pull the controls, apply, push
// the result back, then redraw or report.
void TFrame_Main::Inspector_EditorChanged(QObject* aSender)
{
    if (FIsInternal) return;
    FLabel_Msg->clear();
    const TKPInspParamTypes param = ParamOf(aSender);
    if (param == spm_None || FMain == nullptr) return;
    Editors_FromControls();
    // An editor still marked ambiguous stands for differing values of several systems, so its
    // content is not written to them.
    if (Is_InspectorParamAmbiguous(param, FEditors)) return;

    FIsInternal = true;
    // Clears the flag on each way out, an exception included. Plain false is right here, as the
    // method does not get this far with the flag already set.
    struct TInternalEnd
    {
        bool& Flag;
        ~TInternalEnd() { Flag = false; }
    } internalEnd{FIsInternal};
    QString error;
    const TKPInspApplyResults result = Inspector_ApplyParam(*FMain, param, FEditors, error);
    // Done for each result, so the controls show the record as Inspector_ApplyParam left it, also
    // after a refusal.
    Editors_ToControls();
    switch (result) {
    case iar_Applied:
        // The value is now in the document, so the focus filter must not apply it a second time.
        if (auto* e = qobject_cast<TKTCustomEdit*>(aSender)) e->setModified(false);
        if (OnClearLevelLegend) OnClearLevelLegend();
        if (OnRedrawWithLabels) OnRedrawWithLabels();
        break;
    case iar_Invalid:
    // The message box runs while FIsInternal is still set, so editor signals that arrive in the
    // meantime start no second apply.
    case iar_Refused: MsgDlgError(error); break;
    case iar_Nothing: break;
    }
}
