/*
 * Shows an array from the side over cuts through the venue, with a level graph and microphone
 * points beside it. Set_System only stores the pointers and aligns the controls;
 * Update_Calculation does the work, first filling FCutList and then redrawing the view, the curves
 * and the points that depend on it. Changing the quantity reuses the cuts already found.
 * FIsInternal marks changes made by code, so that the control handlers do not calculate. The
 * stream methods must read and write their blocks in the same order.
 */
#include "KP_ColumnSideView_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_LynSPPoints_Panel.h"

#include "KP_DrawGL_ArrayBase.h"
#include "KP_Print_Utils.h"
#include "KP_SideView_Contour.h"
#include "KP_System_Base.h"
#include "KP_Venue.h"
#include "KP_VenueItemBase.h"
#include "Platform/ChoiceItems.h"
#include "W_Stream.h"
#include "XG_Graph_BaseWidget.h"
#include "XG_Curves_LegendTree.h"
#include "XG_Graph_Curves.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

TColumnSideView::TColumnSideView(QWidget* aParent) : QGroupBox(ResStr(EditorsWidgetsStr::SSideViewHeading), aParent)
{
    setObjectName(QStringLiteral("Panel_SideViewFrame"));
    auto* rl = new QVBoxLayout(this);
    // The system is fetched through a lambda because FSystem is still null here and may be
    // exchanged later by Set_System. The view likewise gets the address of FCutList, which is
    // refilled in place.
    const TLynSideViewParts view =
        LynSideViewParts(this, this, rl, 250, [this]() -> TKPSystemBase* { return FSystem; }, &FCutList);
    FSideView = view.SideView;
    FSideView->Set_SPType(sp_MIF);
    FSideViewWindow = view.Window;
    FPoints = view.Points;
    Check_ShowContour = view.ShowContour;
    connect(Check_ShowContour, &QCheckBox::toggled, this, [this](bool aOn) {
        // The flag reaches the view on each toggle, but the contour is calculated only when the
        // user made the change.
        FSideView->Set_ShowContour(aOn);
        if (!FIsInternal) FSideView->Execute_UpdateContour(false);
    });
    const TLynLevelPlot level = LynLevelPlot(this, QStringLiteral("Panel_SideViewSP"), 140, *FPoints);
    QGroupBox* plotPanel = level.Panel;
    QVBoxLayout* pl = level.Layout;
    FGraph_SP = level.Graph;
    Legend_SP = level.Legend;
    FPlotWindow = level.Window;
    FPlotWindow->installEventFilter(this);
    FPoints->Get_SpectrumWindow()->installEventFilter(this);
    pl->addLayout(level.Plots, 1);
    Combo_SPType = LynSPTypeCombo(plotPanel, false);
    // findData returns -1 for a missing entry, and max turns that into the first row. The handler
    // is connected further down, so this choice does not trigger it.
    Combo_SPType->setCurrentIndex(std::max(Combo_SPType->findData(int(sp_MIF)), 0));
    pl->addWidget(Combo_SPType, 0, Qt::AlignLeft);
    rl->addWidget(plotPanel, 1);
    connect(Combo_SPType, &QComboBox::currentIndexChanged, this, [this](int) {
        if (FIsInternal) return;
        FSideView->Set_SPType(static_cast<TLynSPTypes>(Combo_SPType->currentData().toInt()));
        if (FSystem == nullptr) return; // nothing to plot before the editor has its system
        Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
        FSideView->Calc_SPContour(false);
    });
}

TColumnSideView::~TColumnSideView() = default;

bool TColumnSideView::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // Both graph windows share this filter, and the window that was hit decides which graph is
    // reset. The static cast holds because only those two widgets pass the test.
    if (FAutoRangeOnDoubleClick && aEvent->type() == QEvent::MouseButtonDblClick &&
        (aWatched == FPlotWindow || aWatched == FPoints->Get_SpectrumWindow())) {
        auto* window = static_cast<TWGraph_BaseWidget*>(aWatched);
        auto* e = static_cast<QMouseEvent*>(aEvent);
        TWGraph_Curves* graph = window == FPlotWindow ? FGraph_SP : FPoints->Get_Graph_Spectrum();
        if (e->button() == Qt::LeftButton && PtInRectIncl(graph->Get_GraphRects().Graph, e->position().toPoint())) {
            // Only the x axis is named, so the y axis is not asked to change. Returning true keeps
            // the double click from the graph window itself.
            graph->UpdateGraph(TGraphAxisSet{gar_xAxis});
            window->update();
            return true;
        }
    }
    return QGroupBox::eventFilter(aWatched, aEvent);
}

void TColumnSideView::Set_System(TKPSystemBase* aSystem, TKPVenue* aVenue)
{
    FSystem = aSystem;
    FVenue = aVenue;
    // Setting the combo and the check box emits their change signals; the flag stops a calculation
    // here, which the owner requests through Update_Calculation.
    FIsInternal = true;
    Combo_SPType->setCurrentIndex(std::max(Combo_SPType->findData(int(FSideView->Get_SPType())), 0));
    Check_ShowContour->setChecked(FSideView->Get_ShowContour());
    FIsInternal = false;
}

void TColumnSideView::Calc_VerticalIntersections()
{
    // Both lists are emptied before the early returns, so a missing system, venue or draw element
    // leaves no cuts instead of those of the previous state.
    FCutList.Clear();
    FCuts.Clear();
    auto* draw = FSystem != nullptr ? dynamic_cast<TKPDrawGL_ArrayBase*>(FSystem->Get_DrawElement()) : nullptr;
    if (draw == nullptr || FVenue == nullptr) return;
    // The beam parameters are reset before the vectors are asked for; if no vertical vectors
    // result, the cut list stays empty.
    draw->Reset_RadBeamParams();
    T3Vector P0T, P0B, NVT, NVB;
    if (!draw->Get_RadVectorsVert(P0T, P0B, NVT, NVB)) return;
    Make_SideViewCuts(*FVenue, draw, P0T, P0B, NVT, NVB, FCuts, FCutList);
}

void TColumnSideView::Update_Calculation()
{
    if (FSystem == nullptr) return;
    Calc_VerticalIntersections();
    // The range is fitted anew only while the user has set none. The cuts must be ready by now,
    // since the level curves below read the same FCutList.
    FSideView->Execute_UpdateContour(!FPoints->Get_UserRange());
    Calc_SideViewLevelCurves(*FSystem, FSideView->Get_SPType(), &FCutList, *FGraph_SP);
    // the microphones hear the edited array
    FPoints->Recalc();
}

void TColumnSideView::StreamWriter(TWStreamer& S)
{
    FSideView->StreamWriter(S);
    FGraph_SP->StreamWriter(S);
    // Version 2 holds the quantity and two flags, and the spectrum graph and the points follow
    // outside the block. Any change of order here has to be repeated in StreamReader.
    S.WriteBegin(2);
    S.WriteType(FSideView->Get_SPType());
    S.WriteBoolean(FSideView->Get_ShowContour());
    S.WriteBoolean(FPoints->ShowSPPoints());
    S.WriteEnd();
    FPoints->Get_Graph_Spectrum()->StreamWriter(S);
    FPoints->StreamWriter_Points(S);
}

void TColumnSideView::StreamReader(TWStreamer& S)
{
    FSideView->StreamReader(S, true);
    // the side view's stream holds its iso grid
    FSideView->Set_yLin_xLin(FSideView->Get_yIsoGrid().yLin_xLin);
    FGraph_SP->StreamReader(S, true);
    const int32_t v = S.ReadBegin(2);
    TLynSPTypes t = sp_MIF;
    bool showContour = false, showPoints = false;
    S.ReadType(t);
    // A version 1 block ends after the quantity, so both flags stay false and no points are read.
    if (v >= 2) {
        S.ReadBoolean(showContour);
        S.ReadBoolean(showPoints);
    }
    S.ReadEnd();
    TLynSPPointsPanel::TStoredPoints stored;
    if (v >= 2) {
        // the spectra are calculated anew from the points: the stored graph
        // is read past
        TWGraph_Curves graph;
        // An empty callback is set before reading, so that filling this throwaway graph reports no
        // modification.
        graph.FOnSetModified = [](void*) {};
        graph.StreamReader(S, true);
        stored = TLynSPPointsPanel::StreamReader_Points(S);
    }
    // Controls are changed only once the whole stream has been read. For version 1 the stored
    // points are still empty, and applying them replaces whatever the panel held.
    FIsInternal = true;
    FSideView->Set_SPType(t);
    FSideView->Set_ShowContour(showContour);
    Check_ShowContour->setChecked(showContour);
    Combo_SPType->setCurrentIndex(std::max(Combo_SPType->findData(int(t)), 0));
    FPoints->Apply_Points(std::move(stored), showPoints);
    FIsInternal = false;
}

void TColumnSideView::Convert_Units(TKPUnitTypes aToUnits, TKPUnitTypes aFromUnits)
{
    FPoints->Convert_Units(aToUnits, aFromUnits);
}

bool TColumnSideView::ShowSPPoints() const { return FPoints->ShowSPPoints(); }

QString TColumnSideView::SPTypeStr() const { return Combo_SPType->currentText(); }

void TColumnSideView::Print_SideView(const TIntRect& aGraphRect, int32_t aVoff, QPainter& aCanvas)
{
    PrintSideViewWithPoints(*FSideView, *FPoints, aGraphRect, aVoff, aCanvas);
}

void TColumnSideView::Print_SideViewSP(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                                       int32_t aLineHeight, QPainter& aCanvas)
{
    PrintLevelGraph(*FGraph_SP, aGraphRect, aLegRect, aVoff, aLineHeight, aCanvas);
}

void TColumnSideView::Print_SideViewSPPoint(const TIntRect& aGraphRect, const TIntRect& aLegRect, int32_t aVoff,
                                            int32_t aLineHeight, QPainter& aCanvas)
{
    FPoints->Print_SideViewSPPoint(aGraphRect, aLegRect, aVoff, aLineHeight, aCanvas);
}

bool TForm_ColumnArrayAcouBase::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // The filter sees events of the picture only if the derived page has created Image_Config and
    // installed the filter on it.
    if (aWatched == Image_Config && aEvent->type() == QEvent::MouseButtonDblClick) {
        Execute_Config();
        return true;
    }
    return TForm_HelpBaseT<QWidget>::eventFilter(aWatched, aEvent);
}

void TForm_ColumnArrayAcouBase::DialogStreamWriter(TWStreamer& S)
{
    S.WriteBegin(1);
    // The side view's data is nested between begin and end, so the reader has to call StreamReader
    // at the same place.
    FSideViewPanel->StreamWriter(S);
    S.WriteEnd();
}

void TForm_ColumnArrayAcouBase::DialogStreamReader(TWStreamer& S)
{
    S.ReadBegin(1);
    FSideViewPanel->StreamReader(S);
    S.ReadEnd();
}
