/*
 * Lets the user edit a polygonal plane: its corner coordinates, name, audience type, colour and
 * opacity, with corners typed in or measured by a rangefinder. Set_Param loads the plane into the
 * widgets and FTable, and Get_Param writes them back. OK, Apply and New do not touch the plane
 * themselves but hand the main window a message carrying the dialog's address. Characters from the
 * port are buffered, cut into sentences and appended as rows in turns of the event loop, or at
 * once when a command calls Read_Grid. FIsInternal marks grid changes made by the code rather than
 * the user.
 */
#include "KP_VenuePlane_Form.h"

#include "KP_ColorEdit.h"
#include "KP_Common.h"
#include "KP_FormPlaces.h"
#include "KP_PlaneSketch.h"
#include "KP_RangeFinderPort.h"
#include "KP_VenueItemPoly.h"
#include "KP_Vertices.h"
#include "Platform/SysUtils.h"
#include "Platform/WinMessages.h"
#include "VenueWidgets_ResStr.h"
#include "Venue_ResStr.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <QComboBox>
#include <QStyledItemDelegate>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

constexpr int32_t HelpVenuePlane = 6140;

QPushButton* PolygonButton(const char* aText, const char* aName, QWidget* aParent)
{
    auto* b = new QPushButton(ResStr(aText), aParent);
    b->setObjectName(QString::fromLatin1(aName));
    // Push buttons in a dialog are auto-default otherwise, and Enter pressed in a field could then
    // trigger one of these commands.
    b->setAutoDefault(false);
    return b;
}

void SetColoredText(QLabel* aLabel, const QString& aText, const char* aColor)
{
    aLabel->setText(aText);
    aLabel->setStyleSheet(QStringLiteral("color: %1").arg(QString::fromLatin1(aColor)));
}

/// The editor of a coordinate cell: the program's numeric edit in the
/// display unit within the table's limits, none while a map is calculated;
/// starting an edit keeps the rows for Undo. A number out of range or not a
/// number is refused with the edit's message and the cell keeps its value.
class TVertexCellDelegate : public QStyledItemDelegate
{
public:
    TVertexCellDelegate(QObject* aParent, std::function<void()> aOnEditStart)
        : QStyledItemDelegate(aParent), FOnEditStart(std::move(aOnEditStart))
    {
    }
    QWidget* createEditor(QWidget* aParent, const QStyleOptionViewItem&, const QModelIndex& aIndex) const override
    {
        // With nullptr the view opens no editor, so the point labels in column 0 stay fixed and
        // the coordinates are locked during a calculation.
        if (IsCalculating || aIndex.column() == 0) return nullptr;
        // Runs before the editor exists: the callback reads the grid and takes the Undo snapshot,
        // which must hold the cell's old value.
        if (FOnEditStart) FOnEditStart();
        auto* edit = new TKTNEdit(aParent);
        edit->setObjectName(QStringLiteral("CellEditor"));
        TWNPropRec p;
        p.MM = {-TKPVertexTable::CoordLimit, TKPVertexTable::CoordLimit};
        // Imperial display gets one decimal and steps of 1, metric two decimals and steps of 0.5.
        p.Deci = IsImperialUnits() ? 1 : 2;
        p.SpinLinStep = IsImperialUnits() ? 1 : 0.5;
        edit->Set_NumProp(p);
        edit->setFrame(false);
        return edit;
    }
    void setEditorData(QWidget* aEditor, const QModelIndex& aIndex) const override
    {
        static_cast<TKTNEdit*>(aEditor)->setText(aIndex.data().toString().trimmed());
    }
    void setModelData(QWidget* aEditor, QAbstractItemModel* aModel, const QModelIndex& aIndex) const override
    {
        auto* edit = static_cast<TKTNEdit*>(aEditor);
        // an emptied cell leaves its row out of the polygon
        if (edit->text().trimmed().isEmpty()) {
            aModel->setData(aIndex, QString());
            return;
        }
        double v = 0;
        if (edit->GetNumber(v, true)) {
            aModel->setData(aIndex, TKPVertexTable::CoordToStr(v, 1e-6));
            return;
        }
        // told once the editor has gone, not from inside its closing
        const QString message = edit->Get_ErrorStr();
        // The lambda holds its own copy of the text because the editor may be deleted by then.
        // parent() is the context object, so the call is dropped if the grid is destroyed first.
        QTimer::singleShot(0, parent(), [message] { MsgDlgError(message); });
    }

private:
    std::function<void()> FOnEditStart;
};

} // namespace

// ================================================================ base

TForm_VenuePlaneBase::TForm_VenuePlaneBase(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    Set_HelpContext(HelpVenuePlane);
}

void TForm_VenuePlaneBase::Set_Param(TKPVenueItemBase& aItem, bool aIsNew,
                                     const std::vector<TKPVenueItemBase*>& aAllItems)
{
    // Keeps the address, not a copy: the item has to outlive the dialog's use of it.
    FVenueItem = &aItem;
    FIsNew = aIsNew;
    FVenueItems = aAllItems;
}

// Tells the main window which dialog is asking (WPARAM) and which plane serves as model (LPARAM,
// null for OK and Apply). With aSend the message is handled before the call returns; otherwise it
// is queued and the dialog carries on. Without a main window the request is dropped silently.
void TForm_VenuePlaneBase::Request(uint32_t aMsg, TKPVenueItemBase* aModel, bool aSend)
{
    QObject* main = MainWindowObject();
    if (!main) return;
    // Converted to QObject* before the cast to an integer, so the receiver must cast back to
    // QObject* first and only then down to the dialog class.
    const auto w = reinterpret_cast<WPARAM>(static_cast<QObject*>(this));
    const auto l = reinterpret_cast<LPARAM>(aModel);
    if (aSend)
        SendMessage(main, aMsg, w, l);
    else
        PostMessage(main, aMsg, w, l);
}

// ================================================================ polygon

TForm_VenuePlane_Polygon::TForm_VenuePlane_Polygon(QWidget* aOwner) : TForm_VenuePlaneBase(aOwner)
{
    setObjectName(QStringLiteral("Form_VenuePlane_Polygon"));
    setWindowTitle(ResStr(VenueWidgetsStr::SPolygonCaption));
    // Comes first because the status calls below write into labels that Build creates, and
    // Show_PortStatus may start the poll timer, which therefore has to exist too.
    Build();
    FTimer_ComPort = new QTimer(this);
    FTimer_ComPort->setInterval(1000);
    connect(FTimer_ComPort, &QTimer::timeout, this, [this] { Timer_ComPort_Tick(); });
    FTimer_Received = new QTimer(this);
    FTimer_Received->setSingleShot(true);
    // Single shot with interval 0: a turn of Take_Received runs once the event loop gets round to
    // it, and arms the timer again itself if something is left.
    FTimer_Received->setInterval(0);
    connect(FTimer_Received, &QTimer::timeout, this, [this] { Take_Received(false); });
    // Install_PortProcs calls Create, so the check keeps the mere opening of this editor from
    // creating a port.
    if (TKPRangeFinderPort::Existing()) Install_PortProcs();
    Set_RangeFinderState(-1);
    // the port an earlier editor opened may still be open: this one closes it
    Show_PortStatus();
}

TForm_VenuePlane_Polygon::~TForm_VenuePlane_Polygon()
{
    // The callbacks capture this dialog while the port lives on after it; left installed, they
    // would run on a destroyed object.
    if (TKPRangeFinderPort* port = TKPRangeFinderPort::Existing()) port->Reset_Procs();
    RememberFormPlace(objectName(), *this);
}

// Looks a button up by its object name, nested group boxes included. The strings used in the
// wiring must match those in the Build methods; an unknown name gives nullptr and its click would
// go unconnected.
QPushButton* TForm_VenuePlane_Polygon::Button(const char* aName) const
{
    return findChild<QPushButton*>(QString::fromLatin1(aName));
}

void TForm_VenuePlane_Polygon::Build()
{
    auto* main = new QVBoxLayout(this);
    main->addLayout(Build_PlaneFields());
    auto* body = new QHBoxLayout;
    body->addLayout(Build_RangeFinderColumn(), 1);
    body->addWidget(Build_Grid(), 2);
    body->addLayout(Build_Commands());
    main->addLayout(body, 1);
    resize(960, 540);
    // Wiring comes last, since it finds the buttons by name and uses the grid and the combo box
    // directly.
    Wire_VertexCommands();
    Wire_Controls();
}

QLayout* TForm_VenuePlane_Polygon::Build_PlaneFields()
{
    using namespace VenueWidgetsStr;
    auto* top = new QGridLayout;
    FEdit_Name = new QLineEdit(this);
    FEdit_Name->setObjectName(QStringLiteral("Edit_Name"));
    auto* lName = new QLabel(ResStr(SPlaneName), this);
    lName->setBuddy(FEdit_Name);
    FCombo_Audience = new QComboBox(this);
    FCombo_Audience->setObjectName(QStringLiteral("Combo_Audience"));
    // The position in the list doubles as the TKPAudienceTypes value: Set_Param and Get_Param cast
    // between index and enum, so the captions must keep the enum's order.
    for (const char* s : AudienceTypeCaptions) FCombo_Audience->addItem(ResStr(s));
    auto* lAud = new QLabel(ResStr(SPlaneAudience), this);
    lAud->setBuddy(FCombo_Audience);
    FEdit_Alpha = new QLineEdit(QStringLiteral("100"), this);
    FEdit_Alpha->setObjectName(QStringLiteral("Edit_Alpha"));
    FEdit_Alpha->setMaximumWidth(60);
    FLabel_Alpha = new QLabel(ResStr(SPlaneOpacity), this);
    FLabel_Alpha->setBuddy(FEdit_Alpha);
    top->addWidget(lName, 0, 0);
    top->addWidget(FEdit_Name, 0, 1);
    top->addWidget(lAud, 0, 2);
    top->addWidget(FCombo_Audience, 0, 3);
    FColorEdit = new TKPColorEdit(this);
    FLabel_Color = new QLabel(ResStr(SPlaneColor), this);
    FLabel_Color->setBuddy(FColorEdit);
    top->addWidget(FLabel_Color, 0, 4);
    top->addWidget(FColorEdit, 0, 5);
    top->addWidget(FLabel_Alpha, 0, 6);
    top->addWidget(FEdit_Alpha, 0, 7);
    top->setColumnStretch(1, 1);
    return top;
}

QLayout* TForm_VenuePlane_Polygon::Build_RangeFinderColumn()
{
    using namespace VenueWidgetsStr;
    auto* left = new QVBoxLayout;
    FLabel_Units = new QLabel(this);
    left->addWidget(FLabel_Units);
    left->addWidget(new TKPPlaneSketch(TKPPlaneSketch::pk_Polygon, this));
    auto* gPort = new QGroupBox(ResStr(SPolygonPortGroup), this);
    auto* lp = new QGridLayout(gPort);
    FLabel_ComPort = new QLabel(gPort);
    FLabel_ComPort->setObjectName(QStringLiteral("Label_ComPort"));
    FLabel_RangeFinder = new QLabel(gPort);
    FLabel_RangeFinder->setObjectName(QStringLiteral("Label_RangeFinder"));
    auto* settings = PolygonButton(SPolygonSettings, "Button_Settings", gPort);
    FButton_Open = PolygonButton(SPolygonOpen, "Button_Open", gPort);
    lp->addWidget(FLabel_ComPort, 0, 0, 1, 2);
    lp->addWidget(FLabel_RangeFinder, 1, 0, 1, 2);
    lp->addWidget(settings, 2, 0);
    lp->addWidget(FButton_Open, 2, 1);
    left->addWidget(gPort);
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* header = new QLabel(ResStr(VenueStr::SRangeFinderLogHeader), this);
    header->setFont(fixed);
    left->addWidget(header);
    FMemo_Log = new QPlainTextEdit(this);
    FMemo_Log->setObjectName(QStringLiteral("Memo_Log"));
    FMemo_Log->setReadOnly(true);
    FMemo_Log->setFont(fixed);
    FMemo_Log->setLineWrapMode(QPlainTextEdit::NoWrap);
    // a measurement's line whole under the header
    FMemo_Log->setMinimumWidth(header->sizeHint().width() + 40);
    left->addWidget(FMemo_Log, 1);
    return left;
}

QWidget* TForm_VenuePlane_Polygon::Build_Grid()
{
    // Column 0 carries the point label and columns 1 to 3 hold x, y and z, so a coordinate's
    // column in FTable is the grid column minus one.
    FGrid = new QTableWidget(0, 4, this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->setHorizontalHeaderLabels(
        {ResStr(VenueWidgetsStr::SPolygonPoint), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")});
    FGrid->verticalHeader()->hide();
    FGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Up and Down pass just the first and last selected row to the table, which requires the
    // selection to be one unbroken block.
    FGrid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    FGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FGrid->setMinimumWidth(300);
    // Read_Grid goes first so that the snapshot also contains points the device has sent but the
    // grid has not shown yet.
    FGrid->setItemDelegate(new TVertexCellDelegate(FGrid, [this] {
        Read_Grid();
        FTable.Take_Snapshot();
    }));
    return FGrid;
}

QLayout* TForm_VenuePlane_Polygon::Build_Commands()
{
    using namespace VenueWidgetsStr;
    // a group of buttons (text and name), one above the other
    using TButtons = std::initializer_list<std::pair<const char*, const char*>>;
    const auto group = [this](const char* aCaption, TButtons aButtons) {
        auto* g = new QGroupBox(ResStr(aCaption), this);
        auto* l = new QVBoxLayout(g);
        for (const auto& [text, name] : aButtons) l->addWidget(PolygonButton(text, name, g));
        return g;
    };
    auto* commands = new QVBoxLayout;
    commands->addWidget(group(SPolygonVertexGroup, {{SPolygonAdd, "Button_Add"},
                                                    {SPolygonInsert, "Button_Insert"},
                                                    {SPolygonDelete, "Button_Delete"},
                                                    {SPolygonDeleteAll, "Button_DeleteAll"},
                                                    {SPolygonUp, "Button_Up"},
                                                    {SPolygonDown, "Button_Down"},
                                                    {SPolygonInvert, "Button_Invert"},
                                                    {SPolygonUndo, "Button_Undo"}}));
    commands->addWidget(group(SPolygonItemGroup, {{SPlaneOK, "Button_OK"},
                                                  {SPlaneApply, "Button_Apply"},
                                                  {SPlaneNew, "Button_New"},
                                                  {SPlaneClose, "Button_Close"},
                                                  {SPlaneHelp, "Button_Help"}}));
    // Found already, although the layout is not installed yet, because the group boxes were
    // created as children of the dialog.
    FButton_Close = Button("Button_Close");
    commands->addStretch(1);
    return commands;
}

void TForm_VenuePlane_Polygon::Wire_VertexCommands()
{
    // each after a snapshot for Undo
    auto command = [this](const char* aName, auto aAction) {
        // Wraps a vertex command in a fixed order: bring FTable up to date, keep it for Undo,
        // change it, redraw. A snapshot taken before Read_Grid would miss an open cell edit.
        // aAction is captured by value because the local lambda is gone when the click comes.
        connect(Button(aName), &QPushButton::clicked, this, [this, aAction] {
            Read_Grid();
            FTable.Take_Snapshot();
            aAction();
            Show_Table();
        });
    };
    command("Button_Add", [this] {
        const int32_t row = FTable.Add();
        // The new row must be in the grid before it can become the current one, and the wrapper
        // redraws only after this action.
        Show_Table();
        FGrid->setCurrentCell(row, 1);
    });
    command("Button_Insert", [this] {
        const auto rows = SelectedRows();
        // The first selected row is the place of insertion; without a selected or current row
        // nothing is inserted.
        if (!rows.empty()) FTable.Insert(rows.front());
    });
    command("Button_Delete", [this] { FTable.Delete(SelectedRows()); });
    command("Button_DeleteAll", [this] { FTable.Delete_All(); });
    command("Button_Up", [this] {
        const auto rows = SelectedRows();
        if (!rows.empty() && FTable.Move_Up(rows.front(), rows.back())) {
            Show_Table();
            // The selection follows the moved block: rows 2 to 3 moved up are selected as rows 1
            // to 2. If Move_Up refuses, the selection stays where it was.
            Select_Rows(rows.front() - 1, rows.back() - 1);
        }
    });
    command("Button_Down", [this] {
        const auto rows = SelectedRows();
        if (!rows.empty() && FTable.Move_Down(rows.front(), rows.back())) {
            Show_Table();
            Select_Rows(rows.front() + 1, rows.back() + 1);
        }
    });
    command("Button_Invert", [this] { FTable.Invert(); });
    // Not wired through the wrapper above: a snapshot taken now would put the present rows in
    // place of those Undo is to bring back.
    connect(Button("Button_Undo"), &QPushButton::clicked, this, [this] {
        if (FTable.Undo()) Show_Table();
    });
}

void TForm_VenuePlane_Polygon::Wire_Controls()
{
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* aItem) {
        // Skips cells that Show_Rows is filling, as their text comes from FTable in the first
        // place, and the label column, which has no coordinate behind it.
        if (FIsInternal || aItem->column() == 0) return;
        FTable.Set_Cell(aItem->row(), aItem->column() - 1, aItem->text());
    });
    connect(FCombo_Audience, &QComboBox::currentIndexChanged, this, [this] { Apply_ColorRule(); });
    connect(Button("Button_OK"), &QPushButton::clicked, this, [this] { Button_OK_Click(); });
    connect(Button("Button_Apply"), &QPushButton::clicked, this, [this] { Button_Apply_Click(); });
    connect(Button("Button_New"), &QPushButton::clicked, this, [this] {
        Read_Grid();
        // Unlike OK and Apply, this passes the current plane as the model for the new one. Posted,
        // so the click handler has finished before the main window acts on it.
        Request(KPMsg_VenuePlanePolyForm, FVenueItem, false);
    });
    connect(FButton_Close, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button("Button_Help"), &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    connect(FButton_Open, &QPushButton::clicked, this, [this] { Button_Open_Click(); });
    connect(Button("Button_Settings"), &QPushButton::clicked, this, [this] { Button_Settings_Click(); });
}

void TForm_VenuePlane_Polygon::Set_Param(TKPVenueItemBase& aItem, bool aIsNew,
                                         const std::vector<TKPVenueItemBase*>& aAllItems)
{
    // Checked before anything is stored: with an item that is not a polygon the call throws and
    // the dialog keeps its former plane.
    auto* poly = dynamic_cast<TKPVenueItemPoly*>(&aItem);
    if (!poly) throw EKTSystem(1);
    TForm_VenuePlaneBase::Set_Param(aItem, aIsNew, aAllItems);
    // a New keeps the editor where the user has it
    if (!isVisible()) RestoreFormPlace(objectName(), *this);
    FIsInternal = true;
    FButton_Close->setText(ResStr(aIsNew ? VenueWidgetsStr::SPlaneEsc : VenueWidgetsStr::SPlaneClose));
    FLabel_Units->setText(ResStr(VenueWidgetsStr::SPlaneCoordinatesIn) + LengthUnitName(false));
    FEdit_Name->setText(aItem.Get_NameStr());
    FCombo_Audience->setCurrentIndex(static_cast<int>(aItem.Get_AudienceType()));
    FEdit_Alpha->setText(aItem.Get_AlphaAsString());
    FColorEdit->Set_Color(aItem.Get_VenuePicCtrl().HasSolidColor, aItem.Get_SolidColor());
    T3VectorVector points;
    poly->Get_OrgVertices().Get_Vertices(points);
    // The second argument grows with the polygon: a mean edge of 10 gives 0.00001, whereas
    // measured points and edited cells are passed a fixed 1e-6.
    FTable.Fill(points, poly->Get_OrgVertices().Get_MeanEdgeLength() * 1e-6);
    // Gives Undo the loaded polygon as its starting state.
    FTable.Take_Snapshot();
    Show_Table();
    // Called explicitly because the combo box emits no change signal when the new plane has the
    // same audience type as the one shown before.
    Apply_ColorRule();
    FIsInternal = false;
    if (HasRangeFinder()) FTimer_ComPort->start();
}

// Writes the dialog's values into the plane. Name and audience type are set first and stay set
// even if the points are then turned down. The vertices are replaced, and Setup is run, only when
// the table reads without error and yields at least three points; otherwise the plane keeps its
// old shape.
void TForm_VenuePlane_Polygon::Get_Param()
{
    auto* poly = dynamic_cast<TKPVenueItemPoly*>(FVenueItem);
    if (!poly) throw EKTSystem(1);
    Read_Grid();
    poly->Set_NameStr(FEdit_Name->text().trimmed());
    poly->Set_AudienceType(static_cast<TKPAudienceTypes>(FCombo_Audience->currentIndex()));
    // Apply_ColorRule enables this field only for a plane without audience, so the colour and
    // opacity of an audience plane are left as they are.
    if (FColorEdit->isEnabled()) {
        poly->Set_SolidColor(FColorEdit->HasColor(), FColorEdit->Color());
        poly->Set_AlphaAsString(FEdit_Alpha->text());
    }
    FColorEdit->Store_CustomColors();
    T3VectorVector points;
    QString error;
    if (!FTable.Read_Points(points, error) || points.size() < 3) return;
    poly->Get_OrgVertices().SetFromArray(points);
    poly->Setup(false);
}

// True while the port is open, whether or not a device answers on it. Asking through Existing
// creates no port.
bool TForm_VenuePlane_Polygon::HasRangeFinder() const
{
    const TKPRangeFinderPort* port = TKPRangeFinderPort::Existing();
    return port && port->IsOpen();
}

void TForm_VenuePlane_Polygon::Show_Table() { Show_Rows(0); }

// Fits the grid to FTable and rebuilds the rows from aFirst on. Earlier rows keep their items, and
// with them the selection; 0 redraws the whole grid. The table widget owns the items it is given
// and deletes those they replace.
void TForm_VenuePlane_Polygon::Show_Rows(int32_t aFirst)
{
    FIsInternal = true;
    FGrid->setRowCount(FTable.Count());
    for (int32_t r = aFirst; r < FTable.Count(); ++r) {
        auto* label = new QTableWidgetItem(Format(QStringLiteral("P%d"), {r + 1}));
        label->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        FGrid->setItem(r, 0, label);
        for (int c = 0; c < 3; ++c) {
            auto* cell = new QTableWidgetItem(FTable.Row(r)[static_cast<size_t>(c)]);
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Leaves out the editable flag, so the cells can still be selected during a
            // calculation but not changed.
            if (IsCalculating) cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            FGrid->setItem(r, c + 1, cell);
        }
    }
    FIsInternal = false;
}

// Taking the focus from an open cell editor makes the delegate commit its text, which reaches
// FTable through itemChanged. Without an open editor nothing happens.
void TForm_VenuePlane_Polygon::End_CellEdit()
{
    if (QWidget* editor = FGrid->focusWidget(); editor && editor != FGrid) FGrid->setFocus();
}

// Makes FTable equal to what the user sees, and the order matters: pending measurements become
// grid rows, an open edit is committed, and the cells are copied last. Copying earlier would lose
// the text still being typed. A cell without an item counts as empty.
void TForm_VenuePlane_Polygon::Read_Grid()
{
    // what the device sent comes first: every command sees its rows
    Take_Received(true);
    End_CellEdit();
    std::vector<TKPVertexTable::TRow> rows;
    for (int r = 0; r < FGrid->rowCount(); ++r) {
        TKPVertexTable::TRow row;
        for (int c = 0; c < 3; ++c) {
            const QTableWidgetItem* cell = FGrid->item(r, c + 1);
            row[static_cast<size_t>(c)] = cell ? cell->text() : QString();
        }
        rows.push_back(row);
    }
    FTable.Set_Rows(std::move(rows));
}

// Row numbers in ascending order, so callers can take front and back as the ends of the block.
// Falls back to the current row when nothing is selected; empty if there is none either.
std::vector<int32_t> TForm_VenuePlane_Polygon::SelectedRows() const
{
    std::vector<int32_t> rows;
    for (const QTableWidgetSelectionRange& r : FGrid->selectedRanges())
        for (int i = r.topRow(); i <= r.bottomRow(); ++i) rows.push_back(i);
    if (rows.empty() && FGrid->currentRow() >= 0) rows.push_back(FGrid->currentRow());
    // The order in which the view returns its ranges is not something to rely on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void TForm_VenuePlane_Polygon::Select_Rows(int32_t aFirst, int32_t aLast)
{
    FGrid->clearSelection();
    FGrid->setRangeSelected(QTableWidgetSelectionRange(aFirst, 0, aLast, 3), true);
}

// Checks the table as it stands after Read_Grid and fills aPoints. On failure the message is shown
// here, so callers just return and leave the dialog open.
bool TForm_VenuePlane_Polygon::Validate(T3VectorVector& aPoints)
{
    Read_Grid();
    QString error;
    if (FTable.Validate(FVenueItems, FVenueItem, aPoints, error)) return true;
    MsgDlgError(error);
    return false;
}

void TForm_VenuePlane_Polygon::Button_OK_Click()
{
    T3VectorVector points;
    if (!Validate(points)) return;
    // Sent rather than posted: the main window has dealt with the request while the dialog is
    // still open, and accept() closes it afterwards.
    Request(KPMsg_VenuePlanePolyForm, nullptr, true);
    accept();
}

void TForm_VenuePlane_Polygon::Button_Apply_Click()
{
    T3VectorVector points;
    if (!Validate(points)) return;
    // A new plane's dialog opens with a different caption on this button; once Apply has been used
    // it reads the same as for an existing plane.
    FButton_Close->setText(ResStr(VenueWidgetsStr::SPlaneClose));
    Request(KPMsg_VenuePlanePolyForm, nullptr, false);
    FIsNew = false;
}

// Colour and opacity are offered only for a plane without audience. Disabling matters as well as
// hiding, because Get_Param reads the enabled state to decide whether to write them.
void TForm_VenuePlane_Polygon::Apply_ColorRule()
{
    const bool noAudience = FCombo_Audience->currentIndex() == kpa_NoAudience;
    for (QWidget* w : std::initializer_list<QWidget*>{FEdit_Alpha, FLabel_Alpha, FColorEdit, FLabel_Color}) {
        w->setEnabled(noAudience);
        w->setVisible(noAudience);
    }
}

// ---------------------------------------------------------------- rangefinder

void TForm_VenuePlane_Polygon::Install_PortProcs()
{
    TKPRangeFinderPort& port = TKPRangeFinderPort::Create();
    // The four callbacks cover opened, closed, characters received and error, in that order. They
    // capture this, which is why the destructor has to reset them.
    port.Set_Procs(
        [this] {
            Log(ResStr(VenueWidgetsStr::SPolygonPortOpened));
            FButton_Open->setText(ResStr(VenueWidgetsStr::SPolygonClosePort));
            Show_PortStatus();
        },
        [this] {
            Log(ResStr(VenueWidgetsStr::SPolygonPortClosed));
            FButton_Open->setText(ResStr(VenueWidgetsStr::SPolygonOpen));
            Show_PortStatus();
        },
        [this](const QByteArray& aChars) { ComPort_RxChar(aChars); },
        [this](const QString& aText) {
            const TKPRangeFinderPort* p = TKPRangeFinderPort::Existing();
            SetColoredText(FLabel_ComPort,
                           Format(ResStr(VenueWidgetsStr::SPolygonPortError), {p ? p->Name() : QString()}), "#c00000");
            Log(aText);
        });
}

// Brings label, button and polling in line with the port's present state. It is needed besides the
// callbacks because a port that was opened before this dialog existed will not report its opening
// again.
void TForm_VenuePlane_Polygon::Show_PortStatus()
{
    const TKPRangeFinderPort* port = TKPRangeFinderPort::Existing();
    if (!port)
        SetColoredText(FLabel_ComPort, ResStr(VenueWidgetsStr::SPolygonPortNotYet), "#808080");
    else if (port->IsOpen())
        SetColoredText(FLabel_ComPort, Format(ResStr(VenueWidgetsStr::SPolygonPortOpen), {port->Name()}), "#008000");
    else
        SetColoredText(FLabel_ComPort, Format(ResStr(VenueWidgetsStr::SPolygonPortIsClosed), {port->Name()}), "#c00000");
    // the button does what the state calls for, and an open port is polled
    const bool open = port && port->IsOpen();
    FButton_Open->setText(ResStr(open ? VenueWidgetsStr::SPolygonClosePort : VenueWidgetsStr::SPolygonOpen));
    if (open && !FTimer_ComPort->isActive()) FTimer_ComPort->start();
}

// -1 means nothing is known, 0 that a request is unanswered and 1 that the device has replied. An
// unchanged state returns early, so the label is not restyled needlessly.
void TForm_VenuePlane_Polygon::Set_RangeFinderState(int32_t aState)
{
    if (aState == FSet_RangeFinder_State) return;
    FSet_RangeFinder_State = aState;
    switch (aState) {
    case 0: SetColoredText(FLabel_RangeFinder, ResStr(VenueWidgetsStr::SPolygonDeviceMissing), "#c00000"); break;
    case 1: SetColoredText(FLabel_RangeFinder, ResStr(VenueWidgetsStr::SPolygonDeviceActive), "#008000"); break;
    default: SetColoredText(FLabel_RangeFinder, QStringLiteral("---"), "#808080"); break;
    }
}

void TForm_VenuePlane_Polygon::Log(const QString& aLine) { FMemo_Log->appendPlainText(aLine); }

void TForm_VenuePlane_Polygon::Button_Open_Click()
{
    TKPRangeFinderPort& port = TKPRangeFinderPort::Create();
    // Installed before the port is opened or closed, so that the resulting callbacks reach this
    // dialog.
    Install_PortProcs();
    if (port.IsOpen()) {
        port.Close();
    } else if (port.Open()) {
        // Drops the remains of an earlier connection; half a sentence from it would otherwise be
        // joined to the first new characters.
        FReceiver.Clear();
    }
    // Skipped while the port is closed: after a failed opening the label holds the error text,
    // which the plain closed status would overwrite.
    if (port.IsOpen()) Show_PortStatus();
    // Started even with a closed port: the next tick then stops the timer and sets the device
    // state back to unknown.
    FTimer_ComPort->start();
}

void TForm_VenuePlane_Polygon::Button_Settings_Click()
{
    TKPRangeFinderPort::Create();
    // Noted before the settings run, because the receiver is cleared only if the port was closed
    // until then. On a line that stayed open a half-received sentence can still be completed.
    const bool wasOpen = HasRangeFinder();
    RunLaserRangerSettings(this);
    Install_PortProcs();
    // the settings may have opened or closed the port: one state, shown here too
    if (HasRangeFinder() && !wasOpen) FReceiver.Clear();
    Show_PortStatus();
}

void TForm_VenuePlane_Polygon::Timer_ComPort_Tick()
{
    TKPRangeFinderPort* port = TKPRangeFinderPort::Existing();
    if (port && port->IsOpen()) {
        port->Write(QByteArray(RangeFinderIdentRequest));
        // Assumes no device until it answers: the reply arrives later through Take_Received and
        // sets the state to 1, while a silent device leaves it at 0.
        Set_RangeFinderState(0);
    } else {
        FTimer_ComPort->stop();
        Set_RangeFinderState(-1);
    }
}

void TForm_VenuePlane_Polygon::ComPort_RxChar(const QByteArray& aChars)
{
    if (aChars.isEmpty()) return;
    // Only stores the characters and arms the timer; cutting and table changes are left to
    // Take_Received, so a burst from the device costs little here.
    FReceivedChars += aChars;
    if (!FTimer_Received->isActive()) FTimer_Received->start();
}

// Works in two stages: buffered characters are cut into events, then the events become rows, log
// lines or a device state. With aAll false a turn handles at most SentencesPerTurn events, so a
// fast device cannot block the window; with aAll true, as Read_Grid asks, the queues are drained
// before the command goes on.
void TForm_VenuePlane_Polygon::Take_Received(bool aAll)
{
    // whatever the line carries, nothing raises from here; the characters
    // are cut a piece at a time, as many as the turn's sentences need
    constexpr qsizetype CutPiece = 4096;
    while (FReceivedAt < FReceivedChars.size() && (aAll || FReceived.size() < size_t(SentencesPerTurn))) {
        // With 10000 characters waiting and aAll set, the pieces are 4096, 4096 and 1808 long. The
        // receiver puts together sentences split between two pieces.
        const qsizetype n = std::min(CutPiece, FReceivedChars.size() - FReceivedAt);
        for (TRangeFinderReceiver::TEvent& e : FReceiver.Receive(FReceivedChars.mid(FReceivedAt, n)))
            FReceived.push_back(std::move(e));
        FReceivedAt += n;
    }
    // FReceivedAt marks how far the buffer has been read, so it need not be shifted after each
    // piece; it is released once it has been used up.
    if (FReceivedAt >= FReceivedChars.size()) {
        FReceivedChars.clear();
        FReceivedAt = 0;
    }
    // The count before appending is also the index of the first new row: with 4 rows and two
    // measurements, rows 4 and 5 are drawn, labelled P5 and P6.
    const int32_t first = FTable.Count();
    QStringList lines;
    bool measured = false;
    for (int32_t n = 0; !FReceived.empty() && (aAll || n < SentencesPerTurn); ++n) {
        const TRangeFinderReceiver::TEvent e = std::move(FReceived.front());
        FReceived.pop_front();
        switch (e.Kind) {
        case TRangeFinderReceiver::rfr_Measurement: {
            T3Vector p;
            QString reason;
            // A measurement that gives no vertex adds no row and takes no snapshot; it is logged
            // with the reason and at most 60 characters of its text.
            if (!RangeFinderVertex(e.Measurement, p, &reason)) {
                lines << Format(ResStr(VenueStr::SRangeFinderDropped), {reason, e.Text.left(60)});
                break;
            }
            // a measurement is "A&dd" with its point: Undo takes it away again
            if (!measured) End_CellEdit();
            measured = true;
            FTable.Take_AppendSnapshot();
            FTable.Append(p, 1e-6);
            lines << RangeFinderLogLine(e.Measurement);
            break;
        }
        case TRangeFinderReceiver::rfr_IdentReply: Set_RangeFinderState(1); break;
        case TRangeFinderReceiver::rfr_Rejected:
            lines << Format(ResStr(VenueStr::SRangeFinderDropped), {e.Reason, e.Text.left(60)});
            break;
        }
    }
    // the new rows only: those there stay as they are; at the window's turn
    // the newest is the one in view (a command taking them keeps its own)
    if (FTable.Count() > first) {
        Show_Rows(first);
        if (!aAll) FGrid->setCurrentCell(FTable.Count() - 1, 1);
    }
    // Logged in one go after the loop, which saves the memo an update for each sentence.
    if (!lines.isEmpty()) Log(lines.join(QLatin1Char('\n')));
    // What this turn left over waits for the next one, and the event loop can serve the user in
    // between.
    if (Has_Received()) FTimer_Received->start();
}
