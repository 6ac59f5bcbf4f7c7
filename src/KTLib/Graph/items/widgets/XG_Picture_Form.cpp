/*
 * Shows a copy of a graph in a window of its own, where its size, contents and format are set
 * before it is copied, saved or printed. The window owns one curve graph and one contour graph;
 * Show_Graph assigns the source to the matching one and makes it the active graph. The picture
 * record of FStylePic is the shared state: the controls are read into it, Apply_GraphSize lays out
 * the graph from it, and Show_Settings writes it back to the controls. FIsInternal is set while
 * code fills the controls, so that they do not report this as user input. The functions at the end
 * keep a single window alive and connect it to the hooks other code calls.
 */
#include "XG_Picture_Form.h"

#include "WI_Actions.h"
#include "WI_CtrlsWidgets.h"
#include "XG_Curves_Legends.h"
#include "XG_DragObjs.h"
#include "XG_Filer.h"
#include "XG_GraphStyles.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"
#include "XG_IniFiles.h"
#include "XG_Picture_Actions.h"
#include "XG_Picture_ResStr.h"
#include "XG_Picture_Utils.h"
#include "WI_Print_Picture_Form.h"

#include "Platform/DragObject.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "Platform/WinMessages.h"
#include "W_Files.h"
#include "W_ProcsCanvas.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPicture>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

/// The help topic of the window.
constexpr int32_t PictureFormHelpContext = 1280;
/// The smallest edge a drag leaves, in pixels.
constexpr int32_t PictureMinDragSize = 10;

// A QPointer empties itself only when destruction reaches the Qt base class, which is after the
// body of ~TForm_Picture has run. The raw pointer below covers that gap, and PictureWindow asks
// both.
QPointer<TForm_Picture>& ThePictureWindow()
{
    static QPointer<TForm_Picture> w;
    return w;
}
/// The window while it is alive (the pointer is cleared first thing on its
/// destruction, before its graphs go).
TForm_Picture*& LivePictureWindow()
{
    static TForm_Picture* w = nullptr;
    return w;
}

QCheckBox* NewPictureCheck(QWidget* aParent, const char* aText, const char* aHint)
{
    auto* c = new QCheckBox(ResStr(aText), aParent);
    c->setToolTip(ResStr(aHint));
    return c;
}

} // namespace

// ================================================================ construction

TForm_Picture::TForm_Picture(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setWindowTitle(ResStr(XGPicStr::SPictureCaption));
    setObjectName(QStringLiteral("Form_Picture"));
    setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    Set_HelpContext(PictureFormHelpContext);
    setSizeGripEnabled(true);

    // The actions come before the controls, because the export buttons copy their texts and the
    // legend list takes its popup menu from them.
    FActions = new TActions_Picture(this);
    FActions->Setup_Actions();
    Create_Controls();
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenuAt(FActions->PopMenu_Main, mapToGlobal(p)); });

    FRecentFolder = GetMyDocumentsFolder();
    FSavePicFormatType = spf_JPG;

    // The style must exist before Create_Graphs, whose callbacks read it through
    // Update_DrawLegends, and before Show_Settings.
    FStylePic = std::make_unique<TGraphStyle_Picture>(QStringLiteral("Default"));
    FStylePic->Init_Base();
    // no size yet: the first graph shown gives its size on the screen
    FStylePic->FPic.GraphWidth = 0;
    FStylePic->FPic.GraphHeight = 0;
    Create_Graphs();
    FActiveGraph = FGraph_Curves;

    QString styleName = FStylePic->FStylename;
    // The settings are read before Align_Controls, which places the panel by FControlsRightSide.
    ReadPictureIniSettings(FControlsRightSide, FSavePicFormatType, styleName, FRecentFolder);
    Align_Controls();
    Show_Settings();
    Setup_GraphSizing();
    resize(1000, 640);
}

TForm_Picture::~TForm_Picture()
{
    if (LivePictureWindow() == this) LivePictureWindow() = nullptr;
    // Written while FStylePic and the settings members still exist.
    WritePictureIniSettings(FControlsRightSide, FSavePicFormatType, FStylePic->FStylename, FRecentFolder);
    // the graphs go while the window is whole: the legend list and the
    // legends control still name the curve graph
    FListBox_Legends->Set_Graph(nullptr);
    // Setting the pointer to null matters as much as the delete: a callback from a graph on its
    // way out ends at the null check in Update_DrawLegends.
    delete FDrawLegends;
    FDrawLegends = nullptr;
    // As children of FScrollContent the graph windows would otherwise be deleted by Qt after the
    // members of this class are gone, while their callbacks still capture this. Deleting a child
    // takes it out of its parent, so it is not deleted twice.
    delete FGraphWin_Curves;
    delete FGraphWin_Contour;
}

void TForm_Picture::Create_Controls()
{
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setBackgroundRole(QPalette::Base);
    // The content keeps the size Update_ScrollContent gives it, and scroll bars appear once that
    // exceeds the viewport.
    ScrollBox->setWidgetResizable(false);
    FScrollContent = new QWidget;
    FScrollContent->setObjectName(QStringLiteral("ScrollContent"));
    FScrollContent->setAutoFillBackground(true);
    QPalette pal = FScrollContent->palette();
    pal.setColor(QPalette::Window, Qt::white);
    FScrollContent->setPalette(pal);
    ScrollBox->setWidget(FScrollContent);
    // A drag is delivered to the widget under the mouse, so the area, its viewport and the content
    // each accept drops and send their events through eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(ScrollBox), ScrollBox->viewport(), FScrollContent}) {
        w->setAcceptDrops(true);
        w->installEventFilter(this);
    }

    Panel_Controls = new QWidget(this);
    Panel_Controls->setObjectName(QStringLiteral("Panel_Controls"));
    Panel_Controls->setFixedWidth(250);

    // size
    Group_Size = new QGroupBox(ResStr(XGPicStr::SGroupSize), Panel_Controls);
    Label_GraphWidth = new QLabel(ResStr(XGPicStr::SGraphWidth), Group_Size);
    Label_GraphHeight = new QLabel(ResStr(XGPicStr::SGraphHeight), Group_Size);
    NEd_GraphWidth = new TKTNEdit(Group_Size);
    NEd_GraphWidth->setObjectName(QStringLiteral("NEd_GraphWidth"));
    NEd_GraphHeight = new TKTNEdit(Group_Size);
    NEd_GraphHeight->setObjectName(QStringLiteral("NEd_GraphHeight"));
    // Both edits share one set-up and one pair of handlers, which tell them apart by the sender.
    // Typed digits take effect on Return, spun values with each step.
    for (TKTNEdit* e : {NEd_GraphWidth, NEd_GraphHeight}) {
        e->Set_Range(1, 10000);
        e->SetAA_Decimals(3);
        e->SetAA_Spin(sed_lin);
        e->SetAA_SpinLinStep(1);
        e->setAlignment(Qt::AlignRight);
        e->AA_OnReturnPressed = [this](TKTCustomEdit* s) { NEd_GraphSize_OnReturnPressed(s); };
        e->AA_OnSpinValue = [this](void* s, double v) { NEd_GraphSize_OnSpinValue(s, v); };
    }
    NEd_GraphWidth->Set_CaptionLabel(Label_GraphWidth);
    NEd_GraphHeight->Set_CaptionLabel(Label_GraphHeight);
    Label_Units = new QLabel(Group_Size);
    Label_Units->setObjectName(QStringLiteral("Label_Units"));
    Radio_SizingMode = new QGroupBox(Group_Size);
    Radio_SizingMode->setFlat(true);
    Radio_GraphArea = new QRadioButton(ResStr(XGPicStr::SSizingGraphArea), Radio_SizingMode);
    Radio_OuterFrame = new QRadioButton(ResStr(XGPicStr::SSizingOuterFrame), Radio_SizingMode);
    auto* sizingGroup = new QButtonGroup(this);
    sizingGroup->addButton(Radio_GraphArea, gsm_GraphArea);
    sizingGroup->addButton(Radio_OuterFrame, gsm_OuterFrame);
    auto* radioRow = new QHBoxLayout(Radio_SizingMode);
    radioRow->setContentsMargins(0, 0, 0, 0);
    radioRow->addWidget(Radio_GraphArea);
    radioRow->addWidget(Radio_OuterFrame);
    auto* sizeGrid = new QGridLayout(Group_Size);
    sizeGrid->addWidget(Label_GraphWidth, 0, 0);
    sizeGrid->addWidget(NEd_GraphWidth, 0, 1);
    sizeGrid->addWidget(Label_GraphHeight, 1, 0);
    sizeGrid->addWidget(NEd_GraphHeight, 1, 1);
    sizeGrid->addWidget(Label_Units, 2, 0, 1, 2);
    sizeGrid->addWidget(Radio_SizingMode, 3, 0, 1, 2);
    sizeGrid->setColumnStretch(1, 1);

    // what the picture includes
    Group_Include = new QGroupBox(ResStr(XGPicStr::SGroupInclude), Panel_Controls);
    Check_Marker = NewPictureCheck(Group_Include, XGPicStr::SCheckMarker, XGPicStr::SCheckMarkerHint);
    Check_ProcWin = NewPictureCheck(Group_Include, XGPicStr::SCheckProcWin, XGPicStr::SCheckProcWinHint);
    Check_DrawLegends = NewPictureCheck(Group_Include, XGPicStr::SCheckDrawLegends, XGPicStr::SCheckDrawLegendsHint);
    Check_ShowNames = NewPictureCheck(Group_Include, XGPicStr::SCheckShowNames, XGPicStr::SCheckShowNamesHint);
    Check_OnlyLegends = NewPictureCheck(Group_Include, XGPicStr::SCheckOnlyLegends, XGPicStr::SCheckOnlyLegendsHint);
    Check_ShowHeader = NewPictureCheck(Group_Include, XGPicStr::SCheckShowHeader, XGPicStr::SCheckShowHeaderHint);
    Check_Projection = NewPictureCheck(Group_Include, XGPicStr::SCheckProjection, XGPicStr::SCheckProjectionHint);
    auto* includeGrid = new QGridLayout(Group_Include);
    includeGrid->addWidget(Check_Marker, 0, 0);
    includeGrid->addWidget(Check_ProcWin, 0, 1);
    includeGrid->addWidget(Check_DrawLegends, 1, 0);
    includeGrid->addWidget(Check_ShowNames, 1, 1);
    includeGrid->addWidget(Check_OnlyLegends, 2, 1);
    includeGrid->addWidget(Check_ShowHeader, 2, 0);
    includeGrid->addWidget(Check_Projection, 3, 0, 1, 2);

    // clipboard format
    Group_CopyFormat = new QGroupBox(ResStr(XGPicStr::SGroupCopyFormat), Panel_Controls);
    Combo_CopyFormat = new QComboBox(Group_CopyFormat);
    Combo_CopyFormat->setObjectName(QStringLiteral("Combo_CopyFormat"));
    // The position in the list is cast to TCopyPicFormatTypes and back, so the order of the
    // entries must follow that enum.
    for (const char* t : {XGPicStr::SCopyFormatVector, XGPicStr::SCopyFormatPNG, XGPicStr::SCopyFormatJPG,
                          XGPicStr::SCopyFormatBMP})
        Combo_CopyFormat->addItem(ResStr(t));
    Combo_PixelFormat = new QComboBox(Group_CopyFormat);
    Combo_PixelFormat->setObjectName(QStringLiteral("Combo_PixelFormat"));
    // One resource string holds all entries, separated by a vertical bar. Their index is cast to
    // TBmpPixelFormatTypes, so a translation must keep their number and order.
    Combo_PixelFormat->addItems(ResStr(XGPicStr::SPixelFormats).split(QLatin1Char('|')));
    auto* formatBox = new QVBoxLayout(Group_CopyFormat);
    formatBox->addWidget(Combo_CopyFormat);
    formatBox->addWidget(Combo_PixelFormat);

    // export buttons
    Group_Buttons = new QGroupBox(ResStr(XGPicStr::SGroupButtons), Panel_Controls);
    Button_CopyPic = new QPushButton(FActions->Action_CopyPic->text(), Group_Buttons);
    Button_SavePic = new QPushButton(FActions->Action_SavePic->text(), Group_Buttons);
    Button_PrintPic = new QPushButton(FActions->Action_PrintPic->text(), Group_Buttons);
    Button_CopyPic->setToolTip(FActions->Action_CopyPic->toolTip());
    Button_PrintPic->setToolTip(FActions->Action_PrintPic->toolTip());
    // The buttons trigger the actions instead of calling the window, so button, menu and shortcut
    // take the same path.
    connect(Button_CopyPic, &QPushButton::clicked, FActions->Action_CopyPic, &QAction::trigger);
    connect(Button_SavePic, &QPushButton::clicked, FActions->Action_SavePic, &QAction::trigger);
    connect(Button_PrintPic, &QPushButton::clicked, FActions->Action_PrintPic, &QAction::trigger);
    auto* buttonRow = new QHBoxLayout(Group_Buttons);
    buttonRow->addWidget(Button_CopyPic);
    buttonRow->addWidget(Button_SavePic);
    buttonRow->addWidget(Button_PrintPic);

    // the legend list of the curve graph fills the rest
    Panel_Legends = new QWidget(Panel_Controls);
    FListBox_Legends = new TWGListbox(Panel_Legends);
    FListBox_Legends->setObjectName(QStringLiteral("ListBox_Legends"));
    FListBox_Legends->Set_PopupMenu(FActions->PopMenu_Curves);
    auto* legendsBox = new QVBoxLayout(Panel_Legends);
    legendsBox->setContentsMargins(0, 0, 0, 0);
    legendsBox->addWidget(FListBox_Legends);

    auto* panel = new QVBoxLayout(Panel_Controls);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->addWidget(Group_Size);
    panel->addWidget(Group_Include);
    panel->addWidget(Group_CopyFormat);
    panel->addWidget(Group_Buttons);
    panel->addWidget(Panel_Legends, 1);

    FMainLayout = new QHBoxLayout(this);
    FMainLayout->setContentsMargins(6, 6, 6, 6);
    FMainLayout->addWidget(Panel_Controls);
    FMainLayout->addWidget(ScrollBox, 1);

    // The connections are made last on purpose. The first addItem on an empty combo box already
    // emits currentIndexChanged, and Apply_Controls would then run before FStylePic exists. The
    // button group and the check boxes report user clicks only, but the combo boxes also report
    // changes made by code, which is what FIsInternal holds back.
    connect(sizingGroup, &QButtonGroup::idClicked, this, [this] { Apply_Controls(true); });
    for (QComboBox* c : {Combo_CopyFormat, Combo_PixelFormat})
        connect(c, &QComboBox::currentIndexChanged, this, [this] { Apply_Controls(true); });
    // False leaves sizing mode and formats out of the read, so a click on a check box cannot alter
    // them.
    for (QCheckBox* c : {Check_Marker, Check_ProcWin, Check_DrawLegends, Check_ShowNames, Check_OnlyLegends,
                         Check_ShowHeader, Check_Projection})
        connect(c, &QCheckBox::clicked, this, [this] { Apply_Controls(false); });
}

// Puts the graph into a new hidden child window of the scroll content, which takes over its
// ownership. The raw pointer is fetched first because aGraph is empty after the move.
TWGraph_BaseWidget* TForm_Picture::Setup_GraphWindow(std::unique_ptr<TWGraph_Base> aGraph)
{
    TWGraph_Base* g = aGraph.get();
    auto* w = new TWGraph_BaseWidget(std::move(aGraph), FScrollContent);
    w->hide();
    w->move(0, 0);
    g->Set_Color(0xFFFFFF);
    g->Set_ThemePortType(gtp_Copy);
    // The callbacks tie the graph to this window. The caption has a single home, FHeaderStr:
    // setting it goes through GraphCaptionSet, and reading it returns that string.
    g->FOnLayoutChanged = [this](void*) { GraphLayoutChanged(); };
    g->FOnGraphCaptionSet = [this](void*, const QString& s) { GraphCaptionSet(s); };
    g->FOnGraphCaptionGet = [this](void*, QString& s) { s = FHeaderStr; };
    w->installEventFilter(this);
    w->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(w, &QWidget::customContextMenuRequested, this, [this, w](const QPoint& p) {
        // A marker graph gets the first chance at the click; when GraphContextPopup returns true,
        // the general graph menu stays closed. For a graph of another class the cast gives null
        // and the menu opens directly.
        auto* marker = dynamic_cast<TWGraph_Marker*>(w->Get_Graph());
        if (marker && marker->GraphContextPopup(p)) return;
        PopupMenuAt(FActions->PopMenu_Graph, w->mapToGlobal(p));
    });
    return w;
}

// The curve graph has to be created first, since the legend list and the legends control are
// handed a pointer to it. Its update, legend and marker callbacks all lead to Update_DrawLegends,
// which keeps the legends below the graph current.
void TForm_Picture::Create_Graphs()
{
    FGraphWin_Curves = Setup_GraphWindow(std::make_unique<TWGraph_Curves>());
    FGraph_Curves = static_cast<TWGraph_Curves*>(FGraphWin_Curves->Get_Graph());
    FListBox_Legends->Set_Graph(FGraph_Curves);
    FGraph_Curves->FOnUpdateGraph = [this](void*) { Update_DrawLegends(); };
    FGraph_Curves->FOnCurveLegendChanged = [this](void*) { Update_DrawLegends(); };
    FGraph_Curves->FOnGraphItemSel = [this](void*, TObject*, TGraphItemSelTypes t) {
        // marker read-outs appear in the legends
        if (t == gis_EditMarker || t == gis_NewMarker || t == gis_SelectMarker || t == gis_MoveMarker)
            Update_DrawLegends();
    };
    FDrawLegends = new TDrawLegendsControl(FGraph_Curves, FScrollContent);
    FGraphWin_Contour = Setup_GraphWindow(std::make_unique<TWGraph_Contour>());
    FGraph_Contour = static_cast<TWGraph_Contour*>(FGraphWin_Contour->Get_Graph());
}

// ================================================================ showing a graph

TWGraph_BaseWidget* TForm_Picture::Get_ActiveGraphWindow() const
{
    // Whatever is not the contour graph counts as the curve graph, so a window is returned even
    // while no source is shown.
    return FActiveGraph == FGraph_Contour ? FGraphWin_Contour : FGraphWin_Curves;
}

// With null the window is emptied in any case. With a graph it is emptied only if that graph is
// the source of the picture: while the graph with ID 7 is shown, a call for ID 9 changes nothing
// and one for ID 7 hides and clears the window.
void TForm_Picture::Reset(TWGraph_Base* aDelGraph)
{
    if (aDelGraph && aDelGraph->Get_ID() != FActiveGraph_ID) return;
    if (aDelGraph == FGraph_Curves || aDelGraph == FGraph_Contour) return;
    hide();
    if (!aDelGraph) Setup_GraphSizing();
    Show_Graph(nullptr);
}

void TForm_Picture::Show_Graph(TWGraph_Base* aGraph)
{
    // The window's own graphs are refused, because the Clear calls below would empty them before
    // they could be copied.
    if (aGraph && (aGraph == FGraph_Curves || aGraph == FGraph_Contour)) return;
    // An ID of 0 means that no source is shown. It is reset before the graphs are cleared, so a
    // callback during Clear finds no reason to show the legends.
    FActiveGraph_ID = 0;
    FGraph_Curves->Clear();
    FGraph_Contour->Clear();
    FGraphWin_Curves->hide();
    FGraphWin_Contour->hide();
    FDrawLegends->hide();
    const TGraphDoExtPaintSet items = FStylePic->FPic.DoItems;
    if (aGraph) {
        FActiveGraph_ID = aGraph->Get_ID();
        FActiveGraph = aGraph->IsContour() ? static_cast<TWGraph_Base*>(FGraph_Contour) : FGraph_Curves;
        TGraphCopyPicRec& pic = FStylePic->FPic;
        // The stored size starts at 0, so this branch runs for the first graph only; later graphs
        // take the size that is set by then.
        if (pic.GraphWidth <= 0) {
            // the first picture takes the size the graph has on the screen
            pic.Units = GlobalMarginUnit;
            pic.GraphWidth = PixelsToMarginUnits(GlobalMarginUnit, aGraph->Get_Width());
            pic.GraphHeight = PixelsToMarginUnits(GlobalMarginUnit, aGraph->Get_Height());
        }
        FActiveGraph->Assign(aGraph);
        FActiveGraph->Set_GraphCaption(aGraph->Get_GraphCaption());
    } else {
        // The empty curve graph stands in as the active one, so the code below can use
        // FActiveGraph without a null check.
        FActiveGraph = FGraph_Curves;
        GraphCaptionSet(QString());
    }
    if (FActiveGraph == FGraph_Contour) {
        FGraph_Contour->FShowContourLevelLegend = items.Contains(dxp_DrawLegends);
        FGraph_Contour->Set_ProcWinEnabled(true);
        if (auto* source = dynamic_cast<TWGraph_Contour*>(aGraph)) FGraph_Contour->Set_yIsoGrid(source->Get_yIsoGrid());
    } else {
        FGraph_Curves->FShowFormulaNames = items.Contains(dxp_CurveNames);
        FGraph_Curves->FShowOnlyLegends = items.Contains(dxp_OnlyLegends);
        FGraph_Curves->Set_ProcWinEnabled(true);
    }
    FGraph_Curves->Reset_SourceType();
    // Repeated for each graph, as the sizing mode depends on the kind of graph that is active now.
    Setup_GraphSizing();
    Show_Settings();
    Update_LegendsVisibility();
    Update_ControlStates();
    const bool curves = aGraph && !aGraph->IsContour();
    FGraphWin_Curves->setVisible(curves);
    FGraphWin_Contour->setVisible(aGraph && aGraph->IsContour());
    FListBox_Legends->setVisible(curves);
    FListBox_Legends->UpdateLegends();
    // Comes last, when the active graph, its options and the visible window are settled. True
    // marks a new graph, so the update includes gar_Mesh.
    Apply_GraphSize(0, true);
}

// ================================================================ sizing

TGraphSizingModeTypes TForm_Picture::Get_SizingMode() const
{
    // For a graph that reports IsBallon the outer frame applies whatever the style says. The
    // stored mode stays as it is and counts again for the next other graph.
    return FActiveGraph && FActiveGraph->IsBallon() ? gsm_OuterFrame : FStylePic->FPic.SizingMode;
}

// The graphs receive the mode by value, so this has to run again whenever the mode or the active
// graph changes. Right and bottom edges can be dragged, and a drag arrives in GraphOuterSizing.
void TForm_Picture::Setup_GraphSizing()
{
    for (TWGraph_Base* g : {static_cast<TWGraph_Base*>(FGraph_Curves), static_cast<TWGraph_Base*>(FGraph_Contour)})
        g->Setup_Sizing(TDirSet{dtRight, dtBottom}, Get_SizingMode(),
                        [this](void*, TGraphSizingDirTypes t, bool, TWHRec s) { GraphOuterSizing(t, s); });
}

// Converts the stored size to the current global unit. If the new unit is a tenth as long, a size
// of 10 by 5 becomes 100 by 50. It has to run before a number from an edit is stored, because the
// edits work in the global unit.
void TForm_Picture::Take_GlobalUnit()
{
    TGraphCopyPicRec& pic = FStylePic->FPic;
    if (pic.Units == GlobalMarginUnit) return;
    // both dimensions change unit together, so neither is read in the wrong one
    pic.GraphWidth = ConvertMarginUnits(pic.Units, GlobalMarginUnit, pic.GraphWidth);
    pic.GraphHeight = ConvertMarginUnits(pic.Units, GlobalMarginUnit, pic.GraphHeight);
    pic.Units = GlobalMarginUnit;
}

void TForm_Picture::Set_ActiveGraphBounds(int32_t aWidth, int32_t aHeight)
{
    TWGraph_BaseWidget* w = Get_ActiveGraphWindow();
    w->setGeometry(w->x(), w->y(), aWidth, aHeight);
    // a hidden window hears of its size only when shown: the graph lays out now
    FActiveGraph->Set_Size(aWidth, aHeight);
}

// Measures the same rectangle the stored size describes, the graph area or the outer frame, so the
// result can be stored or shown without conversion between the two.
TWHRec TForm_Picture::Get_ResultSize() const
{
    return Get_SizingMode() == gsm_GraphArea ? FActiveGraph->Get_GraphRectSize() : FActiveGraph->Get_OuterRectSize();
}

// Brings the active graph to the stored size. CalcDir names the dimension that follows from the
// other: after a typed width it is gsd_Vert, so the width stays as typed and the height is taken
// from the finished layout. With 0 both dimensions are given.
void TForm_Picture::Apply_GraphSize(int32_t CalcDir, bool aNewGraph)
{
    TGraphCopyPicRec& pic = FStylePic->FPic;
    FGraph_Curves->FShowFormulaNames = pic.DoItems.Contains(dxp_CurveNames);
    FGraph_Curves->FShowOnlyLegends = pic.DoItems.Contains(dxp_OnlyLegends);
    FActiveGraph->Set_Has_Header(pic.DoItems.Contains(dxp_ShowHeader));
    Take_GlobalUnit();
    TWHRec size{MarginUnitsToPixels(pic.Units, pic.GraphWidth), MarginUnitsToPixels(pic.Units, pic.GraphHeight)};
    // A size of 0, as stored before any graph was shown, or one that rounds to 0 pixels still
    // gives a graph of one pixel.
    size.W = std::max(size.W, 1);
    size.H = std::max(size.H, 1);
    TWHRec outer = size;
    // In graph area mode the stored size is that of the inner area, and the layout works out how
    // large the window around it must be. In outer frame mode the stored size is used for the
    // window directly.
    if (Get_SizingMode() == gsm_GraphArea)
        FActiveGraph->SizeLayout_CalcOnly(static_cast<TGraphSizingDirTypes>(CalcDir), size, outer);
    // the layout's outer size counts both edges: it is the window's size
    Set_ActiveGraphBounds(outer.W, outer.H);
    FActiveGraph->UpdateGraph(aNewGraph ? TGraphAxisSet{gar_Mesh} : TGraphAxisSet{});
    Update_DrawLegends();
    const TWHRec result = Get_ResultSize();
    // Only the calculated dimension is written back. Writing both each time would let the rounding
    // to whole pixels creep into the size the user entered.
    if (CalcDir == gsd_Horiz) pic.GraphWidth = PixelsToMarginUnits(pic.Units, result.W);
    if (CalcDir == gsd_Vert) pic.GraphHeight = PixelsToMarginUnits(pic.Units, result.H);
    Show_SizeInEdits(CalcDir, result);
}

// Handles a drag of the right or bottom edge. Only the dragged dimension is limited, from 10
// pixels to ten times the screen: on a screen 1920 wide the width ends at 19200. Without a screen,
// 1920 by 1080 is assumed.
void TForm_Picture::GraphOuterSizing(TGraphSizingDirTypes SizingType, TWHRec NewSize)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : QSize(1920, 1080);
    if (SizingType == gsd_Horiz) NewSize.W = std::clamp(NewSize.W, PictureMinDragSize, 10 * screenSize.width());
    if (SizingType == gsd_Vert) NewSize.H = std::clamp(NewSize.H, PictureMinDragSize, 10 * screenSize.height());
    TWGraph_BaseWidget* w = Get_ActiveGraphWindow();
    if (Get_SizingMode() == gsm_GraphArea) {
        // The layout is given the direction that was not dragged: when the width is pulled, the
        // height is the one to be calculated.
        const TGraphSizingDirTypes dir = SizingType == gsd_Horiz ? gsd_Vert : SizingType == gsd_Vert ? gsd_Horiz : gsd_Fixed;
        TWHRec outer = NewSize;
        FActiveGraph->SizeLayout_CalcOnly(dir, NewSize, outer);
        Set_ActiveGraphBounds(outer.W, outer.H);
    } else if (SizingType == gsd_Horiz) {
        Set_ActiveGraphBounds(NewSize.W, w->height());
    } else if (SizingType == gsd_Vert) {
        Set_ActiveGraphBounds(w->width(), NewSize.H);
    }
    FActiveGraph->UpdateGraph(TGraphAxisSet{});
    Update_DrawLegends();
    const TWHRec result = Get_ResultSize();
    TGraphCopyPicRec& pic = FStylePic->FPic;
    // A drag sets a new size as a whole, so both dimensions are measured and stored, and the unit
    // changes with them.
    pic.Units = GlobalMarginUnit;
    pic.GraphWidth = PixelsToMarginUnits(pic.Units, result.W);
    pic.GraphHeight = PixelsToMarginUnits(pic.Units, result.H);
    Show_SizeInEdits(0, result);
}

// ================================================================ legends and scroll box

void TForm_Picture::Update_DrawLegends()
{
    // Callbacks of the curve graph can arrive while the control is gone.
    if (!FDrawLegends) return;
    // The separate legends control serves the curve graph only, and only while a source is shown.
    // A failed measurement hides it too.
    const bool visible = FStylePic->FPic.DoItems.Contains(dxp_DrawLegends) && FActiveGraph == FGraph_Curves &&
                         FActiveGraph_ID != 0;
    TIntRect r{};
    int32_t legendHeight = 0, numColumns = 0;
    if (visible && FGraph_Curves->DrawLegendsMeasure(r, legendHeight, numColumns)) {
        FDrawLegends->Assign_DrawProperties(legendHeight, numColumns, r);
        const QRect g = FGraphWin_Curves->geometry();
        // Placed directly below the curve window and equally wide: a window at top 0 with height
        // 400 puts the legends at 400. Top plus height is used because QRect::bottom gives 399
        // here. The bounds of the graph must therefore be set before this runs.
        FDrawLegends->setGeometry(g.left(), g.top() + g.height(), g.width(), std::max(1, r.Bottom - r.Top));
        FDrawLegends->show();
        FDrawLegends->update();
    } else {
        FDrawLegends->hide();
    }
    // Needed in both cases, since the content also has to shrink when the legends go.
    Update_ScrollContent();
}

void TForm_Picture::Update_ScrollContent()
{
    QRect all = Get_ActiveGraphWindow()->geometry();
    // isVisibleTo tells whether the control would show along with its parent, so the size also
    // comes out right while the whole window is hidden.
    if (FDrawLegends->isVisibleTo(FScrollContent)) all = all.united(FDrawLegends->geometry());
    // QRect::right is the last pixel inside, so 12 more leaves a border of 11 pixels: for a width
    // of 600 from 0 it is 599, and the content becomes 611 wide.
    FScrollContent->resize(all.right() + 12, all.bottom() + 12);
}

// ================================================================ controls

void TForm_Picture::Show_Settings()
{
    // The former value is restored rather than false, so a call from inside another guarded
    // section does not end that section's protection.
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    const TGraphCopyPicRec& pic = FStylePic->FPic;
    Label_Units->setText(ResStr(XGPicStr::SUnits) + MarginUnitName(GlobalMarginUnit));
    // The unit of the edits is set before their numbers, which are converted for display only; the
    // stored record keeps its own unit.
    NEd_GraphWidth->Setup_MarginUnits();
    NEd_GraphHeight->Assign_MarginUnits(*NEd_GraphWidth);
    NEd_GraphWidth->SetNumber(ConvertMarginUnits(pic.Units, GlobalMarginUnit, pic.GraphWidth));
    NEd_GraphHeight->SetNumber(ConvertMarginUnits(pic.Units, GlobalMarginUnit, pic.GraphHeight));
    (pic.SizingMode == gsm_OuterFrame ? Radio_OuterFrame : Radio_GraphArea)->setChecked(true);
    Check_Marker->setChecked(pic.DoItems.Contains(dxp_Marker));
    Check_ProcWin->setChecked(pic.DoItems.Contains(dxp_ProcWin));
    Check_DrawLegends->setChecked(pic.DoItems.Contains(dxp_DrawLegends));
    Check_ShowNames->setChecked(pic.DoItems.Contains(dxp_CurveNames));
    Check_OnlyLegends->setChecked(pic.DoItems.Contains(dxp_OnlyLegends));
    Check_ShowHeader->setChecked(pic.DoItems.Contains(dxp_ShowHeader));
    Check_Projection->setChecked(pic.DoItems.Contains(dxp_Projection));
    // a stored format beyond the list shows its last entry
    Combo_PixelFormat->setCurrentIndex(
        std::min<int>(static_cast<int>(pic.Bmp_PixelFormat), Combo_PixelFormat->count() - 1));
    // A format beyond the list selects nothing. Read_Controls skips an index of -1, so the stored
    // value survives.
    Combo_CopyFormat->setCurrentIndex(static_cast<int>(pic.CopyFormat) < Combo_CopyFormat->count()
                                          ? static_cast<int>(pic.CopyFormat)
                                          : -1);
    // Follows the check boxes, because the state of Check_ShowNames depends on whether
    // Check_OnlyLegends is ticked.
    Update_ControlStates();
    FIsInternal = wasInternal;
}

// Kind 0 shows both numbers, 1 the width and 2 the height. Apply_GraphSize passes its CalcDir on
// as Kind, so these numbers have to agree with gsd_Horiz and gsd_Vert.
void TForm_Picture::Show_SizeInEdits(int32_t Kind, TWHRec Size)
{
    const bool wasInternal = FIsInternal;
    FIsInternal = true;
    if (Kind == 0 || Kind == 1) NEd_GraphWidth->SetNumber(PixelsToMarginUnits(GlobalMarginUnit, Size.W));
    if (Kind == 0 || Kind == 2) NEd_GraphHeight->SetNumber(PixelsToMarginUnits(GlobalMarginUnit, Size.H));
    FIsInternal = wasInternal;
}

// A disabled check box keeps its tick, and Read_Controls still stores it, so the choice is back
// when the other kind of graph is shown.
void TForm_Picture::Update_ControlStates()
{
    const bool curves = FActiveGraph == FGraph_Curves;
    Check_OnlyLegends->setEnabled(curves);
    Check_ShowNames->setEnabled(curves && !Check_OnlyLegends->isChecked());
    Check_Projection->setEnabled(FActiveGraph == FGraph_Contour);
    Radio_SizingMode->setVisible(!(FActiveGraph && FActiveGraph->IsBallon()));
}

// The contour graph draws its legend itself by a flag, which takes effect with its next update;
// Show_Graph and Apply_Controls follow with Apply_GraphSize for that. The curve graph uses the
// separate control, which is updated here.
void TForm_Picture::Update_LegendsVisibility()
{
    const bool legends = FStylePic->FPic.DoItems.Contains(dxp_DrawLegends);
    if (FActiveGraph == FGraph_Contour) FGraph_Contour->FShowContourLevelLegend = legends;
    else Update_DrawLegends();
}

void TForm_Picture::Read_Controls(bool aWithFormats)
{
    TGraphCopyPicRec& pic = FStylePic->FPic;
    // Formats are read only on request because the lists may not show the stored value. With six
    // entries a stored pixel format of 8 is displayed as index 5, and reading that back would turn
    // the 8 into a 5.
    if (aWithFormats) {
        pic.SizingMode = Radio_OuterFrame->isChecked() ? gsm_OuterFrame : gsm_GraphArea;
        if (Combo_CopyFormat->currentIndex() >= 0)
            pic.CopyFormat = static_cast<TCopyPicFormatTypes>(Combo_CopyFormat->currentIndex());
        if (Combo_PixelFormat->currentIndex() >= 0)
            pic.Bmp_PixelFormat = static_cast<TBmpPixelFormatTypes>(Combo_PixelFormat->currentIndex());
    }
    const auto set = [&pic](TGraphDoExtPaintTypes t, const QCheckBox* c) {
        if (c->isChecked()) pic.DoItems.Include(t);
        else pic.DoItems.Exclude(t);
    };
    set(dxp_Marker, Check_Marker);
    set(dxp_ProcWin, Check_ProcWin);
    set(dxp_DrawLegends, Check_DrawLegends);
    set(dxp_CurveNames, Check_ShowNames);
    set(dxp_OnlyLegends, Check_OnlyLegends);
    set(dxp_ShowHeader, Check_ShowHeader);
    set(dxp_Projection, Check_Projection);
}

// Carries a user's change from the controls to the graph. The record is read first, as each later
// step takes its values from there, and the size is applied last, when legend flags and sizing
// mode are up to date.
void TForm_Picture::Apply_Controls(bool aWithFormats)
{
    if (FIsInternal) return;
    Read_Controls(aWithFormats);
    Update_ControlStates();
    Update_LegendsVisibility();
    Setup_GraphSizing();
    Apply_GraphSize(0, false);
    SetProjectModified();
}

// Stores the typed number and lets the other dimension follow: the width leads to gsd_Vert, the
// height to gsd_Horiz. The unit is taken over first, since the number is in the global unit. If
// GetNumber fails, the stored size and the graph stay as they are.
void TForm_Picture::NEd_GraphSize_OnReturnPressed(TKTCustomEdit* Sender)
{
    if (FIsInternal) return;
    Take_GlobalUnit();
    TGraphCopyPicRec& pic = FStylePic->FPic;
    double v = 0;
    int32_t calcDir = 0;
    if (Sender == NEd_GraphWidth) {
        if (!NEd_GraphWidth->GetNumber(v, true)) return;
        pic.GraphWidth = v;
        calcDir = gsd_Vert;
    } else if (Sender == NEd_GraphHeight) {
        if (!NEd_GraphHeight->GetNumber(v, true)) return;
        pic.GraphHeight = v;
        calcDir = gsd_Horiz;
    }
    Apply_GraphSize(calcDir, false);
    SetProjectModified();
}

// As for Return, but the value comes with the call and is not read from the edit. The sender is an
// untyped pointer and is only compared with the two edits, never used as one.
void TForm_Picture::NEd_GraphSize_OnSpinValue(void* Sender, double Value)
{
    if (FIsInternal) return;
    Take_GlobalUnit();
    TGraphCopyPicRec& pic = FStylePic->FPic;
    int32_t calcDir = 0;
    if (Sender == static_cast<void*>(NEd_GraphWidth)) {
        pic.GraphWidth = Value;
        calcDir = gsd_Vert;
    } else if (Sender == static_cast<void*>(NEd_GraphHeight)) {
        pic.GraphHeight = Value;
        calcDir = gsd_Horiz;
    }
    Update_ControlStates();
    Apply_GraphSize(calcDir, false);
    SetProjectModified();
}

// The numbers are converted for display here; the record itself takes the new unit at the next
// Take_GlobalUnit.
void TForm_Picture::Form_Activate()
{
    // the margin unit may have changed while the window was in the background
    Show_Settings();
}

void TForm_Picture::changeEvent(QEvent* e)
{
    TForm_HelpBase::changeEvent(e);
    // Qt sends ActivationChange both when the window becomes active and when it stops being so;
    // the second test picks the first case.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) Form_Activate();
}

// Called by the graph about its own layout, so it brings controls and legends up to date and
// leaves the graph's size alone.
void TForm_Picture::GraphLayoutChanged()
{
    Show_Settings();
    Update_LegendsVisibility();
    Update_DrawLegends();
}

void TForm_Picture::GraphCaptionSet(const QString& aText)
{
    FHeaderStr = aText.trimmed();
    setWindowTitle(Format(ResStr(XGPicStr::SPictureCaptionFmt), {FHeaderStr}));
}

void TForm_Picture::StyleManager_Update_Styles()
{
    // While the window is hidden there is nothing to lay out; Show_Graph applies the style when
    // the next graph is shown.
    if (isVisible()) {
        Show_Settings();
        Update_LegendsVisibility();
        Setup_GraphSizing();
        Apply_GraphSize(0, false);
    }
    SetProjectModified();
}

// removeWidget takes the panel out of the layout without deleting it. The scroll area is then
// alone at index 0, so inserting at 1 puts the panel to its right and at 0 to its left.
void TForm_Picture::Align_Controls()
{
    FMainLayout->removeWidget(Panel_Controls);
    FMainLayout->insertWidget(FControlsRightSide ? 1 : 0, Panel_Controls);
}

// ================================================================ commands

bool TForm_Picture::Execute_CopyPicture()
{
    CopyGraphPictureToClipboard(*FStylePic, *FActiveGraph);
    return true;
}

bool TForm_Picture::Execute_SavePicture()
{
    TGraphFileDialogRequest r;
    r.Save = true;
    r.Filter = ResStr(XGPicStr::SSavePicFilter);
    // The filter index counts from 1 and the format from 0. On the way back a filter of 3 gives
    // format 2, and an index of 0 is raised from -1 to format 0 by the clamp.
    r.FilterIndex = static_cast<int32_t>(FSavePicFormatType) + 1;
    r.InitialDir = FRecentFolder;
    // Cancelling leaves the remembered format and folder unchanged.
    if (!ExecuteGraphFileDialog(r) || r.FileName.isEmpty()) return true;
    TSavePicFormatTypes format = static_cast<TSavePicFormatTypes>(std::clamp(r.FilterIndex - 1, 0, 4));
    QString fileName = r.FileName;
    ResolveSavePicName(fileName, format);
    // Remembered after the name has been resolved but before anything is written, so a failed save
    // still offers the same format and folder next time.
    FSavePicFormatType = format;
    FRecentFolder = QFileInfo(fileName).absolutePath() + QLatin1Char('/');
    // Qt does not support exceptions leaving a slot, so both kinds are turned into a message with
    // the file name here.
    try {
        if (format == spf_WMF || format == spf_EMF) SaveGraphMetafile(format, *FStylePic, *FActiveGraph, fileName);
        else SaveGraphBitmap(format, *FStylePic, *FActiveGraph, fileName);
    } catch (const Exception& e) {
        MsgDlgUnableToSave(fileName + QStringLiteral("\r\n") + e.Message());
    } catch (const std::exception& e) {
        MsgDlgUnableToSave(fileName + QStringLiteral("\r\n") + ExceptionText(e));
    }
    return true;
}

bool TForm_Picture::Execute_PrintPicture()
{
    // One copy of the set serves both calls, so the recorded picture and its size cover the same
    // items.
    const TGraphDoExtPaintSet items = FStylePic->FPic.DoItems;
    QPicture pic;
    FActiveGraph->Picture_Metafile(pic, items, TGraphCtrlExtPaintSet{cxp_Copy, cxp_Metafile});
    RunPrintPictureDialog(this, pic, FActiveGraph->Get_PictureRect(items).size());
    return true;
}

bool TForm_Picture::Execute_SwapControls()
{
    FControlsRightSide = !FControlsRightSide;
    Align_Controls();
    return true;
}

// ================================================================ drops

bool TForm_Picture::AcceptsGraphDrop(const TObject* aSource) const
{
    // The cast gives null for a missing source as well as for one of another class.
    const auto* obj = dynamic_cast<const TGraphDragObj*>(aSource);
    if (!obj) return false;
    // With an active ID of 0 nothing is shown, so the ID comparison is skipped and any graph from
    // outside is welcome.
    const TWGraph_Base* g = obj->Get_Graph();
    // the graph shown, as its copy or as the graph it came from, is not taken again
    return g && g != FActiveGraph && g != FGraph_Curves && g != FGraph_Contour &&
           (FActiveGraph_ID == 0 || g->Get_ID() != FActiveGraph_ID);
}

bool TForm_Picture::eventFilter(QObject* aWatched, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (t == QEvent::DragEnter || t == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events. Drags that
        // carry no graph go to the base class; graph drags end here, accepted or not.
        auto* d = static_cast<QDragMoveEvent*>(e);
        TObject* source = DragSourceOf(d->mimeData());
        if (!IsGraphDragObj(source)) return TForm_HelpBase::eventFilter(aWatched, e);
        if (AcceptsGraphDrop(source)) d->acceptProposedAction();
        else d->ignore();
        return true;
    }
    if (t == QEvent::Drop) {
        auto* d = static_cast<QDropEvent*>(e);
        TObject* source = DragSourceOf(d->mimeData());
        if (!IsGraphDragObj(source)) return TForm_HelpBase::eventFilter(aWatched, e);
        // Checked again at the drop, since the answer given during the move is not binding and the
        // shown graph may have changed.
        if (!AcceptsGraphDrop(source)) {
            d->ignore();
            return true;
        }
        d->acceptProposedAction();
        Show_Graph(static_cast<TGraphDragObj*>(source)->Get_Graph());
        return true;
    }
    return TForm_HelpBase::eventFilter(aWatched, e);
}

// ================================================================ stream block

void TForm_Picture::StreamWriter(TWStreamer& S)
{
    // The order of the fields must match StreamReader one for one. The 0 and the empty string only
    // hold their places; the reader reads them and drops the values.
    S.WriteBegin(2);
    S.WriteType(FSavePicFormatType);
    S.WriteInt(0);
    S.WriteString(FRecentFolder);
    FStylePic->StreamWriter(S);
    S.WriteString(QString());
    S.WriteString(FStylePic->FStylename);
    S.WriteEnd();
}

void TForm_Picture::StreamReader(TWStreamer& S)
{
    S.ReadBegin(2);
    S.ReadEnum(FSavePicFormatType, 5);
    int32_t reserved = 0;
    S.ReadInt(reserved);
    S.ReadString(FRecentFolder);
    FStylePic->StreamReader(S);
    QString unused, name;
    S.ReadString(unused, 2);
    S.ReadString(name, 2);
    // An empty name keeps the one FStylePic has after its own block was read. The controls are not
    // refreshed here; they follow at the next Show_Settings.
    if (!name.isEmpty()) FStylePic->FStylename = name;
    S.ReadEnd();
}

// ================================================================ the one window

void CreatePictureWindow(QWidget* aOwner)
{
    if (ThePictureWindow()) return;
    auto* w = new TForm_Picture(aOwner);
    // Both pointers are set once the constructor is done, so a call to PictureWindow during
    // construction gets null.
    ThePictureWindow() = w;
    LivePictureWindow() = w;
}

// Gives null from the start of the destructor on, so no caller reaches a window that is being
// taken apart.
TForm_Picture* PictureWindow() { return ThePictureWindow() ? LivePictureWindow() : nullptr; }

// True means that a minimized window was restored and keeps the graph it had;
// ShowGraphInPictureForm loads the graph only on false. Qt counts a minimized window as visible,
// hence the two tests.
bool RestoreOrShowPictureWindow()
{
    if (!PictureWindow()) CreatePictureWindow(qobject_cast<QWidget*>(MainWindowObject()));
    TForm_Picture* w = PictureWindow();
    if (!w) return false;
    if (w->isVisible() && w->isMinimized()) {
        w->showNormal();
        return true;
    }
    w->show();
    w->raise();
    w->activateWindow();
    return false;
}

void ShowGraphInPictureForm(TWGraph_Base* aGraph)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        if (!RestoreOrShowPictureWindow() && PictureWindow()) PictureWindow()->Show_Graph(aGraph);
    } catch (const Exception&) {
        // the command shows nothing of its own failures
    }
    // Reached after a caught Exception as well, so each override cursor set above is taken off
    // again.
    QApplication::restoreOverrideCursor();
}

void InstallPictureWindow(QWidget* aOwner)
{
    // The hook may be called long after this function returns. A QPointer turns null if the owner
    // is deleted meanwhile, and the window is then created without a parent.
    QPointer<QWidget> owner(aOwner);
    ShowGraphInPictureWindow = [owner](TWGraph_Base* g) {
        if (!PictureWindow()) CreatePictureWindow(owner);
        ShowGraphInPictureForm(g);
    };
    // Does nothing while there is no window; a deleted graph is no reason to create one.
    PictureWindowReset = [](TWGraph_Base* g) {
        if (TForm_Picture* w = PictureWindow()) w->Reset(g);
    };
    // printed through the print dialogs' "Printing Picture"
    SetPrintPictureDialog([](QWidget* aParent, const QPicture& aPicture, QSize) {
        // The size passed along is not used; the print dialog receives the recorded picture alone.
        TGraphPicture pic;
        pic.Metafile = aPicture;
        PrintPictureDialog(aParent, pic);
    });
}
