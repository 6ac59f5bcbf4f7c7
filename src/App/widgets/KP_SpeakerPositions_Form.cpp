/*
 * Shows speaker systems as an editable table and carries edits back into them. FSystems holds the
 * systems in row order, and SystemOfRow has the main object verify a pointer before it is used.
 * Cell editors come from the delegate, which hands finished values to the form's Apply methods;
 * these write to the system, refresh the affected cells and post a message to the main window.
 * FIsInternal is set while code fills cells or selection, so that the grid's signals are not taken
 * for user input. A pending edit is ended before rows are reordered or the delay input changes.
 */
#include "KP_SpeakerPositions_Form.h"

#include "KP_Exe.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_PositionsGrid.h"
#include "KP_Prototype_Base.h"
#include "KP_SpeakerPosGrid.h"
#include "KP_System_Base.h"
#include "KP_ToolWindows_ResStr.h"
#include "KP_ZoneDialogs_Form.h"
#include "Platform/DragObject.h"
#include "Platform/WinMessages.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

/// The window's help topic.
constexpr int32_t HelpSpeakerPositions = 5130;

// Sizes in pixels. The tall heading leaves room for texts broken into several lines, and the index
// width is both the starting width and the lower limit in FitPosIndexColumn.
constexpr int PosRowHeight = 21;
constexpr int PosHeaderHeight = 58;
constexpr int PosIndexWidth = 48;

/// Widens the shown window, as far as its screen allows, where the names'
/// column (which takes what the others leave) would cut a name.
void FitPosWindowToNames(QTableWidget& aGrid)
{
    // A hidden window is left alone, since its columns have no final widths yet; the Show event in
    // eventFilter runs this again later.
    QWidget* w = aGrid.window();
    if (!w->isVisible()) return;
    // The cast is needed because QTableView declares sizeHintForColumn protected, while the base
    // class has it public. If the longest name needs 210 pixels and the column has 173, 37 are
    // missing.
    const int missing = static_cast<const QAbstractItemView&>(aGrid).sizeHintForColumn(pgc_Name) - aGrid.columnWidth(pgc_Name);
    const QScreen* screen = w->screen();
    if (missing <= 0 || screen == nullptr) return;
    // Limits the growth to what the screen has left: with 37 missing and a frame 20 pixels
    // narrower than the screen, the window grows by 20. The name column stretches, so it receives
    // the gain.
    const int grow = std::min(missing, screen->availableGeometry().width() - w->frameGeometry().width());
    if (grow > 0) w->resize(w->width() + grow, w->height());
}

/// The first column as wide as its longest label (number and product), at
/// least its initial width: every label reads whole.
void FitPosIndexColumn(QTableWidget& aGrid)
{
    // The old width is kept to tell growth from shrinking. Contents of 40 pixels end at the
    // minimum of 48; contents of 70 after 48 widen the column and then the window.
    const int before = aGrid.columnWidth(pgc_Index);
    aGrid.resizeColumnToContents(pgc_Index);
    if (aGrid.columnWidth(pgc_Index) < PosIndexWidth) aGrid.setColumnWidth(pgc_Index, PosIndexWidth);
    // a wider first column takes its room from the window, not from the names
    if (aGrid.columnWidth(pgc_Index) > before) FitPosWindowToNames(aGrid);
}

/// The number editor of a cell: any number may be typed (the table checks
/// it against the product's ranges when the editor is left), the spin
/// buttons keep to the column's range and apply their value at once.
class TKPPosSpinEdit : public QDoubleSpinBox
{
public:
    // The wide range of the spin box lets an out-of-range number be typed and reported instead of
    // being blocked silently; the column's own range is kept in FRange for stepBy. The C locale
    // fixes the decimal point whatever the system's language.
    TKPPosSpinEdit(QWidget* aParent, const TMinMaxRec& aRange, double aStep) : QDoubleSpinBox(aParent), FRange(aRange)
    {
        setLocale(QLocale::c());
        setDecimals(6);
        setRange(-1e15, 1e15);
        setSingleStep(aStep);
        setKeyboardTracking(true);
        setFrame(false);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }
    void stepBy(int aSteps) override
    {
        // With a range of 0 to 10 and a step of 1, 9.5 steps up to 10.5 and is clamped to 10. A
        // typed 15 steps down to 14 and also lands on 10.
        double v = value() + aSteps * singleStep();
        // std::clamp requires its lower bound not to exceed the upper one; the inner max turns a
        // reversed range into the single value FRange.min.
        v = std::clamp(v, FRange.min, std::max(FRange.min, FRange.max));
        setValue(v);
        selectAll();
        if (OnStep) OnStep(v);
    }
    // Formats with the same call that Apply_CellText uses for the cell, so a number reads alike in
    // the editor and in the table. The six decimals set above concern the stored value, not this
    // text.
    QString textFromValue(double aValue) const override { return ZahlToStrDigits(aValue, 2, false); }
    // Called after a step with the clamped value, not while typing; createEditor connects it to
    // Apply_CellSpin.
    std::function<void(double)> OnStep;

private:
    TMinMaxRec FRange;
};

/// The editors of the table's cells: text for the name, numbers for
/// position, angles, attenuation and delays, the zones for the zone column.
class TKPPosGridDelegate : public QStyledItemDelegate
{
public:
    TKPPosGridDelegate(TForm_SpeakerPositions& aForm) : QStyledItemDelegate(&aForm), FForm(aForm) {}

    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& aIndex) const override
    {
        const int32_t row = aIndex.row();
        const int32_t col = aIndex.column();
        // Returning null makes the view open no editor, which is how read-only cells and rows
        // without a living system stay closed.
        if (!FForm.CellEditable(row, col)) return nullptr;
        TKPSystemBase* s = FForm.SystemOfRow(row);
        QWidget* editor = nullptr;
        if (col == pgc_Name) {
            editor = new QLineEdit(aParent);
        } else if (col == pgc_Zone) {
            auto* combo = new QComboBox(aParent);
            TKPGroupStrs strs;
            if (FForm.Zones()) FForm.Zones()->Fill_GroupStrs(strs);
            combo->addItems(strs.Strs);
            // The index is looked up in the same list that filled the combo box, so the two agree.
            // Without zones the list is empty and -1 leaves nothing selected.
            combo->setCurrentIndex(FForm.Zones() ? FForm.Zones()->GroupComboIndexOf(GroupIDOf(*s), strs) : -1);
            editor = combo;
        } else if (col >= pgc_X && col <= pgc_DelayDistance) {
            auto* spin = new TKPPosSpinEdit(aParent, PosCellSpinRange(*s, col), PosCellSpinStep(col));
            // The callback holds a guarded pointer, which turns null when the form is destroyed,
            // so a late step does nothing.
            QPointer<TForm_SpeakerPositions> form(&FForm);
            spin->OnStep = [form, row, col](double aValue) {
                if (form) form->Apply_CellSpin(row, col, aValue);
            };
            editor = spin;
        }
        if (editor) {
            // The event filter receives the editor widget without a model index; these two
            // properties let Accepts find the cell again.
            editor->setProperty("PosRow", row);
            editor->setProperty("PosColumn", col);
        }
        return editor;
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        // A zone combo box needs nothing here, because createEditor has already set its entry.
        const QString text = aIndex.data(Qt::DisplayRole).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) {
            edit->setText(text);
        } else if (auto* spin = dynamic_cast<TKPPosSpinEdit*>(aEditor)) {
            // The spin class has no Q_OBJECT macro, so qobject_cast cannot find it and
            // dynamic_cast is used. A text that is no number leaves the spin box at its initial
            // value.
            double v = 0;
            if (TryStrToZahl(text, v)) spin->setValue(v);
            spin->selectAll();
        }
    }
    void setModelData(QWidget* aEditor, QAbstractItemModel*, const QModelIndex& aIndex) const override
    {
        // Values go to the systems through the form instead of into the model passed in; the form
        // then rewrites the cells itself.
        if (auto* combo = qobject_cast<QComboBox*>(aEditor)) {
            FForm.Apply_ZoneIndex(aIndex.row(), combo->currentIndex());
        } else if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) {
            FForm.Apply_CellText(aIndex.row(), aIndex.column(), edit->text());
        } else if (auto* spin = dynamic_cast<TKPPosSpinEdit*>(aEditor)) {
            // refused texts were reported when the editor was left
            if (FForm.Check_CellText(aIndex.row(), aIndex.column(), spin->text()).isEmpty())
                FForm.Apply_CellText(aIndex.row(), aIndex.column(), spin->text());
        }
    }
    void updateEditorGeometry(QWidget* aEditor, const QStyleOptionViewItem& aOption, const QModelIndex&) const override
    {
        // The editor covers the whole cell, where the base class would place it by the style's
        // text area.
        aEditor->setGeometry(aOption.rect);
    }

protected:
    bool eventFilter(QObject* aObject, QEvent* aEvent) override
    {
        // Holds a number editor open until its text passes the check. Returning true swallows the
        // event, so the base class neither commits nor closes the editor.
        auto* spin = dynamic_cast<TKPPosSpinEdit*>(aObject);
        if (spin && aEvent->type() == QEvent::KeyPress) {
            // These keys make the base class commit the text. Escape is not among them, so an edit
            // can be cancelled even with a refused text in the editor.
            const int key = static_cast<QKeyEvent*>(aEvent)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
                if (!Accepts(*spin)) return true;
        } else if (spin && aEvent->type() == QEvent::FocusOut && !spin->isAncestorOf(QApplication::focusWidget())) {
            // the focus going to another window (the error box among them) is no leaving of the cell
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(aEvent)->reason();
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || FChecking) return false;
            if (!Accepts(*spin)) return true;
        }
        return QStyledItemDelegate::eventFilter(aObject, aEvent);
    }

private:
    static int64_t GroupIDOf(const TKPSystemBase& aSystem)
    {
        // Systems without a group yield 0, the value handed to the zone lookup when there is no
        // zone to look for.
        const TELIDObj* id = aSystem.Get_GroupID();
        return id ? id->ID : 0;
    }
    /// The editor's text passes the column's check; else its message shows
    /// and the editor stays.
    bool Accepts(TKPPosSpinEdit& aSpin) const
    {
        const QString error = FForm.Check_CellText(aSpin.property("PosRow").toInt(), aSpin.property("PosColumn").toInt(),
                                                   aSpin.text());
        if (error.isEmpty()) return true;
        // The message box takes the focus from the editor, which sends another FocusOut through
        // eventFilter; the flag keeps that from starting a second check and a second box.
        FChecking = true;
        MsgDlgError(error);
        FChecking = false;
        // The box has taken the focus, so it is given back for the user to correct the text in
        // place.
        aSpin.setFocus();
        return false;
    }

    // The form is also the delegate's QObject parent, so the delegate is deleted with it.
    TForm_SpeakerPositions& FForm;
    mutable bool FChecking = false;   ///< the error box is up
};

/// The table, able to end an edit as leaving its editor does.
using TKPPosGrid = TKPEndEditView<QTableWidget>;

/// The headings as the program sets them, with the words of a heading
/// wider than its column on lines of their own.
void SetPosGridHeadings(QTableWidget& aGrid)
{
    // Resets the texts first, so a later call starts from unbroken headings and can undo breaks
    // that wider columns no longer need.
    SetPositionsGridHeaders(aGrid);
    const QFontMetrics fm(aGrid.horizontalHeader()->font());
    for (int c = 0; c < aGrid.columnCount(); ++c) {
        QTableWidgetItem* item = aGrid.horizontalHeaderItem(c);
        if (!item) continue;
        QStringList lines = item->text().split(QLatin1Char('\n'));
        // Compares the first line with the column width less 8 pixels of margin. In an 80 pixel
        // column a first line of up to 72 pixels stays as it is; a wider one is broken at its
        // blanks.
        if (lines.isEmpty() || fm.horizontalAdvance(lines[0]) <= aGrid.horizontalHeader()->sectionSize(c) - 8) continue;
        // Lines after the first are kept as they were: "Long heading" followed by "[m]" becomes
        // three lines, "Long", "heading" and "[m]".
        lines[0] = lines[0].split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
        item->setText(lines.join(QLatin1Char('\n')));
    }
}

QPushButton* PosButton(QWidget* aParent, const char* aText, const char* aName)
{
    auto* b = new QPushButton(ResStr(aText), aParent);
    b->setObjectName(QLatin1String(aName));
    // With auto-default on, a dialog could fire the button on Return, a key that also finishes a
    // cell edit.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// The delay input starts from the global DelaySpecType, with values other than distance treated as
// time. It must be set before Build_Controls, which checks the matching radio button by it.
TForm_SpeakerPositions::TForm_SpeakerPositions(QWidget* aOwner, TKPMain& aMain)
    : TKPToolWindow(aOwner, ResStr(ToolWindowsStr::SSpeakerPositionsCaption), HelpSpeakerPositions), FMain(aMain),
      FDelayInput(DelaySpecType == dsp_Distance ? dsp_Distance : dsp_Time)
{
    setObjectName(QStringLiteral("Form_SpeakerPositions"));
    Build_Controls();
    resize(1011, 396);
}

TForm_SpeakerPositions::~TForm_SpeakerPositions() = default;

// Creates the grid, the panel below it and the context menu, and connects the signals last, so
// that the initial check marks and texts trigger no handler.
void TForm_SpeakerPositions::Build_Controls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FGrid = new TKPPosGrid(this);
    FGrid->setObjectName(QStringLiteral("Grid_Positions"));
    // CurrentChanged opens an editor as soon as a cell becomes current, so moving through the
    // table with the keys keeps editing.
    FGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(PosRowHeight);
    // The view does not take ownership of a delegate; this one belongs to the form through its
    // parent.
    FGrid->setItemDelegate(new TKPPosGridDelegate(*this));
    SetPositionsGridHeaders(*FGrid);
    QHeaderView* header = FGrid->horizontalHeader();
    header->setFixedHeight(PosHeaderHeight);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->resizeSection(pgc_Index, PosIndexWidth);
    header->resizeSection(pgc_Name, 173);
    // The loop relies on the columns from pgc_X to pgc_DelayDistance being consecutive; the same
    // range test picks number editors and right alignment elsewhere.
    for (int32_t c = pgc_X; c <= pgc_DelayDistance; ++c) header->resizeSection(c, 80);
    header->resizeSection(pgc_Mute, 63);
    header->resizeSection(pgc_Zone, 61);
    // The name column takes the width the others leave, which is why FitPosWindowToNames widens
    // the window and not the column.
    header->setSectionResizeMode(pgc_Name, QHeaderView::Stretch);
    // Comes after the section sizes, because the line breaks are decided by comparing each heading
    // with its column's width.
    SetPosGridHeadings(*FGrid);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    FGridViewport = FGrid->viewport();
    // Mouse, drag and drop events of a scroll area arrive at its viewport, so the filter sits
    // there and not on the grid. The stored pointer lets eventFilter recognise them.
    FGridViewport->installEventFilter(this);
    FGrid->viewport()->setAcceptDrops(true);
    // The view accepts drops but starts no drag of its own; Start_SystemDrag creates the drag by
    // hand.
    FGrid->setDragDropMode(QAbstractItemView::DropOnly);
    layout->addWidget(FGrid, 1);

    auto* panel = new QGridLayout;
    FCheck_Moving = new QCheckBox(ResStr(ToolWindowsStr::SPosMovingInList), this);
    FCheck_Moving->setObjectName(QStringLiteral("CheckBox_MovingInList"));
    QPushButton* renum = PosButton(this, ToolWindowsStr::SPosRenum, "Button_Renum");
    QPushButton* edit = PosButton(this, ToolWindowsStr::SPosEdit, "Button_Edit");
    QPushButton* del = PosButton(this, ToolWindowsStr::SPosDelete, "Button_Delete");
    QPushButton* exportB = PosButton(this, ToolWindowsStr::SPosExport, "Button_Export");
    auto* muteBox = new QGroupBox(ResStr(ToolWindowsStr::SPosMute), this);
    auto* muteLayout = new QHBoxLayout(muteBox);
    QPushButton* muteAll = PosButton(muteBox, ToolWindowsStr::SPosMuteAll, "Button_MuteAll");
    QPushButton* muteNone = PosButton(muteBox, ToolWindowsStr::SPosMuteNone, "Button_MuteNone");
    muteLayout->addWidget(muteAll);
    muteLayout->addWidget(muteNone);
    auto* delayBox = new QGroupBox(ResStr(ToolWindowsStr::SPosDelayInputAs), this);
    delayBox->setObjectName(QStringLiteral("RadioGroup_DelayInput"));
    auto* delayLayout = new QHBoxLayout(delayBox);
    FRadio_Time = new QRadioButton(ResStr(ToolWindowsStr::SPosDelayTime), delayBox);
    FRadio_Time->setObjectName(QStringLiteral("Radio_DelayTime"));
    FRadio_Distance = new QRadioButton(ResStr(ToolWindowsStr::SPosDelayDistance), delayBox);
    FRadio_Distance->setObjectName(QStringLiteral("Radio_DelayDistance"));
    delayLayout->addWidget(FRadio_Time);
    delayLayout->addWidget(FRadio_Distance);
    (FDelayInput == dsp_Distance ? FRadio_Distance : FRadio_Time)->setChecked(true);
    QPushButton* close = PosButton(this, ToolWindowsStr::SPosClose, "Button_Close");
    QPushButton* help = PosButton(this, ToolWindowsStr::SPosHelp, "Button_Help");
    auto* hints = new QVBoxLayout;
    for (const char* text : {ToolWindowsStr::SPosHintDrag, ToolWindowsStr::SPosHintDelete}) {
        auto* hint = new QLabel(ResStr(text), this);
        hint->setStyleSheet(QStringLiteral("color: gray"));
        hints->addWidget(hint);
    }
    panel->addWidget(FCheck_Moving, 0, 0);
    panel->addWidget(renum, 1, 0);
    panel->addWidget(edit, 0, 1);
    panel->addWidget(del, 1, 1);
    panel->addWidget(exportB, 0, 2);
    panel->addWidget(muteBox, 0, 3, 2, 1);
    panel->addWidget(delayBox, 0, 4, 2, 1);
    panel->addLayout(hints, 0, 5, 2, 1);
    panel->setColumnStretch(5, 1);
    panel->addWidget(close, 0, 6);
    panel->addWidget(help, 1, 6);
    layout->addLayout(panel);

    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopupMenu_Positions"));
    auto* delayGroup = new QActionGroup(menu);
    // The menu is the context object of the connection, so the slot is disconnected when the menu
    // is destroyed.
    const auto addAction = [menu](const char* aText, auto aSlot) {
        QAction* a = menu->addAction(ResStr(aText));
        QObject::connect(a, &QAction::triggered, menu, aSlot);
        return a;
    };
    addAction(ToolWindowsStr::SPosMenuZone, [this] { ChooseZone(); });
    addAction(ToolWindowsStr::SPosMenuRenumber, [this] { Renumber(); });
    addAction(ToolWindowsStr::SPosMenuEdit, [this] {
        // Ends the open edit first, so that its value is in the system before the main window
        // handles the request.
        EndEdit();
        PostToMain(KPMsg_EditRequest, 1, nullptr);
    });
    addAction(ToolWindowsStr::SPosMenuDelete, [this] {
        EndEdit();
        PostToMain(KPMsg_PosFormDelete, 0, nullptr);
    });
    addAction(ToolWindowsStr::SPosMenuExport, [this] {
        if (OnExport) OnExport();
    });
    menu->addSeparator();
    addAction(ToolWindowsStr::SPosMenuMuteAll, [this] { MuteAll(true); });
    addAction(ToolWindowsStr::SPosMenuMuteNone, [this] { MuteAll(false); });
    menu->addSeparator();
    // the delay input follows the radio group; these only mark a choice
    for (const char* text : {ToolWindowsStr::SPosMenuDelayTime, ToolWindowsStr::SPosMenuDelayDistance}) {
        QAction* a = menu->addAction(ResStr(text));
        a->setCheckable(true);
        delayGroup->addAction(a);
    }
    delayGroup->actions().first()->setChecked(true);

    // The position arrives in viewport coordinates and is mapped from the viewport; mapping from
    // the grid itself would shift the menu by the heading's height.
    connect(FGrid, &QTableWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& aPos) { menu->popup(FGrid->viewport()->mapToGlobal(aPos)); });
    connect(FGrid, &QTableWidget::itemSelectionChanged, this, [this] { Grid_SelectionChanged(); });
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* aItem) { Grid_ItemChanged(aItem); });
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int aRow, int aColumn) { Cell_DoubleClick(aRow, aColumn); });
    // Recolours the row the current cell has left. The bounds check is needed because that row may
    // be gone, or be -1 when there was no current cell before.
    connect(FGrid, &QTableWidget::currentCellChanged, this, [this](int, int, int aPrevRow, int) {
        if (aPrevRow >= 0 && aPrevRow < static_cast<int>(FSystems.size())) Write_RowColors(aPrevRow);
    });
    connect(FCheck_Moving, &QCheckBox::toggled, this, [this](bool aOn) { Set_MovingInList(aOn); });
    connect(renum, &QPushButton::clicked, this, [this] { Renumber(); });
    connect(edit, &QPushButton::clicked, this, [this] {
        EndEdit();
        PostToMain(KPMsg_EditRequest, 1, nullptr);
    });
    connect(del, &QPushButton::clicked, this, [this] {
        EndEdit();
        PostToMain(KPMsg_PosFormDelete, 0, nullptr);
    });
    connect(exportB, &QPushButton::clicked, this, [this] {
        if (OnExport) OnExport();
    });
    connect(muteAll, &QPushButton::clicked, this, [this] { MuteAll(true); });
    connect(muteNone, &QPushButton::clicked, this, [this] { MuteAll(false); });
    // A change of choice makes both radio buttons emit toggled; aOn keeps the one switched on.
    // FIsInternal leaves out the changes made by Set_DelayInput itself.
    connect(FRadio_Time, &QRadioButton::toggled, this, [this](bool aOn) {
        if (aOn && !FIsInternal) Set_DelayInput(dsp_Time);
    });
    connect(FRadio_Distance, &QRadioButton::toggled, this, [this](bool aOn) {
        if (aOn && !FIsInternal) Set_DelayInput(dsp_Distance);
    });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

QWidget* TForm_SpeakerPositions::Control(const char* aName) const { return findChild<QWidget*>(QLatin1String(aName)); }

// The gate from a row number to a system: null for a row out of range or a pointer the main object
// no longer confirms. Callers have to skip the row in that case, since FSystems may hold stale
// pointers until the next DropEntries.
TKPSystemBase* TForm_SpeakerPositions::SystemOfRow(int32_t aRow) const
{
    if (aRow < 0 || aRow >= static_cast<int32_t>(FSystems.size())) return nullptr;
    TKPSystemBase* s = FSystems[static_cast<size_t>(aRow)];
    return FMain.VerifySystem(s) ? s : nullptr;
}

// The cast holds because Build_Controls creates FGrid as a TKPPosGrid.
void TForm_SpeakerPositions::EndEdit() { static_cast<TKPPosGrid*>(FGrid)->EndEdit(); }

bool TForm_SpeakerPositions::IsEditing() const { return static_cast<const TKPPosGrid*>(FGrid)->Editing(); }

// A null aSystem stands for a change that concerns no single system, as after MuteAll or a
// selection of several rows.
void TForm_SpeakerPositions::PostChanged(TKPParamChangeTypes aKind, const TKPSystemBase* aSystem)
{
    PostToMain(KPMsg_PosFormSpeakerChanged, aKind, aSystem);
}

void TForm_SpeakerPositions::Set_Systems(const TList& aSystems)
{
    FSystems.clear();
    // The order of the passed list becomes the row order. Stale pointers may be added here, as
    // Update_Systems sorts them out before a row is written.
    for (int32_t i = 0; i < aSystems.Count(); ++i) FSystems.push_back(aSystems.Get<TKPSystemBase>(i));
    Update_Systems();
}

void TForm_SpeakerPositions::Add_System(TKPSystemBase& aSystem)
{
    // A system already listed gets no second row, but the table is refreshed in either case.
    if (std::find(FSystems.begin(), FSystems.end(), &aSystem) == FSystems.end()) FSystems.push_back(&aSystem);
    Update_Systems();
}

void TForm_SpeakerPositions::Update_System(TKPSystemBase& aSystem)
{
    // The check comes first because Add_System would otherwise put a stale pointer into the list.
    if (!FMain.VerifySystem(&aSystem)) return;
    const auto it = std::find(FSystems.begin(), FSystems.end(), &aSystem);
    if (it == FSystems.end()) {
        // a system the grid has not seen yet gets its row
        Add_System(aSystem);
        return;
    }
    FIsInternal = true;
    // The distance from the start of FSystems is the row number, as list and table share their
    // order.
    Write_Row(static_cast<int32_t>(it - FSystems.begin()), true);
    FitPosIndexColumn(*FGrid);
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Systems()
{
    // The function names the entries to keep. This has to come before the rows are written, since
    // Write_Row uses the pointers without checking them.
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    FGrid->setUpdatesEnabled(false);
    SetPosGridHeadings(*FGrid);
    FGrid->setRowCount(static_cast<int>(FSystems.size()));
    for (int32_t r = 0; r < FGrid->rowCount(); ++r) Write_Row(r, true);
    FitPosIndexColumn(*FGrid);
    FGrid->setUpdatesEnabled(true);
    FIsInternal = false;
    // By now the row count equals the list size, so Set_Selection does not call back into this
    // method unless a system has vanished in between.
    Set_Selection();
}

void TForm_SpeakerPositions::Write_Row(int32_t aRow, bool aWithIndex)
{
    // The caller must pass a valid row with a living system and have FIsInternal set, because
    // setting the check state or text emits itemChanged.
    TKPSystemBase* s = FSystems[static_cast<size_t>(aRow)];
    // Stores the row number in the system, so the tags follow the table's order after a fill or a
    // move.
    s->Set_Tag(aRow);
    const auto cell = [this, aRow](int32_t aColumn) {
        QTableWidgetItem* item = FGrid->item(aRow, aColumn);
        if (!item) {
            item = new QTableWidgetItem;
            FGrid->setItem(aRow, aColumn, item);
        }
        return item;
    };
    for (int32_t c = pgc_Index; c <= pgc_Zone; ++c) {
        // Without aWithIndex an existing first cell keeps its label, which Move_Row needs; a
        // missing cell is created all the same.
        if (c == pgc_Index && !aWithIndex && FGrid->item(aRow, c)) continue;
        QTableWidgetItem* item = cell(c);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The mute cell is a check box, changed by a click without an editor, so it gets the
        // checkable flag instead of the editable one. The index cell gets neither.
        if (c == pgc_Mute) {
            flags |= Qt::ItemIsUserCheckable;
            item->setCheckState(s->Get_IsSystemMute() ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setText(PosCellText(*s, aRow, c, FDelayInput, FZones));
            // a text too wide for its cell shows as the hint
            if (c == pgc_Index || c == pgc_Name || c == pgc_Zone) item->setToolTip(item->text());
            if (c != pgc_Index) flags |= Qt::ItemIsEditable;
        }
        item->setFlags(flags);
        if (c >= pgc_X && c <= pgc_DelayDistance) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    Write_RowColors(aRow);
}

void TForm_SpeakerPositions::Write_RowColors(int32_t aRow)
{
    ColorPositionsGridRow(*FGrid, static_cast<int32_t>(FDelayInput), aRow);
}

void TForm_SpeakerPositions::Set_Selection()
{
    // Carries the systems' selected flags into the table, the reverse of Grid_SelectionChanged. If
    // dropping stale entries leaves rows and list unequal, Update_Systems rebuilds the table and
    // calls back here.
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    if (FGrid->rowCount() != static_cast<int>(FSystems.size())) {
        Update_Systems();
        return;
    }
    FIsInternal = true;
    // The selection is collected first and applied in one step. Ranges run to the last column,
    // because isRowSelected reports a row when its whole width is selected.
    QItemSelection sel;
    for (int32_t r = 0; r < FGrid->rowCount(); ++r)
        if (FSystems[static_cast<size_t>(r)]->Get_IsSelected())
            sel.select(FGrid->model()->index(r, 0), FGrid->model()->index(r, PositionsGridColumns - 1));
    FGrid->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    FIsInternal = false;
}

void TForm_SpeakerPositions::Remove_NonExistingSystems()
{
    // The table is rebuilt when DropEntries reports a removal; otherwise the rows still match the
    // list.
    if (DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); })) Update_Systems();
}

void TForm_SpeakerPositions::Remove_Items(const TList& aItems)
{
    // Compares pointers without using the systems behind them, and keeps those that are not in
    // aItems.
    if (DropEntries(FSystems, [&aItems](TKPSystemBase* s) { return !aItems.Contains(s); })) Update_Systems();
}

void TForm_SpeakerPositions::NewProject()
{
    // The edit has to end while FSystems still has its rows; after the clear, SystemOfRow would
    // find no system for it and the value would be lost.
    EndEdit();
    FSystems.clear();
    FIsInternal = true;
    FGrid->setRowCount(0);
    SetPosGridHeadings(*FGrid);
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Headings() { SetPosGridHeadings(*FGrid); }

// Rewrites the electronics cells alone, leaving positions, names and the index labels untouched.
void TForm_SpeakerPositions::ElectronicsChanged()
{
    EndEdit();
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        // Write_Row creates the cells of a row together, so a present mute cell shows that the
        // attenuation and delay cells exist too.
        if (!s || !FGrid->item(r, pgc_Mute)) continue;
        // both delays as the table takes them in, whatever type the system stores
        for (int32_t c : {int32_t(pgc_Attenuation), int32_t(pgc_DelayTime), int32_t(pgc_DelayDistance)})
            FGrid->item(r, c)->setText(PosCellText(*s, r, c, FDelayInput, FZones));
        FGrid->item(r, pgc_Mute)->setCheckState(s->Get_IsSystemMute() ? Qt::Checked : Qt::Unchecked);
    }
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Names()
{
    // An open name editor is closed first, so a typed name reaches its system before the cells are
    // filled from the systems.
    EndEdit();
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (TKPSystemBase* s = SystemOfRow(r); s && FGrid->item(r, pgc_Name)) FGrid->item(r, pgc_Name)->setText(s->Get_NameStr());
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Groups()
{
    EndEdit();
    FIsInternal = true;
    // The zone text is derived from the current FZones at each call, so a renamed or changed zone
    // shows up without a full rebuild.
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (TKPSystemBase* s = SystemOfRow(r); s && FGrid->item(r, pgc_Zone))
            FGrid->item(r, pgc_Zone)->setText(PosCellText(*s, r, pgc_Zone, FDelayInput, FZones));
    FIsInternal = false;
}

void TForm_SpeakerPositions::Get_SelSystems(TList& aList) const
{
    // Appends in row order and does not clear aList. The table's selection decides here, not the
    // flags in the systems, and rows without a living system are left out.
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (FGrid->selectionModel()->isRowSelected(r, QModelIndex()))
            if (TKPSystemBase* s = SystemOfRow(r)) aList.Add(s);
}

void TForm_SpeakerPositions::Grid_SelectionChanged()
{
    // Set_Selection changes the selection by code; without this guard it would write the flags
    // straight back and post a message.
    if (FIsInternal) return;
    TKPSystemBase* only = nullptr;
    int32_t count = 0;
    for (int32_t r = 0; r < FGrid->rowCount(); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        if (!s) continue;
        const bool sel = FGrid->selectionModel()->isRowSelected(r, QModelIndex());
        // Deselected rows are written as well, so a system's flag is cleared when its row leaves
        // the selection.
        s->Set_IsSelected(sel);
        if (sel) {
            only = s;
            ++count;
            Write_RowColors(r);
        }
    }
    // With one selected row the message names its system; with none or several it carries null.
    PostChanged(pfc_Selection, count == 1 ? only : nullptr);
}

// The answer depends on the delay input as well as on the system and the column, so it can change
// when Set_DelayInput runs.
bool TForm_SpeakerPositions::CellEditable(int32_t aRow, int32_t aColumn) const
{
    const TKPSystemBase* s = SystemOfRow(aRow);
    return s && PosCellEditable(*s, aColumn, FDelayInput);
}

QString TForm_SpeakerPositions::Check_CellText(int32_t aRow, int32_t aColumn, const QString& aText) const
{
    const TKPSystemBase* s = SystemOfRow(aRow);
    // An empty result means accepted. A row without a living system also gives one, so its editor
    // can close instead of being held open by a check.
    return s ? PosCellCheck(*s, aColumn, aText) : QString();
}

// Stores a finished text and returns false when the cell cannot be edited or the value is refused.
// True also covers an unchanged value, for which no message is posted.
bool TForm_SpeakerPositions::Apply_CellText(int32_t aRow, int32_t aColumn, const QString& aText)
{
    TKPSystemBase* s = SystemOfRow(aRow);
    if (!s || !PosCellEditable(*s, aColumn, FDelayInput)) return false;
    const QString text = aText.trimmed();
    QTableWidgetItem* item = FGrid->item(aRow, aColumn);
    if (aColumn == pgc_Name) {
        // The trimmed name is written even if it equals the stored one, so surrounding blanks
        // typed by the user vanish from the cell.
        FIsInternal = true;
        if (item) item->setText(text);
        FIsInternal = false;
        if (text == s->Get_NameStr()) return true;
        s->Set_NameStr(text);
        PostChanged(pfc_Name, s);
        return true;
    }
    // The check is repeated here, with a message box, because this method can also be called
    // without an editor having checked the text.
    const QString error = PosCellCheck(*s, aColumn, text);
    if (!error.isEmpty()) {
        MsgDlgError(error);
        return false;
    }
    double v = 0;
    // A text that passes the check but cannot be read as a number changes nothing and is not
    // counted as a failure.
    if (!TryStrToZahl(text, v)) return true;
    const bool changed = PosCellApplyValue(*s, aColumn, v, true);
    FIsInternal = true;
    // The cell is rewritten from the parsed number, so different spellings of one value end up in
    // the same form.
    if (item) item->setText(ZahlToStrDigits(v, 2, false));
    // The two delay columns show one delay in two ways. After an edit of the time the distance
    // cell is recomputed from the system, and the other way round.
    if (changed && aColumn >= pgc_DelayTime && aColumn <= pgc_DelayDistance) {
        const int32_t other = aColumn == pgc_DelayTime ? pgc_DelayDistance : pgc_DelayTime;
        if (QTableWidgetItem* o = FGrid->item(aRow, other)) o->setText(PosCellText(*s, aRow, other, FDelayInput, FZones));
    }
    FIsInternal = false;
    if (changed) PostChanged(PosColumnChangeType(aColumn), s);
    return true;
}

// Applies a step at once while the editor stays open. The edited cell itself is not rewritten, as
// the editor covers it and setModelData stores the text on leaving; no message box is needed,
// since stepBy has clamped the value.
void TForm_SpeakerPositions::Apply_CellSpin(int32_t aRow, int32_t aColumn, double aValue)
{
    TKPSystemBase* s = SystemOfRow(aRow);
    if (!s || !PosCellEditable(*s, aColumn, FDelayInput)) return;
    PosCellApplyValue(*s, aColumn, aValue, false);
    FIsInternal = true;
    if (aColumn >= pgc_DelayTime && aColumn <= pgc_DelayDistance) {
        const int32_t other = aColumn == pgc_DelayTime ? pgc_DelayDistance : pgc_DelayTime;
        if (QTableWidgetItem* o = FGrid->item(aRow, other)) o->setText(PosCellText(*s, aRow, other, FDelayInput, FZones));
    }
    FIsInternal = false;
    // Posted for each step, so the main window can follow the value while the button is held.
    PostChanged(PosColumnChangeType(aColumn), s);
}

// aIndex counts entries of the list that Fill_GroupStrs builds. It is built again here as in
// createEditor, so the index has meaning while the zones stay the same between the two calls.
void TForm_SpeakerPositions::Apply_ZoneIndex(int32_t aRow, int32_t aIndex)
{
    TKPSystemBase* s = SystemOfRow(aRow);
    if (!s || !FZones || !PosCellEditable(*s, pgc_Zone, FDelayInput)) return;
    TKPGroupStrs strs;
    FZones->Fill_GroupStrs(strs);
    if (TKPGroupSpeakers* zone = FZones->GroupOfComboIndex(aIndex, strs)) {
        TELIDObj id(zone->Get_ID(), 0);
        s->Set_GroupID(&id, false);
    } else {
        // An entry without a group behind it takes the system out of its zone.
        s->Reset_Group();
    }
    FIsInternal = true;
    if (QTableWidgetItem* item = FGrid->item(aRow, pgc_Zone)) item->setText(FZones->SpeakerToGroupStr(s));
    FIsInternal = false;
    PostChanged(pfc_SpeakerInGroup, s);
}

void TForm_SpeakerPositions::Grid_ItemChanged(QTableWidgetItem* aItem)
{
    // Of the cell changes only the mute box is handled here; the other columns reach the systems
    // through the delegate.
    if (FIsInternal || !aItem || aItem->column() != pgc_Mute) return;
    TKPSystemBase* s = SystemOfRow(aItem->row());
    if (!s) return;
    const bool mute = aItem->checkState() == Qt::Checked;
    if (!SystemChangeAllowed()) {
        // a running map reads the systems: the box shows the stored state again
        FIsInternal = true;
        aItem->setCheckState(s->Get_IsSystemMute() ? Qt::Checked : Qt::Unchecked);
        FIsInternal = false;
        return;
    }
    // itemChanged is also emitted for changes other than the check state, so an equal state is no
    // user action and posts nothing.
    if (mute == s->Get_IsSystemMute()) return;
    s->Set_IsSystemMute(mute);
    PostChanged(pfc_Electronics, s);
}

void TForm_SpeakerPositions::Cell_DoubleClick(int32_t aRow, int32_t aColumn)
{
    TKPSystemBase* s = SystemOfRow(aRow);
    if (!s) return;
    if (aColumn == pgc_Index) {
        EndEdit();
        // Names the double-clicked system in the request, where the Edit button and the menu pass
        // null.
        PostToMain(KPMsg_EditRequest, 1, s);
    } else if (aColumn == PosGridOtherDelayColumn(FDelayInput)) {
        // A double click on the delay column not used for input makes it the input: with time
        // active, clicking the distance column switches to distance.
        Set_DelayInput(aColumn == pgc_DelayDistance ? dsp_Distance : dsp_Time);
    } else if (aColumn == pgc_Zone) {
        if (OnShowZones) OnShowZones();
    }
}

// Switches the table, the listed systems and the global setting together, so that they agree on
// one type. If changes are not allowed, nothing is switched and the radio buttons go back.
void TForm_SpeakerPositions::Set_DelayInput(TKPDelaySpecTypes aType)
{
    if (!SystemChangeAllowed()) {
        // the radio group keeps showing the type the systems have
        FIsInternal = true;
        (FDelayInput == dsp_Distance ? FRadio_Distance : FRadio_Time)->setChecked(true);
        FIsInternal = false;
        return;
    }
    // The open edit must end under the old type; after the switch its column may no longer be
    // editable, and Apply_CellText would refuse the typed delay.
    EndEdit();
    FIsInternal = true;
    (aType == dsp_Distance ? FRadio_Distance : FRadio_Time)->setChecked(true);
    FDelayInput = aType;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        if (!s) continue;
        // The electronics are taken for the new type before the system's own type changes, then
        // stored with that type set.
        TKPElectronicsRec e = PosGridElectronics(*s, aType);
        e.DelaySpecType = aType;
        s->Set_Electronics(e);
        s->Set_DelaySpecType(aType);
    }
    // The constructor reads this global, so a window created later starts with the same input.
    DelaySpecType = aType;
    FIsInternal = false;
    // Needed because headings, cell texts and row colours depend on the delay input; it sets
    // FIsInternal itself, hence the reset just before.
    Update_Systems();
    PostChanged(pfc_DelaySpec, nullptr);
}

void TForm_SpeakerPositions::MuteAll(bool aMute)
{
    if (!SystemChangeAllowed()) return;
    EndEdit();
    // Without the flag each changed box would run Grid_ItemChanged and post its own message; this
    // way one message with null covers the whole table.
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        if (!s) continue;
        s->Set_IsSystemMute(aMute);
        if (QTableWidgetItem* item = FGrid->item(r, pgc_Mute)) item->setCheckState(aMute ? Qt::Checked : Qt::Unchecked);
    }
    FIsInternal = false;
    PostChanged(pfc_Electronics, nullptr);
}

// Gives the first column fresh labels by current row. After a move the labels may read 2, 3, 1;
// this is the step that puts them in order again. The systems and their order are not changed.
void TForm_SpeakerPositions::Renumber()
{
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (TKPSystemBase* s = SystemOfRow(r); s && FGrid->item(r, pgc_Index))
            FGrid->item(r, pgc_Index)->setText(PosCellText(*s, r, pgc_Index, FDelayInput, FZones));
    FitPosIndexColumn(*FGrid);
    FIsInternal = false;
}

void TForm_SpeakerPositions::ChooseZone()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    TList sel;
    Get_SelSystems(sel);
    if (sel.Count() == 0) return;
    TForm_EditGroups dialog(parentWidget() ? parentWidget() : this, *FZones);
    // The dialog opens on the zone of the first selected system, or on 0 if that has none; the
    // count check above ensures there is a first one.
    const TELIDObj* first = sel.Get<TKPSystemBase>(0)->Get_GroupID();
    dialog.Set_Param(first ? first->ID : 0);
    // Asked again after the dialog, because a calculation may have started to use the systems
    // while it was open.
    if (dialog.exec() != QDialog::Accepted || !SystemChangeAllowed()) return;
    const int64_t id = dialog.Get_Param();
    for (int32_t i = 0; i < sel.Count(); ++i) {
        auto* s = sel.Get<TKPSystemBase>(i);
        // Ids above 0 assign the zone; 0 or less takes the selected systems out of theirs.
        if (id > 0) {
            TELIDObj zone(id, 0);
            s->Set_GroupID(&zone, false);
        } else {
            s->Reset_Group();
        }
    }
    Update_Groups();
    PostChanged(pfc_SpeakerInGroup, sel.Count() == 1 ? sel.Get<TKPSystemBase>(0) : nullptr);
}

void TForm_SpeakerPositions::Set_MovingInList(bool aOn)
{
    FMovingInList = aOn;
    // Forgets a row pressed before the switch, so a later release cannot move it.
    FMoveFrom = -1;
    // This may be called from the check box itself or from code. setChecked emits toggled on a
    // real change alone, so the round trip ends by itself.
    FCheck_Moving->setChecked(aOn);
}

bool TForm_SpeakerPositions::Move_Row(int32_t aFrom, int32_t aTo)
{
    const int32_t n = static_cast<int32_t>(FSystems.size());
    if (!FMovingInList || aFrom < 0 || aFrom >= n || aTo < 0 || aTo >= n || aFrom == aTo) return false;
    // An open editor remembers its cell by row number, so it must store its value before the rows
    // change their meaning.
    EndEdit();
    // the first column keeps its numbers until "&Renum"
    std::vector<QString> index;
    for (int32_t r = 0; r < n; ++r) {
        const QTableWidgetItem* item = FGrid->item(r, pgc_Index);
        index.push_back(item ? item->text() : QString());
    }
    TKPSystemBase* moved = FSystems[static_cast<size_t>(aFrom)];
    const QString movedIndex = index[static_cast<size_t>(aFrom)];
    FSystems.erase(FSystems.begin() + aFrom);
    index.erase(index.begin() + aFrom);
    // aTo is the row the system ends up in. Moving 0 to 2 in A, B, C, D gives B, C, D after the
    // erase and B, C, A, D after the insert; moving 3 to 1 gives A, D, B, C.
    FSystems.insert(FSystems.begin() + aTo, moved);
    index.insert(index.begin() + aTo, movedIndex);
    FIsInternal = true;
    for (int32_t r = 0; r < n; ++r) {
        // Rewrites the cells and renews the tags for the new order, then the saved label is put
        // back, so it travels with its system.
        Write_Row(r, false);
        FGrid->item(r, pgc_Index)->setText(index[static_cast<size_t>(r)]);
    }
    FIsInternal = false;
    // Sent after rows and tags are complete, so the handler meets the new order.
    if (QObject* main = MainWindowObject()) SendMessage(main, KPMsg_PosFormSorted, 0, 0);
    // The table's selection stays at row numbers while the systems have moved; this selects the
    // rows where the selected systems now are.
    Set_Selection();
    return true;
}

// Takes a prototype dragged onto the table and passes it to the main window. The form adds no row
// itself, and false means that the source is of another kind or carries no prototype.
bool TForm_SpeakerPositions::DropSource(TObject* aSource)
{
    if (!IsPrototypeDragObj(aSource)) return false;
    auto* drag = static_cast<TKPDragObj_Prototype*>(aSource);
    if (!drag->FProtoType) return false;
    PostToMain(KPMsg_PrototypeDropped, 0, drag->FProtoType);
    return true;
}

// Drags the selected systems out of the table. The drag object is a member because the mime data
// refers to it during exec, which returns when the drag has ended; it is released after that.
void TForm_SpeakerPositions::Start_SystemDrag()
{
    FDragObj_System = std::make_unique<TKPDragObj_System>(FGrid);
    Get_SelSystems(FDragObj_System->FSystems);
    if (FDragObj_System->FSystems.Count() == 0) {
        FDragObj_System.reset();
        return;
    }
    auto* drag = new QDrag(FGrid);
    drag->setMimeData(new TDragObjectMimeData(FDragObj_System.get()));
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    FDragObj_System.reset();
}

void TForm_SpeakerPositions::closeEvent(QCloseEvent* e)
{
    // An open edit is stored before the window closes, and the redraw is requested after it.
    EndEdit();
    PostToMain(KPMsg_Redraw, 0, nullptr);
    TKPToolWindow::closeEvent(e);
}

bool TForm_SpeakerPositions::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched != FGridViewport) return TKPToolWindow::eventFilter(aWatched, aEvent);
    switch (aEvent->type()) {
    case QEvent::Show:
        // filled while hidden: fitted once the columns have their widths
        QTimer::singleShot(0, this, [this] { FitPosWindowToNames(*FGrid); });
        break;
    // Handles the left button on the first column; other presses go on to the grid unchanged.
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(aEvent);
        const QModelIndex index = FGrid->indexAt(m->position().toPoint());
        if (m->button() != Qt::LeftButton || !index.isValid() || index.column() != pgc_Index) break;
        if ((m->modifiers() & Qt::ControlModifier) && (m->modifiers() & Qt::ShiftModifier)) {
            // An unselected row is selected first, so the drag includes the system under the
            // mouse. Returning true afterwards keeps the grid from treating the press as a change
            // of selection.
            if (!FGrid->selectionModel()->isRowSelected(index.row(), QModelIndex())) FGrid->selectRow(index.row());
            Start_SystemDrag();
            return true;
        }
        // Notes the start row and lets the press through, so the grid still selects the row; the
        // move itself happens on release.
        if (FMovingInList) FMoveFrom = index.row();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(aEvent);
        // The start row is copied and cleared first, so each press leads to one move at most, even
        // if the release ends nowhere.
        const int32_t from = FMoveFrom;
        FMoveFrom = -1;
        if (from >= 0 && FMovingInList) {
            // Only the height counts, so the button may be released over another column. Below the
            // last row rowAt gives -1 and nothing moves.
            const int row = FGrid->rowAt(m->position().toPoint().y());
            if (row >= 0 && row != from) Move_Row(from, row);
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases. Returning
        // true keeps the table's own drop handling from overruling the answer.
        auto* d = static_cast<QDragMoveEvent*>(aEvent);
        if (IsPrototypeDragObj(DragSourceOf(d->mimeData()))) {
            d->acceptProposedAction();
        } else {
            d->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(aEvent);
        // The action is accepted when DropSource has passed a prototype on; in either case the
        // grid does not see the drop.
        if (DropSource(DragSourceOf(d->mimeData()))) d->acceptProposedAction();
        return true;
    }
    default: break;
    }
    return TKPToolWindow::eventFilter(aWatched, aEvent);
}
