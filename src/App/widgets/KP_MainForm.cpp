/*
 * Builds the main window and routes everything that reaches it: posted messages, actions, document
 * notifications, input and project file events become calls on the 3D view, its tabs, the property
 * frame and the tool windows. The constructor makes and wires the controls, Setup_Program then
 * attaches the command objects, and the first show links the actions and hides the desktop until
 * Settings_Read has applied the stored settings. FIsInternal marks stretches in which the window
 * changes its own controls, so that the view combo's handler stays quiet. IsCalculating holds back
 * the legend, the update check and the New, Print and Exit commands during a map run. A project
 * passes through Project_BeforeLoad, Project_StreamReader and Project_AfterLoad in that order,
 * with a few fields carrying what was noted on the way.
 */
#include "KP_MainForm.h"

#include "KP_Print_Form.h"

#include "KP_Actions_Main.h"
#include "KP_Annot.h"
#include "KP_AppWindowServices.h"
#include "KP_Common.h"
#include "KP_DrawGL_Form.h"
#include "KP_Exe.h"
#include "KP_Filer.h"
#include "KP_Frame_Main.h"
#include "KP_MainForm_Images.h"
#include "KP_MainForm_ImagesWidgets.h"
#include "KP_MainForm_Pictures.h"
#include "KP_MainForm_ResStr.h"
#include "KP_Main.h"
#include "KP_SimBaseItem.h"
#include "KP_System_Base.h"
#include "KP_ToolButton.h"
#include "KP_SpeakerGroups_Form.h"
#include "KP_SpeakerPositions_Form.h"
#include "KP_UndoList.h"
#include "KP_Venue.h"
#include "KP_VenueContours_Form.h"
#include "KP_Views.h"
#include "KP_WinProgressBar.h"
#include "Platform/IniFile.h"
#include "Platform/SysColors.h"
#include "Platform/Thread.h"
#include "W_Files.h"
#include "W_IniFiles.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "WI_Print_Picture_Form.h"
#include "WI_Update_Form.h"
#include "WI_Update_Thread.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor, the latter only when it still points at
// the window being destroyed, so a newer window's entry survives.
TForm_Main* Form_Main = nullptr;

namespace {

/// A screen position for the 3D view's move modes (x and y in the low and high 16 bits of lParam).
constexpr uint32_t MainMsg_MoveModesMouse = 0x8028;

/// The place of the window on the first start (later the stored one).
constexpr QRect MainFormRect(QPoint(100, 100), QPoint(1142, 745));
// Edge length in pixels of the pictures in both image lists. The buttons show them 6 pixels
// smaller, at 26, inside a 36 pixel button.
constexpr int32_t ToolImageSize = 32;
// Milliseconds between two ticks of the update check: the first check starts about 5 seconds after
// StartupDone.
constexpr int32_t UpdateTimerInterval = 5000;
// Highest tick count at which a check without an answer is still waited for; Timer_Updating_Timer
// shows how it is counted.
constexpr int32_t UpdateTimerMaxTicks = 10;

// An index outside the list gives a null pixmap, so the button or menu entry ends up without a
// picture instead of reading past the list.
QPixmap PictureOf(const TKPImageList& aList, int32_t aIndex)
{
    return aIndex >= 0 && aIndex < aList.Count() ? QPixmap::fromImage(aList.Get(aIndex)) : QPixmap();
}

/// The button runs the action and shows its state and hint (and, unless
/// the window shows and hides it itself, its visibility).
void BindButton(QToolButton* aButton, QAction* aAction, bool aFollowVisible = true)
{
    // Setup_Program passes the result of a search by object name, which is null when no button has
    // that name; such a button is left unbound without a message.
    if (!aButton || !aAction) return;
    // Copies the action's whole state to the button. The captures are plain pointers, so the
    // connection below names the button as context: Qt drops the connection when the button is
    // destroyed, and the copy never runs on a dead one.
    auto update = [aButton, aAction, aFollowVisible] {
        aButton->setEnabled(aAction->isEnabled());
        // This must come before setChecked: Qt ignores setChecked on a button that is not
        // checkable.
        aButton->setCheckable(aAction->isCheckable());
        aButton->setChecked(aAction->isChecked());
        if (aFollowVisible) aButton->setVisible(aAction->isVisible());
        QString tip = aAction->toolTip();
        // The shortcut is appended in the platform's own notation, so a hint "Save" with Ctrl+S
        // reads "Save  (Ctrl+S)".
        if (!aAction->shortcut().isEmpty())
            tip += QStringLiteral("  (") + aAction->shortcut().toString(QKeySequence::NativeText) + QLatin1Char(')');
        aButton->setToolTip(tip);
    };
    QObject::connect(aAction, &QAction::changed, aButton, update);
    QObject::connect(aButton, &QToolButton::clicked, aAction, [aAction, aButton] {
        // a checkable button has flipped already: the action decides
        if (aAction->isCheckable()) aButton->setChecked(aAction->isChecked());
        // For a checkable action this flips its state and emits changed, which runs update and
        // brings the button in line. There is no loop, because setChecked on the button does not
        // emit clicked.
        aAction->trigger();
    });
    // The changed signal tells of later changes only, so the state the action has now is copied
    // once by hand.
    update();
}

QWidget* ToolBarSeparator(QWidget* aParent)
{
    auto* line = new QFrame(aParent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedSize(9, 30);
    line->setStyleSheet(QStringLiteral("color: #b8b8b8"));
    return line;
}

} // namespace

// ================================================================ construction

TForm_Main::TForm_Main(TKPMain& aMain, QWidget* aOwner)
    : TForm_MainBase(aOwner), FMain(aMain), FViews(std::make_unique<TKPViews>()),
      FWinProgressBar(std::make_unique<TWinProgressBar>()),
      FImages(std::make_unique<TDataModule_MainForm_Images>()),
      FImageList_BonW(std::make_unique<TKPImageList>(ToolImageSize, ToolImageSize)),
      FImageList_WonB(std::make_unique<TKPImageList>(ToolImageSize, ToolImageSize))
{
    Form_Main = this;
    setObjectName(QStringLiteral("Form_Main"));
    setWindowTitle(ResStr(MainFormStr::SPrgTitle));
    // The false list holds the pictures for the light scheme, the true list those for the dark
    // one. Both are filled before Create_Controls, whose last steps already take icons from them.
    Fill_MainFormPictures(*FImageList_BonW, false);
    Fill_MainFormPictures(*FImageList_WonB, true);
    Create_Controls();
    Set_OnFileSaveBeforeEvent([this](void*, bool aIsSaveAs) { return OnFileSaveBefore(aIsSaveAs); });
    Frame_Main = FFrame_Main;
    // Registered last, when the controls that the document's notifications act on exist.
    FMain.Add_Listener(this);
}

TForm_Main::~TForm_Main()
{
    // Unregistered first, so the document cannot call into a window that is being taken apart.
    FMain.Remove_Listener(this);
    // the actions are children of the window and outlive its framework part
    if (FActions) FActions->UnlinkActions();
    setAcceptDrops(false);
    if (FTimer_Updating) FTimer_Updating->stop();
    Free_ThreadUpdating();
    // Cleared only while it still points at this window's own frame, for the same reason as
    // Form_Main below.
    if (Frame_Main == FFrame_Main) Frame_Main = nullptr;
    if (Form_Main == this) Form_Main = nullptr;
}

// The parent must already have a layout, since the button is added to it at once. The pair of
// button and picture index is kept so that Setup_ToolButtonImages can set the icons again after a
// change of the color scheme. The object name is the key by which Setup_Program finds the button
// to bind it to its action.
QToolButton* TForm_Main::Add_ToolButton(QWidget* aParent, const char* aName, int32_t aImage)
{
    auto* b = new QToolButton(aParent);
    b->setObjectName(QLatin1String(aName));
    b->setAutoRaise(true);
    b->setIconSize(QSize(ToolImageSize - 6, ToolImageSize - 6));
    b->setFixedSize(36, 36);
    FToolButtons.emplace_back(b, aImage);
    aParent->layout()->addWidget(b);
    return b;
}

// The wiring and the picture and logo setup come last because they use controls from all three
// areas, such as the view tabs, the progress bar and the tool bar. No actions are attached yet at
// this point, so the menu pictures are skipped here and set by the later call in DoShow.
void TForm_Main::Create_Controls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Panel_Main"));
    central->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);
    layout->addWidget(Create_ToolBar(central));
    layout->addWidget(Create_ToolBarLine(central));
    layout->addWidget(Create_Desktop(central), 1);
    FTimer_Updating = new QTimer(this);
    FTimer_Updating->setObjectName(QStringLiteral("Timer_Updating"));
    FTimer_Updating->setInterval(UpdateTimerInterval);
    Wire_Controls();
    Setup_ToolButtonImages();
    Setup_Logos();
}

QWidget* TForm_Main::Create_ToolBar(QWidget* aParent)
{
    FPanel_Toolbar = new QWidget(aParent);
    FPanel_Toolbar->setObjectName(QStringLiteral("Panel_Toolbar"));
    FPanel_Toolbar->setAutoFillBackground(true);
    FPanel_Toolbar->setFixedHeight(46);
    // the tool bar never widens the window: what does not fit stays out of sight
    FPanel_Toolbar->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto* bar = new QHBoxLayout(FPanel_Toolbar);
    bar->setContentsMargins(6, 4, 8, 4);
    bar->setSpacing(1);
    Add_ToolBarCommands(bar);
    bar->addStretch(1);
    Add_ToolBarMapProgress(bar);
    Add_ToolBarInfo(bar);
    return FPanel_Toolbar;
}

void TForm_Main::Add_ToolBarCommands(QHBoxLayout* bar)
{
    Add_ToolButton(FPanel_Toolbar, "Button_SaveProject", MainPic::Save);
    // An empty holder that keeps the place of the Open button. The button itself needs the
    // recent-files menu of the actions, so DoShow creates it inside this panel, which it finds by
    // this name.
    auto* openPanel = new QWidget(FPanel_Toolbar);
    openPanel->setObjectName(QStringLiteral("Panel_Button_OpenFiles"));
    openPanel->setFixedSize(49, 40);
    bar->addWidget(openPanel);
    bar->addWidget(ToolBarSeparator(FPanel_Toolbar));
    Add_ToolButton(FPanel_Toolbar, "Button_AddSpeaker", MainPic::AddSpeaker);
    Add_ToolButton(FPanel_Toolbar, "Button_Duplicate", MainPic::Duplicate);
    Add_ToolButton(FPanel_Toolbar, "Button_PosForm", MainPic::Positions);
    Add_ToolButton(FPanel_Toolbar, "Button_GroupForm", MainPic::Groups);
    bar->addWidget(ToolBarSeparator(FPanel_Toolbar));
    Add_ToolButton(FPanel_Toolbar, "Button_ContourForm", MainPic::ContourForm);
    FButton_ContourRun = Add_ToolButton(FPanel_Toolbar, "Button_ContourRun", MainPic::ContourRun);
    FCheckBox_ContoursSaving = new QCheckBox(FPanel_Toolbar);
    FCheckBox_ContoursSaving->setObjectName(QStringLiteral("CheckBox_ContoursSaving"));
    bar->addWidget(FCheckBox_ContoursSaving);
    Add_ToolButton(FPanel_Toolbar, "Button_VenueForm", MainPic::VenueForm);
    bar->addWidget(ToolBarSeparator(FPanel_Toolbar));
    Add_ToolButton(FPanel_Toolbar, "Button_ZoomIn", MainPic::ZoomIn);
    Add_ToolButton(FPanel_Toolbar, "Button_ZoomOut", MainPic::ZoomOut);
    Add_ToolButton(FPanel_Toolbar, "Button_ZoomReset", MainPic::ZoomReset);
    bar->addWidget(ToolBarSeparator(FPanel_Toolbar));
    Add_ToolButton(FPanel_Toolbar, "Button_View_3D", MainPic::View3D);
    Add_ToolButton(FPanel_Toolbar, "Button_View_MoveSpeaker", MainPic::MoveSpeaker);
    Add_ToolButton(FPanel_Toolbar, "Button_View_MoveVenue", MainPic::MoveVenue);
    Add_ToolButton(FPanel_Toolbar, "Button_View_MoveVertex", MainPic::MoveVertex);
    FCombo_View_3D = new QComboBox(FPanel_Toolbar);
    FCombo_View_3D->setObjectName(QStringLiteral("Combo_View_3D"));
    // The position in the combo is cast to TKPVenueViewTypes when the user picks an entry, so the
    // order of these texts must follow the order of that enumeration.
    for (const char* s : MainFormStr::SVenueViewTypes) FCombo_View_3D->addItem(ResStr(s));
    FCombo_View_3D->setMinimumWidth(110);
    bar->addSpacing(4);
    bar->addWidget(FCombo_View_3D);
}

// The stage label, the bar and the Stop button start hidden; Show_ContourProgress shows them
// together during a run and hides them at its end.
void TForm_Main::Add_ToolBarMapProgress(QHBoxLayout* bar)
{
    FLabel_Calc_Stage = new QLabel(QStringLiteral("0 of 3"), FPanel_Toolbar);
    FLabel_Calc_Stage->setObjectName(QStringLiteral("Label_Calc_Stage"));
    FLabel_Calc_Stage->hide();
    bar->addWidget(FLabel_Calc_Stage);
    bar->addSpacing(6);
    FProgressStatus = new QProgressBar(FPanel_Toolbar);
    FProgressStatus->setObjectName(QStringLiteral("ProgressStatus"));
    FProgressStatus->setRange(0, 100);
    FProgressStatus->setFixedSize(110, 20);
    // Qt replaces %p with the percentage and leaves the second percent sign as it is: a value of
    // 40 reads "40 %".
    FProgressStatus->setFormat(QStringLiteral("%p %"));
    FProgressStatus->hide();
    bar->addWidget(FProgressStatus);
    FButton_ContourStop = new QToolButton(FPanel_Toolbar);
    FButton_ContourStop->setObjectName(QStringLiteral("Button_ContourStop"));
    FButton_ContourStop->setText(ResStr(MainFormStr::SStopMap));
    FButton_ContourStop->setToolTip(ResStr(MainFormStr::SStopMapHint));
    FButton_ContourStop->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FButton_ContourStop->hide();
    bar->addWidget(FButton_ContourStop);
}

// Both logos are put in the layout, one for each color scheme; Setup_Logos shows at most one of
// them.
void TForm_Main::Add_ToolBarInfo(QHBoxLayout* bar)
{
    bar->addSpacing(12);
    FLabel_Units = new QLabel(FPanel_Toolbar);
    FLabel_Units->setObjectName(QStringLiteral("Label_Units"));
    bar->addWidget(FLabel_Units);
    FLabel_Version = new QLabel(FPanel_Toolbar);
    FLabel_Version->setObjectName(QStringLiteral("Label_Version"));
    FLabel_Version->hide();
    bar->addSpacing(8);
    bar->addWidget(FLabel_Version);
    bar->addSpacing(10);
    FImage_Orva_bw = new QLabel(FPanel_Toolbar);
    FImage_Orva_bw->setObjectName(QStringLiteral("Image_Orva_bw"));
    FImage_Orva_bw->setPixmap(QPixmap::fromImage(MainFormLogo(false, 30)));
    FImage_Orva_wb = new QLabel(FPanel_Toolbar);
    FImage_Orva_wb->setObjectName(QStringLiteral("Image_Orva_wb"));
    FImage_Orva_wb->setPixmap(QPixmap::fromImage(MainFormLogo(true, 30)));
    bar->addWidget(FImage_Orva_bw);
    bar->addWidget(FImage_Orva_wb);
}

QWidget* TForm_Main::Create_ToolBarLine(QWidget* aParent)
{
    FShape_Line = new QFrame(aParent);
    FShape_Line->setObjectName(QStringLiteral("Shape_Line"));
    FShape_Line->setFrameShape(QFrame::HLine);
    FShape_Line->setFrameShadow(QFrame::Plain);
    FShape_Line->setStyleSheet(QStringLiteral("color: #a0a0a0"));
    return FShape_Line;
}

QWidget* TForm_Main::Create_Desktop(QWidget* aParent)
{
    FPanel_Desktop = new QSplitter(Qt::Horizontal, aParent);
    FPanel_Desktop->setObjectName(QStringLiteral("Panel_Desktop"));
    FPanel_Desktop->setHandleWidth(6);
    // Dragging the handle cannot squeeze a panel to nothing. The property panel disappears only
    // through Execute_Speakers_List_ShowHide.
    FPanel_Desktop->setChildrenCollapsible(false);
    FPanel_Desktop->addWidget(Create_VenuePanel(FPanel_Desktop));
    FPanel_Desktop->addWidget(Create_PropsPanel(FPanel_Desktop));
    // With factors 1 and 0 the 3D side takes the width gained when the window grows, while the
    // property panel keeps its own. The sizes below set the starting split.
    FPanel_Desktop->setStretchFactor(0, 1);
    FPanel_Desktop->setStretchFactor(1, 0);
    FPanel_Desktop->setSizes({660, 380});
    // Needs FFrame_Main, which Create_PropsPanel has just created.
    Install_PrototypeListDrawing(*FFrame_Main, *FImages);
    return FPanel_Desktop;
}

QWidget* TForm_Main::Create_VenuePanel(QWidget* aParent)
{
    FPanel_Venue_Main = new QWidget(aParent);
    FPanel_Venue_Main->setObjectName(QStringLiteral("Panel_Venue_Main"));
    auto* venueLayout = new QVBoxLayout(FPanel_Venue_Main);
    venueLayout->setContentsMargins(0, 0, 0, 0);
    venueLayout->setSpacing(0);
    FPanel_Venue_Draw = new QWidget(FPanel_Venue_Main);
    FPanel_Venue_Draw->setObjectName(QStringLiteral("Panel_Venue_Draw"));
    auto* drawLayout = new QVBoxLayout(FPanel_Venue_Draw);
    drawLayout->setContentsMargins(0, 0, 0, 0);
    FForm_DrawGL = new TForm_DrawGL(FPanel_Venue_Draw, false);
    FForm_DrawGL->setObjectName(QStringLiteral("Form_DrawGL"));
    drawLayout->addWidget(FForm_DrawGL);
    venueLayout->addWidget(FPanel_Venue_Draw, 1);
    FViewTabs = new TKPViewTabs(*FViews, *this, FPanel_Venue_Main);
    FViewTabs->setObjectName(QStringLiteral("Panel_Tabs"));
    FViewTabs->setFixedHeight(33);
    venueLayout->addWidget(FViewTabs);
    return FPanel_Venue_Main;
}

QWidget* TForm_Main::Create_PropsPanel(QWidget* aParent)
{
    FPanel_Props = new QWidget(aParent);
    FPanel_Props->setObjectName(QStringLiteral("Panel_Props"));
    auto* propsLayout = new QVBoxLayout(FPanel_Props);
    propsLayout->setContentsMargins(0, 0, 0, 0);
    FFrame_Main = new TFrame_Main(FPanel_Props);
    FFrame_Main->setObjectName(QStringLiteral("Frame_Main"));
    FFrame_Main->Set_Document(&FMain);
    propsLayout->addWidget(FFrame_Main);
    return FPanel_Props;
}

void TForm_Main::Wire_Controls()
{
    FViewTabs->OnViewsChanged = [this] { MainFiler().SetModified(); };
    FFrame_Main->OnClearLevelLegend = [this] { LevelLegend_Clear(); };
    FFrame_Main->OnRedrawWithLabels = [this] { DrawGL(true); };
    connect(FTimer_Updating, &QTimer::timeout, this, [this] { Timer_Updating_Timer(); });
    // The activated signal comes from a choice by the user, not from setCurrentIndex, so
    // Show_CameraPreset does not trigger it. The view is stored through a posted message, and its
    // lParam of 0 means that a change of camera alone does not mark the project as modified.
    connect(FCombo_View_3D, qOverload<int>(&QComboBox::activated), this, [this](int aIndex) {
        if (FIsInternal || aIndex < 0) return;
        FForm_DrawGL->Set_VenueViewType(static_cast<TKPVenueViewTypes>(aIndex));
        PostMessage(this, KPMsg_StoreView, 0, 0);
    });
    // These three filters feed eventFilter: a double click on the progress bar, the Delete key in
    // the 3D view, and a resize of the tool bar.
    FProgressStatus->installEventFilter(this);
    FForm_DrawGL->Get_DrawGLControl()->installEventFilter(this);
    FPanel_Toolbar->installEventFilter(this);
    auto* rebuild = new QShortcut(QKeySequence(Qt::Key_ScrollLock), this);
    connect(rebuild, &QShortcut::activated, this, [this] { DrawGL_Rebuild(); });
}

// Must run before the first show: without the actions DoShow neither links them nor creates the
// Open button. The window keeps the addresses of the three objects and does not own them through
// these pointers; the actions must still exist when the destructor unlinks them.
void TForm_Main::Setup_Program(TKPExe& aExe, TKPAppWindowServices& aWindows, TActions_Main& aActions)
{
    FExe = &aExe;
    FWindows = &aWindows;
    FActions = &aActions;
    FWindows->OnContourCalcReady = [this](const TGraphRangeRec& aRE, const TContourLevelsRec& aLevels) {
        ContourCalc_Ready(aRE, aLevels);
    };
    FWindows->OnGetDrawViewType = [this] { return DrawGL_Get_DrawViewType(); };
    FWindows->SpeakerPositions().OnExport = [this] {
        if (FExe) FExe->Execute_Speakers_Export();
    };
    FWindows->SpeakerPositions().OnShowZones = [this] {
        if (FWindows) FWindows->SpeakerGroups_Show();
    };
    FWindows->SpeakerGroups().OnShowPositions = [this] {
        if (FWindows) FWindows->SpeakerPositions_Show();
    };
    FFrame_Main->OnCanEditSpeaker = [this] { return FExe && FExe->Enable_Edit_Edit(nullptr); };
    // The set holds it_System alone, so editing from the speaker list is limited to systems
    // whatever else is selected.
    FFrame_Main->OnEditSpeaker = [this] {
        TKPItemSet systems;
        systems.Include(it_System);
        if (FExe) FExe->Execute_Edit_Edit(nullptr, systems);
    };
    FFrame_Main->Set_SpeakerListPopup(aActions.PopupMenu_SpeakerList());
    FFrame_Main->Set_EquipmentListPopup(aActions.PopupMenu_EquipmentList());
    FViewTabs->Set_PopupMenu(aActions.PopupMenu_Views());
    aActions.Setup_MainMenu(*menuBar());

    // Pairs the object names given in Add_ToolBarCommands with the actions. The spelling must
    // match exactly, since a name that is not found leaves its button without a function.
    static const std::pair<const char*, TActionMainIDs> buttons[] = {
        {"Button_SaveProject", am_Project_Save},
        {"Button_AddSpeaker", am_Speakers_Add},
        {"Button_Duplicate", am_Edit_Duplicate},
        {"Button_PosForm", am_Speakers_PosForm},
        {"Button_GroupForm", am_Speakers_Groups},
        {"Button_ContourForm", am_VenueContour_Dialog},
        {"Button_ContourRun", am_VenueContour_Start},
        {"Button_VenueForm", am_Venue_Form},
        {"Button_ZoomIn", am_View_ZoomIn},
        {"Button_ZoomOut", am_View_ZoomOut},
        {"Button_ZoomReset", am_View_ZoomReset},
        {"Button_View_3D", am_View_DrawViewType_3D},
        {"Button_View_MoveSpeaker", am_View_DrawViewType_MoveSpeaker},
        {"Button_View_MoveVenue", am_View_DrawViewType_MoveVenue},
        {"Button_View_MoveVertex", am_View_DrawViewType_MoveVertex}};
    for (const auto& [name, id] : buttons)
        BindButton(FPanel_Toolbar->findChild<QToolButton*>(QLatin1String(name)), aActions.Action(id));
    // The false keeps the action from showing or hiding this button: its visibility belongs to
    // Show_ContourProgress, and following the action would let it appear outside a run.
    BindButton(FButton_ContourStop, aActions.Action(am_VenueContour_Stop), false);
    FButton_ContourStop->setToolTip(ResStr(MainFormStr::SStopMapHint));
    QAction* saving = aActions.Action(am_VenueContour_Saving);
    FCheckBox_ContoursSaving->setToolTip(saving->toolTip());
    // The box has already flipped when clicked arrives, so the action is triggered only if it
    // still differs. The action's changed signal then writes its state back to the box, which
    // corrects the box if the action did not follow, and setChecked there does not emit clicked
    // again.
    connect(FCheckBox_ContoursSaving, &QCheckBox::clicked, saving, [saving](bool aChecked) {
        if (saving->isChecked() != aChecked) saving->trigger();
    });
    connect(saving, &QAction::changed, FCheckBox_ContoursSaving, [this, saving] {
        FCheckBox_ContoursSaving->setChecked(saving->isChecked());
        FCheckBox_ContoursSaving->setEnabled(saving->isEnabled());
    });
}

// ================================================================ showing

void TForm_Main::showEvent(QShowEvent* e)
{
    // A spontaneous event comes from the window system, for example when a minimized window is
    // restored. Together with the flag this makes DoShow run a single time, on the program's own
    // first show.
    if (!FShownOnce && !e->spontaneous()) {
        FShownOnce = true;
        DoShow();
    }
    TForm_MainBase::showEvent(e);
}

void TForm_Main::DoShow()
{
    FIsInternal = true;
    setAcceptDrops(true);
    // The native window handle exists from the first show on; in the constructor windowHandle
    // would still give null.
    FWinProgressBar->Setup(windowHandle());
    if (FActions) {
        FActions->LinkActions(MainFiler());
        // Receives a pointer to the current image list, not a copy, so Setup_ToolButtonImages has
        // to hand over the other list after a change of scheme.
        FToolButton_OpenFile = Create_DropDownToolButton(FPanel_Toolbar->findChild<QWidget*>(QStringLiteral(
                                                             "Panel_Button_OpenFiles")),
                                                         FActions->PopupMenu_RecentFiles(), &ToolImages(),
                                                         MainPic::OpenFile, FActions->Action(am_Project_Open));
        FToolButton_OpenFile->setObjectName(QStringLiteral("ToolButton_OpenFile"));
        FToolButton_OpenFile->setIconSize(QSize(ToolImageSize - 6, ToolImageSize - 6));
        // A child added to a parent that is already shown stays hidden until it is shown itself.
        FToolButton_OpenFile->show();
        FForm_DrawGL->Set_PopupMenus(FActions->PopupMenu_Speakers(), FActions->PopupMenu_Venue(),
                                     FActions->PopupMenu_DrawGL());
    }
    Setup_Colors();
    FForm_DrawGL->show();
    Setup_ToolButtonImages();
    Setup_Logos();
    // the venue-contours window opens on the desktop, below the tool bar
    if (FWindows) FWindows->VenueContours().Set_PlaceAnchor(FPanel_Desktop);
    FFrame_Main->Show_Setup();
    TVersionControlRecord version;
    if (GetFileVersionRec(version, QString())) {
        FLabel_Version->setText(Format(ResStr(MainFormStr::SVersionLabel), {VersionRecToStr(version, true), 64}));
        FLabel_Version->setVisible(FImages->Get_IsDev());
    }
    FCheckBox_ContoursSaving->setText(QString());
    // The desktop stays hidden from here until Settings_Read ends, so the panels do not appear
    // before the stored settings are applied.
    FPanel_Desktop->hide();
    FIsInternal = false;
}

// Has to run again whenever IsWhiteOnBlack changes, because the palettes hold the colors as they
// were at the time of the call.
void TForm_Main::Setup_Colors()
{
    const QColor bg = ColorToQColor(BackgroundColor());
    const QColor fg = ColorToQColor(TextColor());
    for (QWidget* w : std::initializer_list<QWidget*>{centralWidget(), FPanel_Toolbar, FPanel_Venue_Main, FPanel_Props}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, bg);
        pal.setColor(QPalette::WindowText, fg);
        pal.setColor(QPalette::ButtonText, fg);
        pal.setColor(QPalette::Text, fg);
        pal.setColor(QPalette::Button, bg);
        w->setPalette(pal);
        w->setAutoFillBackground(true);
    }
    for (QLabel* l : {FLabel_Units, FLabel_Version, FLabel_Calc_Stage}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, fg);
        l->setPalette(pal);
    }
    // a pressed tool button keeps its picture readable on the dark desktop
    const QString pressed = IsWhiteOnBlack ? QStringLiteral("QToolButton:checked { background: #3c3c3c; "
                                                            "border: 1px solid #808080; border-radius: 3px; }")
                                           : QString();
    // These are the buttons that choose the mode of the 3D view. In the light scheme the string is
    // empty, which removes a style sheet left from the dark one.
    for (const char* name : {"Button_View_3D", "Button_View_MoveSpeaker", "Button_View_MoveVenue", "Button_View_MoveVertex"})
        if (auto* b = FPanel_Toolbar->findChild<QToolButton*>(QLatin1String(name))) b->setStyleSheet(pressed);
    FFrame_Main->Setup_Colors(BackgroundColor(), TextColor());
    FForm_DrawGL->Set_Color(bg, fg);
    FViewTabs->Setup_Colors(bg, fg);
    QPalette combo = FCombo_View_3D->palette();
    combo.setColor(QPalette::Button, bg);
    combo.setColor(QPalette::ButtonText, fg);
    FCombo_View_3D->setPalette(combo);
}

// Chooses between two lists that both live as long as the window. The reference is right for the
// scheme of the moment, so callers fetch it anew after a change instead of keeping it.
const TKPImageList& TForm_Main::ToolImages() const { return IsWhiteOnBlack ? *FImageList_WonB : *FImageList_BonW; }

void TForm_Main::Setup_ToolButtonImages()
{
    const TKPImageList& images = ToolImages();
    // The run button takes its picture from FContourRunImage and not from the stored pair.
    // Otherwise a change of scheme during a run would put the start picture back while the map is
    // still being calculated.
    for (const auto& [button, image] : FToolButtons)
        button->setIcon(PictureOf(images, button == FButton_ContourRun ? FContourRunImage : image));
    FButton_ContourStop->setIcon(PictureOf(images, MainPic::ContourRunning));
    // Null until DoShow has created the Open button.
    if (FToolButton_OpenFile) FToolButton_OpenFile->Set_Images(&images, MainPic::OpenFile);
    if (QToolButton* lock = FViewTabs->Get_Button_Locking()) lock->setIconSize(QSize(20, 20));
    static const std::pair<TActionMainIDs, int32_t> menuPictures[] = {
        {am_Project_Save, MainPic::Save},
        {am_Project_Print, MainPic::Print},      {am_Edit_Edit, MainPic::Edit},
        {am_Edit_Duplicate, MainPic::Duplicate}, {am_Edit_Delete, MainPic::Delete},
        {am_Edit_Rename, MainPic::Rename},       {am_Speakers_Add, MainPic::AddSpeaker},
        {am_Speakers_PosForm, MainPic::Positions}, {am_Speakers_Groups, MainPic::Groups},
        {am_Venue_Form, MainPic::VenueForm},     {am_VenueContour_Dialog, MainPic::ContourForm},
        {am_VenueContour_Start, MainPic::ContourRun}, {am_View_ZoomIn, MainPic::ZoomIn},
        {am_View_ZoomOut, MainPic::ZoomOut},     {am_View_ZoomReset, MainPic::ZoomReset},
        {am_View_DrawViewType_3D, MainPic::View3D}, {am_View_DrawViewType_MoveSpeaker, MainPic::MoveSpeaker},
        {am_View_DrawViewType_MoveVenue, MainPic::MoveVenue},
        {am_View_DrawViewType_MoveVertex, MainPic::MoveVertex}, {am_Help_Context, MainPic::Help}};
    // menus stay light in both schemes: their pictures are the black-on-white ones
    if (FActions)
        for (const auto& [id, pic] : menuPictures) FActions->Action(id)->setIcon(PictureOf(*FImageList_BonW, pic));
}

void TForm_Main::Setup_Logos()
{
    // the map's progress takes the logo's place while it runs
    if (!FProgressStatus->isHidden()) return;
    // the logo gives way where the tool bar's commands need its room
    int need = FPanel_Toolbar->layout()->minimumSize().width();
    QLabel* logo = IsWhiteOnBlack ? FImage_Orva_wb : FImage_Orva_bw;
    // A layout leaves hidden widgets out of its minimum size, so the logo's width is added only
    // when neither logo shows. With a minimum of 900, a logo of 120 and a spacing of 1, the need
    // is 1021, and a bar of 1000 keeps the logo hidden. Without this step the logo would be shown
    // for fitting, then be counted, no longer fit and vanish at the next resize.
    if (FImage_Orva_wb->isHidden() && FImage_Orva_bw->isHidden())
        need += logo->sizeHint().width() + FPanel_Toolbar->layout()->spacing();
    const bool fits = need <= FPanel_Toolbar->width();
    FImage_Orva_wb->setVisible(fits && IsWhiteOnBlack);
    FImage_Orva_bw->setVisible(fits && !IsWhiteOnBlack);
}

// The index is remembered as well as shown, so that Setup_ToolButtonImages can restore the right
// picture later.
void TForm_Main::Set_ContourRunImage(int32_t aIndex)
{
    FContourRunImage = aIndex;
    FButton_ContourRun->setIcon(PictureOf(ToolImages(), aIndex));
}

// ================================================================ messages

bool TForm_Main::HandleWinMessage(TWinMessageEvent& m)
{
    // An installed handler sees each message first and decides alone about it; DefaultWndProc then
    // runs only if that handler calls it.
    if (FWndProc) return FWndProc(m);
    return DefaultWndProc(m);
}

bool TForm_Main::DefaultWndProc(TWinMessageEvent& m)
{
    switch (m.Msg()) {
    case WM_Filer::StartupDone:
        StartupDone();
        return true;
    case KPMsg_ContourProgress:
        // The stage has a meaning below zero (the run is starting), so it is brought back through
        // signed types.
        Show_ContourProgress(static_cast<int32_t>(static_cast<intptr_t>(m.WParam())), static_cast<int32_t>(m.LParam()));
        return true;
    case KPMsg_StoreView:
        // The view is stored first, then the combo is matched to the camera. An lParam of 1 also
        // marks the project as modified, while the combo's own message sends 0.
        FViewTabs->Store_CurrentView();
        Show_CameraPreset();   // a drag or a key may have turned the camera
        if (m.LParam() == 1) MainFiler().SetModified();
        return true;
    case KPMsg_Redraw:
        FForm_DrawGL->Draw(false);
        return true;
    case MainMsg_MoveModesMouse: {
        // Each half is cast to a signed 16-bit value, because positions can be negative on a
        // screen left of or above the main one. For example 0x00C80064 gives x = 100 and y = 200,
        // and a low half of 0xFFFB gives x = -5 rather than 65531.
        const auto packed = static_cast<uint32_t>(m.LParam());
        const QPoint p(static_cast<int16_t>(packed & 0xFFFF), static_cast<int16_t>(packed >> 16));
        FForm_DrawGL->External_MouseMove_MoveModes(p);
        return true;
    }
    default: return TForm_MainBase::HandleWinMessage(m);
    }
}

// A stage above 0 is the number shown in the label, a stage below 0 shows the starting text, and 0
// ends the display. NewProject also calls this with 0 to bring the tool bar to its resting state.
void TForm_Main::Show_ContourProgress(int32_t aStage, int32_t aPercent)
{
    if (aStage != 0) {
        // Percentages outside the range are limited, so 130 shows as 100 and -1 as 0, both here
        // and in the system's progress display below.
        FProgressStatus->setValue(std::clamp(aPercent, 0, 100));
        FProgressStatus->show();
        FWinProgressBar->SetProgress(static_cast<uint64_t>(std::clamp(aPercent, 0, 100)));
        FWinProgressBar->SetIsVisible(true);
        FLabel_Calc_Stage->setText(aStage > 0 ? Format(ResStr(MainFormStr::SCalcStage), {aStage})
                                              : ResStr(MainFormStr::SCalcStarting));
        FLabel_Calc_Stage->show();
        FButton_ContourStop->show();
        // the progress takes the place of the unit and the logo
        FLabel_Units->hide();
        FImage_Orva_bw->hide();
        FImage_Orva_wb->hide();
        Set_ContourRunImage(MainPic::ContourRunning);
    } else {
        FProgressStatus->setValue(0);
        FProgressStatus->hide();
        FWinProgressBar->SetIsVisible(false);
        FLabel_Calc_Stage->hide();
        FButton_ContourStop->hide();
        FLabel_Units->show();
        // Works only after the progress bar has been hidden, since Setup_Logos returns at once
        // while the bar shows. The unit label is shown before it too, so that its width counts
        // when the room for the logo is measured.
        Setup_Logos();
        Set_ContourRunImage(MainPic::ContourRun);
        if (FWindows) FWindows->VenueContours_ProcessingStopped();
        // The end shows at once, before the 3D view draws what the run left,
        // which may take long (a window with an OpenGL view puts a repaint
        // off to its next frame, and the legend the map brings resizes the
        // view: the view is not to be drawn with this).
        FPanel_Toolbar->repaint();
        // With a null receiver the pending update requests of all widgets are delivered now; other
        // kinds of posted events keep waiting in the queue.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        // a failed or stopped run leaves no map: nor its legend
        Update_MapLegend();
    }
    // repaint draws at once instead of waiting for the event loop, so the progress shows even when
    // further work follows directly.
    FProgressStatus->repaint();
    FLabel_Calc_Stage->repaint();
    FButton_ContourRun->repaint();
}

void TForm_Main::ContourCalc_Ready(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels)
{
    // Reached through the callback set in Setup_Program. The view takes the new ranges and levels
    // first, then the labels, and the legend panel is updated last.
    FForm_DrawGL->ContourCalc_Ready(aRE, aContourLevels);
    FForm_DrawGL->ContourCalc_SetLabels(FMain.Get_ContourParam());
    Update_MapLegend();
}

void TForm_Main::Update_MapLegend()
{
    // while a run writes the values, the legend of the map before stays
    if (IsCalculating) return;
    // The legend panel follows the values held by the venue, not the way the last run ended, so
    // loading a project, clearing the levels and stopping a run can all end in this one method.
    const bool hasMap = FMain.Get_Venue().Has_ContourValues();
    if (!hasMap) FForm_DrawGL->LevelLegend_ClearAll();
    // without a map the 3D view takes the legend's room too
    FForm_DrawGL->Get_Panel_LevelLegend_Outer()->setVisible(hasMap);
    if (FWindows) FWindows->VenueContours().Show_Status();
}

void TForm_Main::StartupDone()
{
    if (FExe) FExe->Execute_Option_Author(true);
    if (AutoUpdatingFlag) {
        // The timer's Tag property counts the ticks spent waiting for an answer.
        FTimer_Updating->setProperty("Tag", 0);
        FTimer_Updating->start();
    } else {
        FTimer_Updating->stop();
    }
}

// ================================================================ update check

// Freeing a check that still waits returns at once: its destructor's stop
// request aborts the fetch.
void TForm_Main::Free_ThreadUpdating() { FThread_Updating.reset(); }

// Each tick takes one step: with no check under way it starts one, with a valid answer it shows
// the result and ends, and otherwise it counts the wait. A check that reports an error or takes
// too long is given up, and the timer stops.
void TForm_Main::Timer_Updating_Timer()
{
    // Ticks during a map run are skipped without being counted, so a long calculation does not use
    // up the waiting time.
    if (IsCalculating) return;
    try {
        if (!FThread_Updating) {
            const QString url = FMain.Read_UpdatingURL();
            // Without an address there is nothing to ask, so the timer stops until StartupDone
            // starts it again.
            if (url.isEmpty()) {
                FTimer_Updating->stop();
                return;
            }
            FThread_Updating = std::make_unique<TThread_Updating>();
            FThread_Updating->Set_Params(url);
            FThread_Updating->Start();
            FTimer_Updating->setProperty("Tag", 0);
        } else if (FThread_Updating->IsValid()) {
            // Stopped before the result is shown, so that no further tick can come upon the same
            // finished check in the meantime.
            FTimer_Updating->stop();
            ShowUpdateResult(*FThread_Updating);
            Free_ThreadUpdating();
        } else {
            // The count starts at 0, and each waiting tick up to a count of 10 raises it by one.
            // After 11 such ticks it stands at 11, and the twelfth gives up: 12 ticks of 5
            // seconds, about a minute after the start.
            const int32_t tag = FTimer_Updating->property("Tag").toInt();
            if (FThread_Updating->Get_ErrorMsgStr().isEmpty() && tag <= UpdateTimerMaxTicks) {
                FTimer_Updating->setProperty("Tag", tag + 1);
            } else {
                FTimer_Updating->stop();
                Free_ThreadUpdating();
            }
        }
    } catch (const Exception&) {
        // the check never bothers the user with its failures
        FTimer_Updating->stop();
        Free_ThreadUpdating();
    }
}

// ================================================================ settings

void TForm_Main::Settings_Read(TIniFile& aIni)
{
    // The scheme in force before reading is kept, so that colors, pictures and logos are set up
    // again only when the stored settings change it.
    const bool whiteOnBlack = IsWhiteOnBlack;
    // A guard whose destructor shows the desktop again. It works on every way out of the method,
    // so an exception while reading settings does not leave the window empty.
    struct TShowDesktop
    {
        QWidget* Desktop;
        ~TShowDesktop() { Desktop->show(); }
    } showDesktop{FPanel_Desktop};
    ReadProgramSettings(aIni);
    ReadIniAutoUpdating(&aIni);
    if (FActions) FActions->LoadPrgIniFile(aIni);
    FMain.LoadPrgIniFile(aIni);
    // Comes after the settings have been read, since the label shows the length unit in force at
    // the time of the call.
    Setup_Label_Units();
    Restore_Placement(aIni);
    FMain.Setup_Database();
    Setup_ImageLists();
    Setup_SpeakerListbox();
    if (whiteOnBlack != IsWhiteOnBlack) {
        Setup_Colors();
        Setup_ToolButtonImages();
        Setup_Logos();
    }
}

void TForm_Main::Restore_Placement(TIniFile& aIni)
{
    // the place the window had when the program last closed, on a screen
    // it still fits on; the first start takes the fixed place
    TIntRect stored;
    bool maximized = false;
    QRect r = MainFormRect;
    // The stored right and bottom lie one past the last pixel, while a QRect built from two points
    // includes its corner, hence the -1. A stored span from 100 to 1143 gives a last column of
    // 1142 and a width of 1043. Settings_Write adds the 1 back.
    if (ReadMainWindowRect(aIni, stored, maximized)) r = QRect(QPoint(stored.Left, stored.Top), QPoint(stored.Right - 1, stored.Bottom - 1));
    // The center decides which screen counts. It lies on none when, for example, the monitor used
    // last time is no longer connected; the primary screen is taken then.
    const QScreen* screen = QGuiApplication::screenAt(r.center());
    if (screen == nullptr) screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        const QRect avail = screen->availableGeometry();
        // The size is limited first, because otherwise the upper limit in the clamps could fall
        // below the lower one, which std::clamp does not allow. On a screen with columns 0 to 1919
        // a window 1043 wide can start at 877 at most, so a stored left of 2500 becomes 877.
        r.setSize(r.size().boundedTo(avail.size()));
        r.moveLeft(std::clamp(r.left(), avail.left(), avail.right() + 1 - r.width()));
        r.moveTop(std::clamp(r.top(), avail.top(), avail.bottom() + 1 - r.height()));
    }
    setGeometry(r);
    // Maximized only after the normal rectangle has been set, so that leaving the maximized state
    // returns to that rectangle.
    if (maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TForm_Main::Settings_Write(TIniFile& aIni)
{
    // Takes the bounds of the normal state, with the maximized state stored beside them. Writing
    // the maximized size instead would lose the place to return to.
    const QRect r = GetFormNormalBounds(this);
    WriteMainWindowRect(aIni, TIntRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}, isMaximized());
    WriteProgramSettings(aIni);
}

// ================================================================ the project file

void TForm_Main::Project_StreamWriter(TWStreamer& S) { Write_Section(S, false); }

// Differs from the project writer in taking the maps along even when the switch for saving them is
// off.
void TForm_Main::Project_SnapshotWriter(TWStreamer& S) { Write_Section(S, true); }

// The order of the parts is the file format: Project_StreamReader reads them in the same sequence,
// so a new part needs a higher section version and a matching test there.
void TForm_Main::Write_Section(TWStreamer& S, bool aWithMaps)
{
    TWaitCursor wait;
    // The camera of the moment is put into the current view first, otherwise the views written
    // below would hold an older one.
    FViewTabs->Store_CurrentView();
    S.WriteBegin(MainFormSectionVersion);
    FMain.StreamWriter(S, aWithMaps || (FActions && FActions->Action(am_VenueContour_Saving)->isChecked()));
    FForm_DrawGL->StreamWriter(S);
    FViews->StreamWriter(S);
    S.WriteType(FFrame_Main->Get_SpeakerListShowType());
    // The switch itself is written, not whether maps were included: a snapshot taken with the
    // switch off contains maps and still records false.
    S.WriteBoolean(FActions && FActions->Action(am_VenueContour_Saving)->isChecked());
    S.WriteEnd();
}

void TForm_Main::Project_StreamReader(TWStreamer& S, const TFileVersionRec& /*aFileVersion*/)
{
    TWaitCursor wait;
    // Starts from the type in use, which is therefore kept for files that do not contain one.
    TKPSpeakerListShowTypes listType = FFrame_Main->Get_SpeakerListShowType();
    const int32_t version = S.ReadBegin(MainFormSectionVersion);
    // Sections below version 10 go as a whole to a separate reader of FMain and hold no state for
    // the 3D view or the tabs here. Project_AfterLoad uses the flag again to mark such a project
    // as modified after loading, while others start as unmodified.
    FFileIsLynsoft = version < 10;
    if (FFileIsLynsoft) {
        FMain.StreamReader_LynSoft2(S, version);
    } else {
        FMain.StreamReader(S);
        FForm_DrawGL->StreamReader(S);
        // The parts came in steps: from 20 on the named views and the list type, from 22 on the
        // switch for saving maps. A section of version 21 therefore leaves FLoadedContoursSaving
        // at -1, and Project_AfterLoad decides by whether the venue has map values.
        if (version >= 20) {
            FViews->StreamReader(S);
            S.ReadEnum(listType, slst_Dev + 1, 21);
            if (version >= 22) {
                bool saving = false;
                S.ReadBoolean(saving, 22);
                FLoadedContoursSaving = saving ? 1 : 0;
            }
        }
    }
    S.ReadEnd();
    FFrame_Main->Set_SpeakerListShowType(listType);
}

void TForm_Main::Reset_ToolWindows()
{
    if (!FWindows) return;
    FWindows->SpeakerPositions_NewProject();
    FWindows->SpeakerGroups_NewProject();
    FWindows->VenuePlanes_NewProject();
    FWindows->VenueContours().hide();
    FWindows->VenueContours_Clear();
}

// Everything that shows or refers to the old project is reset before FMain.NewProject replaces its
// contents, so this order should be kept.
void TForm_Main::Project_BeforeLoad()
{
    TWaitCursor wait;
    Clear_UndoLists();
    FFrame_Main->BeforeLoadProject();
    FForm_DrawGL->NewProject();
    Reset_ToolWindows();
    FMain.NewProject();
    FViewTabs->Clear_Views();
    // Noted before the file can change the unit; Project_AfterLoad compares it to decide whether
    // to tell the user.
    FUnitsCaptionBefore = FLabel_Units->text();
    // -1 stands for a file that says nothing about the switch; the reader replaces it with 0 or 1.
    FLoadedContoursSaving = -1;
    TForm_MainBase::Project_BeforeLoad();
}

void TForm_Main::Project_AfterOpenDefault() { FMain.Get_Annot().ReadPrgIniFile_Author(); }

void TForm_Main::Project_AfterLoad()
{
    TWaitCursor wait;
    bool unitsChanged = false;
    FIsInternal = true;
    try {
        TForm_MainBase::Project_AfterLoad();
        // The document completes itself first, then the 3D view and the views. Only then are the
        // draw elements rebuilt and the frame and tool windows filled from the finished project.
        FMain.AfterLoadProject();
        FForm_DrawGL->AfterLoadProject();
        FViews->AfterLoadProject();
        DrawGL_Rebuild();
        FFrame_Main->AfterLoadProject();
        if (FWindows) {
            FWindows->SpeakerPositions_Set_Systems(FMain.Get_Systems());
            FWindows->SpeakerGroups_Set_Groups(FMain.Get_Systems());
            TList items, groups;
            const TKPVenue& venue = FMain.Get_Venue();
            for (int32_t i = 0; i < venue.Get_VenueItems().Count(); ++i) items.Add(venue.Get_VenueItems().Get(i));
            for (int32_t i = 0; i < venue.Get_VenueGroups().Count(); ++i) groups.Add(venue.Get_VenueGroups().Get(i));
            FWindows->VenuePlanes_Set_VenueItems(0, items, groups);
        }
        FMain.EquipmentList_Update();
        DrawGL_Enable_View();
        unitsChanged = FUnitsCaptionBefore.compare(LengthUnitName(false), Qt::CaseInsensitive) != 0;
        Setup_Label_Units();
        FViewTabs->Setup_ViewTabs();
        // the maps saved with the project are saved again with it; an older
        // file that holds maps was saved with the switch on
        if (FActions)
            FActions->Action(am_VenueContour_Saving)
                ->setChecked(FLoadedContoursSaving >= 0 ? FLoadedContoursSaving == 1 : FMain.Get_Venue().Has_ContourValues());
        if (FWindows) FWindows->VenueContours().Take_ProjectEdgeLength();
        Update_MapLegend();
    } catch (...) {
        // The flag is cleared before the exception goes on; left set, it would make the view combo
        // ignore the user from then on.
        FIsInternal = false;
        throw;
    }
    FIsInternal = false;
    // after the framework's own reset (the project is still being loaded now)
    if (FFileIsLynsoft)
        PostMessage(this, WM_Filer::Modified, 0, 0);
    else
        PostProjectUnmodified();
    // The message waits until the flag is cleared and the modified state has been posted, so the
    // window is back in its normal state while the user reads it.
    if (unitsChanged) MsgDlgInfoFmt(ResStr(MainFormStr::SUnitsChanged), {LengthUnitName(false)});
}

// Follows the same order as Project_BeforeLoad, the parts before the document, then puts the
// controls in their starting state: first camera, map saving off, tabs reset and no progress
// shown.
void TForm_Main::NewProject()
{
    TWaitCursor wait;
    Clear_UndoLists();
    FFrame_Main->NewProject();
    FForm_DrawGL->NewProject();
    Reset_ToolWindows();
    FMain.NewProject();
    if (FExe) FExe->NewProject();
    TForm_MainBase::NewProject();
    FIsInternal = true;
    FCombo_View_3D->setCurrentIndex(0);
    FCombo_View_3D->setEnabled(true);
    Setup_Label_Units();
    if (FActions) FActions->Action(am_VenueContour_Saving)->setChecked(false);
    FViewTabs->Reset_Views();
    FViewTabs->Update_ViewLocking(-1);
    if (FActions) {
        TKPAction state;
        Enable_View_Locking(&state);
    }
    Show_ContourProgress(0, 0);
    Update_MapLegend();
    PostProjectUnmodified();
    FIsInternal = false;
}

bool TForm_Main::Enable_New() { return !IsCalculating; }
bool TForm_Main::Enable_Print() { return !IsCalculating; }
bool TForm_Main::Enable_Exit() { return !IsCalculating; }
QString TForm_Main::Get_PrincipalVersionStr() { return ResStr(MainFormStr::SPrincipalVersion); }
QString TForm_Main::Get_PrincipalVersionStrOld() { return ResStr(MainFormStr::SPrincipalVersion); }
QString TForm_Main::Get_DefaultExt() { return ResStr(MainFormStr::SDefaultExt); }

bool TForm_Main::IsForeignProjectFile(const QString& aFileName)
{
    // Compares the part after the last dot without regard to case.
    return QFileInfo(aFileName).suffix().compare(ResStr(MainFormStr::SCompanionExt), Qt::CaseInsensitive) == 0;
}

QString TForm_Main::Get_FilterStr(int32_t aKind)
{
    // Kind 3 is used for opening and kind 4 for saving; other kinds get an empty filter.
    if (aKind == 3) return ResStr(MainFormStr::SOpenFilter);
    if (aKind == 4) return ResStr(MainFormStr::SSaveFilter);
    return QString();
}

QString TForm_Main::Get_DefaultFilename()
{
    if (!LoadDefaultFile) return QString();
    return GetExeFolder() + ResStr(IsImperialUnits() ? MainFormStr::SDefaultProjectImp : MainFormStr::SDefaultProject);
}

// False means that the user declined and the save should not go ahead. Save As takes over the
// current user's author data without asking. A plain save asks only when the project carries
// another author, and a yes replaces that author's data with the current user's.
bool TForm_Main::OnFileSaveBefore(bool aIsSaveAs)
{
    TKPAnnot& annot = FMain.Get_Annot();
    if (aIsSaveAs) {
        annot.ReadPrgIniFile_Author();
        return true;
    }
    if (annot.IsAuthorSelf()) return true;
    QString company, author;
    Read_PrgAuthor(company, author);
    if (!MsgDlgConfirmFmt(ResStr(MainFormStr::SOtherAuthor),
                          {annot.FAuthorStr, annot.FCompanyStr, author, company}))
        return false;
    annot.ReadPrgIniFile_Author();
    return true;
}

// ================================================================ the command object's window

TKPEquipmentRecords& TForm_Main::EquipmentRecords() const { return FFrame_Main->EquipmentRecords(); }

TKPPrototype* TForm_Main::Get_SelPrototypeFromListbox(bool* aListHasFocus) const
{
    // The pointer is optional: null means that the caller does not need to know whether the list
    // has the focus.
    if (!aListHasFocus) return FFrame_Main->Get_SelPrototypeFromListbox();
    return FFrame_Main->Get_SelPrototypeFromListbox(*aListHasFocus);
}

void TForm_Main::Setup_ImageLists()
{
    FFrame_Main->Setup_ImageLists(FImages->ImageList_SpeakerSeries, FImages->ImageList_Prototypes);
}

void TForm_Main::Setup_SpeakerListbox() { FFrame_Main->Setup_SpeakerListbox(); }
bool TForm_Main::Can_Edit_Copy() const { return FFrame_Main->Can_Edit_Copy(); }
void TForm_Main::Edit_Copy() { FFrame_Main->Edit_Copy(QFileInfo(Get_ProjectFilename()).fileName()); }
void TForm_Main::Inspector_ShowSystem(TKPSystemBase& aSystem) { FFrame_Main->Inspector_ShowSystem(aSystem); }
void TForm_Main::Inspector_ShowSelection() { FFrame_Main->Inspector_ShowSelection(); }
void TForm_Main::Inspector_Editors_Reset() { FFrame_Main->Inspector_Editors_Reset(); }
void TForm_Main::Inspector_Editors_Enable(bool aEnable) { FFrame_Main->Inspector_Editors_Enable(aEnable); }
void TForm_Main::Inspector_Editors_UpdateGroups() { FFrame_Main->Inspector_Editors_UpdateGroups(FMain.Get_SpeakerGroups()); }
void TForm_Main::LevelLegend_Clear()
{
    FForm_DrawGL->LevelLegend_Clear();
    Update_MapLegend();
}
void TForm_Main::DrawGL(bool aUpdateLabels) { FForm_DrawGL->Draw(aUpdateLabels); }

// Collects the draw elements of the whole document anew and calculates the coverage before
// drawing. Changes that leave the set of elements alone need only DrawGL.
void TForm_Main::DrawGL_Rebuild()
{
    TList elements;
    FMain.Get_DrawElements(elements);
    FForm_DrawGL->Setup_DrawElements(&elements);
    FMain.CalcCoverage_All();
    FForm_DrawGL->Draw(true);
}

void TForm_Main::DrawGL_Remove_Element(TKPDrawElement* aElement) { FForm_DrawGL->Remove_Element(aElement); }
void TForm_Main::DrawGL_NewProject() { FForm_DrawGL->Setup_DrawElements(nullptr); }

// Called by the document for items about to go. Their draw elements are taken out of the 3D view
// now, so it does not keep pointers to them; objects that are not a TKPSimBaseItem are passed
// over.
void TForm_Main::Document_ItemsRemoving(const TList& aItems)
{
    if (!FForm_DrawGL) return;
    for (TObject* o : aItems)
        if (auto* item = dynamic_cast<TKPSimBaseItem*>(o)) DrawGL_Remove_Element(item->Get_DrawElement());
}

void TForm_Main::Document_ProjectReplacing()
{
    if (FForm_DrawGL) DrawGL_NewProject();
}
TKPShowSet TForm_Main::DrawGL_Get_ShowSet() const { return FForm_DrawGL->Get_ShowSet(); }
void TForm_Main::DrawGL_Set_ShowSet(TKPShowSet aShowSet) { FForm_DrawGL->Set_ShowSet(aShowSet); }

// The camera combo is usable only in the plain 3D mode and with the GL control enabled. Whatever
// changes one of the two has to call this afterwards, as DrawGL_Set_DrawViewType and
// Set_DrawGLEnabled do.
void TForm_Main::DrawGL_Enable_View()
{
    FCombo_View_3D->setEnabled(FForm_DrawGL->Get_DrawViewType() == dvt_3D &&
                               FForm_DrawGL->Get_DrawGLControl()->isEnabled());
}

TKPDrawViewTypes TForm_Main::DrawGL_Get_DrawViewType() const { return FForm_DrawGL->Get_DrawViewType(); }

void TForm_Main::DrawGL_Set_DrawViewType(TKPDrawViewTypes aType)
{
    FForm_DrawGL->Set_DrawViewType(aType);
    DrawGL_Enable_View();
}

bool TForm_Main::Get_ViewLocking() const { return FViewTabs->Get_ViewLocking(); }
bool TForm_Main::View_CanDelete() const { return FViewTabs->View_CanDelete(); }

void TForm_Main::Execute_Venue_CopyAsPic()
{
    const bool whiteOnBlack = IsWhiteOnBlackActive;
    // The picture is drawn dark on light whatever the desktop shows. The former scheme is put back
    // afterwards, and the last Draw repaints the view in it.
    IsWhiteOnBlackActive = false;
    FForm_DrawGL->CopyToClipboard();
    IsWhiteOnBlackActive = whiteOnBlack;
    FForm_DrawGL->Draw(false);
}

void TForm_Main::Execute_Venue_SaveAsPic()
{
    const bool whiteOnBlack = IsWhiteOnBlackActive;
    IsWhiteOnBlackActive = false;
    FForm_DrawGL->SaveToFile();
    IsWhiteOnBlackActive = whiteOnBlack;
    FForm_DrawGL->Draw(false);
}

// A moved or turned speaker or changed electronics makes the calculated levels out of date, so the
// legend is cleared before drawing. A null system means that the change is not tied to a single
// one, and a change of place then rebuilds all elements.
void TForm_Main::Execute_WMKPGLDrawSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind)
{
    switch (aKind) {
    case pfc_Position:
    case pfc_Rotation:
        LevelLegend_Clear();
        if (aSystem == nullptr)
            DrawGL_Rebuild();
        else
            DrawGL(false);
        break;
    case pfc_Electronics:
        LevelLegend_Clear();
        DrawGL(false);
        break;
    default: break;
    }
}

// A change made in the groups window is passed on to the 3D view and the positions window, but not
// back to its sender. Name, color, selection and delay leave the map as it is; electronics clears
// it.
void TForm_Main::Execute_WMKPGroupFormChanged(TKPParamChangeTypes aKind)
{
    switch (aKind) {
    case pfc_Selection:
    case pfc_Name: DrawGL(true); break;
    case pfc_Color: DrawGL(false); break;
    case pfc_Electronics:
        LevelLegend_Clear();
        DrawGL(false);
        if (FWindows) FWindows->SpeakerPositions_ElectronicsChanged();
        break;
    case pfc_DelaySpec:
        if (FWindows) FWindows->SpeakerPositions_ElectronicsChanged();
        break;
    default: break;
    }
}

// The counterpart for the positions window, which informs the groups window instead. A selection
// with a system picks that one element in the 3D view, and without one the view is redrawn with
// its labels.
void TForm_Main::Execute_WMKPPosFormSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind,
                                                   intptr_t /*aLParam*/)
{
    switch (aKind) {
    case pfc_Selection:
        if (aSystem)
            FForm_DrawGL->Select_Element(aSystem->Get_MainDrawElement());
        else
            DrawGL(true);
        break;
    case pfc_Name: DrawGL(true); break;
    case pfc_Color: DrawGL(false); break;
    case pfc_Position:
    case pfc_Rotation:
        LevelLegend_Clear();
        DrawGL(true);
        break;
    case pfc_Electronics:
        LevelLegend_Clear();
        DrawGL(false);
        if (FWindows) FWindows->SpeakerGroups_ElectronicsChanged();
        break;
    case pfc_DelaySpec:
        if (FWindows) FWindows->SpeakerGroups_DelaySpecChanged();
        break;
    default: break;
    }
}

void TForm_Main::Set_Enabled(bool aEnabled) { setEnabled(aEnabled); }
void TForm_Main::Setup_Label_Units() { FLabel_Units->setText(LengthUnitName(false)); }

void TForm_Main::PrintForm(int32_t aBatch, int32_t aNumBatches, const std::vector<TKPPrintSystemForm*>& aForms)
{
    // A project without a file name of its own is printed under its plain title.
    const QString file = Get_ProjectFilename().isEmpty() ? Get_JustFilename() : Get_ProjectFilename();
    TForm_Print form(this);
    // Brought up to date before the form receives the equipment records.
    FMain.EquipmentList_Update();
    form.Set_Params(aBatch, aNumBatches, file, FMain.Get_Annot(), FMain.Get_EquipmentRecords(),
                    [this](QImage& aBitmap) { return FForm_DrawGL->DrawToBitmap(aBitmap); }, aForms);
    form.move(geometry().center() - form.rect().center());
    form.exec();
}

// ================================================================ the named views

TKPDrawViewRec TForm_Main::Get_DrawView() const { return FForm_DrawGL->Get_DrawView(); }
void TForm_Main::Set_DrawView(const TKPDrawViewRec& aRec)
{
    FForm_DrawGL->Set_DrawView(aRec);
    Show_CameraPreset();
}

void TForm_Main::Show_CameraPreset()
{
    // the combo names the camera shown; none when the view was turned by hand
    const bool wasInternal = FIsInternal;
    // The former value is put back at the end instead of false, because a caller may already have
    // set the flag for a longer stretch.
    FIsInternal = true;
    FCombo_View_3D->setCurrentIndex(FForm_DrawGL->Get_View().Get_CameraPreset());
    FIsInternal = wasInternal;
}

void TForm_Main::Set_DrawGLEnabled(bool aEnabled)
{
    FForm_DrawGL->Get_DrawGLControl()->setEnabled(aEnabled);
    DrawGL_Enable_View();
}

// The return value says that the question was handled; the answer itself is in Enabled. A null
// action is allowed.
bool TForm_Main::Enable_View_Locking(TKPAction* aAction)
{
    const bool enabled = FViewTabs->Enable_View_Locking();
    if (aAction) aAction->Enabled = enabled;
    return true;
}

bool TForm_Main::Execute_View_Locking() { return FViewTabs->Execute_View_Locking(); }
bool TForm_Main::Execute_View_NewView() { return FViewTabs->Execute_View_NewView(); }
bool TForm_Main::Execute_View_DelView() { return FViewTabs->Execute_View_DelView(); }
bool TForm_Main::Execute_View_RenameView() { return FViewTabs->Execute_View_RenameView(); }

bool TForm_Main::Enable_Speakers_List_ShowHide(TKPAction* aAction, bool aShow)
{
    // isHidden tells whether the panel itself was hidden, even while the whole window is not on
    // screen; isVisible would report it as gone then. Show is offered for a hidden panel and Hide
    // for a shown one.
    const bool shown = !FPanel_Props->isHidden();
    if (aAction) aAction->Enabled = aShow ? !shown : shown;
    return true;
}

bool TForm_Main::Execute_Speakers_List_ShowHide(bool aShow)
{
    FPanel_Props->setVisible(aShow);
    return true;
}

bool TForm_Main::Execute_DrawView_SetViewType(TKPDrawViewTypes aType)
{
    DrawGL_Set_DrawViewType(aType);
    return true;
}

bool TForm_Main::Execute_View_Zoom(TKPVenueViewTypes aType)
{
    FForm_DrawGL->Set_VenueViewType(aType);
    return true;
}

bool TForm_Main::Execute_DesktopColorSchema()
{
    // Both flags change first, because the setup calls that follow read the scheme from them.
    IsWhiteOnBlack = !IsWhiteOnBlack;
    IsWhiteOnBlackActive = IsWhiteOnBlack;
    Setup_Colors();
    Setup_ImageLists();
    FFrame_Main->Setup_SpeakerListbox();
    Setup_ToolButtonImages();
    Setup_Logos();
    update();
    FForm_DrawGL->Draw(false);
    return true;
}

// ================================================================ input

bool TForm_Main::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (FForm_DrawGL && aWatched == FForm_DrawGL->Get_DrawGLControl() && aEvent->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(aEvent);
        // Only the bare Delete key is caught and turned into a message; with Ctrl or Shift it goes
        // on to the view. Returning true keeps the control from handling the key as well.
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            PostMessage(this, KPMsg_DeleteKey, 0, 0);
            return true;
        }
    }
    // The bar's width decides whether a logo fits, so this is tested at each resize. The event is
    // then passed on as usual.
    if (aWatched == FPanel_Toolbar && aEvent->type() == QEvent::Resize) Setup_Logos();
    if (aWatched == FProgressStatus && aEvent->type() == QEvent::MouseButtonDblClick) {
        PostMessage(this, KPMsg_ContourDialog, 0, 0);
        return true;
    }
    return TForm_MainBase::eventFilter(aWatched, aEvent);
}

void TForm_Main::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TForm_Main::dropEvent(QDropEvent* e)
{
    // Addresses that are not local files are left out, so the list can be empty when it is handed
    // on. Ctrl or Shift held at the drop asks for the files to be added.
    QStringList files;
    for (const QUrl& url : e->mimeData()->urls())
        if (url.isLocalFile()) files.append(url.toLocalFile());
    e->acceptProposedAction();
    const bool add = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (FExe) FExe->Execute_DropFiles(files, add);
}

void TForm_Main::Stop_Calculation() { FMain.Execute_VenueContour_StopAndWait(); }

void TForm_Main::closeEvent(QCloseEvent* e)
{
    // The framework part decides first. If the closing is refused, the method returns and a
    // running map or update check goes on undisturbed.
    TForm_MainBase::closeEvent(e);
    if (!e->isAccepted()) return;
    // the map threads read the project: it ends before the project goes
    Stop_Calculation();
    // an update check still waiting for its answer ends with the window (at
    // once: a stop request aborts its fetch)
    FTimer_Updating->stop();
    Free_ThreadUpdating();
}
