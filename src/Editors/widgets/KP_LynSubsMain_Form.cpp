/*
 * Edits one sub array on a page of controls with a delay table beside a side view with contour and
 * level curves, and wraps that page together with a mechanics page in a window. A control's
 * handler writes its value to the system through a small setter and then calls Update_Array, which
 * sets up the system, recuts the venue and redraws the table, contour and curves in that order.
 * FIsInternal is shared by the handlers and raised while code fills the controls, so that filling
 * is not taken for user input. Set_Param must supply a system first; until then the handlers that
 * need one return early. Changes that matter to the mechanics page reach it through
 * OnArrayChanged.
 */
#include "KP_LynSubsMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_Print_Utils.h"
#include "KP_LynMech_Form.h"
#include "KP_NumberEdits.h"

#include "KP_Common.h"
#include "KP_LynSubs_Grid.h"
#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SpeakerBase.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SideView_Contour.h"
#include "KP_SpeakerAcouBase_Form.h"
#include "KP_System_LynArraySubs_Classic.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/SysColors.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Column indexes of the delay table. lsc_Radiation stands last, so a table with fewer columns
// simply lacks it, which Fill_DelayGrid and Print_Delays test with columnCount() > lsc_Radiation.
enum TLynSubsColumns { lsc_Number, lsc_Delay, lsc_Radiation, lsc_Count };

// Unpacks a colour that holds red in the lowest byte, then green, then blue, the reverse of Qt's
// usual order. For example, 0x00FF8000 gives red 0, green 128, blue 255.
QColor WindowsColor(uint32_t aValue) { return QColor(int(aValue & 0xFF), int((aValue >> 8) & 0xFF), int((aValue >> 16) & 0xFF)); }

} // namespace

// Builds the left pane, then the side view column, and connects the signals last, because
// Connect_Controls dereferences the widgets of both. No system is known yet; values are filled in
// by Set_Param.
TForm_LynSubsAcou::TForm_LynSubsAcou(QWidget* aParent) : TForm_LynAcouBase(aParent)
{
    setObjectName(QStringLiteral("Form_LynSubsAcou"));
    Set_HelpContext(5220);
    QSplitter* splitter = Make_PageSplitter();

    auto* leftPanel = new QGroupBox(ResStr(EditorsWidgetsStr::SClusterDesignHeading), splitter);
    auto* left = new QVBoxLayout(leftPanel);
    left->addLayout(Make_DesignGrid(leftPanel));
    left->addWidget(Make_DelayGrid(leftPanel), 1);

    // the microphones: low-frequency spectra, from 31.5 to 250 Hz
    TLynSideViewColumnStyle style;
    style.ForSubs = true;
    // The system is handed over as a function because FPageSystem is still to be set here and may
    // change with each Set_Param; the column thus asks for the current one when it needs it.
    const TLynSideViewColumn views =
        Make_SideViewColumn(splitter, style, [this]() -> TKPSystemBase* { return FPageSystem; });
    Place_Panes(splitter, leftPanel, views.Pane, 380, 580);
    Connect_Controls();
}

// Lays out labels in column 0 and controls in column 1. The counter advances with the last widget
// of a line, so a line's label and control share one row value.
QGridLayout* TForm_LynSubsAcou::Make_DesignGrid(QWidget* aParent)
{
    auto* g = new QGridLayout;
    int row = 0;
    Label_RadType = new QLabel(ResStr(EditorsWidgetsStr::SRadiationType), aParent);
    Combo_RadType = new QComboBox(aParent);
    Combo_RadType->setObjectName(QStringLiteral("Combo_RadType"));
    g->addWidget(Label_RadType, row, 0);
    g->addWidget(Combo_RadType, row++, 1);
    Combo_SteeringGroupType = new QComboBox(aParent);
    Combo_SteeringGroupType->setObjectName(QStringLiteral("Combo_SteeringGroupType"));
    g->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SSteeringGroupType), aParent), row, 0);
    g->addWidget(Combo_SteeringGroupType, row++, 1);
    NEd_NumSpeakers = new TKTNEdit(aParent);
    NEd_NumSpeakers->setObjectName(QStringLiteral("NEd_NumSpeakers"));
    NEd_NumSpeakers->SetAA_IsInteger(true);
    // A provisional upper limit; Show_Param narrows it to what the system reports as its maximum.
    NEd_NumSpeakers->Set_Range(1, 1000);
    NEd_NumSpeakers->SetAA_Decimals(0);
    NEd_NumSpeakers->SetAA_SpinLinStep(1);
    g->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SQuantityOfSpeakers), aParent), row, 0);
    g->addWidget(NEd_NumSpeakers, row++, 1);
    NEd_SteeringAngle = new TKTNEdit(aParent);
    NEd_SteeringAngle->setObjectName(QStringLiteral("NEd_SteeringAngle"));
    NEd_SteeringAngle->Set_Range(-90, 90);
    NEd_SteeringAngle->SetAA_Decimals(2);
    NEd_SteeringAngle->SetAA_SpinLinStep(1);
    g->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SSteeringAngle), aParent), row, 0);
    // The row is not advanced here because the unit label still has to go into column 2 of the
    // same line.
    g->addWidget(NEd_SteeringAngle, row, 1);
    g->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SDeg), aParent), row++, 2);
    Combo_Setups = new QComboBox(aParent);
    Combo_Setups->setObjectName(QStringLiteral("Combo_Setups"));
    Combo_Setups->setMaxVisibleItems(16);
    SetupsComboFitsItems(Combo_Setups);
    auto* setupLabel = new QLabel(ResStr(EditorsWidgetsStr::SSetupAcc), aParent);
    setupLabel->setBuddy(Combo_Setups);
    g->addWidget(setupLabel, row, 0);
    g->addWidget(Combo_Setups, row++, 1, 1, 2);
    Label_Xover = new QLabel(aParent);
    Label_Xover->setObjectName(QStringLiteral("Label_Xover"));
    g->addWidget(Label_Xover, row++, 1, 1, 2);
    g->setColumnStretch(1, 1);
    return g;
}

// The table is read-only and selects single whole rows: a row stands for a sub to be highlighted,
// and the only input inside it is the pair of radio buttons that Fill_DelayGrid may place.
QTableWidget* TForm_LynSubsAcou::Make_DelayGrid(QWidget* aParent)
{
    Grid_Delays = new QTableWidget(aParent);
    Grid_Delays->setObjectName(QStringLiteral("Grid_Delays"));
    Grid_Delays->setColumnCount(lsc_Count);
    Grid_Delays->setHorizontalHeaderLabels({ResStr(EditorsWidgetsStr::SNumber), ResStr(EditorsWidgetsStr::SDelayMs),
                                            ResStr(EditorsWidgetsStr::SRadiationType)});
    Grid_Delays->verticalHeader()->hide();
    Grid_Delays->setShowGrid(false);
    Grid_Delays->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid_Delays->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid_Delays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Starting widths in pixels. The delay column is stretched right after, so it takes whatever
    // width the other two leave.
    const int widths[lsc_Count] = {40, 123, 93};
    for (int c = 0; c < lsc_Count; ++c) Grid_Delays->setColumnWidth(c, widths[c]);
    Grid_Delays->horizontalHeader()->setSectionResizeMode(lsc_Delay, QHeaderView::Stretch);
    // The signal passes the new row first; the column and the previous cell do not matter. Moves
    // caused by refilling the table are dropped in Grid_RowChanged through FIsInternal.
    connect(Grid_Delays, &QTableWidget::currentCellChanged, this,
            [this](int aRow, int, int, int) { Grid_RowChanged(aRow); });
    return Grid_Delays;
}

// Wires the controls to the system. Handlers check FIsInternal because Qt also emits these signals
// when code clears, fills or sets a control, and acting on them would write half-filled lists back
// into the system.
void TForm_LynSubsAcou::Connect_Controls()
{
    // Typed and spun values are not applied at once but go through the edit timer of the base
    // class; Apply_Edit then takes the value.
    for (TKTNEdit* e : {NEd_NumSpeakers, NEd_SteeringAngle})
        e->AA_OnChangeEx = [this, e](void*, bool aBySpin) { Start_EditTimer(e, aBySpin); };
    connect(Check_ShowContour, &QCheckBox::toggled, this, [this](bool aOn) {
        // The flag is passed on even while FIsInternal is set, so view and check box agree; only
        // the recalculation is skipped then.
        FSideView->Set_ShowContour(aOn);
        if (FIsInternal) return;
        FSideView->Set_SPType(SPTypeValue());
        FSideView->Calc_SPContour(false);
        FSideViewWindow->update();
    });
    connect(Combo_SPType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FIsInternal || FPageSystem == nullptr) return;
        // Only the display quantity changes here, so curves and contour are recomputed without
        // setting up the system or refilling the delays.
        FSideView->Set_SPType(SPTypeValue());
        Calc_SideViewLevelCurves(*FPageSystem, SPTypeValue(), &FCutList, *FGraph_SP);
        FSideView->Calc_SPContour(false);
        FSideViewWindow->update();
    });
    connect(Combo_SteeringGroupType, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        if (FIsInternal || FPageSystem == nullptr || aIndex < 0) return;
        // The list starts at group value 1, so the entry index is shifted by one: entry 0 gives
        // value 1, entry 2 gives value 3. Show_Param goes the other way with
        // LynSubsSteeringGroupEntry.
        Set_Group(static_cast<TLynSteeringGroupTypes>(aIndex + 1));
        Update_Array(true, true, true);
    });
    connect(Combo_RadType, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        if (FIsInternal || FPageSystem == nullptr) return;
        // The stored item data is the radiation type, not the list position, since the list holds
        // only the types the speaker offers. With no entry selected, 0 is passed.
        Set_FirstChoice(aIndex < 0 ? 0 : Combo_RadType->itemData(aIndex).toInt());
        Update_Array(true, true, true);
    });
    connect(Combo_Setups, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        if (FIsInternal || FPageSystem == nullptr) return;
        QString id;
        // An index that yields no setup ID leaves the system as it is.
        if (!SelectedSetupID(FSetupItems, aIndex, id)) return;
        Set_Setup(id);
        QString hint;
        if (ShowSelectedSetupLegend(FSetupItems, aIndex, hint)) Combo_Setups->setToolTip(hint);
        Update_Array(true, true, true);
    });
}

TForm_LynSubsAcou::~TForm_LynSubsAcou() = default;

// Takes the type from the item data of the selected entry and falls back to sp_dBLF while nothing
// is selected, as before the first Show_Param.
TLynSPTypes TForm_LynSubsAcou::SPTypeValue() const
{
    return Combo_SPType->currentIndex() < 0 ? sp_dBLF : static_cast<TLynSPTypes>(Combo_SPType->currentData().toInt());
}

// Both pointers refer to the same system, which the page does not own: FSystem gives the concrete
// type to the setters and readers, FPageSystem the base type to the shared code. They must be set
// before Show_Param, which reads through both.
void TForm_LynSubsAcou::Set_Param(TKPSystemLynArraySubs_Classic* aSystem, TKPVenue* aVenue)
{
    Open_Param(aVenue);
    FSystem = aSystem;
    FPageSystem = aSystem;
    Show_Param();
}

// Refills the lists that depend on the product. Call it with FIsInternal set, since clearing and
// adding entries changes the current index and fires the handlers.
void TForm_LynSubsAcou::Fill_Choices()
{
    // radiation types of the sub speaker; an omni-only speaker hides the choice
    const TKPProtoSpeaker* sp = FSystem->Get_Prototype_Speaker();
    // Without a speaker prototype the set is empty, so the radiation choice is hidden and the
    // setup list stays empty.
    const TKPRadiationSet set = sp != nullptr ? sp->FRadiation.RadiationSet : TKPRadiationSet{};
    TChoiceItems types;
    FillRadiationTypeCombo(set, types);
    Combo_RadType->clear();
    for (int32_t i = 0; i < types.Count(); ++i) Combo_RadType->addItem(types.Text(i), types.Object(i));
    const bool choice = !set.IsEmpty() && !(set == TKPRadiationSet{kprad_Omni});
    Combo_RadType->setVisible(choice);
    Label_RadType->setVisible(choice);
    // the setups of the sub speaker
    FSetupItems.clear();
    if (sp != nullptr) FillSetupsList(&sp->Get_Setups(), FSetupItems);
    // the steering groups the product allows
    const TKPProtoLynArray* proto = FSystem->Get_ProtoType();
    // A missing prototype or speaker item is treated as a product whose highest group type is
    // hwsg_None.
    const TKPProtoLynArrayItem* item = proto != nullptr ? proto->Get_ProtoTypeItem_Speaker() : nullptr;
    Combo_SteeringGroupType->clear();
    Combo_SteeringGroupType->addItems(LynSubsSteeringGroupEntries(item != nullptr ? item->FMaxSteeringGroupType : hwsg_None));
}

// Takes a snapshot of the system's values, used to fill the controls and, in Apply_Edit, as the
// values held before an edit. The radiation type travels as a plain integer in FirstChoice,
// matching the combo's item data.
TForm_LynSubsAcou::TLynSubsParams TForm_LynSubsAcou::Read_Params() const
{
    TLynSubsParams p;
    TKPRadiationTypes rad = kprad_Omni;
    FSystem->Get_Param(rad, p.Count, p.MaxUnits, p.Group, p.Angle);
    p.FirstChoice = int32_t(rad);
    p.SetupID = FSystem->Get_SetupIDStr();
    return p;
}

// These setters only store a value in the system. The caller has to follow with Update_Array and
// aSetup true, or delays and views keep showing the former state.
void TForm_LynSubsAcou::Set_Quantity(int32_t aValue) { FSystem->Set_NumSpeakersPerRow(aValue); }
void TForm_LynSubsAcou::Set_Angle(double aValue) { FSystem->Set_SteeringAngle(aValue); }
void TForm_LynSubsAcou::Set_Group(TLynSteeringGroupTypes aValue) { FSystem->Set_SteeringGroupType(aValue); }
void TForm_LynSubsAcou::Set_FirstChoice(int32_t aValue) { FSystem->Set_RadiationType(static_cast<TKPRadiationTypes>(aValue)); }
void TForm_LynSubsAcou::Set_Setup(const QString& aID) { FSystem->Set_SetupIDStr(aID); }
std::vector<TLynSubsDelayRow> TForm_LynSubsAcou::DelayRows() const { return LynSubsDelayRows(*FSystem); }

// Gives null when the system's draw element is of another kind or absent. FPageSystem must be set.
TKPDrawGL_ArrayBase* TForm_LynSubsAcou::DrawArray() const
{
    return dynamic_cast<TKPDrawGL_ArrayBase*>(FPageSystem->Get_DrawElement());
}

// Loads the system into the controls under FIsInternal, then lifts the flag and computes the views
// once, instead of once per control.
void TForm_LynSubsAcou::Show_Param()
{
    if (FPageSystem == nullptr) return;
    FIsInternal = true;
    Fill_Choices();
    Combo_Setups->clear();
    for (const TKPSetupListItem& item : FSetupItems) Combo_Setups->addItem(item.Text);
    const TLynSubsParams p = Read_Params();
    // The range never falls below one unit: a reported maximum of 0 gives 1 to 1. It is set before
    // the count is shown further down, so the count meets the new limit and not that of the former
    // system.
    NEd_NumSpeakers->Set_Range(1, std::max(p.MaxUnits, 1));
    NEd_SteeringAngle->SetNumber(p.Angle);
    // findData returns -1 for a type the list lacks; the maximum with 0 then selects the first
    // entry.
    Combo_RadType->setCurrentIndex(std::max(Combo_RadType->findData(int(p.FirstChoice)), 0));
    Combo_SteeringGroupType->setCurrentIndex(LynSubsSteeringGroupEntry(p.Group, Combo_SteeringGroupType->count()));
    NEd_NumSpeakers->SetNumber(p.Count);
    // The side view's type is adopted only while the combo has no selection; later calls keep what
    // the user chose, and the next statement passes it back to the view.
    if (Combo_SPType->currentIndex() < 0)
        Combo_SPType->setCurrentIndex(std::max(Combo_SPType->findData(int(FSideView->Get_SPType())), 0));
    FSideView->Set_SPType(SPTypeValue());
    const int32_t setup = FindSetupIndex(FSetupItems, p.SetupID);
    Combo_Setups->setCurrentIndex(setup);
    QString hint;
    if (ShowSelectedSetupLegend(FSetupItems, setup, hint)) Combo_Setups->setToolTip(hint);
    Check_ShowContour->setChecked(FSideView->Get_ShowContour());
    Update_XOverLabel();
    FIsInternal = false;
    // Nothing was edited, so the system is not set up again and OnArrayChanged is not called; the
    // table is still rebuilt for the new system.
    Update_Array(false, true, false);
    // the first view spans the cut venue
    FSideView->Execute_UpdateContour(true);
    Calc_SideViewLevelCurves(*FPageSystem, SPTypeValue(), &FCutList, *FGraph_SP);
    FPoints->Recalc();
}

void TForm_LynSubsAcou::Update_XOverLabel()
{
    if (FPageSystem == nullptr) return;
    Label_Xover->setText(XOverStr(FPageSystem->HasActivePassive(), FPageSystem->Get_Electronics().IsActiveXOver));
}

// Electronics affect the levels but not the geometry here, so the curves and points are
// recalculated while cuts, delay table and contour stay.
void TForm_LynSubsAcou::Electronics_Changed()
{
    Update_XOverLabel();
    if (FPageSystem == nullptr) return;
    Calc_SideViewLevelCurves(*FPageSystem, SPTypeValue(), &FCutList, *FGraph_SP);
    FPoints->Recalc();
}

// Takes a value from one of the two number fields. It returns false only when there is no system;
// a waiting or refused entry and a caught exception still return true, and the outcome is kept in
// FChangeSender or FEntryRefused.
bool TForm_LynSubsAcou::Apply_Edit(TKTNEdit* sender, bool aFinal)
{
    if (FPageSystem == nullptr) return false;
    const bool keep = FIsInternal;
    FIsInternal = true;
    // the value is taken, or refused and the field shows the system's
    // again; a field emptied while typing waits for the next digits
    const TLynSubsParams held = Read_Params();
    // A blank field counts as waiting only before the edit is final; once final, a value that
    // cannot be taken is a refusal.
    const bool waits = !aFinal && sender->IsBlank();
    bool refused = false;
    try {
        if (sender == NEd_NumSpeakers) {
            int32_t n = held.Count;
            if (TakeEditNumber(*NEd_NumSpeakers, n, held.Count, aFinal)) {
                Set_Quantity(n);
                // The caller's flag is put back before the update, so the update and whoever
                // OnArrayChanged calls do not run as if the controls were being filled.
                FIsInternal = keep;
                Update_Array(true, true, true);
            } else {
                refused = !waits;
            }
        } else if (sender == NEd_SteeringAngle) {
            double a = held.Angle;
            if (TakeEditNumber(*NEd_SteeringAngle, a, held.Angle, aFinal)) {
                Set_Angle(a);
                FIsInternal = keep;
                // Unlike the unit count, a new angle does not notify, so the mechanics page is not
                // set up again.
                Update_Array(true, true, false);
            } else {
                refused = !waits;
            }
        }
        // A waiting field is remembered as the sender of a pending change. The two cases exclude
        // each other, because refused is set only when waits is false.
        if (waits) FChangeSender = sender;
        else if (refused) FEntryRefused = true;
    } catch (const Exception& e) {
        MsgDlgError(e.Message());
    }
    // Needed for the paths that did not reach an update: a refused value, a waiting field, or an
    // exception thrown by a setter.
    FIsInternal = keep;
    return true;
}

// Brings everything derived from the system up to date. The setup comes first since the delays and
// the views are computed from its result, and the cuts come before the curves, which read
// FCutList. The flags let callers skip the setup, the table or the notification.
void TForm_LynSubsAcou::Update_Array(bool aSetup, bool aRebuildGrid, bool aNotify)
{
    if (FPageSystem == nullptr) return;
    if (aSetup) FPageSystem->Setup(false);
    Calc_VerticalIntersections();
    if (aRebuildGrid) Fill_DelayGrid();
    // The contour is fitted anew only as long as the user has not set a range of their own.
    FSideView->Execute_UpdateContour(!FPoints->Get_UserRange());
    Calc_SideViewLevelCurves(*FPageSystem, SPTypeValue(), &FCutList, *FGraph_SP);
    FSideViewWindow->update();
    FPoints->Recalc();
    if (aNotify && OnArrayChanged) OnArrayChanged();
}

// The same array is passed for both arguments of the cut calculation.
void TForm_LynSubsAcou::Calc_VerticalIntersections()
{
    TKPDrawGL_ArrayBase* draw = DrawArray();
    Calc_Cuts(draw, draw);
}

// Rebuilds the table from DelayRows. FIsInternal is held because changing the rows can move the
// current cell, which would call Grid_RowChanged; the former value is restored so nested calls
// keep their state.
void TForm_LynSubsAcou::Fill_DelayGrid()
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    const std::vector<TLynSubsDelayRow> rows = DelayRows();
    const bool radiation = Grid_Delays->columnCount() > lsc_Radiation;
    Grid_Delays->clearContents();
    // An empty list still leaves one blank row. Grid_RowChanged compares with the real row count,
    // so selecting that row does nothing.
    Grid_Delays->setRowCount(std::max<int>(int(rows.size()), 1));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TLynSubsDelayRow& d = rows[size_t(r)];
        const QColor shade = WindowsColor(d.Shade);
        auto cell = [&](int c, const QString& aText) {
            auto* item = new QTableWidgetItem(aText);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            item->setBackground(shade);
            Grid_Delays->setItem(r, c, item);
        };
        cell(lsc_Number, d.Number);
        cell(lsc_Delay, d.Delay);
        if (radiation) cell(lsc_Radiation, d.Radiation);
        // The table is reused between fills, so a row that no longer offers a choice must lose the
        // radio buttons it may still carry.
        if (!d.HasRadio || !radiation) {
            Grid_Delays->removeCellWidget(r, lsc_Radiation);
            continue;
        }
        // front or back, chosen by the user while no map is computed
        auto* w = new QWidget(Grid_Delays);
        w->setObjectName(QStringLiteral("Radio_Cell_%1").arg(r));
        w->setAutoFillBackground(true);
        // The widget covers the text of the item beneath, so it is painted in the row's shade. The
        // rule names the widget, as in QWidget#Radio_Cell_2 for the third row, so it does not
        // spread to the radio buttons inside.
        w->setStyleSheet(QStringLiteral("QWidget#%1 { background-color: %2; }").arg(w->objectName(), shade.name()));
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(4, 0, 4, 0);
        auto* group = new QButtonGroup(w);
        const char* texts[] = {EditorsWidgetsStr::SFR, EditorsWidgetsStr::SBA};
        for (int k = 0; k < 2; ++k) {
            // Position k doubles as the button ID: 0 is front and 1 is back, the same numbering as
            // d.Cardio and as the index Grid_RadioClick receives.
            auto* b = new QRadioButton(ResStr(texts[k]), w);
            b->setObjectName(b->text());
            b->setChecked(d.Cardio == k);
            b->setEnabled(!IsCalculating);
            group->addButton(b, k);
            h->addWidget(b);
        }
        // Grid_RadioClick counts rows from 1, hence r + 1: a click in the first row passes 1. The
        // row is captured by value because the loop variable is gone by the time of the click.
        connect(group, &QButtonGroup::idClicked, this, [this, r](int aId) { Grid_RadioClick(r + 1, aId); });
        Grid_Delays->setCellWidget(r, lsc_Radiation, w);
    }
    FIsInternal = keep;
}

// Stores front or back for the sub of a row counted from 1. It checks IsCalculating again, because
// a map may have started after the buttons were created enabled.
void TForm_LynSubsAcou::Grid_RadioClick(int32_t aRow, int32_t aIndex)
{
    if (FIsInternal || FSystem == nullptr || aRow < 1 || IsCalculating) return;
    const TKPProtoLynArray* proto = FSystem->Get_ProtoType();
    if (proto == nullptr || !proto->Has_IndividualCardio()) return;
    // A table row is not the sub's index as such; the mapping depends on the number of speakers
    // and on whether the array is stacked.
    const int32_t sub = LynSubsSubOfRow(aRow, FSystem->Get_NumSpeakers(), FSystem->IsStacked());
    FSystem->Set_IndividualCardioSpeaker(sub, aIndex == 1 ? inc_BA : inc_FR);
    // The item text under the buttons is updated by hand because the following update leaves the
    // table alone. Rebuilding it would replace the radio buttons while one of them is still
    // delivering its click.
    if (QTableWidgetItem* item = Grid_Delays->item(aRow - 1, lsc_Radiation))
        item->setText(ResStr(aIndex == 1 ? EditorsWidgetsStr::SBA : EditorsWidgetsStr::SFR));
    Update_Array(true, false, false);
}

void TForm_LynSubsAcou::Grid_RowChanged(int32_t aRow)
{
    if (FIsInternal || FPageSystem == nullptr || aRow < 0) return;
    TKPDrawGL_ArrayBase* draw = DrawArray();
    if (draw == nullptr) return;
    const std::vector<TLynSubsDelayRow> rows = DelayRows();
    // Covers the single blank row shown for an empty list: row 0 with no delay rows ends here.
    if (aRow >= int32_t(rows.size())) return;
    // The sub comes from the row's own data, since table order and sub order can differ.
    const int32_t sub = rows[size_t(aRow)].Sub;
    TKPDrawSpeakerBase* cab = draw->Get_DrawSpeaker(sub);
    if (cab == nullptr) return;
    // the chosen sub is highlighted in the side view
    draw->Reset_SpeakerSelected();
    cab->SpeakerSelected = true;
    // No new fit is requested, so picking a row highlights the sub without shifting the view.
    FSideView->Execute_UpdateContour(false);
    FSideViewWindow->update();
}

QStringList TForm_LynSubsAcou::Print_Delays() const
{
    // The radiation type is printed only if the table has that column, so print and screen show
    // the same fields.
    return FPageSystem != nullptr ? LynSubsDelayLines(DelayRows(), Grid_Delays->columnCount() > lsc_Radiation)
                                  : QStringList();
}

// ================================================================ the window

TForm_SpeakerLynSubsMain::TForm_SpeakerLynSubsMain(QWidget* aOwner, TKPProtoLynArray* aProtoType, bool aIsForPrinter)
    : TForm_LynPagesBase(aOwner, aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_SpeakerLynSubsMain"));
    // The window owns this system, and both pages work on it through plain pointers.
    FSystem = std::make_unique<TKPSystemLynArraySubs_Classic>(aProtoType);
    Make_Pages();
    // Assigned after Make_Pages because the page must exist. The mechanics page is looked up on
    // each call and follows the changes that Update_Array announces.
    FAcou->OnArrayChanged = [this] { FMech->Setup_Mech(); };
    // the mechanics page's state is stored from version 2 on
    FPagesStateVersion = 2;
    FMechStateSince = 2;
}

void TForm_SpeakerLynSubsMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems, TKPGroupSpeakersList* aGroups,
                                         TKPVenue* aVenue, const QString& aFilePath_MechPics)
{
    // The base class comes first; the pages are then given the window's own FSystem, not aSystem.
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    FIsInternal = true;
    // The downcast relies on the constructor having created FSystem as a
    // TKPSystemLynArraySubs_Classic; a different system class there would need a change here too.
    FAcou->Set_Param(static_cast<TKPSystemLynArraySubs_Classic*>(FSystem.get()), aVenue);
    FMech->Set_Param(FSystem.get(), aFilePath_MechPics);
    FIsInternal = false;
}

// ================================================================ printing

void TForm_SpeakerLynSubsMain::Print_Delays(QStringList& aStringList) const { aStringList.append(FAcou->Print_Delays()); }
