/*
 * Lets the user place, move, select and delete sound pressure points on a side-view graph and
 * shows a spectrum for them beside it. Position in FSPPoints is the link between the parts: point
 * i belongs to curve i of the spectrum graph, and a mean curve, if there is one, follows the last
 * point. Mouse events reach the panel through an event filter; selecting and dragging repaint only
 * the overlay layer, while Calc_SP_AllPoints refills the curves once positions are final.
 * Make_SpectrumGraph must run before Make_SpectrumLegend, and both before Place_PlotColumns. The
 * free functions at the end assemble, print and store these parts.
 */
#include "KP_LynSPPoints_Panel.h"

#include "EditorsWidgets_ResStr.h"
#include "KP_SPPoint_Form.h"
#include "KP_SideViewRange_Form.h"

#include "Editors_ResStr.h"
#include "HW_Utils.h"
#include "KP_PositionLimits.h"
#include "KP_Print_Utils.h"
#include "KP_SideView_Contour.h"
#include "KP_Utils.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/SysColors.h"
#include "W_ProcsForms.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "WI_Dialogs.h"
#include "XG_CurveDataGraph.h"
#include "XG_CurveDataListGraph.h"
#include "XG_Curves_LegendTree.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Graph_Curves.h"
#include "XG_Picture_Utils.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// A see-through child that covers its parent. Mouse events pass through it to the widget below,
// and the missing system background leaves that widget's picture visible around whatever aOnPaint
// draws.
TLynPaintLayer::TLynPaintLayer(QWidget* aParent, std::function<void(QPainter&)> aOnPaint)
    : QWidget(aParent), FOnPaint(std::move(aOnPaint))
{
    setObjectName(QStringLiteral("Layer_SPPoints"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(aParent->rect());
    aParent->installEventFilter(this);
}

// A child outside a layout does not follow its parent's size, so the parent's resize events are
// watched. The event is passed on, and the parent still handles it itself.
bool TLynPaintLayer::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == parent() && aEvent->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(aWatched, aEvent);
}

void TLynPaintLayer::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    if (FOnPaint) FOnPaint(p);
}

namespace {

/// A graph of a side-view page: the layout of the small graphs of the
/// editors, its texts in the page's own font and size.
void EmbeddedGraphStyle(TWGraph_Base& aGraph, const QWidget* aWindow)
{
    // InitGraphLayoutStyle resets the legend formats, units included. The units are therefore
    // collected first and put back into the new formats afterwards.
    TGraphStyle_Layout& style = aGraph.Get_LayoutStyle();
    const TGraphTypes type = aGraph.Get_GraphType();
    // the units the graph's axes were given stay: the layout brings only the decimals
    std::vector<TUnitTypes> units;
    for (TGraphAxisTypes axis : {gar_xAxis, gar_yAxis, gar_zLAxis, gar_zAxis}) {
        TGraphLegendFormatRec format;
        style.Get_LegendFormat(type, axis, format);
        units.push_back(format.DeciUnits.U);
    }
    InitGraphLayoutStyle(style, type);
    // Counts through the saved units, so this loop must visit the axes in the same order as the
    // one that filled them.
    size_t k = 0;
    for (TGraphAxisTypes axis : {gar_xAxis, gar_yAxis, gar_zLAxis, gar_zAxis}) {
        TGraphLegendFormatRec format;
        style.Get_LegendFormat(type, axis, format);
        format.DeciUnits.U = units[k++];
        style.Set_LegendFormat(type, axis, format);
    }
    // the graph takes its frame, not a picture of a fixed shape inside it
    style.FGrid.SizingType = gsz_Window;
    // QFontInfo reports the font really in use, which can differ from the one requested. The lower
    // limit of 6 also covers a font sized in pixels, for which the point size may not be a usable
    // number.
    const QFontInfo font(aWindow->font());
    style.FFont.Name = font.family();
    style.FFont.Size = std::max(6, font.pointSize());
}

/// The pop-up menu of a legend tree: "&Copy curve" puts the curves chosen
/// in the tree on the curve clipboard, from where they paste into any
/// curve graph.
void LegendCurvesMenu(TWGTreeview* aTree)
{
    auto* menu = new QMenu(aTree);
    menu->setObjectName(QStringLiteral("PopupMenu_Curves"));
    QAction* copy = menu->addAction(ResStr(EditorStr::SCopyCurve));
    copy->setObjectName(QStringLiteral("Action_CopyCurve"));
    // The graph is asked for when the entry is clicked, so the menu may be made before the tree
    // has one; without a graph the entry does nothing.
    QObject::connect(copy, &QAction::triggered, aTree, [aTree] {
        if (TWGraph_Curves* graph = aTree->Get_Graph()) graph->Execute_CurvesCopyCut(false);
    });
    aTree->Set_PopupMenu(menu);
}

// The colours repeat after six points: index 6 gives 6 % 6 = 0, the first red again. Draw_SPPoints
// falls back on them when there is no spectrum graph to supply a curve colour.
QColor SPPointColor(size_t aIndex)
{
    static const QColor colors[] = {QColor(0xD0, 0x20, 0x20), QColor(0x20, 0x60, 0xD0), QColor(0x10, 0x90, 0x30),
                                    QColor(0xC0, 0x70, 0x00), QColor(0x80, 0x30, 0xB0), QColor(0x00, 0x90, 0x90)};
    return colors[aIndex % std::size(colors)];
}

} // namespace

TLynSPPointsPanel::TLynSPPointsPanel(QWidget* aPage, TLynSideView_Contour* aSideView,
                                     TWGraph_BaseWidget* aSideViewWindow, std::function<const TKPSystemBase*()> aSystem,
                                     std::function<TList*()> aCuts)
    : QObject(aPage), FPage(aPage), FSideView(aSideView), FSideViewWindow(aSideViewWindow),
      FSystem(std::move(aSystem)), FCuts(std::move(aCuts))
{
    // The panel sees the window's events before the window does, so it can keep clicks on a point
    // from reaching the graph.
    FSideViewWindow->installEventFilter(this);
    // the points are painted on a layer of their own: moving them repaints
    // only that layer over the graph's picture
    FSPPointsLayer = new TLynPaintLayer(FSideViewWindow, [this](QPainter& aCanvas) { Draw_SPPoints(aCanvas); });
    // With this policy a right click arrives as a signal, and the panel's own menu opens in place
    // of any menu of the widget.
    FSideViewWindow->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FSideViewWindow, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& aAt) { Exec_SideViewMenu(aAt); });
}

void TLynSPPointsPanel::Make_SpectrumGraph(QWidget* aParent)
{
    // The pointer is taken before the graph is moved into its widget, which owns it from then on.
    // FGraph_Spectrum is valid only as long as FSpectrumWindow lives.
    auto spectrum = std::make_unique<TWGraph_Curves>();
    FGraph_Spectrum = spectrum.get();
    FGraph_Spectrum->FOnSetModified = [](void*) {};   // a view of the working system, no part of the project
    FSpectrumWindow = new TWGraph_BaseWidget(std::move(spectrum), aParent);
    FSpectrumWindow->setObjectName(QStringLiteral("Graph_Spectrum"));
    FSpectrumWindow->setMinimumSize(150, 140);
    EmbeddedGraphStyle(*FGraph_Spectrum, FSpectrumWindow);
    // its title says what the levels are: "Sound pressure" with the unit
    FGraph_Spectrum->Get_LayoutStyle().FGrid.ShowBodeType = false;
    FGraph_Spectrum->Set_LegendStr(gar_zLAxis, ResStr(EditorStr::SSPPointGraphTitle));
    FGraph_Spectrum->FShowOnlyLegends = true;
    // a curve chosen in the spectrum graph's tree selects its point
    FGraph_Spectrum->FOnSelChangedCurves = [this](void*) {
        // SelSPPointsToCurves raises FIsInternal while it sets the curves one by one. Without this
        // test, a notification from the first curve would copy the still outdated state of the
        // others back into the points.
        if (FIsInternal) return;
        TCurveDataListGraph* list = FGraph_Spectrum->Get_zLCurveDataList();
        // Stops at the shorter of the two lists: the mean curve has no point, and points may not
        // have curves yet.
        for (size_t i = 0; i < FSPPoints.size() && int32_t(i) < list->Get_NumCurves(); ++i)
            FSPPoints[i].Selected = FGraph_Spectrum->Get_CurveSelected(list->Get_Curve(int32_t(i)));
        FSPPointsLayer->update();
    };
}

void TLynSPPointsPanel::Make_SpectrumLegend(QWidget* aParent)
{
    // the points' legend tree shows and hides their curves
    Legend_SPPoint = new TWGTreeview(aParent);
    Legend_SPPoint->setObjectName(QStringLiteral("Legend_SPPoint"));
    Legend_SPPoint->SetShowCheckboxes(true);
    // Takes FGraph_Spectrum as it is now, so Make_SpectrumGraph must already have run.
    Legend_SPPoint->Set_Graph(FGraph_Spectrum);
    LegendCurvesMenu(Legend_SPPoint);
    Combo_SPPType = new QComboBox(aParent);
    Combo_SPPType->setObjectName(QStringLiteral("Combo_SPPType"));
    {
        TChoiceItems types;
        FillSPPTypeCombo(types);
        for (int32_t i = 0; i < types.Count(); ++i) Combo_SPPType->addItem(types.Text(i), types.Object(i));
    }
    // Connected after the items are in, because the first addItem already changes the current
    // index and would start a calculation.
    connect(Combo_SPPType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FIsInternal) return;
        // The choice is read from the item's data, not from its row, so the rows may be reordered
        // freely.
        FSPPointsType = static_cast<TLynSPPointsTypes>(Combo_SPPType->currentData().toInt());
        Calc_SP_AllPoints();
    });
}

void TLynSPPointsPanel::Place_PlotColumns(QHBoxLayout* aPlots, QWidget* aLevelWindow, QWidget* aLevelLegend)
{
    auto* level = new QVBoxLayout;
    level->addWidget(aLevelWindow, 1);
    if (aLevelLegend != nullptr) {
        aLevelLegend->setFixedHeight(56);
        level->addWidget(aLevelLegend);
    }
    // Stretches of 3 and 2 give the level graph three fifths of the spare width while the spectrum
    // is shown.
    aPlots->addLayout(level, 3);
    auto* spectrum = new QVBoxLayout;
    spectrum->addWidget(FSpectrumWindow, 1);
    spectrum->addWidget(Combo_SPPType);
    Legend_SPPoint->setFixedHeight(36);
    spectrum->addWidget(Legend_SPPoint);
    aPlots->addLayout(spectrum, 2);
    FPlotsLayout = aPlots;
    // The spectrum column was added last, so its index is the count less one. Set_ShowSPPoints
    // uses it to change the stretch, so nothing may be inserted before this column later.
    FPlotsColumn = aPlots->count() - 1;
    for (QWidget* w : {static_cast<QWidget*>(FSpectrumWindow), static_cast<QWidget*>(Combo_SPPType),
                       static_cast<QWidget*>(Legend_SPPoint)})
        w->setVisible(FShowSPPoints);
    // A stretch of 0 is needed as well as hiding the widgets; otherwise the empty column would
    // still claim its share of the width.
    FPlotsLayout->setStretch(FPlotsColumn, FShowSPPoints ? 2 : 0);
}

QHBoxLayout* TLynSPPointsPanel::Make_ButtonBar(QWidget* aParent)
{
    auto* bar = new QHBoxLayout;
    auto* buttonNew = new QPushButton(ResStr(EditorsWidgetsStr::SNewMicrophoneDots), aParent);
    buttonNew->setObjectName(QStringLiteral("Button_NewSPP"));
    auto* buttonEdit = new QPushButton(ResStr(EditorsWidgetsStr::SEditMicrophone), aParent);
    buttonEdit->setObjectName(QStringLiteral("Button_EditSPP"));
    auto* buttonDelete = new QPushButton(ResStr(EditorsWidgetsStr::SDeleteMicrophone), aParent);
    buttonDelete->setObjectName(QStringLiteral("Button_DeleteSPP"));
    for (QPushButton* b : {buttonNew, buttonEdit, buttonDelete}) {
        // In a dialog, push buttons are auto-default, and Enter typed in another field could press
        // one of them.
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addStretch(1);
    connect(buttonNew, &QPushButton::clicked, this, [this] { Execute_SPPointNew(); });
    connect(buttonEdit, &QPushButton::clicked, this, [this] { Execute_SPPointEdit(); });
    connect(buttonDelete, &QPushButton::clicked, this, [this] { Execute_SPPointDelete(); });
    // The bar is not in any layout yet; the caller has to add it.
    return bar;
}

// Builds the menu anew at each right click, so its check marks show the present state and nothing
// has to be kept in step between calls.
void TLynSPPointsPanel::Exec_SideViewMenu(const QPoint& aAt)
{
    QMenu menu(FPage);
    // The group is exclusive, which makes the two entries behave like radio buttons. Clicking the
    // one already checked still triggers it, and that is how "show" can also mean "new
    // microphone".
    auto* group = new QActionGroup(&menu);
    QAction* show = menu.addAction(ResStr(EditorsWidgetsStr::SShowSpectrum), this, [this] {
        // shown already: a new microphone
        if (FShowSPPoints) Execute_SPPointNew();
        else Set_ShowSPPoints(true);
    });
    QAction* hide = menu.addAction(ResStr(EditorsWidgetsStr::SHideSpectrum), this, [this] { Set_ShowSPPoints(false); });
    for (QAction* a : {show, hide}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    (FShowSPPoints ? show : hide)->setChecked(true);
    menu.addSeparator();
    menu.addAction(ResStr(EditorsWidgetsStr::SNewMicrophone), this, [this] { Execute_SPPointNew(); });
    menu.addAction(ResStr(EditorsWidgetsStr::SEditMicrophone), this, [this] { Execute_SPPointEdit(); });
    menu.addAction(ResStr(EditorsWidgetsStr::SDeleteMicrophone), this, [this] { Execute_SPPointDelete(); });
    menu.addSeparator();
    QAction* contour = menu.addAction(ResStr(EditorsWidgetsStr::SShowSPLContour));
    contour->setCheckable(true);
    // The state is copied before the connection is made, so opening the menu does not toggle the
    // box. Afterwards the entry works only through the box, and without a box it changes nothing.
    if (Check_ShowContour != nullptr) {
        contour->setChecked(Check_ShowContour->isChecked());
        connect(contour, &QAction::toggled, Check_ShowContour, &QCheckBox::setChecked);
    }
    menu.addAction(ResStr(EditorsWidgetsStr::SUpdatePlot), this, [this] {
        FSideView->Execute_UpdateContour(false);
        FSideViewWindow->update();
        FSPPointsLayer->update();
    });
    menu.addAction(ResStr(EditorsWidgetsStr::SAutoRange), this, [this] { Execute_AutoRange(); });
    // A page can give this entry its own wording in FRangeMenuText; if that is empty, the general
    // text is used.
    menu.addAction(FRangeMenuText.isEmpty() ? ResStr(EditorStr::SEditRange) : FRangeMenuText, this,
                   [this] { Execute_RangeForm(); });
    menu.addAction(ResStr(EditorsWidgetsStr::SCopyAsPicture), this, [this] {
        // as it is seen, with the microphones of their layer, as a JPEG picture
        CopyGraphImageToClipboardAsJpeg(FSideViewWindow->grab().toImage());
    });
    menu.exec(FSideViewWindow->mapToGlobal(aAt));
}

void TLynSPPointsPanel::Update_Layer() { FSPPointsLayer->update(); }

void TLynSPPointsPanel::Set_ShowSPPoints(bool aValue)
{
    FShowSPPoints = aValue;
    for (QWidget* w : {static_cast<QWidget*>(FSpectrumWindow), static_cast<QWidget*>(Combo_SPPType),
                       static_cast<QWidget*>(Legend_SPPoint)})
        w->setVisible(aValue);
    // hidden, the spectrum's column gives its room to the level graph
    if (FPlotsLayout != nullptr) FPlotsLayout->setStretch(FPlotsColumn, aValue ? 2 : 0);
    // Spectra may have been left alone while hidden, as Convert_Units does, so showing the points
    // refills them. With no points there is nothing to calculate.
    if (aValue && !FSPPoints.empty()) Calc_SP_AllPoints();
    FSPPointsLayer->update();
}

void TLynSPPointsPanel::Draw_SPPoints(QPainter& aCanvas) const
{
    if (!FShowSPPoints) return;
    // each with its curve's symbol and colour; filled with the colour when
    // selected, else with the graph's own background
    const QColor background = ColorToQColor(FSideView->Get_BkGroundColor(gbk_GraphRect).C);
    constexpr int32_t penWidth = 1;
    // Runs from the last point to the first, so point 0, where Create_NewPoint puts the newest, is
    // painted on top. The decrement inside the test keeps the unsigned index from wrapping: three
    // points give 2, 1, 0, and an empty list gives no pass.
    for (size_t i = FSPPoints.size(); i-- > 0;) {
        const TLynSPPoint& p = FSPPoints[i];
        TCurveColorRec style{cst_circle, 0};
        if (FGraph_Spectrum != nullptr) style = FGraph_Spectrum->Get_CurveColor(int32_t(i));
        const QColor c = FGraph_Spectrum != nullptr ? ColorToQColor(style.C) : SPPointColor(i);
        aCanvas.setPen(QPen(c, penWidth, Qt::SolidLine));
        aCanvas.setBrush(p.Selected ? c : background);
        // a style without a symbol for the curve still shows the point
        DrawCurveSymbol(aCanvas, style.Symbol == cst_none ? cst_circle : style.Symbol,
                        FSideView->SideToPixel(p.Pos), std::max(penWidth + 3, 4));
    }
    aCanvas.setBrush(Qt::NoBrush);
    // the read-out of the first selected point, in the data area's upper right corner
    const auto sel = std::find_if(FSPPoints.begin(), FSPPoints.end(), [](const TLynSPPoint& p) { return p.Selected; });
    if (sel == FSPPoints.end()) return;
    // The smallest x with the largest y is the upper left corner, as pixels count downwards. The
    // rectangle is normalized in case an axis runs the other way, then drawn in by 4 pixels at the
    // sides and 2 at top and bottom to keep the text off the frame.
    const QPoint topLeft = FSideView->SideToPixel({FSideView->Get_xRange().min, FSideView->Get_yRange().max});
    const QPoint bottomRight = FSideView->SideToPixel({FSideView->Get_xRange().max, FSideView->Get_yRange().min});
    const QRect area = QRect(topLeft, bottomRight).normalized().adjusted(4, 2, -4, -2);
    aCanvas.setPen(Qt::black);
    aCanvas.drawText(area, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine,
                     SPPointReadoutStr(ResStr(EditorsWidgetsStr::SSP), sel->Pos));
}

// Refills the spectrum graph from the current points, type and cuts, then carries the selection
// over to the curves. The system is fetched through the callback at each call; if there is none,
// the curves stay as they were.
void TLynSPPointsPanel::Calc_SP_AllPoints()
{
    const TKPSystemBase* system = FSystem();
    if (system == nullptr) return;
    Fill_SPPointsGraph(*FGraph_Spectrum, system, FSPPoints, FCuts(), FIsForSubBase, FSPPointsType);
    SelSPPointsToCurves();
}

void TLynSPPointsPanel::SelSPPointsToCurves()
{
    // The old value is put back at the end instead of false, because Apply_Points can reach this
    // method with the flag already up and still needs it afterwards.
    const bool keep = FIsInternal;
    FIsInternal = true;
    TCurveDataListGraph* curves = FGraph_Spectrum->Get_zLCurveDataList();
    // Curves past the last point, such as the mean curve, are deselected.
    for (int32_t i = 0; i < curves->Get_NumCurves(); ++i)
        FGraph_Spectrum->Set_CurveSelected(curves->Get_Curve(i),
                                           size_t(i) < FSPPoints.size() && FSPPoints[size_t(i)].Selected);
    FIsInternal = keep;
    FGraph_Spectrum->Invalidate();
}

// The new point becomes the only selected one and goes to the front, so each older point moves up
// by one index and with it to another curve. That makes the recalculation necessary for all of
// them, not just for the new one.
void TLynSPPointsPanel::Create_NewPoint(const T2Vector& aPos)
{
    if (!FShowSPPoints) Set_ShowSPPoints(true);
    for (TLynSPPoint& p : FSPPoints) p.Selected = false;
    TLynSPPoint p;
    p.Pos = aPos;
    p.Selected = true;
    FSPPoints.insert(FSPPoints.begin(), p);
    Calc_SP_AllPoints();
    FSPPointsLayer->update();
}

void TLynSPPointsPanel::Execute_SPPointNew()
{
    // Done before the dialog opens, so the points stay visible even if the user cancels.
    if (!FShowSPPoints) Set_ShowSPPoints(true);
    const TMinMaxRec X = FSideView->Get_xRange(), Y = FSideView->Get_yRange();
    TForm_SPPoint dlg(FPage);
    // Keeps the proposed position to three decimals: a range from 0 to 12.3457 has its middle at
    // 6.17285, and the dialog starts with 6.173.
    auto round3 = [](double v) { return std::round(v * 1000) / 1000; };
    const T2Vector centre{round3((X.min + X.max) / 2), round3((Y.min + Y.max) / 2)};
    dlg.SetParam(centre);
    const auto limits = SideViewPointLimits(X, Y, centre);
    dlg.Set_Limits(limits[0], limits[1]);
    if (dlg.exec() != QDialog::Accepted) return;
    Create_NewPoint(dlg.GetParam());
}

void TLynSPPointsPanel::Execute_SPPointEdit()
{
    // With several points selected, only the one with the lowest index is edited, the same one
    // whose values Draw_SPPoints writes in the corner.
    auto it = std::find_if(FSPPoints.begin(), FSPPoints.end(), [](const TLynSPPoint& p) { return p.Selected; });
    if (it == FSPPoints.end()) return;
    TForm_SPPoint dlg(FPage);
    dlg.SetParam(it->Pos);
    const auto limits = SideViewPointLimits(FSideView->Get_xRange(), FSideView->Get_yRange(), it->Pos);
    dlg.Set_Limits(limits[0], limits[1]);
    if (dlg.exec() != QDialog::Accepted) return;
    it->Pos = dlg.GetParam();
    Calc_SP_AllPoints();
    FSPPointsLayer->update();
}

// Returns true only if points were really removed; with nothing selected the user is not asked at
// all, and a refusal leaves the list as it was.
bool TLynSPPointsPanel::Execute_SPPointDelete()
{
    const bool any = std::any_of(FSPPoints.begin(), FSPPoints.end(), [](const TLynSPPoint& p) { return p.Selected; });
    if (!any) return false;
    // held Ctrl deletes without asking
    if (!ConfirmDelete(ResStr(EditorStr::SDeleteSPPoints))) return false;
    std::erase_if(FSPPoints, [](const TLynSPPoint& p) { return p.Selected; });
    Calc_SP_AllPoints();
    FSPPointsLayer->update();
    return true;
}

void TLynSPPointsPanel::StreamWriter_Points(TWStreamer& S) const
{
    // The order and types written here must match StreamReader_Points item by item. The selection
    // is not stored.
    S.WriteBegin(3);
    S.WriteType(FSPPointsType);
    S.WriteInt(int32_t(FSPPoints.size()));
    TCurveDataListGraph* curves = FGraph_Spectrum->Get_zLCurveDataList();
    for (size_t i = 0; i < FSPPoints.size(); ++i) {
        S.WriteType(spp_Point);
        S.WriteBegin(1);
        S.WriteZahl(FSPPoints[i].Pos.x);
        S.WriteZahl(FSPPoints[i].Pos.y);
        S.WriteBoolean(FSPPoints[i].Enabled);
        // Points and curves can differ in number, and a point without a curve gets the ID 0, so
        // that every record has the same fields.
        S.WriteID(int32_t(i) < curves->Get_NumCurves() ? curves->Get_Curve(int32_t(i))->Get_ID() : 0);
        S.WriteEnd();
    }
    // The mean curve comes right after the points' curves: with three points, at indices 0 to 2,
    // it is curve 3. Without a mean curve, 0 keeps its place in the block.
    const int32_t meanIndex = int32_t(FSPPoints.size());
    S.WriteID(NeedsSPPMeanCurve(meanIndex) && meanIndex < curves->Get_NumCurves()
                  ? curves->Get_Curve(meanIndex)->Get_ID()
                  : 0);
    S.WriteEnd();
}

// Static, and it fills only a local result: if the stream turns out to be damaged and an exception
// is thrown, the points of a panel are untouched. Apply_Points takes the result over in a second
// step.
TLynSPPointsPanel::TStoredPoints TLynSPPointsPanel::StreamReader_Points(TWStreamer& S)
{
    TStoredPoints stored;
    S.ReadBegin(3);
    S.ReadType(stored.Display);
    int32_t n = 0;
    S.ReadInt(n);
    // The count is tested before the loop relies on it; 0 to 10000 is accepted. The size check
    // that follows counts 33 bytes a point, so 10 points stand for 330.
    if (n < 0 || n > 10000) throw EKTSystem(1008);
    // a point takes its kind, its block's tag, two doubles, a Boolean and an ID
    S.CheckReadCount(n, 4 + 4 + 8 + 8 + 1 + 8);
    for (int32_t i = 0; i < n; ++i) {
        TLynSPPointTypes kind = spp_Point;
        S.ReadType(kind);
        S.ReadBegin(1);
        TLynSPPoint p;
        S.ReadZahl(p.Pos.x);
        S.ReadZahl(p.Pos.y);
        S.ReadBoolean(p.Enabled);
        // The curve's ID is read only to move past it, since the curves are calculated afresh from
        // the points.
        int64_t id = 0;
        S.ReadID(id);
        S.ReadEnd();
        // NaN or an infinite coordinate would spoil each later conversion to pixels, so such a
        // block is refused as a whole.
        if (!std::isfinite(p.Pos.x) || !std::isfinite(p.Pos.y)) throw EKTSystem(1008);
        stored.Points.push_back(p);
    }
    int64_t meanId = 0;
    S.ReadID(meanId);
    S.ReadEnd();
    return stored;
}

// Points and type are in place before Set_ShowSPPoints, which starts the calculation if the points
// are shown. FIsInternal keeps the combo's change from starting another one.
void TLynSPPointsPanel::Apply_Points(TStoredPoints aStored, bool aShowPoints)
{
    const bool keep = FIsInternal;
    FIsInternal = true;
    FSPPoints = std::move(aStored.Points);
    // the sixth-octave bars of older states show as third-octave bars
    FSPPointsType = aStored.Display > hwsp_Oct3Bars ? hwsp_Oct3Bars : aStored.Display;
    // findData gives -1 for a type the combo does not offer; the first entry is chosen then
    // instead of an empty combo.
    Combo_SPPType->setCurrentIndex(std::max(Combo_SPPType->findData(int(FSPPointsType)), 0));
    Set_ShowSPPoints(aShowPoints);
    FIsInternal = keep;
}

void TLynSPPointsPanel::Convert_Units(TKPUnitTypes aToUnits, TKPUnitTypes aFromUnits)
{
    // Positions are plain numbers in the current length unit, so each coordinate is converted in
    // place. While the points are hidden the spectra are not recalculated; Set_ShowSPPoints does
    // that when they are shown.
    for (TLynSPPoint& p : FSPPoints) {
        ConvertLengthUnits(aToUnits, aFromUnits, p.Pos.x);
        ConvertLengthUnits(aToUnits, aFromUnits, p.Pos.y);
    }
    // the spectra at the points' new numbers
    if (FShowSPPoints) Recalc();
}

void TLynSPPointsPanel::Execute_RangeForm()
{
    TForm_SideViewRange dlg(FPage);
    // Runs on each change while the dialog is still open, so the page follows at once. FUserRange
    // notes whether the range was typed in or found automatically; other kinds of change leave it
    // alone.
    dlg.Set_Param(FSideView, [this](TSideViewRangeChange aChange) {
        if (aChange == TSideViewRangeChange::Typed) FUserRange = true;
        if (aChange == TSideViewRangeChange::Auto) FUserRange = false;
        if (Check_ShowContour != nullptr) {
            // the dialog has set the contour already
            const QSignalBlocker block(Check_ShowContour);
            Check_ShowContour->setChecked(FSideView->Get_ShowContour());
        }
        FSPPointsLayer->update();
    });
    dlg.exec();
    // Stored after the dialog closes, however it was closed, because its changes have already been
    // applied to the graph.
    FSideView->Store_yLin_xLin();
}

void TLynSPPointsPanel::Execute_AutoRange()
{
    // Gives up a range typed in by the user. The dimensions are set before the contour is
    // calculated, so that the contour belongs to the new range, and the ratio is stored last.
    FUserRange = false;
    FSideView->Calc_Dimensions(true);
    FSideView->Calc_SPContour(true);
    FSideView->Store_yLin_xLin();
    FSideViewWindow->update();
    FSPPointsLayer->update();
}

bool TLynSPPointsPanel::SelectOnFocusRect(const QRect& aRect)
{
    if (!FShowSPPoints) return false;
    std::vector<QPoint> pixels;
    // The pixel list runs parallel to FSPPoints, entry i for point i, so no point may be skipped
    // when it is filled.
    for (const TLynSPPoint& p : FSPPoints) pixels.push_back(FSideView->SideToPixel(p.Pos));
    const bool changed = SelectSPPointsInRect(FSPPoints, pixels, aRect);
    if (changed) {
        FSPPointsLayer->update();
        SelSPPointsToCurves();
    }
    return changed;
}

void TLynSPPointsPanel::Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                                              int32_t aLineHeight, QPainter& aCanvas)
{
    PrintGraphPicture(*FGraph_Spectrum, {dxp_Marker}, aGraphRect, aVoff, aCanvas);
    PrintCurveLegends(aLegRect, aLineHeight, aCanvas, *FGraph_Spectrum);
}

// Two gestures span several events: a press on a point starts a drag (FDragging), a press beside
// the points starts a rectangle (FRectSelecting). Returning true keeps the event from the graph;
// leaving the switch by break lets the graph handle it too, as for a press on an empty place.
bool TLynSPPointsPanel::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched != FSideViewWindow) return QObject::eventFilter(aWatched, aEvent);
    switch (aEvent->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        if (e->button() != Qt::LeftButton) break;
        // While the points are hidden the list stays empty, so there is nothing to hit and the
        // press counts as one on an empty place.
        std::vector<QPoint> pixels;
        if (FShowSPPoints)
            for (const TLynSPPoint& p : FSPPoints) pixels.push_back(FSideView->SideToPixel(p.Pos));
        const QPoint at = e->position().toPoint();
        const int32_t hit = GetClickedSPPoint(pixels, at);
        const bool add = (e->modifiers() & Qt::ShiftModifier) != 0;
        if (hit < 0) {
            // Shift keeps the present selection; a plain press on an empty place clears it, on the
            // curves too.
            if (!add) {
                for (TLynSPPoint& p : FSPPoints) p.Selected = false;
                FSPPointsLayer->update();
                SelSPPointsToCurves();
            }
            // a drag from here spans a rectangle that selects the points in it
            FRectSelecting = true;
            FRectStart = at;
            break;
        }
        TLynSPPoint& p = FSPPoints[size_t(hit)];
        // Shift switches only the point that was hit. A plain press on a selected point keeps the
        // whole selection, so a group can be dragged: with points 0 and 2 selected, pressing 2
        // keeps both, while pressing 1 leaves only 1 selected.
        if (add) {
            p.Selected = !p.Selected;
        } else if (!p.Selected) {
            for (TLynSPPoint& q : FSPPoints) q.Selected = false;
            p.Selected = true;
        }
        SelSPPointsToCurves();
        // a drag moves the selected points
        FDragging = p.Selected;
        FDragMoved = false;
        FDragStart = at;
        // Remembers where every point was at the press, selected or not, so that its indices match
        // those of FSPPoints.
        FDragFrom.clear();
        for (const TLynSPPoint& q : FSPPoints) FDragFrom.push_back(q.Pos);
        FSPPointsLayer->update();
        return true;
    }
    case QEvent::MouseMove: {
        if (!FDragging) break;
        auto* e = static_cast<QMouseEvent*>(aEvent);
        // The shift is taken from the press to the present place and added to the starting
        // positions, not to the last ones, so rounding does not add up and the point keeps its
        // distance to the pointer. Pressed at (10, 2) and now at (12, 3), a point from (10.1, 2.1)
        // stands at (12.1, 3.1).
        const T2Vector a = FSideView->PixelToSide(FDragStart), b = FSideView->PixelToSide(e->position().toPoint());
        for (size_t i = 0; i < FSPPoints.size() && i < FDragFrom.size(); ++i)
            if (FSPPoints[i].Selected) FSPPoints[i].Pos = {FDragFrom[i].x + b.x - a.x, FDragFrom[i].y + b.y - a.y};
        // Tells a drag from a mere click, so that the release recalculates only if something
        // moved.
        FDragMoved = true;
        // only the points move while dragging: the spectra follow on release
        FSPPointsLayer->update();
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(aEvent);
        if (e->button() != Qt::LeftButton) break;
        // A release still follows the double click; with the flag down it cannot select by
        // rectangle.
        FRectSelecting = false;
        std::vector<QPoint> pixels;
        if (FShowSPPoints)
            for (const TLynSPPoint& p : FSPPoints) pixels.push_back(FSideView->SideToPixel(p.Pos));
        const int32_t hit = GetClickedSPPoint(pixels, e->position().toPoint());
        if (hit >= 0) {
            // Execute_SPPointEdit takes the first selected point, so the one that was hit must be
            // the only one selected.
            for (size_t i = 0; i < FSPPoints.size(); ++i) FSPPoints[i].Selected = int32_t(i) == hit;
            FSPPointsLayer->update();
            Execute_SPPointEdit();
        } else if ((e->modifiers() & Qt::ControlModifier) != 0) {
            Execute_RangeForm();
        } else {
            Execute_AutoRange();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (FRectSelecting) {
            FRectSelecting = false;
            const QPoint at = static_cast<QMouseEvent*>(aEvent)->position().toPoint();
            // Small jitters still count as a click. The two distances are added: a move by (1, 1)
            // gives 2 and selects nothing, (2, 1) gives 3 and selects.
            if ((at - FRectStart).manhattanLength() > 2) SelectOnFocusRect(QRect(FRectStart, at));
            break;
        }
        if (!FDragging) break;
        FDragging = false;
        if (FDragMoved) Calc_SP_AllPoints();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(aWatched, aEvent);
}

TLynSideViewParts LynSideViewParts(QWidget* aPage, QWidget* aParent, QBoxLayout* aLayout, int aMinHeight,
                                   std::function<TKPSystemBase*()> aSystem, TList* aCuts)
{
    TLynSideViewParts parts{};
    // Graph and panel share the same list through this pointer, so aCuts must outlive both of
    // them. Later changes to the list are seen without any further call.
    const auto cuts = [aCuts]() -> TList* { return aCuts; };
    auto graph = std::make_unique<TLynSideView_Contour>(aSystem, cuts);
    // The plain pointers in parts own nothing: the graph belongs to its window, the window and the
    // box to aParent, and the panel to aPage.
    parts.SideView = graph.get();
    parts.Window = new TWGraph_BaseWidget(std::move(graph), aParent);
    parts.Window->setObjectName(QStringLiteral("SideView"));
    parts.Window->setMinimumSize(320, aMinHeight);
    EmbeddedGraphStyle(*parts.SideView, parts.Window);
    aLayout->addWidget(parts.Window, 1);
    parts.Points = new TLynSPPointsPanel(aPage, parts.SideView, parts.Window, aSystem, cuts);
    aLayout->addLayout(parts.Points->Make_ButtonBar(aParent));
    parts.ShowContour = new QCheckBox(ResStr(EditorsWidgetsStr::SShowSPLContour), aParent);
    parts.ShowContour->setObjectName(QStringLiteral("Check_ShowContour"));
    // From here on the side view's menu and the range dialog keep their contour setting in step
    // with this box.
    parts.Points->Set_ShowContourBox(parts.ShowContour);
    aLayout->addWidget(parts.ShowContour);
    return parts;
}

// Creates the level graph and has aPoints create the spectrum graph and its legend inside the same
// panel. The calls on aPoints keep the order it needs: graph, legend, then placing.
TLynLevelPlot LynLevelPlot(QWidget* aParent, const QString& aName, int aMinHeight, TLynSPPointsPanel& aPoints)
{
    TLynLevelPlot plot{};
    plot.Panel = new QGroupBox(PressurePlotCaption(AirAbs), aParent);
    plot.Panel->setObjectName(aName);
    plot.Layout = new QVBoxLayout(plot.Panel);
    auto curves = std::make_unique<TWGraph_Curves>();
    plot.Graph = curves.get();
    plot.Graph->FOnSetModified = [](void*) {};
    plot.Window = new TWGraph_BaseWidget(std::move(curves), plot.Panel);
    plot.Window->setObjectName(QStringLiteral("Graph_SP"));
    plot.Window->setMinimumSize(200, aMinHeight);
    EmbeddedGraphStyle(*plot.Graph, plot.Window);
    aPoints.Make_SpectrumGraph(plot.Panel);
    plot.Legend = new TWGTreeview(plot.Panel);
    plot.Legend->setObjectName(QStringLiteral("Legend_SP"));
    plot.Legend->Set_Graph(plot.Graph);
    LegendCurvesMenu(plot.Legend);
    aPoints.Make_SpectrumLegend(plot.Panel);
    plot.Graph->FShowOnlyLegends = true;
    // Returned without being added to plot.Layout, so the caller must place it, and can put other
    // widgets above or below.
    plot.Plots = new QHBoxLayout;
    aPoints.Place_PlotColumns(plot.Plots, plot.Window, plot.Legend);
    return plot;
}

void PrintSideViewWithPoints(TLynSideView_Contour& aSideView, const TLynSPPointsPanel& aPoints,
                             const TIntRect& aGraphRect, int32_t aVoff, QPainter& aCanvas)
{
    // On screen the points lie on a layer of their own and are not in the graph's picture, so they
    // are painted over it here. While they are hidden, Draw_SPPoints adds nothing.
    PrintGraphPicture(aSideView, {}, aGraphRect, aVoff, aCanvas, [&aPoints](QPainter& p) { aPoints.Draw_SPPoints(p); });
}

void PrintLevelGraph(TWGraph_Curves& aGraph, const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                     int32_t aLineHeight, QPainter& aCanvas)
{
    PrintGraphPicture(aGraph, {dxp_Marker}, aGraphRect, aVoff, aCanvas);
    PrintCurveLegends(aLegRect, aLineHeight, aCanvas, aGraph);
}

QComboBox* LynSPTypeCombo(QWidget* aParent, bool aOnlyBands)
{
    auto* combo = new QComboBox(aParent);
    combo->setObjectName(QStringLiteral("Combo_SPType"));
    TChoiceItems types;
    FillSPTypeCombo(types, aOnlyBands);
    // Each item carries its type as data, so a caller should read currentData and not the row.
    for (int32_t i = 0; i < types.Count(); ++i) combo->addItem(types.Text(i), types.Object(i));
    return combo;
}

void StreamWriter_SideViewBlock(TWStreamer& S, TLynSideView_Contour& aSideView, TWGraph_Curves& aLevelGraph,
                                TLynSPPointsPanel& aPoints)
{
    // StreamReader_SideViewBlock reads these items in the same order. Anything new belongs at the
    // end under a higher version, with a version test in the reader, or older states can no longer
    // be read.
    S.WriteBegin(3);
    aSideView.StreamWriter(S);
    aLevelGraph.StreamWriter(S);
    aPoints.Get_Graph_Spectrum()->StreamWriter(S);
    S.WriteBegin(1);
    S.WriteType(aSideView.Get_SPType());
    S.WriteEnd();
    aPoints.StreamWriter_Points(S);
    S.WriteBoolean(aPoints.ShowSPPoints());
    S.WriteZahl(aSideView.Get_yLin_xLin());
    S.WriteEnd();
}

TLynStoredSideView StreamReader_SideViewBlock(TWStreamer& S, TLynSPTypes aLevel)
{
    TLynStoredSideView stored;
    // The version found in the stream decides below which of the last items are present.
    const int32_t v = S.ReadBegin(3);
    {
        // The three graphs are read into temporary objects and dropped; this only brings the
        // stream to the settings behind them. The open windows are not touched, and the caller
        // applies the returned values itself.
        TWGraph_Contour sideView;
        sideView.FOnSetModified = [](void*) {};
        sideView.StreamReader(S, true);
    }
    // Twice, for the level graph and then the spectrum graph, as they were written.
    for (int k = 0; k < 2; ++k) {
        TWGraph_Curves graph;
        graph.FOnSetModified = [](void*) {};
        graph.StreamReader(S, true);
    }
    S.ReadBegin(1);
    stored.Level = aLevel;
    S.ReadType(stored.Level);
    S.ReadEnd();
    stored.Points = TLynSPPointsPanel::StreamReader_Points(S);
    // A version 2 block holds the flag but no ratio, a version 1 block neither; the values then
    // stay as TLynStoredSideView sets them. Whether read or preset, the ratio passes through
    // SideViewStoredRatio.
    if (v >= 2) S.ReadBoolean(stored.ShowPoints);
    if (v >= 3) S.ReadZahl(stored.yLin_xLin);
    stored.yLin_xLin = SideViewStoredRatio(stored.yLin_xLin);
    S.ReadEnd();
    return stored;
}
