/*
 * Builds and runs the tabbed layout dialog of a contour graph, whose controls act on the graph as
 * soon as they are used, so closing undoes nothing. Showing the form copies the graph's settings
 * into the controls and rebuilds the colour list; the click handlers then write values back and
 * have the graph redraw. FIsInternal is raised while the controls are filled, so that the handlers
 * ignore the signals this causes. A typed aspect ratio is applied later, by a single-shot timer,
 * the Return key or leaving the field. The form runs modally from ShowContourLayoutForm or belongs
 * to a range dialog, to which it then returns.
 */
#include "XG_Contour_Layout_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Contour_Legends_Form.h"
#include "XG_Contour_Range_Form.h"
#include "XG_Curves_Layout_Form.h"
#include "XG_GraphStyles.h"
#include "XG_Graph_Contour.h"
#include "XG_Style_Contours.h"

#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace ContLayoutStr {
inline constexpr const char* SCaption = "Contour Layout";
inline constexpr const char* SPageGrid = "Grid";
inline constexpr const char* SPageLegends = "Legends";
inline constexpr const char* SPageX = "x-Axis";
inline constexpr const char* SPageY = "y-Axis";
inline constexpr const char* SPageZ = "z-Axis";
inline constexpr const char* SPageColors = "Colors";
inline constexpr const char* SPageContours = "Contours";
inline constexpr const char* SPageMisc = "Misc";
inline constexpr const char* SGridLayout = "Grid layout";
inline constexpr const char* SGridStyle = "Grid &style";
inline constexpr const char* SLines = "Lines";
inline constexpr const char* STicks = "Ticks";
inline constexpr const char* SSizing = "Sizing";
inline constexpr const char* SToWindow = "To window";
inline constexpr const char* SAspectRatio = "Aspect ratio";
inline constexpr const char* SAspectRatioEdit = "Aspect &ratio";
inline constexpr const char* SAspectRatioNote = "Aspect ratio = H/W";
inline constexpr const char* SLogDensity = "Density of log-axis depends on size";
inline constexpr const char* SAbscissa = "Abscissa";
inline constexpr const char* SLegendLayout = "Legend textual layout";
inline constexpr const char* SUnitFormat = "Format of Units";
inline constexpr const char* SHideUnits = "Hide units";
inline constexpr const char* SJustUnits = "Just units";
inline constexpr const char* SParentheses = "Parentheses";
inline constexpr const char* SSquareBrackets = "Square brackets";
inline constexpr const char* SShowBodeType = "Show BodeType in ordinate legend";
inline constexpr const char* SLegendOrientation = "Axis legend orientation";
inline constexpr const char* SHorizontal = "Horizonal layout";
inline constexpr const char* SVertical = "Vertical layout";
inline constexpr const char* SHeaderAlign = "Header alignment";
inline constexpr const char* SHeaderLeft = "Header left aligned";
inline constexpr const char* SHeaderCenter = "Header centered";
inline constexpr const char* SHeaderNote =
    "Note, an extra Header is only visible if embedded in \"Export as Picture\" or in Editor.";
inline constexpr const char* SHorizAbscissa = "Horizontal abscissa";
inline constexpr const char* SVertAbscissa = "Vertical abscissa";
inline constexpr const char* SOrdinate = "Ordinate (contour plane)";
inline constexpr const char* SDecimals = "Decimals";
inline constexpr const char* SLegendsCentered = "Number legends centered";
inline constexpr const char* SSelect = "&Select";
inline constexpr const char* SSelected = "Selected";
inline constexpr const char* SDrawingOfContours = "Drawing of contours";
inline constexpr const char* SColorsOnly = "Colors only";
inline constexpr const char* SOutlinesOnly = "Outlines only";
inline constexpr const char* SColorsOutlines = "Colors + outlines";
inline constexpr const char* SNone = "None (contour markers only)";
inline constexpr const char* SShowLevelNumbers = "Show level numbers";
// Qt takes a single ampersand in a button text as the shortcut mark, so the doubled one is needed
// to show "black & white".
inline constexpr const char* SOutlineBW = "Outlines black && white";
inline constexpr const char* SUserIcon = "User icon";
inline constexpr const char* SShowIcon = "Show user icon";
inline constexpr const char* SShowIconHint = "Display the user icon";
inline constexpr const char* STransparent = "Transparent";
inline constexpr const char* STransparentHint = "Background of user icon transparent";
inline constexpr const char* SPosition = "Position";
inline constexpr const char* STopLeft = "Top left";
inline constexpr const char* STopRight = "Top right";
inline constexpr const char* SBottomRight = "Bottom right";
inline constexpr const char* SBottomLeft = "Bottom left";
inline constexpr const char* SIconNote = "The Bitmap or Metafile can be specified at the Style.";
inline constexpr const char* SShowMarkers = "Show markers   ";
inline constexpr const char* SShowAnnots = "Show annotations";
inline constexpr const char* SRange = "&Range...";
inline constexpr const char* SLegends = "&Legends...";
inline constexpr const char* SClose = "Close";
} // namespace ContLayoutStr

constexpr int32_t ContourLayoutHelpContext = 1400;
constexpr int ContourLayoutTypedDelay = 1000; // ms after the last key stroke
constexpr int ContourLayoutSpunDelay = 500;   // ms after the last spin click
// These are tab indices and must follow the order of the addTab calls in the constructor: Grid is
// 0 and Legends 1, so the x, y and z pages are 2, 3 and 4. A tab inserted before them shifts all
// three.
constexpr int ContourLayoutPageX = 2, ContourLayoutPageY = 3, ContourLayoutPageZ = 4;

/// The tab the layout dialog was left on, for the run of the program.
int& ContourLayoutPage()
{
    static int page = 0;
    return page;
}

// Gives the tab that belongs to an axis. Any value other than the x, y or z axis yields aOther,
// which lets callers keep a tab of their choice: the constructor passes the remembered tab,
// RangeDialog_Show the current one.
int ContourLayoutPageOfAxis(TGraphAxisTypes aAxis, int aOther)
{
    switch (aAxis) {
    case gar_xAxis: return ContourLayoutPageX;
    case gar_yAxis: return ContourLayoutPageY;
    case gar_zAxis: return ContourLayoutPageZ;
    default: return aOther;
    }
}

/// A row of the colour list: the map bar with "Selected" on the map in use,
/// a header's own text otherwise.
class TContourColorDelegate : public QStyledItemDelegate
{
public:
    // Both arguments are kept as references to members of the form, so the delegate sees a
    // refilled list or a new selection without being told. They must outlive any painting of the
    // list.
    TContourColorDelegate(QListWidget* aList, const TContourColorItems& aItems, const std::unique_ptr<TContourColor>& aSel)
        : QStyledItemDelegate(aList), FItems(aItems), FSelected(aSel)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        // A row number of -1 turns into a huge unsigned value here, so the one comparison below
        // rejects invalid indices as well as rows past the end of the items.
        const auto row = static_cast<size_t>(index.row());
        if (row >= FItems.size()) return;
        const TContourColorItem& item = FItems[row];
        const QRect r = opt.rect;
        QString text = item.Text;
        // The map in use is a copy of its own, so rows are matched by map name, ignoring case, and
        // not by pointer. More than one row can therefore carry the mark when names are equal.
        // Without a selected map no row has it.
        if (item.Map != nullptr)
            text = FSelected && item.Map->Get_MapName().compare(FSelected->Get_MapName(), Qt::CaseInsensitive) == 0
                       ? ResStr(ContLayoutStr::SSelected)
                       : QString();
        p->save();
        const uint32_t state = (opt.state & QStyle::State_Selected) ? 1u : 0u;
        Draw_ContourColorItem(*p, TIntRect{r.left(), r.top(), r.right(), r.bottom()}, state, text, item.Map);
        p->restore();
    }
    // The height is fixed at 22 pixels whatever the font or the row holds. The list is set to
    // uniform item sizes and relies on all rows being equally high.
    QSize sizeHint(const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(opt, index).width(), 22);
    }

private:
    const TContourColorItems& FItems;
    const std::unique_ptr<TContourColor>& FSelected;
};

QGroupBox* ContourLayoutGroup(const char* aCaption, QWidget* aParent) { return new QGroupBox(ResStr(aCaption), aParent); }

/// A group of two radio buttons, one under the other.
QGroupBox* ContourLayoutRadioPair(const char* aCaption, QWidget* aParent, QRadioButton*& aFirst, const char* aFirstText,
                                  QRadioButton*& aSecond, const char* aSecondText)
{
    // The buttons get this group as their parent, and Qt makes radio buttons exclusive among
    // siblings. Two pairs on one page thus don't switch each other off. The buttons are handed
    // back through aFirst and aSecond.
    auto* group = ContourLayoutGroup(aCaption, aParent);
    auto* l = new QVBoxLayout(group);
    aFirst = new QRadioButton(ResStr(aFirstText), group);
    aSecond = new QRadioButton(ResStr(aSecondText), group);
    l->addWidget(aFirst);
    l->addWidget(aSecond);
    return group;
}

// Returns a page without a parent; addTab takes ownership of it later. The group and its grid come
// back through the reference arguments for the caller to fill, and the stretch keeps the group at
// the top of the page.
QWidget* ContourLayoutPageWithGroup(QGroupBox*& aGroup, const char* aCaption, QGridLayout*& aGrid)
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    aGroup = ContourLayoutGroup(aCaption, page);
    aGrid = new QGridLayout(aGroup);
    v->addWidget(aGroup);
    v->addStretch();
    return page;
}

} // namespace

TForm_ContourLayout::TForm_ContourLayout(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType, QWidget* aParent)
    : TForm_HelpBase(aParent), FGraph(aGraph)
{
    setWindowTitle(ResStr(ContLayoutStr::SCaption));
    Set_HelpContext(ContourLayoutHelpContext);
    setWindowFlag(Qt::Tool);
    PageControl = new QTabWidget(this);
    // The label must exist before the pages are built, because Build_SizingGroup hands it to the
    // aspect ratio field as the place for its error messages.
    Label_Err = new QLabel(this);
    Label_Err->setObjectName(QStringLiteral("Label_Err"));
    Label_Err->setStyleSheet(QStringLiteral("QLabel { color: #b00000; }"));
    PageControl->addTab(Build_GridPage(), ResStr(ContLayoutStr::SPageGrid));
    PageControl->addTab(Build_LegendsPage(), ResStr(ContLayoutStr::SPageLegends));
    PageControl->addTab(Build_AxisPage(ContLayoutStr::SHorizAbscissa, "Spinner_xDecimals", Spinner_xDecimals, true),
                        ResStr(ContLayoutStr::SPageX));
    PageControl->addTab(Build_AxisPage(ContLayoutStr::SVertAbscissa, "Spinner_yDecimals", Spinner_yDecimals, false),
                        ResStr(ContLayoutStr::SPageY));
    PageControl->addTab(Build_AxisPage(ContLayoutStr::SOrdinate, "Spinner_zDecimals", Spinner_zDecimals, false),
                        ResStr(ContLayoutStr::SPageZ));
    PageControl->addTab(Build_ColorsPage(), ResStr(ContLayoutStr::SPageColors));
    PageControl->addTab(Build_ContoursPage(), ResStr(ContLayoutStr::SPageContours));
    PageControl->addTab(Build_MiscPage(), ResStr(ContLayoutStr::SPageMisc));
    QLayout* buttons = Build_Buttons();
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addWidget(Label_Err);
    main->addLayout(buttons);

    // Created before Wire_Controls, which connects to its timeout signal. It is single-shot, so
    // one edit leads to one delayed update.
    Timer_Edit = new QTimer(this);
    Timer_Edit->setSingleShot(true);

    // The start tab is set before Wire_Buttons connects currentChanged, so opening the dialog for
    // an axis doesn't overwrite the remembered tab. If the dialog was left on tab 5 and is now
    // opened for the y-axis, it shows tab 3 and 5 stays remembered until the tab changes again.
    PageControl->setCurrentIndex(ContourLayoutPageOfAxis(aGraphAxisType, ContourLayoutPage()));
    Wire_Controls();
    Wire_Colors();
    Wire_Buttons();
    resize(520, 400);
}

TForm_ContourLayout::~TForm_ContourLayout() = default;

// ---------------------------------------------------------------- building

QWidget* TForm_ContourLayout::Build_GridPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(Build_GridStyleGroup(page));
    v->addWidget(Build_SizingGroup(page));
    v->addWidget(Build_LogDynGroup(page));
    v->addStretch();
    return page;
}

QGroupBox* TForm_ContourLayout::Build_GridStyleGroup(QWidget* aPage)
{
    auto* gridGroup = ContourLayoutGroup(ContLayoutStr::SGridLayout, aPage);
    auto* gl = new QHBoxLayout(gridGroup);
    Combo_GridStyle = new QComboBox(gridGroup);
    Combo_GridStyle->setObjectName(QStringLiteral("Combo_GridStyle"));
    Combo_GridStyle->setIconSize(QSize(22, 16));
    // The order matters: Set_Param and Layout_Click take index 1 as ticks and any other index as
    // lines.
    Combo_GridStyle->addItem(GridStyleIcon(gs_Outside), ResStr(ContLayoutStr::SLines));
    Combo_GridStyle->addItem(GridStyleIcon(gs_OutsideTicks), ResStr(ContLayoutStr::STicks));
    auto* gsLabel = new QLabel(ResStr(ContLayoutStr::SGridStyle), gridGroup);
    gsLabel->setBuddy(Combo_GridStyle);
    gl->addWidget(gsLabel);
    gl->addWidget(Combo_GridStyle, 1);
    return gridGroup;
}

QGroupBox* TForm_ContourLayout::Build_SizingGroup(QWidget* aPage)
{
    auto* sizing = ContourLayoutGroup(ContLayoutStr::SSizing, aPage);
    auto* sl = new QGridLayout(sizing);
    Radio_SizingWindow = new QRadioButton(ResStr(ContLayoutStr::SToWindow), sizing);
    Radio_SizingAspect = new QRadioButton(ResStr(ContLayoutStr::SAspectRatio), sizing);
    NEd_AspectRatio = new TKTNEdit(sizing);
    NEd_AspectRatio->setObjectName(QStringLiteral("NEd_AspectRatio"));
    // The ratio is height divided by width, from 0.1 to 10. One spin step adds or takes 0.1, so
    // 1.0 goes to 1.1 or 0.9.
    NEd_AspectRatio->Set_Range(0.1, 10);
    NEd_AspectRatio->SetAA_Decimals(3);
    NEd_AspectRatio->setMaximumWidth(140);
    NEd_AspectRatio->SetAA_Spin(sed_lin);
    NEd_AspectRatio->SetAA_SpinLinStep(0.1);
    NEd_AspectRatio->Set_ErrMsgPanel(Label_Err);
    auto* arLabel = new QLabel(ResStr(ContLayoutStr::SAspectRatioEdit), sizing);
    arLabel->setBuddy(NEd_AspectRatio);
    NEd_AspectRatio->Set_CaptionLabel(arLabel);
    sl->addWidget(Radio_SizingWindow, 0, 0, 1, 2);
    sl->addWidget(Radio_SizingAspect, 1, 0, 1, 2);
    sl->addWidget(arLabel, 2, 0);
    sl->addWidget(NEd_AspectRatio, 2, 1, Qt::AlignLeft);
    sl->addWidget(new QLabel(ResStr(ContLayoutStr::SAspectRatioNote), sizing), 3, 1);
    sl->setColumnStretch(1, 1);
    return sizing;
}

QGroupBox* TForm_ContourLayout::Build_LogDynGroup(QWidget* aPage)
{
    auto* dyn = ContourLayoutGroup(ContLayoutStr::SLogDensity, aPage);
    auto* dl = new QVBoxLayout(dyn);
    Check_LogDyn = new QCheckBox(ResStr(ContLayoutStr::SAbscissa), dyn);
    dl->addWidget(Check_LogDyn);
    return dyn;
}

QWidget* TForm_ContourLayout::Build_LegendsPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* group = ContourLayoutGroup(ContLayoutStr::SLegendLayout, page);
    auto* gl = new QGridLayout(group);
    Combo_UnitBrackets = new QComboBox(group);
    // The entries must stand in the order of TUnitBracketTypes, since the combo index is cast to
    // that type and back without a table.
    for (const char* s : {ContLayoutStr::SHideUnits, ContLayoutStr::SJustUnits, ContLayoutStr::SParentheses, ContLayoutStr::SSquareBrackets})
        Combo_UnitBrackets->addItem(ResStr(s));
    gl->addWidget(new QLabel(ResStr(ContLayoutStr::SUnitFormat), group), 0, 0);
    gl->addWidget(Combo_UnitBrackets, 0, 1);
    Check_ShowBodeType = new QCheckBox(ResStr(ContLayoutStr::SShowBodeType), group);
    gl->addWidget(Check_ShowBodeType, 1, 0, 1, 2);
    gl->addWidget(ContourLayoutRadioPair(ContLayoutStr::SLegendOrientation, group, Radio_LegendHoriz,
                                         ContLayoutStr::SHorizontal, Radio_LegendVert, ContLayoutStr::SVertical),
                  2, 0);
    QGroupBox* header = ContourLayoutRadioPair(ContLayoutStr::SHeaderAlign, group, Radio_HeaderLeft,
                                               ContLayoutStr::SHeaderLeft, Radio_HeaderCenter,
                                               ContLayoutStr::SHeaderCenter);
    auto* note = new QLabel(ResStr(ContLayoutStr::SHeaderNote), header);
    note->setWordWrap(true);
    // The cast holds because ContourLayoutRadioPair installs a QVBoxLayout in the group it
    // returns. It must be changed along with that function if the layout there becomes another
    // kind.
    static_cast<QBoxLayout*>(header->layout())->addWidget(note);
    gl->addWidget(header, 2, 1);
    v->addWidget(group);
    v->addStretch();
    return page;
}

// Serves the x, y and z pages alike. The new spinner is stored in the member passed as aDecimals,
// which Wire_Controls and LegendFormat_Click later use to tell the axes apart.
QWidget* TForm_ContourLayout::Build_AxisPage(const char* aCaption, const char* aName, QSpinBox*& aDecimals,
                                             bool aCenteredSwitch)
{
    QGroupBox* g = nullptr;
    QGridLayout* gl = nullptr;
    QWidget* page = ContourLayoutPageWithGroup(g, aCaption, gl);
    aDecimals = NewDecimalsSpinner(g, aName);
    gl->addWidget(new QLabel(ResStr(ContLayoutStr::SDecimals), g), 0, 0);
    gl->addWidget(aDecimals, 0, 1);
    // Only the call for the x page asks for this switch, so the member is created once. A second
    // page asking for it would replace the pointer and leave the first box unconnected.
    if (aCenteredSwitch) {
        Check_HorizLegendCentered = new QCheckBox(ResStr(ContLayoutStr::SLegendsCentered), g);
        gl->addWidget(Check_HorizLegendCentered, 1, 0, 1, 2);
    }
    gl->setColumnStretch(2, 1);
    return page;
}

QWidget* TForm_ContourLayout::Build_ColorsPage()
{
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    Listbox_Colors = new QListWidget(page);
    Listbox_Colors->setObjectName(QStringLiteral("Listbox_Colors"));
    // The delegate reads the rows from FColorItems, so a list row and its item must have the same
    // index; Fill_Colors keeps them in step.
    Listbox_Colors->setItemDelegate(new TContourColorDelegate(Listbox_Colors, FColorItems, FContourColorSelected));
    Listbox_Colors->setUniformItemSizes(true);
    Listbox_Colors->viewport()->installEventFilter(this);
    h->addWidget(Listbox_Colors, 1);
    auto* side = new QVBoxLayout;
    Button_Select = new QPushButton(ResStr(ContLayoutStr::SSelect), page);
    Button_Select->setAutoDefault(false);
    side->addWidget(Button_Select);
    side->addStretch();
    h->addLayout(side);
    return page;
}

QWidget* TForm_ContourLayout::Build_ContoursPage()
{
    QGroupBox* g = nullptr;
    QGridLayout* gl = nullptr;
    QWidget* page = ContourLayoutPageWithGroup(g, ContLayoutStr::SDrawingOfContours, gl);
    // The order has to match TContourTypes: Set_Param uses the stored type as an index into these
    // buttons, and Layout_Click casts the index of the checked button back to the type.
    const char* captions[4] = {ContLayoutStr::SColorsOnly, ContLayoutStr::SOutlinesOnly, ContLayoutStr::SColorsOutlines,
                               ContLayoutStr::SNone};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        Radio_ContourType[i] = new QRadioButton(ResStr(captions[i]), g);
        group->addButton(Radio_ContourType[i], i);
        gl->addWidget(Radio_ContourType[i], i, 0);
    }
    Check_ShowLevelNumbers = new QCheckBox(ResStr(ContLayoutStr::SShowLevelNumbers), g);
    Check_OutlineBW = new QCheckBox(ResStr(ContLayoutStr::SOutlineBW), g);
    Check_OutlineBW->setObjectName(QStringLiteral("Check_OutlineBW"));
    gl->addWidget(Check_ShowLevelNumbers, 0, 1);
    gl->addWidget(Check_OutlineBW, 1, 1);
    return page;
}

QWidget* TForm_ContourLayout::Build_MiscPage()
{
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(Build_UserIconGroup(page));
    Check_ShowMarkers = new QCheckBox(ResStr(ContLayoutStr::SShowMarkers), page);
    Check_ShowAnnots = new QCheckBox(ResStr(ContLayoutStr::SShowAnnots), page);
    auto* sh = new QHBoxLayout;
    sh->addWidget(Check_ShowMarkers);
    sh->addWidget(Check_ShowAnnots);
    sh->addStretch();
    v->addLayout(sh);
    v->addStretch();
    return page;
}

QGroupBox* TForm_ContourLayout::Build_UserIconGroup(QWidget* aPage)
{
    auto* icon = ContourLayoutGroup(ContLayoutStr::SUserIcon, aPage);
    auto* il = new QGridLayout(icon);
    Check_ShowIcon = new QCheckBox(ResStr(ContLayoutStr::SShowIcon), icon);
    Check_ShowIcon->setToolTip(ResStr(ContLayoutStr::SShowIconHint));
    Check_UserIconTransparent = new QCheckBox(ResStr(ContLayoutStr::STransparent), icon);
    Check_UserIconTransparent->setToolTip(ResStr(ContLayoutStr::STransparentHint));
    ComboBox_UserIconCorner = new QComboBox(icon);
    // The corners run clockwise from the top left. The index is cast to TQuadCornerTypes and back,
    // so the order must be that of the enumeration.
    for (const char* s : {ContLayoutStr::STopLeft, ContLayoutStr::STopRight, ContLayoutStr::SBottomRight, ContLayoutStr::SBottomLeft})
        ComboBox_UserIconCorner->addItem(ResStr(s));
    il->addWidget(Check_ShowIcon, 0, 0);
    il->addWidget(Check_UserIconTransparent, 1, 0);
    il->addWidget(new QLabel(ResStr(ContLayoutStr::SPosition), icon), 0, 1);
    il->addWidget(ComboBox_UserIconCorner, 0, 2);
    auto* note = new QLabel(ResStr(ContLayoutStr::SIconNote), icon);
    note->setWordWrap(true);
    il->addWidget(note, 2, 0, 1, 3);
    return icon;
}

QLayout* TForm_ContourLayout::Build_Buttons()
{
    Button_Range = new QPushButton(ResStr(ContLayoutStr::SRange), this);
    Button_Legends = new QPushButton(ResStr(ContLayoutStr::SLegends), this);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // The button stays a Cancel button under another text, so it still sends the box's rejected
    // signal, which Wire_Buttons connects to Close_Click.
    DialogButtons->button(QDialogButtonBox::Cancel)->setText(ResStr(ContLayoutStr::SClose));
    // In a QDialog the Return key presses an auto-default button. Turning this off leaves Return
    // in the aspect ratio field to that field's own handler instead of closing the form or opening
    // another dialog.
    for (QPushButton* b : {Button_Range, Button_Legends}) b->setAutoDefault(false);
    for (QAbstractButton* b : DialogButtons->buttons())
        if (auto* p = qobject_cast<QPushButton*>(b)) p->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Range);
    buttons->addWidget(Button_Legends);
    buttons->addStretch();
    buttons->addWidget(DialogButtons);
    return buttons;
}

// ---------------------------------------------------------------- wiring

void TForm_ContourLayout::Wire_Controls()
{
    // The activated and clicked signals used with this handler come from the user and not from
    // setCurrentIndex or setChecked. One handler is enough for all these controls because
    // Layout_Click writes the whole set each time.
    const auto layout = [this] { Layout_Click(); };
    connect(Combo_GridStyle, &QComboBox::activated, this, layout);
    connect(Combo_UnitBrackets, &QComboBox::activated, this, layout);
    connect(ComboBox_UserIconCorner, &QComboBox::activated, this, layout);
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{
             Radio_SizingWindow, Radio_SizingAspect, Radio_LegendHoriz, Radio_LegendVert, Radio_HeaderLeft,
             Radio_HeaderCenter, Radio_ContourType[0], Radio_ContourType[1], Radio_ContourType[2],
             Radio_ContourType[3], Check_ShowBodeType, Check_ShowLevelNumbers, Check_OutlineBW, Check_ShowIcon,
             Check_UserIconTransparent})
        connect(b, &QAbstractButton::clicked, this, layout);
    // Unlike clicked, valueChanged is also sent when the program calls setValue, so this handler
    // depends on FIsInternal while Set_Param fills the spinners.
    for (QSpinBox* s : {Spinner_xDecimals, Spinner_yDecimals, Spinner_zDecimals})
        connect(s, &QSpinBox::valueChanged, this, [this, s] { LegendFormat_Click(s); });
    connect(Check_HorizLegendCentered, &QCheckBox::clicked, this, [this] { LegendFormat_Click(Check_HorizLegendCentered); });
    connect(Check_LogDyn, &QCheckBox::clicked, this, [this] { Check_LogDyn_Change(); });
    connect(Check_ShowMarkers, &QCheckBox::clicked, this, [this] { Check_ShowHide_Change(0); });
    connect(Check_ShowAnnots, &QCheckBox::clicked, this, [this] { Check_ShowHide_Change(1); });
    NEd_AspectRatio->AA_OnChangeEx = [this](void*, bool bySpin) { AspectRatio_Change(bySpin); };
    // Return applies the ratio at once. The timer is stopped first, as it would otherwise apply
    // the same edit a second time.
    NEd_AspectRatio->AA_OnReturnPressed = [this](TKTCustomEdit*) {
        Timer_Edit->stop();
        ApplyAspectRatio();
    };
    NEd_AspectRatio->installEventFilter(this);
    connect(Timer_Edit, &QTimer::timeout, this, [this] {
        Timer_Edit->stop();
        if (!FIsInternal) ApplyAspectRatio();
    });
}

void TForm_ContourLayout::Wire_Colors()
{
    // Rows without a map, such as headers, disable the button. The double click below tests the
    // button's state, so it obeys the same rule.
    connect(Listbox_Colors, &QListWidget::currentRowChanged, this,
            [this](int r) { Button_Select->setEnabled(RowMap(r) != nullptr); });
    connect(Listbox_Colors, &QListWidget::itemDoubleClicked, this, [this] {
        if (Button_Select->isEnabled()) Select_Click();
    });
    connect(Button_Select, &QPushButton::clicked, this, [this] { Select_Click(); });
}

void TForm_ContourLayout::Wire_Buttons()
{
    // Each change of tab is remembered for the next time a dialog is opened, including changes
    // made by RangeDialog_Show.
    connect(PageControl, &QTabWidget::currentChanged, this, [](int i) { ContourLayoutPage() = i; });
    connect(Button_Range, &QPushButton::clicked, this, [this] { Range_Click(); });
    connect(Button_Legends, &QPushButton::clicked, this, [this] { Legends_Click(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, [this] { Close_Click(); });
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

// The parent decides how the form behaves: under a range dialog it is hidden on closing and goes
// back to that dialog for ranges, otherwise it ends normally and opens a range dialog of its own.
bool TForm_ContourLayout::OwnedByRangeDialog() const
{
    return dynamic_cast<TForm_ContourRange*>(parentWidget()) != nullptr;
}

// Gives the map of a list row, or null for a row without one and for a row out of range. A list
// without a current row reports -1, so callers may pass currentRow() unchecked. The pointer is
// borrowed and lasts until the maps are replaced.
const TContourColor* TForm_ContourLayout::RowMap(int aRow) const
{
    if (aRow < 0 || static_cast<size_t>(aRow) >= FColorItems.size()) return nullptr;
    return FColorItems[static_cast<size_t>(aRow)].Map;
}

// ---------------------------------------------------------------- filling

void TForm_ContourLayout::Set_Param()
{
    // Guards against the spinners' valueChanged. Without it, setting the x spinner would run
    // LegendFormat_Click, which would write the centred switch, not yet filled at that point, into
    // the grid style and mark the graph modified.
    FIsInternal = true;
    const TGraphStyle_Layout& style = FGraph.Get_LayoutStyle();
    const TStyleGridStyleRec& grid = style.FGrid;
    Combo_GridStyle->setCurrentIndex(grid.GridStyles[FGraph.Get_GraphType()] == gs_OutsideTicks ? 1 : 0);
    (grid.SizingType == gsz_Window ? Radio_SizingWindow : Radio_SizingAspect)->setChecked(true);
    NEd_AspectRatio->SetNumber(grid.AspectRatio);
    Check_LogDyn->setChecked(FGraph.Get_LogDyn(gar_xAxis));
    Combo_UnitBrackets->setCurrentIndex(static_cast<int>(grid.UnitBracketType));
    Check_ShowBodeType->setChecked(grid.ShowBodeType);
    (grid.LegendLayout == gll_Vert ? Radio_LegendVert : Radio_LegendHoriz)->setChecked(true);
    (grid.HeaderAlign == ghat_Center ? Radio_HeaderCenter : Radio_HeaderLeft)->setChecked(true);
    Spinner_xDecimals->setValue(FGraph.Get_LegendFormat(gar_xAxis, true).DeciUnits.D);
    Spinner_yDecimals->setValue(FGraph.Get_LegendFormat(gar_yAxis, true).DeciUnits.D);
    Spinner_zDecimals->setValue(FGraph.Get_LegendFormat(gar_zAxis, true).DeciUnits.D);
    Check_HorizLegendCentered->setChecked(grid.HorizLegendCentered);
    const TStyleContours& contours = *style.FContours;
    // Caps the stored type to the four buttons: a value of 7 would select index 3, the last one,
    // instead of reading past the array.
    Radio_ContourType[std::min<uint32_t>(contours.FContourType, 3)]->setChecked(true);
    Check_ShowLevelNumbers->setChecked(contours.FShowLevelNumbers);
    Check_OutlineBW->setChecked(contours.FContourOutlineBW);
    // The dialog works on its own copies of the maps, so the list doesn't depend on the lifetime
    // of those in the style.
    FContourColorSelected = std::make_unique<TContourColor>(contours.FColorSelected.get());
    // This destroys maps that the rows in FColorItems may still point to. Fill_Colors has to
    // follow before the list is painted or RowMap is used, which is why Form_Show calls the two
    // directly after each other.
    FContourColors_BuildIn.clear();
    for (const auto& m : contours.FColors_BuildIn) FContourColors_BuildIn.push_back(std::make_unique<TContourColor>(m.get()));
    FContourColors_Extra.clear();
    for (const auto& m : contours.FColors_Extra) FContourColors_Extra.push_back(std::make_unique<TContourColor>(m.get()));
    FContourColors_Extra_Name = contours.FColors_Extra_Name;
    Check_ShowIcon->setChecked(style.FUserIcons.Show);
    Check_UserIconTransparent->setChecked(style.FUserIcons.Transparent);
    ComboBox_UserIconCorner->setCurrentIndex(static_cast<int>(style.FUserIcons.IconPos));
    // The graph keeps hide flags while the boxes say "Show", hence the negation here and in the
    // next line.
    Check_ShowMarkers->setChecked(!FGraph.Get_HideMarkers());
    Check_ShowAnnots->setChecked(!FGraph.Get_HideAnnots());
    EnableControls();
    Label_Err->clear();
    FIsInternal = false;
}

// Reloads everything from the graph. It runs whenever the form is shown and again after a range
// dialog opened from here has closed. Set_Param must come first, since the list is built from the
// copies it makes.
void TForm_ContourLayout::Form_Show()
{
    Set_Param();
    Fill_Colors();
}

void TForm_ContourLayout::Fill_Colors()
{
    // Remembers the row at the upper edge and the current row, so that rebuilding the list doesn't
    // make it jump. In an empty list both are -1 and nothing is restored.
    const int top = Listbox_Colors->indexAt(QPoint(1, 1)).row();
    const int current = Listbox_Colors->currentRow();
    // the copies the rows point to are kept until the list is rebuilt
    Fill_ContourColorItems(FContourColorSelected.get(), &FContourColors_BuildIn, &FContourColors_Extra,
                           FContourColors_Extra_Name, FColorItems);
    // The items are renewed before the list is cleared. If clearing changes the current row, the
    // connected handler calls RowMap and then already reads the new items instead of pointers to
    // destroyed maps.
    Listbox_Colors->clear();
    for (const TContourColorItem& item : FColorItems) Listbox_Colors->addItem(item.Map ? item.Map->Get_MapName() : item.Text);
    const int n = Listbox_Colors->count();
    // The new list can be shorter than the old one. With 12 rows now and row 14 current before, no
    // row is selected and the button below is disabled.
    if (current >= 0 && current < n) Listbox_Colors->setCurrentRow(current);
    if (top >= 0 && top < n) Listbox_Colors->scrollToItem(Listbox_Colors->item(top), QAbstractItemView::PositionAtTop);
    // Set here explicitly because currentRowChanged isn't sent when the row stays the same, for
    // example -1 before and after the first filling.
    Button_Select->setEnabled(RowMap(Listbox_Colors->currentRow()) != nullptr);
}

// Derives the enabled states from the controls and the style. The state of the ratio field is more
// than looks: Layout_Click and ApplyAspectRatio leave the stored ratio alone while the field is
// disabled.
void TForm_ContourLayout::EnableControls()
{
    NEd_AspectRatio->setEnabled(Radio_SizingAspect->isChecked());
    const TGraphUserIconsRec& icons = FGraph.Get_LayoutStyle().FUserIcons;
    // Either stream with at least one byte counts as an icon. With both missing or empty there is
    // nothing to show, and the three icon controls are disabled.
    const bool hasIcon = (icons.Stream1 && icons.Stream1->Size() > 0) || (icons.Stream2 && icons.Stream2->Size() > 0);
    for (QWidget* w : std::initializer_list<QWidget*>{Check_ShowIcon, Check_UserIconTransparent, ComboBox_UserIconCorner})
        w->setEnabled(hasIcon);
    // The box is usable only for outlines without colours. Its check mark survives being disabled,
    // and Layout_Click still stores it.
    Check_OutlineBW->setEnabled(Radio_ContourType[con_OutlinesOnly]->isChecked());
}

void TForm_ContourLayout::Layout_Click()
{
    if (FIsInternal) return;
    // Has to run before the ratio is read below: a click on "Aspect ratio" enables the field here,
    // so its number is taken over in the same pass.
    EnableControls();
    Label_Err->clear();
    // A pending edit needs no timer any more, since the ratio is read below. When the sizing is
    // "To window", the field is disabled and the pending edit is dropped.
    Timer_Edit->stop();
    TGraphStyle_Layout& style = FGraph.Get_LayoutStyle();
    TStyleGridStyleRec& grid = style.FGrid;
    grid.GridStyles[FGraph.Get_GraphType()] = Combo_GridStyle->currentIndex() == 1 ? gs_OutsideTicks : gs_Outside;
    grid.SizingType = Radio_SizingAspect->isChecked() ? gsz_AspectRatio : gsz_Window;
    double ratio = 0;
    // If the field holds no acceptable number, the stored ratio stays as it was while the other
    // settings are still applied.
    if (NEd_AspectRatio->isEnabled() && NEd_AspectRatio->GetNumber(ratio, true)) grid.AspectRatio = ratio;
    grid.LegendLayout = Radio_LegendVert->isChecked() ? gll_Vert : gll_Horiz;
    grid.HeaderAlign = Radio_HeaderCenter->isChecked() ? ghat_Center : ghat_LeftAligned;
    // A combo box without a selection has index -1, which must not be cast to the enumeration; it
    // counts as the first entry.
    grid.UnitBracketType = static_cast<TUnitBracketTypes>(std::max(0, Combo_UnitBrackets->currentIndex()));
    grid.ShowBodeType = Check_ShowBodeType->isChecked();
    TStyleContours& contours = *style.FContours;
    // The style gets a copy of its own, so that it and the dialog can each replace or destroy
    // their map independently.
    if (FContourColorSelected) contours.FColorSelected = std::make_unique<TContourColor>(FContourColorSelected.get());
    for (int i = 0; i < 4; ++i)
        if (Radio_ContourType[i]->isChecked()) contours.FContourType = static_cast<TContourTypes>(i);
    contours.FShowLevelNumbers = Check_ShowLevelNumbers->isChecked();
    contours.FContourOutlineBW = Check_OutlineBW->isChecked();
    style.FUserIcons.Show = Check_ShowIcon->isChecked();
    style.FUserIcons.Transparent = Check_UserIconTransparent->isChecked();
    style.FUserIcons.IconPos = static_cast<TQuadCornerTypes>(std::max(0, ComboBox_UserIconCorner->currentIndex()));
    FGraph.LayoutChanged();
    FGraph.Set_Modified();
}

void TForm_ContourLayout::LegendFormat_Click(QObject* aSender)
{
    if (FIsInternal) return;
    Label_Err->clear();
    Timer_Edit->stop();
    const std::pair<QSpinBox*, TGraphAxisTypes> spinners[] = {
        {Spinner_xDecimals, gar_xAxis}, {Spinner_yDecimals, gar_yAxis}, {Spinner_zDecimals, gar_zAxis}};
    // Only the axis of the spinner that sent the change is written. When the centred check box is
    // the sender, no spinner matches and all three formats stay untouched.
    for (auto [spinner, axis] : spinners) {
        if (aSender != spinner) continue;
        // the legend text is kept as stored, with its user mark: only the
        // decimals change
        TGraphLegendFormatRec f = FGraph.Get_LegendFormat(axis, false);
        f.DeciUnits.D = spinner->value();
        FGraph.Set_LegendFormat(axis, f);
    }
    // Written on each call, whoever the sender is. This relies on the check box having been filled
    // from the style by Set_Param.
    FGraph.StyleGrid().HorizLegendCentered = Check_HorizLegendCentered->isChecked();
    FGraph.UpdateGraph(TGraphAxisSet{});
    FGraph.Set_Modified();
}

void TForm_ContourLayout::Check_LogDyn_Change()
{
    if (FIsInternal) return;
    FGraph.Set_LogDyn(gar_xAxis, Check_LogDyn->isChecked());
    FGraph.LayoutChanged();
    FGraph.Set_Modified();
}

// An aItem of 0 stands for the markers, anything else for the annotations. The state of the check
// box isn't passed on; the graph carries out the command by itself, and the next Set_Param reads
// the boxes back from it.
void TForm_ContourLayout::Check_ShowHide_Change(int aItem)
{
    if (FIsInternal) return;
    if (aItem == 0)
        FGraph.Execute_Markers_ShowHide();
    else
        FGraph.Execute_Annots_ShowHide();
}

// Delays the update while the user is still editing. Changes made while the field doesn't have the
// focus are ignored, as are those made during filling.
void TForm_ContourLayout::AspectRatio_Change(bool aBySpin)
{
    if (FIsInternal || !IsFieldFocused(NEd_AspectRatio)) return;
    Timer_Edit->stop();
    // Each change starts the delay anew. With key strokes at 0, 400 and 900 ms the ratio is
    // applied once, at 1900 ms; after a spin click the wait is only 500 ms.
    Timer_Edit->start(aBySpin ? ContourLayoutSpunDelay : ContourLayoutTypedDelay);
    FChangeSender = NEd_AspectRatio;
    FChangeBySpin = aBySpin;
}

// Common end of the three ways to finish an edit: the timer, the Return key and leaving the field.
// The callers stop the timer, so this method doesn't touch it.
void TForm_ContourLayout::ApplyAspectRatio()
{
    if (FIsInternal || !NEd_AspectRatio->isEnabled()) return;
    double ratio = 0;
    // Returning before the error label is cleared keeps a message about a bad number visible, and
    // the graph retains its last good ratio.
    if (!NEd_AspectRatio->GetNumber(ratio, true)) return;
    Label_Err->clear();
    FGraph.StyleGrid().AspectRatio = ratio;
    FGraph.LayoutChanged();
    FGraph.Set_Modified();
}

// Makes the map of the current row the one in use. It is stored twice, as the dialog's copy and as
// the style's, and the graph is then given the dialog's copy.
void TForm_ContourLayout::Select_Click()
{
    const TContourColor* map = RowMap(Listbox_Colors->currentRow());
    // Besides saving needless work, the second test keeps the pointer valid: the next assignment
    // destroys the old selected copy, and map is still read after that.
    if (map == nullptr || map == FContourColorSelected.get()) return;
    FContourColorSelected = std::make_unique<TContourColor>(map);
    Listbox_Colors->viewport()->update();
    FGraph.Get_LayoutStyle().FContours->FColorSelected = std::make_unique<TContourColor>(map);
    FGraph.Assign_ContourColor(FContourColorSelected.get());
    FGraph.LayoutChanged();
    FGraph.Set_Modified();
    // the "Current selection" row shows the new copy
    Fill_Colors();
}

// Brings the form up for an axis; for any other value the current tab stays. If the form was
// hidden, show() leads to showEvent and a refill from the graph; if it is already visible, it is
// only raised.
void TForm_ContourLayout::RangeDialog_Show(TGraphAxisTypes aGraphAxisType)
{
    PageControl->setCurrentIndex(ContourLayoutPageOfAxis(aGraphAxisType, PageControl->currentIndex()));
    show();
    raise();
}

void TForm_ContourLayout::Range_Click()
{
    // Under a range dialog the button leads back to that parent. Opening a second one from here
    // would stack two range dialogs for the same graph.
    if (auto* range = dynamic_cast<TForm_ContourRange*>(parentWidget())) {
        range->show();
        range->raise();
        range->activateWindow();
        return;
    }
    // The reverse of ContourLayoutPageOfAxis: tab 3 opens the range dialog for the y-axis, while
    // tabs without an axis, such as Colors, pass gar_DontCare.
    const int page = PageControl->currentIndex();
    const TGraphAxisTypes axis = page == ContourLayoutPageX   ? gar_xAxis
                                 : page == ContourLayoutPageY ? gar_yAxis
                                 : page == ContourLayoutPageZ ? gar_zAxis
                                                              : gar_DontCare;
    TForm_ContourRange form(FGraph, axis, this);
    form.adjustSize();
    PlaceFormNearControl(this, &form, 0);
    form.exec();
    // The range dialog works on the same graph, so the controls are read again however it was
    // closed.
    Form_Show();
}

// The legends form is filled before it runs and read back only after it was accepted. Any other
// result returns early, without a redraw and without marking the graph modified.
void TForm_ContourLayout::Legends_Click()
{
    TForm_ContourLegends form(FGraph, glt_xAxis, this);
    form.SetParam();
    PlaceFormNearControl(this, &form, 0);
    if (form.exec() != QDialog::Accepted) return;
    form.GetParam();
    FGraph.LayoutChanged();
    FGraph.Set_Modified();
}

// Hiding keeps the form alive for the next RangeDialog_Show of the owning range dialog. Otherwise
// reject() ends the exec() that ShowContourLayoutForm is waiting in.
void TForm_ContourLayout::Close_Click()
{
    if (OwnedByRangeDialog())
        hide();
    else
        reject();
}

// Filling on show rather than in the constructor means that a form hidden and shown again picks up
// what has changed in the graph meanwhile.
void TForm_ContourLayout::showEvent(QShowEvent* e)
{
    TForm_HelpBase::showEvent(e);
    Form_Show();
}

// The delegate draws each row over its full rectangle, so a new width calls for all visible rows
// to be painted again.
void TForm_ContourLayout::resizeEvent(QResizeEvent* e)
{
    TForm_HelpBase::resizeEvent(e);
    Listbox_Colors->viewport()->update();
}

// Applies a pending ratio as soon as the field is left, without waiting for the timer. If 1.5 is
// typed and the field is left 300 ms later, the graph changes then and not after a full second.
// The event itself is passed on to the base class in either case.
bool TForm_ContourLayout::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == NEd_AspectRatio && IsFieldExit(aEvent) && Timer_Edit->isActive() &&
        FChangeSender == NEd_AspectRatio) {
        Timer_Edit->stop();
        ApplyAspectRatio();
    }
    return TForm_HelpBase::eventFilter(aWatched, aEvent);
}

// Runs the dialog modally and returns once it is closed. The graph is held by reference and must
// exist until then.
void ShowContourLayoutForm(TWGraph_Contour& aGraph, TGraphAxisTypes aGraphAxisType)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    // The form's parent is the top-level window around the graph. If the graph's window is null or
    // no QWidget, the dialog opens without a parent and isn't placed next to anything.
    TForm_ContourLayout form(aGraph, aGraphAxisType, control ? control->window() : nullptr);
    if (control) PlaceFormNearControl(control, &form, 3);
    form.exec();
}
