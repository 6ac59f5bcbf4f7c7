/*
 * Shows four read-only text pages about a graph's data in a dialog. The constructor creates only
 * empty memos; showEvent asks the graph and its curve data list for the texts each time the dialog
 * is shown, so they match the graph at that moment. The page index is kept in a static variable,
 * which showEvent reads and done() writes. ShowContourPropertyForm creates the form on the stack
 * and leaves placing and running it to ExecPropertyForm.
 */
#include "XG_Contour_Property_Form.h"

#include "XG_CurveDataListGraph.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Property_Form.h"

#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

namespace ContPropStr {
inline constexpr const char* SCaption = "Contour Data Properties";
inline constexpr const char* SOrigin = "Origin";
inline constexpr const char* SHistory = "History";
inline constexpr const char* SData = "Data";
inline constexpr const char* SIntegrals = "Integrals";
inline constexpr const char* SProcessHistory = "Process history";
inline constexpr const char* SDataProperties = "Data properties";
inline constexpr const char* SView = "View";
inline constexpr const char* SBodeType = "  Bode type = ";
inline constexpr const char* SUnits = "  Units = ";
inline constexpr const char* SNotImplemented = "Sorry, not yet implemented";
} // namespace ContPropStr

constexpr int32_t ContourPropertyHelpContext = 2020;

/// The page the contour data-properties dialog was left on, for the run of the program.
int32_t& ContourPropertyPage()
{
    static int32_t page = 0;
    return page;
}

} // namespace

TForm_ContourProperty::TForm_ContourProperty(TWGraph_Contour& aGraph, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph)
{
    setWindowTitle(ResStr(ContPropStr::SCaption));
    Set_HelpContext(ContourPropertyHelpContext);
    DialogButtons = NewPropertyButtons(this);
    PageControl = new QTabWidget(this);
    PageControl->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 90px; }"));
    // The memos are made first and added below in a fixed order, origin, history, data, integrals,
    // because the remembered page is stored as a bare tab index from 0 to 3.
    Memo_Org = NewPropertyMemo(PageControl, "Memo_Org");
    Memo_History = NewPropertyMemo(PageControl, "Memo_History");
    Memo_Data = NewPropertyMemo(PageControl, "Memo_Data");
    Memo_Int = NewPropertyMemo(PageControl, "Memo_Int");
    PageControl->addTab(Memo_Org, ResStr(ContPropStr::SOrigin));
    PageControl->addTab(Memo_History, ResStr(ContPropStr::SHistory));
    PageControl->addTab(Memo_Data, ResStr(ContPropStr::SData));
    PageControl->addTab(Memo_Int, ResStr(ContPropStr::SIntegrals));
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addWidget(DialogButtons);
}

void TForm_ContourProperty::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    TCurveDataListGraph& list = FGraph.CurveDataList();
    QStringList org;
    list.Add_OrgProperties(org);
    Memo_Org->setPlainText(org.join(QLatin1Char('\n')));
    Memo_History->setPlainText(ResStr(ContPropStr::SProcessHistory) + QStringLiteral("\n\n") + list.Get_HistoryStr());
    QStringList lines{ResStr(ContPropStr::SDataProperties), QStringLiteral(" ")};
    // Appends to the heading and spacer already in the list; the set limits which groups of
    // properties are added. The view section with Bode type and unit follows after them, so the
    // order of these statements is the order on the page.
    list.Add_DataProperties(lines, TGraphPropertySet{gpy_xAxis, gpy_yAxis, gpy_xProcWin, gpy_Values});
    const TUnitTypes units = FGraph.Get_LegendFormat(gar_zAxis, true).DeciUnits.U;
    lines << QStringLiteral("  ") << ResStr(ContPropStr::SView)
          << ResStr(ContPropStr::SBodeType) + BodeTypeName(FGraph.Get_zBodeType())
          << ResStr(ContPropStr::SUnits) + UnitBracketStr(units, false, ubt_NoBracket, false);
    Memo_Data->setPlainText(lines.join(QLatin1Char('\n')));
    Memo_Int->setPlainText(ResStr(ContPropStr::SNotImplemented));
    // The page must be chosen before the focus is set, because currentWidget() then returns the
    // memo of the restored page.
    PageControl->setCurrentIndex(ContourPropertyPage());
    PageControl->currentWidget()->setFocus();
}

// The tab index is stored here alone, so it is kept when the dialog ends and not at each change of
// tab.
void TForm_ContourProperty::done(int r)
{
    ContourPropertyPage() = PageControl->currentIndex();
    TForm_HelpBase::done(r);
}

void ShowContourPropertyForm(TWGraph_Contour& aGraph, int32_t x, int32_t y)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_ContourProperty form(aGraph, control ? control->window() : nullptr);
    ExecPropertyForm(aGraph, form, x, y);
}
