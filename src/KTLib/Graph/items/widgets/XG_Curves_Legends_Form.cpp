/*
 * Edits the legend texts and units of a curve graph's axes, its caption, and the order, names,
 * colours and legends of its curves in one modal dialog. SetParam copies the graph's values into
 * the controls, the user works on these copies, and GetParam writes them back after OK, so Cancel
 * leaves the graph as it was. In the grid a row stands for a curve: the colour cell carries the
 * curve pointer and the row position becomes the sorting index. SetParam must run before the
 * dialog is shown and GetParam after it, since both rely on the same rows and flags.
 */
#include "XG_Curves_Legends_Form.h"

#include "WI_CtrlsWidgets.h"
#include "WI_Ctrls_ComboWidgets.h"
#include "XG_CurveDataGraph.h"
#include "XG_Curves_SelColor_Form.h"
#include "XG_Graph_Curves.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <mutex>

namespace {

namespace CLStr {
inline constexpr const char* SCaption = "Edit Legends";
inline constexpr const char* SOk = "&OK";
inline constexpr const char* SCancel = "&Cancel";
inline constexpr const char* SPageGraph = "Graph";
inline constexpr const char* SPagex = "x-Axis";
inline constexpr const char* SPagezL = "zL-Axis";
inline constexpr const char* SPagezR = "zR-Axis";
inline constexpr const char* SPageCurves = "Curves";
// A CR in the note texts marks a line break; LegendsNote turns it into LF before the label gets
// the text.
inline constexpr const char* SGraphNote =
    "Caption of Graph.\rOn the screen it forms the window header and the tree-list entry. On printing an additional "
    "header-line is output.";
inline constexpr const char* SxNote = "Cartesian: Horizontal axis\rPolar: Angular axis";
inline constexpr const char* SzLNote = "Cartesian and Polar: Left ordinate";
inline constexpr const char* SzRNote = "Cartesian and Polar: Right ordinate";
inline constexpr const char* SLegend = "Legend";
inline constexpr const char* SUnits = "Units";
inline constexpr const char* SAuto = "&Auto";
inline constexpr const char* SdBLevelHint =
    "Note: Currently the fundamental unit is not visible because Bode-Type is set to dB-Level.";
inline constexpr const char* SShowSymbols = "&Show symbols";
inline constexpr const char* SMove = "Move";
inline constexpr const char* SMoveHint = "Move in list (also +, - key)";
inline constexpr const char* SRenumber = "&Renumber";
inline constexpr const char* SRenumberHint = "Renumber curve-names";
inline constexpr const char* SSameColor = "&Same color";
inline constexpr const char* SSameColorHint = "Assign same color";
inline constexpr const char* SNumColumns = "&Number of columns";
inline constexpr const char* SCurvesNote =
    "For selection use second column.\rFor multiple selection use mouse in combination with Shift or Ctrl key.";
inline constexpr const char* SParameter = "Parameter";
inline constexpr const char* SName = "Name";
inline constexpr const char* SAskRenumber = "Are you sure to renumber curves?";
inline constexpr const char* SAskColorAll = "Do you want to assign color to all curves?";
inline constexpr const char* SAskColors = "Are you sure to assign colors?";
} // namespace CLStr

constexpr int32_t CurveLegendsHelpContext = 1420;
constexpr int CurveColumnWidth = 80;
// Item data role under which the colour cell of a row keeps its curve pointer. The pointer belongs
// to the item, so it moves with the row when rows are swapped.
constexpr int CurveCurveRole = Qt::UserRole + 1;

// Column order of the grid. Loops from clc_Color to clc_Name rely on these four coming before
// clc_Legend, which takes the remaining width.
enum TCurveLegendColumns { clc_Color, clc_Loc, clc_Param, clc_Name, clc_Legend, clc_Count };

/// The page last activated in any legends dialog, for the run of the program.
int& LastLegendsPage()
{
    static int page = 0;
    return page;
}

/// The notes of the dialog break their lines at CR.
QLabel* LegendsNote(const char* aText, QWidget* aParent)
{
    // The replacement works on the result of ResStr, so the text handed to ResStr still contains
    // its CR.
    auto* l = new QLabel(ResStr(aText).replace(QLatin1Char('\r'), QLatin1Char('\n')), aParent);
    l->setWordWrap(true);
    return l;
}

/// The drop-down button area of a colour cell: one pixel inside its right,
/// top and bottom edge, a scroll bar wide.
QRect ColorCellButtonRect(const QRect& aCell, const QWidget* aGrid)
{
    // right() is the last pixel inside the cell: for a cell covering x 0 to 79 and an extent of 16
    // the button covers 63 to 78. Painting and the mouse test in eventFilter both use this
    // rectangle, so the visible button and the clickable area stay the same.
    const int w = aGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return QRect(aCell.right() - w, aCell.top() + 1, w, aCell.height() - 2);
}

/// The colour column: the legend sample of the cell's colour index and the
/// drop-down button; silver while its row's colour is being picked.
class TLegendColorDelegate : public QStyledItemDelegate
{
public:
    // aEditRow is held by reference to the dialog's FCellRowColorEdit. The delegate sees a change
    // at its next paint but isn't told of it, so whoever changes the value must also update the
    // viewport.
    TLegendColorDelegate(QTableWidget* aGrid, TWGraph_Curves& aGraph, const QCheckBox* aSymbols, const int& aEditRow)
        : QStyledItemDelegate(aGrid), FGrid(aGrid), FGraph(aGraph), FSymbols(aSymbols), FEditRow(aEditRow)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const QRect cell = opt.rect;
        p->fillRect(cell, index.row() == FEditRow ? QColor(192, 192, 192) : opt.palette.base().color());
        const QRect button = ColorCellButtonRect(cell, FGrid);
        p->fillRect(button, QColor(192, 192, 192));
        QStyleOption arrow;
        arrow.rect = button.adjusted(3, 4, -3, -4);
        arrow.palette = opt.palette;
        arrow.state = FGrid->isEnabled() ? QStyle::State_Enabled : QStyle::State_None;
        FGrid->style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, p, FGrid);
        // A cell whose text is no number keeps its background and button but gets no sample.
        bool ok = false;
        const int colorIndex = index.data().toString().toInt(&ok);
        if (!ok) return;
        // The sample ends left of the button, so the two do not overlap however narrow the column
        // is made.
        const TIntRect sample{cell.left() + 1, cell.top() + 1, button.left() - 1, cell.bottom()};
        p->save();
        DrawCurveLegendSample(*p, sample, FGraph.Get_CurveColor(colorIndex), FSymbols->isChecked(), false,
                              opt.state & QStyle::State_Selected, false);
        p->restore();
    }

private:
    QTableWidget* FGrid;
    TWGraph_Curves& FGraph;
    const QCheckBox* FSymbols;
    const int& FEditRow;
};

/// The curves grid: whether a cell is being edited, and ending that edit
/// with its text kept.
class TLegendGrid : public QTableWidget
{
public:
    using QTableWidget::QTableWidget;
    // state() is protected in the Qt view, which is why the grid needs a class of its own.
    bool IsEditing() const { return state() == EditingState; }
    void StopEditing()
    {
        if (!IsEditing()) return;
        // the grid's own focus child: the editor, whether or not the
        // dialog is the active window at this moment
        QWidget* editor = focusWidget();
        // Without an open editor inside the viewport there is nothing to commit; the focus child
        // could be some other widget.
        if (editor == nullptr || !viewport()->isAncestorOf(editor)) return;
        // The text must be committed before the editor closes, otherwise the typed value would be
        // lost. NoHint keeps the view from opening the next cell.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
};

// The static cast holds because the constructor creates Grid_Curves as a TLegendGrid. TLegendGrid
// has no meta object of its own, so qobject_cast could not tell it from a plain QTableWidget.
TLegendGrid* AsLegendGrid(QTableWidget* aGrid) { return static_cast<TLegendGrid*>(aGrid); }

// Makes a cell that belongs to the caller until setItem hands it to the grid. The flags are set in
// full because a new item is editable by default; without ItemIsEditable the grid's edit triggers
// have no effect on the cell.
QTableWidgetItem* LegendCell(const QString& aText, bool aEditable, bool aGrey)
{
    auto* it = new QTableWidgetItem(aText);
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (aEditable) f |= Qt::ItemIsEditable;
    it->setFlags(f);
    if (aGrey) it->setForeground(QColor(128, 128, 128));
    return it;
}

} // namespace

// Builds the controls and connections but loads no legend values; SetParam does that. The pages
// are added in the fixed order graph, x, zL, zR, curves, and the rest of the class addresses them
// by the indices 0 to 4. A page that does not apply is hidden rather than removed, so that these
// indices stay valid.
TForm_CurveLegends::TForm_CurveLegends(TWGraph_Curves& aGraph, TGraphLegendItemTypes aLegendType, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph), FLegendType(aLegendType)
{
    setWindowTitle(ResStr(CLStr::SCaption));
    Set_HelpContext(CurveLegendsHelpContext);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    DialogButtons->button(QDialogButtonBox::Ok)->setText(ResStr(CLStr::SOk));
    DialogButtons->button(QDialogButtonBox::Cancel)->setText(ResStr(CLStr::SCancel));
    PageControl = new QTabWidget(this);

    // The page gets its parent when addTab takes it over, as do the other pages.
    TabSheet_Graph = new QWidget;
    auto* graphLayout = new QVBoxLayout(TabSheet_Graph);
    graphLayout->addWidget(LegendsNote(CLStr::SGraphNote, TabSheet_Graph));
    NEd_GraphCaption = new TKTEdit(TabSheet_Graph);
    graphLayout->addWidget(NEd_GraphCaption);
    graphLayout->addStretch();
    PageControl->addTab(TabSheet_Graph, ResStr(CLStr::SPageGraph));

    // an axis page: its note, legend edit, unit combo, "&Auto", and the dB note of the ordinates
    const auto axisPage = [this](QWidget*& aPage, const char* aTitle, const char* aNote, TKTEdit*& aEdit,
                                 TKTCustomComboBox*& aCombo, QPushButton*& aAuto, QLabel** aHint) {
        aPage = new QWidget;
        auto* grid = new QGridLayout(aPage);
        grid->addWidget(LegendsNote(aNote, aPage), 0, 0, 1, 3);
        grid->addWidget(new QLabel(ResStr(CLStr::SLegend), aPage), 1, 0);
        aEdit = new TKTEdit(aPage);
        grid->addWidget(aEdit, 1, 1, 1, 2);
        grid->addWidget(new QLabel(ResStr(CLStr::SUnits), aPage), 2, 0);
        aCombo = new TKTCustomComboBox(aPage);
        // The items are painted by DrawUnitTypeComboItem instead of the combo's default drawing.
        aCombo->Set_DrawItem(DrawUnitTypeComboItem);
        grid->addWidget(aCombo, 2, 1);
        aAuto = new QPushButton(ResStr(CLStr::SAuto), aPage);
        grid->addWidget(aAuto, 2, 2);
        if (aHint != nullptr) {
            *aHint = LegendsNote(CLStr::SdBLevelHint, aPage);
            grid->addWidget(*aHint, 3, 0, 1, 3);
        }
        grid->setRowStretch(4, 1);
        grid->setColumnStretch(1, 1);
        PageControl->addTab(aPage, ResStr(aTitle));
        // The lambda copies the two pointers, so it must be created after the edit and the combo
        // have been assigned. The button overwrites the edit with a text made from the unit
        // currently chosen; nothing reaches the graph yet.
        connect(aAuto, &QPushButton::clicked, this,
                [aEdit, aCombo] { aEdit->setText(FillLegendFromUnitTypeCombo(aCombo->Items())); });
    };
    axisPage(TabSheet_xAxis, CLStr::SPagex, CLStr::SxNote, Edit_xLegend, Combo_xUnits, Button_xFillLegend, nullptr);
    axisPage(TabSheet_zLAxis, CLStr::SPagezL, CLStr::SzLNote, Edit_zLLegend, Combo_zLUnits, Button_zLFillLegend,
             &Label_zLdBLevelHint);
    axisPage(TabSheet_zRAxis, CLStr::SPagezR, CLStr::SzRNote, Edit_zRLegend, Combo_zRUnits, Button_zRFillLegend,
             &Label_zRdBLevelHint);
    // The three lists are filled here because SetParam selects a unit in them and needs the
    // entries to exist.
    SetupUnitTypeCombos({&Combo_xUnits->Items(), &Combo_zLUnits->Items(), &Combo_zRUnits->Items()}, 0);

    TabSheet_Curves = new QWidget;
    auto* curves = new QGridLayout(TabSheet_Curves);
    CheckBox_ShowSymbols = new QCheckBox(ResStr(CLStr::SShowSymbols), TabSheet_Curves);
    curves->addWidget(CheckBox_ShowSymbols, 0, 0);
    auto* moveRow = new QHBoxLayout;
    moveRow->addWidget(new QLabel(ResStr(CLStr::SMove), TabSheet_Curves));
    Button_MoveUp = new QToolButton(TabSheet_Curves);
    Button_MoveUp->setArrowType(Qt::UpArrow);
    Button_MoveDown = new QToolButton(TabSheet_Curves);
    Button_MoveDown->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {Button_MoveUp, Button_MoveDown}) {
        b->setToolTip(ResStr(CLStr::SMoveHint));
        moveRow->addWidget(b);
    }
    moveRow->addStretch();
    curves->addLayout(moveRow, 0, 1);
    Button_Rename = new QPushButton(ResStr(CLStr::SRenumber), TabSheet_Curves);
    Button_Rename->setToolTip(ResStr(CLStr::SRenumberHint));
    Button_AssignColors = new QPushButton(ResStr(CLStr::SSameColor), TabSheet_Curves);
    Button_AssignColors->setToolTip(ResStr(CLStr::SSameColorHint));
    curves->addWidget(Button_Rename, 0, 2);
    curves->addWidget(Button_AssignColors, 0, 3, Qt::AlignLeft);
    auto* columnsLabel = new QLabel(ResStr(CLStr::SNumColumns), TabSheet_Curves);
    NEd_NumColumns = new TKTNEdit(TabSheet_Curves);
    NEd_NumColumns->SetAA_IsInteger(true);
    NEd_NumColumns->Set_Range(0, 255);
    NEd_NumColumns->SetAA_SpinLinStep(1);
    NEd_NumColumns->setMaximumWidth(90);
    // The buddy lets the label's shortcut key move the focus to the number field.
    columnsLabel->setBuddy(NEd_NumColumns);
    NEd_NumColumns->Set_CaptionLabel(columnsLabel);
    curves->addWidget(columnsLabel, 1, 0);
    curves->addWidget(NEd_NumColumns, 1, 1);
    curves->addWidget(LegendsNote(CLStr::SCurvesNote, TabSheet_Curves), 1, 2, 1, 2);
    Grid_Curves = new TLegendGrid(TabSheet_Curves);
    Grid_Curves->setObjectName(QStringLiteral("Grid_Curves"));
    Grid_Curves->setColumnCount(clc_Count);
    Grid_Curves->verticalHeader()->hide();
    Grid_Curves->verticalHeader()->setDefaultSectionSize(22);
    Grid_Curves->horizontalHeader()->setStretchLastSection(true);
    // Contiguous selection makes the chosen rows one block, which MoveSelection relies on when it
    // shifts them together.
    Grid_Curves->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // With all triggers on, a plain click on an editable cell opens its editor. The commands that
    // work on rows therefore call StopEditing first, and the read-only second column is the
    // convenient place to select rows.
    Grid_Curves->setEditTriggers(QAbstractItemView::AllEditTriggers);
    Grid_Curves->setItemDelegateForColumn(clc_Color,
                                          new TLegendColorDelegate(Grid_Curves, FGraph, CheckBox_ShowSymbols,
                                                                   FCellRowColorEdit));
    // Mouse presses arrive at the viewport while keys go to the grid itself, so eventFilter has to
    // watch both.
    Grid_Curves->viewport()->installEventFilter(this);
    Grid_Curves->installEventFilter(this);
    curves->addWidget(Grid_Curves, 2, 0, 1, 4);
    curves->setRowStretch(2, 1);
    curves->setColumnStretch(3, 1);
    PageControl->addTab(TabSheet_Curves, ResStr(CLStr::SPageCurves));

    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addWidget(DialogButtons);
    resize(620, 440);

    PageControl->setTabVisible(0, FGraph.HasGraphCaption());
    // Connected only after the pages are added and the graph page is shown or hidden. Those steps
    // can change the current page, and an earlier connection would overwrite the remembered page
    // before SetParam reads it.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int i) { PageControl_Change(i); });
    // The colour samples are drawn with or without symbols according to the box, so they must be
    // repainted when it changes.
    connect(CheckBox_ShowSymbols, &QCheckBox::toggled, Grid_Curves->viewport(), qOverload<>(&QWidget::update));
    connect(Button_MoveUp, &QToolButton::clicked, this, [this] { MoveSelection(true); });
    connect(Button_MoveDown, &QToolButton::clicked, this, [this] { MoveSelection(false); });
    connect(Button_Rename, &QPushButton::clicked, this, [this] { Rename(); });
    connect(Button_AssignColors, &QPushButton::clicked, this, [this] { AssignColors(); });
    connect(DialogButtons, &QDialogButtonBox::accepted, this, [this] { DialogButtons_ClickOk(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

// Tab index of an axis, following the order in which the constructor adds the pages; an axis other
// than x and zL gives 3.
int TForm_CurveLegends::PageOfAxis(TGraphAxisTypes aAxis) const
{
    return aAxis == gar_xAxis ? 1 : aAxis == gar_zLAxis ? 2 : 3;
}

// Loads the controls from the graph, picks the starting page from the legend type the dialog was
// opened for, and notes which control gets the focus. FHasLegends is set here and decides later
// whether GetParam touches the curves at all.
void TForm_CurveLegends::SetParam()
{
    if (FGraph.HasGraphCaption()) NEd_GraphCaption->setText(FGraph.Get_GraphCaption());
    const std::pair<TGraphAxisTypes, std::pair<TKTEdit*, TKTCustomComboBox*>> axes[] = {
        {gar_xAxis, {Edit_xLegend, Combo_xUnits}},
        {gar_zLAxis, {Edit_zLLegend, Combo_zLUnits}},
        {gar_zRAxis, {Edit_zRLegend, Combo_zRUnits}}};
    for (const auto& [axis, controls] : axes) {
        const TGraphLegendFormatRec f = FGraph.Get_LegendFormat(axis, true);
        SelectUnitTypeCombo(f.DeciUnits.U, controls.second->Items());
        controls.first->setText(f.LegendStr);
    }
    FHasLegends = FGraph.HasLegends(false);
    if (FHasLegends) {
        Setup_CurveGrid();
        CheckBox_ShowSymbols->setChecked(FGraph.HaveSymbols());
        NEd_NumColumns->SetNumber(FGraph.Get_LayoutStyle().FCurves.NumColumns);
    } else {
        NEd_NumColumns->setEnabled(false);
    }
    PageControl->setTabVisible(4, FHasLegends);
    Label_zLdBLevelHint->setVisible(IsBodeLevel(FGraph.Get_zLBodeType()));
    Label_zRdBLevelHint->setVisible(IsBodeLevel(FGraph.Get_zRBodeType()));

    QWidget* focus = nullptr;
    switch (FLegendType) {
    case glt_Number:
        // The remembered page may come from a dialog of another graph and be hidden for this one;
        // then the current page stays.
        if (PageControl->isTabVisible(LastLegendsPage())) PageControl->setCurrentIndex(LastLegendsPage());
        break;
    case glt_xAxis: PageControl->setCurrentIndex(1), focus = Edit_xLegend; break;
    case glt_yAxis:
    case glt_zRAxis: PageControl->setCurrentIndex(3), focus = Edit_zRLegend; break;
    case glt_zLAxis:
    case glt_zAxis: PageControl->setCurrentIndex(2), focus = Edit_zLLegend; break;
    case glt_Curve:
        if (FHasLegends) PageControl->setCurrentIndex(4);
        break;
    default: break;
    }
    // The graph and curves pages have one natural first control, however they were reached. An
    // axis page gets its edit only when the dialog was opened for that axis.
    if (PageControl->currentIndex() == 0) focus = NEd_GraphCaption;
    if (PageControl->currentIndex() == 4) focus = Grid_Curves;
    // Only noted here, because the dialog is not on the screen yet; showEvent sets the focus.
    FFocusOnShow = focus;
    // setCurrentIndex sends no signal when the page is already current, so the OK button and the
    // remembered page are brought up to date explicitly.
    PageControl_Change(PageControl->currentIndex());
    Grid_Curves_Resize();
}

void TForm_CurveLegends::Setup_CurveGrid()
{
    // Taken once and kept, so that the filling of the name column and its reading in GetParam
    // agree even if the graph's setting should change meanwhile.
    FShowCurvenames = FGraph.Get_ShowFormulaNames();
    Grid_Curves->setHorizontalHeaderLabels({QString(), QString(), ResStr(CLStr::SParameter),
                                            FShowCurvenames ? ResStr(CLStr::SName) : QString(),
                                            ResStr(CLStr::SLegend)});
    for (int c = clc_Color; c <= clc_Name; ++c) Grid_Curves->setColumnWidth(c, CurveColumnWidth);
    Fill_CurveRows();
    // Starts on the row of the curve that has the focus in the graph, so the user finds the curve
    // just worked on.
    if (TCurveDataGraph* focused = FGraph.Get_FocusedCurve())
        for (int r = 0; r < Grid_Curves->rowCount(); ++r)
            if (RowCurve(r) == focused) Grid_Curves->setCurrentCell(r, clc_Legend);
    Button_Rename->setVisible(FShowCurvenames);
}

// Builds one row per curve in the order the graph delivers them, with an item in every column.
// GetParam, Rename and AssignColors use these items without a null test, so no cell may be left
// out.
void TForm_CurveLegends::Fill_CurveRows()
{
    std::vector<TCurveDataBase*> all;
    FGraph.Get_AllCurves(all, false);
    // The location text is asked for only when both ordinates carry values; with one ordinate it
    // would tell nothing.
    const bool withLoc = FGraph.HasValuesLeft(false) && FGraph.HasValuesRight(false);
    Grid_Curves->setRowCount(int(all.size()));
    for (int r = 0; r < int(all.size()); ++r) {
        auto* c = static_cast<TCurveDataGraph*>(all[size_t(r)]);
        QString loc, legend, state, name, param;
        {
            // The texts are read from the curve under the global lock, which ends before the cells
            // are created.
            TGlobalLockGuard lock;
            c->FormatGraphLegend(withLoc, false, false, loc, legend, state);
            name = c->Get_Curvename();
            param = CurveParamValueText(c->ExtParam.AsYAxis, c->ExtParam);
        }
        auto* color = LegendCell(QString::number(c->Get_ColorIndex()), false, false);
        // Stored as void*, so RowCurve must read it back as exactly TCurveDataGraph*, the type it
        // was stored from.
        color->setData(CurveCurveRole, QVariant::fromValue(static_cast<void*>(c)));
        Grid_Curves->setItem(r, clc_Color, color);
        Grid_Curves->setItem(r, clc_Loc, LegendCell(loc, false, true));
        Grid_Curves->setItem(r, clc_Param, LegendCell(param, false, true));
        Grid_Curves->setItem(r, clc_Name, LegendCell(FShowCurvenames ? name : QString(), FShowCurvenames, false));
        Grid_Curves->setItem(r, clc_Legend, LegendCell(legend, true, false));
    }
}

// Returns nullptr for a row outside the grid or without a colour cell.
TCurveDataGraph* TForm_CurveLegends::RowCurve(int aRow) const
{
    const QTableWidgetItem* it = Grid_Curves->item(aRow, clc_Color);
    return it ? static_cast<TCurveDataGraph*>(it->data(CurveCurveRole).value<void*>()) : nullptr;
}

void TForm_CurveLegends::GetParam()
{
    if (FGraph.HasGraphCaption()) FGraph.Set_GraphCaption(NEd_GraphCaption->text().trimmed());
    const std::pair<TGraphAxisTypes, std::pair<TKTEdit*, TKTCustomComboBox*>> axes[] = {
        {gar_xAxis, {Edit_xLegend, Combo_xUnits}},
        {gar_zLAxis, {Edit_zLLegend, Combo_zLUnits}},
        {gar_zRAxis, {Edit_zRLegend, Combo_zRUnits}}};
    for (const auto& [axis, controls] : axes) {
        // The format is read again and only unit and text are replaced, so its other fields go
        // back unchanged.
        TGraphLegendFormatRec f = FGraph.Get_LegendFormat(axis, true);
        f.DeciUnits.U = UnitTypeComboValue(controls.second->Items());
        f.LegendStr = controls.first->text().trimmed();
        FGraph.Set_LegendFormat(axis, f);
    }
    // Without legends the grid, the symbols box and the column number were never loaded; writing
    // them back would overwrite the graph's settings with defaults.
    if (!FHasLegends) return;
    for (int r = 0; r < Grid_Curves->rowCount(); ++r) {
        TCurveDataGraph* c = RowCurve(r);
        if (c == nullptr) continue;
        c->Set_ColorIndex(Grid_Curves->item(r, clc_Color)->text().toInt());
        // Moving rows takes effect here: the rows from top to bottom get the sorting indices 1, 2,
        // 3 and so on.
        c->SortingIndex = r + 1;
        // With names hidden the column holds empty texts, which would erase the curves' names.
        if (FShowCurvenames) c->Set_Curvename(Grid_Curves->item(r, clc_Name)->text().trimmed());
        c->Set_UserLegendStr(Grid_Curves->item(r, clc_Legend)->text().trimmed());
    }
    FGraph.Get_LayoutStyle().FCurves.HaveSymbols = CheckBox_ShowSymbols->isChecked();
    int32_t columns = 0;
    // The old number of columns is kept when the field yields no number.
    if (NEd_NumColumns->GetNumber(columns, true)) FGraph.Get_LayoutStyle().FCurves.NumColumns = columns;
}

// Accepts only when the number field agrees to close. Otherwise the curves page is brought to
// front first, so that the field is visible when it gets the focus and is asked again.
void TForm_CurveLegends::DialogButtons_ClickOk()
{
    if (NEd_NumColumns->CanClose(true)) {
        accept();
        return;
    }
    PageControl->setCurrentIndex(4);
    if (NEd_NumColumns->isEnabled()) NEd_NumColumns->setFocus();
    NEd_NumColumns->CanClose(false);
}

// Remembers the page for the next dialog and gives OK its default role back on the other pages.
// Default and auto-default are switched together, since either of them could let Enter press the
// button.
void TForm_CurveLegends::PageControl_Change(int aIndex)
{
    LastLegendsPage() = aIndex;
    // Enter in the grid does not close the dialog
    DialogButtons->button(QDialogButtonBox::Ok)->setDefault(aIndex != 4);
    DialogButtons->button(QDialogButtonBox::Ok)->setAutoDefault(aIndex != 4);
}

void TForm_CurveLegends::Grid_Curves_Resize()
{
    int used = 0;
    for (int c = clc_Color; c <= clc_Name; ++c) used += Grid_Curves->columnWidth(c) + 1;
    // The legend column takes what the other four leave, but at least 80 pixels. With four columns
    // of 80 plus one pixel each, 324 are used, so a viewport of 600 gives 276.
    Grid_Curves->setColumnWidth(clc_Legend, std::max(CurveColumnWidth, Grid_Curves->viewport()->width() - used));
}

void TForm_CurveLegends::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    if (FFocusOnShow) FFocusOnShow->setFocus();
    // The viewport has its real width only once the dialog is laid out, so the width computed in
    // SetParam is redone.
    Grid_Curves_Resize();
}

void TForm_CurveLegends::resizeEvent(QResizeEvent* e)
{
    TForm_HelpBase::resizeEvent(e);
    Grid_Curves_Resize();
}

// Lets the user pick a colour index for a row and returns whether one was taken. The choice goes
// into the cell text and the symbols box only; the graph gets it from GetParam. A missing cell or
// a text that is no number ends it before anything changes.
bool TForm_CurveLegends::EditCellColor(int aRow, const QPoint& aAt)
{
    QTableWidgetItem* cell = Grid_Curves->item(aRow, clc_Color);
    bool ok = false;
    const int index = cell ? cell->text().toInt(&ok) : 0;
    if (!ok) return false;
    FCellRowColorEdit = aRow;
    // The press on the button was swallowed by eventFilter, so the row has to be made current
    // here.
    Grid_Curves->setCurrentCell(aRow, clc_Color);
    Grid_Curves->viewport()->update();
    TForm_GraphSelColor colors(FGraph, this);
    colors.SetParam(index, CheckBox_ShowSymbols->isChecked());
    colors.adjustSize();
    PlaceFormOnWorkArea(aAt, &colors, true);
    const bool taken = colors.exec() == QDialog::Accepted;
    if (taken) {
        cell->setText(QString::number(colors.GetColorIndex()));
        CheckBox_ShowSymbols->setChecked(colors.GetHaveSymbols());
    }
    // -1 matches no row, so the silver marking disappears with the following update.
    FCellRowColorEdit = -1;
    Grid_Curves->viewport()->update();
    return taken;
}

// First and last row of the selection, or the current row twice when nothing is selected. Without
// a current row this is -1, which callers must test. Several ranges are joined to one span: 2 to 3
// and 5 to 5 give 2 to 5.
std::pair<int, int> TForm_CurveLegends::SelectedRows() const
{
    const QList<QTableWidgetSelectionRange> ranges = Grid_Curves->selectedRanges();
    if (ranges.isEmpty()) {
        const int r = Grid_Curves->currentRow();
        return {r, r};
    }
    int top = ranges.front().topRow(), bottom = ranges.front().bottomRow();
    for (const auto& g : ranges) top = std::min(top, g.topRow()), bottom = std::max(bottom, g.bottomRow());
    return {top, bottom};
}

// Both items are taken out before either is put back, because setItem deletes an item still in the
// cell. All columns move, so the curve pointer goes along with the texts.
void TForm_CurveLegends::SwapRowInto(int aFrom, int aTo)
{
    for (int c = 0; c < clc_Count; ++c) {
        QTableWidgetItem* a = Grid_Curves->takeItem(aFrom, c);
        QTableWidgetItem* b = Grid_Curves->takeItem(aTo, c);
        Grid_Curves->setItem(aTo, c, a);
        Grid_Curves->setItem(aFrom, c, b);
    }
}

void TForm_CurveLegends::MoveSelection(bool aUp)
{
    const auto [top, bottom] = SelectedRows();
    if (top < 0) return;
    if (aUp ? top <= 0 : bottom >= Grid_Curves->rowCount() - 1) return;
    // An open editor belongs to a cell position; its text must be in the item before the items
    // change rows.
    AsLegendGrid(Grid_Curves)->StopEditing();
    // the neighbouring row walks through the block to its other end
    if (aUp)
        for (int r = top; r <= bottom; ++r) SwapRowInto(r, r - 1);
    else
        for (int r = bottom; r >= top; --r) SwapRowInto(r, r + 1);
    // Moving rows 2 to 4 up swaps 2 with 1, 3 with 2 and 4 with 3: old row 1 ends at 4 and the
    // block at 1 to 3. The selection is shifted by the same step, so repeated clicks keep moving
    // the same curves.
    const int shift = aUp ? -1 : 1;
    Grid_Curves->clearSelection();
    Grid_Curves->setRangeSelected(QTableWidgetSelectionRange(top + shift, 0, bottom + shift, clc_Count - 1), true);
    // NoUpdate keeps the block selected; a plain setCurrentCell would reduce it to one cell.
    Grid_Curves->setCurrentCell(top + shift, clc_Legend, QItemSelectionModel::NoUpdate);
    Grid_Curves->viewport()->update();
}

// Numbers all names on from the first row's name. A first name "K5" split into "K" and 5 gives K5,
// K6, K7; "Curve" without a number gives Curve1, Curve2; an empty one starts at C1. The edit is
// ended first, so a name still being typed counts, and it stays even if the question is declined.
void TForm_CurveLegends::Rename()
{
    AsLegendGrid(Grid_Curves)->StopEditing();
    if (!MsgDlgConfirm(ResStr(CLStr::SAskRenumber))) return;
    if (Grid_Curves->rowCount() == 0) return;
    QString first = Grid_Curves->item(0, clc_Name)->text().trimmed();
    if (first.isEmpty()) first = QStringLiteral("C");
    QString head;
    double number = 0;
    int start = 1;
    if (SplitTrailingNumber(first, head, number))
        start = int(std::lround(number));
    else
        head = first;
    for (int r = 0; r < Grid_Curves->rowCount(); ++r)
        Grid_Curves->item(r, clc_Name)->setText(head + QString::number(start + r));
}

// Copies the colour index of the topmost selected row. A span of three or more rows is coloured by
// itself after a confirmation; for a smaller one the question is whether all rows shall get the
// colour, and declining changes nothing.
void TForm_CurveLegends::AssignColors()
{
    AsLegendGrid(Grid_Curves)->StopEditing();
    const auto [top, bottom] = SelectedRows();
    if (top < 0) return;
    const QString c = Grid_Curves->item(top, clc_Color)->text();
    int from = top, to = bottom;
    if (bottom - top <= 1) {
        if (!MsgDlgYesNo(ResStr(CLStr::SAskColorAll))) return;
        from = 0, to = Grid_Curves->rowCount() - 1;
    } else if (!MsgDlgConfirm(ResStr(CLStr::SAskColors))) {
        return;
    }
    for (int r = from; r <= to; ++r) Grid_Curves->item(r, clc_Color)->setText(c);
    Grid_Curves->viewport()->update();
}

bool TForm_CurveLegends::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == Grid_Curves->viewport() && aEvent->type() == QEvent::MouseButtonPress) {
        const QPoint at = static_cast<QMouseEvent*>(aEvent)->position().toPoint();
        const QModelIndex index = Grid_Curves->indexAt(at);
        if (index.isValid() && index.column() == clc_Color) {
            const QRect button = ColorCellButtonRect(Grid_Curves->visualRect(index), Grid_Curves);
            if (button.contains(at)) {
                // picked after the press has been handled, as a posted message would be
                const int row = index.row();
                const QPoint screen = Grid_Curves->viewport()->mapToGlobal(button.topLeft());
                // Row and screen position are computed now and copied, as the event is gone when
                // the timer fires. With this dialog as context the call is dropped if the dialog
                // is destroyed before.
                QTimer::singleShot(0, this, [this, row, screen] { EditCellColor(row, screen); });
                // Swallowing the press keeps the grid from handling it as an ordinary click on the
                // cell.
                return true;
            }
        }
    }
    // While a cell is edited + and - belong to its text. Otherwise + moves the rows up and - down,
    // and the key is swallowed, since with all edit triggers on it would open an editor.
    if (aWatched == Grid_Curves && aEvent->type() == QEvent::KeyPress && !AsLegendGrid(Grid_Curves)->IsEditing()) {
        const QString t = static_cast<QKeyEvent*>(aEvent)->text();
        if (t == QStringLiteral("+") || t == QStringLiteral("-")) {
            MoveSelection(t == QStringLiteral("+"));
            return true;
        }
    }
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// Runs the dialog and returns true only if OK was pressed and the values were written to the
// graph. When the graph's window is no widget, the dialog opens without a parent and is not placed
// beside it.
bool ShowCurveLegendsForm(TWGraph_Curves& aGraph, TGraphLegendItemTypes aLegendType)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_CurveLegends form(aGraph, aLegendType, control ? control->window() : nullptr);
    form.SetParam();
    if (control) PlaceFormNearControl(control, &form, 3);
    if (form.exec() != QDialog::Accepted) return false;
    form.GetParam();
    return true;
}

// Registers the two dialogs as callbacks, so callers reach them without knowing the form classes.
// It must run before the hooks are used. EditLegends returns false for a graph that is no curve
// graph, whereas CurveColors dereferences its graph and so needs one.
void InstallCurveLegendsDialogs()
{
    GraphMarkerDialogs().EditLegends = [](TWGraph_Base* g, TGraphLegendItemTypes aType) {
        auto* curves = dynamic_cast<TWGraph_Curves*>(g);
        return curves != nullptr && ShowCurveLegendsForm(*curves, aType);
    };
    GraphMarkerDialogs().CurveColors = [](TWGraph_Base* g, TCurveDataGraph* aCurve, int32_t& aIndex, bool& aSymbols) {
        return ShowCurveColorsForm(*g, aCurve, aIndex, aSymbols);
    };
}
