/*
 * Edits a line-array cluster whose main column can have side columns, and shows its levels in a
 * side view. User changes go straight into FSystem and then through Update_Array, which sets the
 * cluster up, refreshes the grid, recalculates the curves unless the calculation is frozen, and
 * tells the window, whose mechanics page then runs again. FIsInternal is raised while code fills
 * the controls, so that their change signals are not taken for user edits. The window at the end
 * owns the working cluster; the page only points to it, and does nothing useful before Set_Param.
 */
#include "KP_LynQRTMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "KP_GridRowDrag.h"
#include "KP_NumberEdits.h"
#include "KP_Print_Utils.h"
#include "KP_LynQRTMech_Form.h"

#include "Editors_ResStr.h"
#include "KP_Common.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_Composite.h"
#include "KP_DrawGL_LynArray.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SideView_Contour.h"
#include "KP_SpeakerAcouBase_Form.h"
#include "KP_System_LynCluster_QRT.h"
#include "KP_System_LynSpeaker.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The order is the grid's column order, and the header texts and widths are listed in it. qrc_Mute
// has to stay last before qrc_Count, because Print_RigAngles copies the text of the columns before
// it and adds the mute state itself.
enum TQRTRigColumns { qrc_Number, qrc_Left, qrc_Main, qrc_Right, qrc_Angle, qrc_Step, qrc_HorCov, qrc_Mute, qrc_Count };

// The index is the id of the arrangement's radio button, so this order must match the names in
// Make_ArrangementGroup: id 2, for example, hangs the main and the left column.
const TQRTClusterHangSet QRTArrangements[4] = {
    {qrth_Main}, {qrth_Main, qrth_Left, qrth_Right}, {qrth_Main, qrth_Left}, {qrth_Main, qrth_Right}};

const QColor QRTGridGrey(0xF5, 0xF5, 0xF5);

} // namespace

TForm_LynQRTAcou::TForm_LynQRTAcou(QWidget* aParent) : TForm_LynAcouBase(aParent)
{
    // the quantities of the roles wait and apply together
    FOneEditAtATime = false;
    setObjectName(QStringLiteral("Form_LynQRTAcou"));
    Set_HelpContext(5210);
    QSplitter* splitter = Make_PageSplitter();

    auto* leftPanel = new QGroupBox(ResStr(EditorsWidgetsStr::SQRTClusterDesignHeading), splitter);
    auto* left = new QVBoxLayout(leftPanel);
    left->addWidget(Make_ArrangementGroup(leftPanel));
    left->addWidget(Make_QuantitiesGroup(leftPanel));
    Label_Xover = new QLabel(leftPanel);
    Label_Xover->setObjectName(QStringLiteral("Label_Xover"));
    left->addWidget(Label_Xover);
    Label_AllowUnlimited = new QLabel(ResStr(EditorsWidgetsStr::SAllowUnlimitedSpeakers), leftPanel);
    Label_AllowUnlimited->setStyleSheet(QStringLiteral("color: red;"));
    left->addWidget(Label_AllowUnlimited);
    left->addWidget(Make_RigAngleGrid(leftPanel), 1);

    // The lambda reads FSystem when it is called, not now: the page is built before Set_Param
    // gives it a cluster.
    const TLynSideViewColumn views =
        Make_SideViewColumn(splitter, {}, [this]() -> TKPSystemBase* { return FSystem; });
    Place_Panes(splitter, leftPanel, views.Pane, 520, 440);
    // The side view gets the switch even while the page is being filled, so both agree; only the
    // calculation and the repaint are left out then, as Show_Param updates the contour itself.
    connect(Check_ShowContour, &QCheckBox::toggled, this, [this](bool aOn) {
        FSideView->Set_ShowContour(aOn);
        if (FIsInternal) return;
        FSideView->Calc_SPContour(false);
        FSideViewWindow->update();
    });
}

QGroupBox* TForm_LynQRTAcou::Make_ArrangementGroup(QWidget* aParent)
{
    auto* arrangement = new QGroupBox(ResStr(EditorsWidgetsStr::SClusterArrangement), aParent);
    auto* ag = new QGridLayout(arrangement);
    Radio_ClusterArrangement = new QButtonGroup(this);
    const char* names[4] = {EditorsWidgetsStr::SSingle, EditorsWidgetsStr::SBassLeftRight, EditorsWidgetsStr::SBassLeft,
                            EditorsWidgetsStr::SBassRight};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(ResStr(names[i]).trimmed(), arrangement);
        b->setObjectName(QStringLiteral("Radio_Arrangement_%1").arg(i));
        Radio_ClusterArrangement->addButton(b, i);
        // Two buttons to a row: ids 0 and 1 on top, 2 and 3 below.
        ag->addWidget(b, i / 2, i % 2);
    }
    // The id picks the hang set, and the whole array is updated because the side columns' cells in
    // the grid come and go with it.
    connect(Radio_ClusterArrangement, &QButtonGroup::idClicked, this, [this](int aId) {
        if (FIsInternal || FSystem == nullptr || aId < 0 || aId > 3) return;
        FSystem->Set_ClusterHangSet(QRTArrangements[aId]);
        Update_Array(true, true, true);
    });
    return arrangement;
}

QGroupBox* TForm_LynQRTAcou::Make_QuantitiesGroup(QWidget* aParent)
{
    auto* quantities = new QGroupBox(ResStr(EditorsWidgetsStr::SQuantityOfSpeakers), aParent);
    auto* qg = new QGridLayout(quantities);
    const char* roleNames[4] = {EditorsWidgetsStr::SK46, EditorsWidgetsStr::SK28, EditorsWidgetsStr::SV112,
                                EditorsWidgetsStr::SR118};
    const char* editNames[4] = {"NEd_NumSpeaker_Main", "NEd_NumSpeaker_Down", "NEd_NumSpeaker_Bass",
                                "NEd_NumSpeaker_Sub"};
    const char* comboNames[4] = {"Combo_Setup_Main", "Combo_Setup_Down", "Combo_Setup_Bass", "Combo_Setup_Sub"};
    qg->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SSetups), quantities), 0, 2);
    // the roles in the order main, bass, down, sub
    int row = 1;
    // The fields are stored by role but placed by the running row, so the order shown can differ
    // from the order of the enum values.
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Bass, kpa_Down, kpa_Sub}) {
        FLabel[role] = new QLabel(ResStr(roleNames[role]), quantities);
        FNEd[role] = LynQuantityEdit(quantities, editNames[role], 80);
        FCombo_Setup[role] = new QComboBox(quantities);
        FCombo_Setup[role]->setObjectName(QString::fromLatin1(comboNames[role]));
        FCombo_Setup[role]->setMaxVisibleItems(16);
        SetupsComboFitsItems(FCombo_Setup[role]);
        qg->addWidget(FLabel[role], row, 0);
        qg->addWidget(FNEd[role], row, 1);
        qg->addWidget(FCombo_Setup[role], row++, 2);
        // A typed or spun number only starts the timer; Edit_TimerRanOut or Apply_Edit brings it
        // into the cluster later, together with the other roles.
        FNEd[role]->AA_OnChangeEx = [this, role](void*, bool aBySpin) { Start_EditTimer(FNEd[role], aBySpin); };
        // This signal also comes when Show_Param clears and refills the list. Without the
        // FIsInternal test the cluster's setup would be overwritten by whatever entry is current
        // during the filling.
        connect(FCombo_Setup[role], &QComboBox::currentIndexChanged, this, [this, role](int aIndex) {
            if (FIsInternal || FSystem == nullptr) return;
            QString id;
            // When the entry yields no setup id, the cluster keeps the setup it has.
            if (SelectedSetupID(FSetupItems[role], aIndex, id)) FSystem->Set_SetupIDStr(role, id);
            QString hint;
            if (ShowSelectedSetupLegend(FSetupItems[role], aIndex, hint)) FCombo_Setup[role]->setToolTip(hint);
            Update_Array(true, true, true);
        });
    }
    qg->setColumnStretch(2, 1);
    return quantities;
}

QTableWidget* TForm_LynQRTAcou::Make_RigAngleGrid(QWidget* aParent)
{
    Grid_RigAngles = new QTableWidget(aParent);
    Grid_RigAngles->setObjectName(QStringLiteral("Grid_RigAngles"));
    Grid_RigAngles->setColumnCount(qrc_Count);
    Grid_RigAngles->setHorizontalHeaderLabels(
        {ResStr(EditorsWidgetsStr::SNumber), ResStr(EditorsWidgetsStr::SLeft), ResStr(EditorsWidgetsStr::SMain),
         ResStr(EditorsWidgetsStr::SRight), ResStr(EditorsWidgetsStr::SAngle), ResStr(EditorsWidgetsStr::SStepSpaced),
         ResStr(EditorsWidgetsStr::SHorCov), ResStr(EditorsWidgetsStr::SMute)});
    Grid_RigAngles->verticalHeader()->hide();
    Grid_RigAngles->verticalHeader()->setDefaultSectionSize(21);
    Grid_RigAngles->setShowGrid(false);
    Grid_RigAngles->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_RigAngles->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_RigAngles->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                                    QAbstractItemView::EditKeyPressed);
    Grid_RigAngles->setItemDelegate(Make_RigAngleDelegate());
    const int widths[qrc_Count] = {26, 48, 52, 48, 62, 52, 66, 40};
    for (int c = 0; c < qrc_Count; ++c) Grid_RigAngles->setColumnWidth(c, widths[c]);
    Grid_RigAngles->horizontalHeader()->setSectionResizeMode(qrc_Main, QHeaderView::Stretch);
    // The signal comes for every changed cell, including texts written by the code, so only a
    // user's change in the mute column passes. The state goes to the main cabinet and to the side
    // cabinets hung beside it.
    connect(Grid_RigAngles, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* aItem) {
        if (FIsInternal || FSystem == nullptr || aItem->column() != qrc_Mute || IsCalculating) return;
        const bool mute = aItem->checkState() == Qt::Checked;
        for (TKPSystemLynSpeaker* cab : RowCabinets(aItem->row()))
            if (cab != nullptr) cab->Set_IsItemMute(mute);
        // The row is kept in a variable because Update_Array rebuilds the grid and deletes aItem;
        // the item must not be touched after that. The rebuilt row is then selected again.
        const int32_t r = aItem->row();
        Update_Array(true, true, true);
        Select_Row(r);
    });
    // Moving between the cells of one row also raises this signal; the selection in the drawing
    // changes only with the row.
    connect(Grid_RigAngles, &QTableWidget::currentCellChanged, this,
            [this](int aRow, int, int aPrev, int) {
                if (!FIsInternal && aRow != aPrev) Select_Row(aRow);
            });
    Add_GridMenu();
    // a row is dragged by its "#" or a cabinet's cell
    FRowDrag = new TGridRowDrag(Grid_RigAngles, {qrc_Number, qrc_Left, qrc_Main, qrc_Right},
                                [this](int aFrom, int aTo) { return Grid_RowMoved(aFrom, aTo); });
    return Grid_RigAngles;
}

// Decides, row by row, what the angle column offers: cabinet 0 takes a typed bumper angle, the
// others choose from the angles of their rig. The lambdas ask the cluster at the time of editing,
// so the delegate stays valid when the cluster or its cabinets change.
TLynRigAngleDelegate* TForm_LynQRTAcou::Make_RigAngleDelegate()
{
    // the bumper (vertical) angle of the first cabinet is typed
    TLynRigAngleCells cells;
    cells.AngleColumn = qrc_Angle;
    cells.Cabinet = [this](int32_t aRow) -> const TKPSystemLynSpeaker* {
        return FSystem != nullptr ? FSystem->Get_ArraySpeaker(qrth_Main, CabinetOfRow(aRow)) : nullptr;
    };
    cells.Rig = [this](int32_t aRow, const TKPSystemLynSpeaker& aCab) -> const TKPProtoLynRig* {
        // A null rig marks a row without an angle list: cabinet 0, whose angle is the cluster's
        // own, or a cabinet that has no rig.
        return CabinetOfRow(aRow) != 0 && aCab.Has_Rig() ? aCab.Get_RigToPrev() : nullptr;
    };
    cells.MaxVisibleAngles = 0;
    cells.TypedAngleName = QStringLiteral("Edit_BumperAngle");
    cells.TypedAngleText = [](const QModelIndex& aIndex) { return aIndex.data().toString(); };
    cells.Check_TypedAngle = [this](const QString& aText) { return Check_BumperAngle(aText); };
    cells.AngleChosen = [this](int32_t aRow, int32_t aIndex, double aAngle) { Grid_AngleChosen(aRow, aIndex, aAngle); };
    return new TLynRigAngleDelegate(this, std::move(cells));
}

void TForm_LynQRTAcou::Add_GridMenu()
{
    auto* insert = new QAction(ResStr(EditorsWidgetsStr::SInsertSpeaker), Grid_RigAngles);
    insert->setShortcut(QKeySequence(Qt::Key_Insert));
    auto* remove = new QAction(ResStr(EditorsWidgetsStr::SRemoveSpeaker), Grid_RigAngles);
    remove->setShortcut(QKeySequence(Qt::Key_Delete));
    auto* towards = new QAction(ResStr(EditorsWidgetsStr::SMoveTowardsBumper), Grid_RigAngles);
    towards->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Up));
    auto* away = new QAction(ResStr(EditorsWidgetsStr::SMoveAwayFromBumper), Grid_RigAngles);
    away->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Down));
    auto* separator = new QAction(Grid_RigAngles);
    separator->setSeparator(true);
    for (QAction* a : {insert, remove, separator, towards, away}) {
        // The shortcuts work only while the grid itself has the focus. With a wider context the
        // Delete key pressed in a quantity field would remove a cabinet instead of a digit.
        a->setShortcutContext(Qt::WidgetShortcut);
        Grid_RigAngles->addAction(a);
    }
    Grid_RigAngles->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Inserting and removing share one method; the sign of the delta tells them apart.
    connect(insert, &QAction::triggered, this, [this] { Execute_InsertSpeaker(+1); });
    connect(remove, &QAction::triggered, this, [this] { Execute_InsertSpeaker(-1); });
    connect(towards, &QAction::triggered, this, [this] { Execute_MoveSpeaker(true); });
    connect(away, &QAction::triggered, this, [this] { Execute_MoveSpeaker(false); });
}

// Runs when the typing has paused. With the calculation frozen the numbers stay in their fields;
// Apply_Edit does not look at that switch and still takes them. The false marks the entry as
// unfinished, so an emptied field is left waiting.
void TForm_LynQRTAcou::Edit_TimerRanOut()
{
    if (Check_FreezeCalc->isChecked()) return;
    if (Apply_Quantities(false)) Update_Array(true, true, true);
}

// The page keeps the bare pointer; the cluster belongs to the window and has to outlive its use
// here.
void TForm_LynQRTAcou::Set_Param(TKPSystemLynCluster_QRT* aSystem, TKPVenue* aVenue)
{
    Open_Param(aVenue);
    FSystem = aSystem;
    Show_Param();
}

// Fills all controls from the cluster with FIsInternal raised, then lowers it and updates once.
// That update neither sets the cluster up nor notifies the window, since nothing was edited and
// the window passes the cluster to the mechanics page itself.
void TForm_LynQRTAcou::Show_Param()
{
    if (FSystem == nullptr) return;
    FIsInternal = true;
    for (int i = 0; i < 4; ++i)
        if (FSystem->Get_ClusterHangSet() == QRTArrangements[i]) Radio_ClusterArrangement->button(i)->setChecked(true);
    Label_AllowUnlimited->setVisible(AllowLynUnlimitedSpeakers);
    const TKPProtoLynCluster* proto = FSystem->Get_PrototypeCluster();
    // Without a prototype the set is empty, so all role fields are disabled, and Apply_Quantities
    // leaves disabled fields alone.
    const TLynArraySpeakerSet roles = proto != nullptr ? proto->Get_ArraySpeakerSet() : TLynArraySpeakerSet{};
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
        TList setups;
        if (proto != nullptr) proto->Get_Setups(role, setups);
        FillSetupsList(&setups, FSetupItems[role]);
        QComboBox* c = FCombo_Setup[role];
        c->clear();
        for (const TKPSetupListItem& item : FSetupItems[role]) c->addItem(item.Text);
        const int32_t i = FindSetupIndex(FSetupItems[role], FSystem->Get_SetupIDStr(role));
        c->setCurrentIndex(i);
        QString hint;
        if (ShowSelectedSetupLegend(FSetupItems[role], i, hint)) c->setToolTip(hint);
        const bool offered = roles.Contains(role);
        for (QWidget* w : {static_cast<QWidget*>(FNEd[role]), static_cast<QWidget*>(FLabel[role]),
                           static_cast<QWidget*>(c)})
            w->setEnabled(offered);
    }
    Setup_Quantities();
    // A level type that the list lacks gives -1, which becomes entry 0. The chosen entry's type is
    // then written back, so that the side view and the list cannot disagree.
    Combo_SPType->setCurrentIndex(std::max(Combo_SPType->findData(int(FSideView->Get_SPType())), 0));
    FSideView->Set_SPType(static_cast<TLynSPTypes>(Combo_SPType->currentData().toInt()));
    Check_ShowContour->setChecked(FSideView->Get_ShowContour());
    Label_Xover->setText(XOverStr(FSystem->HasActivePassive(), FSystem->Get_Electronics().IsActiveXOver));
    FIsInternal = false;
    Update_Array(false, true, false);
    // Update_Array leaves the levels out while the calculation is frozen; these calls run
    // regardless, so a newly opened page does not show the curves of an earlier cluster.
    FSideView->Execute_UpdateContour(true);
    Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
    FPoints->Recalc();
}

// Puts the cluster's own counts back into the fields, dropping what was typed. The earlier
// FIsInternal is restored and not simply cleared, because Show_Param calls this in the middle of
// its own filling.
void TForm_LynQRTAcou::Setup_Quantities()
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
        QString name;
        int32_t n = 0;
        FSystem->Get_MainArraySpeakerInfos(role, name, n);
        FNEd[role]->SetNumber(n);
    }
    Update_QuantityRanges();
    FIsInternal = keep;
}

// Works from the cluster's counts and not from the fields, so a number typed but not yet applied
// has no influence on the ranges.
void TForm_LynQRTAcou::Update_QuantityRanges()
{
    std::vector<std::pair<TKTNEdit*, int32_t>> fields;
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) {
        QString name;
        int32_t n = 0;
        FSystem->Get_MainArraySpeakerInfos(role, name, n);
        fields.emplace_back(FNEd[role], n);
    }
    SetQuantityRanges(fields);
}

// Changed electronics leave the cabinets and their angles as they are, so only the crossover text,
// the level curves and the points are renewed; the grid is not rebuilt and the window is not
// notified.
void TForm_LynQRTAcou::Electronics_Changed()
{
    if (FSystem == nullptr) return;
    Label_Xover->setText(XOverStr(FSystem->HasActivePassive(), FSystem->Get_Electronics().IsActiveXOver));
    Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
    FPoints->Recalc();
}

// The sender does not matter, because the four quantities are applied together. The result is true
// even when nothing changed or an entry was refused; the array is updated only if Apply_Quantities
// asks for it.
bool TForm_LynQRTAcou::Apply_Edit(TKTNEdit*, bool aFinal)
{
    if (Apply_Quantities(aFinal)) Update_Array(true, true, true);
    return true;
}

// Compares the four fields with the cluster, then applies the differences. True tells the caller
// to run Update_Array; this is also the result after a reported exception, so the page then shows
// the cluster as it is.
bool TForm_LynQRTAcou::Apply_Quantities(bool aFinal)
{
    FChangeSender = nullptr;
    if (FSystem == nullptr) return false;
    int32_t before[4] = {};
    FSystem->Get_NumSpeakerPrototypes(before[kpa_Main], before[kpa_Down], before[kpa_Bass], before[kpa_Sub]);
    // Starts as a copy of the present counts, so a skipped or refused field counts as unchanged.
    int32_t wanted[4] = {before[0], before[1], before[2], before[3]};
    std::vector<TLynArraySpeakerTypes> marked;
    // each quantity is taken or refused (the field shows the cluster's
    // again); a field emptied while typing waits for the next digits
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Bass, kpa_Down, kpa_Sub}) {
        if (!FNEd[role]->isEnabled()) continue;
        if (TakeEditNumber(*FNEd[role], wanted[role], before[role], aFinal)) continue;
        // Only an emptied field in an unfinished entry is remembered as still being edited; the
        // same blank in a final entry is a refusal.
        if (!aFinal && FNEd[role]->Get_Error() == if_Blank) FChangeSender = FNEd[role];
        else FEntryRefused = true;
    }
    // Collecting the changes first lets the total be checked before the cluster is touched.
    for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub})
        if (wanted[role] != before[role]) marked.push_back(role);
    if (marked.empty()) return false;
    // a cluster keeps at least one cabinet
    if (wanted[0] + wanted[1] + wanted[2] + wanted[3] < 1) {
        // For a cluster of two main cabinets and nothing else, a typed 0 gives the sum 0: the
        // first changed field is refused with a range starting at 1, and the fields return to the
        // cluster's counts.
        TKTNEdit* e = FNEd[marked.front()];
        RefuseEditNumber(*e, EditRangeRefusal(*e, {1, e->NumProp().MM.max}), before[marked.front()]);
        FEntryRefused = true;
        Setup_Quantities();
        return false;
    }
    // one role changed: the selected cabinet decides where the change goes
    const int32_t n = FSystem->Get_NumSpeakers();
    const int32_t selected = Grid_RigAngles->currentRow();
    // Counts from 1, with -1 for no selection, so the test below for more than 1 leaves out both
    // no selection and cabinet 0.
    const int32_t p = selected < 0 ? -1 : CabinetOfRow(selected) + 1;
    try {
        for (TLynArraySpeakerTypes role : marked) {
            const int32_t d = wanted[role] - before[role];
            // -1 names no place. In a flown cluster of 6 with row 2 selected, p is 3 and the
            // change goes to index 2: an increase if that cabinet may be moved, a decrease by
            // exactly one if it has the changed role. A decrease by two, or a change in several
            // roles, names no place.
            int32_t at = -1;
            if (marked.size() == 1 && p > 1 && p <= n) {
                const TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(qrth_Main, p - 1);
                if (cab != nullptr && ((d >= 1 && cab->AllowedToMove()) ||
                                       (d == -1 && cab->Get_ArraySpeakerType() == role)))
                    at = p - 1;
            }
            FSystem->Increment_ArraySpeakers(role, d, at);
        }
        Update_QuantityRanges();
    } catch (const Exception& e) {
        const bool keep = FIsInternal;
        FIsInternal = true;
        for (TLynArraySpeakerTypes role : {kpa_Main, kpa_Down, kpa_Bass, kpa_Sub}) FNEd[role]->SetNumber(before[role]);
        FIsInternal = keep;
        MsgDlgError(e.Message());
        return true;
    }
    return true;
}

// A flown cluster lists cabinet 0 on top, a stacked one at the bottom: of 5 stacked cabinets,
// cabinet 0 is in row 4 and cabinet 4 in row 0. Applying the formula twice gives the start value
// again, so the same mirroring leads from row to cabinet.
int32_t TForm_LynQRTAcou::RowOfCabinet(int32_t aIndex) const
{
    const int32_t n = FSystem != nullptr ? FSystem->Get_NumSpeakers() : 0;
    return FSystem != nullptr && FSystem->IsStacked() ? n - 1 - aIndex : aIndex;
}

// The main cabinet comes first, then left and right, unlike the order of the grid's columns. A
// side that is not hung stays null, as do all three without a cluster, so callers test each entry.
std::array<TKPSystemLynSpeaker*, 3> TForm_LynQRTAcou::RowCabinets(int32_t aRow) const
{
    std::array<TKPSystemLynSpeaker*, 3> cabs{};
    if (FSystem == nullptr) return cabs;
    const int32_t i = CabinetOfRow(aRow);
    const TQRTClusterHangSet hung = FSystem->Get_ClusterHangSet();
    cabs[0] = FSystem->Get_ArraySpeaker(qrth_Main, i);
    if (hung.Contains(qrth_Left)) cabs[1] = FSystem->Get_ArraySpeaker(qrth_Left, i);
    if (hung.Contains(qrth_Right)) cabs[2] = FSystem->Get_ArraySpeaker(qrth_Right, i);
    return cabs;
}

// The common way from a changed cluster to the display. aSetup is for changes of the cluster
// itself, aRebuildGrid for changed rows, and aNotify for changes the mechanics page must follow.
void TForm_LynQRTAcou::Update_Array(bool aSetup, bool aRebuildGrid, bool aNotify)
{
    if (FSystem == nullptr) return;
    // The setup goes first, since the intersections, the grid and the curves are all read from the
    // cluster afterwards.
    if (aSetup) FSystem->Setup(false);
    Calc_VerticalIntersections();
    if (aRebuildGrid) Fill_RigAngleGrid();
    // Has to follow the filling, which leaves the step cells blank.
    Update_RigSteps();
    // Freezing saves only the level calculations; the grid is still refreshed and the window still
    // notified.
    if (!Check_FreezeCalc->isChecked()) {
        FSideView->Execute_UpdateContour(!FPoints->Get_UserRange());
        Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
        FSideViewWindow->update();
        FPoints->Recalc();
    }
    if (aNotify && OnArrayChanged) OnArrayChanged();
}

void TForm_LynQRTAcou::Calc_VerticalIntersections()
{
    // the cluster's coverage, the beams of its main column
    TKPDrawElement* cluster = FSystem->Get_DrawElement();
    // Both arguments may be null: the first when the cluster has no draw element, the second also
    // when its main element is not an array.
    Calc_Cuts(cluster,
              cluster != nullptr ? dynamic_cast<TKPDrawGL_ArrayBase*>(cluster->Get_MainDrawElement()) : nullptr);
}

// Builds the rows anew from the cluster and deletes the old items, so no item pointer may be kept
// across a call. The step column stays blank until Update_RigSteps runs, which therefore has to
// follow.
void TForm_LynQRTAcou::Fill_RigAngleGrid()
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    const int32_t n = FSystem->Get_NumSpeakers();
    Grid_RigAngles->clearContents();
    // An empty cluster still gets one row, filled with grey cells at the end.
    Grid_RigAngles->setRowCount(std::max(n, 1));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t row = RowOfCabinet(i);
        const std::array<TKPSystemLynSpeaker*, 3> cabs = RowCabinets(row);
        auto cell = [&](int c, const QString& aText, bool aEditable, bool aGrey) {
            auto* item = new QTableWidgetItem(aText);
            Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (aEditable) f |= Qt::ItemIsEditable;
            item->setFlags(f);
            if (aGrey) item->setBackground(QRTGridGrey);
            Grid_RigAngles->setItem(row, c, item);
            return item;
        };
        auto shortName = [](const TKPSystemLynSpeaker* aCab) {
            const TKPProtoSpeaker* sp = aCab != nullptr ? aCab->Get_ProtoTypeSpeaker() : nullptr;
            return sp != nullptr ? sp->Get_ShortNameStr() : QString();
        };
        const TKPSystemLynSpeaker* cab = cabs[0];
        // The number follows the cabinet and not the row: in a stack of 4 the bottom row reads 1.
        cell(qrc_Number, QString::number(i + 1), false, true);
        cell(qrc_Left, shortName(cabs[1]), false, true);
        cell(qrc_Main, shortName(cab), false, true);
        cell(qrc_Right, shortName(cabs[2]), false, true);
        const bool bumper = i == 0;
        const TKPPrototype* proto = FSystem->Get_Prototype_Base();
        const TMinMaxRec range = proto != nullptr ? proto->Get_MaxAngle_Vert() : TMinMaxRec{0, 0};
        // The cluster's vertical angle can be typed when it is flown; a stack needs a prototype
        // range wider than a single value. With the range 0 to 0, also used without a prototype, a
        // stack's angle stays fixed.
        const bool bumperEditable = bumper && (!FSystem->IsStacked() || range.max > range.min);
        cell(qrc_Angle, bumper ? ZahlToStrFixed(FSystem->Get_Position().A.a, 2) : cab->Get_AngleLabel(),
             !IsCalculating && (bumperEditable || (!bumper && cab->Has_Rig())), false);
        cell(qrc_Step, QString(), false, true);
        const TKPProtoSpeaker* sp = cab->Get_ProtoTypeSpeaker();
        // The text is set even where radio buttons will cover the cell, because Print_RigAngles
        // reads the items and not the widgets.
        cell(qrc_HorCov, sp != nullptr ? sp->Get_XPRStr(cab->Get_XPRIndex()) : QString(), false, false);
        if (cab->Has_XPR() && sp != nullptr) {
            QStringList texts;
            sp->Get_XPRStrs(&texts);
            auto* w = new QWidget(Grid_RigAngles);
            w->setObjectName(QStringLiteral("XPR_Cell_%1").arg(row));
            w->setAutoFillBackground(true);
            auto* h = new QHBoxLayout(w);
            h->setContentsMargins(2, 0, 2, 0);
            auto* group = new QButtonGroup(w);
            // At most two choices get a button, whatever the number of texts.
            for (int k = 0; k < std::min<int>(int(texts.size()), 2); ++k) {
                auto* b = new QRadioButton(texts[k], w);
                b->setChecked(cab->Get_XPRIndex() == k);
                b->setEnabled(!IsCalculating);
                group->addButton(b, k);
                h->addWidget(b);
            }
            const int32_t r = row;
            // The row is captured and not the cabinet, so the click acts on the cabinet standing
            // there at that moment.
            connect(group, &QButtonGroup::idClicked, this, [this, r](int aId) {
                TKPSystemLynSpeaker* c = RowCabinets(r)[0];
                if (FIsInternal || c == nullptr || IsCalculating) return;
                c->Set_XPRIndex(aId);
                if (const TKPProtoSpeaker* s = c->Get_ProtoTypeSpeaker())
                    if (QTableWidgetItem* item = Grid_RigAngles->item(r, qrc_HorCov)) item->setText(s->Get_XPRStr(aId));
                Update_Array(true, false, false);
            });
            Grid_RigAngles->setCellWidget(row, qrc_HorCov, w);
        }
        QTableWidgetItem* mute = cell(qrc_Mute, QString(), false, false);
        // Replaces the flags set by the helper, so the cell can be ticked but not opened for
        // typing.
        mute->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        mute->setCheckState(cab->Get_IsItemMute() ? Qt::Checked : Qt::Unchecked);
    }
    if (n == 0)
        for (int c = 0; c < qrc_Count; ++c) {
            auto* item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(QRTGridGrey);
            Grid_RigAngles->setItem(0, c, item);
        }
    FIsInternal = keep;
}

// Has the main column's drawing calculate the steps, then writes them into the existing cells. A
// negative distance means there is no step to show and leaves the cell blank; 12.34 is written as
// 12.3, padded to six characters.
void TForm_LynQRTAcou::Update_RigSteps()
{
    TKPDrawElement* cluster = FSystem->Get_DrawElement();
    if (auto* draw = cluster != nullptr ? dynamic_cast<TKPDrawGL_ArrayBase*>(cluster->Get_MainDrawElement()) : nullptr)
        draw->Calc_RadSteps();
    const bool keep = FIsInternal;
    // Setting a text raises the grid's change signal, which must not be taken for an edit.
    FIsInternal = true;
    for (int32_t i = 0; i < FSystem->Get_NumSpeakers(); ++i) {
        const TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(qrth_Main, i);
        QTableWidgetItem* item = Grid_RigAngles->item(RowOfCabinet(i), qrc_Step);
        if (cab == nullptr || item == nullptr) continue;
        const double step = cab->Get_RadBeamVenue_Distance();
        item->setText(step >= 0 ? QString::asprintf("%6.1f", step) : QString());
    }
    FIsInternal = keep;
}

// Highlights the cabinets of one row in the drawing, side cabinets included. The old marks are
// cleared first, so one row at a time is marked; a negative row, as reported when no cell is
// current, changes nothing.
void TForm_LynQRTAcou::Select_Row(int32_t aRow)
{
    if (FSystem == nullptr || aRow < 0) return;
    FSystem->Clear_SpeakerSelections();
    for (TKPSystemLynSpeaker* cab : RowCabinets(aRow))
        if (cab != nullptr)
            if (auto* d = cab->Get_DrawSpeaker()) d->SpeakerSelected = true;
    FSideView->Execute_UpdateContour(false);
    FSideViewWindow->update();
}

// An empty result accepts the text, any other is the message to show. The limits belong to the
// range: with -10 to 10, the value 10 passes and 10.5 is refused. Without a prototype any finite
// number passes.
QString TForm_LynQRTAcou::Check_BumperAngle(const QString& aText) const
{
    double v = 0;
    if (!TryStrToZahl(aText, v) || !std::isfinite(v)) return ResStr(EditorStr::SOperationAborted);
    const TKPPrototype* proto = FSystem != nullptr ? FSystem->Get_Prototype_Base() : nullptr;
    if (proto == nullptr) return QString();
    const TMinMaxRec range = proto->Get_MaxAngle_Vert();
    if (v < range.min || v > range.max)
        return Format(ResStr(EditorStr::SVertAngleRange),
                      {AngleToStr(range.min) + ResStr(EditorsWidgetsStr::SRangeSeparator) + AngleToStr(range.max)});
    return QString();
}

// An index of 0 or more is a choice from the rig's list and goes to all cabinets of the row, which
// keeps the side columns in line with the main one. A negative index means the typed bumper angle,
// which becomes the cluster's vertical angle.
void TForm_LynQRTAcou::Grid_AngleChosen(int32_t aRow, int32_t aIndex, double aBumperAngle)
{
    if (FSystem == nullptr) return;
    if (aIndex >= 0) {
        for (TKPSystemLynSpeaker* cab : RowCabinets(aRow))
            if (cab != nullptr) cab->Set_RigAngleIndex_Dialog(aIndex);
    } else {
        TKPPosRec pos = FSystem->Get_Position();
        pos.A.a = aBumperAngle;
        // The rest of the position is read and written back unchanged; the window hears of the new
        // angle before the array is updated.
        FSystem->Set_Position(pos);
        if (OnAngleChanged) OnAngleChanged();
    }
    // the grid is rebuilt once its editor has gone
    Update_Array(true, false, true);
    // A zero timer waits for the return to the event loop. Rebuilding at once would delete the
    // item whose editor is still reporting. The steps are written a second time because the new
    // cells start blank, and the page as context drops the call if it is destroyed first.
    QTimer::singleShot(0, this, [this, aRow] {
        Fill_RigAngleGrid();
        Update_RigSteps();
        Select_Row(aRow);
    });
}

// Adds or removes one cabinet of the selected cabinet's role at its place. The row test also stops
// the placeholder row of an empty cluster, where row 0 is not below the count 0. After an
// exception nothing is refreshed and the result is false.
bool TForm_LynQRTAcou::Execute_InsertSpeaker(int aDelta)
{
    const int32_t row = Grid_RigAngles->currentRow();
    if (FSystem == nullptr || IsCalculating || row < 0 || row >= FSystem->Get_NumSpeakers()) return false;
    const TKPSystemLynSpeaker* cab = FSystem->Get_ArraySpeaker(qrth_Main, CabinetOfRow(row));
    if (cab == nullptr) return false;
    try {
        FSystem->Increment_ArraySpeakers(cab->Get_ArraySpeakerType(), aDelta, CabinetOfRow(row));
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
        return false;
    }
    // The fields are brought to the new counts first, so they do not hold a number that a later
    // apply would read as a change.
    Setup_Quantities();
    Update_Array(true, true, true);
    return true;
}

// Steps by cabinet number, not by row. In a stack of 4, row 1 holds cabinet 2; towards the bumper
// means cabinet 1, which is in row 2. The end cabinets have no neighbour on one side and stay
// where they are.
bool TForm_LynQRTAcou::Execute_MoveSpeaker(int aTowardsBumper)
{
    const int32_t row = Grid_RigAngles->currentRow();
    if (FSystem == nullptr || row < 0) return false;
    const int32_t from = CabinetOfRow(row);
    const int32_t to = aTowardsBumper ? from - 1 : from + 1;
    if (to < 0 || to >= FSystem->Get_NumSpeakers()) return false;
    return Grid_RowMoved(row, RowOfCabinet(to));
}

// Dragging and the menu commands both end here, with row numbers. The move needs an arrangement of
// the movable kind and a cabinet that the cluster lets go; true is returned only when the cabinet
// has moved.
bool TForm_LynQRTAcou::Grid_RowMoved(int32_t aFrom, int32_t aTo)
{
    if (FSystem == nullptr || IsCalculating || aFrom == aTo) return false;
    const int32_t n = FSystem->Get_NumSpeakers();
    if (aFrom < 0 || aTo < 0 || aFrom >= n || aTo >= n) return false;
    const TKPProtoLynArray* proto = FSystem->Get_Prototype_Array(true);
    if (proto == nullptr || proto->Get_ArrangementType() != hwar_Movable) return false;
    const int32_t from = CabinetOfRow(aFrom), to = CabinetOfRow(aTo);
    if (!FSystem->CanMove_ArraySpeakers(from)) return false;
    bool moved = false;
    try {
        // An exception is reported and then treated like a refused move.
        moved = FSystem->Move_ArraySpeakers(from, to);
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
        moved = false;
    }
    if (!moved) {
        // whatever the cluster did, the grid shows it as it is
        Update_Array(false, true, false);
        return false;
    }
    Update_Array(true, true, true);
    Grid_RigAngles->setCurrentCell(aTo, qrc_Main);   // its cabinets selected
    // With the focus back in the grid its shortcuts keep working, so the same cabinet can be moved
    // on by the next key press.
    if (Grid_RigAngles->isVisible()) Grid_RigAngles->setFocus();
    return true;
}

// Gives the grid as tab-separated lines, header first, in the order of the rows on screen. The
// mute column shows a tick and has no text, so its state is taken from the main cabinet and
// written as a word.
QStringList TForm_LynQRTAcou::Print_RigAngles() const
{
    QStringList lines;
    QStringList header;
    for (int c = 0; c < qrc_Mute; ++c) header << Grid_RigAngles->horizontalHeaderItem(c)->text();
    header << ResStr(EditorsWidgetsStr::SMute);
    lines << header.join(QLatin1Char('\t'));
    for (int r = 0; r < Grid_RigAngles->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < qrc_Mute; ++c) {
            const QTableWidgetItem* item = Grid_RigAngles->item(r, c);
            cells << (item != nullptr ? item->text() : QString());
        }
        const TKPSystemLynSpeaker* cab = RowCabinets(r)[0];
        cells << (cab == nullptr          ? QString()
                  : cab->Get_IsItemMute() ? ResStr(EditorsWidgetsStr::STrue)
                                          : ResStr(EditorsWidgetsStr::SFalse));
        lines << cells.join(QLatin1Char('\t'));
    }
    return lines;
}

// ================================================================ the window

TForm_LynQRTMain::TForm_LynQRTMain(QWidget* aOwner, TKPProtoLynCluster* aProtoType, bool aIsForPrinter)
    : TForm_LynPagesBase(aOwner, aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_LynQRTMain"));
    // The window edits its own cluster; the caller's system changes only in Get_Param.
    FSystem = std::make_unique<TKPSystemLynCluster_QRT>(aProtoType);
    Make_Pages();
    // Connected after Make_Pages, because both pages must exist. From then on each notified change
    // of the array runs the mechanics page again.
    FAcou->OnArrayChanged = [this] { FMech->Setup_Mech(); };
    // the bumper angle typed in the grid is the system's vertical angle
    FAcou->OnAngleChanged = [this] { VerticalAngle_Changed(); };
}

void TForm_LynQRTMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                                 TKPVenue* aVenue, const QString& aFilePath_MechPics)
{
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    FIsInternal = true;
    // The cast holds because the constructor made FSystem as this type.
    auto* cluster = static_cast<TKPSystemLynCluster_QRT*>(FSystem.get());
    // The acoustics page does not notify while it is being filled, so the mechanics page starts
    // with its own Set_Param and not with a cluster it has not yet been given.
    FAcou->Set_Param(cluster, aVenue);
    FMech->Set_Param(cluster, aFilePath_MechPics);
    FIsInternal = false;
}

void TForm_LynQRTMain::Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups)
{
    // The base call copies the working cluster into aSystem, so the rebuilding has to come after
    // it.
    TForm_LynPagesBase::Get_Param(aSystem, aGroups);
    // the live cluster rebuilds its side columns from the main one
    aSystem.AfterLoadProject();
}

// ================================================================ printing

void TForm_LynQRTMain::Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2, QStringList* aStringList_Settings,
                       QStringList* aStringList_RigAngles, QImage* aPicture) const
{
    FMech->Print_Mech(aStringList1, aStringList2, aStringList_Settings, aStringList_RigAngles, aPicture);
}

// Appends to the list and keeps the lines already in it.
void TForm_LynQRTMain::Print_RigAngles(QStringList& aStringList) const { aStringList.append(FAcou->Print_RigAngles()); }
