/*
 * Shows two read-only text pages about a curve graph, and supplies the memo, button and display
 * helpers for such property dialogs. The texts are fetched from the graph's curve list when the
 * form is shown, not when it is built. The page index lives in a function static that showEvent
 * reads and done writes, so it outlasts the form.
 */
#include "XG_Graph_Property_Form.h"

#include "XG_CurveDataListBase.h"
#include "XG_Graph_Curves.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>

namespace {

namespace GPStr {
inline constexpr const char* SCaption = "Graph Properties";
inline constexpr const char* SOrigin = "Origin";
inline constexpr const char* SHistory = "History";
inline constexpr const char* SProcessHistory = "Process history";
inline constexpr const char* SClose = "Close";
} // namespace GPStr

constexpr int32_t GraphPropertyHelpContext = 2040;

/// The page the graph-properties dialog was left on, for the run of the program.
int32_t& GraphPropertyPage()
{
    // Handed out by reference, so the same call serves for reading and for assigning. The number
    // is the tab index: 0 is Origin, 1 is History, in the order of the addTab calls.
    static int32_t page = 0;
    return page;
}

} // namespace

QPlainTextEdit* NewPropertyMemo(QWidget* aParent, const char* aName)
{
    auto* m = new QPlainTextEdit(aParent);
    m->setObjectName(QString::fromLatin1(aName));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    m->setLineWrapMode(QPlainTextEdit::NoWrap);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the next control instead of being kept by the text page.
    m->setTabChangesFocus(true);
    // an inner margin of 8 pixels; a padding would make the text seem wider than the page
    m->document()->setDocumentMargin(8);
    // the texts line their values up with blanks
    m->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return m;
}

QDialogButtonBox* NewPropertyButtons(QDialog* aForm)
{
    auto* b = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Help, aForm);
    // The Cancel button is only relabelled; it keeps its reject role, so Close and Escape take the
    // same way out.
    b->button(QDialogButtonBox::Cancel)->setText(ResStr(GPStr::SClose));
    QObject::connect(b, &QDialogButtonBox::rejected, aForm, &QDialog::reject);
    QObject::connect(b, &QDialogButtonBox::helpRequested, aForm, [] { ShowPrgHelp(4); });
    return b;
}

void ExecPropertyForm(TWGraph_Base& aGraph, QDialog& aForm, int32_t x, int32_t y)
{
    aForm.resize(460, 340);
    // Both coordinates must differ from -1 for the point to count: (-1, 200) is placed next to the
    // graph's window like a call without a point.
    if (x != -1 && y != -1)
        PlaceFormOnWorkArea(QPoint(x, y), &aForm, true);
    else if (auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window()))
        PlaceFormNearControl(control, &aForm, 3);
    aForm.exec();
}

TForm_GraphProperty::TForm_GraphProperty(TWGraph_Curves& aGraph, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph)
{
    setWindowTitle(ResStr(GPStr::SCaption));
    Set_HelpContext(GraphPropertyHelpContext);
    DialogButtons = NewPropertyButtons(this);
    PageControl = new QTabWidget(this);
    Memo_Org = NewPropertyMemo(PageControl, "Memo_Org");
    Memo_History = NewPropertyMemo(PageControl, "Memo_History");
    PageControl->addTab(Memo_Org, ResStr(GPStr::SOrigin));
    PageControl->addTab(Memo_History, ResStr(GPStr::SHistory));
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addWidget(DialogButtons);
}

void TForm_GraphProperty::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    // Without a curve list both pages stay empty, but the page choice below still works.
    if (const TCurveDataListGraph* list = FGraph.Get_zLCurveDataList()) {
        QStringList org;
        list->Add_OrgProperties(org);
        Memo_Org->setPlainText(org.join(QLatin1Char('\n')));
        Memo_History->setPlainText(ResStr(GPStr::SProcessHistory) + QStringLiteral("\n\n") + list->Get_HistoryStr());
    }
    PageControl->setCurrentIndex(GraphPropertyPage());
    PageControl->currentWidget()->setFocus();
}

void TForm_GraphProperty::done(int r)
{
    // Accepting and rejecting a dialog both pass through done, so the page is remembered however
    // the user closes it.
    GraphPropertyPage() = PageControl->currentIndex();
    TForm_HelpBase::done(r);
}
