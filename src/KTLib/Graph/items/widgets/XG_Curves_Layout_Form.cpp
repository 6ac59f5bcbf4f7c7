/*
 * Builds and runs the tabbed dialog that edits the layout of a curve graph while the graph stays
 * visible. There is no OK step: a handler writes the changed controls straight into the graph's
 * own style records and asks it to redraw, and closing merely ends the dialog. The constructor
 * only creates and wires the controls, so Form_Show or Set_Param must run before their contents
 * mean anything. Both copy the graph's state into the controls with FIsInternal raised, and the
 * handlers return at once while that flag is up. The typed aspect ratio takes a slower path
 * through a timer, so that half-typed numbers are not applied.
 */
#include "XG_Curves_Layout_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Curves_Legends_Form.h"
#include "XG_Curves_Range_Form.h"
#include "XG_Graph_Curves.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <initializer_list>

namespace {

namespace CurvesLayoutStr {
// An ampersand marks the mnemonic key of a button or of a label with a buddy. The constants hold
// the plain text; ResStr is applied where a control is created or filled, not here.
inline constexpr const char* SCaption = "Graph Layout";
inline constexpr const char* SPageGrid = "Grid";
inline constexpr const char* SPageLegends = "Legends";
inline constexpr const char* SPageXAxis = "x-Axis";
inline constexpr const char* SPageZLAxis = "zL-Axis";
inline constexpr const char* SPageZRAxis = "zR-Axis";
inline constexpr const char* SPageCurves = "Curves";
inline constexpr const char* SPageMisc = "Misc";
inline constexpr const char* SGridLayout = "Grid layout";
inline constexpr const char* SGridStyle = "Grid &style";
inline constexpr const char* SOutsideLines = "Outside + lines";
inline constexpr const char* SOutsideTicks = "Outside + ticks";
inline constexpr const char* SInsideLines = "Inside + lines";
inline constexpr const char* SInsideTicks = "Inside + ticks";
inline constexpr const char* SSizing = "Sizing";
inline constexpr const char* SToWindow = "To window";
inline constexpr const char* SAspectRatioItem = "Aspect ratio";
inline constexpr const char* SAspectRatio = "Aspect &ratio";
inline constexpr const char* SAspectNote = "Aspect ratio = H/W";
inline constexpr const char* SLogDyn = "Density of log-axis depends on size";
inline constexpr const char* SAbscissa = "Abscissa";
inline constexpr const char* SOrdinates = "Ordinates";
inline constexpr const char* SLegendTextual = "Legend textual layout";
inline constexpr const char* SUnitFormat = "Format of Units";
inline constexpr const char* SHideUnits = "Hide units";
inline constexpr const char* SJustUnits = "Just units";
inline constexpr const char* SParentheses = "Parentheses";
inline constexpr const char* SSquareBrackets = "Square brackets";
inline constexpr const char* SShowBodeType = "Show BodeType in ordinate legends";
inline constexpr const char* SLegendOrientation = "Axis legend orientation";
inline constexpr const char* SHorizLayout = "Horizonal layout";
inline constexpr const char* SVertLayout = "Vertical layout";
inline constexpr const char* SHeaderAlign = "Header alignment";
inline constexpr const char* SHeaderLeft = "Header left aligned";
inline constexpr const char* SHeaderCentered = "Header centered";
inline constexpr const char* SHeaderNote =
    "Note, an extra Header is only visible if embedded in \"Export as Picture\" or in Editor.";
inline constexpr const char* SXGroup = "x-axis, horizontal abscissa of Cartesian plots";
inline constexpr const char* SDecimals = "Decimals";
inline constexpr const char* SLegendCentered = "Number legends centered";
inline constexpr const char* SGraphType = "Graph type";
inline constexpr const char* SCartesian = "Cartesian     ";
inline constexpr const char* SPolar = "Polar";
inline constexpr const char* SZLGroup = "Left ordinate of Cartesian and polar plots";
inline constexpr const char* SZRGroup = "Right ordinate of Cartesian and polar plots";
inline constexpr const char* SRightOrdiGroup = "Right ordinate axis type of Cartesian plots";
inline constexpr const char* SCoupled = "Coupled to left ordinate";
inline constexpr const char* SDetachedFull = "Detached - full length";
inline constexpr const char* SDetachedLower = "Detached - lower half";
inline constexpr const char* SDetachedUpper = "Detached - upper half";
inline constexpr const char* SCurveSymbols = "Curve symbols";
inline constexpr const char* SHide = "Hide    ";
inline constexpr const char* SShow = "Show ";
inline constexpr const char* SDensity = "Density";
// The position of a text is the number stored in the style: Layout_Click casts the combo index to
// TGraphSymbolDensityTypes and Fill_Controls casts it back. Reordering or inserting a text would
// silently change the meaning of stored settings.
inline constexpr const char* SDensities[] = {"Narrow", "Medium", "Spread", "Three", "Left", "Center", "Right"};
inline constexpr const char* SDrawDimmed = "Show unselected curves dimmed";
inline constexpr const char* SCurveOutline = "Curve outline";
// The order must follow TCurveOutlineTypes, since the combo index is cast to that type.
// Update_Enables also compares the raw index with go_Spikes and go_Bars.
inline constexpr const char* SOutlines[] = {"Curve   ", "Spikes   ", "Bars    ", "Editing"};
inline constexpr const char* SBarSpikeTypes = "Bar and spike types";
inline constexpr const char* SSpikeLine = "Line";
inline constexpr const char* SSpikeBullet = "Bullet";
inline constexpr const char* SSpikeArrow = "Arrow";
inline constexpr const char* SBarFilled = "Filled";
inline constexpr const char* SBarOutlined = "Outlined";
inline constexpr const char* SFromBottom = "From bottom";
inline constexpr const char* SUserIcon = "User icon";
inline constexpr const char* SShowIcon = "Show user icon";
inline constexpr const char* SShowIconHint = "Display the user icon";
inline constexpr const char* STransparent = "Transparent";
inline constexpr const char* STransparentHint = "Background of user icon transparent";
inline constexpr const char* SPosition = "Position";
// Clockwise from the top left, and in step with TQuadCornerTypes, to which the combo index is
// cast.
inline constexpr const char* SCorners[] = {"Top left", "Top right", "Bottom right", "Bottom left"};
inline constexpr const char* SIconNote =
    "The actual Bitmap or Metafile needs to be specified at the associated Style.";
inline constexpr const char* SShowMarkers = "Show markers   ";
inline constexpr const char* SShowAnnots = "Show annotations";
inline constexpr const char* SRange = "&Range...";
inline constexpr const char* SLegendsButton = "&Legends...";
inline constexpr const char* SClose = "Close";
inline constexpr const char* SHelp = "&Help";
inline constexpr const char* SRightOrdiNote =
    "The effect is only visible if there are curves assigned to the right ordinate";
} // namespace CurvesLayoutStr

constexpr int32_t CurvesLayoutHelpContext = 1410;
constexpr int CurvesLayoutTypedDelay = 1000; // ms after the last key stroke
constexpr int CurvesLayoutSpunDelay = 500;   // ms after the last spin click

/// The page last chosen in any layout dialog, for the run of the program.
int CurvesLayoutLastPage = 0;

/// A group of radio buttons, item n with id n.
QButtonGroup* CurvesLayoutRadios(QGroupBox* aBox, std::initializer_list<const char*> aItems, bool aInRow = false)
{
    // The ids count up from 0 in list order, and callers either cast them to an enum or compare
    // them with 0 and 1. With {Cartesian, Polar} a checkedId() of 1 therefore means polar, and -1
    // means that no button is checked.
    auto* group = new QButtonGroup(aBox);
    // The cast gives both branches of the conditional one common pointer type. The layout becomes
    // the box's own, which is why Build_LegendsPage can fetch it again through layout() and append
    // a note.
    QBoxLayout* layout = aInRow ? static_cast<QBoxLayout*>(new QHBoxLayout(aBox)) : new QVBoxLayout(aBox);
    int id = 0;
    for (const char* item : aItems) {
        auto* b = new QRadioButton(ResStr(item), aBox);
        group->addButton(b, id++);
        layout->addWidget(b);
    }
    if (aInRow) layout->addStretch();
    return group;
}

// Selects a button without running a handler, because idClicked is sent for user clicks and not
// for setChecked. An index without a button, such as -1, leaves the selection as it was.
void CurvesLayoutCheckRadio(QButtonGroup* aGroup, int aIndex)
{
    if (QAbstractButton* b = aGroup->button(aIndex)) b->setChecked(true);
}

// QButtonGroup is no widget and has no enabled state of its own, so the buttons are switched one
// by one.
void CurvesLayoutEnableRadios(QButtonGroup* aGroup, bool aEnabled)
{
    for (QAbstractButton* b : aGroup->buttons()) b->setEnabled(aEnabled);
}

// Appends in list order and does not clear first. The resulting indexes are cast to enums by the
// callers, so the lists must keep the order of the enum values.
void CurvesLayoutFillCombo(QComboBox* aCombo, std::initializer_list<const char*> aItems)
{
    for (const char* item : aItems) aCombo->addItem(ResStr(item));
}

QLabel* CurvesLayoutNote(const char* aText, QWidget* aParent)
{
    auto* l = new QLabel(ResStr(aText), aParent);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("QLabel { color: #505050; }"));
    return l;
}

} // namespace

/// The picture of a grid style: the graph frame with lines or ticks, the
/// numbers (dots) outside or inside the frame.
QSpinBox* NewDecimalsSpinner(QWidget* aParent, const char* aName)
{
    // The spinner clamps what it is given: a stored value of 20 would show as 15. Such a clamped
    // value does not reach the graph during filling, because LegendFormat_Click ignores signals
    // while FIsInternal is set.
    auto* s = new QSpinBox(aParent);
    s->setObjectName(QString::fromLatin1(aName));
    s->setRange(0, 15);
    s->setMaximumWidth(90);
    return s;
}

// Draws a 22 by 16 pixel miniature of a grid style: grey lines or short ticks, a black frame, and
// blue dots in place of the axis numbers. The outside styles use a smaller frame shifted to the
// right, which leaves a margin at the left and bottom for the dots.
QIcon GridStyleIcon(TGridStyleTypes aStyle)
{
    QPixmap pm(22, 16);
    pm.fill(Qt::white);
    QPainter p(&pm);
    const bool inside = aStyle == gs_Inside || aStyle == gs_InsideTicks;
    const bool ticks = aStyle == gs_OutsideTicks || aStyle == gs_InsideTicks;
    const QRect frame = inside ? QRect(1, 1, 19, 13) : QRect(6, 1, 14, 10);
    p.setPen(QColor(150, 150, 150));
    for (int i = 1; i < 4; ++i) {
        // Integer division puts the three inner lines at roughly the quarters. For the outside
        // frame (left 6, width 14) x becomes 9, 13 and 16; with top 1 and height 10, y becomes 3,
        // 6 and 8.
        const int x = frame.left() + i * frame.width() / 4, y = frame.top() + i * frame.height() / 4;
        if (ticks) {
            p.drawLine(x, frame.bottom() - 2, x, frame.bottom());
            p.drawLine(frame.left(), y, frame.left() + 2, y);
        } else {
            p.drawLine(x, frame.top(), x, frame.bottom());
            p.drawLine(frame.left(), y, frame.right(), y);
        }
    }
    // The frame comes after the grey lines so that their ends on the border are covered by black.
    p.setPen(Qt::black);
    p.drawRect(frame);
    p.setPen(QColor(0, 0, 160));
    for (int i = 1; i < 4; ++i) {
        if (inside) {
            p.drawPoint(frame.left() + 2 + i * 4, frame.bottom() - 4);
            p.drawPoint(frame.left() + 4, frame.top() + i * 3);
        } else {
            // Outside dots share the coordinates of the grid lines, in row 14 below the frame and
            // column 2 to its left. The inside branch uses fixed steps of 4 and 3 pixels within
            // the frame instead.
            p.drawPoint(frame.left() + i * frame.width() / 4, 14);
            p.drawPoint(2, frame.top() + i * frame.height() / 4);
        }
    }
    return QIcon(pm);
}

// Creates the dialog for one graph, which it holds by reference, so the graph must outlive it.
// aRangeForm is the range dialog this one belongs to, or null when it stands alone;
// Button_Range_Click uses it to decide between raising that dialog and opening a new one. The
// controls are still unfilled on return.
TForm_CurvesLayout::TForm_CurvesLayout(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType,
                                       TForm_CurvesRange* aRangeForm, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph), FRangeForm(aRangeForm)
{
    setWindowTitle(ResStr(CurvesLayoutStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(CurvesLayoutHelpContext);

    // The error label has to exist before the pages are built, because Build_SizingGroup hands it
    // to the aspect ratio edit. The minimum height reserves one line, so that a message appearing
    // does not move the buttons.
    Label_Err = new QLabel(this);
    Label_Err->setObjectName(QStringLiteral("Label_Err"));
    Label_Err->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    Label_Err->setMinimumHeight(fontMetrics().height() + 4);

    PageControl = new QTabWidget(this);
    PageControl->setUsesScrollButtons(false); // every page's tab in sight
    // The order of these calls is the order of the tabs, and CurvesLayoutLastPage remembers a page
    // by its index. PageControl must exist first, since Add_Page inserts into it.
    Build_GridPage();
    Build_LegendsPage();
    Build_xAxisPage();
    Build_zLAxisPage();
    Build_zRAxisPage();
    Build_CurvesPage();
    Build_MiscPage();
    QLayout* buttons = Build_Buttons();
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl);
    main->addWidget(Label_Err);
    main->addLayout(buttons);

    Timer_Edit = new QTimer(this);
    // Single shot, so one pause in the input leads to one apply; NEd_Change starts it again for
    // the next change.
    Timer_Edit->setSingleShot(true);

    // Wiring follows building for two reasons: the control pointers are set only now, and the
    // first addTab already makes a page current. Had currentChanged been connected earlier, that
    // would have overwritten the remembered page with 0.
    Wire_Controls();
    Wire_Buttons();
    Wire_AspectRatio();

    // the first page
    FIsInternal = true;
    // A requested axis wins over the remembered page. Any other axis value gives no sheet and
    // falls back to the last page, clamped to the existing tabs. The tab signal is already
    // connected, so a page chosen here also becomes the remembered one.
    if (QWidget* sheet = AxisSheet(aGraphAxisType))
        PageControl->setCurrentWidget(sheet);
    else
        PageControl->setCurrentIndex(std::clamp(CurvesLayoutLastPage, 0, PageControl->count() - 1));
    FIsInternal = false;
}

// ---------------------------------------------------------------- building

QVBoxLayout* TForm_CurvesLayout::Add_Page(QWidget*& aSheet, const char* aCaption)
{
    // The sheet is created without a parent because addTab takes it over. It is returned through
    // aSheet, and the page builders use it as the parent of their groups, so Add_Page must be
    // their first call.
    aSheet = new QWidget;
    PageControl->addTab(aSheet, ResStr(aCaption));
    return new QVBoxLayout(aSheet);
}

// Maps an axis to its tab. Null means that the axis has no page of its own; callers then keep the
// current page or use the remembered one.
QWidget* TForm_CurvesLayout::AxisSheet(TGraphAxisTypes aAxis) const
{
    switch (aAxis) {
    case gar_xAxis: return TabSheet_xAxis;
    case gar_zLAxis: return TabSheet_zLAxis;
    case gar_zRAxis: return TabSheet_zRAxis;
    default: return nullptr;
    }
}

void TForm_CurvesLayout::Build_GridPage()
{
    QVBoxLayout* grid = Add_Page(TabSheet_Grid, CurvesLayoutStr::SPageGrid);
    grid->addWidget(Build_GridStyleGroup());
    Build_SizingGroup();
    grid->addWidget(Group_Sizing);
    grid->addWidget(Build_LogDynGroup());
    grid->addStretch();
}

QGroupBox* TForm_CurvesLayout::Build_GridStyleGroup()
{
    auto* groupGrid = new QGroupBox(ResStr(CurvesLayoutStr::SGridLayout), TabSheet_Grid);
    auto* gridForm = new QFormLayout(groupGrid);
    // The combo stays empty here, since the styles on offer depend on the graph type;
    // Setup_GridStyles fills it. The icon size equals that of the pixmap drawn by GridStyleIcon,
    // which avoids scaling.
    Combo_GridStyle = new QComboBox(groupGrid);
    Combo_GridStyle->setIconSize(QSize(22, 16));
    auto* gridStyleLabel = new QLabel(ResStr(CurvesLayoutStr::SGridStyle), groupGrid);
    gridStyleLabel->setBuddy(Combo_GridStyle);
    gridForm->addRow(gridStyleLabel, Combo_GridStyle);
    return groupGrid;
}

// Button 0 sizes to the window and button 1 by aspect ratio. The ids are cast to
// TGraphSizingTypes, and Update_Enables makes the ratio edit available only for id 1. A ratio of
// 0.5 stands for a graph half as high as it is wide.
void TForm_CurvesLayout::Build_SizingGroup()
{
    Group_Sizing = new QGroupBox(ResStr(CurvesLayoutStr::SSizing), TabSheet_Grid);
    auto* sizingLayout = new QGridLayout(Group_Sizing);
    Radio_Sizing = new QButtonGroup(Group_Sizing);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(ResStr(i == 0 ? CurvesLayoutStr::SToWindow : CurvesLayoutStr::SAspectRatioItem), Group_Sizing);
        Radio_Sizing->addButton(b, i);
        sizingLayout->addWidget(b, i, 0);
    }
    auto* aspectLabel = new QLabel(ResStr(CurvesLayoutStr::SAspectRatio), Group_Sizing);
    NEd_AspectRatio = new TKTNEdit(Group_Sizing);
    NEd_AspectRatio->setObjectName(QStringLiteral("NEd_AspectRatio"));
    NEd_AspectRatio->Set_Range(0.1, 10);
    NEd_AspectRatio->SetAA_Decimals(3);
    NEd_AspectRatio->SetAA_Spin(sed_log);
    NEd_AspectRatio->SetAA_SpinLogMin(0.1);
    NEd_AspectRatio->setMaximumWidth(140);
    NEd_AspectRatio->Set_ErrMsgPanel(Label_Err);
    NEd_AspectRatio->Set_CaptionLabel(aspectLabel);
    aspectLabel->setBuddy(NEd_AspectRatio);
    sizingLayout->addWidget(aspectLabel, 2, 0);
    sizingLayout->addWidget(NEd_AspectRatio, 2, 1, Qt::AlignLeft);
    sizingLayout->addWidget(CurvesLayoutNote(CurvesLayoutStr::SAspectNote, Group_Sizing), 3, 0, 1, 2);
    sizingLayout->setColumnStretch(1, 1);
}

QGroupBox* TForm_CurvesLayout::Build_LogDynGroup()
{
    auto* groupLogDyn = new QGroupBox(ResStr(CurvesLayoutStr::SLogDyn), TabSheet_Grid);
    auto* logDynLayout = new QHBoxLayout(groupLogDyn);
    // Index 0 is the abscissa and index 1 the ordinates. Wire_Controls, Check_LogDyn_Change and
    // Fill_Controls all rely on this numbering.
    Check_LogDyn[0] = new QCheckBox(ResStr(CurvesLayoutStr::SAbscissa), groupLogDyn);
    Check_LogDyn[1] = new QCheckBox(ResStr(CurvesLayoutStr::SOrdinates), groupLogDyn);
    logDynLayout->addWidget(Check_LogDyn[0]);
    logDynLayout->addWidget(Check_LogDyn[1]);
    logDynLayout->addStretch();
    return groupLogDyn;
}

void TForm_CurvesLayout::Build_LegendsPage()
{
    QVBoxLayout* legends = Add_Page(TabSheet_Legends, CurvesLayoutStr::SPageLegends);
    auto* groupText = new QGroupBox(ResStr(CurvesLayoutStr::SLegendTextual), TabSheet_Legends);
    auto* textForm = new QFormLayout(groupText);
    Combo_UnitBrackets = new QComboBox(groupText);
    CurvesLayoutFillCombo(Combo_UnitBrackets,
                          {CurvesLayoutStr::SHideUnits, CurvesLayoutStr::SJustUnits, CurvesLayoutStr::SParentheses, CurvesLayoutStr::SSquareBrackets});
    textForm->addRow(ResStr(CurvesLayoutStr::SUnitFormat), Combo_UnitBrackets);
    Check_ShowBodeType = new QCheckBox(ResStr(CurvesLayoutStr::SShowBodeType), groupText);
    textForm->addRow(Check_ShowBodeType);
    legends->addWidget(groupText);
    auto* groupOrient = new QGroupBox(ResStr(CurvesLayoutStr::SLegendOrientation), TabSheet_Legends);
    Radio_LegendLayout = CurvesLayoutRadios(groupOrient, {CurvesLayoutStr::SHorizLayout, CurvesLayoutStr::SVertLayout});
    legends->addWidget(groupOrient);
    auto* groupHeader = new QGroupBox(ResStr(CurvesLayoutStr::SHeaderAlign), TabSheet_Legends);
    Radio_HeaderAlign = CurvesLayoutRadios(groupHeader, {CurvesLayoutStr::SHeaderLeft, CurvesLayoutStr::SHeaderCentered});
    // The cast is valid because CurvesLayoutRadios has just given the box a QVBoxLayout. The note
    // is appended below the two buttons.
    static_cast<QBoxLayout*>(groupHeader->layout())->addWidget(CurvesLayoutNote(CurvesLayoutStr::SHeaderNote, groupHeader));
    legends->addWidget(groupHeader);
    legends->addStretch();
}

QGroupBox* TForm_CurvesLayout::Build_DecimalsGroup(QWidget* aSheet, const char* aCaption, const char* aName,
                                                   QSpinBox*& aDecimals)
{
    // The spinner is handed back through aDecimals, which is the caller's member pointer. The
    // group gets a QFormLayout, and Build_xAxisPage casts to exactly that type to add a row, so
    // both places must change together.
    auto* group = new QGroupBox(ResStr(aCaption), aSheet);
    auto* form = new QFormLayout(group);
    aDecimals = NewDecimalsSpinner(group, aName);
    form->addRow(ResStr(CurvesLayoutStr::SDecimals), aDecimals);
    return group;
}

void TForm_CurvesLayout::Build_xAxisPage()
{
    QVBoxLayout* xAxis = Add_Page(TabSheet_xAxis, CurvesLayoutStr::SPageXAxis);
    QGroupBox* groupX =
        Build_DecimalsGroup(TabSheet_xAxis, CurvesLayoutStr::SXGroup, "Spinner_xDecimals", Spinner_xDecimals);
    Check_HorizLegendCentered = new QCheckBox(ResStr(CurvesLayoutStr::SLegendCentered), groupX);
    static_cast<QFormLayout*>(groupX->layout())->addRow(Check_HorizLegendCentered);
    xAxis->addWidget(groupX);
    // Kept in a member because Form_Show hides the whole group when the dialog is embedded.
    Group_GraphType = new QGroupBox(ResStr(CurvesLayoutStr::SGraphType), TabSheet_xAxis);
    Radio_GraphType = CurvesLayoutRadios(Group_GraphType, {CurvesLayoutStr::SCartesian, CurvesLayoutStr::SPolar}, true);
    xAxis->addWidget(Group_GraphType);
    xAxis->addStretch();
}

void TForm_CurvesLayout::Build_zLAxisPage()
{
    QVBoxLayout* zL = Add_Page(TabSheet_zLAxis, CurvesLayoutStr::SPageZLAxis);
    zL->addWidget(
        Build_DecimalsGroup(TabSheet_zLAxis, CurvesLayoutStr::SZLGroup, "Spinner_zLDecimals", Spinner_zLDecimals));
    zL->addStretch();
}

void TForm_CurvesLayout::Build_zRAxisPage()
{
    QVBoxLayout* zR = Add_Page(TabSheet_zRAxis, CurvesLayoutStr::SPageZRAxis);
    zR->addWidget(
        Build_DecimalsGroup(TabSheet_zRAxis, CurvesLayoutStr::SZRGroup, "Spinner_zRDecimals", Spinner_zRDecimals));
    auto* groupRightOrdi = new QGroupBox(ResStr(CurvesLayoutStr::SRightOrdiGroup), TabSheet_zRAxis);
    // The four ids are cast to TGraphRightOrdiTypes when clicked, so the list order is part of the
    // stored meaning.
    Radio_RightOrdi = CurvesLayoutRadios(
        groupRightOrdi, {CurvesLayoutStr::SCoupled, CurvesLayoutStr::SDetachedFull, CurvesLayoutStr::SDetachedLower, CurvesLayoutStr::SDetachedUpper});
    zR->addWidget(groupRightOrdi);
    zR->addStretch();
}

void TForm_CurvesLayout::Build_CurvesPage()
{
    QVBoxLayout* curves = Add_Page(TabSheet_Curves, CurvesLayoutStr::SPageCurves);
    curves->addWidget(Build_SymbolsGroup());
    Check_DrawDimmed = new QCheckBox(ResStr(CurvesLayoutStr::SDrawDimmed), TabSheet_Curves);
    curves->addWidget(Check_DrawDimmed);
    curves->addWidget(Build_OutlineGroup());
    curves->addStretch();
}

QGroupBox* TForm_CurvesLayout::Build_SymbolsGroup()
{
    auto* groupSymbols = new QGroupBox(ResStr(CurvesLayoutStr::SCurveSymbols), TabSheet_Curves);
    auto* symbolsLayout = new QHBoxLayout(groupSymbols);
    Radio_Symbols = new QButtonGroup(groupSymbols);
    for (int i = 0; i < 2; ++i) {
        auto* b = new QRadioButton(ResStr(i == 0 ? CurvesLayoutStr::SHide : CurvesLayoutStr::SShow), groupSymbols);
        // Id 1 means that symbols are shown; Layout_Click turns the id into the HaveSymbols flag.
        Radio_Symbols->addButton(b, i);
        symbolsLayout->addWidget(b);
    }
    symbolsLayout->addSpacing(12);
    symbolsLayout->addWidget(new QLabel(ResStr(CurvesLayoutStr::SDensity), groupSymbols));
    Combo_SymbolDensity = new QComboBox(groupSymbols);
    for (const char* d : CurvesLayoutStr::SDensities) Combo_SymbolDensity->addItem(ResStr(d));
    symbolsLayout->addWidget(Combo_SymbolDensity, 1);
    return groupSymbols;
}

QGroupBox* TForm_CurvesLayout::Build_OutlineGroup()
{
    auto* groupOutline = new QGroupBox(ResStr(CurvesLayoutStr::SCurveOutline), TabSheet_Curves);
    auto* outlineLayout = new QGridLayout(groupOutline);
    Combo_Outline = new QComboBox(groupOutline);
    for (const char* o : CurvesLayoutStr::SOutlines) Combo_Outline->addItem(ResStr(o));
    outlineLayout->addWidget(Combo_Outline, 0, 0);
    outlineLayout->addWidget(new QLabel(ResStr(CurvesLayoutStr::SBarSpikeTypes), groupOutline), 0, 1);
    // Left empty, because its items depend on the chosen outline and are supplied by
    // Setup_BarSpikeTypes. The minimum width keeps the box from shrinking while it has no items.
    Combo_BarSpikeType = new QComboBox(groupOutline);
    Combo_BarSpikeType->setMinimumWidth(100);
    outlineLayout->addWidget(Combo_BarSpikeType, 0, 2);
    Check_BarFromBottom = new QCheckBox(ResStr(CurvesLayoutStr::SFromBottom), groupOutline);
    outlineLayout->addWidget(Check_BarFromBottom, 1, 2);
    outlineLayout->setColumnStretch(2, 1);
    return groupOutline;
}

void TForm_CurvesLayout::Build_MiscPage()
{
    QVBoxLayout* misc = Add_Page(TabSheet_Misc, CurvesLayoutStr::SPageMisc);
    misc->addWidget(Build_UserIconGroup());
    auto* showHide = new QHBoxLayout;
    // Index 0 stands for the markers and index 1 for the annotations. A ticked box means shown,
    // whereas the graph keeps the opposite, hide flags, so Fill_Controls inverts them.
    Check_ShowHide[0] = new QCheckBox(ResStr(CurvesLayoutStr::SShowMarkers), TabSheet_Misc);
    Check_ShowHide[1] = new QCheckBox(ResStr(CurvesLayoutStr::SShowAnnots), TabSheet_Misc);
    showHide->addWidget(Check_ShowHide[0]);
    showHide->addWidget(Check_ShowHide[1]);
    showHide->addStretch();
    misc->addLayout(showHide);
    misc->addStretch();
}

QGroupBox* TForm_CurvesLayout::Build_UserIconGroup()
{
    auto* groupIcon = new QGroupBox(ResStr(CurvesLayoutStr::SUserIcon), TabSheet_Misc);
    auto* iconLayout = new QGridLayout(groupIcon);
    Check_ShowIcon = new QCheckBox(ResStr(CurvesLayoutStr::SShowIcon), groupIcon);
    Check_ShowIcon->setToolTip(ResStr(CurvesLayoutStr::SShowIconHint));
    Check_UserIconTransparent = new QCheckBox(ResStr(CurvesLayoutStr::STransparent), groupIcon);
    Check_UserIconTransparent->setToolTip(ResStr(CurvesLayoutStr::STransparentHint));
    ComboBox_UserIconCorner = new QComboBox(groupIcon);
    for (const char* c : CurvesLayoutStr::SCorners) ComboBox_UserIconCorner->addItem(ResStr(c));
    iconLayout->addWidget(Check_ShowIcon, 0, 0);
    iconLayout->addWidget(Check_UserIconTransparent, 1, 0);
    iconLayout->addWidget(new QLabel(ResStr(CurvesLayoutStr::SPosition), groupIcon), 0, 1);
    iconLayout->addWidget(ComboBox_UserIconCorner, 0, 2);
    iconLayout->addWidget(CurvesLayoutNote(CurvesLayoutStr::SIconNote, groupIcon), 2, 0, 1, 3);
    iconLayout->setColumnStretch(2, 1);
    return groupIcon;
}

QLayout* TForm_CurvesLayout::Build_Buttons()
{
    Button_Range = new QPushButton(ResStr(CurvesLayoutStr::SRange), this);
    Button_Legends = new QPushButton(ResStr(CurvesLayoutStr::SLegendsButton), this);
    Button_Close = new QPushButton(ResStr(CurvesLayoutStr::SClose), this);
    Button_Help = new QPushButton(ResStr(CurvesLayoutStr::SHelp), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {Button_Range, Button_Legends, Button_Close, Button_Help}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter in the aspect
        // ratio field could then press one of them instead of just applying the number.
        b->setAutoDefault(false);
        // The stretch goes in before Close, which leaves Range and Legends at the left and moves
        // Close and Help to the right.
        if (b == Button_Close) buttons->addStretch();
        buttons->addWidget(b);
    }
    return buttons;
}

// ---------------------------------------------------------------- wiring

void TForm_CurvesLayout::Wire_Controls()
{
    // One handler serves the controls that need nothing but their value stored. Those that also
    // change other controls, such as the graph type or the outline, or that call a separate graph
    // function, get handlers of their own below.
    const auto layoutClick = [this] { Layout_Click(); };
    for (QComboBox* c : {Combo_GridStyle, Combo_UnitBrackets, Combo_SymbolDensity, Combo_BarSpikeType,
                         ComboBox_UserIconCorner})
        connect(c, qOverload<int>(&QComboBox::currentIndexChanged), this, layoutClick);
    // idClicked reacts to the user alone, while the combo, check box and spinner signals also fire
    // when code sets a value. The latter are the reason why filling must happen under FIsInternal.
    for (QButtonGroup* g : {Radio_Sizing, Radio_LegendLayout, Radio_HeaderAlign, Radio_Symbols})
        connect(g, &QButtonGroup::idClicked, this, layoutClick);
    for (QCheckBox* c : {Check_ShowBodeType, Check_DrawDimmed, Check_BarFromBottom, Check_UserIconTransparent,
                         Check_ShowIcon})
        connect(c, &QCheckBox::toggled, this, layoutClick);
    // The spinner pointer is captured by value, since the loop variable is gone by the time the
    // signal arrives. LegendFormat_Click needs it to tell the axes apart.
    for (QSpinBox* s : {Spinner_xDecimals, Spinner_zLDecimals, Spinner_zRDecimals})
        connect(s, qOverload<int>(&QSpinBox::valueChanged), this, [this, s] { LegendFormat_Click(s); });
    connect(Check_HorizLegendCentered, &QCheckBox::toggled, this,
            [this] { LegendFormat_Click(Check_HorizLegendCentered); });
    connect(Radio_GraphType, &QButtonGroup::idClicked, this, [this] { Radio_GraphType_Click(); });
    connect(Combo_Outline, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { Combo_Outline_Click(); });
    for (int i = 0; i < 2; ++i) {
        connect(Check_LogDyn[i], &QCheckBox::toggled, this, [this, i] { Check_LogDyn_Change(i); });
        connect(Check_ShowHide[i], &QCheckBox::toggled, this, [this, i] { Check_ShowHide_Change(i); });
    }
    connect(Radio_RightOrdi, &QButtonGroup::idClicked, this, [this] { Radio_RightOrdi_Click(); });
}

void TForm_CurvesLayout::Wire_Buttons()
{
    connect(Button_Legends, &QPushButton::clicked, this, [this] { Button_Legends_Click(); });
    connect(Button_Range, &QPushButton::clicked, this, [this] { Button_Range_Click(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { DialogButtons_ClickCancel(); });
    connect(Button_Help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    // Stored on every page change, including those made by code, so that the next dialog opened
    // without an axis starts on the same tab.
    connect(PageControl, &QTabWidget::currentChanged, this, [](int i) { CurvesLayoutLastPage = i; });
}

// A new ratio reaches the graph in three ways: after a pause through the timer, at once on Enter,
// or when the focus leaves the field, which the event filter notices.
void TForm_CurvesLayout::Wire_AspectRatio()
{
    NEd_AspectRatio->AA_OnChangeEx = [this](void*, bool bySpin) { NEd_Change(NEd_AspectRatio, bySpin); };
    NEd_AspectRatio->AA_OnReturnPressed = [this](TKTCustomEdit*) { NEd_ReturnPressed(NEd_AspectRatio); };
    NEd_AspectRatio->installEventFilter(this);
    connect(Timer_Edit, &QTimer::timeout, this, [this] { Timer_EditTimer(); });
}

// ---------------------------------------------------------------- filling

void TForm_CurvesLayout::Form_Show()
{
    // The flag must be up before the first control is touched. Otherwise filling the grid style
    // combo would already run Layout_Click, which stores all its controls, and boxes not yet
    // filled would overwrite the very settings that Fill_Controls is about to read.
    FIsInternal = true;
    Group_GraphType->setVisible(!IsEmbedded());
    Fill_Controls();
    Label_Err->clear();
    FIsInternal = false;
}

// Brings an open dialog back in line with the graph after a change made elsewhere, for instance by
// the range dialog opened in Button_Range_Click. Unlike Form_Show it does not touch the visibility
// of the graph type group.
void TForm_CurvesLayout::Set_Param()
{
    Label_Err->clear();
    FIsInternal = true;
    Fill_Controls();
    FIsInternal = false;
}

void TForm_CurvesLayout::RangeDialog_Show(TGraphAxisTypes aGraphAxisType)
{
    // An axis without a page leaves the current tab alone. Raising and activating further down
    // matter when the dialog is already visible behind another window.
    if (QWidget* sheet = AxisSheet(aGraphAxisType)) PageControl->setCurrentWidget(sheet);
    Form_Show();
    show();
    raise();
    activateWindow();
}

// Rebuilds the list for the current graph type: two styles for polar graphs, four for Cartesian
// ones. The item order must match TGridStyleTypes. Call it with FIsInternal set, because clearing
// the combo and adding the first item both change the current index and would otherwise store a
// style.
void TForm_CurvesLayout::Setup_GridStyles()
{
    Combo_GridStyle->clear();
    Combo_GridStyle->addItem(GridStyleIcon(gs_Outside), ResStr(CurvesLayoutStr::SOutsideLines));
    Combo_GridStyle->addItem(GridStyleIcon(gs_OutsideTicks), ResStr(CurvesLayoutStr::SOutsideTicks));
    if (FGraph.IsCartesian()) {
        Combo_GridStyle->addItem(GridStyleIcon(gs_Inside), ResStr(CurvesLayoutStr::SInsideLines));
        Combo_GridStyle->addItem(GridStyleIcon(gs_InsideTicks), ResStr(CurvesLayoutStr::SInsideTicks));
    }
    const int style = int(FGraph.StyleGrid().GridStyles[FGraph.Get_GraphType()]);
    // Each graph type has its own stored style. An index beyond the list, say 3 when only the two
    // polar items exist, selects nothing; Layout_Click skips -1, so the stored style survives.
    Combo_GridStyle->setCurrentIndex(style < Combo_GridStyle->count() ? style : -1);
}

// Offers the spike or the bar variants according to the outline in the graph's style, not the one
// in the combo, so a new outline must be stored first. For other outlines the list stays empty
// with index -1, which Layout_Click does not store.
void TForm_CurvesLayout::Setup_BarSpikeTypes()
{
    const TStyleCurveRec& c = FGraph.Get_LayoutStyle().FCurves;
    Combo_BarSpikeType->clear();
    if (c.Outline == go_Spikes) {
        CurvesLayoutFillCombo(Combo_BarSpikeType, {CurvesLayoutStr::SSpikeLine, CurvesLayoutStr::SSpikeBullet, CurvesLayoutStr::SSpikeArrow});
        Combo_BarSpikeType->setCurrentIndex(int(c.SpikeType));
    } else if (c.Outline == go_Bars) {
        CurvesLayoutFillCombo(Combo_BarSpikeType, {CurvesLayoutStr::SBarFilled, CurvesLayoutStr::SBarOutlined});
        Combo_BarSpikeType->setCurrentIndex(int(c.BarType));
    }
}

// Copies the graph's state into the controls. The caller must have set FIsInternal, since most of
// these setters send change signals.
void TForm_CurvesLayout::Fill_Controls()
{
    const TStyleGridStyleRec& g = FGraph.StyleGrid();
    const TStyleCurveRec& c = FGraph.Get_LayoutStyle().FCurves;
    const TGraphUserIconsRec& icons = FGraph.Get_LayoutStyle().FUserIcons;
    Setup_GridStyles();
    Setup_BarSpikeTypes();
    CurvesLayoutCheckRadio(Radio_Sizing, int(g.SizingType));
    NEd_AspectRatio->SetNumber(g.AspectRatio);
    Check_LogDyn[0]->setChecked(FGraph.Get_LogDyn(gar_xAxis));
    Check_LogDyn[1]->setChecked(FGraph.Get_LogDyn(gar_zAxis));
    Combo_UnitBrackets->setCurrentIndex(int(g.UnitBracketType));
    Check_ShowBodeType->setChecked(g.ShowBodeType);
    CurvesLayoutCheckRadio(Radio_LegendLayout, int(g.LegendLayout));
    CurvesLayoutCheckRadio(Radio_HeaderAlign, int(g.HeaderAlign));
    Spinner_xDecimals->setValue(FGraph.Get_LegendFormat(gar_xAxis, false).DeciUnits.D);
    Spinner_zLDecimals->setValue(FGraph.Get_LegendFormat(gar_zLAxis, false).DeciUnits.D);
    Spinner_zRDecimals->setValue(FGraph.Get_LegendFormat(gar_zRAxis, false).DeciUnits.D);
    Check_HorizLegendCentered->setChecked(g.HorizLegendCentered);
    CurvesLayoutCheckRadio(Radio_GraphType, int(FGraph.Get_GraphType()));
    CurvesLayoutCheckRadio(Radio_RightOrdi, int(g.RightOrdi));
    CurvesLayoutCheckRadio(Radio_Symbols, c.HaveSymbols ? 1 : 0);
    Combo_SymbolDensity->setCurrentIndex(int(c.SymbolDensity));
    Check_DrawDimmed->setChecked(c.DrawDimmed);
    Combo_Outline->setCurrentIndex(int(c.Outline));
    Check_BarFromBottom->setChecked(c.BarFromBottom);
    Check_ShowIcon->setChecked(icons.Show);
    Check_UserIconTransparent->setChecked(icons.Transparent);
    ComboBox_UserIconCorner->setCurrentIndex(int(icons.IconPos));
    Check_ShowHide[0]->setChecked(!FGraph.Get_HideMarkers());
    Check_ShowHide[1]->setChecked(!FGraph.Get_HideAnnots());
    // Comes last because it judges by the radio buttons and combos filled above.
    Update_Enables();
}

// Greys out what has no effect under the current choices. It looks at the controls rather than the
// stored style, except for the icons, which are looked up in the graph. With aspect ratio sizing
// on a polar graph, for example, the ratio edit is disabled although its radio button stays
// checked.
void TForm_CurvesLayout::Update_Enables()
{
    const bool cartesian = Radio_GraphType->checkedId() == 0;
    CurvesLayoutEnableRadios(Radio_Sizing, cartesian);
    NEd_AspectRatio->setEnabled(cartesian && Radio_Sizing->checkedId() == 1);
    const TGraphUserIconsRec& icons = FGraph.Get_LayoutStyle().FUserIcons;
    const bool hasIcon = HasUserIcon(icons, 1) || HasUserIcon(icons, 2);
    for (QWidget* w : std::initializer_list<QWidget*>{Check_ShowIcon, Check_UserIconTransparent,
                                                      ComboBox_UserIconCorner})
        w->setEnabled(hasIcon);
    const int outline = Combo_Outline->currentIndex();
    Combo_BarSpikeType->setEnabled(outline == go_Spikes || outline == go_Bars);
    // Uses the state set one line earlier, so it must follow it: the box needs a bar or spike
    // outline and a Cartesian graph.
    Check_BarFromBottom->setEnabled(Combo_BarSpikeType->isEnabled() && cartesian);
}

// ---------------------------------------------------------------- handlers

void TForm_CurvesLayout::Layout_Click()
{
    if (FIsInternal) return;
    // Set for the whole pass, so that signals raised while the graph redraws do not start a second
    // one.
    FIsInternal = true;
    // Runs before the values are read, because the ratio and the bar origin are stored only if
    // their controls are enabled under the new choices.
    Update_Enables();
    Label_Err->clear();
    Timer_Edit->stop();
    TStyleGridStyleRec& g = FGraph.StyleGrid();
    TStyleCurveRec& c = FGraph.Get_LayoutStyle().FCurves;
    TGraphUserIconsRec& icons = FGraph.Get_LayoutStyle().FUserIcons;
    // The test for a negative id or index, repeated below, keeps "nothing selected" (-1) from
    // being cast to an enum and stored.
    if (Radio_Sizing->checkedId() >= 0) g.SizingType = TGraphSizingTypes(Radio_Sizing->checkedId());
    double ratio = 0;
    // The timer was stopped above, so a ratio still waiting for it is picked up here. If the
    // number cannot be read, the stored ratio stays and the remaining settings are still applied.
    if (NEd_AspectRatio->isEnabled() && NEd_AspectRatio->GetNumber(ratio, true)) g.AspectRatio = ratio;
    if (Combo_GridStyle->currentIndex() >= 0)
        g.GridStyles[FGraph.Get_GraphType()] = TGridStyleTypes(Combo_GridStyle->currentIndex());
    if (Radio_LegendLayout->checkedId() >= 0) g.LegendLayout = TGraphLegendLayoutTypes(Radio_LegendLayout->checkedId());
    if (Radio_HeaderAlign->checkedId() >= 0) g.HeaderAlign = TGraphHeaderAlignTypes(Radio_HeaderAlign->checkedId());
    if (Combo_UnitBrackets->currentIndex() >= 0)
        g.UnitBracketType = TUnitBracketTypes(Combo_UnitBrackets->currentIndex());
    g.ShowBodeType = Check_ShowBodeType->isChecked();
    c.HaveSymbols = Radio_Symbols->checkedId() == 1;
    if (Combo_SymbolDensity->currentIndex() >= 0)
        c.SymbolDensity = TGraphSymbolDensityTypes(Combo_SymbolDensity->currentIndex());
    c.DrawDimmed = Check_DrawDimmed->isChecked();
    if (Combo_Outline->currentIndex() >= 0) c.Outline = TCurveOutlineTypes(Combo_Outline->currentIndex());
    const int barSpike = Combo_BarSpikeType->currentIndex();
    // The same index means different things: 1 is "Outlined" for bars but "Bullet" for spikes. The
    // outline stored just above decides which field receives it, and the other one keeps its
    // value.
    if (c.Outline == go_Bars && barSpike >= 0) c.BarType = TCurveBarTypes(barSpike);
    if (c.Outline == go_Spikes && barSpike >= 0) c.SpikeType = TCurveSpikeTypes(barSpike);
    // A greyed box does not overwrite the setting, so the choice is still there when the graph
    // returns to a Cartesian bar or spike plot.
    if (Check_BarFromBottom->isEnabled()) c.BarFromBottom = Check_BarFromBottom->isChecked();
    icons.Show = Check_ShowIcon->isChecked();
    icons.Transparent = Check_UserIconTransparent->isChecked();
    if (ComboBox_UserIconCorner->currentIndex() >= 0)
        icons.IconPos = TQuadCornerTypes(ComboBox_UserIconCorner->currentIndex());
    FGraph.LayoutChanged();
    FIsInternal = false;
}

// Shared by the three decimals spinners and the centring box. Only the setting that belongs to
// aSender is written; the other axes are left alone.
void TForm_CurvesLayout::LegendFormat_Click(QObject* aSender)
{
    if (FIsInternal) return;
    Label_Err->clear();
    Timer_Edit->stop();
    FIsInternal = true;
    // the decimals change alone: the caption keeps its mark of a user caption
    if (aSender == Spinner_xDecimals) FGraph.Set_Decimals(gar_xAxis, Spinner_xDecimals->value());
    if (aSender == Spinner_zLDecimals) FGraph.Set_Decimals(gar_zLAxis, Spinner_zLDecimals->value());
    if (aSender == Spinner_zRDecimals) FGraph.Set_Decimals(gar_zRAxis, Spinner_zRDecimals->value());
    if (aSender == Check_HorizLegendCentered)
        FGraph.StyleGrid().HorizLegendCentered = Check_HorizLegendCentered->isChecked();
    FGraph.UpdateGraph(TGraphAxisSet{});
    FIsInternal = false;
}

void TForm_CurvesLayout::Radio_GraphType_Click()
{
    if (FIsInternal) return;
    FIsInternal = true;
    // The type must be set before the styles are listed again, because Setup_GridStyles asks the
    // graph whether it is Cartesian and which style belongs to its type. Update_Enables then
    // adapts the sizing controls.
    FGraph.Set_GraphType(Radio_GraphType->checkedId() == 1 ? gt_Polar : gt_Cartesian);
    FGraph.UpdateGraph(TGraphAxisSet{});
    Setup_GridStyles();
    Update_Enables();
    FIsInternal = false;
}

void TForm_CurvesLayout::Combo_Outline_Click()
{
    if (FIsInternal || Combo_Outline->currentIndex() < 0) return;
    FIsInternal = true;
    // Stored first, as Setup_BarSpikeTypes reads the outline back from the style. After a change
    // from bars to spikes the second combo then lists line, bullet and arrow and shows the stored
    // spike type.
    FGraph.Get_LayoutStyle().FCurves.Outline = TCurveOutlineTypes(Combo_Outline->currentIndex());
    FGraph.UpdateGraph(TGraphAxisSet{});
    Setup_BarSpikeTypes();
    Update_Enables();
    FIsInternal = false;
}

void TForm_CurvesLayout::Check_LogDyn_Change(int aIndex)
{
    if (FIsInternal) return;
    FIsInternal = true;
    // Index 1 is written under gar_zAxis, the same key from which Fill_Controls reads the
    // ordinates box.
    FGraph.Set_LogDyn(aIndex == 0 ? gar_xAxis : gar_zAxis, Check_LogDyn[aIndex]->isChecked());
    FGraph.LayoutChanged();
    FIsInternal = false;
}

void TForm_CurvesLayout::Radio_RightOrdi_Click()
{
    if (FIsInternal || Radio_RightOrdi->checkedId() < 0) return;
    FIsInternal = true;
    // The choice is stored even while no right ordinate is shown, and there is no redraw in that
    // case. The user gets a note instead, once per dialog object, as the flag is a member.
    FGraph.StyleGrid().RightOrdi = TGraphRightOrdiTypes(Radio_RightOrdi->checkedId());
    if (FGraph.ShowOrdiRight()) {
        FGraph.LayoutChanged();
    } else if (!FRightOrdiDetachedMsgDone) {
        FRightOrdiDetachedMsgDone = true;
        MsgDlgInfo(ResStr(CurvesLayoutStr::SRightOrdiNote));
    }
    FIsInternal = false;
}

// The two commands take no argument, so the new state of the box is not passed on. The box
// therefore has to agree with the graph before the click, which filling ensures, and the guard
// keeps filling itself from running a command.
void TForm_CurvesLayout::Check_ShowHide_Change(int aIndex)
{
    if (FIsInternal) return;
    FIsInternal = true;
    if (aIndex == 0)
        FGraph.Execute_Markers_ShowHide();
    else
        FGraph.Execute_Annots_ShowHide();
    FIsInternal = false;
}

void TForm_CurvesLayout::Button_Legends_Click()
{
    // The open tab selects the legend type to start with; pages without a legend of their own
    // start with glt_Number.
    QWidget* page = PageControl->currentWidget();
    const TGraphLegendItemTypes type = page == TabSheet_xAxis    ? glt_xAxis
                                       : page == TabSheet_zLAxis ? glt_zLAxis
                                       : page == TabSheet_zRAxis ? glt_zRAxis
                                       : page == TabSheet_Curves ? glt_Curve
                                                                 : glt_Number;
    TForm_CurveLegends form(FGraph, type, this);
    PlaceFormNearControl(this, &form, 0);
    // The legends dialog works on its own copy of the flow: SetParam loads it, and only an
    // accepted dialog reaches GetParam and the redraw. A cancel returns before both.
    form.SetParam();
    if (form.exec() != QDialog::Accepted) return;
    form.GetParam();
    FGraph.LayoutChanged();
}

void TForm_CurvesLayout::Button_Range_Click()
{
    // When a range dialog owns this one, it is brought to the front; a second one for the same
    // graph would show values that go stale.
    if (FRangeForm) {
        FRangeForm->raise();
        FRangeForm->activateWindow();
        return;
    }
    QWidget* page = PageControl->currentWidget();
    const TGraphAxisTypes axis = page == TabSheet_zLAxis   ? gar_zLAxis
                                 : page == TabSheet_zRAxis ? gar_zRAxis
                                 : page == TabSheet_xAxis  ? gar_xAxis
                                                           : gar_DontCare;
    TForm_CurvesRange form(FGraph, axis, this);
    PlaceFormNearControl(this, &form, 4);
    form.Form_Show();
    form.exec();
    // The range dialog was run on the same graph and may have changed settings shown here, so the
    // controls are read again whatever its result was.
    Set_Param();
}

void TForm_CurvesLayout::DialogButtons_ClickCancel()
{
    // A waiting timer must not fire into a dialog that has been closed. An embedded dialog is only
    // hidden and can be shown again, while a standalone one ends its exec() through reject().
    Timer_Edit->stop();
    if (IsEmbedded())
        hide();
    else
        reject();
}

// ---------------------------------------------------------------- the aspect ratio, applied after a pause

void TForm_CurvesLayout::NEd_Change(TKTNEdit* aSender, bool aBySpin)
{
    // The focus test lets through only changes the user makes in the field; a number set by code
    // is not scheduled.
    if (FIsInternal || !IsFieldFocused(aSender)) return;
    Timer_Edit->stop();
    // Each change restarts the wait. Keys at 0, 300 and 600 ms lead to a single apply at about
    // 1600 ms, while a last spin click is applied after 500 ms.
    Timer_Edit->start(aBySpin ? CurvesLayoutSpunDelay : CurvesLayoutTypedDelay);
    FChangeSender = aSender;
    FChangeBySpin = aBySpin;
}

// Reached from the timer and, ahead of time, from NEd_Exit; stopping the timer first prevents a
// second apply in the latter case.
void TForm_CurvesLayout::Timer_EditTimer()
{
    Timer_Edit->stop();
    if (!FIsInternal) Apply_AspectRatio();
}

void TForm_CurvesLayout::NEd_ReturnPressed(TKTNEdit* aSender)
{
    Timer_Edit->stop();
    // Set here as well, because Apply_AspectRatio checks the sender and Enter may be pressed
    // without any change before it.
    FChangeSender = aSender;
    FChangeBySpin = false;
    Apply_AspectRatio();
}

void TForm_CurvesLayout::NEd_Exit(TKTNEdit* aSender)
{
    // Acts only if a change is still waiting. Leaving an untouched field, or one already applied,
    // does not redraw the graph.
    if (Timer_Edit->isActive() && aSender == FChangeSender) Timer_EditTimer();
}

// Final step of all three ways in. It does nothing if the edit has been disabled in the meantime,
// for example by a switch to polar, and an unreadable number leaves the graph's ratio unchanged.
void TForm_CurvesLayout::Apply_AspectRatio()
{
    if (FIsInternal || FChangeSender != NEd_AspectRatio || !NEd_AspectRatio->isEnabled()) return;
    Label_Err->clear();
    double ratio = 0;
    if (!NEd_AspectRatio->GetNumber(ratio, true)) return; // the edit reports in the error label
    FIsInternal = true;
    FGraph.StyleGrid().AspectRatio = ratio;
    FGraph.LayoutChanged();
    FIsInternal = false;
}

bool TForm_CurvesLayout::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // The filter only watches. The event still goes to the base class, so the field handles its
    // loss of focus as usual.
    if (IsFieldExit(aEvent) && aWatched == NEd_AspectRatio) NEd_Exit(NEd_AspectRatio);
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// Runs the dialog on its own and returns when it is closed. No range dialog is passed, so its
// Range button opens a new one.
void ShowCurvesLayoutForm(TWGraph_Curves& aGraph, TGraphAxisTypes aGraphAxisType)
{
    // The graph's window may not be a widget; the cast then gives null, and the dialog opens
    // without a parent and without being placed beside the graph.
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    TForm_CurvesLayout form(aGraph, aGraphAxisType, nullptr, control ? control->window() : nullptr);
    // Fill first, then size, then place: filling decides on the visible group and the combo
    // contents, which affect the size, and the placement should work with the final one.
    form.Form_Show();
    form.adjustSize();
    if (control) PlaceFormNearControl(control, &form, 3);
    form.exec();
}
