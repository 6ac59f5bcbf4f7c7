/*
 * Runs a modal dialog that edits the ranges, axis types, step sizes and related options of a
 * graph's x, y and z axes and applies each change at once, without an OK button. Typed or spun
 * values wait on a single-shot timer and reach ApplyAxis or ApplyZ through ApplyPending; buttons,
 * boxes and combos act directly. Most handlers store the value in the graph, call Update to redraw
 * and notify, and then refill the controls from the graph. FIsInternal is set while the code
 * itself writes to controls, so that those writes do not come back as user edits.
 */
#include "XG_Contour_Range_Form.h"

#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "XG_Contour_Layout_Form.h"
#include "XG_Contour_Legends_Form.h"
#include "XG_Contour_Property_Form.h"
#include "XG_Graph_Contour.h"
#include "XG_RangeForm_Utils.h"
#include "XG_RangeForm_UtilsWidgets.h"
#include "XG_ResStr.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include "Platform/MsgBox.h"
#include "Platform/SysUtils.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

namespace ContRangeStr {
inline constexpr const char* SCaption = "Contour range";
inline constexpr const char* SClose = "Close";
inline constexpr const char* SLayout = "&Layout...";
inline constexpr const char* SPageX = "x-axis";
inline constexpr const char* SPageY = "y-axis";
inline constexpr const char* SPageZ = "z-axis";
inline constexpr const char* SMin = "Min";
inline constexpr const char* SMax = "Max";
inline constexpr const char* SUnits = "Units:";
inline constexpr const char* SLigCenter = "Lig center";
inline constexpr const char* SAxisType = "Axis type";
inline constexpr const char* SShiftRange = "Shift range";
inline constexpr const char* SMaximizing = "Maximizing";
inline constexpr const char* SFull = "&Full";
inline constexpr const char* SMinButton = "&Min";
inline constexpr const char* SMaxButton = "Ma&x";
inline constexpr const char* SFixed = "&Fixed";
inline constexpr const char* SHalf = "&Half";
inline constexpr const char* SPolarFullHint = "y-axis 360 degree";
inline constexpr const char* SPolarHalfHint = "y-axis 180 degree";
inline constexpr const char* SStepSize = "Step size";
inline constexpr const char* SRoundingMode = "Rounding mode";
inline constexpr const char* SRoundAuto = "Auto";
inline constexpr const char* SRoundHeadroom = "Headroom";
inline constexpr const char* SRoundOnValue = "On value";
inline constexpr const char* SUndoHint = "Previous range";
inline constexpr const char* SSiblings = "Assign to siblings as well";
inline constexpr const char* SRangeInfos = "Range infos";
inline constexpr const char* SIsoGrid = "Iso-grid";
inline constexpr const char* SIsoParameter = "Iso-parameter";
inline constexpr const char* SIsoHeader = "xRange";
inline constexpr const char* SPeriodic = "&Periodic";
inline constexpr const char* SBodeType = "Bode type";
inline constexpr const char* SRenderLevel = "Contour render level";
inline constexpr const char* SRenderAll = "Show all levels";
inline constexpr const char* SRenderBelow = "Below value";
inline constexpr const char* SRenderBelowRel = "Below difference to max";
inline constexpr const char* SRenderLevelValue = "Render level value";
inline constexpr const char* SPeriodicRefused = "Periodic only possible for linear axis-type";
inline constexpr const char* SIsoAskWindowSizing =
    "An isometric grid works best together with \"Sizing=To Window\" as can be set in the Layout-Dialog. ";
inline constexpr const char* SIsoAskSwitch = "Do you want to switch to Window-Sizing?";
} // namespace ContRangeStr

constexpr int32_t ContourRangeHelpContext = 1460;
constexpr int ContourRangeTypedDelay = 1000; // ms after the last key stroke
constexpr int ContourRangeSpunDelay = 500;   // ms after the last spin click

/// The "Assign to siblings as well" boxes of x, y and z, for the run of the program.
bool& ContourRangeSiblingFlag(TGraphAxisTypes aAxis)
{
    // The three flags outlive the dialog and do not belong to one graph: Fill shows them again the
    // next time, whichever graph is open. Any axis other than y and z falls to the x flag.
    static bool x = false, y = false, z = false;
    return aAxis == gar_yAxis ? y : aAxis == gar_zAxis ? z : x;
}

TKTNEdit* ContourRangeEdit(QWidget* aParent, const char* aName, QLabel* aErrorPane, QLabel* aUnitLabel = nullptr)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QString::fromLatin1(aName));
    e->SetAA_Decimals(6);
    // Each number edit gets the shared status line as its error panel, which is why StatusPane_Err
    // has to exist before the pages are built.
    e->Set_ErrMsgPanel(aErrorPane);
    if (aUnitLabel) e->SetAA_UnitLabel(aUnitLabel);
    e->setMinimumWidth(120);
    return e;
}

TKTCustomComboBox* ContourRangeCombo(QWidget* aParent, const char* aName)
{
    auto* c = new TKTCustomComboBox(aParent);
    c->setObjectName(QString::fromLatin1(aName));
    c->setMinimumWidth(120);
    return c;
}

void ContourSetupRoundingCombo(TKTCustomComboBox& aCombo)
{
    TKTComboItems& items = aCombo.Items();
    TChoiceUpdateGuard guard(items);
    items.Clear();
    // The rows must stand in the numeric order of the rounding modes. Fill selects a row by
    // passing the mode itself as the item index, while Rounding_Change reads the mode from the
    // object stored with the row, and the two agree only if row and value match.
    items.AddObject(ResStr(ContRangeStr::SRoundAuto), rmt_Auto);
    items.AddObject(ResStr(ContRangeStr::SRoundHeadroom), rmt_Manual);
    items.AddObject(ResStr(ContRangeStr::SRoundOnValue), rmt_Exact);
}

QPushButton* ContourRangeButton(QWidget* aParent, const char* aCaption, const char* aName)
{
    auto* b = new QPushButton(ResStr(aCaption), aParent);
    b->setObjectName(QString::fromLatin1(aName));
    // Without this, Qt would let a push button in a dialog react to Return, and Return in an edit
    // is meant to apply the number just typed.
    b->setAutoDefault(false);
    return b;
}

QPushButton* ContourUndoButton(QWidget* aParent, const char* aName)
{
    auto* b = new QPushButton(aParent);
    b->setObjectName(QString::fromLatin1(aName));
    b->setIcon(aParent->style()->standardIcon(QStyle::SP_ArrowBack));
    b->setToolTip(ResStr(ContRangeStr::SUndoHint));
    b->setMaximumWidth(40);
    b->setAutoDefault(false);
    return b;
}

QLabel* ContourGridErrorLabel(QWidget* aParent)
{
    auto* l = new QLabel(aParent);
    l->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    return l;
}

/// The group of the range information text and the grid-error line.
QGroupBox* ContourInfoGroup(QWidget* aParent, std::initializer_list<QLabel*> aLabels)
{
    auto* g = new QGroupBox(ResStr(ContRangeStr::SRangeInfos), aParent);
    auto* l = new QVBoxLayout(g);
    for (QLabel* label : aLabels) {
        // Labels such as Label_Range are created without a parent; from here on the group owns
        // them and deletes them with the page.
        label->setParent(g);
        l->addWidget(label);
    }
    l->addStretch();
    return g;
}

void ContourShowDateOf(double aValue, QDateTimeEdit& aDate, QDateTimeEdit& aTime)
{
    // Converted as UTC, so the local time zone does not shift the date or the clock time shown. A
    // value that gives no valid date leaves both fields as they were.
    const QDateTime dt = DateTimeToQDateTime(aValue, Qt::UTC);
    if (!dt.isValid()) return;
    // Each field receives only its own half: the date goes to the one, the time of day to the
    // other.
    aDate.setDate(dt.date());
    aTime.setTime(dt.time());
}

/// Runs a handler with the dialog's internal flag set, reset also on failure.
class TContourRangeInternalGuard
{
public:
    explicit TContourRangeInternalGuard(bool& aFlag) : FFlag(aFlag) { FFlag = true; }
    // The flag is set to false, not back to its earlier value, so a nested guard would release it
    // too early. The handlers therefore test FIsInternal and return before they create a guard.
    // The destructor also covers their early returns.
    ~TContourRangeInternalGuard() { FFlag = false; }
    TContourRangeInternalGuard(const TContourRangeInternalGuard&) = delete;
    TContourRangeInternalGuard& operator=(const TContourRangeInternalGuard&) = delete;

private:
    bool& FFlag;
};

} // namespace

// ================================================================ construction

TForm_ContourRange::TForm_ContourRange(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph), FFirstAxis(aGraphAxisType)
{
    setWindowTitle(ResStr(ContRangeStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(ContourRangeHelpContext);

    // Created before the pages, because every number edit built on them is given this label for
    // its error messages; it joins the layout last, at the bottom.
    StatusPane_Err = new QLabel(this);
    StatusPane_Err->setObjectName(QStringLiteral("StatusPane_Err"));
    StatusPane_Err->setFrameShape(QFrame::StyledPanel);
    StatusPane_Err->setFrameShadow(QFrame::Sunken);
    StatusPane_Err->setMinimumHeight(fontMetrics().height() + 8);
    StatusPane_Err->setStyleSheet(QStringLiteral("QLabel { color: #b00000; padding: 1px 4px; }"));

    PageControl = new QTabWidget(this);
    // The y page needs its identity before BuildAxisPage runs, which asks IsY() at the start and
    // adds the date fields, the periodic box, the polar buttons and the iso controls accordingly.
    // The tab order x, y, z gives the indices 0, 1, 2 that Fill, Sibling_Click and Layout_Click
    // count on.
    YPage.Axis = gar_yAxis, YPage.Loc = gal_YAxis, YPage.RangeKind = grt_yAxisRange;
    PageControl->addTab(BuildAxisPage(XPage), ResStr(ContRangeStr::SPageX));
    PageControl->addTab(BuildAxisPage(YPage), ResStr(ContRangeStr::SPageY));
    PageControl->addTab(BuildZPage(), ResStr(ContRangeStr::SPageZ));

    Button_Layout = ContourRangeButton(this, ContRangeStr::SLayout, "Button_Layout");
    // The Cancel button carries the caption "Close" because there is nothing to cancel: changes
    // are already in the graph when the dialog is left.
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    DialogButtons->button(QDialogButtonBox::Cancel)->setText(ResStr(ContRangeStr::SClose));
    for (QAbstractButton* b : DialogButtons->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b)) p->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Layout);
    buttons->addStretch();
    buttons->addWidget(DialogButtons);

    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addLayout(buttons);
    main->addWidget(StatusPane_Err);

    Timer_Edit = new QTimer(this);
    Timer_Edit->setSingleShot(true);

    // The layout dialog is created once along with this one and only shown by Layout_Click. It
    // must exist before showEvent, which places it next to this form.
    FForm_Layout = new TForm_ContourLayout(FGraph, aGraphAxisType, this);
    // Connecting comes before filling, so Fill has to raise FIsInternal to keep signals such as
    // dateTimeChanged from starting the edit timer.
    Connect();
    Fill();
}

TForm_ContourRange::~TForm_ContourRange() = default;

// Builds the x or the y page from the same code and stores the controls in P, so ApplyAxis,
// FillEdits and the others can work on either page. Controls that only y has are assigned only
// inside the isY branches; code that handles both pages must check IsY() before touching them.
QWidget* TForm_ContourRange::BuildAxisPage(TContourRangeAxisPage& P)
{
    // the controls' names: "X" for the x tab's bounds, step and types,
    // "x" for the rest of it, "y" for everything of the y tab
    const bool isY = P.IsY();
    const QString big = isY ? QStringLiteral("y") : QStringLiteral("X");
    const QString small = isY ? QStringLiteral("y") : QStringLiteral("x");
    const auto edit = [&](QWidget* aParent, const QString& aName, QLabel* aUnitLabel = nullptr) {
        auto* e = ContourRangeEdit(aParent, "", StatusPane_Err, aUnitLabel);
        e->setObjectName(aName);
        return e;
    };
    const auto combo = [&](QWidget* aParent, const QString& aName) {
        auto* c = ContourRangeCombo(aParent, "");
        c->setObjectName(aName);
        return c;
    };
    const auto button = [&](QWidget* aParent, const char* aCaption, const QString& aName) {
        auto* b = ContourRangeButton(aParent, aCaption, "");
        b->setObjectName(aName);
        return b;
    };

    auto* page = new QWidget;
    P.Sheet = page;
    auto* grid = new QGridLayout(page);
    P.Label_Units = new QLabel(page);
    P.Label_UnitsCaption = new QLabel(ResStr(ContRangeStr::SUnits), page);
    grid->addWidget(P.Label_UnitsCaption, 0, 2);
    grid->addWidget(P.Label_Units, 0, 3);
    P.NEd_Min = edit(page, QStringLiteral("NEd_") + big + QStringLiteral("Min"), P.Label_Units);
    P.NEd_Max = edit(page, QStringLiteral("NEd_") + big + QStringLiteral("Max"));
    P.NEd_LigShift = edit(page, QStringLiteral("NEd_") + small + QStringLiteral("LigShift"));
    // a date axis shows a date edit with a time edit below it, right-aligned
    // at 11/20 of its width, in place of each numeric bound
    const auto dateBound = [&](QDateTimeEdit*& aDate, QDateTimeEdit*& aTime, const char* aName) {
        auto* box = new QWidget(page);
        auto* v = new QVBoxLayout(box);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(2);
        aDate = new QDateTimeEdit(box);
        aDate->setObjectName(QStringLiteral("DateEdit_") + QString::fromLatin1(aName));
        aDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        aDate->setCalendarPopup(true);
        aTime = new QDateTimeEdit(box);
        aTime->setObjectName(QStringLiteral("TimeEdit_") + QString::fromLatin1(aName));
        aTime->setDisplayFormat(QStringLiteral("hh:mm:ss"));
        aTime->setMinimumWidth(70);
        v->addWidget(aDate);
        auto* h = new QHBoxLayout;
        h->addStretch(9);
        h->addWidget(aTime, 11);
        v->addLayout(h);
        return box;
    };
    const auto row = [&](int r, const char* aCaption, QWidget* aField, QWidget* aAlt = nullptr) {
        auto* l = new QLabel(ResStr(aCaption), page);
        l->setBuddy(aField);
        // The edit is told about its caption label, and ShowLigCenters later gets the label back
        // through Get_CaptionLabel to hide it with its field.
        if (auto* e = dynamic_cast<TKTNEdit*>(aField)) e->Set_CaptionLabel(l);
        grid->addWidget(l, r, 0);
        if (isY) {
            // On the y page the numeric bound and its date box share one cell. ShowDateControls
            // shows either the one or the other, so the row keeps its place when the axis type
            // changes.
            auto* cell = new QVBoxLayout;
            cell->addWidget(aField);
            if (aAlt) cell->addWidget(aAlt);
            grid->addLayout(cell, r, 1);
        } else {
            grid->addWidget(aField, r, 1);
        }
        return l;
    };
    // Only the y axis offers dates here; for x both boxes stay null and row() puts the number edit
    // straight into the grid.
    QWidget* dateMin = isY ? dateBound(P.DateEdit_Min, P.TimeEdit_Min, "yMin") : nullptr;
    QWidget* dateMax = isY ? dateBound(P.DateEdit_Max, P.TimeEdit_Max, "yMax") : nullptr;
    row(0, ContRangeStr::SMin, P.NEd_Min, dateMin);
    row(1, ContRangeStr::SMax, P.NEd_Max, dateMax);
    row(2, ContRangeStr::SLigCenter, P.NEd_LigShift);
    P.Combo_AxisType = combo(page, QStringLiteral("Combo_") + big + QStringLiteral("AxisType"));
    P.Combo_AxisType->Set_DrawItem(DrawAxisTypeComboItem);
    P.Label_AxisType = row(3, ContRangeStr::SAxisType, P.Combo_AxisType);
    P.Check_Shift = new QCheckBox(ResStr(ContRangeStr::SShiftRange), page);
    if (isY) {
        P.Check_IsPeriodic = new QCheckBox(ResStr(ContRangeStr::SPeriodic), page);
        P.Check_IsPeriodic->setObjectName(QStringLiteral("Check_IsPeriodic"));
        auto* checks = new QHBoxLayout;
        checks->addWidget(P.Check_Shift);
        checks->addWidget(P.Check_IsPeriodic);
        checks->addStretch();
        grid->addLayout(checks, 4, 1, 1, 3);
    } else {
        grid->addWidget(P.Check_Shift, 4, 1);
    }

    auto* maxGroup = new QGroupBox(ResStr(ContRangeStr::SMaximizing), page);
    auto* maxLayout = new QHBoxLayout(maxGroup);
    const QString buttonName = QStringLiteral("Button_") + small;
    P.Button_Full = button(maxGroup, ContRangeStr::SFull, buttonName + QStringLiteral("Full"));
    P.Button_Min = button(maxGroup, ContRangeStr::SMinButton, buttonName + QStringLiteral("Min"));
    P.Button_Max = button(maxGroup, ContRangeStr::SMaxButton, buttonName + QStringLiteral("Max"));
    for (QPushButton* b : {P.Button_Full, P.Button_Min, P.Button_Max}) maxLayout->addWidget(b);
    if (isY) {
        P.Button_Polar_Full = button(maxGroup, ContRangeStr::SFull, QStringLiteral("Button_YPolar_Full"));
        P.Button_Polar_Full->setToolTip(ResStr(ContRangeStr::SPolarFullHint));
        P.Button_Polar_Part = button(maxGroup, ContRangeStr::SHalf, QStringLiteral("Button_YPolar_Part"));
        P.Button_Polar_Part->setToolTip(ResStr(ContRangeStr::SPolarHalfHint));
        maxLayout->addWidget(P.Button_Polar_Full);
        maxLayout->addWidget(P.Button_Polar_Part);
    }
    P.Button_Undo = ContourUndoButton(maxGroup, "");
    P.Button_Undo->setObjectName(buttonName + QStringLiteral("Undo"));
    maxLayout->addWidget(P.Button_Undo);
    grid->addWidget(maxGroup, 5, 0, 1, 4);

    auto* stepGroup = new QGroupBox(ResStr(ContRangeStr::SStepSize), page);
    auto* stepLayout = new QGridLayout(stepGroup);
    P.Label_Step = new QLabel(stepGroup);
    P.NEd_Step = edit(stepGroup, QStringLiteral("NEd_") + big + QStringLiteral("Step"));
    P.Combo_StepLog = combo(stepGroup, QStringLiteral("Combo_") + big + QStringLiteral("StepLog"));
    P.Combo_StepLog->Set_DrawItem(DrawStepLogTypeComboItem);
    P.Combo_RoundingMode = combo(stepGroup, QStringLiteral("Combo_") + small + QStringLiteral("RoundingMode"));
    ContourSetupRoundingCombo(*P.Combo_RoundingMode);
    stepLayout->addWidget(P.Label_Step, 0, 0);
    // The step edit and the step combo are put into the same grid cell on purpose.
    // ShowStepControls makes exactly one of them visible, depending on the axis type.
    stepLayout->addWidget(P.NEd_Step, 0, 1);
    stepLayout->addWidget(P.Combo_StepLog, 0, 1);
    stepLayout->addWidget(new QLabel(ResStr(ContRangeStr::SRoundingMode), stepGroup), 1, 0);
    stepLayout->addWidget(P.Combo_RoundingMode, 1, 1);
    if (isY) {
        P.Combo_IsoMode = combo(stepGroup, QStringLiteral("Combo_yIsoMode"));
        stepLayout->addWidget(new QLabel(ResStr(ContRangeStr::SIsoGrid), stepGroup), 0, 2);
        stepLayout->addWidget(P.Combo_IsoMode, 0, 3);
        P.Label_Iso = new QLabel(ResStr(ContRangeStr::SIsoHeader), stepGroup);
        P.NEd_Iso = edit(stepGroup, QStringLiteral("NEd_yIso"));
        // The label above the field names the quantity and is rewritten by SetIsoLabel, whereas
        // the caption beside it is fixed text. ShowIsoControls hides both along with the edit
        // while the iso grid is off.
        P.NEd_Iso->Set_HeaderLabel(P.Label_Iso);
        P.Label_IsoCaption = new QLabel(ResStr(ContRangeStr::SIsoParameter), stepGroup);
        P.NEd_Iso->Set_CaptionLabel(P.Label_IsoCaption);
        stepLayout->addWidget(P.Label_IsoCaption, 1, 2);
        auto* isoCell = new QVBoxLayout;
        isoCell->setSpacing(0);
        isoCell->addWidget(P.Label_Iso);
        isoCell->addWidget(P.NEd_Iso);
        stepLayout->addLayout(isoCell, 1, 3);
    }
    grid->addWidget(stepGroup, 6, 0, 1, 4);

    P.Check_LockSibling = new QCheckBox(ResStr(ContRangeStr::SSiblings), page);
    grid->addWidget(P.Check_LockSibling, 7, 0, 1, 4);
    P.Label_Range = new QLabel;
    P.Label_GridError = ContourGridErrorLabel(page);
    if (isY) {
        P.Label_xRange = new QLabel;
        grid->addWidget(ContourInfoGroup(page, {P.Label_Range, P.Label_xRange, P.Label_GridError}), 0, 4, 8, 1);
    } else {
        grid->addWidget(ContourInfoGroup(page, {P.Label_Range, P.Label_GridError}), 0, 4, 8, 1);
    }
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(8, 1);
    return page;
}

// The z page has its own builder because it adds the Bode type, the fixed range button and the
// render level and has no lig center, date or iso controls. Its controls are direct members of the
// form, so z is handled by ApplyZ and FillZEdits instead of the functions that take a page.
QWidget* TForm_ContourRange::BuildZPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* units = new QLabel(page);
    grid->addWidget(new QLabel(ResStr(ContRangeStr::SUnits), page), 1, 2);
    grid->addWidget(units, 1, 3);
    Combo_zBodeType = ContourRangeCombo(page, "Combo_zBodeType");
    Combo_zBodeType->Set_DrawItem(DrawBodeTypeComboItem);
    NEd_zMin = ContourRangeEdit(page, "NEd_zMin", StatusPane_Err, units);
    NEd_zMax = ContourRangeEdit(page, "NEd_zMax", StatusPane_Err);
    Combo_zAxisType = ContourRangeCombo(page, "Combo_zAxisType");
    Combo_zAxisType->Set_DrawItem(DrawAxisTypeComboItem);
    const auto row = [&](int r, const char* aCaption, QWidget* aField) {
        auto* l = new QLabel(ResStr(aCaption), page);
        l->setBuddy(aField);
        if (auto* e = dynamic_cast<TKTNEdit*>(aField)) e->Set_CaptionLabel(l);
        grid->addWidget(l, r, 0);
        grid->addWidget(aField, r, 1);
        return l;
    };
    row(0, ContRangeStr::SBodeType, Combo_zBodeType);
    row(1, ContRangeStr::SMin, NEd_zMin);
    row(2, ContRangeStr::SMax, NEd_zMax);
    row(3, ContRangeStr::SAxisType, Combo_zAxisType);
    Check_zShift = new QCheckBox(ResStr(ContRangeStr::SShiftRange), page);
    grid->addWidget(Check_zShift, 4, 1);

    auto* maxGroup = new QGroupBox(ResStr(ContRangeStr::SMaximizing), page);
    auto* maxLayout = new QHBoxLayout(maxGroup);
    Button_zFull0 = ContourRangeButton(maxGroup, ContRangeStr::SFull, "Button_zFull0");
    Button_zMin = ContourRangeButton(maxGroup, ContRangeStr::SMinButton, "Button_zMin");
    Button_zMax = ContourRangeButton(maxGroup, ContRangeStr::SMaxButton, "Button_zMax");
    Button_zFull1 = ContourRangeButton(maxGroup, ContRangeStr::SFixed, "Button_zFull1");
    Button_zUndo = ContourUndoButton(maxGroup, "Button_zUndo");
    for (QPushButton* b : {Button_zFull0, Button_zMin, Button_zMax, Button_zFull1, Button_zUndo})
        maxLayout->addWidget(b);
    grid->addWidget(maxGroup, 5, 0, 1, 4);

    auto* stepGroup = new QGroupBox(ResStr(ContRangeStr::SStepSize), page);
    auto* stepLayout = new QGridLayout(stepGroup);
    Label_zStep = new QLabel(stepGroup);
    NEd_ZStep = ContourRangeEdit(stepGroup, "NEd_ZStep", StatusPane_Err);
    Combo_zStepLog = ContourRangeCombo(stepGroup, "Combo_zStepLog");
    Combo_zStepLog->Set_DrawItem(DrawStepLogTypeComboItem);
    Combo_zRoundingMode = ContourRangeCombo(stepGroup, "Combo_zRoundingMode");
    ContourSetupRoundingCombo(*Combo_zRoundingMode);
    stepLayout->addWidget(Label_zStep, 0, 0);
    stepLayout->addWidget(NEd_ZStep, 0, 1);
    stepLayout->addWidget(Combo_zStepLog, 0, 1);
    stepLayout->addWidget(new QLabel(ResStr(ContRangeStr::SRoundingMode), stepGroup), 1, 0);
    stepLayout->addWidget(Combo_zRoundingMode, 1, 1);
    grid->addWidget(stepGroup, 6, 0, 1, 4);

    auto* renderGroup = new QGroupBox(ResStr(ContRangeStr::SRenderLevel), page);
    auto* renderLayout = new QGridLayout(renderGroup);
    Combo_RenderLevelType = ContourRangeCombo(renderGroup, "Combo_RenderLevelType");
    {
        TKTComboItems& items = Combo_RenderLevelType->Items();
        TChoiceUpdateGuard guard(items);
        // As with the rounding modes, Fill uses the level type as the row index and
        // RenderLevelType_Change reads the stored object, so the order of these rows must follow
        // the numeric values of the types.
        items.AddObject(ResStr(ContRangeStr::SRenderAll), crl_All);
        items.AddObject(ResStr(ContRangeStr::SRenderBelow), crl_BelowValue);
        items.AddObject(ResStr(ContRangeStr::SRenderBelowRel), crl_BelowRelValue);
    }
    Label_RenderLevel = new QLabel(ResStr(ContRangeStr::SRenderLevelValue), renderGroup);
    NEd_RenderLevel = ContourRangeEdit(renderGroup, "NEd_RenderLevel", StatusPane_Err);
    NEd_RenderLevel->Set_CaptionLabel(Label_RenderLevel);
    renderLayout->addWidget(Combo_RenderLevelType, 0, 0, 1, 2);
    renderLayout->addWidget(Label_RenderLevel, 1, 0);
    renderLayout->addWidget(NEd_RenderLevel, 1, 1);
    grid->addWidget(renderGroup, 7, 0, 1, 4);

    Check_LockSibling_ZAxis = new QCheckBox(ResStr(ContRangeStr::SSiblings), page);
    grid->addWidget(Check_LockSibling_ZAxis, 8, 0, 1, 4);
    Label_zRange = new QLabel;
    Label_GridError_zAxis = ContourGridErrorLabel(page);
    grid->addWidget(ContourInfoGroup(page, {Label_zRange, Label_GridError_zAxis}), 0, 4, 9, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(9, 1);
    return page;
}

void TForm_ContourRange::Connect()
{
    const auto edits = [this](std::initializer_list<TKTNEdit*> aEdits, TGraphAxisLocTypes aAxis) {
        for (TKTNEdit* e : aEdits) {
            // The edit and its axis are bound into the handler, so one Edit_Change serves all
            // fields. The event filter is needed as well, because it is what notices that the user
            // leaves a field with a change still waiting.
            e->AA_OnChangeEx = [this, e, aAxis](void*, bool bySpin) { Edit_Change(e, aAxis, bySpin); };
            e->AA_OnReturnPressed = [this, e, aAxis](TKTCustomEdit*) { Edit_ReturnPressed(e, aAxis); };
            e->installEventFilter(this);
        }
    };
    edits({XPage.NEd_Min, XPage.NEd_Max, XPage.NEd_LigShift, XPage.NEd_Step}, gal_XAxis);
    edits({YPage.NEd_Min, YPage.NEd_Max, YPage.NEd_LigShift, YPage.NEd_Step, YPage.NEd_Iso}, gal_YAxis);
    edits({NEd_zMin, NEd_zMax, NEd_ZStep, NEd_RenderLevel}, gal_ZAxis);
    for (QDateTimeEdit* d : {YPage.DateEdit_Min, YPage.DateEdit_Max, YPage.TimeEdit_Min, YPage.TimeEdit_Max}) {
        // These fields do not report whether the change came from a spin click, so a change always
        // waits the longer delay of 1000 ms.
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] { Edit_Change(d, gal_YAxis, false); });
        d->installEventFilter(this);
    }
    connect(Timer_Edit, &QTimer::timeout, this, [this] { Timer_EditTimer(); });

    const auto buttons = [this](TGraphAxisTypes aAxis, std::initializer_list<QPushButton*> aButtons) {
        int32_t n = 0;
        for (QPushButton* b : aButtons) {
            // Turns the position in the list into the button number that Maximize expects. n++
            // raises n before the branches are evaluated, so the first three buttons give n - 1 =
            // 0, 1, 2 for full, min and max, and the fourth, which only z has, gives -1 for the
            // fixed range.
            const int32_t button = n++ == 3 ? -1 : n - 1;
            connect(b, &QPushButton::clicked, this, [this, aAxis, button] { Maximize(aAxis, button); });
        }
    };
    buttons(gar_xAxis, {XPage.Button_Full, XPage.Button_Min, XPage.Button_Max});
    buttons(gar_yAxis, {YPage.Button_Full, YPage.Button_Min, YPage.Button_Max});
    buttons(gar_zAxis, {Button_zFull0, Button_zMin, Button_zMax, Button_zFull1});
    const std::pair<TGraphAxisTypes, QPushButton*> undos[] = {
        {gar_xAxis, XPage.Button_Undo}, {gar_yAxis, YPage.Button_Undo}, {gar_zAxis, Button_zUndo}};
    for (auto [axis, b] : undos) connect(b, &QPushButton::clicked, this, [this, axis = axis] { Undo(axis); });
    const std::pair<TGraphAxisTypes, QCheckBox*> shifts[] = {
        {gar_xAxis, XPage.Check_Shift}, {gar_yAxis, YPage.Check_Shift}, {gar_zAxis, Check_zShift}};
    for (auto [axis, c] : shifts)
        connect(c, &QCheckBox::clicked, this, [this, axis = axis](bool on) { Shift_Click(axis, on); });
    const std::pair<TGraphAxisTypes, TKTCustomComboBox*> roundings[] = {
        {gar_xAxis, XPage.Combo_RoundingMode}, {gar_yAxis, YPage.Combo_RoundingMode}, {gar_zAxis, Combo_zRoundingMode}};
    for (auto [axis, c] : roundings)
        connect(c, &QComboBox::activated, this, [this, axis = axis] { Rounding_Change(axis); });
    const std::pair<TGraphAxisTypes, TKTCustomComboBox*> stepLogs[] = {
        {gar_xAxis, XPage.Combo_StepLog}, {gar_yAxis, YPage.Combo_StepLog}, {gar_zAxis, Combo_zStepLog}};
    for (auto [axis, c] : stepLogs)
        connect(c, &QComboBox::activated, this, [this, axis = axis] { StepLog_Change(axis); });
    const std::pair<TGraphAxisTypes, QCheckBox*> siblings[] = {
        {gar_xAxis, XPage.Check_LockSibling},
        {gar_yAxis, YPage.Check_LockSibling},
        {gar_zAxis, Check_LockSibling_ZAxis}};
    for (auto [axis, c] : siblings) connect(c, &QCheckBox::clicked, this, [this, axis = axis] { Sibling_Click(axis); });

    connect(XPage.Combo_AxisType, &QComboBox::activated, this, [this] { XAxisType_Change(); });
    connect(YPage.Combo_AxisType, &QComboBox::activated, this, [this] { YAxisType_Change(); });
    connect(Combo_zBodeType, &QComboBox::activated, this, [this] { ZBodeType_Change(); });
    connect(Combo_zAxisType, &QComboBox::activated, this, [this] { ZAxisType_Change(); });
    connect(Combo_RenderLevelType, &QComboBox::activated, this, [this] { RenderLevelType_Change(); });
    connect(YPage.Combo_IsoMode, &QComboBox::activated, this, [this] { IsoMode_Change(); });
    connect(YPage.Button_Polar_Full, &QPushButton::clicked, this, [this] { Polar_Click(dpt_Full); });
    connect(YPage.Button_Polar_Part, &QPushButton::clicked, this, [this] { Polar_Click(dpt_SemiHi); });
    connect(YPage.Check_IsPeriodic, &QCheckBox::clicked, this, [this] { Periodic_Click(); });
    connect(Button_Layout, &QPushButton::clicked, this, [this] { Layout_Click(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

// Copies the whole state of the graph into the controls, one axis after the other, and then opens
// the page of the axis the dialog was called for. FIsInternal stays set throughout, so nothing
// written here is taken for user input and applied to the graph again.
void TForm_ContourRange::Fill()
{
    FIsInternal = true;
    StatusPane_Err->clear();
    const bool siblings = FGraph.HasNotifyRangeSetForSibling();
    for (TGraphAxisTypes axis : {gar_xAxis, gar_yAxis, gar_zAxis}) {
        SiblingBox(axis)->setVisible(siblings);
        SiblingBox(axis)->setChecked(ContourRangeSiblingFlag(axis));
    }

    // x
    XPage.Check_Shift->setChecked(FGraph.Get_RangeShifting(gar_xAxis));
    SetupAxisTypeCombo(0, XPage.Combo_AxisType->Items());
    SelectAxisTypeCombo(FGraph.Get_xAxisType(), XPage.Combo_AxisType->Items());
    XPage.Combo_AxisType->setVisible(!FGraph.Get_xLinOnly());
    XPage.Label_AxisType->setVisible(!FGraph.Get_xLinOnly());
    XPage.Combo_RoundingMode->Items().Set_ItemIndex(FGraph.Get_xStep().RoundingMode);
    FillEdits(XPage);

    // y
    YPage.Check_Shift->setChecked(FGraph.Get_RangeShifting(gar_yAxis));
    YPage.Check_IsPeriodic->setVisible(FGraph.CanPeriodic());
    YPage.Check_IsPeriodic->setChecked(FGraph.Get_IsPeriodic());
    // The periodic box can be used only on a linear y axis; YAxisType_Change repeats this rule
    // whenever the type changes.
    YPage.Check_IsPeriodic->setEnabled(FGraph.Get_yAxisType() == dat_lin);
    uint32_t ySet = 0;
    // Builds a bit mask with one bit for each axis type offered, the bit's position being the
    // type's numeric value. The z combo further down gets its three types in the same way.
    for (TAxisTypes t : {dat_lin, dat_log, dat_lig, dat_lon, dat_rat, dat_rne, dat_Po4, dat_Ro4, dat_lib, dat_Date})
        ySet |= 1u << t;
    SetupAxisTypeCombo(ySet, YPage.Combo_AxisType->Items());
    SelectAxisTypeCombo(FGraph.Get_yAxisType(), YPage.Combo_AxisType->Items());
    YPage.Combo_AxisType->setVisible(!FGraph.Get_yLinOnly());
    YPage.Label_AxisType->setVisible(!FGraph.Get_yLinOnly());
    YPage.Combo_RoundingMode->Items().Set_ItemIndex(FGraph.Get_yStep().RoundingMode);
    // Keeps the mode the graph has now, so that IsoMode_Change can tell switching the iso grid on
    // from changing between two iso modes.
    FIsoMode = FGraph.Get_yIsoGrid().Mode;
    FillEdits(YPage);

    // z
    Check_zShift->setChecked(FGraph.Get_RangeShifting(gar_zAxis));
    SetupContourBodeTypeCombo(Combo_zBodeType->Items(), true);
    SelectContourBodeTypeCombo(FGraph.Get_zBodeType(), Combo_zBodeType->Items(), true);
    SetupAxisTypeCombo((1u << dat_lin) | (1u << dat_lib) | (1u << dat_liz), Combo_zAxisType->Items());
    SelectAxisTypeCombo(FGraph.Get_zAxisType(), Combo_zAxisType->Items());
    Combo_zRoundingMode->Items().Set_ItemIndex(FGraph.Get_zStep().RoundingMode);
    Combo_RenderLevelType->Items().Set_ItemIndex(FGraph.Get_zContourRenderLevel().RenderLevelType);
    FillZEdits();

    ShowInfoTexts();
    switch (FFirstAxis) {
    case gar_yAxis: PageControl->setCurrentIndex(1), YPage.NEd_Min->setFocus(); break;
    case gar_zAxis: PageControl->setCurrentIndex(2), NEd_zMin->setFocus(); break;
    case gar_xAxis: PageControl->setCurrentIndex(0), XPage.NEd_Min->setFocus(); break;
    default: PageControl->setCurrentIndex(0); break;
    }
    FIsInternal = false;
}

// Once the form is on screen, the layout dialog is placed beside it. Stopping the timer drops any
// edit that was scheduled before the user could type, and clearing the flag lets input through
// from here on.
void TForm_ContourRange::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    PlaceFormNearControl(this, FForm_Layout, 3);
    Timer_Edit->stop();
    FIsInternal = false;
}

// ================================================================ filling

void TForm_ContourRange::FillEdits(TContourRangeAxisPage& P)
{
    StatusPane_Err->clear();
    const TGraphRangeRec rec = RangeExOf(P);
    SetEditsUnits(rec.DeciUnits.U, {P.NEd_Min, P.NEd_Max, P.NEd_Step, P.NEd_LigShift});
    ShowRangeEdits(rec, *P.NEd_Min, *P.NEd_Max);
    P.NEd_LigShift->SetNumber(rec.LigShift);
    // The last argument is null because only the z axis has a render level edit whose spin steps
    // go along with the range.
    SetRangeSpins(rec, *P.NEd_Min, *P.NEd_Max, nullptr);
    if (P.IsY()) {
        // The date fields are filled only for a date axis. On any other type they are hidden and
        // keep their old contents.
        if (IsAxisDate(rec.AxisType)) {
            ContourShowDateOf(rec.R.min, *P.DateEdit_Min, *P.TimeEdit_Min);
            ContourShowDateOf(rec.R.max, *P.DateEdit_Max, *P.TimeEdit_Max);
        }
        ShowDateControls();
    }
    ShowLigCenters();
    ShowStepControls(P.Axis);
    if (P.IsY()) ShowIsoControls();
}

// The z counterpart of FillEdits. It also renames the fixed button, whose caption depends on axis
// type and Bode type, and hides the button when there is no caption for that pair.
void TForm_ContourRange::FillZEdits()
{
    StatusPane_Err->clear();
    TGraphRangeRec rec;
    FGraph.Get_zRangeEx(rec);
    SetEditsUnits(rec.DeciUnits.U, {NEd_zMin, NEd_zMax, NEd_ZStep, NEd_RenderLevel});
    ShowRangeEdits(rec, *NEd_zMin, *NEd_zMax);
    SetRangeSpins(rec, *NEd_zMin, *NEd_zMax, NEd_RenderLevel);
    ShowRenderLevelEdit(rec, FGraph.Get_zContourRenderLevel(), *NEd_RenderLevel);
    Button_zFull1->setText(GetFixedButtonCaption(FGraph.Get_zAxisType(), FGraph.Get_zBodeType()));
    Button_zFull1->setVisible(!Button_zFull1->text().isEmpty());
    ShowRenderLevelVisibility();
    ShowStepControls(gar_zAxis);
}

void TForm_ContourRange::ShowLigCenters()
{
    for (TContourRangeAxisPage* P : {&XPage, &YPage}) {
        // The lig center is shown only on an axis of type dat_lig. Both pages are checked in each
        // call, so filling one page also brings the other up to date.
        const bool shown = (P->IsY() ? FGraph.Get_yAxisType() : FGraph.Get_xAxisType()) == dat_lig;
        P->NEd_LigShift->setVisible(shown);
        if (QLabel* caption = P->NEd_LigShift->Get_CaptionLabel()) caption->setVisible(shown);
    }
}

void TForm_ContourRange::ShowDateControls()
{
    const bool date = IsAxisDate(FGraph.Get_yAxisType());
    const TContourRangeAxisPage& P = YPage;
    for (QWidget* w : std::initializer_list<QWidget*>{P.NEd_Min, P.NEd_Max, P.Label_UnitsCaption, P.Label_Units})
        w->setVisible(!date);
    for (QDateTimeEdit* d : {P.DateEdit_Min, P.DateEdit_Max, P.TimeEdit_Min, P.TimeEdit_Max}) d->setVisible(date);
}

void TForm_ContourRange::ShowRenderLevelVisibility()
{
    // With all levels shown there is no threshold to enter, so the value and its label are hidden;
    // both other types need them.
    const bool shown = FGraph.Get_zContourRenderLevel().RenderLevelType != crl_All;
    NEd_RenderLevel->setVisible(shown);
    Label_RenderLevel->setVisible(shown);
}

void TForm_ContourRange::ShowStepControls(TGraphAxisTypes aAxis)
{
    TGraphRangeRec rec;
    // The z controls are the starting choice. For x and y they are replaced by those of the page,
    // so the lines after the branch work for all three axes.
    QLabel* label = Label_zStep;
    TKTNEdit* edit = NEd_ZStep;
    TKTCustomComboBox* combo = Combo_zStepLog;
    if (aAxis == gar_zAxis) {
        FGraph.Get_zRangeEx(rec);
    } else {
        TContourRangeAxisPage& P = PageOf(aAxis);
        rec = RangeExOf(P);
        label = P.Label_Step, edit = P.NEd_Step, combo = P.Combo_StepLog;
    }
    SetupStepControls(rec.AxisType, label, combo);
    ShowStepEdit(rec, *edit, combo);
    // Plain logarithmic and octave axes choose their step from the combo; the others take a number
    // in the edit. Both sit in the same cell, so the two visibilities must always be opposite.
    const bool logStep = IsAxisLogPlain(rec.AxisType) || IsAxisOctave(rec.AxisType);
    combo->setVisible(logStep);
    edit->setVisible(!logStep);
    // Automatic rounding finds the step itself, so the step is shown but cannot be changed.
    // Choosing "Headroom" or "On value" enables it.
    const bool manual = rec.Step.RoundingMode != rmt_Auto;
    combo->setEnabled(manual);
    edit->setEnabled(manual);
}

// Brings the iso mode, its parameter and the controls that depend on it into line with the graph.
// It reads the y record, which also carries the x axis type for the label, and so it is called
// after changes to x as well as to y.
void TForm_ContourRange::ShowIsoControls()
{
    TGraphRangeRec rec;
    FGraph.Get_yRangeEx(rec);
    const TGraphIsoModeTypes mode = FGraph.Get_yIsoGrid().Mode;
    FIsoMode = mode;
    SetupIsoModeCombo(rec.AxisType, *YPage.Combo_IsoMode);
    YPage.Combo_IsoMode->Items().Set_ItemIndex(YPage.Combo_IsoMode->Items().IndexOfObject(mode));
    const bool on = mode != ism_off;
    // An active iso grid already makes ApplyAxis treat y as shifting, so the box has no effect
    // then and is disabled, as is the Full button below.
    YPage.Check_Shift->setEnabled(!on);
    YPage.NEd_Iso->setVisible(on);
    YPage.NEd_Iso->setEnabled(on);
    YPage.Label_Iso->setVisible(on);
    YPage.Label_IsoCaption->setVisible(on);
    ShowIsoEdit(rec, *YPage.NEd_Iso);
    SetIsoEditSpin(rec, *YPage.NEd_Iso);
    SetIsoLabel(gar_yAxis, rec.xAxisType, rec.AxisType, *YPage.Label_Iso);
    // The polar buttons appear only for a directivity graph whose y axis is not a date, and only
    // while no iso grid is on.
    const bool polar = !on && !IsAxisDate(rec.AxisType) && FGraph.IsDirectivity();
    YPage.Button_Polar_Full->setVisible(polar);
    YPage.Button_Polar_Part->setVisible(polar);
    YPage.Button_Full->setEnabled(!on);
}

// Sets the spin steps anew for the current range without rewriting the bounds. ApplyAxis and
// ApplyZ use it after typed input, so that the text the user has just entered stays as it is.
void TForm_ContourRange::RefreshSpins(TGraphAxisTypes aAxis)
{
    TGraphRangeRec rec;
    if (aAxis == gar_zAxis) {
        FGraph.Get_zRangeEx(rec);
        SetRangeSpins(rec, *NEd_zMin, *NEd_zMax, NEd_RenderLevel);
        return;
    }
    TContourRangeAxisPage& P = PageOf(aAxis);
    rec = RangeExOf(P);
    SetRangeSpins(rec, *P.NEd_Min, *P.NEd_Max, nullptr);
    if (P.IsY()) SetIsoEditSpin(rec, *P.NEd_Iso);
}

void TForm_ContourRange::ShowInfoTexts()
{
    const TGraphRangeRec x = FGraph.Get_xRangeEx();
    TGraphRangeRec y, z;
    FGraph.Get_yRangeEx(y);
    FGraph.Get_zRangeEx(z);
    XPage.Label_Range->setText(RangeInfoStrX(x, true));
    // The y page also shows the x range, since the iso parameter relates the two axes; the prefix
    // tells the two texts apart.
    YPage.Label_xRange->setText(QStringLiteral("x-") + RangeInfoStrX(x, false));
    YPage.Label_Range->setText(RangeInfoStr(y));
    Label_zRange->setText(RangeInfoStr(z));
    const QString err = ResStr(XGStr::SGridError);
    // An empty text clears the message again once the graph reports no grid error, so this has to
    // run after every change that can affect the grid.
    XPage.Label_GridError->setText(x.GridError ? err : QString());
    YPage.Label_GridError->setText(y.GridError ? err : QString());
    Label_GridError_zAxis->setText(z.GridError ? err : QString());
}

// ================================================================ delayed apply

void TForm_ContourRange::Edit_Change(QObject* aSender, TGraphAxisLocTypes aAxis, bool aBySpin)
{
    if (FIsInternal) return;
    auto* w = qobject_cast<QWidget*>(aSender);
    // A field that changes without having the focus was changed by code and not by the user, so it
    // is ignored even when FIsInternal is not set.
    if (w == nullptr || !IsFieldFocused(w)) return;
    Timer_Edit->stop();
    Timer_Edit->start(aBySpin ? ContourRangeSpunDelay : ContourRangeTypedDelay);
    // Only one change can be waiting. Leaving a field applies its change at once through
    // Edit_Exit, so the next field does not overwrite an edit that is still open.
    FChangeSender = aSender;
    FChangeBySpin = aBySpin;
    FOnChangeType = aAxis;
}

void TForm_ContourRange::Edit_ReturnPressed(QObject* aSender, TGraphAxisLocTypes aAxis)
{
    // Return applies without the delay. The timer has to be stopped first, or the same change
    // would be applied a second time when it runs out.
    Timer_Edit->stop();
    FChangeSender = aSender;
    FChangeBySpin = false;
    FOnChangeType = aAxis;
    ApplyPending();
}

void TForm_ContourRange::Edit_Exit(QObject* aSender)
{
    // An active timer means there is a change not yet applied. If it has already run out, or
    // belongs to another field, leaving this one does nothing.
    if (Timer_Edit->isActive() && aSender == FChangeSender) {
        Timer_Edit->stop();
        ApplyPending();
    }
}

void TForm_ContourRange::Timer_EditTimer()
{
    Timer_Edit->stop();
    if (!FIsInternal) ApplyPending();
}

void TForm_ContourRange::ApplyPending()
{
    switch (FOnChangeType) {
    case gal_YAxis: ApplyAxis(YPage, FChangeSender, FChangeBySpin); break;
    case gal_ZAxis: ApplyZ(FChangeSender, FChangeBySpin); break;
    default: ApplyAxis(XPage, FChangeSender, FChangeBySpin); break;
    }
}

// The common end of the handlers: redraws the graph, reports the kind of change unless it is
// grt_None, and passes the range on to the siblings if the box of that axis is ticked. The new
// value must be in the graph before this is called.
void TForm_ContourRange::Update(TGraphAxisTypes aAxis, TGraphRangeTypes aRangeType, bool aWithSiblings)
{
    FGraph.UpdateGraph(TGraphAxisSet{});
    if (aRangeType != grt_None) FGraph.NotifyRangeSet(aRangeType);
    // The siblings are told by axis and not by aRangeType. Maximizing z, for example, reports
    // grt_zAxisAuto for this graph but grt_zAxisRange to its siblings.
    if (aWithSiblings && SiblingBox(aAxis)->isChecked())
        FGraph.NotifyRangeSetForSibling(aAxis == gar_yAxis   ? grt_yAxisRange
                                        : aAxis == gar_zAxis ? grt_zAxisRange
                                                             : grt_xAxisRange);
}

// Returns a copy of the step record. Handlers change one field of it and hand the whole record to
// StoreStep, so the fields they do not touch keep their values.
TGraphStepRec TForm_ContourRange::StepOf(TGraphAxisTypes aAxis)
{
    return aAxis == gar_yAxis ? FGraph.Get_yStep() : aAxis == gar_zAxis ? FGraph.Get_zStep() : FGraph.Get_xStep();
}

void TForm_ContourRange::StoreStep(TGraphAxisTypes aAxis, const TGraphStepRec& aStep)
{
    if (aAxis == gar_yAxis)
        FGraph.Set_yStep(aStep);
    else if (aAxis == gar_zAxis)
        FGraph.Set_zStep(aStep);
    else
        FGraph.Set_xStep(aStep);
}

/// The step edit's number goes into the linear step or, on ratio axes, the
/// step ratio; false when it does not read.
static bool ReadContourStepEdit(TKTNEdit& aEdit, TAxisTypes aAxisType, TGraphStepRec& aStep)
{
    double v = 0;
    if (!aEdit.GetNumber(v, true)) return false;
    // Only the field that fits the axis type is written. An entry of 2 on a ratio axis sets Ratio
    // to 2 and leaves Lin alone, so the linear step is still there afterwards.
    if (IsAxisRatio(aAxisType))
        aStep.Ratio = v;
    else
        aStep.Lin = v;
    return true;
}

// Hides that the graph returns the x record but fills the y record through a parameter; with
// RangeOf and SetRangeOf it lets ApplyAxis treat both pages alike.
TGraphRangeRec TForm_ContourRange::RangeExOf(const TContourRangeAxisPage& P)
{
    if (!P.IsY()) return FGraph.Get_xRangeEx();
    TGraphRangeRec rec;
    FGraph.Get_yRangeEx(rec);
    return rec;
}

TMinMaxRec TForm_ContourRange::RangeOf(const TContourRangeAxisPage& P)
{
    return P.IsY() ? FGraph.Get_yRange() : FGraph.Get_xRange();
}

void TForm_ContourRange::SetRangeOf(const TContourRangeAxisPage& P, const TMinMaxRec& aRange)
{
    if (P.IsY())
        FGraph.Set_yRange(aRange);
    else
        FGraph.Set_xRange(aRange);
}

// Applies one changed field of the x or y page, choosing the branch by comparing the sender with
// the page's controls. Input that cannot be read ends the function before anything is stored, so
// the graph keeps its old value. The guard keeps the fields rewritten on the way from starting the
// timer again.
void TForm_ContourRange::ApplyAxis(TContourRangeAxisPage& P, QObject* aSender, bool aBySpin)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    // Cleared before reading, so an earlier error disappears and only one caused by the present
    // input remains.
    StatusPane_Err->clear();
    const TGraphRangeRec rec = RangeExOf(P);
    const bool isoGrid = FGraph.Get_yIsoGrid().Mode != ism_off;
    // an iso grid keeps the y span, as shifting does
    const bool shifting = FGraph.Get_RangeShifting(P.Axis) || (P.IsY() && isoGrid);
    const bool dateSender = P.IsY() && (aSender == P.DateEdit_Min || aSender == P.DateEdit_Max ||
                                        aSender == P.TimeEdit_Min || aSender == P.TimeEdit_Max);
    if (aSender == P.NEd_Min || aSender == P.NEd_Max) {
        // The current range is the starting value, and the sender tells ReadRangeEdits which of
        // the two bounds was edited, which matters when the span is to be kept.
        TMinMaxRec r = RangeOf(P);
        if (!ReadRangeEdits(rec.AxisType, shifting, true, aSender, *P.NEd_Min, *P.NEd_Max, r)) return;
        SetRangeOf(P, r);
        ShowStepControls(P.Axis);
        // After a spin click the spin steps are left alone, so they do not change under the user
        // between two clicks; typed input sets them for the new range.
        if (!aBySpin) RefreshSpins(P.Axis);
        Update(P.Axis, P.RangeKind);
        // the y iso parameter is shown against the x range
        if (!P.IsY() && isoGrid) ShowIsoControls();
    } else if (dateSender) {
        TMinMaxRec r = RangeOf(P);
        const bool byDate = aSender == P.DateEdit_Min || aSender == P.DateEdit_Max;
        // Either the two date fields or the two time fields are read together, depending on which
        // kind was edited. Changing the upper time, for instance, reads both time fields and
        // leaves the date fields out.
        QDateTimeEdit& lo = byDate ? *P.DateEdit_Min : *P.TimeEdit_Min;
        QDateTimeEdit& hi = byDate ? *P.DateEdit_Max : *P.TimeEdit_Max;
        const bool ok = byDate ? ReadDateRangeEdits(shifting, aSender, lo, hi, StatusPane_Err, r)
                               : ReadTimeRangeEdits(shifting, aSender, lo, hi, StatusPane_Err, r);
        // A rejected date is replaced on screen by the bounds in r, in all four fields, and
        // nothing is stored in the graph.
        if (!ok) {
            ContourShowDateOf(r.min, *P.DateEdit_Min, *P.TimeEdit_Min);
            ContourShowDateOf(r.max, *P.DateEdit_Max, *P.TimeEdit_Max);
            return;
        }
        SetRangeOf(P, r);
        Update(P.Axis, P.RangeKind);
    } else if (P.IsY() && aSender == P.NEd_Iso) {
        // The iso parameter has no meaning while the iso grid is off, so a late change from that
        // field is dropped.
        if (!isoGrid) return;
        TIsoGridRec iso = FGraph.Get_yIsoGrid();
        if (!ReadIsoEdit(rec, *P.NEd_Iso, true, iso)) return;
        FGraph.Set_yIsoGrid(iso);
        ShowStepControls(P.Axis);
        RefreshSpins(P.Axis);
        Update(P.Axis, P.RangeKind);
        // The whole page is filled again, because a new iso parameter can alter the y range and
        // step along with the value entered.
        FillEdits(P);
    } else if (aSender == P.NEd_LigShift) {
        double v = 0;
        if (!P.NEd_LigShift->GetNumber(v, true)) return;
        if (P.IsY())
            FGraph.Set_yLigShift(v);
        else
            FGraph.Set_xLigShift(v);
        Update(P.Axis, P.RangeKind);
    } else if (aSender == P.NEd_Step) {
        TGraphStepRec step = StepOf(P.Axis);
        if (!ReadContourStepEdit(*P.NEd_Step, rec.AxisType, step)) return;
        StoreStep(P.Axis, step);
        // The record is read again with the new step before the spin steps of the bounds are set
        // from it.
        RefreshSpins(P.Axis);
        Update(P.Axis, P.RangeKind);
    }
    ShowInfoTexts();
}

// Does for the z page what ApplyAxis does for x and y, with the render level in place of the iso
// and date fields. Here too an unreadable entry returns before the graph is touched.
void TForm_ContourRange::ApplyZ(QObject* aSender, bool aBySpin)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    StatusPane_Err->clear();
    TGraphRangeRec rec;
    FGraph.Get_zRangeEx(rec);
    if (aSender == NEd_zMin || aSender == NEd_zMax) {
        // The old maximum must be taken before Set_zRange. The shift is measured against the range
        // read back from the graph: if the maximum goes from 80 to 90, ShiftRenderLevel is given
        // 10 and the level is stored only if it reports a change.
        const TMinMaxRec old = FGraph.Get_zRange();
        TMinMaxRec r = old;
        if (!ReadRangeEdits(rec.AxisType, FGraph.Get_RangeShifting(gar_zAxis), true, aSender, *NEd_zMin, *NEd_zMax, r))
            return;
        FGraph.Set_zRange(r);
        ShowStepControls(gar_zAxis);
        if (!aBySpin) RefreshSpins(gar_zAxis);
        // a level rendered below a value keeps its distance to the maximum
        TContourRenderLevelRec level = FGraph.Get_zContourRenderLevel();
        if (ShiftRenderLevel(FGraph.Get_zRange().max - old.max, level, *NEd_RenderLevel))
            FGraph.Set_zContourRenderLevel(level);
        Update(gar_zAxis, grt_zAxisRange);
    } else if (aSender == NEd_ZStep) {
        TGraphStepRec s = FGraph.Get_zStep();
        if (!ReadContourStepEdit(*NEd_ZStep, rec.AxisType, s)) return;
        FGraph.Set_zStep(s);
        RefreshSpins(gar_zAxis);
        Update(gar_zAxis, grt_zAxisRange);
    } else if (aSender == NEd_RenderLevel) {
        double v = 0;
        if (!NEd_RenderLevel->GetNumber(v, true)) return;
        TContourRenderLevelRec level = FGraph.Get_zContourRenderLevel();
        // A level relative to the maximum is a distance and is stored without its sign: entering
        // -20 gives 20. For the other types the sign counts and is kept.
        level.Value = level.RenderLevelType == crl_BelowRelValue ? std::fabs(v) : v;
        FGraph.Set_zContourRenderLevel(level);
        // The stored number is written back, so the field shows 20 after -20 was entered as a
        // relative level.
        NEd_RenderLevel->SetNumber(level.Value);
        Update(gar_zAxis, grt_zAxisRange);
    }
    ShowInfoTexts();
}

// ================================================================ buttons and boxes

void TForm_ContourRange::Maximize(TGraphAxisTypes aAxis, int32_t aButton)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    StatusPane_Err->clear();
    if (aAxis == gar_yAxis) {
        // For y the choice also depends on the axis type, the iso mode and shifting, so
        // GetMaxTypeEx is used for each button. btReal is passed because y has no Bode type of its
        // own.
        FGraph.AutoRange_yAxis(GetMaxTypeEx(FGraph.Get_yAxisType(), btReal, FGraph.Get_yIsoGrid().Mode,
                                            FGraph.Get_RangeShifting(gar_yAxis), aButton));
        Update(gar_yAxis, grt_yAxisRange);
        FillEdits(YPage);
    } else if (aAxis == gar_zAxis) {
        const bool shifting = FGraph.Get_RangeShifting(gar_zAxis);
        // Only the fixed button (-1) needs the axis and Bode type; the numbers 0 to 2 are mapped
        // from shifting alone. The iso mode is always off here because the iso grid belongs to y.
        FGraph.AutoRange_zAxis(aButton < 0 ? GetMaxTypeEx(FGraph.Get_zAxisType(), FGraph.Get_zBodeType(), ism_off,
                                                          shifting, aButton)
                                           : GetMaxType(shifting, aButton));
        Update(gar_zAxis, grt_zAxisAuto);
        FillZEdits();
    } else {
        FGraph.AutoRange_xAxis(GetMaxType(FGraph.Get_RangeShifting(gar_xAxis), aButton));
        Update(gar_xAxis, grt_xAxisRange);
        FillEdits(XPage);
        // Filling the x page does not touch the iso controls on the y page, which are shown
        // against the new x range, so they are updated separately.
        ShowIsoControls();
    }
    ShowInfoTexts();
}

// Has the graph reset the range of one axis and then shows the result on that axis's page. As the
// fields are filled from the graph, this also replaces whatever was typed there before.
void TForm_ContourRange::Undo(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    if (aAxis == gar_yAxis) {
        FGraph.ResetRange_yAxis();
        Update(aAxis, grt_yAxisRange);
        FillEdits(YPage);
    } else if (aAxis == gar_zAxis) {
        FGraph.ResetRange_zAxis();
        Update(aAxis, grt_zAxisRange);
        FillZEdits();
    } else {
        FGraph.ResetRange_xAxis();
        Update(aAxis, grt_xAxisRange);
        FillEdits(XPage);
    }
    ShowInfoTexts();
}

void TForm_ContourRange::Shift_Click(TGraphAxisTypes aAxis, bool aOn)
{
    if (FIsInternal) return;
    // Only the setting is stored. The range stays as it is, and the setting takes effect when a
    // bound is next edited or a maximizing button is pressed.
    FGraph.Set_RangeShifting(aAxis, aOn);
}

void TForm_ContourRange::Rounding_Change(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    TKTCustomComboBox* combo = aAxis == gar_zAxis ? Combo_zRoundingMode : PageOf(aAxis).Combo_RoundingMode;
    const int32_t i = combo->Items().Get_ItemIndex();
    // Without a selected row there is no stored object to read, so the step is left alone.
    if (i < 0) return;
    TGraphStepRec s = StepOf(aAxis);
    s.RoundingMode = static_cast<TRoundingModeTypes>(combo->Items().Object(i));
    StoreStep(aAxis, s);
    // Switching to or from "Auto" changes whether the step may be edited, so the step controls
    // follow before the graph is redrawn.
    ShowStepControls(aAxis);
    Update(aAxis, aAxis == gar_yAxis ? grt_yAxisRange : aAxis == gar_zAxis ? grt_zAxisRange : grt_xAxisRange);
    ShowInfoTexts();
}

void TForm_ContourRange::StepLog_Change(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    TKTCustomComboBox* combo = aAxis == gar_zAxis ? Combo_zStepLog : PageOf(aAxis).Combo_StepLog;
    const TAxisTypes type = aAxis == gar_yAxis   ? FGraph.Get_yAxisType()
                            : aAxis == gar_zAxis ? FGraph.Get_zAxisType()
                                                 : FGraph.Get_xAxisType();
    TGraphStepRec s = StepOf(aAxis);
    // The axis type goes along because SetStepLogType needs it to place the chosen step in the
    // record; the rest of the record is stored back unchanged by this function.
    SetStepLogType(type, StepLogTypeComboValue(combo->Items()), s);
    StoreStep(aAxis, s);
    Update(aAxis, aAxis == gar_yAxis ? grt_yAxisRange : aAxis == gar_zAxis ? grt_zAxisRange : grt_xAxisRange);
    ShowInfoTexts();
}

void TForm_ContourRange::XAxisType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    FGraph.Set_xAxisType(AxisTypeComboValue(XPage.Combo_AxisType->Items()));
    Update(gar_xAxis, grt_xAxisRange);
    FillEdits(XPage);
    // The y page's iso label depends on the x axis type, and FillEdits does not update it when
    // called for the x page.
    ShowIsoControls();
    ShowInfoTexts();
}

void TForm_ContourRange::YAxisType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    FGraph.Set_yAxisType(AxisTypeComboValue(YPage.Combo_AxisType->Items()));
    // isHidden() is true only if the box itself was hidden, as Fill does when the graph cannot be
    // periodic. isVisible() would also be false whenever a parent is not on screen.
    if (!YPage.Check_IsPeriodic->isHidden()) {
        // Read back after the type was set, so the box follows if the graph changed its periodic
        // state along with the axis type.
        YPage.Check_IsPeriodic->setChecked(FGraph.Get_IsPeriodic());
        YPage.Check_IsPeriodic->setEnabled(FGraph.Get_yAxisType() == dat_lin);
    }
    // Redraws and informs the siblings directly instead of through Update, so this handler makes
    // no NotifyRangeSet call for the graph itself.
    FGraph.UpdateGraph(TGraphAxisSet{});
    if (YPage.Check_LockSibling->isChecked()) FGraph.NotifyRangeSetForSibling(grt_yAxisRange);
    FillEdits(YPage);
    ShowInfoTexts();
}

void TForm_ContourRange::ZBodeType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    const TBodeTypes bt = BodeTypeComboValue(Combo_zBodeType->Items());
    FGraph.Set_zBodeType(bt);
    // An amplitude Bode type does not go with a negative logarithmic axis, so the axis type is
    // changed to its positive form. This comes after Set_zBodeType and before the combos are
    // filled, so the axis combo already shows the corrected type.
    if (IsBodeAmpl(bt) && IsAxisLogNegative(FGraph.Get_zAxisType()))
        FGraph.Set_zAxisType(AxisTypeToPositiveLog(FGraph.Get_zAxisType()));
    SetupAxisTypeCombo((1u << dat_lin) | (1u << dat_lib) | (1u << dat_liz), Combo_zAxisType->Items());
    SelectAxisTypeCombo(FGraph.Get_zAxisType(), Combo_zAxisType->Items());
    Combo_zRoundingMode->Items().Set_ItemIndex(FGraph.Get_zStep().RoundingMode);
    // the render level is kept per value kind: the box shows the new kind's
    // type beside its value
    Combo_RenderLevelType->Items().Set_ItemIndex(FGraph.Get_zContourRenderLevel().RenderLevelType);
    Update(gar_zAxis, grt_zAxisRange);
    FillZEdits();
    ShowInfoTexts();
}

void TForm_ContourRange::ZAxisType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    FGraph.Set_zAxisType(AxisTypeComboValue(Combo_zAxisType->Items()));
    Update(gar_zAxis, grt_zAxisRange);
    FillZEdits();
    ShowInfoTexts();
}

void TForm_ContourRange::RenderLevelType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    const int32_t i = Combo_RenderLevelType->Items().Get_ItemIndex();
    if (i < 0) return;
    TContourRenderLevelRec level = FGraph.Get_zContourRenderLevel();
    // The type is read from the object stored with the row. Changing it leaves the level's value
    // as it is; the siblings are not informed, as the false passed to Update shows.
    level.RenderLevelType = static_cast<TContourRenderLevelTypes>(Combo_RenderLevelType->Items().Object(i));
    FGraph.Set_zContourRenderLevel(level);
    Update(gar_zAxis, grt_zAxisRange, false);
    ShowRenderLevelVisibility();
}

void TForm_ContourRange::Polar_Click(TGraphPolarTypes aType)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    FGraph.Set_PolarType(aType);
    Update(gar_yAxis, grt_yAxisRange);
    FillEdits(YPage);
    ShowInfoTexts();
}

void TForm_ContourRange::IsoMode_Change()
{
    if (FIsInternal) return;
    const int32_t i = YPage.Combo_IsoMode->Items().Get_ItemIndex();
    if (i < 0) return;
    const auto mode = static_cast<TGraphIsoModeTypes>(YPage.Combo_IsoMode->Items().Object(i));
    // The question is asked only when the iso grid is being switched on and the graph keeps an
    // aspect ratio. Going from one iso mode to another, or switching off, never asks.
    if (FIsoMode == ism_off && mode != ism_off && FGraph.StyleGrid().SizingType == gsz_AspectRatio) {
        const int32_t answer =
            MsgDlgYesNoCancel(ResStr(ContRangeStr::SIsoAskWindowSizing) + QLatin1Char('\n') + ResStr(ContRangeStr::SIsoAskSwitch));
        if (answer == mrCancel) {
            TContourRangeInternalGuard guard(FIsInternal);
            // Cancel leaves the graph alone and puts the combo back on the mode it had before. The
            // row is looked up by its object, because the modes offered depend on the axis type
            // and a mode need not equal its row number.
            YPage.Combo_IsoMode->Items().Set_ItemIndex(YPage.Combo_IsoMode->Items().IndexOfObject(FIsoMode));
            return;
        }
        // Only Yes changes the sizing. With No the iso mode is still applied below, and the aspect
        // ratio remains.
        if (answer == mrYes) FGraph.Set_SizingType_Window();
    }
    TContourRangeInternalGuard guard(FIsInternal);
    TIsoGridRec iso = FGraph.Get_yIsoGrid();
    iso.Mode = mode;
    // The record was read from the graph and only its mode replaced, so the iso parameter is kept
    // while the grid is switched off and on.
    FGraph.Set_yIsoGrid(iso);
    Update(gar_yAxis, grt_yAxisRange, false);
    FillEdits(YPage);
    ShowInfoTexts();
}

void TForm_ContourRange::Periodic_Click()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    const bool wanted = YPage.Check_IsPeriodic->isChecked();
    FGraph.Set_IsPeriodic(wanted);
    // The graph may refuse the setting, which shows only when it is read back. The box is then
    // cleared to match it, and nothing is redrawn because nothing has changed.
    if (wanted && !FGraph.Get_IsPeriodic()) {
        MsgDlgError(ResStr(ContRangeStr::SPeriodicRefused));
        YPage.Check_IsPeriodic->setChecked(false);
        return;
    }
    FillEdits(YPage);
    Update(gar_yAxis, grt_yAxisRange);
    ShowInfoTexts();
}

QCheckBox* TForm_ContourRange::SiblingBox(TGraphAxisTypes aAxis) const
{
    return aAxis == gar_zAxis ? Check_LockSibling_ZAxis : PageOf(aAxis).Check_LockSibling;
}

void TForm_ContourRange::Sibling_Click(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    const int page = aAxis == gar_yAxis ? 1 : aAxis == gar_zAxis ? 2 : 0;
    // A click counts only if it belongs to the page now in front, whose index is 0 for x, 1 for y
    // and 2 for z.
    if (PageControl->currentIndex() != page) return;
    QCheckBox* box = SiblingBox(aAxis);
    ContourRangeSiblingFlag(aAxis) = box->isChecked();
    // Ticking the box passes the current range on at once, and later changes follow through
    // Update. Clearing it only stops this; the siblings keep the ranges they have.
    if (box->isChecked())
        FGraph.NotifyRangeSetForSibling(aAxis == gar_yAxis   ? grt_yAxisRange
                                        : aAxis == gar_zAxis ? grt_zAxisRange
                                                             : grt_xAxisRange);
}

void TForm_ContourRange::Layout_Click()
{
    const int page = PageControl->currentIndex();
    // The tab index is turned back into an axis so that the layout dialog can open for the axis
    // now being edited; anything other than 1 or 2 counts as x.
    FForm_Layout->RangeDialog_Show(page == 1 ? gar_yAxis : page == 2 ? gar_zAxis : gar_xAxis);
}

bool TForm_ContourRange::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // A waiting change is applied before the field handles losing the focus. The event is always
    // passed on to the base class, so the filter watches but never swallows it.
    if (IsFieldExit(aEvent) && aWatched == FChangeSender) Edit_Exit(aWatched);
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// ================================================================ entry points

void ShowContourRangeForm(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_ContourRange form(aGraph, aGraphAxisType, control ? control->window() : nullptr);
    form.adjustSize();
    if (control) PlaceFormNearControl(control, &form, 3);
    form.exec();
}

void InstallContourDialogs()
{
    // The table is taken by reference, so chaining a hook changes the one that the rest of the
    // program uses. Until this function has run, these four hooks keep what they held before.
    TGraphMarkerDialogs& d = GraphMarkerDialogs();
    // each hook answers for colour-map graphs and hands any other graph to
    // the dialog installed before
    ChainGraphDialog(d.Range, &ShowContourRangeForm);
    ChainGraphDialog(d.Layout, &ShowContourLayoutForm);
    ChainGraphDialog(d.EditLegends, &ShowContourLegendsForm);
    ChainGraphDialog(d.GraphProperty, &ShowContourPropertyForm);
}
