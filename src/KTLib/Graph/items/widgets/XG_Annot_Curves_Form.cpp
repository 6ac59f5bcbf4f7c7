/*
 * Shows the curves of a graph as a list of legend lines and hands the chosen ones back to the
 * caller. The constructor fills the list once, and each row carries the address of its curve, so
 * the graph and its curves must outlive the dialog. The caller runs the dialog and calls Get_Param
 * after it was accepted. The symbols check box is the exception to this flow: it changes the graph
 * itself at once, while the dialog is still open.
 */
#include "XG_Annot_Curves_Form.h"

#include "XG_CurveDataGraph.h"
#include "XG_Curves_LegendUtils.h"
#include "XG_Graph_Curves.h"

#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace ACFStr {
inline constexpr const char* SCaption = "Curve legends";
inline constexpr const char* SShowSymbols = "Show &symbols";
inline constexpr const char* SWithText = "With legend text";
} // namespace ACFStr

constexpr int32_t AnnotCurvesHelpContext = 1360;
constexpr int AnnotCurvesRowHeight = 20;

} // namespace

TForm_AnnotCurves::TForm_AnnotCurves(TWGraph_Curves& aGraph, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph)
{
    setWindowTitle(ResStr(ACFStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(AnnotCurvesHelpContext);
    ListBox_Curves = new QListWidget(this);
    ListBox_Curves->setObjectName(QStringLiteral("ListBox_Curves"));
    ListBox_Curves->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ListBox_Curves->setUniformItemSizes(true);
    ListBox_Curves->setMinimumSize(300, 8 * AnnotCurvesRowHeight + 4);
    // The delegate gets the graph through a callback and the same row height as the size hints
    // below, so drawing and layout of the rows agree.
    ListBox_Curves->setItemDelegate(
        new TCurveLegendDelegate(ListBox_Curves, [this] { return &FGraph; }, AnnotCurvesRowHeight));
    CheckBox_HaveSymbols = new QCheckBox(ResStr(ACFStr::SShowSymbols), this);
    CheckBox_Text = new QCheckBox(ResStr(ACFStr::SWithText), this);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);

    auto* checks = new QHBoxLayout;
    checks->addWidget(CheckBox_HaveSymbols);
    checks->addWidget(CheckBox_Text);
    checks->addStretch(1);
    auto* main = new QVBoxLayout(this);
    main->addWidget(ListBox_Curves, 1);
    main->addLayout(checks);
    main->addWidget(DialogButtons);

    FIsInternal = true;
    if (FGraph.HasLegends(false)) {
        std::vector<TCurveDataBase*> curves;
        FGraph.Get_AllCurves(curves, false);
        for (TCurveDataBase* c : curves) {
            auto* cd = dynamic_cast<TCurveDataGraph*>(c);
            if (!cd) continue;
            auto* it = new QListWidgetItem(ListBox_Curves);
            // The row stores the curve's address as an integer and owns nothing; Get_Param gets
            // the curve back through LegendCurveOf.
            it->setData(LegendCurveRole, QVariant::fromValue(reinterpret_cast<quintptr>(cd)));
            it->setSizeHint(QSize(0, AnnotCurvesRowHeight));
        }
        if (ListBox_Curves->count() > 0) ListBox_Curves->setCurrentRow(0);
    }
    CheckBox_HaveSymbols->setChecked(FGraph.HaveSymbols());
    // With no legends or no usable curve the list stays empty, and OK is disabled because there is
    // nothing to pick.
    DialogButtons->button(QDialogButtonBox::Ok)->setEnabled(ListBox_Curves->count() > 0);
    FIsInternal = false;

    // This takes effect on the graph immediately and marks it modified, so closing with Cancel
    // does not take it back. The list is repainted too, since its rows are drawn from the same
    // graph.
    connect(CheckBox_HaveSymbols, &QCheckBox::toggled, this, [this](bool aOn) {
        if (FIsInternal) return;
        FGraph.Get_LayoutStyle().FCurves.HaveSymbols = aOn;
        FGraph.UpdateGraph();
        FGraph.RedrawLegends();
        FGraph.Set_Modified();
        ListBox_Curves->viewport()->update();
    });
    connect(ListBox_Curves, &QListWidget::itemDoubleClicked, this, [this] {
        if (ListBox_Curves->count() > 0) accept();
    });
    connect(DialogButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

// Appends to CDs without clearing it first. Walking the rows by index gives list order, whatever
// order the user clicked them in.
bool TForm_AnnotCurves::Get_Param(std::vector<TCurveDataGraph*>& CDs) const
{
    for (int i = 0; i < ListBox_Curves->count(); ++i) {
        const QListWidgetItem* it = ListBox_Curves->item(i);
        if (!it->isSelected()) continue;
        if (TCurveDataGraph* c = LegendCurveOf(ListBox_Curves->model()->index(i, 0))) CDs.push_back(c);
    }
    return CheckBox_Text->isChecked();
}
