/*
 * Builds and drives the range dialog of a curve graph, with a page for the x axis or the polar
 * type and one for each ordinate. The graph holds the values: a handler writes the user's change
 * to it, reports it through Notify_RangeSet and then refreshes the controls from what the graph
 * returns. Number fields take a detour over a timer, so that half-typed values are not applied,
 * while combos, boxes and buttons act at once. FIsInternal mutes the handlers while the program
 * fills controls. It is set in the constructor and cleared in Form_Show, so Form_Show has to run
 * before the dialog reacts to anything.
 */
#include "XG_Curves_Range_Form.h"

#include "WI_Ctrls_ComboWidgets.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Curves_Layout_Form.h"
#include "XG_Graph_Axis.h"
#include "XG_Graph_Axis_Utils.h"
#include "XG_Graph_Curves.h"
#include "XG_RangeForm_Utils.h"
#include "XG_RangeForm_UtilsWidgets.h"

#include "Platform/MsgBox.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

namespace CurvesRangeStr {
inline constexpr const char* SCaption = "Graph range";
inline constexpr const char* SPageX = "x-axis";
inline constexpr const char* SPagePolar = "Polar";
inline constexpr const char* SPageZL = "zL-axis";
inline constexpr const char* SPageZR = "zR-axis";
inline constexpr const char* SMin = "Min";
inline constexpr const char* SMax = "Max";
inline constexpr const char* SUnits = "Units:";
inline constexpr const char* SShiftRange = "Shift range";
inline constexpr const char* SLigCenter = "Lig center";
inline constexpr const char* SAxisType = "Axis type";
inline constexpr const char* SBodeType = "Bode type";
inline constexpr const char* SUndoHint = "Previous range";
inline constexpr const char* SMaximizing = "Maximizing";
inline constexpr const char* SFull = "&Full";
inline constexpr const char* SMinButton = "&Min";
inline constexpr const char* SMaxButton = "Ma&x";
inline constexpr const char* SStepSize = "Step size";
inline constexpr const char* SRoundingMode = "Rounding mode";
// The position in this list is the rounding mode itself: the combo index is cast to
// TRoundingModeTypes and back, so the texts must keep the order of that enum.
inline constexpr const char* SRoundingModes[] = {"Auto", "Headroom", "On value"};
inline constexpr const char* SPolarFull = "&Full   (-180 ... 180 deg)";
inline constexpr const char* SPolarSemiHi = "&1. Semi  (-90 ... +90 deg)";
inline constexpr const char* SPolarSemiLo = "&2. Semi  (+90 ... -90 deg)";
inline constexpr const char* SLockBoth = "&Lock both z-axis";
inline constexpr const char* SIsoGrid = "Iso-grid";
inline constexpr const char* SShowRange = "&Show range";
inline constexpr const char* SLayout = "&Layout...";
inline constexpr const char* SClose = "Close";
inline constexpr const char* SHelp = "&Help";
inline constexpr const char* SIsoSizing =
    "An isometric grid works best together with \"Sizing=To Window\" as can be set in the Layout-Dialog. \n"
    "Do you want to switch to Window-Sizing?";
} // namespace CurvesRangeStr

constexpr int32_t CurvesRangeHelpContext = 1470;
constexpr int CurvesRangeTypedDelay = 1000; // ms after the last key stroke
constexpr int CurvesRangeSpunDelay = 500;   // ms after the last spin click

/// Sets the dialog's "filling its controls" flag for a scope and restores it.
class TCurvesRangeInternal
{
public:
    explicit TCurvesRangeInternal(bool& aFlag) : FFlag(aFlag), FOld(aFlag) { FFlag = true; }
    // The old value comes back, not false, because scopes nest: Apply_zEdits holds one while
    // Notify_RangeSet may reach Update_Edits, which opens another. With a plain false the inner
    // scope would wake the handlers in the middle of the outer one.
    ~TCurvesRangeInternal() { FFlag = FOld; }
    TCurvesRangeInternal(const TCurvesRangeInternal&) = delete;
    TCurvesRangeInternal& operator=(const TCurvesRangeInternal&) = delete;

private:
    bool& FFlag;
    bool FOld;
};

// Packs axis types into a bit mask, one bit per enum value: types with the values 0 and 3 give 1 |
// 8 = 9. The values must stay below 32, the width of the mask.
uint32_t CurvesRangeAxisSet(std::initializer_list<TAxisTypes> aTypes)
{
    uint32_t set = 0;
    for (TAxisTypes t : aTypes) set |= 1u << t;
    return set;
}

/// A number field of the dialog: 6 decimals, values of +-1e15, reporting
/// into the error line.
TKTNEdit* CurvesRangeEdit(QWidget* aParent, const QString& aName, QLabel* aErrPane)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(aName);
    e->SetAA_Decimals(6);
    e->SetAA_Units(ut_SCI);
    e->Set_Range(-1e15, 1e15);
    e->Set_ErrMsgPanel(aErrPane);
    e->setMinimumWidth(120);
    return e;
}

TKTCustomComboBox* CurvesRangeCombo(QWidget* aParent, const TKTCustomComboBox::TDrawItem& aDraw)
{
    auto* c = new TKTCustomComboBox(aParent);
    // The iso-grid combos pass an empty function and keep the control's own drawing.
    if (aDraw) c->Set_DrawItem(aDraw);
    c->setMinimumWidth(120);
    return c;
}

QComboBox* CurvesRangeRoundingCombo(QWidget* aParent)
{
    auto* c = new QComboBox(aParent);
    for (const char* m : CurvesRangeStr::SRoundingModes) c->addItem(ResStr(m));
    return c;
}

QLabel* CurvesRangeInfoLabel(QWidget* aParent)
{
    auto* l = new QLabel(aParent);
    l->setStyleSheet(QStringLiteral("QLabel { color: #003c78; }"));
    // Room for two lines of text plus 2 pixels, so the page does not jump when the text is cleared
    // or gets shorter. A font height of 16 gives 34 pixels.
    l->setMinimumHeight(2 * l->fontMetrics().height() + 2);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

QPushButton* CurvesRangeUndoButton(QWidget* aParent)
{
    auto* b = new QPushButton(QString(QChar(0x21B6)), aParent);
    b->setToolTip(ResStr(CurvesRangeStr::SUndoHint));
    // The width follows the font: a height of 16 gives 2 * 16 + 8 = 40 pixels.
    b->setFixedWidth(b->fontMetrics().height() * 2 + 8);
    b->setAutoDefault(false);
    return b;
}

/// The picture of a polar type: the part of the circle it shows.
QIcon CurvesRangePolarIcon(TGraphPolarTypes aType)
{
    QPixmap pm(36, 36);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(200, 220, 245));
    // A circle of 30 pixels centred on (18, 18) in the 36-pixel picture; the red line below runs
    // from that centre straight up to the rim at (18, 3).
    const QRectF r(3, 3, 30, 30);
    switch (aType) {
    case dpt_Full: p.drawEllipse(r); break;
    // Qt counts pie angles in sixteenths of a degree, counter-clockwise from three o'clock. Start
    // 0 with a span of 2880 is the upper half; starting at 2880 with the same span gives the lower
    // half.
    case dpt_SemiHi: p.drawPie(r, 0, 180 * 16); break;
    case dpt_SemiLo: p.drawPie(r, 180 * 16, 180 * 16); break;
    }
    p.setPen(QPen(QColor(160, 0, 0), 1.5));
    p.drawLine(QPointF(18, 18), QPointF(18, 3));
    return QIcon(pm);
}

} // namespace

// ================================================================ building

TForm_CurvesRange::TForm_CurvesRange(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph)
{
    // Stays set until Form_Show. The combos are connected while the pages are built and filled
    // only afterwards, so without the flag each index set below would run its handler and change
    // the graph.
    FIsInternal = true;
    setWindowTitle(ResStr(CurvesRangeStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(CurvesRangeHelpContext);

    // Has to exist before the pages are built, because CurvesRangeEdit gives this label to each
    // number field as its error panel.
    StatusPane_Err = new QLabel(this);
    StatusPane_Err->setObjectName(QStringLiteral("StatusPane_Err"));
    StatusPane_Err->setFrameShape(QFrame::StyledPanel);
    StatusPane_Err->setFrameShadow(QFrame::Sunken);
    StatusPane_Err->setMinimumHeight(fontMetrics().height() + 8);
    StatusPane_Err->setStyleSheet(QStringLiteral("QLabel { color: #b00000; padding: 1px 4px; }"));

    PageControl = new QTabWidget(this);
    BuildXPage();
    BuildPolarPage();
    // Both ordinate pages run through the same methods. What differs is kept in these values: the
    // axis, the location that routes a timed edit, and the two kinds reported for a set range and
    // for an automatic one.
    zL.Axis = gar_zLAxis, zL.Loc = gal_ZLAxis, zL.RangeKind = grt_zLAxisRange, zL.AutoKind = grt_zLAxisAuto;
    zR.Axis = gar_zRAxis, zR.Loc = gal_ZRAxis, zR.RangeKind = grt_zRAxisRange, zR.AutoKind = grt_zRAxisAuto;
    BuildOrdiPage(zL, CurvesRangeStr::SPageZL, CurvesRangeStr::SLockBoth);
    BuildOrdiPage(zR, CurvesRangeStr::SPageZR, CurvesRangeStr::SLockBoth);

    Button_Layout = new QPushButton(ResStr(CurvesRangeStr::SLayout), this);
    Button_Close = new QPushButton(ResStr(CurvesRangeStr::SClose), this);
    Button_Help = new QPushButton(ResStr(CurvesRangeStr::SHelp), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Layout);
    buttons->addStretch();
    buttons->addWidget(Button_Close);
    buttons->addWidget(Button_Help);
    // QDialog would otherwise let Return press one of the buttons, while Return in a number field
    // has to apply the number.
    for (QPushButton* b : {Button_Layout, Button_Close, Button_Help}) b->setAutoDefault(false);

    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl);
    main->addLayout(buttons);
    main->addWidget(StatusPane_Err);

    Timer_Edit = new QTimer(this);
    // One run per start: each further change in a field restarts it, see NEd_Change.
    Timer_Edit->setSingleShot(true);
    connect(Timer_Edit, &QTimer::timeout, this, [this] { Timer_EditTimer(); });
    connect(Button_Layout, &QPushButton::clicked, this, [this] { Button_Layout_Click(); });
    connect(Button_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });

    // ---------------------------------------------------------------- filling
    if (aGraphAxisType == gar_zAxis) aGraphAxisType = gar_zLAxis;
    // The general z axis was mapped to the left ordinate just above, so neither the layout dialog
    // nor the choice of the first page has to deal with gar_zAxis. The dialog is deleted in the
    // destructor.
    FForm_Layout = new TForm_CurvesLayout(FGraph, aGraphAxisType, this, this);
    // Read once here and not refreshed by the methods below, which use the flags to skip an
    // ordinate without values.
    zL.HasValues = FGraph.HasValuesLeft(false);
    zR.HasValues = FGraph.HasValuesRight(false);
    const TGraphRangeRec x = FGraph.Get_xRangeEx();

    if (FGraph.IsCartesian()) {
        PageControl->setTabVisible(PageControl->indexOf(TabSheet_Polar), false);
        Check_XShift->setChecked(x.IsShifting);
        // The complement has all 32 bits set except those two types, so it is cut to the types
        // that exist. With a count of 12, for example, the mask is 4096 - 1 = 4095, the bits 0 to
        // 11. The count must stay below 32 for the shift to be valid.
        SetupAxisTypeCombo(~CurvesRangeAxisSet({dat_liz, dat_Date}) & ((1u << AxisTypeCount) - 1),
                           Combo_XAxisType->Items());
        SelectAxisTypeCombo(FGraph.Get_xAxisType(), Combo_XAxisType->Items());
        // Must come before Update_xStepCtrls, which takes the rounding mode from this combo to
        // decide whether the step can be edited.
        Combo_xRoundingMode->setCurrentIndex(int(x.Step.RoundingMode));
        Update_xLigShift();
        Update_xStepCtrls();
        Update_xEdits();
        // A graph that allows nothing but a linear x axis offers no choice of type.
        Combo_XAxisType->setVisible(!FGraph.Get_xLinOnly());
        Label_XAxisType->setVisible(!FGraph.Get_xLinOnly());
    } else if (FGraph.IsPolar()) {
        PageControl->setTabVisible(PageControl->indexOf(TabSheet_XAxis), false);
        // There is no iso grid in a polar graph. The combo hidden here stays hidden, and
        // IsoMode_Click checks for that; the other iso controls are kept hidden by Update_IsoMode,
        // which tests for polar again.
        for (TCurvesRangeOrdiPage* p : {&zL, &zR})
            for (QWidget* w : std::initializer_list<QWidget*>{p->Combo_IsoMode, p->Label_IsoMode, p->NEd_Iso,
                                                              p->Label_Iso, p->Label_xRange})
                w->setVisible(false);
        const TGraphPolarTypes polar = FGraph.Get_PolarType();
        (polar == dpt_SemiHi   ? RadioButton_PolarSemiHi
         : polar == dpt_SemiLo ? RadioButton_PolarSemiLo
                               : RadioButton_PolarFull)
            ->setChecked(true);
    }
    Update_LockChecks();
    InitOrdiPage(zL);
    InitOrdiPage(zR);
    Update_RangeInfos();

    // the first page
    const auto focusMin = [](TKTNEdit* e) {
        // A disabled field cannot take the focus, so it is then left where Qt puts it.
        if (e->isEnabled()) e->setFocus();
    };
    if (aGraphAxisType == gar_zLAxis) {
        PageControl->setCurrentWidget(zL.Sheet);
        focusMin(zL.NEd_Min);
    } else if (aGraphAxisType == gar_zRAxis) {
        PageControl->setCurrentWidget(zR.Sheet);
        focusMin(zR.NEd_Min);
    } else if (FGraph.IsPolar()) {
        PageControl->setCurrentWidget(TabSheet_Polar);
        RadioButton_PolarFull->setFocus();
    } else {
        PageControl->setCurrentWidget(TabSheet_XAxis);
        focusMin(NEd_XMin);
    }
}

TForm_CurvesRange::~TForm_CurvesRange()
{
    // the owned layout dialog goes first, while this dialog is whole
    delete FForm_Layout;
    FForm_Layout = nullptr;
}

void TForm_CurvesRange::BuildXPage()
{
    TabSheet_XAxis = new QWidget;
    PageControl->addTab(TabSheet_XAxis, ResStr(CurvesRangeStr::SPageX));
    auto* grid = new QGridLayout(TabSheet_XAxis);
    NEd_XMin = CurvesRangeEdit(TabSheet_XAxis, QStringLiteral("NEd_XMin"), StatusPane_Err);
    NEd_XMax = CurvesRangeEdit(TabSheet_XAxis, QStringLiteral("NEd_XMax"), StatusPane_Err);
    Label_XUnits = new QLabel(TabSheet_XAxis);
    NEd_XMin->SetAA_UnitLabel(Label_XUnits);
    grid->addWidget(new QLabel(ResStr(CurvesRangeStr::SMin), TabSheet_XAxis), 0, 0);
    grid->addWidget(NEd_XMin, 0, 1);
    grid->addWidget(new QLabel(ResStr(CurvesRangeStr::SMax), TabSheet_XAxis), 1, 0);
    grid->addWidget(NEd_XMax, 1, 1);
    auto* units = new QHBoxLayout;
    units->addWidget(new QLabel(ResStr(CurvesRangeStr::SUnits), TabSheet_XAxis));
    units->addWidget(Label_XUnits, 1);
    grid->addLayout(units, 2, 1);
    Check_XShift = new QCheckBox(ResStr(CurvesRangeStr::SShiftRange), TabSheet_XAxis);
    grid->addWidget(Check_XShift, 3, 1);
    Label_xLigShift = new QLabel(ResStr(CurvesRangeStr::SLigCenter), TabSheet_XAxis);
    NEd_xLigShift = CurvesRangeEdit(TabSheet_XAxis, QStringLiteral("NEd_xLigShift"), StatusPane_Err);
    grid->addWidget(Label_xLigShift, 4, 0);
    grid->addWidget(NEd_xLigShift, 4, 1);
    Label_XAxisType = new QLabel(ResStr(CurvesRangeStr::SAxisType), TabSheet_XAxis);
    Combo_XAxisType = CurvesRangeCombo(TabSheet_XAxis, DrawAxisTypeComboItem);
    grid->addWidget(Label_XAxisType, 5, 0);
    grid->addWidget(Combo_XAxisType, 5, 1);
    Label_xRange = CurvesRangeInfoLabel(TabSheet_XAxis);
    Button_xUndo = CurvesRangeUndoButton(TabSheet_XAxis);
    grid->addWidget(Label_xRange, 6, 1);
    grid->addWidget(Button_xUndo, 6, 0, Qt::AlignTop);

    auto* group = new QGroupBox(ResStr(CurvesRangeStr::SMaximizing), TabSheet_XAxis);
    auto* g = new QGridLayout(group);
    Button_xFull = new QPushButton(ResStr(CurvesRangeStr::SFull), group);
    Button_xMin = new QPushButton(ResStr(CurvesRangeStr::SMinButton), group);
    Button_xMax = new QPushButton(ResStr(CurvesRangeStr::SMaxButton), group);
    auto* maxRow = new QHBoxLayout;
    for (QPushButton* b : {Button_xFull, Button_xMin, Button_xMax}) {
        b->setAutoDefault(false);
        maxRow->addWidget(b);
    }
    g->addLayout(maxRow, 0, 0, 1, 2);
    Label_XStep = new QLabel(ResStr(CurvesRangeStr::SStepSize), group);
    NEd_XStep = CurvesRangeEdit(group, QStringLiteral("NEd_XStep"), StatusPane_Err);
    Combo_XStepLog = CurvesRangeCombo(group, DrawStepLogTypeComboItem);
    g->addWidget(Label_XStep, 1, 0);
    g->addWidget(NEd_XStep, 1, 1);
    g->addWidget(Combo_XStepLog, 1, 1); // in the place of the step edit
    Combo_xRoundingMode = CurvesRangeRoundingCombo(group);
    g->addWidget(new QLabel(ResStr(CurvesRangeStr::SRoundingMode), group), 2, 0);
    g->addWidget(Combo_xRoundingMode, 2, 1);
    Label_GridError_xAxis = new QLabel(group);
    Label_GridError_xAxis->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    g->addWidget(Label_GridError_xAxis, 3, 0, 1, 2);
    grid->addWidget(group, 0, 2, 7, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(7, 1);

    for (TKTNEdit* e : {NEd_XMin, NEd_XMax, NEd_xLigShift, NEd_XStep}) {
        // Each field reports itself along with its axis location. The pair is what Timer_EditTimer
        // later uses to find the page and the value to apply.
        e->AA_OnChangeEx = [this, e](void*, bool bySpin) { NEd_Change(gal_XAxis, e, bySpin); };
        e->AA_OnReturnPressed = [this, e](TKTCustomEdit*) { NEd_ReturnPressed(gal_XAxis, e); };
        // The filter lets eventFilter notice when the field is left, so a pending value is applied
        // without waiting for the timer.
        e->installEventFilter(this);
    }
    connect(Check_XShift, &QCheckBox::clicked, this, [this] {
        // The clicked signal comes from the user and not from setChecked, so filling the box does
        // not get here. Only the shifting flag is stored; no range changes, and so nothing is
        // reported.
        if (!FIsInternal) FGraph.Set_RangeShifting(gar_xAxis, Check_XShift->isChecked());
    });
    for (QPushButton* b : {Button_xFull, Button_xMin, Button_xMax})
        connect(b, &QPushButton::clicked, this, [this, b] { Button_XMax_Click(b); });
    connect(Button_xUndo, &QPushButton::clicked, this, [this] { Button_XUndo_Click(); });
    connect(Combo_xRoundingMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { Combo_xRoundingMode_Click(); });
    connect(Combo_XStepLog, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Combo_XStepLog_Change(); });
    connect(Combo_XAxisType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { xAxisType_Click(); });
}

void TForm_CurvesRange::BuildPolarPage()
{
    TabSheet_Polar = new QWidget;
    PageControl->addTab(TabSheet_Polar, ResStr(CurvesRangeStr::SPagePolar));
    auto* l = new QVBoxLayout(TabSheet_Polar);
    RadioButton_PolarFull = new QRadioButton(ResStr(CurvesRangeStr::SPolarFull), TabSheet_Polar);
    RadioButton_PolarSemiHi = new QRadioButton(ResStr(CurvesRangeStr::SPolarSemiHi), TabSheet_Polar);
    RadioButton_PolarSemiLo = new QRadioButton(ResStr(CurvesRangeStr::SPolarSemiLo), TabSheet_Polar);
    const std::pair<QRadioButton*, TGraphPolarTypes> radios[] = {
        {RadioButton_PolarFull, dpt_Full}, {RadioButton_PolarSemiHi, dpt_SemiHi}, {RadioButton_PolarSemiLo, dpt_SemiLo}};
    for (const auto& radio : radios) {
        QRadioButton* r = radio.first;
        r->setIcon(CurvesRangePolarIcon(radio.second));
        r->setIconSize(QSize(36, 36));
        l->addWidget(r);
        connect(r, &QRadioButton::clicked, this, [this, r] { RadioButton_Polar_Click(r); });
    }
    l->addStretch();
}

// Builds one ordinate page into P and connects its controls. The handlers keep a pointer to P, so
// P must be the member zL or zR and never a temporary. Which side it is gets decided by its
// address: whatever is not zL counts as the right ordinate, here and in the methods below.
void TForm_CurvesRange::BuildOrdiPage(TCurvesRangeOrdiPage& P, const char* aCaption, const char* aLockCaption)
{
    const QString side = &P == &zL ? QStringLiteral("zL") : QStringLiteral("zR");
    P.Sheet = new QWidget;
    PageControl->addTab(P.Sheet, ResStr(aCaption));
    QWidget* s = P.Sheet;
    auto* grid = new QGridLayout(s);
    P.Combo_BodeType = CurvesRangeCombo(s, DrawBodeTypeComboItem);
    P.Combo_BodeType->view()->setMinimumWidth(150);
    grid->addWidget(new QLabel(ResStr(CurvesRangeStr::SBodeType), s), 0, 0);
    grid->addWidget(P.Combo_BodeType, 0, 1);
    // The side goes into the object name, as in NEd_zLMin and NEd_zRMin, which keeps the fields of
    // the two pages apart.
    P.NEd_Min = CurvesRangeEdit(s, QStringLiteral("NEd_%1Min").arg(side), StatusPane_Err);
    P.NEd_Max = CurvesRangeEdit(s, QStringLiteral("NEd_%1Max").arg(side), StatusPane_Err);
    P.Label_Units = new QLabel(s);
    P.NEd_Min->SetAA_UnitLabel(P.Label_Units);
    grid->addWidget(new QLabel(ResStr(CurvesRangeStr::SMin), s), 1, 0);
    grid->addWidget(P.NEd_Min, 1, 1);
    grid->addWidget(new QLabel(ResStr(CurvesRangeStr::SMax), s), 2, 0);
    grid->addWidget(P.NEd_Max, 2, 1);
    auto* units = new QHBoxLayout;
    units->addWidget(new QLabel(ResStr(CurvesRangeStr::SUnits), s));
    units->addWidget(P.Label_Units, 1);
    grid->addLayout(units, 3, 1);
    P.Check_Lock = new QCheckBox(ResStr(aLockCaption), s);
    grid->addWidget(P.Check_Lock, 4, 1);
    P.Combo_AxisType = CurvesRangeCombo(s, DrawAxisTypeComboItem);
    grid->addWidget(new QLabel(ResStr(CurvesRangeStr::SAxisType), s), 5, 0);
    grid->addWidget(P.Combo_AxisType, 5, 1);
    P.Label_IsoMode = new QLabel(ResStr(CurvesRangeStr::SIsoGrid), s);
    P.Combo_IsoMode = CurvesRangeCombo(s, {});
    grid->addWidget(P.Label_IsoMode, 6, 0);
    grid->addWidget(P.Combo_IsoMode, 6, 1);
    P.Label_xRange = new QLabel(s);
    P.Label_xRange->setStyleSheet(QStringLiteral("QLabel { color: #505050; }"));
    P.Label_Iso = new QLabel(s);
    P.NEd_Iso = CurvesRangeEdit(s, QStringLiteral("NEd_%1Iso").arg(side), StatusPane_Err);
    grid->addWidget(P.Label_xRange, 7, 1);
    grid->addWidget(P.Label_Iso, 8, 0);
    grid->addWidget(P.NEd_Iso, 8, 1);
    P.Check_Shift = new QCheckBox(ResStr(CurvesRangeStr::SShiftRange), s);
    P.Check_DefaultActive = new QCheckBox(ResStr(CurvesRangeStr::SShowRange), s);
    grid->addWidget(P.Check_Shift, 9, 1);
    grid->addWidget(P.Check_DefaultActive, 10, 1);
    P.Label_Range = CurvesRangeInfoLabel(s);
    P.Button_Undo = CurvesRangeUndoButton(s);
    grid->addWidget(P.Button_Undo, 11, 0, Qt::AlignTop);
    grid->addWidget(P.Label_Range, 11, 1);

    auto* group = new QGroupBox(ResStr(CurvesRangeStr::SMaximizing), s);
    auto* g = new QGridLayout(group);
    P.Button_Full0 = new QPushButton(ResStr(CurvesRangeStr::SFull), group);
    P.Button_Min = new QPushButton(ResStr(CurvesRangeStr::SMinButton), group);
    P.Button_Max = new QPushButton(ResStr(CurvesRangeStr::SMaxButton), group);
    // Has no caption yet: Update_FullButtons sets one that fits the axis and Bode type, or hides
    // the button.
    P.Button_Full1 = new QPushButton(group);
    auto* maxRow = new QGridLayout;
    maxRow->addWidget(P.Button_Full0, 0, 0);
    maxRow->addWidget(P.Button_Min, 0, 1);
    maxRow->addWidget(P.Button_Max, 0, 2);
    maxRow->addWidget(P.Button_Full1, 1, 0);
    for (QPushButton* b : {P.Button_Full0, P.Button_Min, P.Button_Max, P.Button_Full1}) b->setAutoDefault(false);
    g->addLayout(maxRow, 0, 0, 1, 2);
    P.Label_Step = new QLabel(ResStr(CurvesRangeStr::SStepSize), group);
    P.NEd_Step = CurvesRangeEdit(group, QStringLiteral("NEd_%1Step").arg(side), StatusPane_Err);
    P.Combo_StepLog = CurvesRangeCombo(group, DrawStepLogTypeComboItem);
    g->addWidget(P.Label_Step, 1, 0);
    g->addWidget(P.NEd_Step, 1, 1);
    g->addWidget(P.Combo_StepLog, 1, 1); // in the place of the step edit
    P.Combo_RoundingMode = CurvesRangeRoundingCombo(group);
    g->addWidget(new QLabel(ResStr(CurvesRangeStr::SRoundingMode), group), 2, 0);
    g->addWidget(P.Combo_RoundingMode, 2, 1);
    P.Label_GridError = new QLabel(group);
    P.Label_GridError->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    g->addWidget(P.Label_GridError, 3, 0, 1, 2);
    grid->addWidget(group, 0, 2, 12, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(12, 1);

    TCurvesRangeOrdiPage* p = &P;
    for (TKTNEdit* e : {P.NEd_Min, P.NEd_Max, P.NEd_Iso, P.NEd_Step}) {
        e->AA_OnChangeEx = [this, p, e](void*, bool bySpin) { NEd_Change(p->Loc, e, bySpin); };
        e->AA_OnReturnPressed = [this, p, e](TKTCustomEdit*) { NEd_ReturnPressed(p->Loc, e); };
        e->installEventFilter(this);
    }
    connect(P.Combo_BodeType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, p] { BodeType_Click(*p); });
    connect(P.Combo_AxisType, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, p] { AxisType_Click(*p); });
    connect(P.Combo_StepLog, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, p] { StepLog_Change(*p); });
    connect(P.Combo_RoundingMode, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this, p] { RoundingMode_Click(*p); });
    connect(P.Combo_IsoMode, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, p] { IsoMode_Click(*p); });
    connect(P.Check_Shift, &QCheckBox::clicked, this, [this, p] { Shift_Click(*p); });
    connect(P.Check_DefaultActive, &QCheckBox::clicked, this, [this, p] { DefaultActive_Click(*p); });
    connect(P.Check_Lock, &QCheckBox::clicked, this, [this, p] { Lock_Click(*p); });
    connect(P.Button_Undo, &QPushButton::clicked, this, [this, p] { Undo_Click(*p); });
    for (QPushButton* b : {P.Button_Full0, P.Button_Min, P.Button_Max, P.Button_Full1})
        connect(b, &QPushButton::clicked, this, [this, p, b] { Max_Click(*p, b); });
}

// Fills one ordinate page from the graph. The order matters because later steps read earlier
// combos: the Bode type decides the list of axis types, the axis type the iso modes, the rounding
// mode whether the step can be edited, and the iso mode which full buttons are enabled.
void TForm_CurvesRange::InitOrdiPage(TCurvesRangeOrdiPage& P)
{
    TCurvesRangeInternal internal(FIsInternal);
    const TGraphRangeRec rec = RangeExOf(P);
    // The "Show range" box is there for an ordinate without values, whose default range can be
    // switched on or off. An ordinate with values has no use for it.
    P.Check_DefaultActive->setVisible(!P.HasValues);
    P.Check_DefaultActive->setChecked(FGraph.Get_DefRangeActive(P.Axis));
    TCurveDataListGraph* list = &P == &zL ? FGraph.Get_zLCurveDataList() : FGraph.Get_zRCurveDataList();
    // A missing curve list counts as all scalar, so the Bode combo is set up the same way as for
    // scalar curves.
    P.AllScalar = list == nullptr || list->AreAllScalar();
    P.Check_Shift->setChecked(rec.IsShifting);
    SetupBodeTypeCombo(P.AllScalar, P.Combo_BodeType->Items(), true);
    SelectBodeTypeCombo(P.AllScalar, rec.BodeType, P.Combo_BodeType->Items(), true);
    Setup_AxisTypes(P);
    SelectAxisTypeCombo(rec.AxisType, P.Combo_AxisType->Items());
    P.Combo_RoundingMode->setCurrentIndex(int(rec.Step.RoundingMode));
    Update_StepCtrls(P);
    Update_IsoMode(P);
    Update_Edits(P);
    Update_FullButtons(P);
}

// Makes the dialog live, and has to be called once it is built and placed. The layout dialog is
// positioned relative to this one, so this one needs its final place first. Stopping the timer
// drops any edit that filling might have queued, and from then on the handlers react.
void TForm_CurvesRange::Form_Show()
{
    PlaceFormNearControl(this, FForm_Layout, 4);
    Timer_Edit->stop();
    FIsInternal = false;
}

// ================================================================ the graph's side of a page

TWAxisZ& TForm_CurvesRange::AxisOf(const TCurvesRangeOrdiPage& P)
{
    // The cast brings the left axis to TWAxisZ so that both branches yield a reference to the
    // graph's own axis. Callers may keep it across a change and read the new settings through it,
    // as BodeType_Click does.
    return &P == &zL ? static_cast<TWAxisZ&>(FGraph.zAxis()) : FGraph.zRAxis();
}

TGraphRangeRec TForm_CurvesRange::RangeExOf(const TCurvesRangeOrdiPage& P)
{
    TGraphRangeRec rec;
    if (&P == &zL)
        FGraph.Get_zLRangeEx(rec);
    else
        FGraph.Get_zRRangeEx(rec);
    return rec;
}

void TForm_CurvesRange::SetRangeOf(const TCurvesRangeOrdiPage& P, const TMinMaxRec& R)
{
    if (&P == &zL)
        FGraph.Set_zLRange(R);
    else
        FGraph.Set_zRRange(R);
}

void TForm_CurvesRange::SetStepOf(const TCurvesRangeOrdiPage& P, const TGraphStepRec& S)
{
    if (&P == &zL)
        FGraph.Set_zLStep(S);
    else
        FGraph.Set_zRStep(S);
}

void TForm_CurvesRange::SetIsoGridOf(const TCurvesRangeOrdiPage& P, const TIsoGridRec& I)
{
    if (&P == &zL)
        FGraph.Set_zLIsoGrid(I);
    else
        FGraph.Set_zRIsoGrid(I);
}

// ================================================================ reporting a change

void TForm_CurvesRange::Notify_RangeSet(TGraphRangeTypes Kind)
{
    // Brings the graph up to date first, so that the ranges copied or reported below belong to the
    // new settings.
    FGraph.UpdateGraph(TGraphAxisSet{});
    // Asks isHidden and not isVisible: a box on a page that is not in front is invisible without
    // having been hidden. A box that Update_LockChecks has hidden does not lock, even if its check
    // mark is still set.
    const auto locked = [](const TCurvesRangeOrdiPage& P) { return !P.Check_Lock->isHidden() && P.Check_Lock->isChecked(); };
    if ((Kind == grt_zLAxisRange && locked(zL) && Copy_Ordinate(zL, zR)) ||
        (Kind == grt_zRAxisRange && locked(zR) && Copy_Ordinate(zR, zL)))
        Kind = grt_zAxisAuto;
    // If the other ordinate was changed as well, the kind has become grt_zAxisAuto, which stands
    // for both. If the copy was refused, the one-sided kind is still reported. The auto kinds are
    // never copied across here.
    if (Kind != grt_None) FGraph.NotifyRangeSet(Kind);
}

// Gives one ordinate the range, step and iso grid of the other and refreshes its page; false means
// that nothing was changed. The Bode and axis types must agree, since the same numbers would mean
// something else on an axis of another type, and the target needs values of its own.
bool TForm_CurvesRange::Copy_Ordinate(TCurvesRangeOrdiPage& aFrom, TCurvesRangeOrdiPage& aTo)
{
    TWAxisZ& from = AxisOf(aFrom);
    TWAxisZ& to = AxisOf(aTo);
    if (!aTo.HasValues || from.Get_BodeType() != to.Get_BodeType() || from.Get_AxisType() != to.Get_AxisType())
        return false;
    SetRangeOf(aTo, from.Get_Range());
    SetStepOf(aTo, from.Get_Step());
    SetIsoGridOf(aTo, from.Get_IsoGrid());
    {
        // Without the guard the new index would run RoundingMode_Click for the target page, which
        // would report a second change.
        TCurvesRangeInternal internal(FIsInternal);
        aTo.Combo_RoundingMode->setCurrentIndex(aFrom.Combo_RoundingMode->currentIndex());
    }
    // The target axis has to be updated before its page is read back from it.
    FGraph.UpdateGraph(TGraphAxisSet{});
    Update_IsoMode(aTo);
    Update_Edits(aTo);
    Update_RangeInfos();
    return true;
}

// ================================================================ refreshing the pages

void TForm_CurvesRange::Update_xEdits()
{
    // Writing a number into a field counts as a change of that field. With the flag set,
    // NEd_Change ignores it and the dialog does not apply its own output again.
    TCurvesRangeInternal internal(FIsInternal);
    StatusPane_Err->clear();
    const TGraphRangeRec rec = FGraph.Get_xRangeEx();
    SetEditsUnits(rec.DeciUnits.U, {NEd_XMin, NEd_XMax, NEd_XStep, NEd_xLigShift});
    ShowRangeEdits(rec, *NEd_XMin, *NEd_XMax);
    NEd_xLigShift->SetNumber(rec.LigShift);
    SetRangeSpins(rec, *NEd_XMin, *NEd_XMax, nullptr);
    ShowStepEdit(rec, *NEd_XStep, Combo_XStepLog);
}

// Step edit and step combo share one grid cell, and exactly one of them is shown: the combo for
// plain logarithmic and octave axes, the number field for the rest. The one shown is enabled only
// with the rounding modes rmt_Manual and rmt_Exact; in other modes it merely displays the step.
void TForm_CurvesRange::Update_xStepCtrls()
{
    TCurvesRangeInternal internal(FIsInternal);
    const TAxisTypes t = FGraph.Get_xAxisType();
    const bool combo = IsAxisLogPlain(t) || IsAxisOctave(t);
    Combo_XStepLog->setVisible(combo);
    NEd_XStep->setVisible(!combo);
    SetupStepControls(t, Label_XStep, Combo_XStepLog);
    const bool manual = Combo_xRoundingMode->currentIndex() == rmt_Manual ||
                        Combo_xRoundingMode->currentIndex() == rmt_Exact;
    Combo_XStepLog->setEnabled(combo && manual);
    NEd_XStep->setEnabled(!combo && manual);
    ShowStepEdit(FGraph.Get_xRangeEx(), *NEd_XStep, Combo_XStepLog);
}

void TForm_CurvesRange::Update_xLigShift()
{
    const bool lig = FGraph.Get_xAxisType() == dat_lig;
    NEd_xLigShift->setVisible(lig);
    Label_xLigShift->setVisible(lig);
}

// Refills the list of axis types according to the Bode combo, which must therefore be selected
// already. An amplitude is not offered dat_lon and dat_rne. Callers select the current type again
// afterwards.
void TForm_CurvesRange::Setup_AxisTypes(TCurvesRangeOrdiPage& P)
{
    TCurvesRangeInternal internal(FIsInternal);
    const uint32_t set =
        IsBodeAmpl(BodeTypeComboValue(P.Combo_BodeType->Items()))
            ? CurvesRangeAxisSet({dat_lin, dat_log, dat_lig, dat_rat, dat_Po4, dat_Ro4, dat_lib})
            : CurvesRangeAxisSet({dat_lin, dat_log, dat_lig, dat_lon, dat_rat, dat_rne, dat_Po4, dat_Ro4, dat_lib});
    SetupAxisTypeCombo(set, P.Combo_AxisType->Items());
}

// Shows the range, step and iso value as the graph holds them and clears the error line, so an
// entry that was refused gives way to the value in force.
void TForm_CurvesRange::Update_Edits(TCurvesRangeOrdiPage& P)
{
    TCurvesRangeInternal internal(FIsInternal);
    StatusPane_Err->clear();
    const TGraphRangeRec rec = RangeExOf(P);
    SetEditsUnits(rec.DeciUnits.U, {P.NEd_Min, P.NEd_Max, P.NEd_Step});
    ShowRangeEdits(rec, *P.NEd_Min, *P.NEd_Max);
    SetRangeSpins(rec, *P.NEd_Min, *P.NEd_Max, nullptr);
    ShowStepEdit(rec, *P.NEd_Step, P.Combo_StepLog);
    SetIsoEditSpin(rec, *P.NEd_Iso);
    ShowIsoEdit(rec, *P.NEd_Iso);
    SetIsoLabel(P.Axis, rec.xAxisType, rec.AxisType, *P.Label_Iso);
}

// The counterpart of Update_xStepCtrls for an ordinate. The axis type comes from the graph and the
// rounding mode from the combo, so both have to be current before the call.
void TForm_CurvesRange::Update_StepCtrls(TCurvesRangeOrdiPage& P)
{
    TCurvesRangeInternal internal(FIsInternal);
    const TAxisTypes t = AxisOf(P).Get_AxisType();
    const bool combo = IsAxisLogPlain(t) || IsAxisOctave(t);
    P.Combo_StepLog->setVisible(combo);
    P.NEd_Step->setVisible(!combo);
    SetupStepControls(t, P.Label_Step, P.Combo_StepLog);
    const int mode = P.Combo_RoundingMode->currentIndex();
    const bool manual = mode == rmt_Manual || mode == rmt_Exact;
    P.Combo_StepLog->setEnabled(combo && manual);
    P.NEd_Step->setEnabled(!combo && manual);
    ShowStepEdit(RangeExOf(P), *P.NEd_Step, P.Combo_StepLog);
}

void TForm_CurvesRange::Update_IsoMode(TCurvesRangeOrdiPage& P)
{
    TCurvesRangeInternal internal(FIsInternal);
    // Which iso modes are offered depends on the axis type in the combo, so that combo is set
    // first. The mode itself is read from the graph.
    SetupIsoModeCombo(AxisTypeComboValue(P.Combo_AxisType->Items()), *P.Combo_IsoMode);
    const TGraphIsoModeTypes mode = AxisOf(P).Get_IsoGrid().Mode;
    // The enum value serves as the list index, and IsoMode_Click casts it back, so list and enum
    // must keep the same order.
    P.Combo_IsoMode->Items().Set_ItemIndex(int32_t(mode));
    // With an iso grid the box has no effect to offer: Apply_zEdits treats such an axis as
    // shifting whatever the box says.
    P.Check_Shift->setEnabled(mode == ism_off);
    const bool iso = mode != ism_off && !FGraph.IsPolar();
    for (QWidget* w : std::initializer_list<QWidget*>{P.NEd_Iso, P.Label_Iso, P.Label_xRange}) w->setVisible(iso);
    P.NEd_Iso->setEnabled(iso);
}

void TForm_CurvesRange::Update_FullButtons(TCurvesRangeOrdiPage& P)
{
    const QString fixed = GetFixedButtonCaption(AxisTypeComboValue(P.Combo_AxisType->Items()),
                                                BodeTypeComboValue(P.Combo_BodeType->Items()));
    P.Button_Full1->setText(fixed);
    P.Button_Full1->setVisible(!fixed.isEmpty());
    // Index 0 is "off". The two full buttons are blocked while an iso grid is on; Min and Max stay
    // available. The state comes from the combo, so Update_IsoMode belongs before this call when
    // the mode has changed.
    const bool off = P.Combo_IsoMode->currentIndex() == 0;
    P.Button_Full0->setEnabled(off);
    P.Button_Full1->setEnabled(off);
}

// Offers the lock only where copying makes sense: both ordinates have values and share Bode type,
// axis type and iso mode. If, say, only the left axis turns logarithmic, both boxes disappear.
// Their check marks are not cleared, but Notify_RangeSet ignores a hidden box.
void TForm_CurvesRange::Update_LockChecks()
{
    TWAxisZ& l = FGraph.zAxis();
    TWAxisZ& r = FGraph.zRAxis();
    const bool on = FGraph.zAxis().HasValuesL(false) && FGraph.zAxis().HasValuesR(false) &&
                    l.Get_BodeType() == r.Get_BodeType() && l.Get_AxisType() == r.Get_AxisType() &&
                    l.Get_IsoGrid().Mode == r.Get_IsoGrid().Mode;
    for (QCheckBox* c : {zL.Check_Lock, zR.Check_Lock}) {
        c->setEnabled(on);
        c->setVisible(on);
    }
}

// Called after a change on the x axis. An iso grid ties an ordinate to the x scale, so its numbers
// may be different now and are read again; ordinates without a grid keep their fields.
void TForm_CurvesRange::Update_IsoEdits()
{
    for (TCurvesRangeOrdiPage* p : {&zL, &zR}) {
        if (!p->HasValues) continue;
        if (AxisOf(*p).Get_IsoGrid().Mode != ism_off) Update_Edits(*p);
        Update_FullButtons(*p);
    }
}

void TForm_CurvesRange::Update_RangeInfos()
{
    const TGraphRangeRec x = FGraph.Get_xRangeEx();
    Label_xRange->setText(RangeInfoStrX(x, true));
    // The ordinate pages repeat the x range as a reference for the iso grid. Their label is
    // visible only while a grid is on, but the text is kept current in any case.
    const QString xText = QStringLiteral("x-") + RangeInfoStrX(x, false);
    zL.Label_xRange->setText(xText);
    zR.Label_xRange->setText(xText);
    Label_GridError_xAxis->setText(GridErrorText(x.GridError));
    for (TCurvesRangeOrdiPage* p : {&zL, &zR}) {
        // An ordinate without values still has a range to describe if its default range is
        // switched on. Otherwise old texts are cleared, so they do not outlive the switch.
        if (p->HasValues || FGraph.Get_DefRangeActive(p->Axis)) {
            const TGraphRangeRec rec = RangeExOf(*p);
            p->Label_Range->setText(RangeInfoStr(rec));
            p->Label_GridError->setText(GridErrorText(rec.GridError));
        } else {
            p->Label_Range->clear();
            p->Label_GridError->clear();
        }
    }
}

// ================================================================ numeric edits, applied after a pause

void TForm_CurvesRange::NEd_Change(TGraphAxisLocTypes aLoc, TKTNEdit* aSender, bool aBySpin)
{
    // A change counts only in the field that has the focus, which leaves out values set by the
    // program.
    if (FIsInternal || !IsFieldFocused(aSender)) return;
    Timer_Edit->stop();
    // Every change starts the wait again. Digits typed at 0, 300 and 600 ms are applied once, at
    // 1600 ms, as one number. Spin clicks wait only 500 ms because each click already gives a
    // complete value.
    Timer_Edit->start(aBySpin ? CurvesRangeSpunDelay : CurvesRangeTypedDelay);
    FOnChangeType = aLoc;
    // There is room for just one pending edit. That is enough because leaving a field applies its
    // edit through NEd_Exit before another field can take over.
    FChangeSender = aSender;
    FChangeBySpin = aBySpin;
}

// Applies the pending edit. It is also called directly, on Return and when a field is left, so it
// stops the timer first; otherwise the same edit would be applied again when the time runs out.
void TForm_CurvesRange::Timer_EditTimer()
{
    Timer_Edit->stop();
    if (FIsInternal) return;
    if (FOnChangeType == gal_XAxis) Apply_xEdits();
    if (FOnChangeType == gal_ZLAxis) Apply_zEdits(zL);
    if (FOnChangeType == gal_ZRAxis) Apply_zEdits(zR);
}

// Applies the field at once, even if no change is pending. It counts as typed and not as spun, so
// the spin steps are worked out again for the new range.
void TForm_CurvesRange::NEd_ReturnPressed(TGraphAxisLocTypes aLoc, TKTNEdit* aSender)
{
    Timer_Edit->stop();
    FOnChangeType = aLoc;
    FChangeSender = aSender;
    FChangeBySpin = false;
    Timer_EditTimer();
}

// Applies a value early when its field is left. Passing through a field without changing it does
// nothing, and neither does leaving a field other than the one that started the timer.
void TForm_CurvesRange::NEd_Exit(TKTNEdit* aSender)
{
    if (Timer_Edit->isActive() && aSender == FChangeSender) Timer_EditTimer();
}

// Writes the x field that was changed last to the graph. If the text cannot be read, the method
// returns before any setter is called, so the graph keeps its value and the field keeps the text
// for correction.
void TForm_CurvesRange::Apply_xEdits()
{
    StatusPane_Err->clear();
    if (FIsInternal) return;
    TCurvesRangeInternal internal(FIsInternal);
    TGraphRangeRec rec = FGraph.Get_xRangeEx();
    if (FChangeSender == NEd_XMin || FChangeSender == NEd_XMax) {
        if (!ReadRangeEdits(rec.AxisType, rec.IsShifting, false, FChangeSender, *NEd_XMin, *NEd_XMax, rec.R)) return;
        FGraph.Set_xRange(rec.R);
        // The range is read back because the step shown next belongs to the range the graph now
        // holds, not to the record from before the change.
        rec = FGraph.Get_xRangeEx();
        ShowStepEdit(rec, *NEd_XStep, Combo_XStepLog);
        // While the user is spinning, the spin step stays as it is. Working it out anew after each
        // pause would change the size of the next click in the middle of a series.
        if (!FChangeBySpin) SetRangeSpins(rec, *NEd_XMin, *NEd_XMax, nullptr);
        Notify_RangeSet(grt_xAxisRange);
        Update_IsoEdits();
    } else if (FChangeSender == NEd_xLigShift) {
        double v = 0;
        if (!NEd_xLigShift->GetNumber(v, false)) return;
        FGraph.Set_xLigShift(v);
        Notify_RangeSet(grt_xAxisRange);
    } else if (FChangeSender == NEd_XStep) {
        // The step is stored in a form that depends on the axis type, so it goes through
        // GetStepValue and SetStepValue. The value starts out as the present step.
        double v = GetStepValue(rec.AxisType, rec.Step);
        if (!NEd_XStep->GetNumber(v, false)) return;
        SetStepValue(rec.AxisType, v, rec.Step);
        FGraph.Set_xStep(rec.Step);
        SetRangeSpins(rec, *NEd_XMin, *NEd_XMax, nullptr);
        Notify_RangeSet(grt_xAxisRange);
    }
    Update_RangeInfos();
}

// The counterpart of Apply_xEdits for an ordinate page. Only the field in FChangeSender is
// written, and with a locked pair Notify_RangeSet carries the result over to the other ordinate.
void TForm_CurvesRange::Apply_zEdits(TCurvesRangeOrdiPage& P)
{
    StatusPane_Err->clear();
    if (FIsInternal) return;
    TCurvesRangeInternal internal(FIsInternal);
    TGraphRangeRec rec = RangeExOf(P);
    // Shared by the range and the iso edits, since both alter the visible range. It reads the
    // graph again before it reports, so step and spin buttons match the new state.
    const auto afterChange = [&] {
        rec = RangeExOf(P);
        ShowStepEdit(rec, *P.NEd_Step, P.Combo_StepLog);
        if (!FChangeBySpin) SetRangeSpins(rec, *P.NEd_Min, *P.NEd_Max, nullptr);
        Notify_RangeSet(P.RangeKind);
    };
    if (FChangeSender == P.NEd_Min || FChangeSender == P.NEd_Max) {
        // An iso grid fixes the scale, so a new limit has to move the range and not stretch it.
        // The fields are therefore read as for a shifting axis even if the shift flag is off.
        const bool shifting = rec.IsShifting || rec.IsoGrid.Mode != ism_off;
        if (!ReadRangeEdits(rec.AxisType, shifting, false, FChangeSender, *P.NEd_Min, *P.NEd_Max, rec.R)) return;
        SetRangeOf(P, rec.R);
        afterChange();
    } else if (FChangeSender == P.NEd_Iso) {
        if (rec.IsoGrid.Mode == ism_off) return;
        if (!ReadIsoEdit(rec, *P.NEd_Iso, false, rec.IsoGrid)) return;
        SetIsoGridOf(P, rec.IsoGrid);
        afterChange();
    } else if (FChangeSender == P.NEd_Step) {
        double v = GetStepValue(rec.AxisType, rec.Step);
        if (!P.NEd_Step->GetNumber(v, false)) return;
        SetStepValue(rec.AxisType, v, rec.Step);
        SetStepOf(P, rec.Step);
        SetRangeSpins(rec, *P.NEd_Min, *P.NEd_Max, nullptr);
        Notify_RangeSet(P.RangeKind);
    }
    Update_RangeInfos();
}

// ================================================================ x page

void TForm_CurvesRange::Button_XMax_Click(QObject* aSender)
{
    if (FIsInternal) return;
    // The button becomes a number: 0 full, 1 min, 2 max. An unknown sender gives -1 and changes
    // nothing.
    const int button = aSender == Button_xMin ? 1 : aSender == Button_xMax ? 2 : aSender == Button_xFull ? 0 : -1;
    if (button < 0) return;
    // What a button does also depends on whether the axis is shifting, so the flag is asked for at
    // each click.
    FGraph.AutoRange_xAxis(GetMaxType(FGraph.Get_RangeShifting(gar_xAxis), button));
    Update_xEdits();
    Notify_RangeSet(grt_xAxisAuto);
    Update_IsoEdits();
    Update_RangeInfos();
}

// Goes back to the previous range. Unlike the maximizing buttons it reports a set range, not an
// automatic one. The ordinates follow afterwards, because an iso grid depends on x.
void TForm_CurvesRange::Button_XUndo_Click()
{
    if (FIsInternal) return;
    FGraph.ResetRange_xAxis();
    Update_xEdits();
    Notify_RangeSet(grt_xAxisRange);
    Update_IsoEdits();
    Update_RangeInfos();
}

void TForm_CurvesRange::Combo_xRoundingMode_Click()
{
    // A combo without a selection has the index -1, which must not be cast to a rounding mode.
    if (FIsInternal || Combo_xRoundingMode->currentIndex() < 0) return;
    TGraphStepRec step = FGraph.Get_xStep();
    step.RoundingMode = TRoundingModeTypes(Combo_xRoundingMode->currentIndex());
    FGraph.Set_xStep(step);
    Notify_RangeSet(grt_xAxisRange);
    // The new mode may have made the step editable or locked it.
    Update_xStepCtrls();
    Update_RangeInfos();
}

void TForm_CurvesRange::Combo_XStepLog_Change()
{
    if (FIsInternal) return;
    // The full record is fetched because the log step is interpreted by axis type; the rounding
    // mode and the rest of the step go back unchanged unless SetStepLogType alters them.
    TGraphRangeRec rec = FGraph.Get_xRangeEx();
    SetStepLogType(rec.AxisType, StepLogTypeComboValue(Combo_XStepLog->Items()), rec.Step);
    FGraph.Set_xStep(rec.Step);
    Notify_RangeSet(grt_xAxisRange);
    Update_RangeInfos();
}

void TForm_CurvesRange::xAxisType_Click()
{
    if (FIsInternal) return;
    // Has to come first: the updates that follow ask the graph, not the combo, for the axis type
    // when they show or hide the lig centre and choose the kind of step control.
    FGraph.Set_xAxisType(AxisTypeComboValue(Combo_XAxisType->Items()));
    Update_xLigShift();
    Update_xStepCtrls();
    Notify_RangeSet(grt_xAxisRange);
    Update_xEdits();
    Update_LockChecks();
    Update_IsoEdits();
    Update_RangeInfos();
}

// Any sender other than the two semi buttons selects the full circle. The polar type decides which
// angles are shown, so it is reported as a change of the x range.
void TForm_CurvesRange::RadioButton_Polar_Click(QObject* aSender)
{
    if (FIsInternal) return;
    FGraph.Set_PolarType(aSender == RadioButton_PolarSemiHi   ? dpt_SemiHi
                         : aSender == RadioButton_PolarSemiLo ? dpt_SemiLo
                                                              : dpt_Full);
    Notify_RangeSet(grt_xAxisRange);
}

// ================================================================ ordinate pages

void TForm_CurvesRange::BodeType_Click(TCurvesRangeOrdiPage& P)
{
    if (FIsInternal) return;
    TWAxisZ& axis = AxisOf(P);
    // Saved before the switch, because afterwards the axis answers with the settings of the new
    // Bode type. The mode is written back below, so the user's iso choice survives the change.
    const TGraphIsoModeTypes mode = axis.Get_IsoGrid().Mode;
    const TBodeTypes bode = BodeTypeComboValue(P.Combo_BodeType->Items());
    if (&P == &zL)
        FGraph.Set_zLBodeType(bode);
    else
        FGraph.Set_zRBodeType(bode);
    // the value axis now shows that Bode type's own settings; amplitudes stay positive
    if (IsBodeAmpl(bode)) {
        // The type is taken after the switch, so it is the one that belongs to the new Bode type
        // that gets converted.
        const TAxisTypes t = AxisTypeToPositiveLog(axis.Get_AxisType());
        if (&P == &zL)
            FGraph.Set_zLAxisType(t);
        else
            FGraph.Set_zRAxisType(t);
    }
    TIsoGridRec iso = axis.Get_IsoGrid();
    iso.Mode = mode;
    SetIsoGridOf(P, iso);
    // If the ordinates were locked, nothing is copied as long as the Bode types now differ.
    // Update_LockChecks then takes the boxes away.
    Notify_RangeSet(P.RangeKind);
    {
        // Refilling and selecting the axis types would otherwise run AxisType_Click, which would
        // set and report the type a second time.
        TCurvesRangeInternal internal(FIsInternal);
        Setup_AxisTypes(P);
        SelectAxisTypeCombo(axis.Get_AxisType(), P.Combo_AxisType->Items());
        Update_IsoMode(P);
        Update_StepCtrls(P);
        Update_FullButtons(P);
    }
    Update_LockChecks();
    Update_Edits(P);
    Update_RangeInfos();
}

// Passes the chosen type to the graph before any update, since the step controls read it from
// there. Iso modes and full buttons are rebuilt in that order because the buttons look at the iso
// combo.
void TForm_CurvesRange::AxisType_Click(TCurvesRangeOrdiPage& P)
{
    if (FIsInternal) return;
    const TAxisTypes t = AxisTypeComboValue(P.Combo_AxisType->Items());
    if (&P == &zL)
        FGraph.Set_zLAxisType(t);
    else
        FGraph.Set_zRAxisType(t);
    Update_IsoMode(P);
    Update_StepCtrls(P);
    Update_FullButtons(P);
    Notify_RangeSet(P.RangeKind);
    Update_LockChecks();
    Update_Edits(P);
    Update_RangeInfos();
}

void TForm_CurvesRange::StepLog_Change(TCurvesRangeOrdiPage& P)
{
    if (FIsInternal) return;
    TGraphRangeRec rec = RangeExOf(P);
    // Only the log kind of the step is replaced; the axis type in the record decides how it is
    // stored.
    SetStepLogType(rec.AxisType, StepLogTypeComboValue(P.Combo_StepLog->Items()), rec.Step);
    SetStepOf(P, rec.Step);
    Notify_RangeSet(&P == &zL ? P.RangeKind : P.AutoKind);
    Update_RangeInfos();
}

void TForm_CurvesRange::RoundingMode_Click(TCurvesRangeOrdiPage& P)
{
    if (FIsInternal || P.Combo_RoundingMode->currentIndex() < 0) return;
    TGraphStepRec step = AxisOf(P).Get_Step();
    step.RoundingMode = TRoundingModeTypes(P.Combo_RoundingMode->currentIndex());
    SetStepOf(P, step);
    Notify_RangeSet(&P == &zL ? P.RangeKind : P.AutoKind);
    // Runs after the graph has the new mode, so the step shown is the one that results from it.
    Update_StepCtrls(P);
    Update_RangeInfos();
}

void TForm_CurvesRange::Shift_Click(TCurvesRangeOrdiPage& P)
{
    // Affects how later limits and maximizing are handled. The present range stays, so there is no
    // report and no refresh.
    if (!FIsInternal) FGraph.Set_RangeShifting(P.Axis, P.Check_Shift->isChecked());
}

void TForm_CurvesRange::DefaultActive_Click(TCurvesRangeOrdiPage& P)
{
    if (FIsInternal) return;
    FGraph.Set_DefRangeActive(P.Axis, P.Check_DefaultActive->isChecked());
    // Switching the default range on or off shows or removes a range on an ordinate without
    // values; the info text follows and is empty when it is off.
    Notify_RangeSet(P.AutoKind);
    Update_RangeInfos();
}

void TForm_CurvesRange::Max_Click(TCurvesRangeOrdiPage& P, QObject* aSender)
{
    if (FIsInternal) return;
    const TGraphRangeRec rec = RangeExOf(P);
    // Here -1 is a real choice, the fixed range of the second full button, unlike on the x page.
    // Any sender not listed counts as Full, 0.
    const int button = aSender == P.Button_Min ? 1 : aSender == P.Button_Max ? 2 : aSender == P.Button_Full1 ? -1 : 0;
    // Worked out from the record read before the change: the same button leads to different
    // maximizing for another axis type, Bode type, iso mode or shift setting.
    const TMaximizingTypes kind = GetMaxTypeEx(rec.AxisType, rec.BodeType, rec.IsoGrid.Mode, rec.IsShifting, button);
    if (&P == &zL)
        FGraph.AutoRange_zLAxis(kind);
    else
        FGraph.AutoRange_zRAxis(kind);
    Notify_RangeSet(P.AutoKind);
    Update_Edits(P);
    Update_RangeInfos();
}

void TForm_CurvesRange::Undo_Click(TCurvesRangeOrdiPage& P)
{
    if (FIsInternal) return;
    if (&P == &zL)
        FGraph.ResetRange_zLAxis();
    else
        FGraph.ResetRange_zRAxis();
    // Reported as a set range, so a locked partner gets the restored range too. Max_Click reports
    // an automatic one, which Notify_RangeSet does not copy.
    Notify_RangeSet(P.RangeKind);
    Update_Edits(P);
    Update_RangeInfos();
}

void TForm_CurvesRange::Lock_Click(TCurvesRangeOrdiPage& P)
{
    // the box of the other page is set by the program
    if (FIsInternal || PageControl->currentWidget() != P.Sheet) return;
    // The page on which the box was clicked is the source: locking on the left page overwrites the
    // right ordinate, and the other way round. Unlocking leaves both ranges as they are.
    TCurvesRangeOrdiPage& other = Other(P);
    if (P.Check_Lock->isChecked()) {
        Copy_Ordinate(P, other);
        other.Check_Lock->setChecked(true);
        // This kind stands for both ordinates. It matches neither of the one-sided kinds that
        // Notify_RangeSet tests, so the copy made above is not repeated.
        Notify_RangeSet(grt_zAxisRange);
    } else {
        other.Check_Lock->setChecked(false);
    }
}

void TForm_CurvesRange::IsoMode_Click(TCurvesRangeOrdiPage& P)
{
    if (FIsInternal || P.Combo_IsoMode->isHidden()) return;
    TIsoGridRec grid = AxisOf(P).Get_IsoGrid();
    const int next = P.Combo_IsoMode->currentIndex();
    if (next < 0) return;
    // The question comes up only on the way from off to a grid, and only while the graph is sized
    // by aspect ratio. Changing from one iso mode to another does not ask again.
    if (next != ism_off && grid.Mode == ism_off && FGraph.StyleGrid().SizingType == gsz_AspectRatio) {
        const int32_t answer = MsgDlgYesNoCancel(ResStr(CurvesRangeStr::SIsoSizing));
        if (answer == mrYes) {
            FGraph.Set_SizingType_Window();
            if (FForm_Layout->isVisible()) FForm_Layout->Set_Param(); // it shows the sizing too
        } else if (answer != mrNo) {
            // Cancel, or any answer other than Yes and No, leaves the graph alone and puts the old
            // mode back in the combo; the guard keeps that from running this handler again. No
            // goes on with the grid but keeps the sizing.
            TCurvesRangeInternal internal(FIsInternal);
            P.Combo_IsoMode->Items().Set_ItemIndex(int32_t(grid.Mode));
            return;
        }
    }
    grid.Mode = TGraphIsoModeTypes(next);
    SetIsoGridOf(P, grid);
    // With locked ordinates this copies the grid to the partner as well, so both modes still agree
    // when Update_LockChecks compares them below and the lock remains. Without a lock the modes
    // may differ, and then the boxes disappear.
    Notify_RangeSet(P.RangeKind);
    Update_IsoMode(P);
    Update_FullButtons(P);
    Update_Edits(P);
    Update_LockChecks();
    Update_RangeInfos();
}

void TForm_CurvesRange::Button_Layout_Click()
{
    QWidget* page = PageControl->currentWidget();
    // The x page and the polar page both lead to the x-axis part of the layout dialog.
    FForm_Layout->RangeDialog_Show(page == zL.Sheet ? gar_zLAxis : page == zR.Sheet ? gar_zRAxis : gar_xAxis);
}

bool TForm_CurvesRange::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // The event is only observed here and then goes on to the base class, so the field handles its
    // loss of focus as usual.
    if (IsFieldExit(aEvent))
        if (auto* e = dynamic_cast<TKTNEdit*>(aWatched)) NEd_Exit(e);
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// ================================================================ opening

void ShowCurvesRangeForm(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    // The graph is taken by reference and the dialog runs modally on the stack, so the graph has
    // to exist until exec returns.
    TForm_CurvesRange form(aGraph, aGraphAxisType, control ? control->window() : nullptr);
    form.adjustSize();
    // Needs the size from adjustSize above, and must precede Form_Show, which places the layout
    // dialog beside this one. Without a widget for the graph this step is left out.
    if (control) PlaceFormNearControl(control, &form, 3);
    form.Form_Show();
    form.exec();
}

void InstallCurvesRangeLayoutDialogs()
{
    // Taken by reference, so the two entries are set in the shared table and not in a copy.
    TGraphMarkerDialogs& d = GraphMarkerDialogs();
    ChainGraphDialog(d.Range, &ShowCurvesRangeForm);
    ChainGraphDialog(d.Layout, &ShowCurvesLayoutForm);
}
