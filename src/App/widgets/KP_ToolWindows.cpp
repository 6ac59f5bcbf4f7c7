/*
 * Puts three floating editors over the project's data: a table of speaker positions, a tree of
 * speaker zones and a tree of venue planes, next to a contour host that passes requests on to the
 * main object. Table and tree rows refer to project objects by bare pointer, so the row lookups
 * verify the pointer against the project. A user's edit runs from the cell's delegate into an
 * Apply method of the form, which changes the object, rewrites cells and posts a message to the
 * main window. FIsInternal is set around the forms' own writes so that the views' change signals
 * are not taken for user input.
 */
#include "KP_ToolWindows.h"

#include "KP_Exe.h"
#include "KP_Groups.h"
#include "KP_Main.h"
#include "KP_PositionsGrid.h"
#include "KP_System_Base.h"
#include "KP_ToolWindows_ResStr.h"
#include "KP_SpeakerPosGrid.h"
#include "KP_Prototype_Base.h"
#include "KP_VenuePlane_Audience_Form.h"
#include "KP_ZoneDialogs_Form.h"
#include "KP_ZoneDialogs_ResStr.h"
#include "Platform/SysColors.h"
#include "W_ProcsCanvas.h"
#include "W_ProcsForms.h"
#include "XG_Annot_Ctrls.h"
#include "Platform/DragObject.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueItemBase.h"
#include "KP_VenueItem_Group.h"
#include "Platform/WinMessages.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QDrag>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QToolButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// Help topics of the tool windows.
constexpr int32_t HelpSpeakerPositions = 5130;
constexpr int32_t HelpSpeakerZones = 5131;
constexpr int32_t HelpVenuePlanes = 6130;

// The object travels as a bare address in the message, and nothing here keeps it alive until the
// message is read. A null aItem goes out as 0, which the forms use when a change concerns no
// single object. Without a main window nothing is posted.
void PostToMain(uint32_t aMsg, WPARAM aWParam, const void* aItem)
{
    if (QObject* main = MainWindowObject()) PostMessage(main, aMsg, aWParam, reinterpret_cast<LPARAM>(aItem));
}

/// Drops the entries the predicate no longer accepts; true when one went.
template <class T, class Pred>
bool DropEntries(std::vector<T*>& aList, Pred aKeep)
{
    // remove_if moves the kept pointers to the front in their old order and returns where the
    // leftovers begin: with A, B, C and B refused the list starts A, C and end points at the third
    // place.
    const auto end = std::remove_if(aList.begin(), aList.end(), [&](T* p) { return !aKeep(p); });
    // Must be read before the erase, which invalidates end.
    const bool dropped = end != aList.end();
    // Shortens the list only; the objects behind the pointers are not deleted.
    aList.erase(end, aList.end());
    return dropped;
}

/// A count with "," between its groups of three digits.
QString GroupedCount(int64_t aCount)
{
    // Works from the right end so that earlier insertions do not shift later positions. For
    // 1234567 the loop inserts at 4 and then at 1, giving 1234,567 and then 1,234,567; up to three
    // digits nothing is inserted. A minus sign would count as a digit, so the count has to be zero
    // or more.
    QString digits = QString::number(aCount);
    for (int i = int(digits.size()) - 3; i > 0; i -= 3) digits.insert(i, QLatin1Char(','));
    return digits;
}

} // namespace

// ================================================================ tool window

TKPToolWindow::TKPToolWindow(QWidget* aOwner, const QString& aCaption, int32_t aHelpContext)
    : TForm_HelpBaseT<QWidget>(aOwner, Qt::Tool)
{
    setWindowTitle(aCaption);
    Set_HelpContext(aHelpContext);
}

void TKPToolWindow::Show_Window()
{
    // The three placements exclude each other and run until one has been done: centred on the
    // owner, at the anchor, or near the owner. Afterwards FPlaced stays true, so a window the user
    // has moved reopens where it was left. With an owner frame centred at (500, 400) and a 300 by
    // 200 window, the corner asked for is (350, 300).
    if (!FPlaced && FPlaceCentred && parentWidget()) {
        const QRect owner = parentWidget()->window()->frameGeometry();
        const QSize size = frameGeometry().size();
        PlaceFormOnWorkArea(owner.center() - QPoint(size.width() / 2, size.height() / 2), this, false);
        FPlaced = true;
    } else if (!FPlaced && FPlaceAnchor) {
        // over the desktop, clear of the owner's tool bar
        PlaceFormAtClientPoint(FPlaceAnchor, this, 12, 12);
        FPlaced = true;
    } else if (!FPlaced && parentWidget()) {
        PlaceFormNearControl(parentWidget(), this, 0);
        FPlaced = true;
    }
    // The call may find the window already open behind others, so it is raised and activated as
    // well as shown.
    show();
    raise();
    activateWindow();
}

// ================================================================ venue contours

const TKPContourParamRec& TKPVenueContoursDocHost::ContourParam() const { return FMain.Get_ContourParam(); }

bool TKPVenueContoursDocHost::HasVenue() const { return FMain.Has_Venue(); }

bool TKPVenueContoursDocHost::HasContourValues() const { return FMain.Get_Venue().Has_ContourValues(); }

// Adds up the element estimates of the venue's items for the given edge length and compares the
// sum with the limit. The estimate builds no mesh, so a refusal costs little; the message names
// the length, the estimated count and the limit.
bool TKPVenueContoursDocHost::CheckMeshSize(double aEdgeLength) const
{
    // refused before anything is touched: the map shown stays
    const auto& items = FMain.Get_Venue().Get_VenueItems();
    int64_t n = 0;
    for (int32_t i = 0; i < items.Count(); ++i) {
        const int64_t m = items.Get(i)->Estimate_ContourMesh(aEdgeLength);
        // Saturating addition: when m is larger than the room left above n, the sum sticks at
        // INT64_MAX instead of overflowing. With n = 5 and m = INT64_MAX the room is INT64_MAX -
        // 5, so n becomes INT64_MAX and the check below refuses it.
        n = m > INT64_MAX - n ? INT64_MAX : n + m;
    }
    // A sum exactly at the limit still passes.
    if (n <= MaxContourMeshElements) return true;
    MsgDlgErrorFmt(ResStr(ToolWindowsStr::SContoursMeshTooFine),
                   {LengthToStr(aEdgeLength, true), GroupedCount(n), GroupedCount(MaxContourMeshElements)});
    return false;
}

// Answers 0 for "nothing typed". The project stores just one length, so a typed value equal to the
// standard length cannot be told from an untyped one and also reads as 0. Set_TypedEdgeLength is
// the inverse: it turns 0 or less back into the standard length.
double TKPVenueContoursDocHost::TypedEdgeLength() const
{
    const double typed = FMain.Get_ContourParamEx().EdgeLength;
    return typed > 0 && typed != DefaultContourEdgeLength() ? typed : 0;
}

void TKPVenueContoursDocHost::Set_TypedEdgeLength(double aEdgeLength)
{
    // the project keeps the standard length when none was typed
    FMain.Get_ContourParamEx().EdgeLength = aEdgeLength > 0 ? aEdgeLength : DefaultContourEdgeLength();
}

void TKPVenueContoursDocHost::Start(const TKPContourParamRec& aParam) { FMain.Execute_VenueContour_Start(aParam); }

void TKPVenueContoursDocHost::Stop() { FMain.Execute_VenueContour_Stop(); }

void TKPVenueContoursDocHost::TransparencyChange(double aAlpha) { FMain.ContourTransparency_Change(aAlpha); }

// ================================================================ speaker positions

namespace {

constexpr int PosRowHeight = 21;
constexpr int PosHeaderHeight = 58;
constexpr int PosIndexWidth = 48;

/// Widens the shown window, as far as its screen allows, where the names'
/// column (which takes what the others leave) would cut a name.
void FitPosWindowToNames(QTableWidget& aGrid)
{
    // A hidden window is left alone; the viewport's Show event runs this function again once the
    // columns have real widths.
    QWidget* w = aGrid.window();
    if (!w->isVisible()) return;
    // The cast to the base class is needed because QTableView makes sizeHintForColumn protected
    // while QAbstractItemView has it public. A name needing 210 pixels in a column of 173 gives 37
    // missing.
    const int missing = static_cast<const QAbstractItemView&>(aGrid).sizeHintForColumn(pgc_Name) - aGrid.columnWidth(pgc_Name);
    const QScreen* screen = w->screen();
    if (missing <= 0 || screen == nullptr) return;
    // The growth is capped by the free width of the screen: with 37 missing, 1920 available and a
    // frame 1900 wide, the window grows by 20. A window already as wide as the screen gives zero
    // or less and stays as it is.
    const int grow = std::min(missing, screen->availableGeometry().width() - w->frameGeometry().width());
    if (grow > 0) w->resize(w->width() + grow, w->height());
}

/// The first column as wide as its longest label (number and product), at
/// least its initial width: every label reads whole.
void FitPosIndexColumn(QTableWidget& aGrid)
{
    // The old width is kept for the comparison at the end, since the two calls that follow change
    // it.
    const int before = aGrid.columnWidth(pgc_Index);
    aGrid.resizeColumnToContents(pgc_Index);
    // Short labels would shrink the column below its initial width, so the width is brought back
    // up to PosIndexWidth here.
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
    // Two ranges are at work: the wide one given to setRange lets nearly any number be typed,
    // while FRange limits the spin buttons in stepBy. The product's limits on typed text are left
    // to Check_CellText.
    TKPPosSpinEdit(QWidget* aParent, const TMinMaxRec& aRange, double aStep) : QDoubleSpinBox(aParent), FRange(aRange)
    {
        // The C locale fixes the decimal point whatever the system's regional settings are.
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
        // Replaces the base class's stepping, which would keep to the wide typing range. The step
        // starts from the current value, even if that was typed outside FRange.
        double v = value() + aSteps * singleStep();
        // With a range of 0 to 10, a step of 0.5 and 9.8 in the editor, one step up gives 10.3 and
        // is cut to 10. The inner max keeps the upper bound from falling below the lower one, for
        // which std::clamp is undefined.
        v = std::clamp(v, FRange.min, std::max(FRange.min, FRange.max));
        setValue(v);
        selectAll();
        // Passes the value on while the editor is still open, so the system follows the buttons
        // step by step instead of waiting for the commit.
        if (OnStep) OnStep(v);
    }
    // Shows two decimals in the table's own number format, although the box keeps up to six.
    QString textFromValue(double aValue) const override { return ZahlToStrDigits(aValue, 2, false); }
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

    // Returns null for cells that may not be edited, in which case the view opens no editor. The
    // mute column has no branch here because it works through its check box.
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& aIndex) const override
    {
        const int32_t row = aIndex.row();
        const int32_t col = aIndex.column();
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
            // The list holds the strings just filled into strs, and Apply_ZoneIndex fills such a
            // list again to turn the index back into a zone. Without zones the combo stays empty
            // with index -1.
            combo->setCurrentIndex(FForm.Zones() ? FForm.Zones()->GroupComboIndexOf(GroupIDOf(*s), strs) : -1);
            editor = combo;
        } else if (col >= pgc_X && col <= pgc_DelayDistance) {
            auto* spin = new TKPPosSpinEdit(aParent, PosCellSpinRange(*s, col), PosCellSpinStep(col));
            // The callback lives in the editor, so it holds the form through a QPointer and does
            // nothing once the form has been destroyed.
            QPointer<TForm_SpeakerPositions> form(&FForm);
            spin->OnStep = [form, row, col](double aValue) {
                if (form) form->Apply_CellSpin(row, col, aValue);
            };
            editor = spin;
        }
        if (editor) {
            // The event filter gets the editor but no model index, so row and column are stored on
            // the editor for Accepts to read back.
            editor->setProperty("PosRow", row);
            editor->setProperty("PosColumn", col);
        }
        return editor;
    }
    // A zone combo matches neither branch, since createEditor has already set its index. A cell
    // text that does not parse as a number leaves the spin box at its starting value.
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QString text = aIndex.data(Qt::DisplayRole).toString();
        if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) {
            edit->setText(text);
        } else if (auto* spin = dynamic_cast<TKPPosSpinEdit*>(aEditor)) {
            double v = 0;
            if (TryStrToZahl(text, v)) spin->setValue(v);
            spin->selectAll();
        }
    }
    // Routes each kind of editor to its method on the form instead of writing into the model. The
    // form changes the system and then sets the cell's text itself.
    void setModelData(QWidget* aEditor, QAbstractItemModel*, const QModelIndex& aIndex) const override
    {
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
        aEditor->setGeometry(aOption.rect);
    }

protected:
    bool eventFilter(QObject* aObject, QEvent* aEvent) override
    {
        // TKPPosSpinEdit has no Q_OBJECT macro, so it is recognised by dynamic_cast; qobject_cast
        // needs the macro.
        auto* spin = dynamic_cast<TKPPosSpinEdit*>(aObject);
        if (spin && aEvent->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(aEvent)->key();
            // A refused number swallows the key, so the editor stays open on its cell. An accepted
            // one falls through to the base delegate, which commits and closes.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab)
                if (!Accepts(*spin)) return true;
        } else if (spin && aEvent->type() == QEvent::FocusOut && !spin->isAncestorOf(QApplication::focusWidget())) {
            // the focus going to another window (the error box among them) is no leaving of the cell
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(aEvent)->reason();
            // Returning false skips the base delegate's handling of the focus loss, which would
            // commit and close the editor, but still lets the editor see the event.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || FChecking) return false;
            if (!Accepts(*spin)) return true;
        }
        return QStyledItemDelegate::eventFilter(aObject, aEvent);
    }

private:
    static int64_t GroupIDOf(const TKPSystemBase& aSystem)
    {
        const TELIDObj* id = aSystem.Get_GroupID();
        return id ? id->ID : 0;
    }
    /// The editor's text passes the column's check; else its message shows
    /// and the editor stays.
    bool Accepts(TKPPosSpinEdit& aSpin) const
    {
        // Row and column come from the properties that createEditor set on the editor.
        const QString error = FForm.Check_CellText(aSpin.property("PosRow").toInt(), aSpin.property("PosColumn").toInt(),
                                                   aSpin.text());
        if (error.isEmpty()) return true;
        // Opening the error box takes the focus away from the editor. The flag makes eventFilter
        // pass over that focus loss; without it the same text would be checked again and a second
        // box opened.
        FChecking = true;
        MsgDlgError(error);
        FChecking = false;
        // The focus returns to the editor so that the refused text can be corrected at once.
        aSpin.setFocus();
        return false;
    }

    TForm_SpeakerPositions& FForm;
    mutable bool FChecking = false;   ///< the error box is up
};

/// The table, able to end an edit as leaving its editor does.
class TKPPosGrid : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    bool Editing() const { return state() == QAbstractItemView::EditingState; }
    // Called before the form rewrites rows or acts on the systems, so that typed text is neither
    // lost nor written to a changed row. The editor is found by climbing from the focused widget
    // to the direct child of the viewport; if the focus is elsewhere, nothing is ended.
    void EndEdit()
    {
        if (state() != QAbstractItemView::EditingState) return;
        QWidget* editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
        if (!editor) return;
        // The commit has to come first: it runs the delegate's setModelData on the editor, which
        // closeEditor then gives up.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

/// The headings as the program sets them, with the words of a heading
/// wider than its column on lines of their own.
void SetPosGridHeadings(QTableWidget& aGrid)
{
    // Starts again from the plain headings each time, so that words broken onto lines for an
    // earlier width do not remain.
    SetPositionsGridHeaders(aGrid);
    const QFontMetrics fm(aGrid.horizontalHeader()->font());
    for (int c = 0; c < aGrid.columnCount(); ++c) {
        QTableWidgetItem* item = aGrid.horizontalHeaderItem(c);
        if (!item) continue;
        QStringList lines = item->text().split(QLatin1Char('\n'));
        // Only the first line is tested, against the column width less 8 pixels. A heading of two
        // words over a unit line, such as "aa bb" over "cc", becomes the three lines aa, bb and cc
        // when its first line is too wide.
        if (lines.isEmpty() || fm.horizontalAdvance(lines[0]) <= aGrid.horizontalHeader()->sectionSize(c) - 8) continue;
        lines[0] = lines[0].split(QLatin1Char(' '), Qt::SkipEmptyParts).join(QLatin1Char('\n'));
        item->setText(lines.join(QLatin1Char('\n')));
    }
}

QPushButton* PosButton(QWidget* aParent, const char* aText, const char* aName)
{
    auto* b = new QPushButton(ResStr(aText), aParent);
    b->setObjectName(QLatin1String(aName));
    // Keeps Return from triggering the button as an automatic default.
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Any delay type of the program other than distance is taken as time, so FDelayInput holds one of
// just two values.
TForm_SpeakerPositions::TForm_SpeakerPositions(QWidget* aOwner, TKPMain& aMain)
    : TKPToolWindow(aOwner, ResStr(ToolWindowsStr::SSpeakerPositionsCaption), HelpSpeakerPositions), FMain(aMain),
      FDelayInput(DelaySpecType == dsp_Distance ? dsp_Distance : dsp_Time)
{
    setObjectName(QStringLiteral("Form_SpeakerPositions"));
    Build_Controls();
    resize(1011, 396);
}

TForm_SpeakerPositions::~TForm_SpeakerPositions() = default;

// Builds the table, the button panel, the context menu and the connections, in that order. The
// signals are connected last, so the values set while building do not reach the handlers.
void TForm_SpeakerPositions::Build_Controls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    FGrid = new TKPPosGrid(this);
    FGrid->setObjectName(QStringLiteral("Grid_Positions"));
    // CurrentChanged makes an editor open as soon as the current cell moves; createEditor still
    // refuses the cells that may not be edited.
    FGrid->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::SelectedClicked |
                           QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    FGrid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FGrid->verticalHeader()->hide();
    FGrid->verticalHeader()->setDefaultSectionSize(PosRowHeight);
    FGrid->setItemDelegate(new TKPPosGridDelegate(*this));
    // The sections have to exist before resizeSection can give them widths, so the headings are
    // set here and again further down, where the wrapping compares them with the final widths.
    SetPositionsGridHeaders(*FGrid);
    QHeaderView* header = FGrid->horizontalHeader();
    header->setFixedHeight(PosHeaderHeight);
    header->setDefaultAlignment(Qt::AlignCenter);
    header->resizeSection(pgc_Index, PosIndexWidth);
    header->resizeSection(pgc_Name, 173);
    for (int32_t c = pgc_X; c <= pgc_DelayDistance; ++c) header->resizeSection(c, 80);
    header->resizeSection(pgc_Mute, 63);
    header->resizeSection(pgc_Zone, 61);
    // The name column takes whatever width the others leave, which is why FitPosWindowToNames
    // enlarges the window and not the column.
    header->setSectionResizeMode(pgc_Name, QHeaderView::Stretch);
    SetPosGridHeadings(*FGrid);
    FGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    FGridViewport = FGrid->viewport();
    // Mouse and drag events of an item view arrive at its viewport, not at the view, so the filter
    // is installed there.
    FGridViewport->installEventFilter(this);
    FGrid->viewport()->setAcceptDrops(true);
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
    // Using the menu as the receiver ties each connection to the menu's life.
    const auto addAction = [menu](const char* aText, auto aSlot) {
        QAction* a = menu->addAction(ResStr(aText));
        QObject::connect(a, &QAction::triggered, menu, aSlot);
        return a;
    };
    addAction(ToolWindowsStr::SPosMenuZone, [this] { ChooseZone(); });
    addAction(ToolWindowsStr::SPosMenuRenumber, [this] { Renumber(); });
    addAction(ToolWindowsStr::SPosMenuEdit, [this] {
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

    connect(FGrid, &QTableWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& aPos) { menu->popup(FGrid->viewport()->mapToGlobal(aPos)); });
    connect(FGrid, &QTableWidget::itemSelectionChanged, this, [this] { Grid_SelectionChanged(); });
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* aItem) { Grid_ItemChanged(aItem); });
    connect(FGrid, &QTableWidget::cellDoubleClicked, this, [this](int aRow, int aColumn) { Cell_DoubleClick(aRow, aColumn); });
    // Recolours the row that the current cell has left. The bounds check covers -1, sent when
    // there was no current cell, and a row number beyond the list when the table is being
    // shortened.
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
    // Switching the pair fires toggled on both buttons, so only the one going on acts. FIsInternal
    // keeps setChecked inside Set_DelayInput from starting the change again.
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

// Null means either a row outside the list or a system the project no longer has, so callers must
// test the result. Rows and FSystems run in parallel: table row 3 is FSystems[3].
TKPSystemBase* TForm_SpeakerPositions::SystemOfRow(int32_t aRow) const
{
    if (aRow < 0 || aRow >= static_cast<int32_t>(FSystems.size())) return nullptr;
    TKPSystemBase* s = FSystems[static_cast<size_t>(aRow)];
    return FMain.VerifySystem(s) ? s : nullptr;
}

void TForm_SpeakerPositions::EndEdit() { static_cast<TKPPosGrid*>(FGrid)->EndEdit(); }

bool TForm_SpeakerPositions::IsEditing() const { return static_cast<const TKPPosGrid*>(FGrid)->Editing(); }

// A null system stands for a change that concerns several systems or none.
void TForm_SpeakerPositions::PostChanged(TKPParamChangeTypes aKind, const TKPSystemBase* aSystem)
{
    PostToMain(KPMsg_PosFormSpeakerChanged, aKind, aSystem);
}

// Takes over the pointers in the given order, which becomes the row order; Update_Systems then
// drops those the project does not know.
void TForm_SpeakerPositions::Set_Systems(const TList& aSystems)
{
    FSystems.clear();
    for (int32_t i = 0; i < aSystems.Count(); ++i) FSystems.push_back(aSystems.Get<TKPSystemBase>(i));
    Update_Systems();
}

// A system already listed keeps its row. The table is rewritten in both cases, so calling this
// twice for one system adds no second row.
void TForm_SpeakerPositions::Add_System(TKPSystemBase& aSystem)
{
    if (std::find(FSystems.begin(), FSystems.end(), &aSystem) == FSystems.end()) FSystems.push_back(&aSystem);
    Update_Systems();
}

// Rewrites a single row without touching the others. The system is verified first, as Write_Row
// uses the pointer unchecked.
void TForm_SpeakerPositions::Update_System(TKPSystemBase& aSystem)
{
    if (!FMain.VerifySystem(&aSystem)) return;
    const auto it = std::find(FSystems.begin(), FSystems.end(), &aSystem);
    if (it == FSystems.end()) {
        // a system the grid has not seen yet gets its row
        Add_System(aSystem);
        return;
    }
    FIsInternal = true;
    Write_Row(static_cast<int32_t>(it - FSystems.begin()), true);
    FitPosIndexColumn(*FGrid);
    FIsInternal = false;
}

// Stale pointers are dropped first because Write_Row dereferences every entry it is given. The
// flag is cleared before Set_Selection, which sets and clears it on its own; it is a plain bool
// and does not nest.
void TForm_SpeakerPositions::Update_Systems()
{
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    FGrid->setUpdatesEnabled(false);
    SetPosGridHeadings(*FGrid);
    FGrid->setRowCount(static_cast<int>(FSystems.size()));
    for (int32_t r = 0; r < FGrid->rowCount(); ++r) Write_Row(r, true);
    FitPosIndexColumn(*FGrid);
    FGrid->setUpdatesEnabled(true);
    FIsInternal = false;
    Set_Selection();
}

// Needs a valid row with a live system, and FIsInternal set by the caller, since setting texts and
// check marks fires itemChanged. The row number is also stored in the system's tag, so a change of
// order has to rewrite the rows it shifts.
void TForm_SpeakerPositions::Write_Row(int32_t aRow, bool aWithIndex)
{
    TKPSystemBase* s = FSystems[static_cast<size_t>(aRow)];
    s->Set_Tag(aRow);
    const auto cell = [this, aRow](int32_t aColumn) {
        QTableWidgetItem* item = FGrid->item(aRow, aColumn);
        // Cells are created on first use and reused later.
        if (!item) {
            item = new QTableWidgetItem;
            FGrid->setItem(aRow, aColumn, item);
        }
        return item;
    };
    for (int32_t c = pgc_Index; c <= pgc_Zone; ++c) {
        // Without aWithIndex an existing first cell is skipped, flags included, so the number
        // shown survives a move of rows. A cell that does not exist yet is still written.
        if (c == pgc_Index && !aWithIndex && FGrid->item(aRow, c)) continue;
        QTableWidgetItem* item = cell(c);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (c == pgc_Mute) {
            flags |= Qt::ItemIsUserCheckable;
            item->setCheckState(s->Get_IsSystemMute() ? Qt::Checked : Qt::Unchecked);
        } else {
            item->setText(PosCellText(*s, aRow, c, FDelayInput, FZones));
            // a text too wide for its cell shows as the hint
            if (c == pgc_Index || c == pgc_Name || c == pgc_Zone) item->setToolTip(item->text());
            // The flag only lets the view ask for an editor; CellEditable then decides by system,
            // column and delay input.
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

// Carries the selection from the systems into the table, the opposite way to
// Grid_SelectionChanged.
void TForm_SpeakerPositions::Set_Selection()
{
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    // A row count that differs from the list means the rows no longer match the systems.
    // Update_Systems rewrites them and calls this method again; the counts are equal by then, so
    // the mutual call ends.
    if (FGrid->rowCount() != static_cast<int>(FSystems.size())) {
        Update_Systems();
        return;
    }
    FIsInternal = true;
    QItemSelection sel;
    for (int32_t r = 0; r < FGrid->rowCount(); ++r)
        if (FSystems[static_cast<size_t>(r)]->Get_IsSelected())
            sel.select(FGrid->model()->index(r, 0), FGrid->model()->index(r, PositionsGridColumns - 1));
    // One call with the collected rows replaces the old selection, so selected rows do not clear
    // each other as they would if set one by one.
    FGrid->selectionModel()->select(sel, QItemSelectionModel::ClearAndSelect);
    FIsInternal = false;
}

// The table is rebuilt only if an entry went, so a call with nothing to remove leaves an open
// editor and the selection alone.
void TForm_SpeakerPositions::Remove_NonExistingSystems()
{
    if (DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); })) Update_Systems();
}

// Goes by the list handed in, so systems can leave the table whether or not the project still
// knows them.
void TForm_SpeakerPositions::Remove_Items(const TList& aItems)
{
    if (DropEntries(FSystems, [&aItems](TKPSystemBase* s) { return !aItems.Contains(s); })) Update_Systems();
}

void TForm_SpeakerPositions::NewProject()
{
    // The edit ends while FSystems still maps rows to systems; after the clear its commit would
    // find no system.
    EndEdit();
    FSystems.clear();
    FIsInternal = true;
    FGrid->setRowCount(0);
    SetPosGridHeadings(*FGrid);
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Headings() { SetPosGridHeadings(*FGrid); }

// Refreshes attenuation, both delays and the mute box, leaving the other cells as they are.
void TForm_SpeakerPositions::ElectronicsChanged()
{
    // Has to run before the flag is set: the commit goes through Apply_CellText, which leaves
    // FIsInternal false, and the writes below would then be taken for user input.
    EndEdit();
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        // A row whose system is gone or whose cells have not been made yet is skipped.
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
    // Ended ahead of the flag, because the commit of a name clears FIsInternal when it is done.
    EndEdit();
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (TKPSystemBase* s = SystemOfRow(r); s && FGrid->item(r, pgc_Name)) FGrid->item(r, pgc_Name)->setText(s->Get_NameStr());
    FIsInternal = false;
}

void TForm_SpeakerPositions::Update_Groups()
{
    // The open editor may be a zone combo, whose choice is applied here before the column is
    // written again.
    EndEdit();
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (TKPSystemBase* s = SystemOfRow(r); s && FGrid->item(r, pgc_Zone))
            FGrid->item(r, pgc_Zone)->setText(PosCellText(*s, r, pgc_Zone, FDelayInput, FZones));
    FIsInternal = false;
}

// Adds to aList without clearing it, in row order and without systems the project has dropped.
void TForm_SpeakerPositions::Get_SelSystems(TList& aList) const
{
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (FGrid->selectionModel()->isRowSelected(r, QModelIndex()))
            if (TKPSystemBase* s = SystemOfRow(r)) aList.Add(s);
}

// Writes the table's selection into the systems. Rows that are not selected are written too, so a
// system loses its mark when its row is deselected.
void TForm_SpeakerPositions::Grid_SelectionChanged()
{
    if (FIsInternal) return;
    TKPSystemBase* only = nullptr;
    int32_t count = 0;
    for (int32_t r = 0; r < FGrid->rowCount(); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        if (!s) continue;
        const bool sel = FGrid->selectionModel()->isRowSelected(r, QModelIndex());
        s->Set_IsSelected(sel);
        if (sel) {
            only = s;
            ++count;
            Write_RowColors(r);
        }
    }
    // The message names a system only for a single selection: one selected row sends that system,
    // none or three send null.
    PostChanged(pfc_Selection, count == 1 ? only : nullptr);
}

bool TForm_SpeakerPositions::CellEditable(int32_t aRow, int32_t aColumn) const
{
    const TKPSystemBase* s = SystemOfRow(aRow);
    return s && PosCellEditable(*s, aColumn, FDelayInput);
}

// An empty result means accepted. A row without a valid system also gives one, so an editor on it
// can be left.
QString TForm_SpeakerPositions::Check_CellText(int32_t aRow, int32_t aColumn, const QString& aText) const
{
    const TKPSystemBase* s = SystemOfRow(aRow);
    return s ? PosCellCheck(*s, aColumn, aText) : QString();
}

// Returns true when the text was accepted, even if nothing changed, and false when the cell is
// locked, its system is gone or the number was refused.
bool TForm_SpeakerPositions::Apply_CellText(int32_t aRow, int32_t aColumn, const QString& aText)
{
    TKPSystemBase* s = SystemOfRow(aRow);
    if (!s || !PosCellEditable(*s, aColumn, FDelayInput)) return false;
    const QString text = aText.trimmed();
    QTableWidgetItem* item = FGrid->item(aRow, aColumn);
    if (aColumn == pgc_Name) {
        FIsInternal = true;
        // The trimmed text goes into the cell before the comparison, so blanks typed around an
        // unchanged name disappear from view without a message being posted.
        if (item) item->setText(text);
        FIsInternal = false;
        if (text == s->Get_NameStr()) return true;
        s->Set_NameStr(text);
        PostChanged(pfc_Name, s);
        return true;
    }
    const QString error = PosCellCheck(*s, aColumn, text);
    if (!error.isEmpty()) {
        MsgDlgError(error);
        return false;
    }
    double v = 0;
    // A text that passed the check but is no number, such as one the check lets through as blank,
    // changes nothing and counts as accepted.
    if (!TryStrToZahl(text, v)) return true;
    const bool changed = PosCellApplyValue(*s, aColumn, v, true);
    FIsInternal = true;
    if (item) item->setText(ZahlToStrDigits(v, 2, false));
    // A system holds its delay as time and as distance, so an edit of one column makes the other
    // out of date: after a change in pgc_DelayTime the cell in pgc_DelayDistance is written anew.
    if (changed && aColumn >= pgc_DelayTime && aColumn <= pgc_DelayDistance) {
        const int32_t other = aColumn == pgc_DelayTime ? pgc_DelayDistance : pgc_DelayTime;
        if (QTableWidgetItem* o = FGrid->item(aRow, other)) o->setText(PosCellText(*s, aRow, other, FDelayInput, FZones));
    }
    FIsInternal = false;
    if (changed) PostChanged(PosColumnChangeType(aColumn), s);
    return true;
}

// Takes a step of the spin buttons while the editor is open. The edited cell itself is not
// written, since the editor covers it; its text follows when the edit is committed through
// Apply_CellText.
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
    // Posted for each step, so the main window can follow the buttons while they are held.
    PostChanged(PosColumnChangeType(aColumn), s);
}

// The index counts in a freshly filled list, so it has to be used before the zones change. An
// index that belongs to no zone takes the system out of its zone.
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
        s->Reset_Group();
    }
    FIsInternal = true;
    if (QTableWidgetItem* item = FGrid->item(aRow, pgc_Zone)) item->setText(FZones->SpeakerToGroupStr(s));
    FIsInternal = false;
    PostChanged(pfc_SpeakerInGroup, s);
}

// Only the mute box is handled here; text edits arrive through the delegate.
void TForm_SpeakerPositions::Grid_ItemChanged(QTableWidgetItem* aItem)
{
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
    // Nothing is posted when the box already agrees with the system, as when itemChanged fires for
    // something other than the check mark.
    if (mute == s->Get_IsSystemMute()) return;
    s->Set_IsSystemMute(mute);
    PostChanged(pfc_Electronics, s);
}

// The double click's meaning depends on the column: the first asks for the edit dialog of that
// system, the delay column not in use makes its type the input type, and the zone column opens the
// zones window.
void TForm_SpeakerPositions::Cell_DoubleClick(int32_t aRow, int32_t aColumn)
{
    TKPSystemBase* s = SystemOfRow(aRow);
    if (!s) return;
    if (aColumn == pgc_Index) {
        EndEdit();
        PostToMain(KPMsg_EditRequest, 1, s);
    } else if (aColumn == PosGridOtherDelayColumn(FDelayInput)) {
        Set_DelayInput(aColumn == pgc_DelayDistance ? dsp_Distance : dsp_Time);
    } else if (aColumn == pgc_Zone) {
        if (OnShowZones) OnShowZones();
    }
}

// Changes the input type of the whole table: the listed systems, the radio buttons and the
// program-wide setting move together. The edit is ended under the old type, because FDelayInput
// decides which delay column may be applied.
void TForm_SpeakerPositions::Set_DelayInput(TKPDelaySpecTypes aType)
{
    if (!SystemChangeAllowed()) {
        // the radio group keeps showing the type the systems have
        FIsInternal = true;
        (FDelayInput == dsp_Distance ? FRadio_Distance : FRadio_Time)->setChecked(true);
        FIsInternal = false;
        return;
    }
    EndEdit();
    FIsInternal = true;
    (aType == dsp_Distance ? FRadio_Distance : FRadio_Time)->setChecked(true);
    FDelayInput = aType;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r) {
        TKPSystemBase* s = SystemOfRow(r);
        if (!s) continue;
        // The record is read for the new type before the system's own type changes, then stored
        // with the type set in both places.
        TKPElectronicsRec e = PosGridElectronics(*s, aType);
        e.DelaySpecType = aType;
        s->Set_Electronics(e);
        s->Set_DelaySpecType(aType);
    }
    // The zones window reads this setting in InputDelayColumn, so its editable delay column
    // follows the choice made here.
    DelaySpecType = aType;
    FIsInternal = false;
    // Called after the flag is cleared, since it sets and clears the flag itself. The rows need
    // writing again because the colours and the delay texts depend on FDelayInput.
    Update_Systems();
    PostChanged(pfc_DelaySpec, nullptr);
}

// Treats the listed systems in one go and posts a single message with a null system instead of one
// per row. With the flag set, ticking the boxes does not run Grid_ItemChanged for each.
void TForm_SpeakerPositions::MuteAll(bool aMute)
{
    if (!SystemChangeAllowed()) return;
    EndEdit();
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

// Writes the first column anew from the present row positions, which Move_Row leaves untouched. No
// system is changed, so nothing is posted.
void TForm_SpeakerPositions::Renumber()
{
    FIsInternal = true;
    for (int32_t r = 0; r < static_cast<int32_t>(FSystems.size()); ++r)
        if (TKPSystemBase* s = SystemOfRow(r); s && FGrid->item(r, pgc_Index))
            FGrid->item(r, pgc_Index)->setText(PosCellText(*s, r, pgc_Index, FDelayInput, FZones));
    FitPosIndexColumn(*FGrid);
    FIsInternal = false;
}

// Assigns the selected systems to a zone picked in a dialog. The dialog opens on the zone of the
// first selected system, with 0 standing for none.
void TForm_SpeakerPositions::ChooseZone()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    TList sel;
    Get_SelSystems(sel);
    if (sel.Count() == 0) return;
    TForm_EditGroups dialog(parentWidget() ? parentWidget() : this, *FZones);
    const TELIDObj* first = sel.Get<TKPSystemBase>(0)->Get_GroupID();
    dialog.Set_Param(first ? first->ID : 0);
    // exec runs its own event loop, so a map may have been started while the dialog was up;
    // permission is asked a second time before anything is written.
    if (dialog.exec() != QDialog::Accepted || !SystemChangeAllowed()) return;
    const int64_t id = dialog.Get_Param();
    for (int32_t i = 0; i < sel.Count(); ++i) {
        auto* s = sel.Get<TKPSystemBase>(i);
        // An id above 0 names a zone; any other result takes the systems out of their zones.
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

// A started row move is dropped whichever way the mode goes. The setChecked at the end may come
// back here through toggled, but Qt emits that only on a change, so it happens at most once.
void TForm_SpeakerPositions::Set_MovingInList(bool aOn)
{
    FMovingInList = aOn;
    FMoveFrom = -1;
    FCheck_Moving->setChecked(aOn);
}

// Moves one system to another place in the list and rewrites the rows. Returns false, with nothing
// changed, when moving is off, a row is out of range or both rows are the same.
bool TForm_SpeakerPositions::Move_Row(int32_t aFrom, int32_t aTo)
{
    const int32_t n = static_cast<int32_t>(FSystems.size());
    if (!FMovingInList || aFrom < 0 || aFrom >= n || aTo < 0 || aTo >= n || aFrom == aTo) return false;
    EndEdit();
    // the first column keeps its numbers until "&Renum"
    std::vector<QString> index;
    for (int32_t r = 0; r < n; ++r) {
        const QTableWidgetItem* item = FGrid->item(r, pgc_Index);
        index.push_back(item ? item->text() : QString());
    }
    // After the erase the later entries have moved up by one, so inserting at aTo puts the system
    // exactly on that row: with A, B, C, D, moving row 0 to row 2 gives B, C, D and then B, C, A,
    // D. The number texts go through the same steps to stay with their systems.
    TKPSystemBase* moved = FSystems[static_cast<size_t>(aFrom)];
    const QString movedIndex = index[static_cast<size_t>(aFrom)];
    FSystems.erase(FSystems.begin() + aFrom);
    index.erase(index.begin() + aFrom);
    FSystems.insert(FSystems.begin() + aTo, moved);
    index.insert(index.begin() + aTo, movedIndex);
    FIsInternal = true;
    for (int32_t r = 0; r < n; ++r) {
        // Rows outside the moved span are written as well; this also renews the tag of every
        // system.
        Write_Row(r, false);
        FGrid->item(r, pgc_Index)->setText(index[static_cast<size_t>(r)]);
    }
    FIsInternal = false;
    // List, tags and cells are in their new order before the main window is told of the sorting.
    if (QObject* main = MainWindowObject()) SendMessage(main, KPMsg_PosFormSorted, 0, 0);
    Set_Selection();
    return true;
}

// The type test comes before the static_cast, which checks nothing by itself. A drag object
// without a prototype is refused, so the event is not accepted.
bool TForm_SpeakerPositions::DropSource(TObject* aSource)
{
    if (!IsPrototypeDragObj(aSource)) return false;
    auto* drag = static_cast<TKPDragObj_Prototype*>(aSource);
    if (!drag->FProtoType) return false;
    PostToMain(KPMsg_PrototypeDropped, 0, drag->FProtoType);
    return true;
}

// exec does not return until the drag has ended, and the mime data refers to the drag object in
// the meantime, so FDragObj_System is released only afterwards. An empty selection starts no drag.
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

// Typed text is applied before the window goes, and the main window is asked to redraw.
void TForm_SpeakerPositions::closeEvent(QCloseEvent* e)
{
    EndEdit();
    PostToMain(KPMsg_Redraw, 0, nullptr);
    TKPToolWindow::closeEvent(e);
}

// Handles what the table does not do on its own: dragging systems out, moving rows by the first
// column and taking dropped prototypes. Returning true keeps an event from the table; a break
// passes it on.
bool TForm_SpeakerPositions::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched != FGridViewport) return TKPToolWindow::eventFilter(aWatched, aEvent);
    switch (aEvent->type()) {
    case QEvent::Show:
        // filled while hidden: fitted once the columns have their widths
        QTimer::singleShot(0, this, [this] { FitPosWindowToNames(*FGrid); });
        break;
    case QEvent::MouseButtonPress: {
        auto* m = static_cast<QMouseEvent*>(aEvent);
        const QModelIndex index = FGrid->indexAt(m->position().toPoint());
        if (m->button() != Qt::LeftButton || !index.isValid() || index.column() != pgc_Index) break;
        // Ctrl and Shift together start the drag; returning true keeps the table from extending
        // its selection with the same click.
        if ((m->modifiers() & Qt::ControlModifier) && (m->modifiers() & Qt::ShiftModifier)) {
            // Pressing on a row outside the selection selects that row first, so the drag carries
            // what was pressed. A press inside the selection keeps all of it.
            if (!FGrid->selectionModel()->isRowSelected(index.row(), QModelIndex())) FGrid->selectRow(index.row());
            Start_SystemDrag();
            return true;
        }
        // The press is only remembered; the row moves on release. The event still reaches the
        // table, so the click selects as usual.
        if (FMovingInList) FMoveFrom = index.row();
        break;
    }
    case QEvent::MouseButtonRelease: {
        auto* m = static_cast<QMouseEvent*>(aEvent);
        const int32_t from = FMoveFrom;
        // Cleared before anything else so that a later release without a press cannot move a row.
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
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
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
        if (DropSource(DragSourceOf(d->mimeData()))) d->acceptProposedAction();
        // Consumed even when the source was refused, so that the table's own drop handling does
        // not run.
        return true;
    }
    default: break;
    }
    return TKPToolWindow::eventFilter(aWatched, aEvent);
}

// ================================================================ speaker zones

namespace {
// Both roles live in column 0 of a row. One holds the object's address as a number, the other
// tells whether that address is a speaker or a zone, so the second has to be read before the first
// is cast.
constexpr int ZonesObjectRole = Qt::UserRole;
constexpr int ZonesIsSystemRole = Qt::UserRole + 1;
/// The width at the right of a zone row's cell that opens its dialog.
constexpr int ZonesMarkerWidth = 17;

// The columns in which a zone row can set a value for its members at once. Of the two delay
// columns just the one in use counts, so the answer changes with the input type.
bool ZonesIsBulkColumn(int32_t aColumn, int32_t aInputDelay)
{
    return aColumn == gct_Color || aColumn == gct_Attenuation || aColumn == aInputDelay || aColumn == gct_Mute;
}

/// Paints the colour square of a speaker row and the drop-down marker of a
/// zone row's cells.
class TKPZoneTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TKPZoneTreeDelegate(TForm_SpeakerGroups& aForm) : QStyledItemDelegate(&aForm), FForm(aForm) {}

    void paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        // The cell is painted as usual first, so the marker or the square lies on top of its
        // background and selection.
        QStyledItemDelegate::paint(aPainter, aOption, aIndex);
        const QTreeWidgetItem* item = ItemOf(aIndex);
        if (!item) return;
        const int32_t col = aIndex.column();
        if (!item->data(0, ZonesIsSystemRole).toBool()) {
            if (col == gct_Name || !ZonesIsBulkColumn(col, FForm.InputDelayColumn())) return;
            // the marker: a small arrow button at the right end of the cell
            QStyleOptionButton button;
            // A button of 15 by 15 pixels, centred in height: in a row 20 pixels high it starts 2
            // pixels below the top. The click test in the form's eventFilter uses ZonesMarkerWidth
            // and has to be kept in step with this size.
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
            // A system without a colour shows an empty cell.
            if (!s || s->Get_Color() == clNone) return;
            const QRect square(aOption.rect.left() + 4, aOption.rect.top() + (aOption.rect.height() - 13) / 2, 13, 13);
            aPainter->fillRect(square, ColorToQColor(s->Get_Color()));
            aPainter->setPen(Qt::black);
            // With a pen of one pixel drawRect covers one pixel more than the rectangle's width
            // and height, so it is made smaller by one to stay on the edge of the filled square.
            aPainter->drawRect(square.adjusted(0, 0, -1, -1));
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
        size.setHeight(std::max(size.height(), 20));
        return size;
    }
    // Zone rows get an editor for the name only, since CellEditable refuses their other columns;
    // those are set through Bulk_Edit.
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& aIndex) const override
    {
        const QTreeWidgetItem* item = ItemOf(aIndex);
        const int32_t col = aIndex.column();
        if (!item || !FForm.CellEditable(item, col)) return nullptr;
        if (col == gct_Name) return new QLineEdit(aParent);
        if (col == gct_Color) {
            auto* box = new TAnnotColorBox(aParent);
            box->SetDefaultColor(ResStr(ZoneDialogsStr::SColorNone), clNone);
            return box;
        }
        auto* edit = new TKTNEdit(aParent);
        // The value is typed as plain text with two decimals and read back with text() in
        // setModelData.
        edit->SetAA_Show_Buttons(false);
        edit->SetAA_Decimals(2);
        edit->Set_Range(0, col == gct_Attenuation ? 200 : 1e15);
        // A blank delay counts as zero, in line with Apply_Edit, which reads an empty delay as
        // "0". A blank attenuation is not given that meaning.
        edit->SetAA_BlankAsZero(col != gct_Attenuation);
        return edit;
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        const QTreeWidgetItem* item = ItemOf(aIndex);
        if (auto* box = dynamic_cast<TAnnotColorBox*>(aEditor)) {
            // The colour comes from the system and not from the cell, because the cell has no text
            // for it.
            if (const TKPSystemBase* s = FForm.SystemOfItem(item)) box->SetColor(s->Get_Color());
        } else if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) {
            edit->setText(aIndex.data(Qt::DisplayRole).toString());
            edit->selectAll();
        }
    }
    // The colour editor hands over an empty text and the text editors hand over colour 0;
    // Apply_Edit reads the argument that fits the column.
    void setModelData(QWidget* aEditor, QAbstractItemModel*, const QModelIndex& aIndex) const override
    {
        QTreeWidgetItem* item = ItemOf(aIndex);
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
    QTreeWidgetItem* ItemOf(const QModelIndex& aIndex) const
    {
        // Relies on the tree widget's own model keeping the item's address in its indexes, so it
        // must not be used with an index from a proxy model.
        return aIndex.isValid() ? static_cast<QTreeWidgetItem*>(aIndex.internalPointer()) : nullptr;
    }
    TForm_SpeakerGroups& FForm;
};

/// The tree, able to end an edit as leaving its editor does.
class TKPZoneTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    QTreeWidgetItem* ItemOfIndex(const QModelIndex& aIndex) const { return itemFromIndex(aIndex); }
    // Applies an open edit before the tree is changed. It climbs from the focused widget to the
    // child of the viewport that holds it, so an edit whose editor lacks the focus is left open.
    void EndEdit()
    {
        if (state() != QAbstractItemView::EditingState) return;
        QWidget* editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport()) editor = editor->parentWidget();
        if (!editor) return;
        // Committed before closing, as the value is read from the editor while it still exists.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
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
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    FTree->setRootIsDecorated(true);
    FTree->setUniformRowHeights(true);
    FTree->setAllColumnsShowFocus(false);
    FTree->header()->setFixedHeight(28);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTreeViewport = FTree->viewport();
    // Two filters are needed: clicks and drags arrive at the viewport, while keys and focus
    // changes arrive at the tree itself.
    FTreeViewport->installEventFilter(this);
    FTree->installEventFilter(this);
    FTree->viewport()->setAcceptDrops(true);
    FTree->setDragDropMode(QAbstractItemView::DropOnly);
    const int widths[6] = {285, 59, 100, 100, 96, 65};
    for (int c = 0; c < 6; ++c) FTree->header()->resizeSection(c, widths[c]);
    layout->addWidget(FTree, 1);

    auto* panel = new QHBoxLayout;
    auto* buttons = new QGridLayout;
    const auto button = [this](const char* aText, const char* aName) {
        auto* b = new QPushButton(ResStr(aText), this);
        b->setObjectName(QLatin1String(aName));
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
    // Starts hidden; Update_SpinFrame shows it while a zone row's value cell has the focus.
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
    connect(FTree, &QTreeWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& aPos) { menu->popup(FTree->viewport()->mapToGlobal(aPos)); });

    connect(FTree, &QTreeWidget::itemSelectionChanged, this, [this] { Tree_SelectionChanged(); });
    connect(FTree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* aItem, int aColumn) { Tree_ItemChanged(aItem, aColumn); });
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this] { Update_SpinFrame(); });
    // currentItemChanged tells of a new row only. A move to another column of the same row is
    // reported by the selection model, and the frame depends on the column too.
    connect(FTree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { Update_SpinFrame(); });
    connect(FTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* aItem, int) {
        // A double click on a zone row gives no system and is left to the tree, which opens or
        // closes the row.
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
    // Ctrl and Shift are read at the moment of the click: Ctrl makes the step ten times as large,
    // Shift asks for the flat-zero variant.
    connect(left, &QToolButton::clicked, this, [this] {
        const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
        Spin_Step(-1, m & Qt::ControlModifier, m & Qt::ShiftModifier);
    });
    connect(right, &QToolButton::clicked, this, [this] {
        const Qt::KeyboardModifiers m = QApplication::keyboardModifiers();
        Spin_Step(1, m & Qt::ControlModifier, m & Qt::ShiftModifier);
    });
    // Written last, and again by Invalidate_Tree, as one heading contains the length unit.
    Write_Headings();
}

void TForm_SpeakerGroups::Write_Headings()
{
    FTree->setHeaderLabels({ResStr(ToolWindowsStr::SZonesColumnName), ResStr(ToolWindowsStr::SZonesColumnColor),
                            ResStr(ToolWindowsStr::SZonesColumnAttenuation), ResStr(ToolWindowsStr::SZonesColumnDelayTime),
                            Format(ResStr(ToolWindowsStr::SZonesColumnDelayDistance), {LengthUnitSymbol(false)}),
                            ResStr(ToolWindowsStr::SZonesColumnMute)});
}

QWidget* TForm_SpeakerGroups::Control(const char* aName) const { return findChild<QWidget*>(QLatin1String(aName)); }

void TForm_SpeakerGroups::EndEdit() { static_cast<TKPZoneTree*>(FTree)->EndEdit(); }

void TForm_SpeakerGroups::PostChanged(TKPParamChangeTypes aKind, const TObject* aObject)
{
    PostToMain(KPMsg_GroupFormChanged, aKind, aObject);
}

// Reads the program-wide setting on every call and keeps no copy, so a change made in the
// positions window takes effect at once.
int32_t TForm_SpeakerGroups::InputDelayColumn() const
{
    return DelaySpecType == dsp_Distance ? gct_DelayDistance : gct_DelayTime;
}

// Null for a zone row, for a missing row and for a speaker the project has dropped. The other
// methods therefore use it both to tell the kinds of rows apart and to reach the system.
TKPSystemBase* TForm_SpeakerGroups::SystemOfItem(const QTreeWidgetItem* aItem) const
{
    if (!aItem || !aItem->data(0, ZonesIsSystemRole).toBool()) return nullptr;
    auto* s = reinterpret_cast<TKPSystemBase*>(aItem->data(0, ZonesObjectRole).value<quintptr>());
    return FMain.VerifySystem(s) ? s : nullptr;
}

// A speaker row answers with the zone of its parent row. Code that wants zone rows only has to
// rule out speakers first by asking SystemOfItem.
TKPGroupSpeakers* TForm_SpeakerGroups::ZoneOfItem(const QTreeWidgetItem* aItem) const
{
    if (!aItem) return nullptr;
    if (aItem->data(0, ZonesIsSystemRole).toBool()) aItem = aItem->parent();
    if (!aItem) return nullptr;
    auto* z = reinterpret_cast<TKPGroupSpeakers*>(aItem->data(0, ZonesObjectRole).value<quintptr>());
    return FMain.VerifyGroup(z) ? z : nullptr;
}

// Compares addresses without following them, so rows of deleted zones do no harm during the
// search.
QTreeWidgetItem* TForm_SpeakerGroups::ItemOfZone(const TKPGroupSpeakers* aZone) const
{
    for (int i = 0; i < FTree->topLevelItemCount(); ++i)
        if (reinterpret_cast<const TKPGroupSpeakers*>(FTree->topLevelItem(i)->data(0, ZonesObjectRole).value<quintptr>()) == aZone)
            return FTree->topLevelItem(i);
    return nullptr;
}

// Asks the project and not the tree, so the result includes members that have no row at present.
// The zones' own lookup decides who belongs.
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

QTreeWidgetItem* TForm_SpeakerGroups::Add_ZoneItem(TKPGroupSpeakers* aZone)
{
    auto* item = new QTreeWidgetItem(FTree);
    // The two roles are set before Write_Item, which uses them to find out what the row stands
    // for.
    item->setData(0, ZonesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(aZone)));
    item->setData(0, ZonesIsSystemRole, false);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
    Write_Item(item);
    return item;
}

// Returns the row the speaker already has under this zone, so repeated calls make no duplicates.
// An existing row is returned as it is, without fresh texts.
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
    // Opens the zone so that the new speaker can be seen.
    aZoneItem->setExpanded(true);
    return item;
}

// Fills one row from its object. A row whose object is gone matches neither branch and keeps its
// texts until Remove_StaleItems deletes it.
void TForm_SpeakerGroups::Write_Item(QTreeWidgetItem* aItem)
{
    // Called with the flag set as well as clear, so the previous state is put back at the end.
    // Setting it to false would cut short the protection of a caller that is still changing the
    // tree.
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
        const int32_t other = InputDelayColumn() == gct_DelayTime ? gct_DelayDistance : gct_DelayTime;
        // The delay column not in use is grey. The others get an empty brush, which takes away the
        // grey left from before the input type changed.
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

// Takes a new list of systems in the given order and builds the tree from it.
void TForm_SpeakerGroups::Set_Groups(const TList& aSystems)
{
    FSystems.clear();
    for (int32_t i = 0; i < aSystems.Count(); ++i) FSystems.push_back(aSystems.Get<TKPSystemBase>(i));
    Rebuild();
}

// Builds the tree anew from the zones and FSystems. Zone rows are made first, because a speaker's
// row needs its zone's row as parent; a speaker without a zone gets no row.
void TForm_SpeakerGroups::Rebuild()
{
    EndEdit();
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    FTree->clear();
    const int32_t numZones = FZones ? FZones->NumGroups() : 0;
    for (int32_t i = 0; i < numZones; ++i) Add_ZoneItem(FZones->Get_Group(i));
    for (TKPSystemBase* s : FSystems)
        if (TKPGroupSpeakers* zone = FZones ? FZones->SpeakerToGroup(s) : nullptr)
            if (QTreeWidgetItem* zoneItem = ItemOfZone(zone)) Add_SystemItem(zoneItem, s);
    // Clearing the tree lost its selection, so it is taken again from the systems while the flag
    // keeps the handler quiet.
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (TKPSystemBase* s = SystemOfItem(*it)) (*it)->setSelected(s->Get_IsSelected());
    FIsInternal = false;
    // No cell has the focus after a rebuild, so the spin frame goes.
    if (FSpinFrame) FSpinFrame->hide();
}

// Brings one system's row under its present zone. The stale rows are removed first: a system that
// has changed zones still has its old row then, and would otherwise appear twice.
void TForm_SpeakerGroups::Set_Group(TKPSystemBase& aSystem)
{
    if (std::find(FSystems.begin(), FSystems.end(), &aSystem) == FSystems.end()) FSystems.push_back(&aSystem);
    Remove_StaleItems();
    FIsInternal = true;
    if (TKPGroupSpeakers* zone = FZones ? FZones->SpeakerToGroup(&aSystem) : nullptr) {
        QTreeWidgetItem* zoneItem = ItemOfZone(zone);
        if (!zoneItem) zoneItem = Add_ZoneItem(zone);
        Add_SystemItem(zoneItem, &aSystem);
    }
    FIsInternal = false;
}

// Deletes the rows of vanished zones and systems and those of systems now in another zone. The
// rows are collected first and deleted afterwards, as deleting during the walk would shift the
// indexes.
void TForm_SpeakerGroups::Remove_StaleItems()
{
    EndEdit();
    std::vector<QTreeWidgetItem*> stale;
    for (int i = 0; i < FTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* zoneItem = FTree->topLevelItem(i);
        TKPGroupSpeakers* zone = ZoneOfItem(zoneItem);
        if (!zone) {
            stale.push_back(zoneItem);
            // The children of a vanished zone are not collected, because deleting the zone's row
            // deletes them too; listing them as well would delete them twice.
            continue;
        }
        for (int j = 0; j < zoneItem->childCount(); ++j) {
            QTreeWidgetItem* child = zoneItem->child(j);
            const TKPSystemBase* s = SystemOfItem(child);
            const TELIDObj* id = s ? s->Get_GroupID() : nullptr;
            // A speaker moved from zone 3 to zone 5 still has its row under 3: its group id 5
            // differs from 3, so that row goes.
            if (!id || id->ID != zone->Get_ID()) stale.push_back(child);
        }
    }
    DropEntries(FSystems, [this](TKPSystemBase* s) { return FMain.VerifySystem(s); });
    FIsInternal = true;
    for (QTreeWidgetItem* item : stale) delete item;   // children go with their zone
    FIsInternal = false;
}

// The tree shows one selected row at a time, so of several selected systems the last in tree order
// is marked. With the second and the fifth speaker selected, the fifth is shown.
void TForm_SpeakerGroups::Set_Selection()
{
    if (FIsInternal) return;
    FIsInternal = true;
    EndEdit();
    QTreeWidgetItem* last = nullptr;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (TKPSystemBase* s = SystemOfItem(*it); s && s->Get_IsSelected()) last = *it;
    FTree->clearSelection();
    if (last) last->setSelected(true);
    FIsInternal = false;
}

// Writes headings and rows again without changing the structure, as needed after a change of
// values, units or delay input. The repaint brings out the colour squares, which are painted from
// the system and are not cell data.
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

// Drops the listed objects from FSystems and the tree. The addresses are only compared, so rows
// can be found for zones as well as for speakers.
void TForm_SpeakerGroups::Remove_Items(const TList& aItems)
{
    DropEntries(FSystems, [&aItems](TKPSystemBase* s) { return !aItems.Contains(s); });
    // Filled in tree order, where a zone comes before its speakers. The deletion runs backwards
    // for that reason: the other way round a zone's row would take along rows whose pointers are
    // still waiting in this list.
    std::vector<QTreeWidgetItem*> gone;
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
    // An open edit is applied while its row still exists.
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
    // The current row wins if it is selected, otherwise the first selected one is taken; null
    // means that nothing is selected.
    QTreeWidgetItem* chosen = sel.contains(FTree->currentItem()) ? FTree->currentItem()
                              : sel.isEmpty()                    ? nullptr
                                                                 : sel.first();
    TObject* only = nullptr;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
        if (TKPSystemBase* s = SystemOfItem(*it)) {
            // Every other speaker and zone is deselected in the same walk, so the project ends up
            // with a single choice.
            s->Set_IsSelected(*it == chosen);
            if (*it == chosen) only = s;
        } else if (TKPGroupSpeakers* z = ZoneOfItem(*it)) {
            z->Set_IsSelected(*it == chosen);
        }
    }
    // Has to follow the loop, which has just deselected all the speakers in the tree. For a zone
    // the message carries null, because only stays unset.
    if (chosen && !SystemOfItem(chosen))
        if (TKPGroupSpeakers* z = ZoneOfItem(chosen)) FMain.SelectSystemsOfGroup(z);
    PostChanged(pfc_Selection, only);
}

// Refuses edits while the systems may not be changed. A speaker's mute box is not listed, as it
// works without an editor and is checked in Tree_ItemChanged.
bool TForm_SpeakerGroups::CellEditable(const QTreeWidgetItem* aItem, int32_t aColumn) const
{
    if (!SystemChangeAllowed()) return false;
    if (SystemOfItem(aItem)) return aColumn == gct_Name || aColumn == gct_Color || aColumn == gct_Attenuation ||
                                    aColumn == InputDelayColumn();
    return ZoneOfItem(aItem) && aColumn == gct_Name;
}

// Applies one edited cell to its zone or speaker. The permission is asked again, since it may have
// been withdrawn after the editor opened. Unchanged values, empty names and refused numbers end
// without a message.
void TForm_SpeakerGroups::Apply_Edit(QTreeWidgetItem* aItem, int32_t aColumn, const QString& aText, uint32_t aColor)
{
    if (!CellEditable(aItem, aColumn)) return;
    const QString text = aText.trimmed();
    TKPSystemBase* s = SystemOfItem(aItem);
    if (!s) {
        TKPGroupSpeakers* z = ZoneOfItem(aItem);
        // Past CellEditable a zone row can only mean the name column, so no test of the column is
        // needed.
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
        // The square is painted by the delegate from the system, so a repaint is enough and no
        // cell is written.
        FTree->viewport()->update();
        PostChanged(pfc_Color, s);
        return;
    }
    double v = 0;
    // An empty delay is read as 0, whereas an empty attenuation is left to the number parser.
    // Negative numbers are ignored, and the row keeps showing the stored value.
    if (!TryStrToZahl(text.isEmpty() && aColumn != gct_Attenuation ? QStringLiteral("0") : text, v) || v < 0) return;
    TKPElectronicsRec e = s->Get_Electronics();
    if (aColumn == gct_Attenuation) {
        e.Attenuation = std::abs(v);
    } else if (aColumn == gct_DelayTime) {
        // The cell is typed in thousandths of the stored unit: 25 is stored as 0.025. The distance
        // is derived from it so that the two always describe the same delay.
        e.DelayTime = v / 1000;
        e.DelayDistance = DelayTimeDistance(0, e.DelayTime);
    } else {
        e.DelayDistance = v;
        // The first argument picks the direction of the conversion: 0 turns a time into a
        // distance, 1 a distance into a time.
        e.DelayTime = DelayTimeDistance(1, v);
    }
    s->Set_Electronics(e);
    Write_Item(aItem);
    PostChanged(pfc_Electronics, s);
}

// Tells a click on the mute box apart from the tree's other changes by the column and the flag.
void TForm_SpeakerGroups::Tree_ItemChanged(QTreeWidgetItem* aItem, int aColumn)
{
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

// With a single zone no choice is needed and that zone is returned whatever is selected. With
// several the selected row decides, a speaker row standing for its zone; without a selection the
// result is null.
TKPGroupSpeakers* TForm_SpeakerGroups::TargetZone() const
{
    if (!FZones || FZones->NumGroups() == 0) return nullptr;
    if (FZones->NumGroups() == 1) return FZones->Get_Group(0);
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    return sel.isEmpty() ? nullptr : ZoneOfItem(sel.first());
}

// Adds a zone, shows it as the selected row and returns it, or null if it could not be made. The
// message is posted here, so a caller such as AddSpeaker posts only its own change.
TKPGroupSpeakers* TForm_SpeakerGroups::NewZone()
{
    if (!FZones || !SystemChangeAllowed()) return nullptr;
    EndEdit();
    TKPGroupSpeakers* zone = FZones->AddNew(grp_Speakers);
    if (!zone) return nullptr;
    // Marked by hand, because the row is selected under the flag and Tree_SelectionChanged does
    // nothing then.
    zone->Set_IsSelected(true);
    FIsInternal = true;
    QTreeWidgetItem* item = Add_ZoneItem(zone);
    FTree->scrollToItem(item);
    FTree->clearSelection();
    item->setSelected(true);
    // NoUpdate moves the current cell without touching the selection made just before.
    FTree->setCurrentItem(item, gct_Name, QItemSelectionModel::NoUpdate);
    FIsInternal = false;
    PostChanged(pfc_Group, nullptr);
    return zone;
}

// Moves the systems into the zone and brings the tree in line. It posts nothing; the callers do
// that once their change is complete.
void TForm_SpeakerGroups::Assign_ToZone(const TList& aSystems, TKPGroupSpeakers& aZone)
{
    TELIDObj id(aZone.Get_ID(), 0);
    for (int32_t i = 0; i < aSystems.Count(); ++i)
        if (auto* s = aSystems.Get<TKPSystemBase>(i); FMain.VerifySystem(s)) {
            s->Set_GroupID(&id, false);
            if (std::find(FSystems.begin(), FSystems.end(), s) == FSystems.end()) FSystems.push_back(s);
        }
    // The ids have to be set before this call, because a row counts as stale when its system's
    // group id no longer matches the zone above it.
    Remove_StaleItems();
    FIsInternal = true;
    QTreeWidgetItem* zoneItem = ItemOfZone(&aZone);
    // The zone may have no row yet, so one is made when needed.
    if (!zoneItem) zoneItem = Add_ZoneItem(&aZone);
    for (int32_t i = 0; i < aSystems.Count(); ++i)
        if (auto* s = aSystems.Get<TKPSystemBase>(i); FMain.VerifySystem(s)) Add_SystemItem(zoneItem, s);
    FIsInternal = false;
}

// Puts the systems selected in the project into the target zone. If there is no zone at all one is
// created; with several zones and none selected nothing happens.
void TForm_SpeakerGroups::AddSpeaker()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    TKPGroupSpeakers* zone = FZones->NumGroups() == 0 ? NewZone() : TargetZone();
    if (!zone) return;
    TList sel;
    FMain.Get_SelSystems(&sel, false);
    Assign_ToZone(sel, *zone);
    PostChanged(pfc_SpeakerInGroup, nullptr);
}

// Asks for confirmation only if the zone's row has speakers under it. The edit is ended before the
// target is looked up.
void TForm_SpeakerGroups::RemoveZone()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    TKPGroupSpeakers* zone = TargetZone();
    if (!zone) return;
    QTreeWidgetItem* item = ItemOfZone(zone);
    if (item && item->childCount() > 0 &&
        !MsgDlgConfirmFmt(ResStr(ToolWindowsStr::SZonesSureToDelete), {zone->Get_NameStr()}))
        return;
    FIsInternal = true;
    if (item) {
        const int index = FTree->indexOfTopLevelItem(item);
        // The row goes before the zone does, so the tree holds no address of a removed zone. Its
        // speakers' rows are deleted with it.
        delete item;
        // Picks the row to select next: after removing row 2 it is row 1, after removing row 0 it
        // is the last of the remaining rows, and null if none is left.
        QTreeWidgetItem* next = index > 0 ? FTree->topLevelItem(index - 1)
                                          : (FTree->topLevelItemCount() > 0
                                                 ? FTree->topLevelItem(FTree->topLevelItemCount() - 1)
                                                 : nullptr);
        if (next) next->setSelected(true);
    }
    FIsInternal = false;
    FZones->Remove_GroupItem(zone);
    PostChanged(pfc_Group, nullptr);
}

// Works on the one selected speaker; a zone row or an empty selection ends it.
void TForm_SpeakerGroups::ChangeZone()
{
    if (!FZones || !SystemChangeAllowed()) return;
    EndEdit();
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    TKPSystemBase* s = sel.isEmpty() ? nullptr : SystemOfItem(sel.first());
    if (!s) return;
    TForm_SelZone dialog(this);
    dialog.Set_Param(*FZones, *s);
    // While the dialog was open the project may have changed, so both the permission and the
    // speaker itself are checked again.
    if (dialog.exec() != QDialog::Accepted || !SystemChangeAllowed() || !FMain.VerifySystem(s)) return;
    if (TKPGroupSpeakers* zone = dialog.Get_Param()) {
        TList one;
        one.Add(s);
        Assign_ToZone(one, *zone);
    } else {
        // No zone chosen means leaving the present one. The group id is then missing, which makes
        // the row stale and removes it from the tree.
        s->Reset_Group();
        Remove_StaleItems();
    }
    PostChanged(pfc_SpeakerInGroup, nullptr);
}

// Moves dragged speakers into the zone of the row they were dropped on, which may be the zone's
// own row or that of one of its speakers. Returns false if nothing was assigned.
bool TForm_SpeakerGroups::Drop_Systems(TObject* aSource, QTreeWidgetItem* aTarget)
{
    auto* drag = dynamic_cast<TKPDragObj_System*>(aSource);
    if (!drag || !FZones || !SystemChangeAllowed()) return false;
    TList systems;
    // The list is copied so that the assignment does not work on the drag object's own list.
    for (int32_t i = 0; i < drag->FSystems.Count(); ++i) systems.Add(drag->FSystems.Get(i));
    TKPGroupSpeakers* zone = aTarget ? ZoneOfItem(aTarget) : nullptr;
    // A drop beside the rows has no target and makes a new zone for the speakers.
    if (!zone) zone = NewZone();
    if (!zone) return false;
    // Painting is held back while rows are removed and added, so the steps in between do not show.
    FTree->setUpdatesEnabled(false);
    Assign_ToZone(systems, *zone);
    FTree->setUpdatesEnabled(true);
    PostChanged(pfc_SpeakerInGroup, nullptr);
    return true;
}

// Sets one value for the members of a zone through a dialog placed beside the cell. The column
// decides the dialog and the kind of message. A cancelled dialog leaves before anything is
// written.
void TForm_SpeakerGroups::Bulk_Edit(QTreeWidgetItem* aZoneItem, int32_t aColumn)
{
    // ZoneOfItem would also answer for a speaker row, so speakers are ruled out first.
    TKPGroupSpeakers* zone = SystemOfItem(aZoneItem) ? nullptr : ZoneOfItem(aZoneItem);
    if (!zone || !SystemChangeAllowed() || !ZonesIsBulkColumn(aColumn, InputDelayColumn())) return;
    EndEdit();
    const std::vector<TKPSystemBase*> members = Members(*zone);
    const QRect cell = FTree->visualItemRect(aZoneItem);
    // The right edge of the column in viewport coordinates. With the initial widths and no
    // scrolling the colour column starts at 285 and is 59 wide, so the edge is 344 and the dialog
    // opens at 349.
    const int right = FTree->header()->sectionViewportPosition(aColumn) + FTree->header()->sectionSize(aColumn);
    const auto place = [this, &cell, right](QWidget& aDialog) {
        PlaceFormAtClientPoint(FTree->viewport(), &aDialog, right + 5, cell.top());
    };
    // Compares each member with the first: 3, 3, 6 differ, 3, 3, 3 do not. front() is reached only
    // inside the loop, so an empty zone gives false safely.
    const auto differ = [&members](auto aValue) {
        for (const TKPSystemBase* s : members)
            if (aValue(*s) != aValue(*members.front())) return true;
        return false;
    };
    TKPParamChangeTypes kind = pfc_Electronics;
    if (aColumn == gct_Color) {
        TForm_EditColor dialog(this);
        // The test for an empty zone comes first, as front() on the next line needs at least one
        // member. Unequal colours preset the dialog with no colour.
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
        // Each member gets the same state, whatever it had before.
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
            // The record is read from each member and only the one value replaced, so the members'
            // other electronic settings survive.
            TKPElectronicsRec e = s->Get_Electronics();
            if (aColumn == gct_Attenuation) {
                // The sign is dropped, so -6 and 6 both store 6.
                e.Attenuation = std::abs(v);
            } else if (aColumn == gct_DelayTime) {
                // Uses the same thousandths and the same pairing of time and distance as
                // Apply_Edit; the two places have to stay in agreement.
                e.DelayTime = v / 1000;
                e.DelayDistance = DelayTimeDistance(0, e.DelayTime);
            } else {
                e.DelayDistance = v;
                e.DelayTime = DelayTimeDistance(1, v);
            }
            s->Set_Electronics(e);
        }
    }
    // Writes the whole tree again, which covers every member's row.
    Invalidate_Tree();
    PostChanged(kind, zone);
}

// Works on the current cell, on a single speaker or on a whole zone, and just in the attenuation
// column or the delay column in use.
void TForm_SpeakerGroups::Spin_Step(int32_t aDir, bool aBig, bool aFlatZero)
{
    if (!SystemChangeAllowed()) return;
    QTreeWidgetItem* item = FTree->currentItem();
    const int32_t col = FTree->currentColumn();
    if (!item || (col != gct_Attenuation && col != InputDelayColumn())) return;
    const TKPElecTypes kind = col == gct_Attenuation ? elec_Attenuation
                              : col == gct_DelayTime ? elec_DelayTime
                                                     : elec_DelayDistance;
    // The direction carries the sign: the left button with Ctrl gives -1 times 10, that is -10
    // steps.
    const int32_t steps = aDir * (aBig ? 10 : 1);
    if (TKPSystemBase* s = SystemOfItem(item)) {
        // The main object's call takes a list, so the single speaker is wrapped in one.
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

// Shows the frame only on a zone row, in the two columns Spin_Step can change, and while the tree
// has the focus. The buttons take no focus, so clicking them does not hide their own frame.
void TForm_SpeakerGroups::Update_SpinFrame()
{
    QTreeWidgetItem* item = FTree->currentItem();
    const int32_t col = FTree->currentColumn();
    const bool zoneRow = item && !SystemOfItem(item) && ZoneOfItem(item);
    FSpinFrame->setVisible(FTree->hasFocus() && zoneRow && (col == gct_Attenuation || col == InputDelayColumn()));
}

// Drags start from the name column only. FDragObj_System has to live until exec returns, because
// the mime data refers to it.
void TForm_SpeakerGroups::Start_SystemDrag()
{
    const QList<QTreeWidgetItem*> sel = FTree->selectedItems();
    if (sel.isEmpty() || FTree->currentColumn() != gct_Name) return;
    FDragObj_System = std::make_unique<TKPDragObj_System>(FTree);
    // A speaker's row drags that speaker alone; a zone's row drags the speakers listed under it. A
    // zone without speakers leaves the list empty, and no drag follows.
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
        drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    }
    FDragObj_System.reset();
}

// Serves two objects: keys and focus changes come from the tree, mouse and drag events from its
// viewport. True means the event is used up.
bool TForm_SpeakerGroups::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FTree) {
        if (aEvent->type() == QEvent::FocusIn || aEvent->type() == QEvent::FocusOut) Update_SpinFrame();
        if (aEvent->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(aEvent);
            QTreeWidgetItem* item = FTree->currentItem();
            const int32_t col = FTree->currentColumn();
            const bool zoneRow = item && !SystemOfItem(item) && ZoneOfItem(item);
            // On a zone row's value cell Return, Enter, Space or a character opens the dialog.
            // Space needs its own test because its text is empty after trimming; keys without
            // text, such as the arrows, go on to the tree.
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
        if (m->button() == Qt::LeftButton && (m->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier))) {
            const QModelIndex index = FTree->indexAt(m->position().toPoint());
            if (index.isValid()) {
                // Made current before the drag, since Start_SystemDrag reads the current column
                // and the selected row.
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
        QTreeWidgetItem* item = static_cast<TKPZoneTree*>(FTree)->ItemOfIndex(index);
        if (item && !SystemOfItem(item) && index.column() != gct_Name &&
            ZonesIsBulkColumn(index.column(), InputDelayColumn())) {
            const QRect r = FTree->visualRect(index);
            // The hit area is a little wider than the painted button: in a cell whose right edge
            // is 343 the button covers 328 to 342 and clicks from 327 on count.
            if (m->position().x() > r.right() - ZonesMarkerWidth) {
                Bulk_Edit(item, index.column());
                return true;
            }
        }
        break;
    }
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* d = static_cast<QDragMoveEvent*>(aEvent);
        // The same conditions as in Drop_Systems, so the pointer shows in advance whether a drop
        // will be taken.
        if (dynamic_cast<TKPDragObj_System*>(DragSourceOf(d->mimeData())) && SystemChangeAllowed())
            d->acceptProposedAction();
        else
            d->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* d = static_cast<QDropEvent*>(aEvent);
        // Null below the last row, which Drop_Systems takes as the wish for a new zone.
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

// ================================================================ venue planes

namespace {
// Kept in column 0: the object's address, whether it is a plane or a group, and the group index by
// which Add_Rows finds a plane's parent row.
constexpr int PlanesObjectRole = Qt::UserRole;
constexpr int PlanesIsItemRole = Qt::UserRole + 1;
constexpr int PlanesGroupRole = Qt::UserRole + 2;

/// The editors of the tree's cells: text for names and annotations, the
/// audience types for the audience.
class TKPPlanesTreeDelegate : public QStyledItemDelegate
{
public:
    explicit TKPPlanesTreeDelegate(TForm_VenuePlanes& aForm) : QStyledItemDelegate(&aForm), FForm(aForm) {}

    QSize sizeHint(const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(aOption, aIndex);
        size.setHeight(std::max(size.height(), 21));
        return size;
    }
    // Group rows never reach the audience branch, as CellEditable allows them the name and the
    // annotation only.
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& aIndex) const override
    {
        const QTreeWidgetItem* row = RowOf(aIndex);
        if (!row || !FForm.CellEditable(row, aIndex.column())) return nullptr;
        if (aIndex.column() == vic_Audience) {
            auto* combo = new QComboBox(aParent);
            // The combo gets its entries and its present value here, which is why setEditorData
            // has nothing to do for it.
            const TKPVenueItemBase* v = FForm.ItemOfRow(row);
            FillVenueAudienceCombo(*combo, v ? v->Get_AudienceType() : kpa_Seated);
            // its list opens at once, once the tree has shown it in the cell
            QTimer::singleShot(0, combo, [combo] {
                if (combo->isVisible()) combo->showPopup();
            });
            return combo;
        }
        return new QLineEdit(aParent);
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        if (auto* edit = qobject_cast<QLineEdit*>(aEditor)) edit->setText(aIndex.data(Qt::DisplayRole).toString());
    }
    // Text editors hand over -1 as audience and the combo an empty text; Apply_Edit looks at the
    // argument the column calls for.
    void setModelData(QWidget* aEditor, QAbstractItemModel*, const QModelIndex& aIndex) const override
    {
        QTreeWidgetItem* row = RowOf(aIndex);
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
                // While the list is open these keys belong to it, so that Return picks an entry
                // and does not end the edit.
                if (combo && combo->view()->isVisible()) return QStyledItemDelegate::eventFilter(aObject, aEvent);
                // Commit, close and move on have to keep this order: the value is read from the
                // editor before it closes, and the next row becomes current once the edit is over.
                Q_EMIT commitData(editor);
                Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
                FForm.Tree_NextRow();
                // Using up the key keeps Return from travelling on to the tree, whose filter would
                // open the plane's editor. Backtab moves down as well.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(aObject, aEvent);
    }

private:
    QTreeWidgetItem* RowOf(const QModelIndex& aIndex) const
    {
        return aIndex.isValid() ? static_cast<QTreeWidgetItem*>(aIndex.internalPointer()) : nullptr;
    }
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
    FTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    FTree->setContextMenuPolicy(Qt::CustomContextMenu);
    FTree->header()->setFixedHeight(30);
    FTree->header()->setStretchLastSection(true);
    FTree->installEventFilter(this);
    const int widths[4] = {200, 190, 90, 160};
    // Four widths for five columns: the last one stretches over the rest.
    for (int c = 0; c < 4; ++c) FTree->header()->resizeSection(c, widths[c]);
    layout->addWidget(FTree, 1);

    auto* panel = new QHBoxLayout;
    // Each call also adds the button to the panel, so the order of the calls is the order on
    // screen, with the hint between the wall and close buttons.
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
        if (aColumn == vic_ItemType) Open_Editor(aRow, QApplication::queryKeyboardModifiers() & Qt::ControlModifier);
    });
    connect(FTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* aRow, int aColumn) {
        // the audience opens its list at once
        if (aColumn == vic_Audience && CellEditable(aRow, aColumn)) FTree->editItem(aRow, aColumn);
    });
    connect(FTree, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        if (FPopupMenu) FPopupMenu->popup(FTree->viewport()->mapToGlobal(aPos));
    });
    connect(del, &QPushButton::clicked, this, [this] {
        EndEdit();
        PostToMain(KPMsg_VenueFormDelete, 0, nullptr);
    });
    connect(edit, &QPushButton::clicked, this, [this] { Edit_Focused(); });
    connect(audience, &QPushButton::clicked, this, [this] { Assign_Audience(); });
    const std::pair<QPushButton*, TKPVenueItemTypes> adds[] = {{quad, vit_Quad}, {poly, vit_Polygon}, {wall, vit_Wall}};
    // kind is copied by an init-capture because C++17 does not let a lambda capture a structured
    // binding directly.
    for (const auto& [b, kind] : adds)
        connect(b, &QPushButton::clicked, this, [this, kind = kind] {
            // Posted directly and not through PostToMain, as the last value is the kind of plane
            // and not an object's address. The group comes from the current row.
            EndEdit();
            if (QObject* main = MainWindowObject())
                PostMessage(main, KPMsg_VenueFormAdd, static_cast<WPARAM>(Get_SelGroupIndex()), static_cast<LPARAM>(kind));
        });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
}

QWidget* TForm_VenuePlanes::Control(const char* aName) const { return findChild<QWidget*>(QLatin1String(aName)); }

void TForm_VenuePlanes::EndEdit() { static_cast<TKPZoneTree*>(FTree)->EndEdit(); }

void TForm_VenuePlanes::Write_Heading()
{
    FTree->setHeaderLabels({ResStr(ToolWindowsStr::SPlanesColumnName), ResStr(ToolWindowsStr::SPlanesColumnAudience),
                            ResStr(ToolWindowsStr::SPlanesColumnKind), ResStr(ToolWindowsStr::SPlanesColumnAnnot),
                            Format(ResStr(ToolWindowsStr::SPlanesColumnDim), {LengthUnitName(false)})});
}

// Reads the plane's address from the row and returns it only if the venue still has it. Null
// therefore covers group rows, missing rows and planes that are gone.
TKPVenueItemBase* TForm_VenuePlanes::ItemOfRow(const QTreeWidgetItem* aRow) const
{
    if (!aRow || !aRow->data(0, PlanesIsItemRole).toBool()) return nullptr;
    auto* v = reinterpret_cast<TKPVenueItemBase*>(aRow->data(0, PlanesObjectRole).value<quintptr>());
    return FMain.Get_Venue().VerifyVenueItem(v) ? v : nullptr;
}

// Searches the venue's groups for the stored address and casts it only when found, so a stale
// address is never followed.
TKPVenueItemGroup* TForm_VenuePlanes::GroupOfRow(const QTreeWidgetItem* aRow) const
{
    if (!aRow || aRow->data(0, PlanesIsItemRole).toBool()) return nullptr;
    auto* g = reinterpret_cast<TObject*>(aRow->data(0, PlanesObjectRole).value<quintptr>());
    const auto& groups = FMain.Get_Venue().Get_VenueGroups();
    for (int32_t i = 0; i < groups.Count(); ++i)
        if (groups.Get(i) == g) return static_cast<TKPVenueItemGroup*>(g);
    return nullptr;
}

// Mode 0 replaces the content, any other mode adds to it. The lists are copied into vectors first,
// so the form does not depend on the caller's lists afterwards.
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
        // Only the new rows are added; those already in the tree stay as they are.
        Add_Rows(items, groups);
        FIsInternal = false;
    }
    // Comes after the flag is cleared, because Set_Selection leaves it false.
    Set_Selection();
    Write_Heading();
}

// Adds a row for one plane. The selection is refreshed even for a plane already listed, which then
// gets no second row. Set_Selection may also move the current row, and that row decides the parent
// below.
void TForm_VenuePlanes::Add_VenueItem(TKPVenueItemBase& aItem)
{
    EndEdit();
    Set_Selection();
    if (std::find(FItems.begin(), FItems.end(), &aItem) != FItems.end()) return;
    FItems.push_back(&aItem);
    // under the group the user works in
    QTreeWidgetItem* focused = FTree->currentItem();
    // A focused plane leads to the group above it, a focused group to itself. A plane at the top
    // level has no parent, so the new row goes to the top level too.
    QTreeWidgetItem* groupRow = focused && focused->data(0, PlanesIsItemRole).toBool() ? focused->parent() : focused;
    if (groupRow && groupRow->data(0, PlanesIsItemRole).toBool()) groupRow = nullptr;
    FIsInternal = true;
    QTreeWidgetItem* row = Add_ItemRow(&aItem, groupRow);
    row->setSelected(aItem.Get_IsSelected());
    FIsInternal = false;
}

// Needs FIsInternal set by the caller. The roles are stored before Write_Row, which finds the
// plane through them; a null group row makes a top-level row.
QTreeWidgetItem* TForm_VenuePlanes::Add_ItemRow(TKPVenueItemBase* aItem, QTreeWidgetItem* aGroupRow)
{
    auto* row = aGroupRow ? new QTreeWidgetItem(aGroupRow) : new QTreeWidgetItem(FTree);
    row->setData(0, PlanesObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(aItem)));
    row->setData(0, PlanesIsItemRole, true);
    row->setData(0, PlanesGroupRole, aItem->Get_GroupIndex());
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    Write_Row(row);
    if (aGroupRow) aGroupRow->setExpanded(true);
    return row;
}

// Groups come first so that the planes can find their parent rows. The caller sets FIsInternal and
// has verified the planes, which are dereferenced here.
void TForm_VenuePlanes::Add_Rows(const std::vector<TKPVenueItemBase*>& aItems, const std::vector<TObject*>& aGroups)
{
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
        // Looks for a group row with the plane's group index. The search covers rows that were in
        // the tree before, so added planes can join existing groups; without a match the plane
        // stays at the top level.
        for (int r = 0; r < FTree->topLevelItemCount() && !parent; ++r) {
            QTreeWidgetItem* top = FTree->topLevelItem(r);
            if (!top->data(0, PlanesIsItemRole).toBool() && top->data(0, PlanesGroupRole).toInt() == v->Get_GroupIndex())
                parent = top;
        }
        Add_ItemRow(v, parent);
    }
}

// Fills a row from its plane or group; a group has no audience, kind or dimensions. The grey and
// italic styles are set for each row in the end, whatever it stands for.
void TForm_VenuePlanes::Write_Row(QTreeWidgetItem* aRow)
{
    const QBrush grey(QColor(0x80, 0x80, 0x80));
    if (TKPVenueItemBase* v = ItemOfRow(aRow)) {
        // Both values index tables of captions, so they are limited to the last entry. As unsigned
        // numbers negative values become very large and are caught by the same limit.
        const uint32_t kind = std::min<uint32_t>(v->Get_VenueItemType(), vit_Sphere);
        const uint32_t audience = std::min<uint32_t>(v->Get_AudienceType(), kpa_Surface);
        aRow->setText(vic_Name, v->Get_NameStr());
        aRow->setText(vic_Audience, ResStr(AudienceTypeCaptions[audience]));
        // A plane with a picture is labelled as a picture, whatever its kind.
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
    aRow->setForeground(vic_ItemType, grey);
    aRow->setForeground(vic_Dim, grey);
    QFont italic = aRow->font(vic_Annot);
    italic.setItalic(true);
    aRow->setFont(vic_Annot, italic);
}

// Swaps the address in the list and in the row, so the plane keeps its place, its parent and its
// selection in the tree. The old object's address is only compared.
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

// Rewrites the texts in place; no row is added or removed.
void TForm_VenuePlanes::Update_VenueItems()
{
    Write_Heading();
    for (QTreeWidgetItemIterator it(FTree); *it; ++it) Write_Row(*it);
}

// Collects the rows that are neither a known plane nor a known group and deletes them from the
// end. Planes still in the venue survive even if their group has gone.
void TForm_VenuePlanes::Remove_NonExistingItems()
{
    EndEdit();
    const TKPVenue& venue = FMain.Get_Venue();
    DropEntries(FItems, [&venue](TKPVenueItemBase* v) { return venue.VerifyVenueItem(v); });
    std::vector<QTreeWidgetItem*> gone;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (!ItemOfRow(*it) && !GroupOfRow(*it)) gone.push_back(*it);
    FIsInternal = true;
    // Backwards, so vanished planes are deleted before the group above them. What is left under a
    // group by then are valid planes; takeChild detaches them, or deleting the group's row would
    // delete them as well.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) {
        // an item row under a group row that goes moves up with it first
        while ((*it)->childCount() > 0) FTree->addTopLevelItem((*it)->takeChild(0));
        delete *it;
    }
    FIsInternal = false;
}

void TForm_VenuePlanes::Remove_Items(const TList& aItems)
{
    // Two separate calls, because joining them with || would skip the groups once a plane had been
    // dropped.
    const bool planes = DropEntries(FItems, [&aItems](TKPVenueItemBase* v) { return !aItems.Contains(v); });
    const bool groups = DropEntries(FGroups, [&aItems](TObject* g) { return !aItems.Contains(g); });
    if (!planes && !groups) return;
    std::vector<QTreeWidgetItem*> gone;
    for (QTreeWidgetItemIterator it(FTree); *it; ++it)
        if (aItems.Contains(reinterpret_cast<TObject*>((*it)->data(0, PlanesObjectRole).value<quintptr>())))
            gone.push_back(*it);
    // Same order as in Remove_NonExistingItems: rows from the end, with the remaining planes of a
    // group moved to the top level before its row goes.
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
    // Planes unknown to the venue have to be gone before Add_Rows, which calls methods on each
    // one.
    DropEntries(FItems, [&venue](TKPVenueItemBase* v) { return venue.VerifyVenueItem(v); });
    FIsInternal = true;
    FTree->clear();
    Add_Rows(FItems, FGroups);
    FIsInternal = false;
}

// Copies the selection from planes and groups into the rows. With the flag set,
// Tree_SelectionChanged does not write it back halfway through.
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
    // Makes the first selected row current, so keys and the edit button act on it. NoUpdate is
    // needed, as a plain setCurrentItem would reduce several selected rows to this one. With
    // nothing selected the current row stays.
    if (first) FTree->setCurrentItem(first, 0, QItemSelectionModel::NoUpdate);
    FIsInternal = false;
}

// Gives the group index a new plane is to be posted with: that of the current row, or of the first
// selected one if there is no current row. A plane answers with its group, and 0 is returned where
// there is none.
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
    FItems.clear();
    FGroups.clear();
    FIsInternal = true;
    FTree->clear();
    FIsInternal = false;
}

// Writes the tree's selection into planes and groups. The message names a plane only if exactly
// one is selected; selected groups are not counted.
void TForm_VenuePlanes::Tree_SelectionChanged()
{
    if (FIsInternal) return;
    EndEdit();
    TKPVenueItemBase* only = nullptr;
    int32_t count = 0;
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
    PostToMain(KPMsg_VenueFormChanged, pfc_Selection, count == 1 ? only : nullptr);
}

// Planes take edits of name, audience and annotation, groups of name and annotation. Kind and
// dimensions are for display only.
bool TForm_VenuePlanes::CellEditable(const QTreeWidgetItem* aRow, int32_t aColumn) const
{
    if (!SystemChangeAllowed()) return false;
    if (ItemOfRow(aRow)) return aColumn == vic_Name || aColumn == vic_Audience || aColumn == vic_Annot;
    return GroupOfRow(aRow) && (aColumn == vic_Name || aColumn == vic_Annot);
}

// Applies one edited cell to a plane or a group. An unchanged value returns before anything is
// posted.
void TForm_VenuePlanes::Apply_Edit(QTreeWidgetItem* aRow, int32_t aColumn, const QString& aText, int32_t aAudience)
{
    if (!CellEditable(aRow, aColumn)) return;
    const QString text = aText.trimmed();
    if (TKPVenueItemBase* v = ItemOfRow(aRow)) {
        if (aColumn == vic_Name) {
            if (text == v->Get_NameStr()) return;
            v->Set_NameStr(text);
        } else if (aColumn == vic_Annot) {
            if (text == v->Get_InfoStr()) return;
            v->Set_InfoStr(text);
        } else {
            // The clamp keeps the cast inside the known types: a value below the range, such as
            // -1, becomes kpa_NoAudience.
            const auto type = static_cast<TKPAudienceTypes>(std::clamp<int32_t>(aAudience, kpa_NoAudience, kpa_Surface));
            if (type == v->Get_AudienceType()) return;
            v->Set_AudienceType(type);
        }
        // Reached by all three kinds of change, so a plane is set up again and reported with
        // pfc_Audience even after a new name.
        v->Setup(false);
        Write_Row(aRow);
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
        // A group is reported with a null object, unlike a plane.
        PostToMain(KPMsg_VenueFormChanged, pfc_Name, nullptr);
    }
}

// Chooses by plane and key what the main window is asked for: a picture is sent as pfc_Picture
// without its plane, Ctrl asks for a move, anything else for the position. Group rows do nothing.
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
    // On the last row there is no next one and the current row stays. The focus goes back to the
    // tree either way, because the closing editor had it.
    if (next) FTree->setCurrentItem(next);
    FTree->setFocus();
}

// The edit button asks for the position whether or not the plane has a picture, and takes no
// notice of Ctrl.
void TForm_VenuePlanes::Edit_Focused()
{
    EndEdit();
    TKPVenueItemBase* v = ItemOfRow(FTree->currentItem());
    if (v && SystemChangeAllowed()) PostToMain(KPMsg_VenueFormChanged, pfc_Position, v);
}

// Sets one audience type for several planes through a dialog. The current row, or else the first
// row, supplies the preset.
void TForm_VenuePlanes::Assign_Audience()
{
    if (!SystemChangeAllowed()) return;
    EndEdit();
    QTreeWidgetItem* row = FTree->currentItem();
    if (!row) row = FTree->topLevelItemCount() > 0 ? FTree->topLevelItem(0) : nullptr;
    if (!row) return;
    // A plane presets its own type, a group that of its first plane; an empty group leaves
    // kpa_NoAudience.
    TKPAudienceTypes preset = kpa_NoAudience;
    if (const TKPVenueItemBase* v = ItemOfRow(row))
        preset = v->Get_AudienceType();
    else if (row->childCount() > 0)
        if (const TKPVenueItemBase* c = ItemOfRow(row->child(0))) preset = c->Get_AudienceType();
    // Stays set while the dialog is open and until the last row is written, so selection signals
    // in between are ignored.
    FIsInternal = true;
    TForm_VenuePlane_AudienceType dialog(this);
    dialog.Set_Params(preset, static_cast<int32_t>(FTree->selectedItems().size()));
    // The permission is asked after exec, since a map may have started while the dialog was open.
    const bool ok = dialog.exec() == QDialog::Accepted && SystemChangeAllowed();
    TKPAudienceTypes type = kpa_Seated;
    int32_t selection = 0;
    bool ignorePictures = true, ignoreDisabled = true;
    dialog.Get_Params(type, selection, ignorePictures, ignoreDisabled);
    bool any = false;
    // A selection of 0 changes nothing, 2 means the selected rows, and any other value means all
    // planes, subject to the two exclusions.
    if (ok && selection != 0) {
        for (QTreeWidgetItemIterator it(FTree); *it; ++it) {
            TKPVenueItemBase* v = ItemOfRow(*it);
            if (!v) continue;
            if (selection == 2) {
                if (!(*it)->isSelected()) continue;
            } else {
                const bool disabled = v->Get_AudienceType() == kpa_Disabled;
                if (ignoreDisabled && disabled) continue;
                // A disabled plane with a picture is governed by ignoreDisabled alone: with
                // ignorePictures on and ignoreDisabled off it is still changed, while an enabled
                // picture is passed over. Neither exclusion applies to the selected rows.
                if (ignorePictures && v->Has_Picture() && !disabled) continue;
            }
            v->Set_AudienceType(type);
            v->Setup(false);
            Write_Row(*it);
            any = true;
        }
    }
    FIsInternal = false;
    // One message for the whole change, and none if no plane was touched.
    if (any) PostToMain(KPMsg_VenueFormChanged, pfc_Audience, nullptr);
}

void TForm_VenuePlanes::closeEvent(QCloseEvent* e)
{
    // Ends the edit so that its value is applied before the window is hidden.
    EndEdit();
    PostToMain(KPMsg_Redraw, 0, nullptr);
    TKPToolWindow::closeEvent(e);
}

// Opens the plane's editor with Return, Enter or Space, where a double click works only on the
// kind column. The key is used up even on a group row, so the tree does not react to it.
bool TForm_VenuePlanes::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FTree && aEvent->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(aEvent);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Space) {
            Open_Editor(FTree->currentItem(), k->modifiers() & Qt::ControlModifier);
            return true;
        }
    }
    return TKPToolWindow::eventFilter(aWatched, aEvent);
}
