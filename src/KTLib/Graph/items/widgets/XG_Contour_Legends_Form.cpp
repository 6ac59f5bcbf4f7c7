/*
 * Shows a modal dialog in which the caption of a graph and the legend text and unit of its three
 * axes are edited. ShowContourLegendsForm builds the form on the stack, lets SetParam copy the
 * graph's values into the controls, runs the dialog, and calls GetParam only if it was accepted.
 * The constructor fixes the tab order as graph, x, y, z, and SetParam relies on those positions
 * when it picks a page. The tab last used lives in a static variable that outlasts the form, so a
 * later call can return to it.
 */
#include "XG_Contour_Legends_Form.h"

#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "XG_Graph_Contour.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

namespace ContLegendsStr {
inline constexpr const char* SCaption = "Edit Legends";
inline constexpr const char* SOk = "&OK";
inline constexpr const char* SCancel = "&Cancel";
inline constexpr const char* SPageGraph = "Graph";
inline constexpr const char* SPageX = "x-Axis";
inline constexpr const char* SPageY = "y-Axis";
inline constexpr const char* SPageZ = "z-Axis";
inline constexpr const char* SGraphCaption = "Caption of Graph";
inline constexpr const char* SHorizAbscissa = "Horizontal abscissa";
inline constexpr const char* SVertAbscissa = "Vertical abscissa";
inline constexpr const char* SOrdinate = "Ordinate";
inline constexpr const char* SLegend = "Legend";
inline constexpr const char* SUnits = "Units";
inline constexpr const char* SAuto = "&Auto";
inline constexpr const char* SSibling = "Assign to sibling as well";
inline constexpr const char* SSiblings = "Assign to siblings as well";
inline constexpr const char* SdBLevelHint =
    "Note: Currently the fundamental unit is not visible because Bode-Type is set to dB-Level.";
} // namespace ContLegendsStr

constexpr int32_t ContourLegendsHelpContext = 1420;

/// The tab the contour legends dialog was left on, for the run of the program.
int& ContourLegendsPage()
{
    static int page = 0;
    return page;
}

} // namespace

// Builds the controls but leaves captions, legends and selected units unset, so SetParam has to
// run before the dialog is shown. The graph is held by reference and must outlive the form.
TForm_ContourLegends::TForm_ContourLegends(TWGraph_Contour& aGraph, TGraphLegendItemTypes aLegendType,
                                           QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph), FLegendType(aLegendType)
{
    setWindowTitle(ResStr(ContLegendsStr::SCaption));
    Set_HelpContext(ContourLegendsHelpContext);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    DialogButtons->button(QDialogButtonBox::Ok)->setText(ResStr(ContLegendsStr::SOk));
    DialogButtons->button(QDialogButtonBox::Cancel)->setText(ResStr(ContLegendsStr::SCancel));
    PageControl = new QTabWidget(this);

    auto* graphPage = new QWidget;
    auto* gv = new QVBoxLayout(graphPage);
    auto* captionGroup = new QGroupBox(ResStr(ContLegendsStr::SGraphCaption), graphPage);
    auto* cl = new QVBoxLayout(captionGroup);
    NEd_GraphCaption = new TKTEdit(captionGroup);
    NEd_GraphCaption->setObjectName(QStringLiteral("NEd_GraphCaption"));
    cl->addWidget(NEd_GraphCaption);
    gv->addWidget(captionGroup);
    gv->addStretch();
    PageControl->addTab(graphPage, ResStr(ContLegendsStr::SPageGraph));

    // an axis page: legend edit, unit combo with "&Auto", the sibling box
    const auto axisPage = [this](const char* aTitle, const char* aGroup, TKTEdit*& aEdit, TKTCustomComboBox*& aCombo,
                                 QPushButton*& aAuto, QCheckBox*& aSibling, const char* aSiblingCaption) {
        auto* page = new QWidget;
        auto* v = new QVBoxLayout(page);
        auto* group = new QGroupBox(ResStr(aGroup), page);
        auto* grid = new QGridLayout(group);
        grid->addWidget(new QLabel(ResStr(ContLegendsStr::SLegend), group), 0, 0);
        // The control parameters are references to the form's members, so creating a control here
        // also sets the member that SetParam and GetParam use later.
        aEdit = new TKTEdit(group);
        grid->addWidget(aEdit, 0, 1, 1, 2);
        grid->addWidget(new QLabel(ResStr(ContLegendsStr::SUnits), group), 1, 0);
        aCombo = new TKTCustomComboBox(group);
        aCombo->Set_DrawItem(DrawUnitTypeComboItem);
        grid->addWidget(aCombo, 1, 1);
        aAuto = new QPushButton(ResStr(ContLegendsStr::SAuto), group);
        aAuto->setAutoDefault(false);
        grid->addWidget(aAuto, 1, 2);
        aSibling = new QCheckBox(ResStr(aSiblingCaption), group);
        grid->addWidget(aSibling, 2, 1, 1, 2);
        grid->setColumnStretch(1, 1);
        v->addWidget(group);
        PageControl->addTab(page, ResStr(aTitle));
        // Capturing by value copies the pointers that the reference parameters hold at this
        // moment, so both controls must already exist. A click only replaces the text in the edit;
        // the graph sees it when GetParam runs.
        connect(aAuto, &QPushButton::clicked, this,
                [aEdit, aCombo] { aEdit->setText(FillLegendFromUnitTypeCombo(aCombo->Items())); });
        // The layout is handed back unfinished: the x and y pages close it with a stretch at once,
        // while the z page first puts the hint label below the group.
        return v;
    };
    axisPage(ContLegendsStr::SPageX, ContLegendsStr::SHorizAbscissa, Edit_xLegend, Combo_xUnits, Button_xFillLegend, Check_xSiblings,
             ContLegendsStr::SSibling)
        ->addStretch();
    axisPage(ContLegendsStr::SPageY, ContLegendsStr::SVertAbscissa, Edit_yLegend, Combo_yUnits, Button_yFillLegend, Check_ySiblings,
             ContLegendsStr::SSibling)
        ->addStretch();
    QVBoxLayout* zPage = axisPage(ContLegendsStr::SPageZ, ContLegendsStr::SOrdinate, Edit_zLegend, Combo_zUnits, Button_zFillLegend,
                                  Check_zSiblings, ContLegendsStr::SSiblings);
    Label_dBLevelHint = new QLabel(ResStr(ContLegendsStr::SdBLevelHint));
    Label_dBLevelHint->setObjectName(QStringLiteral("Label_dBLevelHint"));
    Label_dBLevelHint->setWordWrap(true);
    zPage->addWidget(Label_dBLevelHint);
    zPage->addStretch();
    SetupUnitTypeCombos({&Combo_xUnits->Items(), &Combo_yUnits->Items(), &Combo_zUnits->Items()}, 0);

    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addWidget(DialogButtons);
    resize(460, 300);

    PageControl->setTabVisible(0, FGraph.HasGraphCaption());
    const bool siblings = FGraph.HasNotifyDataPropForSibling();
    for (QCheckBox* c : {Check_xSiblings, Check_ySiblings, Check_zSiblings}) {
        // The sibling boxes start cleared each time the dialog is built, so passing a legend on to
        // the siblings has to be asked for anew.
        c->setChecked(false);
        c->setVisible(siblings);
    }
    // Connected only after the tabs were added and the graph tab was possibly hidden. QTabWidget
    // emits currentChanged when its first tab is added, and an earlier connection would overwrite
    // the remembered page with 0 before SetParam could read it.
    connect(PageControl, &QTabWidget::currentChanged, this, [](int i) { ContourLegendsPage() = i; });
    connect(DialogButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

void TForm_ContourLegends::SetParam()
{
    if (FGraph.HasGraphCaption()) NEd_GraphCaption->setText(FGraph.Get_GraphCaption());
    const std::pair<TGraphAxisTypes, std::pair<TKTEdit*, TKTCustomComboBox*>> axes[] = {
        {gar_xAxis, {Edit_xLegend, Combo_xUnits}},
        {gar_yAxis, {Edit_yLegend, Combo_yUnits}},
        {gar_zAxis, {Edit_zLegend, Combo_zUnits}}};
    for (const auto& [axis, controls] : axes) {
        // Reads one axis after the other, selecting the unit in the combo and then showing the
        // legend text; GetParam walks the same three axes in the other direction.
        const TGraphLegendFormatRec f = FGraph.Get_LegendFormat(axis, true);
        SelectUnitTypeCombo(f.DeciUnits.U, controls.second->Items());
        controls.first->setText(f.LegendStr);
    }
    Label_dBLevelHint->setVisible(IsBodeLevel(FGraph.Get_zBodeType()));

    FFocusOnShow = nullptr;
    // Read before the switch, because each setCurrentIndex that changes the tab also overwrites
    // the remembered page through the currentChanged handler.
    const int remembered = ContourLegendsPage();
    switch (FLegendType) {
    case glt_Number:
        // No single legend was asked for, so the remembered page is reopened, but only if it is
        // visible. With 0 remembered and a graph without a caption, the tab that is already
        // current stays.
        if (PageControl->isTabVisible(remembered)) PageControl->setCurrentIndex(remembered);
        break;
    case glt_xAxis: PageControl->setCurrentIndex(1), FFocusOnShow = Edit_xLegend; break;
    case glt_yAxis: PageControl->setCurrentIndex(2), FFocusOnShow = Edit_yLegend; break;
    case glt_zAxis: PageControl->setCurrentIndex(3), FFocusOnShow = Edit_zLegend; break;
    // Any other legend type leads to the caption page, or to the x page (1) when the graph has no
    // caption and tab 0 is hidden.
    default: PageControl->setCurrentIndex(PageControl->isTabVisible(0) ? 0 : 1); break;
    }
    // Covers each way of ending on tab 0, also through the remembered page. If a remembered axis
    // page such as 2 was reopened instead, FFocusOnShow stays null and Qt chooses the focus.
    if (PageControl->currentIndex() == 0) FFocusOnShow = NEd_GraphCaption;
}

void TForm_ContourLegends::GetParam()
{
    if (FGraph.HasGraphCaption()) FGraph.Set_GraphCaption(NEd_GraphCaption->text().trimmed());
    const std::tuple<TGraphAxisTypes, TKTEdit*, TKTCustomComboBox*, QCheckBox*> axes[] = {
        {gar_xAxis, Edit_xLegend, Combo_xUnits, Check_xSiblings},
        {gar_yAxis, Edit_yLegend, Combo_yUnits, Check_ySiblings},
        {gar_zAxis, Edit_zLegend, Combo_zUnits, Check_zSiblings}};
    for (const auto& [axis, edit, combo, sibling] : axes) {
        // Starts from the graph's current format and replaces just the unit and the text, so the
        // other fields of the record are written back as they were.
        TGraphLegendFormatRec f = FGraph.Get_LegendFormat(axis, true);
        f.DeciUnits.U = UnitTypeComboValue(combo->Items());
        f.LegendStr = edit->text().trimmed();
        FGraph.Set_LegendFormat(axis, f);
        // Siblings are notified after Set_LegendFormat, when this graph already holds the new
        // legend.
        if (sibling->isChecked()) FGraph.NotifyLegendForSibling(axis);
    }
}

void TForm_ContourLegends::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    // The focus is set after the base class has handled the show event; SetParam only notes the
    // widget, since it runs before the dialog is visible.
    if (FFocusOnShow) FFocusOnShow->setFocus();
}

// QDialog passes through done() for accept as well as reject, so the page is remembered after
// Cancel too.
void TForm_ContourLegends::done(int r)
{
    ContourLegendsPage() = PageControl->currentIndex();
    TForm_HelpBase::done(r);
}

// Returns true only when the values were written to the graph. If the graph's window is not a
// QWidget, the dialog opens without a parent and is not placed next to anything.
bool ShowContourLegendsForm(TWGraph_Contour& aGraph, TGraphLegendItemTypes aLegendType)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_ContourLegends form(aGraph, aLegendType, control ? control->window() : nullptr);
    form.SetParam();
    if (control) PlaceFormNearControl(control, &form, 3);
    if (form.exec() != QDialog::Accepted) return false;
    form.GetParam();
    return true;
}
