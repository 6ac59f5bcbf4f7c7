/*
 * Builds and runs the acoustic design page of a line array, and the window that pairs it with a
 * mechanical page. Input from the quantity fields, setup lists and cabinet grid is written to the
 * shared FSystem. Update_Array then brings the venue cuts, grid, side view, level curves and
 * microphones up to date, in that order. The window owns the system and hands the page a plain
 * pointer through Set_Param, which has to run before the page can do useful work. FIsInternal is
 * raised while code fills the widgets, so that their change signals are not taken for user input.
 */
#include "KP_LynArrayMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "KP_GridRowDrag.h"
#include "KP_LynMech_Form.h"
#include "KP_LynSubsMain_Form.h"
#include "KP_LynQRTMain_Form.h"
#include "KP_LynQRTSubsMain_Form.h"
#include "KP_LynSubsHorizMain_Form.h"
#include "KP_NumberEdits.h"
#include "KP_SPPoint_Form.h"
#include "KP_SideViewRange_Form.h"
#include "KP_SpeakerAcouBase_Form.h"

#include "Editors_ResStr.h"
#include "KP_Common.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Setups.h"
#include "KP_SideView_Contour.h"
#include "KP_Print_Utils.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"
#include "XG_Curves_LegendTree.h"
#include "W_Stream.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "XG_Graph_BaseWidget.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_LynArray.h"
#include "KP_System_LynArray_Classic.h"
#include "KP_System_LynSpeaker.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "W_ProcsForms.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"

#include <cmath>

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QActionGroup>
#include <QAction>
#include <QKeySequence>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The order here is the order on screen. The header labels and the widths array in
// Make_RigAngleGrid must follow it. Print_RigAngles prints lrc_Number to lrc_HorCov in a loop and
// adds lrc_Mute by hand, so a column placed after lrc_HorCov would not be printed by the loop.
enum TLynRigColumns { lrc_Number, lrc_Speakers, lrc_Angle, lrc_Step, lrc_HorCov, lrc_Mute, lrc_Count };

} // namespace

// Lays out the page in a splitter, with the quantities above the grid on the left and the side
// view column on the right. No system is known yet, so nothing is calculated here; the widgets get
// their contents in Set_Param.
TForm_LynArrayAcou::TForm_LynArrayAcou(QWidget* aParent) : TForm_LynAcouBase(aParent)
{
    // the quantities of the roles wait and apply together
    FOneEditAtATime = false;
    setObjectName(QStringLiteral("Form_LynArrayAcou"));
    Set_HelpContext(5210);
    QSplitter* splitter = Make_PageSplitter();
    auto* leftPanel = new QGroupBox(ResStr(EditorStr::SLynArrayHeading), splitter);
    leftPanel->setObjectName(QStringLiteral("Panel_LynArrayDesign"));
    auto* layout = new QVBoxLayout(leftPanel);
    layout->addWidget(Make_QuantitiesGroup(leftPanel));
    layout->addWidget(Make_RigAngleGrid(leftPanel), 1);

    TLynSideViewColumnStyle style;
    style.PlotInFrame = true;
    style.SideViewHeight = 250;
    style.PlotsStretch = 0;
    style.RangeMenuText = ResStr(EditorStr::SLynArrayEditRange);
    // The system is passed as a getter because FSystem is assigned later, in Set_Param, and can be
    // replaced there. A pointer copied at this point would not follow it.
    const TLynSideViewColumn views =
        Make_SideViewColumn(splitter, style, [this]() -> TKPSystemBase* { return FSystem; });
    Legend_SP = views.Level.Legend;
    Fit_LevelPlot(views.Level);
    Place_Panes(splitter, leftPanel, views.Pane, 360, 600);
    // The side view takes the flag in either case, but the contour is recalculated only for a
    // click by the user. DialogStreamReader sets the box with FIsInternal raised and so starts no
    // calculation.
    connect(Check_ShowContour, &QCheckBox::toggled, this, [this](bool aOn) {
        FSideView->Set_ShowContour(aOn);
        if (!FIsInternal) FSideView->Execute_UpdateContour(false);
    });
}

// Each role takes two rows of the layout, as row is advanced after the field and again after the
// combo. Main gets rows 0 and 1, Down 2 and 3, Bass 4 and 5, and the labels below start at row 6.
QGroupBox* TForm_LynArrayAcou::Make_QuantitiesGroup(QWidget* aParent)
{
    auto* quantities = new QGroupBox(ResStr(EditorsWidgetsStr::SQuantityOfSpeakers), aParent);
    auto* qg = new QGridLayout(quantities);
    NEd_NumSpeaker_Down = LynQuantityEdit(quantities, "NEd_NumSpeaker_Down", 70, 90);
    NEd_NumSpeaker_Main = LynQuantityEdit(quantities, "NEd_NumSpeaker_Main", 70, 90);
    NEd_NumSpeaker_Bass = LynQuantityEdit(quantities, "NEd_NumSpeaker_Bass", 70, 90);
    Label_Down = new QLabel(ResStr(EditorsWidgetsStr::SDown), quantities);
    Label_Main = new QLabel(ResStr(EditorsWidgetsStr::SMain), quantities);
    Label_Bass = new QLabel(ResStr(EditorsWidgetsStr::SBass), quantities);
    // each role: its name and quantity, its setup (controller preset) below
    // them, so that the long legends of the setups leave the side view its room
    Combo_Setup_Main = new QComboBox(quantities);
    Combo_Setup_Down = new QComboBox(quantities);
    Combo_Setup_Bass = new QComboBox(quantities);
    int row = 0;
    for (auto [label, edit, combo, role, name] :
         {std::tuple{Label_Main, NEd_NumSpeaker_Main, Combo_Setup_Main, kpa_Main, "Combo_Setup_Main"},
          std::tuple{Label_Down, NEd_NumSpeaker_Down, Combo_Setup_Down, kpa_Down, "Combo_Setup_Down"},
          std::tuple{Label_Bass, NEd_NumSpeaker_Bass, Combo_Setup_Bass, kpa_Bass, "Combo_Setup_Bass"}}) {
        qg->addWidget(label, row, 0);
        qg->addWidget(edit, row++, 1);
        auto* field = edit;   // a lambda captures a variable, not a structured binding
        // A change in a field is not applied at once but starts the edit timer. Edit_TimerRanOut
        // later reads all the fields together, so the field passed here does not limit what is
        // applied.
        field->AA_OnChangeEx = [this, field](void*, bool aBySpin) { Start_EditTimer(field, aBySpin); };
        combo->setObjectName(QString::fromLatin1(name));
        combo->setMaxVisibleItems(16);
        SetupsComboFitsItems(combo);
        qg->addWidget(combo, row++, 0, 1, 2);
        const TLynArraySpeakerTypes r = role;
        connect(combo, &QComboBox::currentIndexChanged, this, [this, r](int) { Combo_Setup_Change(r); });
    }
    qg->setColumnStretch(0, 1);
    Label_Unlimited = new QLabel(ResStr(EditorsWidgetsStr::SAllowUnlimitedSpeakers), quantities);
    Label_Unlimited->setObjectName(QStringLiteral("Label_Unlimited"));
    Label_Unlimited->setVisible(AllowLynUnlimitedSpeakers);
    qg->addWidget(Label_Unlimited, row++, 0, 1, 2);
    // The label stays without text until Set_Param or Electronics_Changed fills it.
    Label_Xover = new QLabel(quantities);
    Label_Xover->setObjectName(QStringLiteral("Label_Xover"));
    qg->addWidget(Label_Xover, row++, 0, 1, 2);
    qg->addLayout(Make_HFPositionRow(quantities), row++, 0, 1, 2);
    return quantities;
}

// The two buttons exclude each other because they share aParent. Another radio button added
// straight to that parent would join the same exclusive group.
QHBoxLayout* TForm_LynArrayAcou::Make_HFPositionRow(QWidget* aParent)
{
    // the side of the high-frequency section, for cabinets that have one
    auto* hf = new QHBoxLayout;
    Label_HFPosition = new QLabel(ResStr(EditorsWidgetsStr::SHFPosition), aParent);
    Radio_RadDirLeft = new QRadioButton(ResStr(EditorsWidgetsStr::SLeft), aParent);
    Radio_RadDirLeft->setObjectName(QStringLiteral("Radio_RadDirLeft"));
    Radio_RadDirRight = new QRadioButton(ResStr(EditorsWidgetsStr::SRight), aParent);
    Radio_RadDirRight->setObjectName(QStringLiteral("Radio_RadDirRight"));
    hf->addWidget(Label_HFPosition);
    hf->addWidget(Radio_RadDirLeft);
    hf->addWidget(Radio_RadDirRight);
    hf->addStretch(1);
    for (auto [radio, side] : {std::pair{Radio_RadDirLeft, kpprd_Left}, std::pair{Radio_RadDirRight, kpprd_Right}}) {
        const TKPUserRadDirTypes d = side;
        // Switching sides fires toggled twice, once for the button going off and once for the one
        // coming on. The test of aOn lets only the second through, so the system is set once per
        // click.
        connect(radio, &QRadioButton::toggled, this, [this, d](bool aOn) {
            if (!aOn || FIsInternal || FSystem == nullptr) return;
            try {
                FSystem->Set_UserRadDirType(d);
            } catch (const Exception& e) {
                MsgDlgError(e.Message());
            }
        });
    }
    return hf;
}

// Creates the cabinet grid with its delegate, row dragging, menu and signal handlers. The rows
// themselves come from Fill_Grid, and every handler turns a row into a cabinet through
// CabinetOfRow.
QTableWidget* TForm_LynArrayAcou::Make_RigAngleGrid(QWidget* aParent)
{
    Grid_RigAngles = new QTableWidget(aParent);
    Grid_RigAngles->setObjectName(QStringLiteral("Grid_RigAngles"));
    Grid_RigAngles->setColumnCount(lrc_Count);
    Grid_RigAngles->setHorizontalHeaderLabels({ResStr(EditorsWidgetsStr::SNumber), ResStr(EditorsWidgetsStr::SSpeakers),
                                               ResStr(EditorsWidgetsStr::SAngle), ResStr(EditorsWidgetsStr::SStep),
                                               ResStr(EditorsWidgetsStr::SHorCov), ResStr(EditorsWidgetsStr::SMute)});
    Grid_RigAngles->verticalHeader()->hide();
    Grid_RigAngles->setShowGrid(false);
    Grid_RigAngles->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A first click only selects the row. Editing starts with a double click, a click on an
    // already selected cell, or the edit key.
    Grid_RigAngles->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                    QAbstractItemView::EditKeyPressed);
    Grid_RigAngles->setItemDelegate(Make_RigAngleDelegate());
    // a row is dragged by its "#" or "Speakers" cell
    FRowDrag = new TGridRowDrag(Grid_RigAngles, {lrc_Number, lrc_Speakers},
                                [this](int aFrom, int aTo) { return Grid_RowMoved(aFrom, aTo); });
    // the radio pair and the check box need room for the style's indicators
    const int widths[lrc_Count] = {30, 62, 58, 52, 80, 36};
    for (int c = 0; c < lrc_Count; ++c) Grid_RigAngles->setColumnWidth(c, widths[c]);
    // Stretch mode overrides the width of 62 set above for this column; the other columns keep
    // theirs.
    Grid_RigAngles->horizontalHeader()->setSectionResizeMode(lrc_Speakers, QHeaderView::Stretch);
    // itemChanged reports any change of a cell, including those made by Fill_Grid, hence the tests
    // for FIsInternal and the mute column. Update_Array rebuilds the grid and deletes its items,
    // so aItem must not be used after that call.
    connect(Grid_RigAngles, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* aItem) {
        if (FIsInternal || FSystem == nullptr || aItem->column() != lrc_Mute) return;
        if (TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(CabinetOfRow(aItem->row())))
            cab->Set_IsItemMute(aItem->checkState() == Qt::Checked);
        Update_Array(true, true);
    });
    Add_GridMenu();
    // a chosen row selects its cabinet, in the side view too
    connect(Grid_RigAngles, &QTableWidget::currentCellChanged, this, [this](int aRow, int, int aOldRow, int) {
        if (FIsInternal || FSystem == nullptr || aRow == aOldRow) return;
        TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(CabinetOfRow(aRow));
        if (cab == nullptr) return;
        FSystem->Clear_SpeakerSelections();
        cab->Set_SpeakerSelection();
        FSideView->Update_GridBitmap();
    });
    return Grid_RigAngles;
}

// The delegate knows nothing of the array and reaches it through these callbacks. They read
// FSystem when called, so the delegate can be made before there is a system and stays valid when
// Set_Param brings another.
TLynRigAngleDelegate* TForm_LynArrayAcou::Make_RigAngleDelegate()
{
    TLynRigAngleCells cells;
    cells.AngleColumn = lrc_Angle;
    cells.HorCovColumn = lrc_HorCov;
    cells.Cabinet = [this](int32_t aRow) -> const TKPSystemLynSpeaker* {
        return FSystem != nullptr ? FSystem->Get_ArraySpeaker(CabinetOfRow(aRow)) : nullptr;
    };
    cells.Rig = [](int32_t, const TKPSystemLynSpeaker& aCab) { return aCab.Get_RigToPrev(); };
    // the site angle of the array is typed
    cells.TypedAngleName = QStringLiteral("Edit_SiteAngle");
    // Two decimals, as in the cell written by Fill_Grid, so the editor opens with the precision
    // the user sees.
    cells.TypedAngleText = [this](const QModelIndex&) { return ZahlToStrFixed(FSystem->Get_Position().A.a, 2); };
    cells.Check_TypedAngle = [this](const QString& aText) { return Check_SiteAngle(aText); };
    cells.AngleChosen = [this](int32_t aRow, int32_t aIndex, double aAngle) { Grid_AngleChosen(aRow, aIndex, aAngle); };
    cells.HorCovChosen = [this](int32_t aRow, int32_t aIndex) { Grid_HorCovChosen(aRow, aIndex); };
    cells.HorCovRadioClick = [this](int32_t aRow, int32_t aIndex) { Grid_HorCovRadioClick(aRow, aIndex); };
    return new TLynRigAngleDelegate(this, std::move(cells));
}

void TForm_LynArrayAcou::Add_GridMenu()
{
    // the grid's menu, its keys working while the grid has the focus
    struct TEntry
    {
        const char* Text;
        QKeySequence Key;
        std::function<void()> Run;
    };
    // An entry with a null Text becomes a separator, and its key and function are not used.
    const TEntry entries[] = {
        {EditorsWidgetsStr::SInsertSpeaker, QKeySequence(Qt::Key_Insert), [this] { Grid_InsertSpeaker(true); }},
        {EditorsWidgetsStr::SRemoveSpeaker, QKeySequence(Qt::Key_Delete), [this] { Grid_InsertSpeaker(false); }},
        {nullptr, {}, {}},
        {EditorsWidgetsStr::SMoveTowardsBumper, QKeySequence(Qt::CTRL | Qt::Key_Up), [this] { Grid_MoveSpeaker(true); }},
        {EditorsWidgetsStr::SMoveAwayFromBumper, QKeySequence(Qt::CTRL | Qt::Key_Down),
         [this] { Grid_MoveSpeaker(false); }},
    };
    for (const TEntry& e : entries) {
        auto* a = new QAction(Grid_RigAngles);
        if (e.Text == nullptr) {
            a->setSeparator(true);
        } else {
            a->setText(ResStr(e.Text));
            a->setShortcut(e.Key);
            // Limits the keys to the grid and its child widgets. With a window-wide context,
            // Delete or Insert pressed elsewhere in the window could change the array.
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            connect(a, &QAction::triggered, this, e.Run);
        }
        Grid_RigAngles->addAction(a);
    }
    // This policy makes Qt build the context menu from the actions added to the grid, so the menu
    // and the shortcuts share one list.
    Grid_RigAngles->setContextMenuPolicy(Qt::ActionsContextMenu);
}

// The widgets are looked up by object name. A child that is not found is skipped without notice,
// so renaming one of them elsewhere loses its height setting here.
void TForm_LynArrayAcou::Fit_LevelPlot(const TLynLevelPlot& aLevel)
{
    // with the microphones shown, the two graphs share the plot in halves;
    // both trees tall enough for three entries (three planes, or two
    // microphones and their mean)
    aLevel.Plots->setStretch(0, 2);
    for (const char* name : {"Legend_SP", "Legend_SPPoint"})
        if (auto* tree = aLevel.Panel->findChild<QWidget*>(QLatin1String(name))) tree->setFixedHeight(64);
    // the taller trees take their room from the graphs' least height, not the window's
    if (auto* spectrum = aLevel.Panel->findChild<QWidget*>(QStringLiteral("Graph_Spectrum")))
        spectrum->setMinimumHeight(112);
}

// While the calculation is frozen, a typed number stays in its field and is not yet applied.
// Otherwise the quantities are taken as not final, which lets a field stay blank while the user is
// still typing.
void TForm_LynArrayAcou::Edit_TimerRanOut()
{
    if (Check_FreezeCalc->isChecked()) return;
    Apply_Quantities(false);
    Update_Array(true, true);
}

// Roles other than Down and Bass map to the Main field, so callers get a field for whatever role
// they pass. Get_Combo_Setup follows the same rule.
TKTNEdit* TForm_LynArrayAcou::Get_NEd_NumSpeaker(TLynArraySpeakerTypes aRole) const
{
    switch (aRole) {
    case kpa_Down: return NEd_NumSpeaker_Down;
    case kpa_Bass: return NEd_NumSpeaker_Bass;
    default: return NEd_NumSpeaker_Main;
    }
}

// Attaches the page to a system, which must not be null, and refills the widgets from it. All
// filling happens with FIsInternal raised; the flag is lowered before the single Update_Array at
// the end, which does the calculation.
void TForm_LynArrayAcou::Set_Param(TKPSystemLynArray_Classic* aSystem, TKPVenue* aVenue)
{
    Open_Param(aVenue);
    FSystem = aSystem;
    FIsInternal = true;
    Setup_Quantities();
    // The lists have to be filled before Show_Setups, which selects an entry by its index in them.
    Setup_SetupsCombos();
    Show_Setups();
    const bool side = FSystem->Has_RadSide();
    for (QWidget* w : {static_cast<QWidget*>(Label_HFPosition), static_cast<QWidget*>(Radio_RadDirLeft),
                       static_cast<QWidget*>(Radio_RadDirRight)})
        w->setVisible(side);
    (FSystem->Get_UserRadDirType() == kpprd_Right ? Radio_RadDirRight : Radio_RadDirLeft)->setChecked(true);
    Label_Xover->setText(XOverStr(FSystem->HasActivePassive(), FSystem->Get_Electronics().IsActiveXOver));
    // An empty text hides the label, so that it takes no row in the layout.
    Label_Xover->setVisible(!Label_Xover->text().trimmed().isEmpty());
    FIsInternal = false;
    Update_Array(true, true);
}

QRadioButton* TForm_LynArrayAcou::Get_Radio_UserRadDir(TKPUserRadDirTypes aSide) const
{
    return aSide == kpprd_Right ? Radio_RadDirRight : Radio_RadDirLeft;
}

// Does not go through Update_Array, which would stop at the freeze box. The geometry is untouched
// by electronics, so the cuts already in FCutList are used again and no setup is run.
void TForm_LynArrayAcou::Electronics_Changed()
{
    if (FSystem == nullptr) return;
    Label_Xover->setText(XOverStr(FSystem->HasActivePassive(), FSystem->Get_Electronics().IsActiveXOver));
    Label_Xover->setVisible(!Label_Xover->text().trimmed().isEmpty());
    // the level and the microphones hear the new electronics, frozen or not
    Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
    if (!FPoints->Get_SPPoints().empty()) Calc_SP_AllPoints();
}

QComboBox* TForm_LynArrayAcou::Get_Combo_Setup(TLynArraySpeakerTypes aRole) const
{
    switch (aRole) {
    case kpa_Down: return Combo_Setup_Down;
    case kpa_Bass: return Combo_Setup_Bass;
    default: return Combo_Setup_Main;
    }
}

void TForm_LynArrayAcou::Setup_SetupsCombos()
{
    // Set_Param calls this with the flag already raised. Restoring the old value instead of
    // writing false keeps the handlers quiet until Set_Param has finished.
    const bool keep = FIsInternal;
    FIsInternal = true;
    const TKPProtoLynArray* proto = FSystem->Get_ProtoLynArray();
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass}) {
        // FSetupItems and the combo are filled in the same order, so a combo index is also the
        // index into the items. Show_Setups and Combo_Setup_Change depend on this; sorting or
        // filtering one alone would pick the wrong setup.
        TKPSetupListItems& items = FSetupItems[role];
        FillSetupsList(proto != nullptr ? proto->Get_Setups(role) : nullptr, items);
        QComboBox* combo = Get_Combo_Setup(role);
        combo->clear();
        for (const TKPSetupListItem& it : items) combo->addItem(it.Text);
    }
    FIsInternal = keep;
}

// Selects in each combo the setup the system holds, found by its ID. It also serves to undo a
// choice the system has refused.
void TForm_LynArrayAcou::Show_Setups()
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass}) {
        QComboBox* combo = Get_Combo_Setup(role);
        combo->setCurrentIndex(FindSetupIndex(FSetupItems[role], FSystem->Get_SetupIDStr(role)));
        QString hint;
        // The tooltip changes only when a legend is reported; otherwise the combo keeps its
        // earlier one.
        if (ShowSelectedSetupLegend(FSetupItems[role], combo->currentIndex(), hint)) combo->setToolTip(hint);
    }
    FIsInternal = keep;
}

// Writes the chosen setup to the system, then updates the array. After a refusal it returns early,
// as nothing has changed that would need a calculation.
void TForm_LynArrayAcou::Combo_Setup_Change(TLynArraySpeakerTypes aRole)
{
    if (FIsInternal || FSystem == nullptr) return;
    QComboBox* combo = Get_Combo_Setup(aRole);
    QString id;
    if (SelectedSetupID(FSetupItems[aRole], combo->currentIndex(), id)) {
        try {
            FSystem->Set_SetupIDStr(aRole, id);
        } catch (const Exception& e) {
            // refused while a map is calculated: the combo shows the setup again
            MsgDlgError(e.Message());
            Show_Setups();
            return;
        }
    }
    QString hint;
    if (ShowSelectedSetupLegend(FSetupItems[aRole], combo->currentIndex(), hint)) combo->setToolTip(hint);
    Update_Array(true, true);
}

// Shows the field, name and setup list of those roles the prototype offers, with the numbers from
// the system. Without a prototype all three roles are hidden.
void TForm_LynArrayAcou::Setup_Quantities()
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    const TKPProtoLynArray* proto = FSystem->Get_ProtoLynArray();
    for (auto [role, label] : {std::pair{kpa_Main, Label_Main}, std::pair{kpa_Bass, Label_Bass},
                               std::pair{kpa_Down, Label_Down}}) {
        TKTNEdit* e = Get_NEd_NumSpeaker(role);
        const bool offered = proto != nullptr && proto->Get_ArraySpeakerSet().Contains(role);
        e->setVisible(offered);
        label->setVisible(offered);
        Get_Combo_Setup(role)->setVisible(offered);
        // A role that is not offered keeps the old number in its hidden field.
        // Update_QuantityRanges and Apply_Quantities skip hidden fields, so that number is not
        // read.
        if (!offered) continue;
        QString name;
        int32_t n = 0;
        FSystem->Get_ArraySpeakerInfos(role, false, name, n);
        if (!name.isEmpty()) label->setText(name);
        e->SetNumber(n);
    }
    // Has to follow the loop, because the ranges are made from the fields that were left showing.
    Update_QuantityRanges();
    FIsInternal = keep;
}

void TForm_LynArrayAcou::Update_QuantityRanges()
{
    std::vector<std::pair<TKTNEdit*, int32_t>> fields;
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Bass, kpa_Down}) {
        TKTNEdit* e = Get_NEd_NumSpeaker(role);
        // isHidden tells whether this field itself was hidden. isVisible would also be false while
        // the whole page is not on screen, and the field would then be left out wrongly.
        if (e->isHidden()) continue;
        QString name;
        int32_t n = 0;
        FSystem->Get_ArraySpeakerInfos(role, false, name, n);
        // The ranges are set for all the fields in one call, each paired with the number the array
        // has now, not with the text in the field.
        fields.emplace_back(e, n);
    }
    SetQuantityRanges(fields);
}

// The field passed in does not matter, since the roles apply together. The result is true even for
// a refused entry; the refusal is recorded in FEntryRefused.
bool TForm_LynArrayAcou::Apply_Edit(TKTNEdit*, bool aFinal)
{
    Apply_Quantities(aFinal);
    Update_Array(true, true);
    return true;
}

// Works in three steps: read the present numbers, check each visible field, then apply the
// differences. The system is not touched until the fields have been checked and the total is known
// to be at least one.
void TForm_LynArrayAcou::Apply_Quantities(bool aFinal)
{
    FChangeSender = nullptr;
    if (FSystem == nullptr) return;
    const TLynArraySpeakerTypes roles[] = {kpa_Main, kpa_Down, kpa_Bass};
    int32_t before[3] = {}, wanted[3] = {};
    for (int i = 0; i < 3; ++i) {
        QString name;
        FSystem->Get_ArraySpeakerInfos(roles[i], false, name, before[i]);
        // Starting from the present number gives a hidden role a difference of zero, so it is left
        // alone.
        wanted[i] = before[i];
    }
    // each quantity is taken or refused (the field shows the array's again);
    // a field emptied while typing waits for the next digits
    int changed = -1;
    for (int i = 0; i < 3; ++i) {
        TKTNEdit* e = Get_NEd_NumSpeaker(roles[i]);
        if (e->isHidden()) continue;
        if (!TakeEditNumber(*e, wanted[i], before[i], aFinal)) {
            // A blank field is remembered as still being edited, but only while the entry is not
            // final. Any other failure, or a blank in a final entry, counts as refused.
            if (!aFinal && e->Get_Error() == if_Blank) FChangeSender = e;
            else FEntryRefused = true;
            continue;
        }
        // Keeps the first role that differs, as an index into roles. The refusal below is shown at
        // that field.
        if (wanted[i] != before[i] && changed < 0) changed = i;
    }
    if (changed < 0) return;
    // an array keeps at least one cabinet
    if (wanted[0] + wanted[1] + wanted[2] < 1) {
        // With 1 Main cabinet and no others, typing 0 gives a total of 0. The Main field then
        // refuses with a range starting at 1 and goes back to 1, whereas 0 is accepted when
        // another role still has a cabinet.
        TKTNEdit* e = Get_NEd_NumSpeaker(roles[changed]);
        RefuseEditNumber(*e, EditRangeRefusal(*e, {1, e->NumProp().MM.max}), before[changed]);
        FEntryRefused = true;
        Setup_Quantities();
        return;
    }
    try {
        // The system takes differences, not totals: going from 8 to 12 passes 4, and from 8 to 6
        // passes -2. Roles without a change are not called.
        for (int i = 0; i < 3; ++i)
            if (wanted[i] != before[i]) FSystem->Increment_ArraySpeakers(roles[i], wanted[i] - before[i], -1);
        Update_QuantityRanges();
    } catch (const Exception& e) {
        FIsInternal = true;
        for (int i = 0; i < 3; ++i) Get_NEd_NumSpeaker(roles[i])->SetNumber(before[i]);
        FIsInternal = false;
        MsgDlgError(e.Message());
    }
}

// The grid shows a stacked array upside down. With 5 cabinets, cabinet 0 goes to row 4 and cabinet
// 4 to row 0; in an array that is not stacked, row and index are equal.
int32_t TForm_LynArrayAcou::RowOfCabinet(int32_t aIndex) const
{
    const int32_t n = FSystem != nullptr ? FSystem->Get_NumSpeakers() : 0;
    return FSystem != nullptr && FSystem->IsStacked() ? n - 1 - aIndex : aIndex;
}

// The mirroring is its own inverse, as n - 1 - (n - 1 - i) gives i again, so one formula serves
// both ways. There is no range check: row -1 of a stacked array of 5 yields 5, so callers must
// test the cabinet they get.
int32_t TForm_LynArrayAcou::CabinetOfRow(int32_t aRow) const { return RowOfCabinet(aRow); }

// The common path after a change to the array. The order matters: setup settles the geometry, the
// cuts depend on it, and the grid and level curves read results of the cuts. Pass false for
// aRebuildGrid when called from a cell that is still being edited.
void TForm_LynArrayAcou::Update_Array(bool aSetup, bool aRebuildGrid)
{
    if (FSystem == nullptr) return;
    if (aSetup) FSystem->Setup(false);
    Calc_VerticalIntersections();
    if (aRebuildGrid) Fill_Grid();
    // Freezing holds back only the sound calculations below. Setup, cuts and grid have already
    // been brought up to date.
    if (Check_FreezeCalc->isChecked()) return;
    FSideView->Execute_UpdateContour(!FPoints->Get_UserRange());
    Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
    // the microphones hear the edited array
    FPoints->Recalc();
}

// Cuts the venue items with the vertical plane of the array and collects the results for the level
// curves and the beam distances.
void TForm_LynArrayAcou::Calc_VerticalIntersections()
{
    // Both lists are emptied before the early returns, so that a missing venue or drawing leaves
    // no cuts from an earlier state. FCutList holds the same pointers as FCuts, so the two have to
    // be cleared together.
    FCutList.Clear();
    FCuts.Clear();
    TKPDrawGL_LynArray* draw = FSystem != nullptr ? FSystem->Get_DrawLynArray() : nullptr;
    if (draw == nullptr || FVenue == nullptr) return;
    T3Vector P0T, P0B, NVT, NVB;
    if (!draw->Get_RadVectorsVert(P0T, P0B, NVT, NVB)) return;
    TList items;
    FVenue->Get_AllVenueItems(items);
    for (int32_t i = 0; i < items.Count(); ++i)
        if (auto* item = dynamic_cast<TKPVenueItemBase*>(items.Get(i)))
            item->VerticalIntersections_Create(draw, P0T, P0B, NVT, NVB, &FCuts);
    for (int32_t i = 0; i < FCuts.Count(); ++i) FCutList.Add(FCuts.Get(i));
    // the beams of the cabinets end on the cuts (the "Step" column)
    if (FCuts.Count() > 0) FCuts.Get(0)->Calc_RadBeams();
    // Comes after Calc_RadBeams, since the steps belong to the beams that end on the cuts.
    // Fill_Grid must run later than this to show the new distances.
    draw->Calc_RadSteps();
}

// Rebuilds the rows from the system. The loop runs over cabinets and places each with
// RowOfCabinet, so the numbers count from the bottom up when the array is stacked. Pointers to
// earlier items are invalid afterwards.
void TForm_LynArrayAcou::Fill_Grid()
{
    FIsInternal = true;
    const int32_t n = FSystem->Get_NumSpeakers();
    // An empty array still gets one row, but no cells are made for it. Code that reads cells must
    // therefore allow for a null item.
    Grid_RigAngles->setRowCount(std::max(n, 1));
    Grid_RigAngles->clearContents();
    // This is the row of cabinet 0 in both cases: row 0 normally, and row 4 in a stacked array of
    // 5.
    const int32_t site = FSystem->IsStacked() ? n - 1 : 0;
    for (int32_t i = 0; i < n; ++i) {
        const TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(i);
        const int32_t row = RowOfCabinet(i);
        // Makes one cell and gives it to the grid, which owns it from then on. Cells that cannot
        // be edited are shaded grey.
        auto cell = [&](int c, const QString& aText, bool aEditable) {
            auto* item = new QTableWidgetItem(aText);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (aEditable) f |= Qt::ItemIsEditable;
            item->setFlags(f);
            if (!aEditable) item->setBackground(QColor(0xF0, 0xF0, 0xF0));
            Grid_RigAngles->setItem(row, c, item);
            return item;
        };
        cell(lrc_Number, QString::number(i + 1), false);
        const TKPProtoSpeaker* sp = cab->Get_ProtoTypeSpeaker();
        cell(lrc_Speakers, sp != nullptr ? sp->Get_ShortNameStr() : QString(), false);
        // The first cabinet has no neighbour to be angled against, so its cell carries the site
        // angle of the whole array. If it does have a rig, the cell shows the rig's angle like the
        // other rows.
        const bool isSite = row == site && !cab->Has_Rig();
        cell(lrc_Angle, isSite ? QString::asprintf("%.2f", FSystem->Get_Position().A.a) : cab->Get_AngleLabel(),
             isSite || cab->Has_Rig());
        // A negative distance leaves the cell blank, while a distance of 0 is shown as 0.0.
        const double step = cab->Get_RadBeamVenue_Distance();
        cell(lrc_Step, step >= 0 ? QString::asprintf("%6.1f", step).trimmed() : QString(), false);
        {
            // the directivity device or the cardioid mounting as a radio pair,
            // a table of coverages as a drop-down list, else the coverage
            QString text;
            QStringList options;
            int32_t selected = -1;
            bool choice = false;
            // The empty branch leaves the cell without text and keeps the branches below, which
            // use sp, from running on a null pointer.
            if (sp == nullptr) {
            } else if (cab->Has_XPR()) {
                options = {sp->Get_XPRStr(0).trimmed(), sp->Get_XPRStr(1).trimmed()};
                // The radio pair has just two options, so the index is held to 0 or 1; an index of
                // 3 would show the second.
                selected = std::clamp(cab->Get_XPRIndex(), 0, 1);
                text = sp->Get_XPRStr(selected);
            } else if (cab->Has_IndividualCardio()) {
                options = {ResStr(EditorsWidgetsStr::SFR), ResStr(EditorsWidgetsStr::SBA)};
                // Option 0 is inc_FR and option 1 is inc_BA. Grid_HorCovRadioClick turns the index
                // back the same way, so both places must change together.
                selected = cab->Get_IndividualCardioType() == inc_BA ? 1 : 0;
                text = sp->Get_IndividualCardioStr(cab->Get_IndividualCardioType());
            } else if (cab->Has_CoverageHorizArr()) {
                text = cab->Get_CoverageHorizStr(cab->Get_XPRIndex());
                // Only this case makes the cell editable, which lets the delegate open its list.
                // The radio pairs answer to clicks without an editor.
                choice = true;
            } else {
                text = sp->Get_XPRStr(0);
            }
            QTableWidgetItem* hc = cell(lrc_HorCov, text, choice);
            // Takes away the grey that the cell helper gives to cells that cannot be edited, as a
            // radio pair can still be clicked.
            hc->setData(Qt::BackgroundRole, QVariant());
            if (!options.isEmpty()) {
                hc->setData(LynHorCovOptionsRole, options);
                hc->setData(LynHorCovSelectedRole, selected);
            }
        }
        QTableWidgetItem* mute = cell(lrc_Mute, QString(), false);
        // Replaces the flags set by the cell helper to add the check box. A tick arrives as
        // itemChanged, which Make_RigAngleGrid handles for this column.
        mute->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        mute->setCheckState(cab->Get_IsItemMute() ? Qt::Checked : Qt::Unchecked);
    }
    FIsInternal = false;
}

// Adds or removes a cabinet at the current row. A new one takes the role of the cabinet standing
// there, so without a current cabinet nothing happens.
void TForm_LynArrayAcou::Grid_InsertSpeaker(bool aInsert)
{
    if (FSystem == nullptr || IsCalculating) return;
    const int32_t row = Grid_RigAngles->currentRow();
    const TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(CabinetOfRow(row));
    if (cab == nullptr) return;
    try {
        // an added cabinet takes the row's place, counted as the grid shows it
        FSystem->Increment_ArraySpeakers(cab->Get_ArraySpeakerType(), aInsert ? 1 : -1,
                                         aInsert ? row : CabinetOfRow(row));
    } catch (const Exception& e) {
        // A refused change reloads the quantity fields from the system before the message is
        // shown.
        Setup_Quantities();
        MsgDlgError(e.Message());
        return;
    }
    Setup_Quantities();
    Update_Array(true, true);
    // Removing the last of 5 rows leaves row 4 without a cabinet, so the cursor goes to row 3. In
    // other cases it stays on the same row.
    Grid_RigAngles->setCurrentCell(std::min(row, Grid_RigAngles->rowCount() - 1), lrc_Speakers);
}

bool TForm_LynArrayAcou::Grid_MoveSpeaker(bool aTowardsBumper)
{
    const int32_t row = Grid_RigAngles->currentRow();
    // No edge test is needed here: moving up from row 0 asks for row -1, which Grid_RowMoved turns
    // down.
    return Grid_RowMoved(row, aTowardsBumper ? row - 1 : row + 1);
}

// Serves both dragging and the menu. The result tells whether the system accepted the move; on
// false the grid has not been rebuilt.
bool TForm_LynArrayAcou::Grid_RowMoved(int32_t aFrom, int32_t aTo)
{
    if (FSystem == nullptr || IsCalculating || aFrom == aTo) return false;
    if (aFrom < 0 || aTo < 0 || aFrom >= FSystem->Get_NumSpeakers() || aTo >= FSystem->Get_NumSpeakers()) return false;
    bool moved = false;
    try {
        moved = FSystem->Move_ArraySpeakers(aFrom, aTo);
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
        return false;
    }
    if (!moved) return false;
    Update_Array(true, true);
    // The cursor follows the moved cabinet. With the flag raised, this does not run the handler
    // that changes the cabinet selection.
    FIsInternal = true;
    Grid_RigAngles->setCurrentCell(aTo, lrc_Speakers);
    FIsInternal = false;
    return true;
}

// An empty result means the text is accepted; otherwise it is the message to show. The system is
// not changed here.
QString TForm_LynArrayAcou::Check_SiteAngle(const QString& aText) const
{
    double v = 0;
    // The test for a finite value is needed because NaN compares false with both limits and would
    // pass the range check below.
    if (!TryStrToZahl(aText, v) || !std::isfinite(v)) return ResStr(EditorStr::SOperationAborted);
    const TKPPrototype* proto = FSystem->Get_Prototype_Base();
    if (proto == nullptr) return QString();
    const TMinMaxRec range = proto->Get_MaxAngle_Vert();
    // Both limits are themselves allowed. Without a prototype there is no range, and any finite
    // angle has been accepted above.
    if (v < range.min || v > range.max)
        return Format(ResStr(EditorStr::SVertAngleRange),
                      {AngleToStr(range.min) + ResStr(EditorsWidgetsStr::SRangeSeparator) + AngleToStr(range.max)});
    return QString();
}

// Called by the delegate with one of two kinds of value. An aValue of 0 or more is the index of a
// rig angle for this cabinet; a negative one means that aSiteAngle was typed for the whole array.
void TForm_LynArrayAcou::Grid_AngleChosen(int32_t aRow, int32_t aValue, double aSiteAngle)
{
    TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(CabinetOfRow(aRow));
    if (cab == nullptr) return;
    if (aValue >= 0) {
        cab->Set_RigAngleIndex_Dialog(aValue);
    } else {
        // The position is read, changed in one angle and written back whole, so the coordinates
        // and other angles stay as they were.
        TKPPosRec pos = FSystem->Get_Position();
        pos.A.a = aSiteAngle;
        FSystem->Set_Position(pos);
        if (OnAngleChanged) OnAngleChanged();
    }
    // the grid is rebuilt once its editor has gone
    Update_Array(true, false);
    // A delay of 0 runs Fill_Grid on return to the event loop. Giving this as the context drops
    // the call if the page is destroyed before then.
    QTimer::singleShot(0, this, [this] { Fill_Grid(); });
}

// Recalculates levels, contour and microphones with the cuts already in place. It runs no setup,
// so it suits only changes that leave the geometry alone, and it does not look at the freeze box.
void TForm_LynArrayAcou::Recalc_Acoustics()
{
    Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
    FSideView->Calc_SPContour(false);
    FPoints->Recalc();
}

// Handles a click on either half of a radio pair. A click on the option already chosen is ignored,
// which saves a calculation.
void TForm_LynArrayAcou::Grid_HorCovRadioClick(int32_t aRow, int32_t aIndex)
{
    if (FSystem == nullptr || IsCalculating || aIndex < 0 || aIndex > 1) return;
    TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(CabinetOfRow(aRow));
    QTableWidgetItem* item = Grid_RigAngles->item(aRow, lrc_HorCov);
    const TKPProtoSpeaker* sp = cab != nullptr ? cab->Get_ProtoTypeSpeaker() : nullptr;
    if (sp == nullptr || item == nullptr || item->data(LynHorCovSelectedRole).toInt() == aIndex) return;
    try {
        if (cab->Has_XPR()) {
            cab->Set_XPRIndex(aIndex);
            // The cell is changed in place instead of rebuilding the grid. Text and selected
            // option must change together, as the option drives the radio pair and the text is
            // what gets printed. The raised flag keeps itemChanged quiet.
            FIsInternal = true;
            item->setText(sp->Get_XPRStr(aIndex));
            item->setData(LynHorCovSelectedRole, aIndex);
            FIsInternal = false;
            // the device changes the sound, not the geometry
            Recalc_Acoustics();
        } else if (cab->Has_IndividualCardio()) {
            const auto type = aIndex == 1 ? inc_BA : inc_FR;
            cab->Set_IndividualCardioType(type);
            FIsInternal = true;
            item->setText(sp->Get_IndividualCardioStr(type));
            item->setData(LynHorCovSelectedRole, aIndex);
            FIsInternal = false;
            // Unlike the device above, the mounting type goes through the full update with setup
            // and cuts.
            Update_Array(true, false);
        }
    } catch (const Exception& e) {
        // An exception may arrive while the flag is raised. Left up, it would make the page ignore
        // further input.
        FIsInternal = false;
        MsgDlgError(e.Message());
    }
}

// Takes a choice from the list of coverages. A negative index means no choice, and the present
// index needs no work.
void TForm_LynArrayAcou::Grid_HorCovChosen(int32_t aRow, int32_t aIndex)
{
    TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(CabinetOfRow(aRow));
    if (cab == nullptr || aIndex < 0 || aIndex == cab->Get_XPRIndex()) return;
    try {
        cab->Set_XPRIndex(aIndex);
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
        return;
    }
    Update_Array(true, false);
    // The list that made the choice may still be open, so the rebuild waits for the event loop as
    // in Grid_AngleChosen.
    QTimer::singleShot(0, this, [this] { Fill_Grid(); });
}

// ================================================================ sound-pressure points

void TForm_LynArrayAcou::DialogStreamWriter(TWStreamer& S)
{
    // The order of blocks and values is the file format, and DialogStreamReader must read them in
    // the same sequence. A new value needs a higher block version and a test for it in the reader.
    S.WriteBegin(1);
    FSideView->StreamWriter(S);
    S.WriteBegin(4);
    S.WriteBoolean(FPoints->ShowSPPoints());
    S.WriteType(FSideView->Get_SPType());
    S.WriteBoolean(FSideView->Get_ShowContour());
    S.WriteZahl(FSideView->Get_yLin_xLin());
    // A filler that the reader takes in as reserved. Dropping it on one side only would shift what
    // follows.
    S.WriteChar(0);
    S.WriteEnd();
    FGraph_SP->StreamWriter(S);
    FPoints->Get_Graph_Spectrum()->StreamWriter(S);
    S.WriteBegin(1);
    // The type was already written in the block above; the reader takes in this second copy but
    // uses the first.
    S.WriteType(FSideView->Get_SPType());
    S.WriteEnd();
    FPoints->StreamWriter_Points(S);
    S.WriteEnd();
}

// Reads everything into local variables first and touches the page only afterwards, so an
// exception on the way leaves the present settings in place.
void TForm_LynArrayAcou::DialogStreamReader(TWStreamer& S)
{
    // the graphs are drawn anew from the system: their stored streams are
    // read past, so that a damaged one leaves the page as it was
    S.ReadBegin(1);
    {
        TWGraph_Contour sideView;
        sideView.FOnSetModified = [](void*) {};
        sideView.StreamReader(S, true);
    }
    const int32_t v = S.ReadBegin(4);
    bool showPoints = true, showContour = false;
    TLynSPTypes spType = sp_SPL;
    // This default stands for blocks below version 3, which have no ratio stored.
    double ratio = 1;
    char reserved = 0;
    S.ReadBoolean(showPoints);
    S.ReadType(spType);
    S.ReadBoolean(showContour);
    if (v >= 3) S.ReadZahl(ratio);
    S.ReadChar(reserved);
    S.ReadEnd();
    // Two passes for the two graphs the writer stores, first the level graph and then the
    // spectrum.
    for (int k = 0; k < 2; ++k) {
        TWGraph_Curves graph;
        graph.FOnSetModified = [](void*) {};
        graph.StreamReader(S, true);
    }
    S.ReadBegin(1);
    TLynSPTypes levelType = sp_SPL;
    S.ReadType(levelType);
    S.ReadEnd();
    TLynSPPointsPanel::TStoredPoints stored = TLynSPPointsPanel::StreamReader_Points(S);
    S.ReadEnd();

    // The flag keeps the check box and the list from starting calculations while the stored values
    // are put in. None is started directly here either.
    FIsInternal = true;
    FSideView->Set_SPType(SideViewStoredSPType(spType));
    FSideView->Set_ShowContour(showContour);
    FSideView->Set_yLin_xLin(ratio);
    Check_ShowContour->setChecked(showContour);
    // The list is matched to the type the side view now has, not to the raw stored one. If the
    // type is not in the list, findData gives -1 and the first entry is chosen.
    Combo_SPType->setCurrentIndex(std::max(Combo_SPType->findData(int(FSideView->Get_SPType())), 0));
    FPoints->Apply_Points(std::move(stored), showPoints);
    FIsInternal = false;
}

// ================================================================ printing

void TForm_LynArrayAcou::Print_RigAngles(QStringList& aStringList) const
{
    // Gives an empty text where no item exists, as in the single row of an empty array.
    auto text = [this](int aRow, int aColumn) {
        const QTableWidgetItem* it = Grid_RigAngles->item(aRow, aColumn);
        return it != nullptr ? it->text() : QString();
    };
    QStringList header;
    // The mute column stays out of the loop because its cells hold a check mark and no text. Its
    // header is added here, and its value is taken from the cabinet below.
    for (int c = lrc_Number; c <= lrc_HorCov; ++c) header << Grid_RigAngles->horizontalHeaderItem(c)->text();
    aStringList << header.join(QLatin1Char('\t')) + QLatin1Char('\t') +
                       Grid_RigAngles->horizontalHeaderItem(lrc_Mute)->text();
    // Each row becomes one line with tabs between the cells, in grid order, so a stacked array
    // prints its highest number first.
    for (int r = 0; r < Grid_RigAngles->rowCount(); ++r) {
        QStringList cells;
        for (int c = lrc_Number; c <= lrc_HorCov; ++c) cells << text(r, c);
        const TKPSystemLynSpeaker* cab = FSystem != nullptr ? FSystem->Get_ArraySpeaker(CabinetOfRow(r)) : nullptr;
        const QString mute = cab == nullptr          ? QString()
                             : cab->Get_IsItemMute() ? ResStr(EditorsWidgetsStr::STrue)
                                                     : ResStr(EditorsWidgetsStr::SFalse);
        aStringList << cells.join(QLatin1Char('\t')) + QLatin1Char('\t') + mute;
    }
}

// ================================================================ the window

TForm_LynArrayMain::TForm_LynArrayMain(QWidget* aOwner, TKPProtoLynArray* aProtoType, bool aIsForPrinter)
    : TForm_LynPagesBase(aOwner, aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_LynArrayMain"));
    // The window owns this system, and the pages only borrow it. Its type is fixed here, which the
    // casts to TKPSystemLynArray_Classic further down rely on.
    FSystem = std::make_unique<TKPSystemLynArray_Classic>(aProtoType);
    // Has to come before the next statement, which uses FAcou.
    Make_Pages();
    // the site angle typed in the grid is the system's vertical angle
    FAcou->OnAngleChanged = [this] { VerticalAngle_Changed(); };
}

// The base class takes in the parameters first. The pages are then given FSystem, the window's own
// object, and not aSystem, so their edits do not go straight to the caller's system.
void TForm_LynArrayMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                                   TKPVenue* aVenue, const QString& aFilePath_MechPics)
{
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    FIsInternal = true;
    FAcou->Set_Param(static_cast<TKPSystemLynArray_Classic*>(FSystem.get()), aVenue);
    FMech->Set_Param(FSystem.get(), aFilePath_MechPics);
    FIsInternal = false;
}

// Refills both pages whichever tab was chosen. The acoustic page goes first because its Set_Param
// runs the system's setup, and the mechanical page then reads the result. During Set_Param the
// flag stops this, as the pages are being filled there anyway.
void TForm_LynArrayMain::PageControl_Change(int aIndex)
{
    TForm_LynPagesBase::PageControl_Change(aIndex);
    if (FIsInternal) return;
    FAcou->Set_Param(static_cast<TKPSystemLynArray_Classic*>(FSystem.get()), FVenue);
    // quantities, rig angles or the height may have changed on the other tabs
    FMech->Setup_Mech();
}

void TForm_LynArrayMain::Print_RigAngles(QStringList& aStringList) const { FAcou->Print_RigAngles(aStringList); }

void TForm_LynArrayMain::Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2,
                                    QStringList* aStringList_Settings, QStringList* aStringList_RigAngles,
                                    QImage* aPicture) const
{
    FMech->Print_Mech(aStringList1, aStringList2, aStringList_Settings, aStringList_RigAngles, aPicture);
}
