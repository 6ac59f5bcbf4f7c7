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
    static bool x = false, y = false, z = false;
    return aAxis == gar_yAxis ? y : aAxis == gar_zAxis ? z : x;
}

TKTNEdit* ContourRangeEdit(QWidget* aParent, const char* aName, QLabel* aErrorPane, QLabel* aUnitLabel = nullptr)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QString::fromLatin1(aName));
    e->SetAA_Decimals(6);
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
    items.AddObject(ResStr(ContRangeStr::SRoundAuto), rmt_Auto);
    items.AddObject(ResStr(ContRangeStr::SRoundHeadroom), rmt_Manual);
    items.AddObject(ResStr(ContRangeStr::SRoundOnValue), rmt_Exact);
}

QPushButton* ContourRangeButton(QWidget* aParent, const char* aCaption, const char* aName)
{
    auto* b = new QPushButton(ResStr(aCaption), aParent);
    b->setObjectName(QString::fromLatin1(aName));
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
        label->setParent(g);
        l->addWidget(label);
    }
    l->addStretch();
    return g;
}

void ContourShowDateOf(double aValue, QDateTimeEdit& aDate, QDateTimeEdit& aTime)
{
    const QDateTime dt = DateTimeToQDateTime(aValue, Qt::UTC);
    if (!dt.isValid()) return;
    aDate.setDate(dt.date());
    aTime.setTime(dt.time());
}

/// Runs a handler with the dialog's internal flag set, reset also on failure.
class TContourRangeInternalGuard
{
public:
    explicit TContourRangeInternalGuard(bool& aFlag) : FFlag(aFlag) { FFlag = true; }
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

    StatusPane_Err = new QLabel(this);
    StatusPane_Err->setObjectName(QStringLiteral("StatusPane_Err"));
    StatusPane_Err->setFrameShape(QFrame::StyledPanel);
    StatusPane_Err->setFrameShadow(QFrame::Sunken);
    StatusPane_Err->setMinimumHeight(fontMetrics().height() + 8);
    StatusPane_Err->setStyleSheet(QStringLiteral("QLabel { color: #b00000; padding: 1px 4px; }"));

    PageControl = new QTabWidget(this);
    PageControl->addTab(BuildXPage(), ResStr(ContRangeStr::SPageX));
    PageControl->addTab(BuildYPage(), ResStr(ContRangeStr::SPageY));
    PageControl->addTab(BuildZPage(), ResStr(ContRangeStr::SPageZ));

    Button_Layout = ContourRangeButton(this, ContRangeStr::SLayout, "Button_Layout");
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

    FForm_Layout = new TForm_ContourLayout(FGraph, aGraphAxisType, this);
    Connect();
    Fill();
}

TForm_ContourRange::~TForm_ContourRange() = default;

QWidget* TForm_ContourRange::BuildXPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* units = new QLabel(page);
    grid->addWidget(new QLabel(ResStr(ContRangeStr::SUnits), page), 0, 2);
    grid->addWidget(units, 0, 3);
    NEd_XMin = ContourRangeEdit(page, "NEd_XMin", StatusPane_Err, units);
    NEd_XMax = ContourRangeEdit(page, "NEd_XMax", StatusPane_Err);
    NEd_xLigShift = ContourRangeEdit(page, "NEd_xLigShift", StatusPane_Err);
    const auto row = [&](int r, const char* aCaption, QWidget* aField) {
        auto* l = new QLabel(ResStr(aCaption), page);
        l->setBuddy(aField);
        if (auto* e = dynamic_cast<TKTNEdit*>(aField)) e->Set_CaptionLabel(l);
        grid->addWidget(l, r, 0);
        grid->addWidget(aField, r, 1);
        return l;
    };
    row(0, ContRangeStr::SMin, NEd_XMin);
    row(1, ContRangeStr::SMax, NEd_XMax);
    row(2, ContRangeStr::SLigCenter, NEd_xLigShift);
    Combo_XAxisType = ContourRangeCombo(page, "Combo_XAxisType");
    Combo_XAxisType->Set_DrawItem(DrawAxisTypeComboItem);
    Label_XAxisType = row(3, ContRangeStr::SAxisType, Combo_XAxisType);
    Check_XShift = new QCheckBox(ResStr(ContRangeStr::SShiftRange), page);
    grid->addWidget(Check_XShift, 4, 1);

    auto* maxGroup = new QGroupBox(ResStr(ContRangeStr::SMaximizing), page);
    auto* maxLayout = new QHBoxLayout(maxGroup);
    Button_xFull = ContourRangeButton(maxGroup, ContRangeStr::SFull, "Button_xFull");
    Button_xMin = ContourRangeButton(maxGroup, ContRangeStr::SMinButton, "Button_xMin");
    Button_xMax = ContourRangeButton(maxGroup, ContRangeStr::SMaxButton, "Button_xMax");
    Button_xUndo = ContourUndoButton(maxGroup, "Button_xUndo");
    for (QPushButton* b : {Button_xFull, Button_xMin, Button_xMax, Button_xUndo}) maxLayout->addWidget(b);
    grid->addWidget(maxGroup, 5, 0, 1, 4);

    auto* stepGroup = new QGroupBox(ResStr(ContRangeStr::SStepSize), page);
    auto* stepLayout = new QGridLayout(stepGroup);
    Label_xStep = new QLabel(stepGroup);
    NEd_XStep = ContourRangeEdit(stepGroup, "NEd_XStep", StatusPane_Err);
    Combo_XStepLog = ContourRangeCombo(stepGroup, "Combo_XStepLog");
    Combo_XStepLog->Set_DrawItem(DrawStepLogTypeComboItem);
    Combo_xRoundingMode = ContourRangeCombo(stepGroup, "Combo_xRoundingMode");
    ContourSetupRoundingCombo(*Combo_xRoundingMode);
    stepLayout->addWidget(Label_xStep, 0, 0);
    stepLayout->addWidget(NEd_XStep, 0, 1);
    stepLayout->addWidget(Combo_XStepLog, 0, 1);
    stepLayout->addWidget(new QLabel(ResStr(ContRangeStr::SRoundingMode), stepGroup), 1, 0);
    stepLayout->addWidget(Combo_xRoundingMode, 1, 1);
    grid->addWidget(stepGroup, 6, 0, 1, 4);

    Check_LockSibling_XAxis = new QCheckBox(ResStr(ContRangeStr::SSiblings), page);
    grid->addWidget(Check_LockSibling_XAxis, 7, 0, 1, 4);
    Label_xRange = new QLabel;
    Label_GridError_xAxis = ContourGridErrorLabel(page);
    grid->addWidget(ContourInfoGroup(page, {Label_xRange, Label_GridError_xAxis}), 0, 4, 8, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget* TForm_ContourRange::BuildYPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* units = new QLabel(page);
    FYUnitsCaption = new QLabel(ResStr(ContRangeStr::SUnits), page);
    FYUnitsLabel = units;
    grid->addWidget(FYUnitsCaption, 0, 2);
    grid->addWidget(units, 0, 3);
    NEd_yMin = ContourRangeEdit(page, "NEd_yMin", StatusPane_Err, units);
    NEd_yMax = ContourRangeEdit(page, "NEd_yMax", StatusPane_Err);
    NEd_yLigShift = ContourRangeEdit(page, "NEd_yLigShift", StatusPane_Err);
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
        if (auto* e = dynamic_cast<TKTNEdit*>(aField)) e->Set_CaptionLabel(l);
        grid->addWidget(l, r, 0);
        auto* cell = new QVBoxLayout;
        cell->addWidget(aField);
        if (aAlt) cell->addWidget(aAlt);
        grid->addLayout(cell, r, 1);
        return l;
    };
    QWidget* dateMin = dateBound(DateEdit_yMin, TimeEdit_yMin, "yMin");
    QWidget* dateMax = dateBound(DateEdit_yMax, TimeEdit_yMax, "yMax");
    row(0, ContRangeStr::SMin, NEd_yMin, dateMin);
    row(1, ContRangeStr::SMax, NEd_yMax, dateMax);
    row(2, ContRangeStr::SLigCenter, NEd_yLigShift);
    Combo_yAxisType = ContourRangeCombo(page, "Combo_yAxisType");
    Combo_yAxisType->Set_DrawItem(DrawAxisTypeComboItem);
    Label_yAxisType = row(3, ContRangeStr::SAxisType, Combo_yAxisType);
    Check_yShift = new QCheckBox(ResStr(ContRangeStr::SShiftRange), page);
    Check_IsPeriodic = new QCheckBox(ResStr(ContRangeStr::SPeriodic), page);
    Check_IsPeriodic->setObjectName(QStringLiteral("Check_IsPeriodic"));
    auto* checks = new QHBoxLayout;
    checks->addWidget(Check_yShift);
    checks->addWidget(Check_IsPeriodic);
    checks->addStretch();
    grid->addLayout(checks, 4, 1, 1, 3);

    auto* maxGroup = new QGroupBox(ResStr(ContRangeStr::SMaximizing), page);
    auto* maxLayout = new QHBoxLayout(maxGroup);
    Button_yFull = ContourRangeButton(maxGroup, ContRangeStr::SFull, "Button_yFull");
    Button_yMin = ContourRangeButton(maxGroup, ContRangeStr::SMinButton, "Button_yMin");
    Button_yMax = ContourRangeButton(maxGroup, ContRangeStr::SMaxButton, "Button_yMax");
    Button_YPolar_Full = ContourRangeButton(maxGroup, ContRangeStr::SFull, "Button_YPolar_Full");
    Button_YPolar_Full->setToolTip(ResStr(ContRangeStr::SPolarFullHint));
    Button_YPolar_Part = ContourRangeButton(maxGroup, ContRangeStr::SHalf, "Button_YPolar_Part");
    Button_YPolar_Part->setToolTip(ResStr(ContRangeStr::SPolarHalfHint));
    Button_yUndo = ContourUndoButton(maxGroup, "Button_yUndo");
    for (QPushButton* b : {Button_yFull, Button_yMin, Button_yMax, Button_YPolar_Full, Button_YPolar_Part, Button_yUndo})
        maxLayout->addWidget(b);
    grid->addWidget(maxGroup, 5, 0, 1, 4);

    auto* stepGroup = new QGroupBox(ResStr(ContRangeStr::SStepSize), page);
    auto* stepLayout = new QGridLayout(stepGroup);
    Label_yStep = new QLabel(stepGroup);
    NEd_yStep = ContourRangeEdit(stepGroup, "NEd_yStep", StatusPane_Err);
    Combo_yStepLog = ContourRangeCombo(stepGroup, "Combo_yStepLog");
    Combo_yStepLog->Set_DrawItem(DrawStepLogTypeComboItem);
    Combo_yRoundingMode = ContourRangeCombo(stepGroup, "Combo_yRoundingMode");
    ContourSetupRoundingCombo(*Combo_yRoundingMode);
    stepLayout->addWidget(Label_yStep, 0, 0);
    stepLayout->addWidget(NEd_yStep, 0, 1);
    stepLayout->addWidget(Combo_yStepLog, 0, 1);
    stepLayout->addWidget(new QLabel(ResStr(ContRangeStr::SRoundingMode), stepGroup), 1, 0);
    stepLayout->addWidget(Combo_yRoundingMode, 1, 1);
    Combo_yIsoMode = ContourRangeCombo(stepGroup, "Combo_yIsoMode");
    stepLayout->addWidget(new QLabel(ResStr(ContRangeStr::SIsoGrid), stepGroup), 0, 2);
    stepLayout->addWidget(Combo_yIsoMode, 0, 3);
    Label_yIso = new QLabel(ResStr(ContRangeStr::SIsoHeader), stepGroup);
    NEd_yIso = ContourRangeEdit(stepGroup, "NEd_yIso", StatusPane_Err);
    NEd_yIso->Set_HeaderLabel(Label_yIso);
    auto* isoCaption = new QLabel(ResStr(ContRangeStr::SIsoParameter), stepGroup);
    FYIsoCaption = isoCaption;
    NEd_yIso->Set_CaptionLabel(isoCaption);
    stepLayout->addWidget(isoCaption, 1, 2);
    auto* isoCell = new QVBoxLayout;
    isoCell->setSpacing(0);
    isoCell->addWidget(Label_yIso);
    isoCell->addWidget(NEd_yIso);
    stepLayout->addLayout(isoCell, 1, 3);
    grid->addWidget(stepGroup, 6, 0, 1, 4);

    Check_LockSibling_YAxis = new QCheckBox(ResStr(ContRangeStr::SSiblings), page);
    grid->addWidget(Check_LockSibling_YAxis, 7, 0, 1, 4);
    Label_yxRange = new QLabel;
    Label_yRange = new QLabel;
    Label_GridError_yAxis = ContourGridErrorLabel(page);
    grid->addWidget(ContourInfoGroup(page, {Label_yRange, Label_yxRange, Label_GridError_yAxis}), 0, 4, 8, 1);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(8, 1);
    return page;
}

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
            e->AA_OnChangeEx = [this, e, aAxis](void*, bool bySpin) { Edit_Change(e, aAxis, bySpin); };
            e->AA_OnReturnPressed = [this, e, aAxis](TKTCustomEdit*) { Edit_ReturnPressed(e, aAxis); };
            e->installEventFilter(this);
        }
    };
    edits({NEd_XMin, NEd_XMax, NEd_xLigShift, NEd_XStep}, gal_XAxis);
    edits({NEd_yMin, NEd_yMax, NEd_yLigShift, NEd_yStep, NEd_yIso}, gal_YAxis);
    edits({NEd_zMin, NEd_zMax, NEd_ZStep, NEd_RenderLevel}, gal_ZAxis);
    for (QDateTimeEdit* d : {DateEdit_yMin, DateEdit_yMax, TimeEdit_yMin, TimeEdit_yMax}) {
        connect(d, &QDateTimeEdit::dateTimeChanged, this, [this, d] { Edit_Change(d, gal_YAxis, false); });
        d->installEventFilter(this);
    }
    connect(Timer_Edit, &QTimer::timeout, this, [this] { Timer_EditTimer(); });

    const auto buttons = [this](TGraphAxisTypes aAxis, std::initializer_list<QPushButton*> aButtons) {
        int32_t n = 0;
        for (QPushButton* b : aButtons) {
            const int32_t button = n++ == 3 ? -1 : n - 1;
            connect(b, &QPushButton::clicked, this, [this, aAxis, button] { Maximize(aAxis, button); });
        }
    };
    buttons(gar_xAxis, {Button_xFull, Button_xMin, Button_xMax});
    buttons(gar_yAxis, {Button_yFull, Button_yMin, Button_yMax});
    buttons(gar_zAxis, {Button_zFull0, Button_zMin, Button_zMax, Button_zFull1});
    const std::pair<TGraphAxisTypes, QPushButton*> undos[] = {
        {gar_xAxis, Button_xUndo}, {gar_yAxis, Button_yUndo}, {gar_zAxis, Button_zUndo}};
    for (auto [axis, b] : undos) connect(b, &QPushButton::clicked, this, [this, axis = axis] { Undo(axis); });
    const std::pair<TGraphAxisTypes, QCheckBox*> shifts[] = {
        {gar_xAxis, Check_XShift}, {gar_yAxis, Check_yShift}, {gar_zAxis, Check_zShift}};
    for (auto [axis, c] : shifts)
        connect(c, &QCheckBox::clicked, this, [this, axis = axis](bool on) { Shift_Click(axis, on); });
    const std::pair<TGraphAxisTypes, TKTCustomComboBox*> roundings[] = {
        {gar_xAxis, Combo_xRoundingMode}, {gar_yAxis, Combo_yRoundingMode}, {gar_zAxis, Combo_zRoundingMode}};
    for (auto [axis, c] : roundings)
        connect(c, &QComboBox::activated, this, [this, axis = axis] { Rounding_Change(axis); });
    const std::pair<TGraphAxisTypes, TKTCustomComboBox*> stepLogs[] = {
        {gar_xAxis, Combo_XStepLog}, {gar_yAxis, Combo_yStepLog}, {gar_zAxis, Combo_zStepLog}};
    for (auto [axis, c] : stepLogs)
        connect(c, &QComboBox::activated, this, [this, axis = axis] { StepLog_Change(axis); });
    const std::pair<TGraphAxisTypes, QCheckBox*> siblings[] = {
        {gar_xAxis, Check_LockSibling_XAxis}, {gar_yAxis, Check_LockSibling_YAxis}, {gar_zAxis, Check_LockSibling_ZAxis}};
    for (auto [axis, c] : siblings) connect(c, &QCheckBox::clicked, this, [this, axis = axis] { Sibling_Click(axis); });

    connect(Combo_XAxisType, &QComboBox::activated, this, [this] { XAxisType_Change(); });
    connect(Combo_yAxisType, &QComboBox::activated, this, [this] { YAxisType_Change(); });
    connect(Combo_zBodeType, &QComboBox::activated, this, [this] { ZBodeType_Change(); });
    connect(Combo_zAxisType, &QComboBox::activated, this, [this] { ZAxisType_Change(); });
    connect(Combo_RenderLevelType, &QComboBox::activated, this, [this] { RenderLevelType_Change(); });
    connect(Combo_yIsoMode, &QComboBox::activated, this, [this] { IsoMode_Change(); });
    connect(Button_YPolar_Full, &QPushButton::clicked, this, [this] { Polar_Click(dpt_Full); });
    connect(Button_YPolar_Part, &QPushButton::clicked, this, [this] { Polar_Click(dpt_SemiHi); });
    connect(Check_IsPeriodic, &QCheckBox::clicked, this, [this] { Periodic_Click(); });
    connect(Button_Layout, &QPushButton::clicked, this, [this] { Layout_Click(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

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
    Check_XShift->setChecked(FGraph.Get_RangeShifting(gar_xAxis));
    SetupAxisTypeCombo(0, Combo_XAxisType->Items());
    SelectAxisTypeCombo(FGraph.Get_xAxisType(), Combo_XAxisType->Items());
    Combo_XAxisType->setVisible(!FGraph.Get_xLinOnly());
    Label_XAxisType->setVisible(!FGraph.Get_xLinOnly());
    Combo_xRoundingMode->Items().Set_ItemIndex(FGraph.Get_xStep().RoundingMode);
    FillXEdits();

    // y
    Check_yShift->setChecked(FGraph.Get_RangeShifting(gar_yAxis));
    Check_IsPeriodic->setVisible(FGraph.CanPeriodic());
    Check_IsPeriodic->setChecked(FGraph.Get_IsPeriodic());
    Check_IsPeriodic->setEnabled(FGraph.Get_yAxisType() == dat_lin);
    uint32_t ySet = 0;
    for (TAxisTypes t : {dat_lin, dat_log, dat_lig, dat_lon, dat_rat, dat_rne, dat_Po4, dat_Ro4, dat_lib, dat_Date})
        ySet |= 1u << t;
    SetupAxisTypeCombo(ySet, Combo_yAxisType->Items());
    SelectAxisTypeCombo(FGraph.Get_yAxisType(), Combo_yAxisType->Items());
    Combo_yAxisType->setVisible(!FGraph.Get_yLinOnly());
    Label_yAxisType->setVisible(!FGraph.Get_yLinOnly());
    Combo_yRoundingMode->Items().Set_ItemIndex(FGraph.Get_yStep().RoundingMode);
    FIsoMode = FGraph.Get_yIsoGrid().Mode;
    FillYEdits();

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
    case gar_yAxis: PageControl->setCurrentIndex(1), NEd_yMin->setFocus(); break;
    case gar_zAxis: PageControl->setCurrentIndex(2), NEd_zMin->setFocus(); break;
    case gar_xAxis: PageControl->setCurrentIndex(0), NEd_XMin->setFocus(); break;
    default: PageControl->setCurrentIndex(0); break;
    }
    FIsInternal = false;
}

void TForm_ContourRange::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    PlaceFormNearControl(this, FForm_Layout, 3);
    Timer_Edit->stop();
    FIsInternal = false;
}

// ================================================================ filling

void TForm_ContourRange::FillXEdits()
{
    StatusPane_Err->clear();
    const TGraphRangeRec rec = FGraph.Get_xRangeEx();
    SetEditsUnits(rec.DeciUnits.U, {NEd_XMin, NEd_XMax, NEd_XStep, NEd_xLigShift});
    ShowRangeEdits(rec, *NEd_XMin, *NEd_XMax);
    NEd_xLigShift->SetNumber(rec.LigShift);
    SetRangeSpins(rec, *NEd_XMin, *NEd_XMax, nullptr);
    ShowLigCenters();
    ShowStepControls(gar_xAxis);
}

void TForm_ContourRange::FillYEdits()
{
    StatusPane_Err->clear();
    TGraphRangeRec rec;
    FGraph.Get_yRangeEx(rec);
    SetEditsUnits(rec.DeciUnits.U, {NEd_yMin, NEd_yMax, NEd_yStep, NEd_yLigShift});
    ShowRangeEdits(rec, *NEd_yMin, *NEd_yMax);
    NEd_yLigShift->SetNumber(rec.LigShift);
    SetRangeSpins(rec, *NEd_yMin, *NEd_yMax, nullptr);
    if (IsAxisDate(rec.AxisType)) {
        ContourShowDateOf(rec.R.min, *DateEdit_yMin, *TimeEdit_yMin);
        ContourShowDateOf(rec.R.max, *DateEdit_yMax, *TimeEdit_yMax);
    }
    ShowDateControls();
    ShowLigCenters();
    ShowStepControls(gar_yAxis);
    ShowIsoControls();
}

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
    const std::pair<TKTNEdit*, bool> edits[] = {{NEd_xLigShift, FGraph.Get_xAxisType() == dat_lig},
                                                {NEd_yLigShift, FGraph.Get_yAxisType() == dat_lig}};
    for (auto [edit, shown] : edits) {
        edit->setVisible(shown);
        if (QLabel* caption = edit->Get_CaptionLabel()) caption->setVisible(shown);
    }
}

void TForm_ContourRange::ShowDateControls()
{
    const bool date = IsAxisDate(FGraph.Get_yAxisType());
    for (QWidget* w : std::initializer_list<QWidget*>{NEd_yMin, NEd_yMax, FYUnitsCaption, FYUnitsLabel})
        w->setVisible(!date);
    for (QDateTimeEdit* d : {DateEdit_yMin, DateEdit_yMax, TimeEdit_yMin, TimeEdit_yMax}) d->setVisible(date);
}

void TForm_ContourRange::ShowRenderLevelVisibility()
{
    const bool shown = FGraph.Get_zContourRenderLevel().RenderLevelType != crl_All;
    NEd_RenderLevel->setVisible(shown);
    Label_RenderLevel->setVisible(shown);
}

void TForm_ContourRange::ShowStepControls(TGraphAxisTypes aAxis)
{
    TGraphRangeRec rec;
    QLabel* label = Label_xStep;
    TKTNEdit* edit = NEd_XStep;
    TKTCustomComboBox* combo = Combo_XStepLog;
    if (aAxis == gar_yAxis) {
        FGraph.Get_yRangeEx(rec);
        label = Label_yStep, edit = NEd_yStep, combo = Combo_yStepLog;
    } else if (aAxis == gar_zAxis) {
        FGraph.Get_zRangeEx(rec);
        label = Label_zStep, edit = NEd_ZStep, combo = Combo_zStepLog;
    } else {
        rec = FGraph.Get_xRangeEx();
    }
    SetupStepControls(rec.AxisType, label, combo);
    ShowStepEdit(rec, *edit, combo);
    const bool logStep = IsAxisLogPlain(rec.AxisType) || IsAxisOctave(rec.AxisType);
    combo->setVisible(logStep);
    edit->setVisible(!logStep);
    const bool manual = rec.Step.RoundingMode != rmt_Auto;
    combo->setEnabled(manual);
    edit->setEnabled(manual);
}

void TForm_ContourRange::ShowIsoControls()
{
    TGraphRangeRec rec;
    FGraph.Get_yRangeEx(rec);
    const TGraphIsoModeTypes mode = FGraph.Get_yIsoGrid().Mode;
    FIsoMode = mode;
    SetupIsoModeCombo(rec.AxisType, *Combo_yIsoMode);
    Combo_yIsoMode->Items().Set_ItemIndex(Combo_yIsoMode->Items().IndexOfObject(mode));
    const bool on = mode != ism_off;
    Check_yShift->setEnabled(!on);
    NEd_yIso->setVisible(on);
    NEd_yIso->setEnabled(on);
    Label_yIso->setVisible(on);
    FYIsoCaption->setVisible(on);
    ShowIsoEdit(rec, *NEd_yIso);
    SetIsoEditSpin(rec, *NEd_yIso);
    SetIsoLabel(gar_yAxis, rec.xAxisType, rec.AxisType, *Label_yIso);
    const bool polar = !on && !IsAxisDate(rec.AxisType) && FGraph.IsDirectivity();
    Button_YPolar_Full->setVisible(polar);
    Button_YPolar_Part->setVisible(polar);
    Button_yFull->setEnabled(!on);
}

void TForm_ContourRange::RefreshSpins(TGraphAxisTypes aAxis)
{
    TGraphRangeRec rec;
    if (aAxis == gar_yAxis) {
        FGraph.Get_yRangeEx(rec);
        SetRangeSpins(rec, *NEd_yMin, *NEd_yMax, nullptr);
        SetIsoEditSpin(rec, *NEd_yIso);
    } else if (aAxis == gar_zAxis) {
        FGraph.Get_zRangeEx(rec);
        SetRangeSpins(rec, *NEd_zMin, *NEd_zMax, NEd_RenderLevel);
    } else {
        rec = FGraph.Get_xRangeEx();
        SetRangeSpins(rec, *NEd_XMin, *NEd_XMax, nullptr);
    }
}

void TForm_ContourRange::ShowInfoTexts()
{
    const TGraphRangeRec x = FGraph.Get_xRangeEx();
    TGraphRangeRec y, z;
    FGraph.Get_yRangeEx(y);
    FGraph.Get_zRangeEx(z);
    Label_xRange->setText(RangeInfoStrX(x, true));
    Label_yxRange->setText(QStringLiteral("x-") + RangeInfoStrX(x, false));
    Label_yRange->setText(RangeInfoStr(y));
    Label_zRange->setText(RangeInfoStr(z));
    const QString err = ResStr(XGStr::SGridError);
    Label_GridError_xAxis->setText(x.GridError ? err : QString());
    Label_GridError_yAxis->setText(y.GridError ? err : QString());
    Label_GridError_zAxis->setText(z.GridError ? err : QString());
}

// ================================================================ delayed apply

void TForm_ContourRange::Edit_Change(QObject* aSender, TGraphAxisLocTypes aAxis, bool aBySpin)
{
    if (FIsInternal) return;
    auto* w = qobject_cast<QWidget*>(aSender);
    if (w == nullptr || !IsFieldFocused(w)) return;
    Timer_Edit->stop();
    Timer_Edit->start(aBySpin ? ContourRangeSpunDelay : ContourRangeTypedDelay);
    FChangeSender = aSender;
    FChangeBySpin = aBySpin;
    FOnChangeType = aAxis;
}

void TForm_ContourRange::Edit_ReturnPressed(QObject* aSender, TGraphAxisLocTypes aAxis)
{
    Timer_Edit->stop();
    FChangeSender = aSender;
    FChangeBySpin = false;
    FOnChangeType = aAxis;
    ApplyPending();
}

void TForm_ContourRange::Edit_Exit(QObject* aSender)
{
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
    case gal_YAxis: ApplyY(FChangeSender, FChangeBySpin); break;
    case gal_ZAxis: ApplyZ(FChangeSender, FChangeBySpin); break;
    default: ApplyX(FChangeSender, FChangeBySpin); break;
    }
}

void TForm_ContourRange::Update(TGraphAxisTypes aAxis, TGraphRangeTypes aRangeType, bool aWithSiblings)
{
    FGraph.UpdateGraph(TGraphAxisSet{});
    if (aRangeType != grt_None) FGraph.NotifyRangeSet(aRangeType);
    if (aWithSiblings && SiblingBox(aAxis)->isChecked())
        FGraph.NotifyRangeSetForSibling(aAxis == gar_yAxis   ? grt_yAxisRange
                                        : aAxis == gar_zAxis ? grt_zAxisRange
                                                             : grt_xAxisRange);
}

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
    if (IsAxisRatio(aAxisType))
        aStep.Ratio = v;
    else
        aStep.Lin = v;
    return true;
}

void TForm_ContourRange::ApplyX(QObject* aSender, bool aBySpin)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    StatusPane_Err->clear();
    const TGraphRangeRec rec = FGraph.Get_xRangeEx();
    if (aSender == NEd_XMin || aSender == NEd_XMax) {
        TMinMaxRec r = FGraph.Get_xRange();
        if (!ReadRangeEdits(rec.AxisType, FGraph.Get_RangeShifting(gar_xAxis), true, aSender, *NEd_XMin, *NEd_XMax, r))
            return;
        FGraph.Set_xRange(r);
        ShowStepControls(gar_xAxis);
        if (!aBySpin) RefreshSpins(gar_xAxis);
        Update(gar_xAxis, grt_xAxisRange);
        if (FGraph.Get_yIsoGrid().Mode != ism_off) ShowIsoControls();
    } else if (aSender == NEd_xLigShift) {
        double v = 0;
        if (!NEd_xLigShift->GetNumber(v, true)) return;
        FGraph.Set_xLigShift(v);
        Update(gar_xAxis, grt_xAxisRange);
    } else if (aSender == NEd_XStep) {
        TGraphStepRec s = FGraph.Get_xStep();
        if (!ReadContourStepEdit(*NEd_XStep, rec.AxisType, s)) return;
        FGraph.Set_xStep(s);
        RefreshSpins(gar_xAxis);
        Update(gar_xAxis, grt_xAxisRange);
    }
    ShowInfoTexts();
}

void TForm_ContourRange::ApplyY(QObject* aSender, bool aBySpin)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    StatusPane_Err->clear();
    TGraphRangeRec rec;
    FGraph.Get_yRangeEx(rec);
    const bool shifting = FGraph.Get_RangeShifting(gar_yAxis) || FGraph.Get_yIsoGrid().Mode != ism_off;
    if (aSender == NEd_yMin || aSender == NEd_yMax) {
        TMinMaxRec r = FGraph.Get_yRange();
        if (!ReadRangeEdits(rec.AxisType, shifting, true, aSender, *NEd_yMin, *NEd_yMax, r)) return;
        FGraph.Set_yRange(r);
        ShowStepControls(gar_yAxis);
        if (!aBySpin) RefreshSpins(gar_yAxis);
        Update(gar_yAxis, grt_yAxisRange);
    } else if (aSender == DateEdit_yMin || aSender == DateEdit_yMax || aSender == TimeEdit_yMin ||
               aSender == TimeEdit_yMax) {
        TMinMaxRec r = FGraph.Get_yRange();
        const bool ok = aSender == DateEdit_yMin || aSender == DateEdit_yMax
                            ? ReadDateRangeEdits(shifting, aSender, *DateEdit_yMin, *DateEdit_yMax, StatusPane_Err, r)
                            : ReadTimeRangeEdits(shifting, aSender, *TimeEdit_yMin, *TimeEdit_yMax, StatusPane_Err, r);
        if (!ok) {
            ContourShowDateOf(r.min, *DateEdit_yMin, *TimeEdit_yMin);
            ContourShowDateOf(r.max, *DateEdit_yMax, *TimeEdit_yMax);
            return;
        }
        FGraph.Set_yRange(r);
        Update(gar_yAxis, grt_yAxisRange);
    } else if (aSender == NEd_yIso) {
        if (FGraph.Get_yIsoGrid().Mode == ism_off) return;
        TIsoGridRec iso = FGraph.Get_yIsoGrid();
        if (!ReadIsoEdit(rec, *NEd_yIso, true, iso)) return;
        FGraph.Set_yIsoGrid(iso);
        ShowStepControls(gar_yAxis);
        RefreshSpins(gar_yAxis);
        Update(gar_yAxis, grt_yAxisRange);
        FillYEdits();
    } else if (aSender == NEd_yLigShift) {
        double v = 0;
        if (!NEd_yLigShift->GetNumber(v, true)) return;
        FGraph.Set_yLigShift(v);
        Update(gar_yAxis, grt_yAxisRange);
    } else if (aSender == NEd_yStep) {
        TGraphStepRec s = FGraph.Get_yStep();
        if (!ReadContourStepEdit(*NEd_yStep, rec.AxisType, s)) return;
        FGraph.Set_yStep(s);
        RefreshSpins(gar_yAxis);
        Update(gar_yAxis, grt_yAxisRange);
    }
    ShowInfoTexts();
}

void TForm_ContourRange::ApplyZ(QObject* aSender, bool aBySpin)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    StatusPane_Err->clear();
    TGraphRangeRec rec;
    FGraph.Get_zRangeEx(rec);
    if (aSender == NEd_zMin || aSender == NEd_zMax) {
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
        level.Value = level.RenderLevelType == crl_BelowRelValue ? std::fabs(v) : v;
        FGraph.Set_zContourRenderLevel(level);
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
        FGraph.AutoRange_yAxis(GetMaxTypeEx(FGraph.Get_yAxisType(), btReal, FGraph.Get_yIsoGrid().Mode,
                                            FGraph.Get_RangeShifting(gar_yAxis), aButton));
        Update(gar_yAxis, grt_yAxisRange);
        FillYEdits();
    } else if (aAxis == gar_zAxis) {
        const bool shifting = FGraph.Get_RangeShifting(gar_zAxis);
        FGraph.AutoRange_zAxis(aButton < 0 ? GetMaxTypeEx(FGraph.Get_zAxisType(), FGraph.Get_zBodeType(), ism_off,
                                                          shifting, aButton)
                                           : GetMaxType(shifting, aButton));
        Update(gar_zAxis, grt_zAxisAuto);
        FillZEdits();
    } else {
        FGraph.AutoRange_xAxis(GetMaxType(FGraph.Get_RangeShifting(gar_xAxis), aButton));
        Update(gar_xAxis, grt_xAxisRange);
        FillXEdits();
        ShowIsoControls();
    }
    ShowInfoTexts();
}

void TForm_ContourRange::Undo(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    if (aAxis == gar_yAxis) {
        FGraph.ResetRange_yAxis();
        Update(aAxis, grt_yAxisRange);
        FillYEdits();
    } else if (aAxis == gar_zAxis) {
        FGraph.ResetRange_zAxis();
        Update(aAxis, grt_zAxisRange);
        FillZEdits();
    } else {
        FGraph.ResetRange_xAxis();
        Update(aAxis, grt_xAxisRange);
        FillXEdits();
    }
    ShowInfoTexts();
}

void TForm_ContourRange::Shift_Click(TGraphAxisTypes aAxis, bool aOn)
{
    if (FIsInternal) return;
    FGraph.Set_RangeShifting(aAxis, aOn);
}

void TForm_ContourRange::Rounding_Change(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    TKTCustomComboBox* combo = aAxis == gar_yAxis   ? Combo_yRoundingMode
                               : aAxis == gar_zAxis ? Combo_zRoundingMode
                                                    : Combo_xRoundingMode;
    const int32_t i = combo->Items().Get_ItemIndex();
    if (i < 0) return;
    TGraphStepRec s = StepOf(aAxis);
    s.RoundingMode = static_cast<TRoundingModeTypes>(combo->Items().Object(i));
    StoreStep(aAxis, s);
    ShowStepControls(aAxis);
    Update(aAxis, aAxis == gar_yAxis ? grt_yAxisRange : aAxis == gar_zAxis ? grt_zAxisRange : grt_xAxisRange);
    ShowInfoTexts();
}

void TForm_ContourRange::StepLog_Change(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    TKTCustomComboBox* combo = aAxis == gar_yAxis ? Combo_yStepLog : aAxis == gar_zAxis ? Combo_zStepLog : Combo_XStepLog;
    const TAxisTypes type = aAxis == gar_yAxis   ? FGraph.Get_yAxisType()
                            : aAxis == gar_zAxis ? FGraph.Get_zAxisType()
                                                 : FGraph.Get_xAxisType();
    TGraphStepRec s = StepOf(aAxis);
    SetStepLogType(type, StepLogTypeComboValue(combo->Items()), s);
    StoreStep(aAxis, s);
    Update(aAxis, aAxis == gar_yAxis ? grt_yAxisRange : aAxis == gar_zAxis ? grt_zAxisRange : grt_xAxisRange);
    ShowInfoTexts();
}

void TForm_ContourRange::XAxisType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    FGraph.Set_xAxisType(AxisTypeComboValue(Combo_XAxisType->Items()));
    Update(gar_xAxis, grt_xAxisRange);
    FillXEdits();
    ShowIsoControls();
    ShowInfoTexts();
}

void TForm_ContourRange::YAxisType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    FGraph.Set_yAxisType(AxisTypeComboValue(Combo_yAxisType->Items()));
    if (!Check_IsPeriodic->isHidden()) {
        Check_IsPeriodic->setChecked(FGraph.Get_IsPeriodic());
        Check_IsPeriodic->setEnabled(FGraph.Get_yAxisType() == dat_lin);
    }
    FGraph.UpdateGraph(TGraphAxisSet{});
    if (Check_LockSibling_YAxis->isChecked()) FGraph.NotifyRangeSetForSibling(grt_yAxisRange);
    FillYEdits();
    ShowInfoTexts();
}

void TForm_ContourRange::ZBodeType_Change()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    const TBodeTypes bt = BodeTypeComboValue(Combo_zBodeType->Items());
    FGraph.Set_zBodeType(bt);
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
    FillYEdits();
    ShowInfoTexts();
}

void TForm_ContourRange::IsoMode_Change()
{
    if (FIsInternal) return;
    const int32_t i = Combo_yIsoMode->Items().Get_ItemIndex();
    if (i < 0) return;
    const auto mode = static_cast<TGraphIsoModeTypes>(Combo_yIsoMode->Items().Object(i));
    if (FIsoMode == ism_off && mode != ism_off && FGraph.StyleGrid().SizingType == gsz_AspectRatio) {
        const int32_t answer =
            MsgDlgYesNoCancel(ResStr(ContRangeStr::SIsoAskWindowSizing) + QLatin1Char('\n') + ResStr(ContRangeStr::SIsoAskSwitch));
        if (answer == mrCancel) {
            TContourRangeInternalGuard guard(FIsInternal);
            Combo_yIsoMode->Items().Set_ItemIndex(Combo_yIsoMode->Items().IndexOfObject(FIsoMode));
            return;
        }
        if (answer == mrYes) FGraph.Set_SizingType_Window();
    }
    TContourRangeInternalGuard guard(FIsInternal);
    TIsoGridRec iso = FGraph.Get_yIsoGrid();
    iso.Mode = mode;
    FGraph.Set_yIsoGrid(iso);
    Update(gar_yAxis, grt_yAxisRange, false);
    FillYEdits();
    ShowInfoTexts();
}

void TForm_ContourRange::Periodic_Click()
{
    if (FIsInternal) return;
    TContourRangeInternalGuard guard(FIsInternal);
    const bool wanted = Check_IsPeriodic->isChecked();
    FGraph.Set_IsPeriodic(wanted);
    if (wanted && !FGraph.Get_IsPeriodic()) {
        MsgDlgError(ResStr(ContRangeStr::SPeriodicRefused));
        Check_IsPeriodic->setChecked(false);
        return;
    }
    FillYEdits();
    Update(gar_yAxis, grt_yAxisRange);
    ShowInfoTexts();
}

QCheckBox* TForm_ContourRange::SiblingBox(TGraphAxisTypes aAxis) const
{
    return aAxis == gar_yAxis   ? Check_LockSibling_YAxis
           : aAxis == gar_zAxis ? Check_LockSibling_ZAxis
                                : Check_LockSibling_XAxis;
}

void TForm_ContourRange::Sibling_Click(TGraphAxisTypes aAxis)
{
    if (FIsInternal) return;
    const int page = aAxis == gar_yAxis ? 1 : aAxis == gar_zAxis ? 2 : 0;
    if (PageControl->currentIndex() != page) return;
    QCheckBox* box = SiblingBox(aAxis);
    ContourRangeSiblingFlag(aAxis) = box->isChecked();
    if (box->isChecked())
        FGraph.NotifyRangeSetForSibling(aAxis == gar_yAxis   ? grt_yAxisRange
                                        : aAxis == gar_zAxis ? grt_zAxisRange
                                                             : grt_xAxisRange);
}

void TForm_ContourRange::Layout_Click()
{
    const int page = PageControl->currentIndex();
    FForm_Layout->RangeDialog_Show(page == 1 ? gar_yAxis : page == 2 ? gar_zAxis : gar_xAxis);
}

bool TForm_ContourRange::eventFilter(QObject* aWatched, QEvent* aEvent)
{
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
    TGraphMarkerDialogs& d = GraphMarkerDialogs();
    // each hook answers for colour-map graphs and hands any other graph to
    // the dialog installed before
    ChainGraphDialog(d.Range, &ShowContourRangeForm);
    ChainGraphDialog(d.Layout, &ShowContourLayoutForm);
    ChainGraphDialog(d.EditLegends, &ShowContourLegendsForm);
    ChainGraphDialog(d.GraphProperty, &ShowContourPropertyForm);
}
