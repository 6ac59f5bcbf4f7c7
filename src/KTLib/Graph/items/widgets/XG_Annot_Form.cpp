/*
 * Edits the text, format and box of one or several graph annotations in one dialog. Set_Param
 * loads the annotations into the controls; user changes go through Checks_Click, and
 * DialogButtons_ClickOk writes them back with ApplyControls. With a single annotation a changed
 * control applies at once, while with several the text page is hidden, differing values show as
 * ambiguous and nothing is written before Apply. FIsInternal is set while code fills the controls,
 * so that their signals are not taken for user input. The text editor paints curve links as legend
 * lines over its normal text.
 */
#include "XG_Annot_Form.h"

#include "XG_Annot_Ctrls.h"
#include "XG_Annot_Curves_Form.h"
#include "XG_Annot_Item.h"
#include "XG_CurveDataGraph.h"
#include "XG_Graph_Curves.h"
#include "XG_Graph_Marker.h"

#include "Platform/Exception.h"
#include "Platform/SysColors.h"
#include "W_Strings.h"
#include "W_ProcsForms.h"
#include "W_Utils.h"
#include "WI_RichText_Form.h"
#include "WI_RichView_Utils.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFragment>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <limits>

namespace {

namespace AFStr {
inline constexpr const char* SCaption = "Annotation";
inline constexpr const char* SApply = "&Apply";
inline constexpr const char* SClose = "Close";
inline constexpr const char* SMultiHint = "Click Apply to assign new settings";
inline constexpr const char* SPageText = "Text";
inline constexpr const char* SPageFormat = "Format";
inline constexpr const char* SPageBox = "Box";
inline constexpr const char* SGroupFont = "Font";
inline constexpr const char* SFontMag = "Size relative to graph font";
inline constexpr const char* SPercent = "%";
inline constexpr const char* SIndivFont = "Use individual font (otherwise use font of graph)";
inline constexpr const char* SGroupAlign = "Alignments";
inline constexpr const char* SVertical = "Vertical";
inline constexpr const char* STop = "Top";
inline constexpr const char* SCentered = "Centered";
inline constexpr const char* SBottom = "Bottom";
inline constexpr const char* SHorizontal = "Horizontal";
inline constexpr const char* SLeft = "Left";
inline constexpr const char* SRight = "Right";
inline constexpr const char* SGroupSizing = "Sizing";
inline constexpr const char* SSameWidth = "Same width";
inline constexpr const char* SSameHeight = "Same height";
inline constexpr const char* SGroupBackground = "Background";
inline constexpr const char* SBkAsGraph = "Same color as graph area";
inline constexpr const char* SIndivColor = "Individual color";
inline constexpr const char* STransparent = "Transparent";
inline constexpr const char* SAsGraph = "As graph";
inline constexpr const char* SGroupFrame = "Frame";
inline constexpr const char* SFrameAsGraph = "Same color as graph frame";
inline constexpr const char* SFrameColor = "Frame color";
inline constexpr const char* SLineWidth = "Line width";
inline constexpr const char* SRectangle = "Rectangle";
inline constexpr const char* SRounded = "Rounded";
inline constexpr const char* SElliptic = "Elliptic";
inline constexpr const char* SCircular = "Circular";
inline constexpr const char* SBold = "&Bold";
inline constexpr const char* SItalic = "&Italic";
inline constexpr const char* SUnderline = "&Underline";
inline constexpr const char* SInsertPic = "&Insert picture...";
inline constexpr const char* SInsertCurve = "Insert curve legend...";
inline constexpr const char* SNormalFont = "Reset to normal font";
inline constexpr const char* SNormalHint = "Normal";
inline constexpr const char* SUndo = "&Undo";
inline constexpr const char* SCopy = "&Copy";
inline constexpr const char* SCut = "Cu&t";
inline constexpr const char* SPaste = "&Paste";
inline constexpr const char* SSelectAll = "Select &all";
inline constexpr const char* SDelete = "&Delete";
inline constexpr const char* SInsertSymbol = "Insert symbol";
inline constexpr const char* STextColor = "Text color";
inline constexpr const char* SIniSectionGraphs = "Graphs";
} // namespace AFStr

constexpr int32_t AnnotHelpContext = 1370;
constexpr int32_t AnnotDefaultTextSize = 100;
// Sizes in percent of the graph font. They are only suggestions, as the box is editable and
// accepts other numbers.
constexpr std::array<int, 12> AnnotFontMagSizes = {10, 20, 50, 75, 100, 120, 150, 200, 250, 300, 400, 500};
constexpr int AnnotPageText = 0;
constexpr int AnnotPageFormat = 1;

/// The page shown last, for the run of the program.
int AnnotFormLastPage = AnnotPageText;

// Makes an action with a translated caption; an empty key sequence leaves it without a shortcut.
QAction* NewAnnotAction(QObject* aOwner, const char* aCaption, const QKeySequence& aShortcut)
{
    auto* a = new QAction(ResStr(aCaption), aOwner);
    if (!aShortcut.isEmpty()) a->setShortcut(aShortcut);
    // The shortcut works only while the focus is in a widget the action was added to, or in a
    // child of it. So Ctrl+C or Ctrl+A pressed in another field of the dialog keeps that field's
    // own meaning.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

/// The curve of a link tag that the editor can draw as its legend line.
TCurveDataBase* AnnotLinkCurve(TWGraph_Base* aGraph, const QTextCharFormat& aFormat, QString& aTag)
{
    // The tag is filled in for any anchor, even when the function goes on to return null, so
    // callers may use it only together with a curve that was found.
    if (!aFormat.isAnchor()) return nullptr;
    aTag = aFormat.anchorHref();
    int64_t id = -1;
    if (!IsCurveLinkTag(aTag, id) || id < 0) return nullptr;
    return aGraph->Get_CurveOnID(id);
}

} // namespace

// ================================================================ the editor

TAnnotRichEdit::TAnnotRichEdit(TWGraph_Base* aGraph, QWidget* aParent) : QTextEdit(aParent), FGraph(aGraph)
{
    setAcceptRichText(true);
    setAutoFillBackground(true);
}

// Lets the editor draw its text first and then covers each curve link with the legend line of its
// curve. The document is not changed, so the link keeps its text for cursor movement, copying and
// saving.
void TAnnotRichEdit::paintEvent(QPaintEvent* e)
{
    QTextEdit::paintEvent(e);
    if (!FGraph || !FGraph->IsCurveGraph() || !FGraph->HasLegends(false) || !HasCurveLegendDrawer()) return;
    QPainter p(viewport());
    const QColor back = viewport()->palette().color(QPalette::Base);
    ForEachTextFragment(*document(), [&](const QTextFragment& f) {
        QString tag;
        if (!AnnotLinkCurve(FGraph, f.charFormat(), tag)) return;
        // A cursor of its own measures the fragment, which leaves the user's cursor and selection
        // alone. cursorRect answers in viewport coordinates, so scrolling is already included.
        QTextCursor c(document());
        c.setPosition(f.position());
        const QRect r0 = cursorRect(c);
        c.setPosition(f.position() + f.length());
        const QRect r1 = cursorRect(c);
        // The two cursor positions span the link only when they share a line: with equal tops, 40
        // on the left and 100 on the right give a rectangle 60 wide. A link that wraps has
        // differing tops, and one without width has nothing to cover.
        if (r1.top() != r0.top() || r1.left() <= r0.left()) return; // broken over lines: shown as its text
        const QRect r(r0.left(), r0.top(), r1.left() - r0.left(), r0.height());
        p.save();
        // The background fill wipes out the link text that was just painted, which would otherwise
        // show through the legend line.
        p.fillRect(r, back);
        p.setBrush(back);
        p.setFont(f.charFormat().font());
        QRect picture;
        DrawCurveLinkItem(FGraph, tag, p, r, false, picture);
        p.restore();
    });
}

// ================================================================ the dialog

TForm_Annot::TForm_Annot(TWGraph_Base* aGraph, QWidget* aParent) : TForm_HelpBase(aParent), FGraph(aGraph)
{
    setWindowTitle(ResStr(AFStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(AnnotHelpContext);
    PageControl = new QTabWidget(this);
    // The order of the tabs must match AnnotPageText (0) and AnnotPageFormat (1), because
    // Set_Param hides and selects pages by these indices.
    PageControl->addTab(Build_TextPage(), ResStr(AFStr::SPageText));
    PageControl->addTab(Build_FormatPage(), ResStr(AFStr::SPageFormat));
    PageControl->addTab(Build_BoxPage(), ResStr(AFStr::SPageBox));
    QLayout* buttons = Build_Buttons();
    auto* main = new QVBoxLayout(this);
    main->addWidget(PageControl, 1);
    main->addLayout(buttons);
    // The wiring dereferences the controls and actions of all pages and the buttons, so it has to
    // come after everything is built.
    Wire_Controls();
    Wire_TextActions();
    Wire_Editor();
    UpdateEditActions();
}

// ---------------------------------------------------------------- building

QWidget* TForm_Annot::Build_TextPage()
{
    auto* pageText = new QWidget;
    // The editor must exist before Build_TextActions, which adds the actions to it, and the
    // actions must exist before the tool bar and the menu pick them up.
    FRichViewEdit = new TAnnotRichEdit(FGraph, pageText);
    FRichViewEdit->setObjectName(QStringLiteral("RichViewEdit"));
    FRichViewEdit->setMinimumSize(440, 220);
    Build_TextActions();
    Build_TextToolBar(pageText);
    Build_EditorMenu();
    auto* textLayout = new QVBoxLayout(pageText);
    textLayout->addWidget(ToolBar_Text);
    textLayout->addWidget(FRichViewEdit, 1);
    return pageText;
}

void TForm_Annot::Build_TextActions()
{
    Action_RV_Bold = NewAnnotAction(this, AFStr::SBold, QKeySequence(Qt::CTRL | Qt::Key_B));
    Action_RV_Italic = NewAnnotAction(this, AFStr::SItalic, QKeySequence(Qt::CTRL | Qt::Key_I));
    Action_RV_Underline = NewAnnotAction(this, AFStr::SUnderline, QKeySequence(Qt::CTRL | Qt::Key_U));
    // A checkable action flips its state before it reports being triggered, so ConvertStyle can
    // read the wanted state from isChecked.
    for (QAction* a : {Action_RV_Bold, Action_RV_Italic, Action_RV_Underline}) a->setCheckable(true);
    // Each action shows its caption in the style it applies. The one font object is reused, so
    // every flag is switched off again before the next one is set.
    QFont f = font();
    f.setBold(true);
    Action_RV_Bold->setFont(f);
    f.setBold(false);
    f.setItalic(true);
    Action_RV_Italic->setFont(f);
    f.setItalic(false);
    f.setUnderline(true);
    Action_RV_Underline->setFont(f);
    Action_RV_InsertPic = NewAnnotAction(this, AFStr::SInsertPic, {});
    Action_RV_InsertCurve = NewAnnotAction(this, AFStr::SInsertCurve, QKeySequence(Qt::CTRL | Qt::Key_L));
    Action_RV_NormalFont = NewAnnotAction(this, AFStr::SNormalFont, QKeySequence(Qt::CTRL | Qt::Key_N));
    Action_RV_NormalFont->setToolTip(ResStr(AFStr::SNormalHint));
    Action_Edit_Undo = NewAnnotAction(this, AFStr::SUndo, QKeySequence(Qt::CTRL | Qt::Key_Z));
    Action_Edit_Copy = NewAnnotAction(this, AFStr::SCopy, QKeySequence(Qt::CTRL | Qt::Key_C));
    Action_Edit_Cut = NewAnnotAction(this, AFStr::SCut, QKeySequence(Qt::CTRL | Qt::Key_X));
    Action_Edit_Paste = NewAnnotAction(this, AFStr::SPaste, QKeySequence(Qt::CTRL | Qt::Key_V));
    Action_Edit_SelectAll = NewAnnotAction(this, AFStr::SSelectAll, QKeySequence(Qt::CTRL | Qt::Key_A));
    Action_Edit_Delete = NewAnnotAction(this, AFStr::SDelete, QKeySequence(Qt::CTRL | Qt::Key_Delete));
    // Adding the actions to the editor is what makes their shortcuts work there, given the
    // shortcut context chosen in NewAnnotAction.
    for (QAction* a : {Action_RV_Bold, Action_RV_Italic, Action_RV_Underline, Action_RV_InsertPic, Action_RV_InsertCurve,
                       Action_RV_NormalFont, Action_Edit_Undo, Action_Edit_Copy, Action_Edit_Cut, Action_Edit_Paste,
                       Action_Edit_SelectAll, Action_Edit_Delete})
        FRichViewEdit->addAction(a);
}

void TForm_Annot::Build_TextToolBar(QWidget* aPage)
{
    ToolBar_Text = new QToolBar(aPage);
    ToolBar_Text->setIconSize(QSize(20, 20));
    ToolBar_Text->addAction(Action_RV_Bold);
    ToolBar_Text->addAction(Action_RV_Italic);
    ToolBar_Text->addAction(Action_RV_Underline);
    ToolBar_Text->addSeparator();
    // The tool bar gets an action of its own with a short caption, since the long one would take
    // too much room. It forwards the click to the real action and copies that action's enabled
    // state whenever it changes.
    QAction* normal = ToolBar_Text->addAction(Action_RV_NormalFont->text());
    normal->setText(ResStr(AFStr::SNormalHint));
    normal->setToolTip(ResStr(AFStr::SNormalFont));
    connect(normal, &QAction::triggered, Action_RV_NormalFont, &QAction::trigger);
    connect(Action_RV_NormalFont, &QAction::changed, normal, [normal, this] { normal->setEnabled(Action_RV_NormalFont->isEnabled()); });
    ToolBar_Text->addAction(Action_RV_InsertCurve);
    ToolBar_Text->addSeparator();
    CharacterSelector = new TAnnotCharSelector(ToolBar_Text);
    CharacterSelector->setObjectName(QStringLiteral("CharacterSelector"));
    CharacterSelector->setToolTip(ResStr(AFStr::SInsertSymbol));
    ToolBar_Text->addWidget(CharacterSelector);
    ColorSelector = new TAnnotTextColorButton(ToolBar_Text);
    ColorSelector->setObjectName(QStringLiteral("ColorSelector"));
    ColorSelector->setToolTip(ResStr(AFStr::STextColor));
    ToolBar_Text->addWidget(ColorSelector);
}

void TForm_Annot::Build_EditorMenu()
{
    PopupMenu_Editor = new QMenu(this);
    PopupMenu_Editor->addAction(Action_Edit_Undo);
    PopupMenu_Editor->addSeparator();
    PopupMenu_Editor->addActions({Action_Edit_Cut, Action_Edit_Copy, Action_Edit_Paste, Action_Edit_Delete,
                                  Action_Edit_SelectAll});
    PopupMenu_Editor->addSeparator();
    PopupMenu_Editor->addActions({Action_RV_Bold, Action_RV_Italic, Action_RV_Underline});
    PopupMenu_Editor->addSeparator();
    PopupMenu_Editor->addActions({Action_RV_InsertPic, Action_RV_InsertCurve});
    // With this policy the editor reports a right click as a signal instead of opening its
    // standard menu; Wire_Editor answers it with PopupMenu_Editor.
    FRichViewEdit->setContextMenuPolicy(Qt::CustomContextMenu);
}

QWidget* TForm_Annot::Build_FormatPage()
{
    auto* pageFormat = new QWidget;
    QGroupBox* groupFont = Build_FontGroup(pageFormat);
    QGroupBox* groupAlign = Build_AlignGroup(pageFormat);
    auto* formatLayout = new QVBoxLayout(pageFormat);
    formatLayout->addWidget(groupFont);
    formatLayout->addWidget(groupAlign);
    formatLayout->addStretch(1);
    return pageFormat;
}

QGroupBox* TForm_Annot::Build_FontGroup(QWidget* aPage)
{
    auto* groupFont = new QGroupBox(ResStr(AFStr::SGroupFont), aPage);
    Combo_FontMag = new QComboBox(groupFont);
    Combo_FontMag->setObjectName(QStringLiteral("Combo_FontMag"));
    Combo_FontMag->setEditable(true);
    // A typed size stays in the edit field and is not added to the list of suggestions.
    Combo_FontMag->setInsertPolicy(QComboBox::NoInsert);
    for (int s : AnnotFontMagSizes) Combo_FontMag->addItem(QString::number(s));
    Combo_FontMag->setMaxVisibleItems(12);
    Combo_FontMag->setMinimumWidth(80);
    auto* labelMag = new QLabel(ResStr(AFStr::SFontMag), groupFont);
    labelMag->setBuddy(Combo_FontMag);
    Check_IndivFont = new QCheckBox(ResStr(AFStr::SIndivFont), groupFont);
    Combo_Font = new QFontComboBox(groupFont);
    Combo_Font->setObjectName(QStringLiteral("Combo_Font"));
    Combo_Font->setFontFilters(QFontComboBox::ScalableFonts);
    Combo_Font->setWritingSystem(QFontDatabase::Latin);
    auto* fontLayout = new QGridLayout(groupFont);
    fontLayout->addWidget(labelMag, 0, 0);
    fontLayout->addWidget(Combo_FontMag, 0, 1);
    fontLayout->addWidget(new QLabel(ResStr(AFStr::SPercent), groupFont), 0, 2);
    fontLayout->setColumnStretch(3, 1);
    fontLayout->addWidget(Check_IndivFont, 1, 0, 1, 4);
    fontLayout->addWidget(Combo_Font, 2, 0, 1, 4);
    return groupFont;
}

QGroupBox* TForm_Annot::Build_AlignGroup(QWidget* aPage)
{
    auto* groupAlign = new QGroupBox(ResStr(AFStr::SGroupAlign), aPage);
    // The choices stand in the numeric order of the alignment types, because FillControls turns
    // the stored value into an index by a cast and ApplyControls casts it back. Moving an entry
    // here would change the meaning of what is stored; the same holds for the horizontal group and
    // for the colour and style groups of the box page.
    Radio_VAlign = new TAnnotRadioGroup(ResStr(AFStr::SVertical),
                                        {ResStr(AFStr::STop), ResStr(AFStr::SCentered), ResStr(AFStr::SBottom)}, groupAlign);
    Radio_HAlign = new TAnnotRadioGroup(ResStr(AFStr::SHorizontal),
                                        {ResStr(AFStr::SLeft), ResStr(AFStr::SCentered), ResStr(AFStr::SRight)}, groupAlign);
    auto* alignLayout = new QHBoxLayout(groupAlign);
    alignLayout->addWidget(Radio_VAlign);
    alignLayout->addWidget(Radio_HAlign);
    return groupAlign;
}

QWidget* TForm_Annot::Build_BoxPage()
{
    auto* pageBox = new QWidget;
    Build_SizingGroup(pageBox);
    QGroupBox* groupBk = Build_BackgroundGroup(pageBox);
    QGroupBox* groupFrame = Build_FrameGroup(pageBox);
    auto* boxLayout = new QVBoxLayout(pageBox);
    boxLayout->addWidget(Group_Sizing);
    boxLayout->addWidget(groupBk);
    boxLayout->addWidget(groupFrame);
    boxLayout->addStretch(1);
    return pageBox;
}

void TForm_Annot::Build_SizingGroup(QWidget* aPage)
{
    // Kept as a member, unlike the other outer groups, because Set_Param hides it when only one
    // annotation is edited.
    Group_Sizing = new QGroupBox(ResStr(AFStr::SGroupSizing), aPage);
    Check_SameWidth = new QCheckBox(ResStr(AFStr::SSameWidth), Group_Sizing);
    Check_SameHeight = new QCheckBox(ResStr(AFStr::SSameHeight), Group_Sizing);
    auto* sizingLayout = new QHBoxLayout(Group_Sizing);
    sizingLayout->addWidget(Check_SameWidth);
    sizingLayout->addWidget(Check_SameHeight);
    sizingLayout->addStretch(1);
}

QGroupBox* TForm_Annot::Build_BackgroundGroup(QWidget* aPage)
{
    auto* groupBk = new QGroupBox(ResStr(AFStr::SGroupBackground), aPage);
    Radio_BkGroundColor = new TAnnotRadioGroup(
        QString(), {ResStr(AFStr::SBkAsGraph), ResStr(AFStr::SIndivColor), ResStr(AFStr::STransparent)}, groupBk);
    Radio_BkGroundColor->setFlat(true);
    ColorEdit_BkGround = new TAnnotColorBox(groupBk);
    ColorEdit_BkGround->setObjectName(QStringLiteral("ColorEdit_BkGround"));
    // A temporary parameter set of the type "as graph" is asked for its background, which yields
    // the colour the graph would give. That colour becomes the named default entry of the box.
    TAnnotParamClass asGraph;
    asGraph.FBkGroundType = gab_AsGraph;
    ColorEdit_BkGround->SetDefaultColor(ResStr(AFStr::SAsGraph), asGraph.Get_BkGroundColor(FGraph));
    auto* labelBk = new QLabel(ResStr(AFStr::SIndivColor), groupBk);
    labelBk->setBuddy(ColorEdit_BkGround);
    auto* bkLayout = new QGridLayout(groupBk);
    bkLayout->addWidget(Radio_BkGroundColor, 0, 0, 2, 1);
    bkLayout->addWidget(labelBk, 0, 1);
    bkLayout->addWidget(ColorEdit_BkGround, 1, 1, Qt::AlignTop);
    bkLayout->setColumnStretch(0, 1);
    return groupBk;
}

QGroupBox* TForm_Annot::Build_FrameGroup(QWidget* aPage)
{
    auto* groupFrame = new QGroupBox(ResStr(AFStr::SGroupFrame), aPage);
    Radio_FrameColor = new TAnnotRadioGroup(
        QString(), {ResStr(AFStr::SFrameAsGraph), ResStr(AFStr::SIndivColor), ResStr(AFStr::STransparent)}, groupFrame);
    Radio_FrameColor->setFlat(true);
    ColorEdit_Frame = new TAnnotColorBox(groupFrame);
    ColorEdit_Frame->setObjectName(QStringLiteral("ColorEdit_Frame"));
    auto* labelFrame = new QLabel(ResStr(AFStr::SFrameColor), groupFrame);
    labelFrame->setBuddy(ColorEdit_Frame);
    Spinner_LineWidth = new QSpinBox(groupFrame);
    Spinner_LineWidth->setObjectName(QStringLiteral("Spinner_LineWidth"));
    // This is the starting range only: FillControls raises the upper end for a wider stored frame,
    // and MarkDifferences lowers the bottom to -1 for differing widths.
    Spinner_LineWidth->setRange(0, 100);
    // Without keyboard tracking the value is reported once typing is finished. Otherwise typing 12
    // would first apply a width of 1 to a single annotation.
    Spinner_LineWidth->setKeyboardTracking(false);
    auto* labelWidth = new QLabel(ResStr(AFStr::SLineWidth), groupFrame);
    labelWidth->setBuddy(Spinner_LineWidth);
    Radio_FrameStyle = new TAnnotRadioGroup(QString(),
                                            {ResStr(AFStr::SRectangle), ResStr(AFStr::SRounded), ResStr(AFStr::SElliptic),
                                             ResStr(AFStr::SCircular)},
                                            groupFrame);
    auto* frameLayout = new QGridLayout(groupFrame);
    frameLayout->addWidget(Radio_FrameColor, 0, 0, 4, 1);
    frameLayout->addWidget(labelFrame, 0, 1);
    frameLayout->addWidget(ColorEdit_Frame, 1, 1);
    frameLayout->addWidget(labelWidth, 2, 1);
    frameLayout->addWidget(Spinner_LineWidth, 3, 1, Qt::AlignTop);
    frameLayout->addWidget(Radio_FrameStyle, 0, 2, 4, 1);
    frameLayout->setColumnStretch(0, 1);
    return groupFrame;
}

QLayout* TForm_Annot::Build_Buttons()
{
    Label_MultiHint = new QLabel(ResStr(AFStr::SMultiHint), this);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // The standard OK and Cancel buttons are kept for their roles and only get other captions, so
    // they still arrive as accepted and rejected.
    DialogButtons->button(QDialogButtonBox::Ok)->setText(ResStr(AFStr::SApply));
    DialogButtons->button(QDialogButtonBox::Cancel)->setText(ResStr(AFStr::SClose));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(Label_MultiHint, 1);
    bottom->addWidget(DialogButtons);
    return bottom;
}

// ---------------------------------------------------------------- wiring

void TForm_Annot::Wire_Controls()
{
    // Accepted is connected to applying and not to QDialog::accept, so the dialog stays open after
    // Apply.
    connect(DialogButtons, &QDialogButtonBox::accepted, this, [this] { DialogButtons_ClickOk(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });

    // The group is captured by value, as the loop variable is gone when the callback runs. OnClick
    // reports only the user's clicks, so filling the group from code does not come back here.
    for (TAnnotRadioGroup* g : {Radio_VAlign, Radio_HAlign, Radio_BkGroundColor, Radio_FrameColor, Radio_FrameStyle})
        g->OnClick = [this, g] { Checks_Click(g); };
    for (TAnnotColorBox* b : {ColorEdit_BkGround, ColorEdit_Frame}) b->OnChange = [this, b] { Checks_Click(b); };
    // The clicked signal is used rather than toggled, because setChecked and setCheckState from
    // code do not raise it.
    for (QCheckBox* c : {Check_IndivFont, Check_SameWidth, Check_SameHeight})
        connect(c, &QCheckBox::clicked, this, [this, c] { Checks_Click(c); });
    // A spin box also reports values set from code; Checks_Click drops those while FIsInternal is
    // set.
    connect(Spinner_LineWidth, qOverload<int>(&QSpinBox::valueChanged), this, [this] { Checks_Click(Spinner_LineWidth); });
    connect(Combo_Font, &QFontComboBox::currentFontChanged, this, [this] {
        if (FIsInternal) return;
        // Remembers that the user picked a font, which allows ApplyControls to replace a stored
        // font name.
        FFontNameChanged = true;
        Checks_Click(Combo_Font);
    });
    // Typing only marks the size as changed and applies nothing, so the "1" and "15" on the way to
    // 150 do not reach the annotation.
    connect(Combo_FontMag, &QComboBox::editTextChanged, this, [this] {
        if (!FIsInternal) FSizeChanged = true;
    });
    connect(Combo_FontMag, qOverload<int>(&QComboBox::activated), this, [this] {
        // Set here as well because choosing the entry that is already shown does not change the
        // text, and so would not set the flag above.
        FSizeChanged = true;
        Checks_Click(Combo_FontMag);
    });
    // Editing finishes on Enter and also when the field loses the focus. The flag keeps a mere
    // pass through the field from applying anything.
    connect(Combo_FontMag->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (FSizeChanged) Checks_Click(Combo_FontMag);
    });
}

void TForm_Annot::Wire_TextActions()
{
    // The numbers select the case in ConvertStyle: 1 bold, 2 italic, 3 underline and 4 the text
    // colour. The callback ignores the colour it is given, as ConvertStyle reads it from
    // ColorSelector.
    connect(Action_RV_Bold, &QAction::triggered, this, [this] { ConvertStyle(1); });
    connect(Action_RV_Italic, &QAction::triggered, this, [this] { ConvertStyle(2); });
    connect(Action_RV_Underline, &QAction::triggered, this, [this] { ConvertStyle(3); });
    ColorSelector->OnColor = [this](uint32_t) { ConvertStyle(4); };
    CharacterSelector->OnChar = [this](QChar c) { InsertSymbol(c); };
    connect(Action_RV_InsertPic, &QAction::triggered, this, [this] {
        // textCursor returns a copy, so it has to be set back for the editor to follow the
        // insertion. This also happens after a failed insertion, once the message was shown.
        QTextCursor c = FRichViewEdit->textCursor();
        try {
            InsertPictureFromFile(ResStr(AFStr::SIniSectionGraphs), c);
        } catch (const Exception& E) {
            MsgDlgError(E.Message());
        }
        FRichViewEdit->setTextCursor(c);
    });
    connect(Action_RV_InsertCurve, &QAction::triggered, this, [this] { InsertCurveLinks(); });
    connect(Action_RV_NormalFont, &QAction::triggered, this, [this] {
        QTextCursor c = FRichViewEdit->textCursor();
        RemoveCurveLinks(c);
        FRichViewEdit->setTextCursor(c);
        UpdateStyleActions();
    });
    connect(Action_Edit_Undo, &QAction::triggered, FRichViewEdit, &QTextEdit::undo);
    connect(Action_Edit_Copy, &QAction::triggered, FRichViewEdit, &QTextEdit::copy);
    connect(Action_Edit_Cut, &QAction::triggered, FRichViewEdit, &QTextEdit::cut);
    connect(Action_Edit_Paste, &QAction::triggered, FRichViewEdit, &QTextEdit::paste);
    connect(Action_Edit_SelectAll, &QAction::triggered, FRichViewEdit, &QTextEdit::selectAll);
    // No cursor has to be set back here: the copy removes the text from the shared document, and
    // the editor's own cursor adjusts.
    connect(Action_Edit_Delete, &QAction::triggered, this, [this] { FRichViewEdit->textCursor().removeSelectedText(); });
}

void TForm_Annot::Wire_Editor()
{
    connect(FRichViewEdit, &QTextEdit::currentCharFormatChanged, this, [this] { UpdateStyleActions(); });
    connect(FRichViewEdit, &QTextEdit::selectionChanged, this, [this] { UpdateEditActions(); });
    connect(FRichViewEdit, &QTextEdit::undoAvailable, this, [this] { UpdateEditActions(); });
    connect(FRichViewEdit, &QTextEdit::textChanged, this, [this] { UpdateEditActions(); });
    // The clipboard belongs to the application and lives longer than the dialog. Passing this as
    // the context object ends the connection when the dialog is destroyed.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateEditActions(); });
    connect(FRichViewEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        UpdateEditActions();
        FPopupPoint = FRichViewEdit->viewport()->mapToGlobal(at);
        // The flag is true exactly while the menu runs, including the action chosen from it.
        // InsertCurveLinks uses it to place its dialog at the clicked point instead of next to the
        // editor.
        FFromPopup = true;
        PopupMenu_Editor->exec(FPopupPoint);
        FFromPopup = false;
    });
}

TForm_Annot::~TForm_Annot() = default;

// Accepting, rejecting and closing the window all end in done, so the current page is remembered
// on every one of these ways out.
void TForm_Annot::done(int r)
{
    AnnotFormLastPage = PageControl->currentIndex();
    TForm_HelpBase::done(r);
}

// ---------------------------------------------------------------- filling

void TForm_Annot::Set_Param(const std::vector<TGraphAnnot*>& aAnnots)
{
    // An empty list is refused up front, because the code below reads the first annotation without
    // asking. The list holds plain pointers, so the annotations must stay alive as long as the
    // dialog uses them.
    if (aAnnots.empty()) throw EKTSystem(287);
    FAnnots = aAnnots;
    FIsSingleAnnot = FAnnots.size() == 1;

    // Collects the smallest rectangle around all selected annotations: (10, 10, 50, 30) and (40,
    // 20, 90, 60) give (10, 10, 90, 60). The first one is copied, since R holds nothing useful to
    // compare with before that. Its lower right corner, here (90, 60), places the dialog at the
    // end.
    bool anySelected = false;
    TIntRect R;
    for (TGraphAnnot* a : FAnnots) {
        if (!a->Get_Selected()) continue;
        const TIntRect& o = a->Get_OuterRect();
        if (!anySelected) R = o;
        else R = {std::min(R.Left, o.Left), std::min(R.Top, o.Top), std::max(R.Right, o.Right), std::max(R.Bottom, o.Bottom)};
        anySelected = true;
    }
    Group_Sizing->setVisible(!FIsSingleAnnot);

    const TAnnotParamClass& first = FAnnots.front()->AnnotParam();
    if (FIsSingleAnnot) {
        first.RichView_GetRTF(*FRichViewEdit->document());
        FormatEditor(first);
        // Loading and formatting are not steps of the user. With the stacks cleared, Undo cannot
        // go back to a state before the text was loaded.
        FRichViewEdit->document()->clearUndoRedoStacks();
        FRichViewEdit->moveCursor(QTextCursor::End);
        UpdateStyleActions();
        FillControls(first);
        Label_MultiHint->clear();
        PageControl->setCurrentIndex(AnnotFormLastPage);
    } else {
        // Several annotations have no common text, so only their format and box can be edited
        // together.
        PageControl->setTabVisible(AnnotPageText, false);
        FillControls(first);
        // Must follow FillControls, which sets definite values from the first annotation and would
        // overwrite the ambiguous marks.
        MarkDifferences();
        // The remembered page may be the hidden text page, in which case the format page is shown
        // instead.
        PageControl->setCurrentIndex(AnnotFormLastPage == AnnotPageText ? AnnotPageFormat : AnnotFormLastPage);
    }
    EnableControls();
    UpdateEditActions();

    // The size has to be settled before the dialog is placed, as the placement must fit it onto
    // the screen. Without a selected annotation nothing is placed here, and the caller takes care
    // of it.
    adjustSize();
    auto* control = FGraph ? dynamic_cast<QWidget*>(FGraph->Get_Window()) : nullptr;
    if (anySelected && control) PlaceFormOnWorkArea(control->mapToGlobal(QPoint(R.Right, R.Bottom)), this, true);
}

// Shows one set of parameters in the controls. FIsInternal covers the whole run, because with a
// single annotation the first signal would otherwise apply the controls while the rest still hold
// old values.
void TForm_Annot::FillControls(const TAnnotParamClass& P)
{
    FIsInternal = true;
    // An annotation without a font name of its own shows the font of the graph, if there is one.
    const QString name = P.FTextFontName.isEmpty() && FGraph ? FGraph->Get_FontName() : P.FTextFontName;
    Combo_Font->setCurrentFont(QFont(name));
    Radio_VAlign->SetItemIndex(static_cast<int32_t>(P.FTextVAlign));
    Radio_HAlign->SetItemIndex(static_cast<int32_t>(P.FTextHAlign));
    Check_IndivFont->setChecked(P.FTextIndivFont);
    Radio_FrameColor->SetItemIndex(static_cast<int32_t>(P.FFrameColorType));
    Radio_FrameStyle->SetItemIndex(static_cast<int32_t>(P.FFrameStyleType));
    ColorEdit_Frame->SetColor(P.FFrameColor);
    // The spin box would cut a larger stored width down to its maximum, and the next Apply would
    // save the cut value. A width of 150 therefore raises the maximum to 150, while one of 3
    // leaves it at 100.
    Spinner_LineWidth->setMaximum(std::max(100, P.FFrameWidth));
    Spinner_LineWidth->setValue(P.FFrameWidth);
    Radio_BkGroundColor->SetItemIndex(static_cast<int32_t>(P.FBkGroundType));
    // The box uses clNone for its "Ambiguous" state, so a background without a colour is shown as
    // white instead.
    ColorEdit_BkGround->SetColor(P.FBkColor == clNone ? 0xFFFFFF : P.FBkColor);
    CharacterSelector->SetCharacters(SymbolPickerCharacters());
    // the box shows the stored size; the list entry only when one equals it
    const int at = Combo_FontMag->findText(QString::number(P.FTextSize));
    // A stored 100 selects the entry at index 4. A stored 110 is not in the list and gives -1,
    // which empties the field, so the text has to be set after the index.
    Combo_FontMag->setCurrentIndex(at);
    Combo_FontMag->setEditText(QString::number(P.FTextSize));
    FSizeChanged = false;
    FFontNameChanged = false;
    FIsInternal = false;
}

// Compares every further annotation with the first one and marks each control whose values differ.
// One deviation is enough, and repeated marks do no harm, as the "Ambiguous" choice is added once.
// Each mark is a state that ApplyControls skips, so untouched differences survive an Apply.
void TForm_Annot::MarkDifferences()
{
    FIsInternal = true;
    const TAnnotParamClass& P0 = FAnnots.front()->AnnotParam();
    for (size_t i = 1; i < FAnnots.size(); ++i) {
        const TAnnotParamClass& P = FAnnots[i]->AnnotParam();
        if (P.FTextVAlign != P0.FTextVAlign) Radio_VAlign->AddAmbiguous();
        if (P.FTextHAlign != P0.FTextHAlign) Radio_HAlign->AddAmbiguous();
        if (P.FBkGroundType != P0.FBkGroundType) Radio_BkGroundColor->AddAmbiguous();
        if (P.FFrameColorType != P0.FFrameColorType) Radio_FrameColor->AddAmbiguous();
        if (P.FFrameStyleType != P0.FFrameStyleType) Radio_FrameStyle->AddAmbiguous();
        if (P.FTextIndivFont != P0.FTextIndivFont) {
            // The third state must be allowed before it can stand for differing values;
            // ApplyControls leaves the font settings alone while it shows.
            Check_IndivFont->setTristate(true);
            Check_IndivFont->setCheckState(Qt::PartiallyChecked);
        }
        if (P.FTextFontName.compare(P0.FTextFontName, Qt::CaseInsensitive) != 0) {
            // Without a current index ApplyControls reads an empty font name and keeps each
            // annotation's own.
            Combo_Font->setCurrentIndex(-1);
            Combo_Font->clearEditText();
        }
        if (P.FTextSize != P0.FTextSize) {
            Combo_FontMag->setCurrentIndex(-1);
            Combo_FontMag->setEditText(QString());
        }
        if (P.FBkColor != P0.FBkColor) ColorEdit_BkGround->SetAmbiguous();
        if (P.FFrameColor != P0.FFrameColor) ColorEdit_Frame->SetAmbiguous();
        if (P.FFrameWidth != P0.FFrameWidth) {
            // A spin box shows its special text in place of its minimum. The minimum therefore
            // goes down to -1 first, otherwise setting -1 would be cut to 0 and look like a real
            // width.
            Spinner_LineWidth->setSpecialValueText(ResStr(AnnotAmbiguousText));
            Spinner_LineWidth->setMinimum(-1);
            Spinner_LineWidth->setValue(-1);
        }
    }
    FIsInternal = false;
}

// Derives what can be edited from the current choices, so it has to run after each change of them.
// The "Ambiguous" choice of the frame colour is appended to three entries and has index 3: it
// equals neither constant, which leaves width and style enabled and the colour disabled. A
// half-checked font box disables the font list.
void TForm_Annot::EnableControls()
{
    Combo_Font->setEnabled(Check_IndivFont->checkState() == Qt::Checked);
    const int32_t frame = Radio_FrameColor->ItemIndex();
    Spinner_LineWidth->setEnabled(frame != gab_Transparent);
    Radio_FrameStyle->setEnabled(frame != gab_Transparent);
    ColorEdit_Frame->setEnabled(frame == gab_Individual);
    ColorEdit_BkGround->setEnabled(Radio_BkGroundColor->ItemIndex() == gab_Individual);
}

// The common end of all user changes to the controls. A single annotation is updated right away,
// while several wait for the Apply button.
void TForm_Annot::Checks_Click(QObject* aSender)
{
    if (FIsInternal) return;
    // a shape change since the last Apply lays the graph out again
    if (aSender == Radio_FrameStyle) FFrameTypeChanded = true;
    EnableControls();
    if (FIsSingleAnnot) DialogButtons_ClickOk();
}

// ---------------------------------------------------------------- applying

void TForm_Annot::DialogButtons_ClickOk()
{
    // Nothing can be applied before Set_Param has supplied the annotations.
    if (FAnnots.empty()) return;
    if (FIsSingleAnnot) ApplySingle();
    else ApplySeveral();
    // The annotations are refreshed only after all parameters and sizes are in place, because
    // ApplySameSize can still change sizes at the end of ApplySeveral.
    for (TGraphAnnot* a : FAnnots) a->Update_Annot();
    if (FGraph) {
        // A changed frame shape goes through the graph's layout; for other changes a repaint is
        // enough. The flag is cleared below, so the next Apply starts with the cheaper way again.
        if (FFrameTypeChanded) FGraph->LayoutChanged();
        else FGraph->Paint_All(false, false);
        FGraph->Set_Modified();
    }
    FFrameTypeChanded = false;
}

// Overwrites in P only what the controls state definitely; anything ambiguous or unselected stays
// as it was. P must therefore hold the annotation's own parameters before the call. The method
// changes no control, so it can run for one annotation after another with the same result.
void TForm_Annot::ApplyControls(TAnnotParamClass& P) const
{
    if (Check_IndivFont->checkState() != Qt::PartiallyChecked) {
        P.FTextIndivFont = Check_IndivFont->isChecked();
        // the font box may show a font standing in for one not installed:
        // the stored name changes only when the user chose a font (or none was stored)
        const QString name = Combo_Font->currentIndex() >= 0 ? Combo_Font->currentFont().family() : QString();
        if (P.FTextIndivFont && !name.isEmpty() && (FFontNameChanged || P.FTextFontName.isEmpty()))
            P.FTextFontName = name;
    }
    // An index of -1 means that nothing is checked, and the "Ambiguous" choice lies behind the
    // real values, so neither may be cast to the type. The four groups below follow the same
    // pattern.
    if (Radio_VAlign->ItemIndex() >= 0 && !Radio_VAlign->IsAmbiguous())
        P.FTextVAlign = static_cast<TVertAlignTypes>(Radio_VAlign->ItemIndex());
    if (Radio_HAlign->ItemIndex() >= 0 && !Radio_HAlign->IsAmbiguous())
        P.FTextHAlign = static_cast<THorizAlignTypes>(Radio_HAlign->ItemIndex());
    if (Radio_BkGroundColor->ItemIndex() >= 0 && !Radio_BkGroundColor->IsAmbiguous())
        P.FBkGroundType = static_cast<TGraphAnnotColorTypes>(Radio_BkGroundColor->ItemIndex());
    if (Radio_FrameColor->ItemIndex() >= 0 && !Radio_FrameColor->IsAmbiguous())
        P.FFrameColorType = static_cast<TGraphAnnotColorTypes>(Radio_FrameColor->ItemIndex());
    if (Radio_FrameStyle->ItemIndex() >= 0 && !Radio_FrameStyle->IsAmbiguous())
        P.FFrameStyleType = static_cast<TRectStyleTypes>(Radio_FrameStyle->ItemIndex());
    // the size only when the user changed it; a text that is no number gives 100 %
    const QString size = Combo_FontMag->currentText().trimmed();
    // An empty field leaves the size alone, which is how differing sizes are shown. Otherwise
    // "150" gives 150, while "120 %" does not convert as a whole and gives 100.
    if (FSizeChanged && !size.isEmpty()) {
        bool ok = false;
        const int v = size.toInt(&ok);
        P.FTextSize = ok ? v : AnnotDefaultTextSize;
    }
    // The value -1 stands for differing widths and is not written.
    if (Spinner_LineWidth->value() >= 0) P.FFrameWidth = Spinner_LineWidth->value();
    if (!ColorEdit_Frame->IsAmbiguous()) P.FFrameColor = ColorEdit_Frame->Color();
    if (!ColorEdit_BkGround->IsAmbiguous()) P.FBkColor = ColorEdit_BkGround->Color();
}

void TForm_Annot::ApplySingle()
{
    TGraphAnnot* a = FAnnots.front();
    TAnnotParamClass P;
    // Starting from the annotation's current parameters keeps those that have no control in this
    // dialog.
    a->Get_Param(P);
    P.RichView_SetRTF(*FRichViewEdit->document());
    ApplyControls(P);
    a->Set_Param(P);
    // The editor is formatted again with the new parameters, so that its text and background
    // follow a change of font, size or colour at once.
    FormatEditor(P);
    UpdateStyleActions();
    // Puts the size that was really stored back into the box, so a text such as "abc" turns into
    // 100. The guard keeps this from counting as a change by the user.
    FIsInternal = true;
    Combo_FontMag->setCurrentIndex(Combo_FontMag->findText(QString::number(P.FTextSize)));
    Combo_FontMag->setEditText(QString::number(P.FTextSize));
    FIsInternal = false;
    FSizeChanged = false;
    FFontNameChanged = false;
}

void TForm_Annot::ApplySeveral()
{
    for (TGraphAnnot* a : FAnnots) {
        // Each annotation gets its own copy of the parameters, so values that differ and were not
        // touched are not mixed between them.
        TAnnotParamClass P;
        a->Get_Param(P);
        ApplyControls(P);
        a->Set_Param(P);
    }
    // Has to wait until the loop is done, since it alters the very controls that ApplyControls
    // reads.
    ClearAmbiguous();
    ApplySameSize();
    FSizeChanged = false;
    FFontNameChanged = false;
}

// Takes away the ambiguous state of the controls in which the user has meanwhile chosen a definite
// value, so that it cannot be picked again. Controls still showing it keep it, because their
// annotations still differ.
void TForm_Annot::ClearAmbiguous()
{
    FIsInternal = true;
    for (TAnnotRadioGroup* g : {Radio_VAlign, Radio_HAlign, Radio_BkGroundColor, Radio_FrameColor, Radio_FrameStyle})
        g->RemoveAmbiguous();
    if (Check_IndivFont->checkState() != Qt::PartiallyChecked) Check_IndivFont->setTristate(false);
    // The minimum may return to 0 only when a real width is shown; with -1 still in the box it
    // would jump to 0, and the next Apply would write that to all annotations.
    if (Spinner_LineWidth->value() >= 0) {
        Spinner_LineWidth->setMinimum(0);
        Spinner_LineWidth->setSpecialValueText(QString());
    }
    ColorEdit_Frame->RemoveAmbiguous();
    ColorEdit_BkGround->RemoveAmbiguous();
    FIsInternal = false;
}

// Gives all annotations the smallest width, the smallest height or both, each governed by its own
// check box. With widths 0.3, 0.2 and 0.5 and only "Same width" checked, all become 0.2 wide and
// keep their heights.
void TForm_Annot::ApplySameSize()
{
    const bool sameW = Check_SameWidth->isChecked(), sameH = Check_SameHeight->isChecked();
    if (!sameW && !sameH) return;
    // Starting at the largest double makes the first annotation's size win the first comparison.
    double w = std::numeric_limits<double>::max(), h = std::numeric_limits<double>::max();
    for (const TGraphAnnot* a : FAnnots) {
        w = std::min(w, a->Get_RelSize().W);
        h = std::min(h, a->Get_RelSize().H);
    }
    for (TGraphAnnot* a : FAnnots) {
        T2DimRec r = a->Get_RelSize();
        // A smallest size of zero or less is not passed on, since it would make all the
        // annotations vanish.
        if (sameW && w > 0) r.W = w;
        if (sameH && h > 0) r.H = h;
        a->Set_RelSize(r);
    }
}

// ---------------------------------------------------------------- the text page

void TForm_Annot::FormatEditor(const TAnnotParamClass& P)
{
    P.RichView_FormatText(*FRichViewEdit->document(), FGraph, true);
    QPalette pal = FRichViewEdit->palette();
    // The base colour is the annotation's effective background. The editor's paintEvent reads the
    // same palette entry to cover the text under a legend line, so both always match.
    pal.setColor(QPalette::Base, ColorToQColor(P.Get_BkGroundColor(FGraph)));
    FRichViewEdit->setPalette(pal);
    FRichViewEdit->viewport()->update();
}

// Shows the style at the cursor in the three style buttons. setChecked does not raise triggered,
// so this does not run ConvertStyle and change the text.
void TForm_Annot::UpdateStyleActions()
{
    const QTextCharFormat f = FRichViewEdit->currentCharFormat();
    // Weights heavier than bold count as bold as well.
    Action_RV_Bold->setChecked(f.fontWeight() >= QFont::Bold);
    Action_RV_Italic->setChecked(f.fontItalic());
    Action_RV_Underline->setChecked(f.fontUnderline());
}

// Reads everything anew from the editor, the clipboard and the graph, so it can be called at any
// time and in any order after the editor exists.
void TForm_Annot::UpdateEditActions()
{
    const bool sel = FRichViewEdit->textCursor().hasSelection();
    Action_Edit_Undo->setEnabled(FRichViewEdit->document()->isUndoAvailable());
    Action_Edit_Copy->setEnabled(sel);
    Action_Edit_Cut->setEnabled(sel);
    Action_Edit_Delete->setEnabled(sel);
    Action_Edit_Paste->setEnabled(FRichViewEdit->canPaste());
    // The cast is tested here too because InsertCurveLinks needs the curve graph type and would
    // return without doing anything for another graph.
    Action_RV_InsertCurve->setEnabled(FGraph && FGraph->IsCurveGraph() && dynamic_cast<TWGraph_Curves*>(FGraph) &&
                                      FGraph->HasLegends(false));
}

// Builds a format that holds just the one changed property. Merging it leaves the other properties
// of the text as they are, so making a coloured passage bold keeps its colours. With a selection
// it changes the selected text, without one the text typed next.
void TForm_Annot::ConvertStyle(int aConversion)
{
    QTextCharFormat f;
    switch (aConversion) {
    case 1: f.setFontWeight(Action_RV_Bold->isChecked() ? QFont::Bold : QFont::Normal); break;
    case 2: f.setFontItalic(Action_RV_Italic->isChecked()); break;
    case 3: f.setFontUnderline(Action_RV_Underline->isChecked()); break;
    default: f.setForeground(ColorToQColor(ColorSelector->Color())); break;
    }
    FRichViewEdit->mergeCurrentCharFormat(f);
    // A click in the tool bar or its drop-downs may take the focus, so it is returned to let the
    // user go on typing.
    FRichViewEdit->setFocus();
}

// Replaces the selection, if there is one, by the character and puts the cursor behind it.
void TForm_Annot::InsertSymbol(QChar aChar)
{
    QTextCursor c = FRichViewEdit->textCursor();
    QTextCharFormat f = c.charFormat();
    // the symbol is plain text in the current style, never part of a curve link
    f.setAnchor(false);
    f.clearProperty(QTextFormat::AnchorHref);
    c.insertText(QString(aChar), f);
    FRichViewEdit->setTextCursor(c);
    FRichViewEdit->setFocus();
}

// Asks for curves in a dialog of its own and inserts a link for each one picked. The links carry
// the curve's ID and not its address, so the editor looks the curve up again when it paints.
void TForm_Annot::InsertCurveLinks()
{
    // The cast also yields null for a missing graph, so this one test covers both cases.
    auto* graph = dynamic_cast<TWGraph_Curves*>(FGraph);
    if (!graph || !graph->HasLegends(false)) return;
    TForm_AnnotCurves picker(*graph, this);
    picker.adjustSize();
    // Opened from the context menu, the picker appears at the clicked point; opened by shortcut or
    // tool bar, it appears near the editor.
    if (FFromPopup) PlaceFormOnWorkArea(FPopupPoint, &picker, true);
    else PlaceFormNearControl(FRichViewEdit, &picker, 0);
    if (picker.exec() != QDialog::Accepted) return;
    std::vector<TCurveDataGraph*> curves;
    const bool withText = picker.Get_Param(curves);
    QTextCursor c = FRichViewEdit->textCursor();
    // The edit block joins all insertions into one step, so a single Undo removes every link of
    // this call.
    c.beginEditBlock();
    // An empty string stands for a link without legend text.
    for (TCurveDataGraph* cd : curves) InsertCurveLink(c, cd->Get_ID(), withText ? cd->Get_LegendStr() : QString());
    c.endEditBlock();
    FRichViewEdit->setTextCursor(c);
    FRichViewEdit->setFocus();
}

// ================================================================ installing

void InstallAnnotDialogs()
{
    // The editor's paintEvent draws links as legend lines only when a legend drawer is present, so
    // it is installed along with the dialog.
    InstallCurveLegendDrawer();
    GraphMarkerDialogs().EditAnnots = [](TWGraph_Marker* g, const std::vector<TGraphAnnot*>& aAnnots) {
        auto* control = dynamic_cast<QWidget*>(g->Get_Window());
        // The window of the graph becomes the parent, which keeps the dialog in front of it; a
        // graph without a widget gives a dialog without a parent.
        TForm_Annot form(g, control ? control->window() : nullptr);
        form.Set_Param(aAnnots);
        const bool anySelected =
            std::any_of(aAnnots.begin(), aAnnots.end(), [](const TGraphAnnot* a) { return a->Get_Selected(); });
        // Set_Param has already placed the dialog beside the selected annotations. With none
        // selected it had no position to go by, so the dialog is placed relative to the graph's
        // control.
        if (!anySelected && control) PlaceFormNearControl(control, &form, 3);
        // The call returns only when the dialog is closed, so the form may live on the stack, and
        // the annotations must not be deleted in the meantime.
        form.exec();
    };
}
