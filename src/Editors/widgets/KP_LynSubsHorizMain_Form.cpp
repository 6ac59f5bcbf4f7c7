/*
 * Builds the editor page for a horizontal subwoofer array and the window that hosts it. A change
 * in a settings control goes through a setter of FSystem, then Update_View runs the system's setup
 * again, refills the delay table, redraws the top view and marks the level map as out of date.
 * Number fields take a detour: they start the edit timer, and Apply_Edit later takes or refuses
 * the value. The map is calculated by a runner thread on the page's own venue, and its callbacks
 * come back as queued calls on the GUI thread. FIsInternal mutes the combo handlers while code
 * fills the controls, and Set_Param has to supply the system before edits have an effect.
 */
#include "KP_LynSubsHorizMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_Common.h"
#include "KP_NumberEdits.h"
#include "KP_DrawGL_Form.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_LynArray.h"
#include "KP_SpeakerAcouBase_Form.h"
#include "KP_System_LynArraySubs_Horiz.h"
#include "KP_Venue.h"
#include "KP_VenueContour_Mesh.h"
#include "KP_VenueContour_Thread.h"
#include "KP_VenueItemBase.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/SysColors.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "WI_CtrlsWidgets.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSizePolicy>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

namespace {

// The captions are indexed directly with the TKPIndivCardioClusterTypes value in Show_Param, so
// their order must be that of the enumerators from incc_AllFR to incc_AltOneByOneBA. A new
// enumerator inside that range needs its caption at the same position, or the later captions shift
// and the last index runs past the end.
const char* const IndivCardioNames[] = {EditorsWidgetsStr::SAllToTheFront,
                                        EditorsWidgetsStr::SAllToTheBack,
                                        EditorsWidgetsStr::SAltRowByRowStartingFR,
                                        EditorsWidgetsStr::SAltRowByRowStartingBA,
                                        EditorsWidgetsStr::SAltColumnByColumnStartingFR,
                                        EditorsWidgetsStr::SAltColumnByColumnStartingBA,
                                        EditorsWidgetsStr::SAltSpeakerBySpeakerStartingFR,
                                        EditorsWidgetsStr::SAltSpeakerBySpeakerStartingBA};

// The colour is packed with red in the lowest byte, then green, then blue, the reverse of the
// usual RRGGBB notation. For example 0x0000FF gives pure red and 0xFF0000 pure blue. Bits above
// the third byte are ignored, so the result is opaque.
QColor HorizShade(uint32_t aValue)
{
    return QColor(int(aValue & 0xFF), int((aValue >> 8) & 0xFF), int((aValue >> 16) & 0xFF));
}

// The object name is not just a label: Get_NEd finds the field by it, so renaming one breaks such
// lookups. The field is a child of aOwner, but the caller still has to put it into a layout.
TKTNEdit* HorizEdit(QWidget* aOwner, const char* aName, double aMin, double aMax, int aDecimals, double aStep,
                    bool aInteger)
{
    auto* e = new TKTNEdit(aOwner);
    e->setObjectName(QLatin1String(aName));
    e->SetAA_IsInteger(aInteger);
    e->Set_Range(aMin, aMax);
    e->SetAA_Decimals(aDecimals);
    e->SetAA_SpinLinStep(aStep);
    return e;
}

// As with the number fields, the object name is the key for Get_Combo, which the window's printing
// methods use. A combo made without items gets them later: the map's quantities in
// Make_MapSettings, the lists that depend on the system in Show_Param.
QComboBox* HorizCombo(QWidget* aOwner, const char* aName, const QStringList& aItems = {})
{
    auto* c = new QComboBox(aOwner);
    c->setObjectName(QLatin1String(aName));
    c->addItems(aItems);
    return c;
}

/// A caption in cell (aRow, aColumn) of aGrid, a child of aParent.
QLabel* GridCaption(QGridLayout* aGrid, int aRow, int aColumn, const char* aText, QWidget* aParent)
{
    auto* l = new QLabel(ResStr(aText), aParent);
    aGrid->addWidget(l, aRow, aColumn);
    return l;
}

} // namespace

// Builds the left column (settings, delays) and the right column (top view, map settings,
// calculation bar). Two display settings that outlive the page are changed here and put back by
// the destructor.
TForm_LynSubsHorizAcou::TForm_LynSubsHorizAcou(QWidget* aParent) : TForm_LynAcouBase(aParent)
{
    setObjectName(QStringLiteral("Form_LynSubsHorizAcou"));
    Set_HelpContext(5220);
    // The page owns this venue and FVenue merely points at it. Set_Param assigns the caller's
    // venue to it instead of pointing at the caller's, so the drawing settings and map values go
    // to the page's own object.
    FOwnVenue = std::make_unique<TKPVenue>();
    FVenue = FOwnVenue.get();
    FRunner = std::make_unique<TKPVenueContourRunner>();
    InitHorizSubPageRec(FContourParams);
    // the page's map is drawn opaque, on a light background
    FOldWhiteOnBlack = IsWhiteOnBlackActive;
    // The old value must be read before this line and the next setter overwrite the settings,
    // because the destructor restores exactly what was saved.
    IsWhiteOnBlackActive = false;
    FOldMeshAlpha = Get_ContourMeshAlpha();
    Set_ContourMeshAlpha(1);

    QSplitter* splitter = Make_PageSplitter();
    auto* leftPanel = new QWidget(splitter);
    auto* left = new QVBoxLayout(leftPanel);
    left->setContentsMargins(0, 0, 0, 0);
    left->addWidget(Make_SettingsGroup(leftPanel));
    // The stretch of 1 gives the spare height of the column to the delay table, while the settings
    // above keep their natural height.
    left->addWidget(Make_DelaysGroup(leftPanel), 1);

    auto* rightPanel = new QWidget(splitter);
    auto* right = new QVBoxLayout(rightPanel);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(Make_TopViewGroup(rightPanel), 1);
    right->addLayout(Make_MapSettings(rightPanel));
    Add_CalcBar(rightPanel, right);
    // The explicit adding fixes the order, left panel first, which the sizes below rely on since
    // they are matched by position.
    splitter->addWidget(leftPanel);
    splitter->addWidget(rightPanel);
    // The two sizes act as proportions, because a splitter spreads them over the width it has. At
    // 1920 pixels, twice their sum of 960, the panels would get about 860 and 1060, apart from the
    // handle and minimum sizes.
    splitter->setSizes({430, 530});
    Button_StopCalc->setEnabled(false);
    // Connecting comes last so that filling the fixed item lists above, which moves a combo's
    // index from -1 to 0, starts no handler while the controls are still being made.
    Connect_Controls();
}

QGroupBox* TForm_LynSubsHorizAcou::Make_SettingsGroup(QWidget* aParent)
{
    auto* settings = new QGroupBox(ResStr(EditorsWidgetsStr::SClusterDesignHeading), aParent);
    // Kept as a member because Enable_CalcControls disables the whole box, and with it the
    // controls inside, during a calculation.
    Panel_Settings = settings;
    auto* g = new QGridLayout(settings);
    int row = Add_UnitRows(g, 0);
    row = Add_SizeRows(g, row);
    // The reference to the pointer lets the loop store the new labels in FInfo itself. Their order
    // is fixed by Update_InfoLabels: array length, centre-to-centre distance, side-to-side gap.
    for (QLabel*& l : FInfo) {
        l = new QLabel(settings);
        g->addWidget(l, row++, 0, 1, 4);
    }
    FInfo[0]->setObjectName(QStringLiteral("Label_ArrayLength"));
    FInfo[1]->setObjectName(QStringLiteral("Label_SamplingDistance"));
    FInfo[2]->setObjectName(QStringLiteral("Label_CabDistance"));
    // Shows the text of an exception caught in Apply_Edit, which also clears it at the start of
    // the next edit. Word wrap keeps a long message from widening the panel.
    Panel_Err = new QLabel(settings);
    Panel_Err->setObjectName(QStringLiteral("Panel_Err"));
    Panel_Err->setStyleSheet(QStringLiteral("color: #B00000;"));
    Panel_Err->setWordWrap(true);
    g->addWidget(Panel_Err, row++, 0, 1, 4);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    return settings;
}

// Fills rows from aRow on and returns the next free one. The controls become children of the group
// box, which is the grid's parent because the grid was constructed with it.
int TForm_LynSubsHorizAcou::Add_UnitRows(QGridLayout* aGrid, int aRow)
{
    QWidget* settings = aGrid->parentWidget();
    // The upper limit of 1000 is provisional: Show_Param replaces it with the system's own maximum
    // when that is above zero.
    NEd_NumSpeakers = HorizEdit(settings, "NEd_NumSpeakers", 1, 1000, 0, 1, true);
    NEd_NumRows = HorizEdit(settings, "NEd_NumRows", 1, HorizSubMaxRows, 0, 1, true);
    GridCaption(aGrid, aRow, 0, EditorsWidgetsStr::SQtyUnits, settings)->setBuddy(NEd_NumSpeakers);
    aGrid->addWidget(NEd_NumSpeakers, aRow, 1);
    GridCaption(aGrid, aRow, 2, EditorsWidgetsStr::SQtyRows, settings);
    aGrid->addWidget(NEd_NumRows, aRow++, 3);
    // The two radiation combos share one row and one caption. Both start empty, and Show_Param
    // decides per system which of them is visible and what Label_Radiation says.
    Combo_SpeakerRadType = HorizCombo(settings, "Combo_SpeakerRadType");
    Combo_IndividualCardioType = HorizCombo(settings, "Combo_IndividualCardioType");
    Label_Radiation = GridCaption(aGrid, aRow, 0, EditorsWidgetsStr::SRadiationAcc, settings);
    aGrid->addWidget(Combo_SpeakerRadType, aRow, 1);
    aGrid->addWidget(Combo_IndividualCardioType, aRow++, 2, 1, 2);
    Combo_PosAnchor = HorizCombo(
        settings, "Combo_PosAnchor",
        {ResStr(EditorsWidgetsStr::SCenter), ResStr(EditorsWidgetsStr::SLeft), ResStr(EditorsWidgetsStr::SRight)});
    Combo_Setups = HorizCombo(settings, "Combo_Setups");
    Combo_Setups->setMaxVisibleItems(16);
    SetupsComboFitsItems(Combo_Setups);
    GridCaption(aGrid, aRow, 0, EditorsWidgetsStr::SArrayPosition, settings)->setBuddy(Combo_PosAnchor);
    aGrid->addWidget(Combo_PosAnchor, aRow, 1);
    GridCaption(aGrid, aRow, 2, EditorsWidgetsStr::SSetup, settings);
    aGrid->addWidget(Combo_Setups, aRow++, 3);
    Label_Xover = new QLabel(settings);
    Label_Xover->setObjectName(QStringLiteral("Label_Xover"));
    aGrid->addWidget(Label_Xover, aRow++, 3);
    return aRow;
}

int TForm_LynSubsHorizAcou::Add_SizeRows(QGridLayout* aGrid, int aRow)
{
    QWidget* settings = aGrid->parentWidget();
    // The item order is part of the logic: the index is cast to TKPHorizSubSizeInputTypes, and the
    // change handler reads 0 as array length, 1 as centre to centre and 2 as side to side.
    Combo_SizeInputType =
        HorizCombo(settings, "Combo_SizeInputType",
                   {ResStr(EditorsWidgetsStr::SArrayLength), ResStr(EditorsWidgetsStr::SCenterToCenter),
                    ResStr(EditorsWidgetsStr::SSideToSide)});
    // One field serves three measures: it holds the array length or one of the two distances,
    // depending on Combo_SizeInputType. The lower limit keeps the size above zero.
    NEd_ArraySize = HorizEdit(settings, "NEd_ArraySize", 0.001, 1e15, 2, 1, false);
    NEd_ArraySize->SetAA_Spin(sed_log);
    Label_SizeUnit = new QLabel(settings);
    GridCaption(aGrid, aRow, 0, EditorsWidgetsStr::SArraySize, settings)->setBuddy(Combo_SizeInputType);
    aGrid->addWidget(Combo_SizeInputType, aRow, 1);
    aGrid->addWidget(NEd_ArraySize, aRow, 2);
    aGrid->addWidget(Label_SizeUnit, aRow++, 3);
    Combo_SteeringGroupType = HorizCombo(settings, "Combo_SteeringGroupType", LynSubsSteeringGroupEntries(hwsg_By4));
    GridCaption(aGrid, aRow, 0, EditorsWidgetsStr::SParalleledBy, settings)->setBuddy(Combo_SteeringGroupType);
    aGrid->addWidget(Combo_SteeringGroupType, aRow, 1);
    // how the beam follows the contour: kept hidden, the page steers curved
    Combo_SteeringMode =
        HorizCombo(settings, "Combo_SteeringMode",
                   {ResStr(EditorsWidgetsStr::SContourCurved), ResStr(EditorsWidgetsStr::SContourFlat)});
    // A hidden widget takes no room in a Qt layout, so the cell given to it below stays empty on
    // screen.
    Combo_SteeringMode->hide();
    aGrid->addWidget(Combo_SteeringMode, aRow++, 2, 1, 2);
    NEd_BeamWidth = HorizEdit(settings, "NEd_BeamWidth", -90, 90, 2, 1, false);
    NEd_SteeringAngle = HorizEdit(settings, "NEd_SteeringAngle", -90, 90, 2, 1, false);
    GridCaption(aGrid, aRow, 0, EditorsWidgetsStr::SBeamWidth, settings)->setBuddy(NEd_BeamWidth);
    aGrid->addWidget(NEd_BeamWidth, aRow, 1);
    GridCaption(aGrid, aRow, 2, EditorsWidgetsStr::SBeamSteering, settings);
    auto* steer = new QHBoxLayout;
    steer->addWidget(NEd_SteeringAngle);
    steer->addWidget(new QLabel(ResStr(EditorsWidgetsStr::SDeg), settings));
    aGrid->addLayout(steer, aRow++, 3);
    return aRow;
}

// Makes the table for display alone: no editing, focus or selection. The number column starts at a
// fixed width and the delay column takes the width left over; the rows come later from
// Fill_DelayGrid.
QGroupBox* TForm_LynSubsHorizAcou::Make_DelaysGroup(QWidget* aParent)
{
    auto* delays = new QGroupBox(ResStr(EditorsWidgetsStr::SDelaysHeading), aParent);
    auto* dl = new QVBoxLayout(delays);
    Grid_Delays = new QTableWidget(delays);
    Grid_Delays->setObjectName(QStringLiteral("Grid_Delays"));
    Grid_Delays->setColumnCount(3);
    Grid_Delays->setHorizontalHeaderLabels({ResStr(EditorsWidgetsStr::SNumber), ResStr(EditorsWidgetsStr::SDelayMs),
                                            ResStr(EditorsWidgetsStr::SRadiationType)});
    Grid_Delays->verticalHeader()->hide();
    Grid_Delays->setShowGrid(false);
    Grid_Delays->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid_Delays->setFocusPolicy(Qt::NoFocus);
    Grid_Delays->setSelectionMode(QAbstractItemView::NoSelection);
    Grid_Delays->setColumnWidth(0, 40);
    Grid_Delays->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    dl->addWidget(Grid_Delays);
    return delays;
}

// Makes the drawing view without content. Show_Param hands it the elements to draw and fixes it to
// the view from above.
QGroupBox* TForm_LynSubsHorizAcou::Make_TopViewGroup(QWidget* aParent)
{
    auto* top = new QGroupBox(ResStr(EditorsWidgetsStr::STopViewHeading), aParent);
    auto* tl = new QVBoxLayout(top);
    FForm_DrawGL = new TForm_DrawGL(top, true);
    FForm_DrawGL->setObjectName(QStringLiteral("DrawGL_TopView"));
    FForm_DrawGL->setMinimumSize(300, 300);
    tl->addWidget(FForm_DrawGL, 1);
    return top;
}

// Returns a layout that has no parent yet; it gets one when the constructor adds it to the right
// column. The controls in it are children of aParent from the start.
QGridLayout* TForm_LynSubsHorizAcou::Make_MapSettings(QWidget* aParent)
{
    auto* map = new QGridLayout;
    Combo_FrequType = HorizCombo(aParent, "Combo_FrequType");
    {
        // The combo is filled from a temporary TChoiceItems list. Show_ContourSettings and
        // Read_ContourSettings build the same list again and match it to the combo by index, so
        // the entries must be added in unchanged order and number.
        TChoiceItems items;
        FillHorizSubSPTypeCombo(items);
        for (int32_t i = 0; i < items.Count(); ++i) Combo_FrequType->addItem(items.Text(i), items.Object(i));
    }
    NEd_Resolution = HorizEdit(aParent, "NEd_Resolution", HorizSubMinEdgeLength, HorizSubMaxEdgeLength, 3, 0.1, false);
    Label_Resolution_Default = new QLabel(aParent);
    Label_Resolution_Default->setObjectName(QStringLiteral("Label_Resolution_Default"));
    // The position of an entry is its meaning: Read_ContourSettings casts the index to the
    // enumeration and does not parse the text. Index 0 is automatic and index 3 is "120", so
    // inserting a level in the middle changes what the following ones stand for.
    Combo_SPLMax = HorizCombo(aParent, "Combo_SPLMax",
                              {ResStr(EditorsWidgetsStr::SAuto), QStringLiteral("140"), QStringLiteral("130"),
                               QStringLiteral("120"), QStringLiteral("110"), QStringLiteral("100"),
                               QStringLiteral("90"), QStringLiteral("80")});
    // As with the maximum, the index is cast to the enumeration, so this order must match that of
    // TKPContourDirectSoundSPLRangeTypes.
    Combo_SPLRange = HorizCombo(aParent, "Combo_SPLRange",
                                {ResStr(EditorsWidgetsStr::SAuto), QStringLiteral("120"), QStringLiteral("100"),
                                 QStringLiteral("80"), QStringLiteral("60"), QStringLiteral("50"), QStringLiteral("40"),
                                 QStringLiteral("30"), QStringLiteral("20")});
    GridCaption(map, 0, 0, EditorsWidgetsStr::SFrequency, aParent)->setBuddy(Combo_FrequType);
    map->addWidget(Combo_FrequType, 0, 1);
    GridCaption(map, 1, 0, EditorsWidgetsStr::SResolution, aParent)->setBuddy(NEd_Resolution);
    map->addWidget(NEd_Resolution, 1, 1);
    map->addWidget(Label_Resolution_Default, 1, 2, 1, 2);
    GridCaption(map, 0, 2, EditorsWidgetsStr::SSPLMax, aParent)->setBuddy(Combo_SPLMax);
    map->addWidget(Combo_SPLMax, 0, 3);
    GridCaption(map, 0, 4, EditorsWidgetsStr::SDB, aParent);
    GridCaption(map, 2, 0, EditorsWidgetsStr::SRangeAcc, aParent)->setBuddy(Combo_SPLRange);
    map->addWidget(Combo_SPLRange, 2, 1);
    GridCaption(map, 2, 2, EditorsWidgetsStr::SDB, aParent);
    return map;
}

// Makes two lines at the bottom of the column: the three buttons, then the state of the map with
// progress bar, stage and the "needs calculation" note.
void TForm_LynSubsHorizAcou::Add_CalcBar(QWidget* aParent, QVBoxLayout* aColumn)
{
    auto* bar = new QHBoxLayout;
    Button_StartCalc = new QPushButton(ResStr(EditorsWidgetsStr::SStartCalculation), aParent);
    Button_StartCalc->setObjectName(QStringLiteral("Button_StartCalc"));
    Button_StopCalc = new QPushButton(ResStr(EditorsWidgetsStr::SStop), aParent);
    Button_StopCalc->setObjectName(QStringLiteral("Button_StopCalc"));
    Button_ClearContour = new QPushButton(ResStr(EditorsWidgetsStr::SClearContour), aParent);
    Button_ClearContour->setObjectName(QStringLiteral("Button_ClearContour"));
    for (QPushButton* b : {Button_StartCalc, Button_StopCalc, Button_ClearContour}) {
        // In a dialog, an auto-default button can be pressed by the Enter key. Switching that off
        // keeps Enter in a number field from starting or clearing a calculation.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    ProgressStatus = new QProgressBar(aParent);
    ProgressStatus->setObjectName(QStringLiteral("ProgressStatus"));
    ProgressStatus->setRange(0, 100);
    // the bar takes the room left beside the buttons: shown, it widens
    // nothing; hidden, it keeps its height, so the column never moves
    QSizePolicy barPolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    barPolicy.setRetainSizeWhenHidden(true);
    ProgressStatus->setSizePolicy(barPolicy);
    ProgressStatus->hide();
    Label_Calc_Stage = new QLabel(ResStr(EditorsWidgetsStr::SStageNoneOf3), aParent);
    Label_Calc_Stage->hide();
    Label_ContourOK = new QLabel(ResStr(EditorsWidgetsStr::SNeedsCalculation), aParent);
    Label_ContourOK->setObjectName(QStringLiteral("Label_ContourOK"));
    bar->addStretch(1);
    aColumn->addLayout(bar);
    // the state of the map on a line of its own: the buttons keep their room
    auto* state = new QHBoxLayout;
    state->addWidget(ProgressStatus, 1);
    state->addWidget(Label_Calc_Stage);
    state->addStretch(0);
    state->addWidget(Label_ContourOK);
    aColumn->addLayout(state);
}

// Wires the controls by kind: number fields go through the edit timer, system combos are applied
// at once, and the map's combos merely mark the map as out of date.
void TForm_LynSubsHorizAcou::Connect_Controls()
{
    connect(Button_StartCalc, &QPushButton::clicked, this, [this] { Execute_StartCalc(); });
    connect(Button_StopCalc, &QPushButton::clicked, this, [this] { Execute_StopCalc(); });
    connect(Button_ClearContour, &QPushButton::clicked, this, [this] { Execute_ClearContour(); });

    // A change is not applied here but handed to the edit timer together with its field, so that a
    // half-typed number need not be taken at every key. The lambda captures the field by value
    // because the loop variable is gone by the time it runs.
    for (TKTNEdit* e : {NEd_NumSpeakers, NEd_NumRows, NEd_ArraySize, NEd_BeamWidth, NEd_SteeringAngle, NEd_Resolution}) {
        e->AA_OnChangeEx = [this, e](void*, bool aBySpin) { Start_EditTimer(e, aBySpin); };
    }

    // Makes a combo handler out of the one statement that differs between them. The handler
    // ignores filling by code, a page without a system and index -1, which a combo reports when it
    // is cleared; otherwise it applies the choice and sets the system up again. aApply is captured
    // by value because it has to live as long as the connection.
    auto changed = [this](auto aApply) {
        return [this, aApply](int aIndex) {
            if (FIsInternal || FSystem == nullptr || aIndex < 0) return;
            aApply(aIndex);
            Update_View(true, true);
        };
    };
    connect(Combo_PosAnchor, &QComboBox::currentIndexChanged, this,
            changed([this](int i) { FSystem->Set_PosAnchorType(static_cast<TKPHorizSubPosAnchorTypes>(i)); }));
    // The list has no entry for enumeration value 0, hence the shift by one: the first entry,
    // index 0, sets the value 1. Show_Param goes the opposite way through
    // LynSubsSteeringGroupEntry.
    connect(Combo_SteeringGroupType, &QComboBox::currentIndexChanged, this,
            changed([this](int i) { FSystem->Set_SteeringGroupType(static_cast<TLynSteeringGroupTypes>(i + 1)); }));
    connect(Combo_SteeringMode, &QComboBox::currentIndexChanged, this,
            changed([this](int i) { FSystem->Set_SteeringModeType(static_cast<TKPHorizSubSteeringModeTypes>(i)); }));
    // The type is read from the item's data, not from its index, because the list holds just the
    // types that this speaker offers.
    connect(Combo_SpeakerRadType, &QComboBox::currentIndexChanged, this, changed([this](int i) {
                FSystem->Set_RadiationType(static_cast<TKPRadiationTypes>(Combo_SpeakerRadType->itemData(i).toInt()));
            }));
    // The data holds the enumeration value here too: if a product offers just the values 0 and 4,
    // index 1 means 4.
    connect(Combo_IndividualCardioType, &QComboBox::currentIndexChanged, this, changed([this](int i) {
                FSystem->Set_IndividualCardioType(
                    static_cast<TKPIndivCardioClusterTypes>(Combo_IndividualCardioType->itemData(i).toInt()));
            }));
    // Does not use the common handler because a row may yield no setup ID, in which case nothing
    // changes. The chosen setup is stored in the system by its ID, not by its row, and its legend
    // becomes the tooltip.
    connect(Combo_Setups, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        if (FIsInternal || FSystem == nullptr) return;
        QString id;
        if (!SelectedSetupID(FSetupItems, aIndex, id)) return;
        FSystem->Set_SetupIDStr(id);
        QString hint;
        if (ShowSelectedSetupLegend(FSetupItems, aIndex, hint)) Combo_Setups->setToolTip(hint);
        Update_View(true, true);
        FModified = true;
    });
    // Changing the kind of measure replaces the number in the size field with the array's reported
    // value of that kind, so the old number is not reinterpreted. With a length of 6 shown,
    // switching to centre to centre shows the reported spacing, not a spacing of 6.
    connect(Combo_SizeInputType, &QComboBox::currentIndexChanged, this, [this](int aIndex) {
        if (FIsInternal || FSystem == nullptr || aIndex < 0) return;
        FSystem->Set_SizeInputType(static_cast<TKPHorizSubSizeInputTypes>(aIndex));
        double length = 0, sampling = 0, cab = 0, limit = 0;
        FSystem->Get_ReportParams(length, sampling, cab, limit);
        FIsInternal = true;
        NEd_ArraySize->SetNumber(aIndex == 0 ? length : aIndex == 1 ? sampling : cab);
        FIsInternal = false;
        // the shown value becomes the size, as after a spin click
        Start_EditTimer(NEd_ArraySize, true);
    });
    // These choices concern the map and not the array, so no setup runs. Their values are picked
    // up by Read_ContourSettings when a calculation starts or the page is read out.
    for (QComboBox* c : {Combo_FrequType, Combo_SPLMax, Combo_SPLRange})
        connect(c, &QComboBox::currentIndexChanged, this, [this](int) {
            if (!FIsInternal) Mark_NeedsCalculation(true);
        });
}

// The thread has to end first: it works on planes of the venue and on the system, and its
// callbacks hold this page, so they must not outlive it.
TForm_LynSubsHorizAcou::~TForm_LynSubsHorizAcou()
{
    Execute_VenueContour_Kill();
    IsWhiteOnBlackActive = FOldWhiteOnBlack;
    Set_ContourMeshAlpha(FOldMeshAlpha);
}

// Looks the field up by its object name among the page's descendants; the result is null for an
// unknown name.
TKTNEdit* TForm_LynSubsHorizAcou::Get_NEd(const char* aName) const { return findChild<TKTNEdit*>(QLatin1String(aName)); }
QComboBox* TForm_LynSubsHorizAcou::Get_Combo(const char* aName) const
{
    return findChild<QComboBox*>(QLatin1String(aName));
}

// Takes over a system and, if given, a venue. The system is kept as a plain pointer and edited in
// place, so it must outlive the page's use of it. The drawing settings follow the assignment of
// the venue so that they apply to the new content, and a null venue leaves the present one in use.
void TForm_LynSubsHorizAcou::Set_Param(TKPSystemLynArraySubs_Horiz* aSystem, TKPVenue* aVenue)
{
    FSystem = aSystem;
    if (aVenue != nullptr) FVenue->Assign(*aVenue);
    FVenue->Set_AudienceToSurface();
    FVenue->Set_DrawOnlyOutline();
    FVenue->Setup();
    Label_SizeUnit->setText(LengthUnitName(false));
    Show_Param();
    // Passing false makes the page count as unmodified: showing a system is not an edit. The map
    // still needs its calculation.
    Mark_NeedsCalculation(false);
}

// Derives the suggested edge length of the map's mesh from the venue's active planes. The list is
// converted to a vector of plain pointers for Calc_ContourEdgeLength; the planes remain the
// venue's.
double TForm_LynSubsHorizAcou::DefaultResolution() const
{
    TList items;
    FVenue->Get_ActiveVenueItems(items, false);
    std::vector<TKPVenueItemBase*> v;
    for (int32_t i = 0; i < items.Count(); ++i) v.push_back(items.Get<TKPVenueItemBase>(i));
    return Calc_ContourEdgeLength(v);
}

void TForm_LynSubsHorizAcou::Update_DefaultResolution()
{
    Label_Resolution_Default->setText(
        Format(ResStr(EditorsWidgetsStr::SDefaultResolution), {LengthToStr(DefaultResolution(), true)}));
}

// Loads the page's controls from the system, the venue and the map settings. FIsInternal is set
// throughout so that the combos' handlers do not write half-loaded values back into the system.
// Lists and ranges are filled before the current values are selected, because a selection needs
// its entry to exist.
void TForm_LynSubsHorizAcou::Show_Param()
{
    if (FSystem == nullptr) return;
    // An edit still waiting on the timer belongs to the state shown before and must not be applied
    // while the fields are being loaded.
    Timer_Edit->stop();
    FIsInternal = true;
    TList elements;
    FVenue->Get_DrawElements(elements);
    if (FSystem->Get_DrawElement() != nullptr) elements.Add(FSystem->Get_DrawElement());
    FForm_DrawGL->Setup_DrawElements(&elements);
    FForm_DrawGL->Set_DrawViewType(dvt_FixTopView);
    FForm_DrawGL->Set_VenueViewType(vvt_Top);
    FForm_DrawGL->LevelLegend_ClearAll();   // no map yet

    // radiation types of the sub speaker; the individual arrangements of the product
    const TKPProtoSpeaker* sp = FSystem->Get_Prototype_Speaker();
    const TKPRadiationSet set = sp != nullptr ? sp->FRadiation.RadiationSet : TKPRadiationSet{};
    TChoiceItems types;
    FillRadiationTypeCombo(set, types);
    Combo_SpeakerRadType->clear();
    for (int32_t i = 0; i < types.Count(); ++i) Combo_SpeakerRadType->addItem(types.Text(i), types.Object(i));
    // The directivity combo appears just when there is something to pick besides omni. An empty
    // set or a set of omni alone hides it; omni together with a second type shows it.
    const bool radChoice = !set.IsEmpty() && !(set == TKPRadiationSet{kprad_Omni});
    Combo_SpeakerRadType->setEnabled(radChoice);
    Combo_SpeakerRadType->setVisible(radChoice);
    if (radChoice) Label_Radiation->setText(ResStr(EditorsWidgetsStr::SDirectivity));
    Combo_IndividualCardioType->clear();
    const TKPProtoLynArray* proto = FSystem->Get_ProtoType();
    const TKPIndivCardioClusterSet cardio =
        proto != nullptr && proto->Has_IndividualCardio() ? proto->Get_IndivCardioClusterSet() : TKPIndivCardioClusterSet{};
    // The loop value serves three times: to ask whether the product offers the arrangement, as
    // index into IndivCardioNames, and as the item's data that the change handler reads back.
    for (uint32_t t = incc_AllFR; t <= incc_AltOneByOneBA; ++t)
        if (cardio.Contains(TKPIndivCardioClusterTypes(t)))
            Combo_IndividualCardioType->addItem(ResStr(IndivCardioNames[t]), int(t));
    // No entries means that the product has no individual arrangements, and the combo is hidden.
    // If both combos are shown, the caption set below for the arrangements wins over the
    // directivity caption set above.
    const bool cardioChoice = Combo_IndividualCardioType->count() > 0;
    Combo_IndividualCardioType->setEnabled(cardioChoice);
    Combo_IndividualCardioType->setVisible(cardioChoice);
    if (cardioChoice) Label_Radiation->setText(ResStr(EditorsWidgetsStr::SCardioFRBA));
    Label_Radiation->setVisible(radChoice || cardioChoice);
    // FSetupItems and the rows of Combo_Setups run in parallel: handlers use the combo's index to
    // look into this list. They must therefore be cleared and refilled together.
    FSetupItems.clear();
    if (sp != nullptr) FillSetupsList(&sp->Get_Setups(), FSetupItems);
    Combo_Setups->clear();
    for (const TKPSetupListItem& item : FSetupItems) Combo_Setups->addItem(item.Text);
    Update_XOverLabel();

    TKPRadiationTypes rad = kprad_Omni;
    int32_t n = 0, maxUnits = 0;
    TKPHorizSubRec p;
    TLynSteeringGroupTypes group = hwsg_By1;
    double steering = 0;
    FSystem->Get_Param(rad, n, maxUnits, group, steering, p);
    // A maximum of zero or less leaves the range as it was, since a range from 1 to 0 could hold
    // no value.
    if (maxUnits > 0) NEd_NumSpeakers->Set_Range(1, maxUnits);
    // findData gives -1 for a type that is not in the list, and the max turns that into the first
    // entry instead of an empty selection.
    Combo_SpeakerRadType->setCurrentIndex(std::max(Combo_SpeakerRadType->findData(int(rad)), 0));
    if (cardioChoice)
        Combo_IndividualCardioType->setCurrentIndex(
            std::max(Combo_IndividualCardioType->findData(int(p.IndividualCardioType)), 0));
    NEd_NumSpeakers->SetNumber(n);
    // A system may already have more rows than the page normally allows. The range is then widened
    // to its count, so that the field can show the true number, and the user is told. The range
    // has to be set before the number.
    if (p.NumStacked > HorizSubMaxRows) {
        NEd_NumRows->Set_Range(1, p.NumStacked);
        MsgDlgInfo(ResStr(EditorsWidgetsStr::SMaxRowsNote));
    } else {
        NEd_NumRows->Set_Range(1, HorizSubMaxRows);
    }
    // A stored row count below 1 is shown as one row, the smallest number the field accepts.
    // Apply_Edit uses the same reading for its fallback value.
    NEd_NumRows->SetNumber(std::max(p.NumStacked, 1));
    Combo_SizeInputType->setCurrentIndex(int(p.SizeInputType));
    NEd_ArraySize->SetNumber(p.SizeInput);
    Combo_SteeringGroupType->setCurrentIndex(
        LynSubsSteeringGroupEntry(group, Combo_SteeringGroupType->count()));
    Combo_PosAnchor->setCurrentIndex(int(p.PosAnchorType));
    Combo_SteeringMode->setCurrentIndex(int(hssm_ContourCurved));   // the page's own mode
    NEd_BeamWidth->SetNumber(p.BeamWidthAngle);
    NEd_SteeringAngle->SetNumber(steering);
    // a page without a stored resolution starts with the suggested one
    if (FContourParams.EdgeLength < HorizSubMinEdgeLength) FContourParams.EdgeLength = DefaultResolution();
    Show_ContourSettings();
    Update_DefaultResolution();
    const int32_t setup = FindSetupIndex(FSetupItems, FSystem->Get_SetupIDStr());
    Combo_Setups->setCurrentIndex(setup);
    QString hint;
    if (ShowSelectedSetupLegend(FSetupItems, setup, hint)) Combo_Setups->setToolTip(hint);
    // No setup is run here, because showing a system must not mark it as modified. The table, the
    // drawing and the labels are refreshed all the same.
    Update_View(false, true);
    FIsInternal = false;
}

// Puts FContourParams into the map's controls. The previous state of FIsInternal is restored
// instead of simply cleared, because Show_Param calls this in the middle of its own loading;
// clearing the flag there would wake the handlers too early.
void TForm_LynSubsHorizAcou::Show_ContourSettings()
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    TChoiceItems items;
    FillHorizSubSPTypeCombo(items);
    SelectHorizSubSPTypeCombo(items, FContourParams.FrequType, FContourParams.IsBroadBand);
    Combo_FrequType->setCurrentIndex(std::max(items.Get_ItemIndex(), 0));
    NEd_Resolution->SetNumber(FContourParams.EdgeLength);
    Combo_SPLMax->setCurrentIndex(int(FContourParams.SPLMaxType));
    Combo_SPLRange->setCurrentIndex(int(FContourParams.SPLRangeType));
    FIsInternal = keep;
}

// The reverse of Show_ContourSettings: takes the map's controls into FContourParams. A frequency
// index outside the list leaves the stored quantity unchanged.
void TForm_LynSubsHorizAcou::Read_ContourSettings()
{
    TChoiceItems items;
    FillHorizSubSPTypeCombo(items);
    if (Combo_FrequType->currentIndex() >= 0 && Combo_FrequType->currentIndex() < items.Count()) {
        items.Set_ItemIndex(Combo_FrequType->currentIndex());
        HorizSubSPTypeComboValue(items, FContourParams.FrequType, FContourParams.IsBroadBand);
    }
    // With nothing selected the index is -1, which the max turns into 0, the automatic entry.
    FContourParams.SPLMaxType = static_cast<TKPContourDirectSoundSPLMaxTypes>(std::max(Combo_SPLMax->currentIndex(), 0));
    FContourParams.SPLRangeType =
        static_cast<TKPContourDirectSoundSPLRangeTypes>(std::max(Combo_SPLRange->currentIndex(), 0));
    double v = 0;
    // An entry that is no valid number keeps the former edge length. The true asks for no error
    // message, as ResolutionValid shows with its !aShowError.
    if (NEd_Resolution->GetNumber(v, true)) FContourParams.EdgeLength = v;
}

void TForm_LynSubsHorizAcou::Update_XOverLabel()
{
    if (FSystem != nullptr)
        Label_Xover->setText(XOverStr(FSystem->HasActivePassive(), FSystem->Get_Electronics().IsActiveXOver));
}

// The window calls this after the array's position was reset, so that delays, drawing and map
// state follow. FModified is set even without a system, in which case Update_View returns at once.
void TForm_LynSubsHorizAcou::Position_Changed()
{
    Update_View(true, true);
    FModified = true;
}

// The common step after a change. The setup has to run first, because the delay rows, the drawing
// and the info labels are read from its result. aSetup is false when a system is merely shown; the
// map is then not marked as out of date.
void TForm_LynSubsHorizAcou::Update_View(bool aSetup, bool aRebuildGrid)
{
    if (FSystem == nullptr) return;
    if (aSetup) FSystem->Setup(false);
    if (aRebuildGrid) Fill_DelayGrid();
    FForm_DrawGL->Draw(true);
    Update_InfoLabels();
    if (aSetup) Mark_NeedsCalculation(true);
}

// Needs a system, which its caller Update_View has checked. The rows come from the same function
// as the printed delays, so table and report agree.
void TForm_LynSubsHorizAcou::Fill_DelayGrid()
{
    const std::vector<TLynSubsDelayRow> rows = LynSubsHorizDelayRows(*FSystem);
    Grid_Delays->clearContents();
    // An empty result still leaves one blank row in the table.
    Grid_Delays->setRowCount(std::max<int>(int(rows.size()), 1));
    for (int r = 0; r < int(rows.size()); ++r) {
        const TLynSubsDelayRow& d = rows[size_t(r)];
        const QString texts[3] = {d.Number, d.Delay, d.Radiation};
        for (int c = 0; c < 3; ++c) {
            auto* item = new QTableWidgetItem(texts[c]);
            // Setting just the enabled flag removes the selectable and editable flags an item has
            // by default. The table takes ownership of the item when it is set.
            item->setFlags(Qt::ItemIsEnabled);
            item->setBackground(HorizShade(d.Shade));
            Grid_Delays->setItem(r, c, item);
        }
    }
}

// Shows the array's real measures after the setup, which may differ from what was typed. Needs a
// system, like Fill_DelayGrid.
void TForm_LynSubsHorizAcou::Update_InfoLabels()
{
    double length = 0, sampling = 0, cab = 0, limit = 0;
    FSystem->Get_ReportParams(length, sampling, cab, limit);
    FInfo[0]->setText(Format(ResStr(EditorsWidgetsStr::SArrayLengthInfo), {LengthToStr(length, true)}));
    FInfo[1]->setText(Format(ResStr(EditorsWidgetsStr::SCenterToCenterInfo), {LengthToStr(sampling, true)}));
    FInfo[2]->setText(Format(ResStr(EditorsWidgetsStr::SSideToSideInfo), {LengthToStr(cab, true)}));
    // overlapping units: the gap and the quantity say so
    const bool overlap = !(cab > 0 || FSystem->Get_NumSpeakers() <= 1);
    // With four units a side-to-side gap of -0.05, or of exactly 0, counts as overlap and turns
    // the label maroon. A single unit has no neighbour, so its gap does not matter.
    FInfo[2]->setStyleSheet(overlap ? QStringLiteral("color: maroon;") : QStringLiteral("color: gray;"));
    const QString edit = overlap ? QStringLiteral("background-color: %1;").arg(HorizShade(15132410).name()) : QString();
    // The quantity and size fields are shaded because they are the entries that settle the
    // overlap. An empty style sheet takes the shading off again.
    NEd_NumSpeakers->setStyleSheet(edit);
    NEd_ArraySize->setStyleSheet(edit);
}

// aModified is assigned, not added to the earlier state: false clears a modification made before.
// That suits loading in Set_Param; edits have to pass true.
void TForm_LynSubsHorizAcou::Mark_NeedsCalculation(bool aModified)
{
    FModified = aModified;
    FContourOK = false;
    Label_ContourOK->setText(ResStr(EditorsWidgetsStr::SNeedsCalculation));
}

// Called when a finished map has been handed to the view. FModified stays as it is, since
// calculating a map does not undo edits.
void TForm_LynSubsHorizAcou::Mark_ContourOK()
{
    FContourOK = true;
    Label_ContourOK->clear();
}

// Takes the number from one field into the system or the map settings. aFinal tells a finished
// entry from one still being typed. The result is false just when there is no system; a refused
// entry or a caught exception still returns true, so callers must not read it as "accepted".
bool TForm_LynSubsHorizAcou::Apply_Edit(TKTNEdit* sender, bool aFinal)
{
    if (FSystem == nullptr) return false;
    Panel_Err->clear();
    // the value is taken, or refused and the field shows the system's
    // again; a field emptied while typing waits for the next digits
    TKPRadiationTypes rad = kprad_Omni;
    int32_t count = 0, maxUnits = 0;
    TKPHorizSubRec held;
    TLynSteeringGroupTypes group = hwsg_By1;
    double steering = 0;
    // The present values are read before anything is set, because TakeEditNumber needs them as the
    // value to fall back to.
    FSystem->Get_Param(rad, count, maxUnits, group, steering, held);
    // If 8 is deleted in order to type 12, the blank field in between waits as long as aFinal is
    // false. The same blank field with aFinal true counts as refused.
    const bool waits = !aFinal && sender->IsBlank();
    bool refused = false;
    try {
        if (sender == NEd_Resolution) {
            double v = FContourParams.EdgeLength;
            // The field is disabled during a calculation, and an edit arriving then is neither
            // applied nor refused, so the edge length stays as it is during the run.
            if (NEd_Resolution->isEnabled()) {
                if (TakeEditNumber(*NEd_Resolution, v, FContourParams.EdgeLength, aFinal)) {
                    FContourParams.EdgeLength = v;
                    Mark_NeedsCalculation(true);
                    FForm_DrawGL->Draw(false);
                } else {
                    refused = !waits;
                }
            }
        } else if (sender == NEd_NumRows || sender == NEd_NumSpeakers) {
            // Whole numbers have a branch of their own. The fallback for the rows is raised to 1
            // to match what Show_Param puts in the field.
            const int32_t was = sender == NEd_NumRows ? std::max(held.NumStacked, 1) : count;
            int32_t n = was;
            if (TakeEditNumber(*sender, n, was, aFinal)) {
                if (sender == NEd_NumRows) FSystem->Set_NumStacked(n);
                else FSystem->Set_NumSpeakersPerRow(n);
                Update_View(true, true);
            } else {
                refused = !waits;
            }
        } else {
            // What remains are the three fields with decimals, and a sender that is neither
            // steering nor beam width is treated as the array size. A new number field therefore
            // needs its own case here, or its value would change the size.
            const double was = sender == NEd_SteeringAngle ? steering
                               : sender == NEd_BeamWidth   ? held.BeamWidthAngle
                                                           : held.SizeInput;
            double v = was;
            if (TakeEditNumber(*sender, v, was, aFinal)) {
                if (sender == NEd_SteeringAngle) FSystem->Set_SteeringAngle(v);
                else if (sender == NEd_BeamWidth) FSystem->Set_BeamWidthAngle(v);
                else FSystem->Set_ArraySize(v);
                Update_View(true, true);
            } else {
                refused = !waits;
            }
        }
        // A waiting field is remembered as the pending sender, while a refusal is recorded in
        // FEntryRefused. An exception above skips both lines.
        if (waits) FChangeSender = sender;
        else if (refused) FEntryRefused = true;
    } catch (const std::exception& e) {
        // The setters and the setup may throw. The message is shown on the page, and the exception
        // does not travel on into the caller's event handling.
        Panel_Err->setText(ExceptionText(e));
    }
    return true;
}

// Takes over what is still pending before the settings are read out, so that a number typed just
// before closing is not lost.
void TForm_LynSubsHorizAcou::Get_Param()
{
    Apply_PendingEdit();
    Read_ContourSettings();
}

// Tests what stands in the field, not the stored edge length, which may still be the older, valid
// one. Both limits are allowed values.
bool TForm_LynSubsHorizAcou::ResolutionValid(bool aShowError)
{
    double v = 0;
    return NEd_Resolution->GetNumber(v, !aShowError) && v >= HorizSubMinEdgeLength && v <= HorizSubMaxEdgeLength;
}

bool TForm_LynSubsHorizAcou::CanClose_Edits()
{
    // a refused value keeps the window open: the field shows the system's again
    return TForm_LynAcouBase::CanClose_Edits() && ResolutionValid(true);
}

// ================================================================ the map

void TForm_LynSubsHorizAcou::Enable_CalcControls(bool aRunning)
{
    Button_StartCalc->setEnabled(!aRunning);
    Button_StopCalc->setEnabled(aRunning);
    // Locking the settings keeps the user from changing the array while the thread works with it.
    // The casts give the list one common element type, which a loop over mixed widget pointers
    // needs.
    for (QWidget* w : {static_cast<QWidget*>(Panel_Settings), static_cast<QWidget*>(Combo_FrequType),
                       static_cast<QWidget*>(Combo_SPLMax), static_cast<QWidget*>(Combo_SPLRange),
                       static_cast<QWidget*>(NEd_Resolution)})
        w->setEnabled(!aRunning);
}

// Applies pending input, checks, clears the old map and starts the thread, then returns without
// waiting. The result arrives later through one of the callbacks passed to the runner.
void TForm_LynSubsHorizAcou::Execute_StartCalc()
{
    // everything is checked before anything changes
    if (FRunning || FSystem == nullptr) return;
    // This may change the system, so it must come before the checks and before the thread receives
    // its data.
    Apply_PendingEdit();
    if (!ResolutionValid(true)) return;
    TList items;
    FVenue->Get_ActiveVenueItems(items, false);
    // An empty text means that the calculation may start. Otherwise the text is the reason, such
    // as a calculation already under way or no active planes, and the old map is left untouched.
    const QString refusal = HorizSubStartRefusal(IsCalculating, items.Count() > 0);
    if (!refusal.isEmpty()) {
        MsgDlgError(refusal);
        return;
    }
    Read_ContourSettings();
    Enable_CalcControls(true);
    // the map and its colour scale go together
    FVenue->Contours_ResetValues();
    FForm_DrawGL->LevelLegend_ClearAll();
    FForm_DrawGL->Draw(false);
    // Stage -1 hides the progress display without enabling the controls again; stage 0 would undo
    // the locking done just above.
    Show_Progress(-1, 0);

    // The vectors hold plain pointers into the page's system and venue, so both must stay in place
    // until the run has ended. Execute_VenueContour_Kill waits for that.
    std::vector<TKPSystemBase*> systems{FSystem};
    std::vector<TKPVenueItemBase*> planes;
    for (int32_t i = 0; i < items.Count(); ++i) planes.push_back(items.Get<TKPVenueItemBase>(i));
    // the previous run has ended; the thread reaches the page only through
    // queued calls, which go with the page
    FRunning = true;
    FRunner->Start(
        HorizSubContourParams(FContourParams), systems, planes,
        [this](const QString& aMsg) {
            // On failure the map is cleared so that no partial values stay visible. The message is
            // captured by value because this runs after the callback has returned. Calc_Ended
            // comes before the dialog, so the controls are free while the message is open.
            QMetaObject::invokeMethod(this, [this, aMsg] {
                FVenue->Contours_ResetValues();
                FForm_DrawGL->LevelLegend_ClearAll();
                FForm_DrawGL->Draw(false);
                Calc_Ended();
                if (!FClosing) MsgDlgError(aMsg);
            }, Qt::QueuedConnection);
        },
        [this](const TGraphRangeRec& aRE, const TContourLevelsRec& aLevels) {
            QMetaObject::invokeMethod(this, [this, aRE, aLevels] {
                // The run is closed even when the page is going away, so that FRunning is right;
                // just the display is skipped then. Range and levels are handed over before the
                // labels and the redraw that use them.
                Calc_Ended();
                if (FClosing) return;
                FForm_DrawGL->ContourCalc_Ready(aRE, aLevels);
                FForm_DrawGL->ContourCalc_SetLabels_Subs(int32_t(FContourParams.FrequType), FContourParams.IsBroadBand);
                FForm_DrawGL->Draw(false);
                Mark_ContourOK();
            }, Qt::QueuedConnection);
        },
        [this](int32_t aStage, int32_t, int32_t aPercent, bool&) {
            // Stage and percentage are captured by value and shown on the GUI thread, because
            // widgets must not be touched from the calculating thread.
            QMetaObject::invokeMethod(this, [this, aStage, aPercent] { Show_Progress(aStage, aPercent); },
                                      Qt::QueuedConnection);
        });
}

// The stage selects the state. From 1 on, bar and stage are shown, so stage 2 with 40 percent
// gives "2" in the stage text and a bar at 40. Stage 0 hides them and enables the controls again;
// a negative stage just hides them.
void TForm_LynSubsHorizAcou::Show_Progress(int32_t aStage, int32_t aPercent)
{
    if (FClosing) return;
    if (aStage >= 1) {
        ProgressStatus->setValue(aPercent);
        ProgressStatus->show();
        Label_Calc_Stage->setText(Format(ResStr(EditorsWidgetsStr::SStageOf3), {aStage}));
        Label_Calc_Stage->show();
    } else {
        ProgressStatus->setValue(0);
        ProgressStatus->hide();
        Label_Calc_Stage->hide();
        if (aStage == 0) Enable_CalcControls(false);
    }
}

// Ends a run for the page, whether it succeeded or failed. Stage 0 is what brings the controls
// back, except on a closing page, where Show_Progress does nothing.
void TForm_LynSubsHorizAcou::Calc_Ended()
{
    FRunning = false;
    Show_Progress(0, 0);
}

// Asks the running thread to stop and returns at once. FRunning stays true here, so a new start is
// refused until the run has been closed. Without a run, the controls are simply put back into
// their idle state.
void TForm_LynSubsHorizAcou::Execute_StopCalc()
{
    if (FRunning) {
        FRunner->Stop();
    } else {
        Enable_CalcControls(false);
    }
}

// Values, colour legend and drawing are cleared together, so that no legend stays without its map.
// During a run this does nothing, because the thread is filling those values.
void TForm_LynSubsHorizAcou::Execute_ClearContour()
{
    if (FRunning) return;
    FVenue->Contours_ResetValues();
    FForm_DrawGL->LevelLegend_ClearAll();
    FForm_DrawGL->Draw(false);
    Mark_NeedsCalculation(true);
}

const TKPThread_VenueContours* TForm_LynSubsHorizAcou::Get_Thread() const { return FRunner->Get_Thread(); }

// Ends a run and returns when the thread is finished, so system and venue may be destroyed
// afterwards. FClosing is set beforehand so that callbacks served during the wait open no message
// box and draw no map on a page that is going away.
void TForm_LynSubsHorizAcou::Execute_VenueContour_Kill()
{
    // the thread's calls to the GUI thread are served while it ends
    if (FRunner->Get_Running()) FClosing = true;
    FRunner->StopAndWait();
    FRunning = false;
}

QStringList TForm_LynSubsHorizAcou::Print_Delays() const
{
    return FSystem != nullptr ? LynSubsDelayLines(LynSubsHorizDelayRows(*FSystem)) : QStringList();
}

// The lambda lets WriteHorizSubPageState write the drawing view's block at its place among the
// page's settings. DialogStreamReader has to pass the matching reader, or the blocks no longer
// line up.
void TForm_LynSubsHorizAcou::DialogStreamWriter(TWStreamer& S)
{
    WriteHorizSubPageState(S, FContourParams, [this](TWStreamer& aS) { FForm_DrawGL->StreamWriter(aS); });
}

void TForm_LynSubsHorizAcou::DialogStreamReader(TWStreamer& S)
{
    ReadHorizSubPageState(S, FContourParams, [this](TWStreamer& aS) { FForm_DrawGL->StreamReader(aS); });
    // Without a system the settings are kept in FContourParams and become visible once Show_Param
    // runs.
    if (FSystem != nullptr) Show_ContourSettings();
}

// ================================================================ the window

TForm_SpeakerLynSubsHorizMain::TForm_SpeakerLynSubsHorizMain(QWidget* aOwner, TKPProtoLynArray* aProtoType,
                                                             bool aIsForPrinter)
    : TForm_SpeakerBase(aOwner, aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_SpeakerLynSubsHorizMain"));
    // The window works on a system of its own, which the page edits; Get_Param copies it to the
    // caller's. The concrete type created here is what makes the static_cast in Set_Param valid.
    FSystem = std::make_unique<TKPSystemLynArraySubs_Horiz>(aProtoType);
    FAcou = new TForm_LynSubsHorizAcou(this);
    Set_PageWidget(1, FAcou);
    // The tab is hidden, not removed, so the other pages keep their indexes.
    Get_Pages()->setTabVisible(2, false);
}

// The base class goes first because the page is then shown from the window's FSystem. FIsInternal
// keeps a page change during loading from applying a pending edit.
void TForm_SpeakerLynSubsHorizMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems,
                                              TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                                              const QString& aFilePath_MechPics)
{
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    FIsInternal = true;
    FAcou->Set_Param(static_cast<TKPSystemLynArraySubs_Horiz*>(FSystem.get()), aVenue);
    FIsInternal = false;
}

// The page is asked just if the base class agrees, so a refusal there does not bring up a second
// message from the page.
bool TForm_SpeakerLynSubsHorizMain::CanClose_Edits()
{
    return TForm_SpeakerBase::CanClose_Edits() && FAcou->CanClose_Edits();
}

// The page's last edit has to reach FSystem before the copy to aSystem at the end; otherwise a
// number typed just before closing would be missing from the result.
void TForm_SpeakerLynSubsHorizMain::Get_Param(TKPSystemBase& aSystem, TKPGroupSpeakersList* aGroups)
{
    FAcou->Get_Param();
    TForm_SpeakerBase::Get_Param(aSystem, aGroups);
    aSystem.AssignItem(*FSystem, false);
}

// A number still waiting in the page is applied before the switch, so the page opened next works
// with the current system.
void TForm_SpeakerLynSubsHorizMain::PageControl_Change(int aIndex)
{
    if (!FIsInternal) FAcou->Apply_PendingEdit();
    TForm_SpeakerBase::PageControl_Change(aIndex);
}

void TForm_SpeakerLynSubsHorizMain::Stop_Calculations() { FAcou->Execute_VenueContour_Kill(); }

void TForm_SpeakerLynSubsHorizMain::Reset_GPSModified_Electronics()
{
    TForm_SpeakerBase::Reset_GPSModified_Electronics();
    FAcou->Electronics_Changed();
}

// The base class resets the position first; the page then sets the system up again from the
// result.
void TForm_SpeakerLynSubsHorizMain::Reset_GPSModified_Position()
{
    TForm_SpeakerBase::Reset_GPSModified_Position();
    FAcou->Position_Changed();
}

// Writes the base class's state first, then the page's inside a block of its own.
// DialogStreamReader must keep the same order and the same begin and end pair.
void TForm_SpeakerLynSubsHorizMain::DialogStreamWriter(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamWriter(S);
    S.WriteBegin(1);
    FAcou->DialogStreamWriter(S);
    S.WriteEnd();
}

void TForm_SpeakerLynSubsHorizMain::DialogStreamReader(TWStreamer& S)
{
    TForm_SpeakerBase::DialogStreamReader(S);
    S.ReadBegin(1);
    FAcou->DialogStreamReader(S);
    S.ReadEnd();
    FUnitType = UnitType;
}


// ================================================================ printing

void TForm_SpeakerLynSubsHorizMain::Print_Delays(QStringList& aStringList) const
{
    // Adds to the lines already in the list; a page without a system adds none.
    aStringList.append(FAcou->Print_Delays());
}

// The picture comes from the page's own top view, so it shows the map and the legend as they stand
// there.
bool TForm_SpeakerLynSubsHorizMain::Print_DrawVenue(QImage& aBitmap)
{
    return FAcou->Get_DrawGL()->DrawToBitmap(aBitmap);
}

// Tells a report whether to print the directivity. The enabled state is asked because Show_Param
// sets it along with the visibility, while Qt reports a widget as not visible whenever its window
// is not on screen.
bool TForm_SpeakerLynSubsHorizMain::Print_HasRadiationType() const
{
    return FAcou->Get_Combo("Combo_SpeakerRadType")->isEnabled();
}

// Works like the directivity query, for the individual arrangements. Both depend on the object
// names given in Add_UnitRows, since a name that is not found would give a null pointer here.
bool TForm_SpeakerLynSubsHorizMain::Print_HasIndivCardio() const
{
    return FAcou->Get_Combo("Combo_IndividualCardioType")->isEnabled();
}
