/*
 * Runs a modal choice of a curve colour, with a delegate painting the twelve list cells.
 * ShowCurveColorsForm drives it: it fills the form through SetParam, runs it, and copies both
 * choices back only on OK. A cell's row number is the colour index, so no table maps one to the
 * other.
 */
#include "XG_Curves_SelColor_Form.h"

#include "XG_CurveColorDelegate.h"
#include "XG_Graph_Base.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace SCStr {
inline constexpr const char* SCaption = "Curve colors";
inline constexpr const char* SShowSymbols = "Show &symbols";
inline constexpr const char* SHelp = "&Help";
} // namespace SCStr

constexpr int32_t CurveColorsHelpContext = 1380;
constexpr int32_t CurveColorCount = 12;

} // namespace

TForm_GraphSelColor::TForm_GraphSelColor(TWGraph_Base& aGraph, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph)
{
    setWindowTitle(ResStr(SCStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(CurveColorsHelpContext);
    ListBox_Color = new QListWidget(this);
    ListBox_Color->setObjectName(QStringLiteral("ListBox_Color"));
    // two columns of six, filled column by column
    ListBox_Color->setViewMode(QListView::IconMode);
    // Icon mode by itself flows left to right and lets the user drag cells; these calls give the
    // column order and pin the cells, so row 6 heads the second column.
    ListBox_Color->setFlow(QListView::TopToBottom);
    ListBox_Color->setWrapping(true);
    ListBox_Color->setMovement(QListView::Static);
    ListBox_Color->setGridSize(QSize(78, 20));
    ListBox_Color->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox_Color->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Six cells of 20 pixels give 120; the 8 spare pixels are less than a cell, so no seventh row
    // fits and the wrap comes after six.
    ListBox_Color->setFixedSize(2 * 78 + 8, 6 * 20 + 8);
    // The delegate gets functions, not values: the check box is created further down, so its
    // pointer must not be read before then.
    ListBox_Color->setItemDelegate(new TCurveColorDelegate(
        ListBox_Color, [this] { return &FGraph; }, [this] { return CheckBox_HaveSymbols->isChecked(); }));
    ListBox_Color->setUpdatesEnabled(false);
    for (int32_t i = 0; i < CurveColorCount; ++i) {
        auto* it = new QListWidgetItem(QStringLiteral(" "), ListBox_Color);
        it->setData(Qt::UserRole, i);
        it->setSizeHint(QSize(74, 16));
    }
    ListBox_Color->setUpdatesEnabled(true);
    CheckBox_HaveSymbols = new QCheckBox(ResStr(SCStr::SShowSymbols), this);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    DialogButtons->button(QDialogButtonBox::Help)->setText(ResStr(SCStr::SHelp));
    DialogButtons->addButton(CheckBox_HaveSymbols, QDialogButtonBox::ActionRole);
    DialogButtons->setOrientation(Qt::Vertical);

    auto* main = new QHBoxLayout(this);
    main->addWidget(ListBox_Color);
    main->addWidget(DialogButtons);

    // The cells keep no copy of the switch, so a toggle has to repaint them.
    connect(CheckBox_HaveSymbols, &QCheckBox::toggled, ListBox_Color->viewport(), qOverload<>(&QWidget::update));
    connect(ListBox_Color, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(DialogButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

void TForm_GraphSelColor::SetParam(int32_t aCurColorIndex, bool aHaveSymbols)
{
    // A remainder keeps the sign in C++: 14 gives 2, while -3 stays -3 and falls back to row 0.
    const int32_t r = aCurColorIndex % CurveColorCount;
    ListBox_Color->setCurrentRow(r < 0 ? 0 : r);
    CheckBox_HaveSymbols->setChecked(aHaveSymbols);
}

int32_t TForm_GraphSelColor::GetColorIndex() const { return ListBox_Color->currentRow(); }

bool TForm_GraphSelColor::GetHaveSymbols() const { return CheckBox_HaveSymbols->isChecked(); }

bool ShowCurveColorsForm(TWGraph_Base& aGraph, TCurveDataGraph*, int32_t& aColorIndex, bool& aHaveSymbols)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_GraphSelColor form(aGraph, control ? control->window() : nullptr);
    form.SetParam(aColorIndex, aHaveSymbols);
    form.adjustSize();
    if (control) PlaceFormNearControl(control, &form, 3);
    if (form.exec() != QDialog::Accepted) return false;
    // An index that came in as 14 goes back as 2, even if the user only pressed OK.
    aColorIndex = form.GetColorIndex();
    aHaveSymbols = form.GetHaveSymbols();
    return true;
}
