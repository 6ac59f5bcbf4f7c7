/*
 * Asks, in a modal dialog, which ordinate pasted curves go to and, for a single curve, which
 * colour it gets. ShowPasteCurvesForm drives it: it builds the form, passes the graph through
 * SetParam, places and runs the dialog, and reads the two getters after OK. The list's row number
 * doubles as the colour index, and its enabled state doubles as the mark of a single curve, so
 * GetColorIndex needs no further field. SetParam has to come before the dialog is shown, since the
 * colour entries are drawn from the graph it stores.
 */
#include "XG_Curves_Clip_Paste_Form.h"

#include "XG_CurveColorDelegate.h"

#include "XG_Graph_Base.h"
#include "XG_ResStr.h"

#include "W_ProcsCanvas.h"
#include "Platform/SysColors.h"
#include "W_Strings.h"

#include <QCursor>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Rows 0 to 11 of the colour list; SetParam folds the suggested index into this range with the
// same constant.
constexpr int PasteColorCount = 12;

} // namespace

TForm_PasteCurves::TForm_PasteCurves(QWidget* aParent) : TForm_HelpBase(aParent)
{
    setWindowTitle(ResStr(XGStr::SPasteCurvesCaption));
    Panel_Ctrls = new QFrame(this);
    ListBox_Color = new QListWidget(Panel_Ctrls);
    ListBox_Color->setObjectName(QStringLiteral("ListBox_Color"));
    ListBox_Color->setViewMode(QListView::IconMode);
    ListBox_Color->setFlow(QListView::LeftToRight);
    ListBox_Color->setWrapping(true);
    ListBox_Color->setResizeMode(QListView::Adjust);
    ListBox_Color->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox_Color->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox_Color->setMovement(QListView::Static);
    ListBox_Color->setGridSize(QSize(38, 24));
    // Both lambdas read FGraph when they are called, not now, so the delegate can be made here
    // while the graph is still null and see the one SetParam stores later.
    ListBox_Color->setItemDelegate(new TCurveColorDelegate(
        ListBox_Color, [this] { return FGraph; }, [this] { return FGraph && FGraph->HaveSymbols(); }));
    // Two rows of six cells, 252 by 60 pixels with the margin. Both scroll bars are off, so a
    // larger PasteColorCount needs a larger size here.
    ListBox_Color->setFixedSize(6 * 38 + 24, 2 * 24 + 12);
    for (int i = 0; i < PasteColorCount; ++i) {
        auto* it = new QListWidgetItem(QStringLiteral(" "), ListBox_Color);
        // The index equals the row, which lets GetColorIndex return currentRow() directly.
        it->setData(Qt::UserRole, i);
    }
    ListBox_Color->setEnabled(false);
    Radio_AssignTo = new QGroupBox(ResStr(XGStr::SAssignCurveTo), Panel_Ctrls);
    Radio_Left = new QRadioButton(ResStr(XGStr::SLeftAxis), Radio_AssignTo);
    Radio_Right = new QRadioButton(ResStr(XGStr::SRightAxis), Radio_AssignTo);
    Radio_Left->setChecked(true);
    auto* radios = new QVBoxLayout(Radio_AssignTo);
    radios->addWidget(Radio_Left);
    radios->addWidget(Radio_Right);
    radios->addStretch(1);
    auto* panel = new QHBoxLayout(Panel_Ctrls);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(ListBox_Color, 0, Qt::AlignTop);
    panel->addWidget(Radio_AssignTo);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                         this);
    DialogButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    DialogButtons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancel"));
    DialogButtons->button(QDialogButtonBox::Help)->setText(QStringLiteral("&Help"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(Panel_Ctrls, 1);
    main->addWidget(DialogButtons);
    connect(DialogButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
    // A double click on a colour acts as OK. A disabled list gets no mouse input, so this does not
    // happen with several curves.
    connect(ListBox_Color, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

void TForm_PasteCurves::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    raise();
    activateWindow();
}

// Call it once per form: the branch for several curves removes the colour rows, and nothing here
// puts them back.
void TForm_PasteCurves::SetParam(TWGraph_Base* aGraph, int32_t NumCurves, TOrdiLocTypes OrdiLoc,
                                 int32_t aNextColorIndex)
{
    FGraph = aGraph;
    DialogButtons->button(QDialogButtonBox::Help)->setEnabled(aGraph && !aGraph->FNoDialogs);
    (OrdiLoc == olt_Left ? Radio_Left : Radio_Right)->setChecked(true);
    if (NumCurves == 1) {
        // The sign is tested first because % keeps it in C++. An index of 14 selects row 2, and -1
        // selects row 0.
        const int32_t c = aNextColorIndex < 0 ? 0 : aNextColorIndex % PasteColorCount;
        ListBox_Color->setCurrentRow(c);
        ListBox_Color->setEnabled(true);
        return;
    }
    // A count other than 1 ends here. The colour grid gives way to one line of text, and the empty
    // grid size lets that line take its own width.
    ListBox_Color->clear();
    ListBox_Color->setViewMode(QListView::ListMode);
    ListBox_Color->setWrapping(false);
    ListBox_Color->setGridSize(QSize());
    auto* it = new QListWidgetItem(ResStr(XGStr::SPastingMultipleCurves), ListBox_Color);
    it->setData(Qt::UserRole, -1);
    ListBox_Color->setEnabled(false);
}

int32_t TForm_PasteCurves::GetColorIndex() const
{
    // The current item may be unselected, so being current is not enough to count as a choice.
    if (!ListBox_Color->isEnabled() || !ListBox_Color->currentItem() || !ListBox_Color->currentItem()->isSelected())
        return -1;
    return ListBox_Color->currentRow();
}

TOrdiLocTypes TForm_PasteCurves::Get_OrdiLoc() const { return Radio_Right->isChecked() ? olt_Right : olt_Left; }

bool ShowPasteCurvesForm(TWGraph_Base& aGraph, int32_t NumCurves, int32_t aNextColorIndex, int32_t& ColorIndex,
                         TOrdiLocTypes& OrdiLoc)
{
    // Without a window that is a widget the cast gives null; the dialog then has no parent and is
    // not placed below.
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_PasteCurves form(control ? control->window() : nullptr);
    form.SetParam(&aGraph, NumCurves, OrdiLoc, aNextColorIndex);
    // Sized before it is placed, so that the placement works with the final size.
    form.adjustSize();
    if (control) {
        const QPoint cursor = QCursor::pos();
        if (control->rect().contains(control->mapFromGlobal(cursor))) PlaceFormOnWorkArea(cursor, &form, false);
        else PlaceFormNearControl(control, &form, 3);
    }
    // On Cancel both output arguments keep the caller's values; OrdiLoc is also an input, as it
    // preselects the axis.
    if (form.exec() != QDialog::Accepted) return false;
    OrdiLoc = form.Get_OrdiLoc();
    ColorIndex = form.GetColorIndex();
    return true;
}
