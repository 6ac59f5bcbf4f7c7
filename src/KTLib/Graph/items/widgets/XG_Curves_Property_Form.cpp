/*
 * Builds a window with a legend picture above three text pages, and registers it and the
 * graph-properties dialog as callbacks in the table that GraphMarkerDialogs returns. The
 * constructor only lays out empty controls; the curve is read in showEvent, when the picture label
 * has been given its size. The page index travels from one dialog to the next through
 * CurvePropertyPage: showEvent reads it and done writes it. The graph and the curve are held by
 * reference and pointer, so both must outlive the dialog.
 */
#include "XG_Curves_Property_Form.h"

#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"
#include "XG_Graph_Marker.h"
#include "XG_Graph_Property_Form.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

namespace CPStr {
inline constexpr const char* SCaption = "Curve properties";
inline constexpr const char* SOrigin = "Origin";
inline constexpr const char* SHistory = "History";
inline constexpr const char* SData = "Data";
inline constexpr const char* SProcessHistory = "Process history";
inline constexpr const char* SDataProperties = "Data properties";
} // namespace CPStr

constexpr int32_t CurvePropertyHelpContext = 2030;

/// The page the curve-properties dialog was left on, for the run of the program.
int32_t& CurvePropertyPage()
{
    // Shared by all instances and zero at program start, so the first dialog opens on the Origin
    // page, the first tab added.
    static int32_t page = 0;
    return page;
}

} // namespace

TForm_CurveProperty::TForm_CurveProperty(TWGraph_Curves& aGraph, TCurveDataGraph* aCurve, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph), FCurve(aCurve)
{
    setWindowTitle(ResStr(CPStr::SCaption));
    Set_HelpContext(CurvePropertyHelpContext);
    DialogButtons = NewPropertyButtons(this);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel_Image"));
    panel->setFixedHeight(40);
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(10, 10, 10, 10);
    Image_Curve = new QLabel(panel);
    Image_Curve->setObjectName(QStringLiteral("Image_Curve"));
    panelLayout->addWidget(Image_Curve);
    PageControl = new QTabWidget(this);
    PageControl->setStyleSheet(QStringLiteral("QTabBar::tab { min-width: 100px; }"));
    Memo_Org = NewPropertyMemo(PageControl, "Memo_Org");
    Memo_History = NewPropertyMemo(PageControl, "Memo_History");
    Memo_Data = NewPropertyMemo(PageControl, "Memo_Data");
    PageControl->addTab(Memo_Org, ResStr(CPStr::SOrigin));
    PageControl->addTab(Memo_History, ResStr(CPStr::SHistory));
    PageControl->addTab(Memo_Data, ResStr(CPStr::SData));
    auto* main = new QVBoxLayout(this);
    main->addWidget(panel);
    main->addWidget(PageControl, 1);
    main->addWidget(DialogButtons);
}

void TForm_CurveProperty::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    // Without a curve the picture and the memos stay as the constructor left them, but the page is
    // still selected below.
    if (FCurve != nullptr) {
        // the legend as the graph draws it, over the whole picture
        QPixmap picture(Image_Curve->size().expandedTo(QSize(1, 1)));
        picture.fill(palette().color(QPalette::Window));
        {
            // The painter sits in its own block so that it has finished with the pixmap before the
            // label receives it.
            QPainter p(&picture);
            const TIntRect r{0, 0, picture.width(), picture.height()};
            FGraph.DrawLegend(FCurve, p, r, true, false, true);
        }
        Image_Curve->setPixmap(picture);
        QStringList org;
        FCurve->Add_OrgProperties(org);
        Memo_Org->setPlainText(org.join(QLatin1Char('\n')));
        Memo_History->setPlainText(ResStr(CPStr::SProcessHistory) + QStringLiteral("\n\n") + FCurve->Get_HistoryStr());
        QStringList lines{ResStr(CPStr::SDataProperties), QStringLiteral(" ")};
        FCurve->Add_DataProperties(lines, TGraphPropertySet{});
        Memo_Data->setPlainText(lines.join(QLatin1Char('\n')));
    }
    PageControl->setCurrentIndex(CurvePropertyPage());
    PageControl->currentWidget()->setFocus();
}

void TForm_CurveProperty::done(int r)
{
    // QDialog comes through done for OK, Cancel and the close box alike, so the page is remembered
    // however the dialog ends.
    CurvePropertyPage() = PageControl->currentIndex();
    TForm_HelpBase::done(r);
}

void InstallGraphPropertyDialogs()
{
    GraphMarkerDialogs().GraphProperty = [](TWGraph_Base* g, int32_t x, int32_t y) {
        auto* curves = dynamic_cast<TWGraph_Curves*>(g);
        // The table hands over the base class; a null graph or one that is not a curve graph opens
        // nothing.
        if (curves == nullptr) return;
        auto* control = dynamic_cast<QWidget*>(g->Get_Window());
        // A graph whose window is not a widget gives a dialog without a parent.
        TForm_GraphProperty form(*curves, control ? control->window() : nullptr);
        ExecPropertyForm(*curves, form, x, y);
    };
    GraphMarkerDialogs().CurveProperty = [](TWGraph_Base* g, TCurveDataGraph* aCurve) {
        auto* curves = dynamic_cast<TWGraph_Curves*>(g);
        if (curves == nullptr) return;
        auto* control = dynamic_cast<QWidget*>(g->Get_Window());
        // The dialog lives on the stack, so ExecPropertyForm must not return before it is closed.
        TForm_CurveProperty form(*curves, aCurve, control ? control->window() : nullptr);
        ExecPropertyForm(*curves, form);
    };
}
