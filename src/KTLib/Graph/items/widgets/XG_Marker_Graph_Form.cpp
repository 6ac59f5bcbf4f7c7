/*
 * Asks for the single x value of a curve graph's line marker, and supplies the field, owner and
 * display helpers that the contour marker dialog uses too. MarkerGraphNew and MarkerGraphEdit
 * follow one path: build the form, set the view's unit and limits, fill the field, run it, read
 * the number. InstallMarkerDialogs connects both dialogs to the graphs by filling two hooks, which
 * choose between them by the type of graph at each call.
 */
#include "XG_Marker_Graph_Form.h"

#include "WI_CtrlsWidgets.h"
#include "XG_Graph_Marker.h"
#include "XG_Marker_Contour_Form.h"
#include "XG_Marker_Items.h"

#include "W_Math0.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

namespace MGStr {
inline constexpr const char* SCaption = "Marker";
inline constexpr const char* SxAxisValue = "&x-axis value";
} // namespace MGStr

constexpr int32_t MarkerHelpContext = 1430;

} // namespace

TKTNEdit* NewMarkerValueEdit(QWidget* aParent, const char* aName, QLabel* aUnitLabel)
{
    auto* e = new TKTNEdit(aParent);
    e->setObjectName(QString::fromLatin1(aName));
    // Only a wide starting range; SetView of either dialog replaces it with the limits of the
    // view.
    e->Set_Range(-1e15, 1e15);
    e->SetAA_Decimals(3);
    e->SetAA_Spin(sed_log);
    e->SetAA_SpinLogMin(0.01);
    // An empty field must not pass for a marker at 0, since the dialogs may start with the field
    // blank.
    e->SetAA_BlankAsZero(false);
    e->SetAA_UnitLabel(aUnitLabel);
    e->setMinimumWidth(140);
    return e;
}

QWidget* MarkerFormOwner(TWGraph_Marker& aGraph)
{
    auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window());
    // The top-level window is taken, not the graph control, which may be nested inside it. If the
    // graph's window is no QWidget, the dialog has no parent.
    return control ? control->window() : nullptr;
}

bool ExecMarkerForm(TWGraph_Marker& aGraph, QDialog& aForm)
{
    // Sized here, after the caller has shown or hidden its groups, so the placing that follows
    // works with the real size.
    aForm.adjustSize();
    if (auto* control = dynamic_cast<QWidget*>(aGraph.Get_Window())) PlaceFormNearControl(control, &aForm, 3);
    return aForm.exec() == QDialog::Accepted;
}

TForm_MarkerGraph::TForm_MarkerGraph(QWidget* aParent) : TForm_HelpBase(aParent)
{
    setWindowTitle(ResStr(MGStr::SCaption));
    setWindowFlag(Qt::Tool);
    Set_HelpContext(MarkerHelpContext);
    setMinimumWidth(320);
    Label_x = new QLabel(ResStr(MGStr::SxAxisValue), this);
    Label_Unit = new QLabel(this);
    Label_Unit->setMinimumWidth(28);
    KTNEdit_x = NewMarkerValueEdit(this, "KTNEdit_x", Label_Unit);
    Label_x->setBuddy(KTNEdit_x);
    KTNEdit_x->Set_CaptionLabel(Label_x);
    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    DialogButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);

    auto* row = new QHBoxLayout;
    row->addWidget(Label_x);
    row->addWidget(KTNEdit_x, 1);
    row->addWidget(Label_Unit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addWidget(separator);
    main->addWidget(DialogButtons);

    connect(DialogButtons, &QDialogButtonBox::accepted, this, [this] { Button_OKClick(); });
    connect(DialogButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(DialogButtons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(4); });
}

void TForm_MarkerGraph::SetView(const TGraphViewRec& aGVR)
{
    KTNEdit_x->SetAA_Units(aGVR.xUnits);
    // On this polar type the field is limited to a fixed half turn either way, and the view's x
    // range is not consulted.
    if (aGVR.GraphType == gt_Polar && aGVR.Pol.PolarType == dpt_SemiLo)
        KTNEdit_x->Set_Range(-180, 180);
    else
        KTNEdit_x->Set_Range(aGVR.xRange.min, aGVR.xRange.max);
}

void TForm_MarkerGraph::Button_OKClick()
{
    // A refused number keeps the dialog open with the entry in place for correction.
    if (KTNEdit_x->CanClose(false)) accept();
}

bool MarkerGraphNew(TWGraph_Marker& aGraph, const TGraphViewRec& aGVR, int32_t aNumMarkers, T2Vector& Value)
{
    TForm_MarkerGraph form(MarkerFormOwner(aGraph));
    form.SetView(aGVR);
    if (aNumMarkers == 0)
        form.KTNEdit_x->Blank();
    else
        form.KTNEdit_x->SetNumber(RangeCenterAxis(aGVR.xAxisType, aGVR.xRange));
    if (!ExecMarkerForm(aGraph, form)) return false;
    double x = 0;
    // Value is assigned only after the number has been read, so Cancel and a failed reading both
    // leave it untouched.
    if (!form.KTNEdit_x->GetNumber(x, true)) return false;
    Value = T2Vector{x, 0};
    return true;
}

bool MarkerGraphEdit(TWGraph_Marker& aGraph, const TGraphViewRec& aGVR, T2Vector& Value)
{
    TForm_MarkerGraph form(MarkerFormOwner(aGraph));
    form.SetView(aGVR);
    form.KTNEdit_x->SetNumber(Value.x);
    if (!ExecMarkerForm(aGraph, form)) return false;
    double x = 0;
    if (!form.KTNEdit_x->GetNumber(x, true)) return false;
    // Replaces the whole vector, so a y component that came in is set to 0.
    Value = T2Vector{x, 0};
    return true;
}

void InstallMarkerDialogs()
{
    // The hooks capture nothing and fetch the view on each call, so limits and units are those at
    // the time the dialog opens.
    GraphMarkerDialogs().NewMarker = [](TWGraph_Marker* g, TMarkerTypes& aKind, T2Vector& aValue) {
        const TGraphViewRec view = g->Get_GraphView();
        // A contour graph counts its crosses and level markers separately, because the two kinds
        // are prefilled independently. A curve graph passes its total and leaves aKind as the
        // caller set it.
        if (g->IsContour())
            return MarkerContourNew(*g, view, g->NumMarkersOfType(mt_Cross), g->NumMarkersOfType(mt_LevelLegend), aKind,
                                    aValue);
        return MarkerGraphNew(*g, view, g->MarkerList().Count(), aValue);
    };
    GraphMarkerDialogs().EditMarker = [](TWGraph_Marker* g, TGraphMarkerLine* aMarker, T2Vector& aValue) {
        const TGraphViewRec view = g->Get_GraphView();
        // The marker's own type selects the group to show; the kind cannot be changed while
        // editing.
        if (g->IsContour()) return MarkerContourEdit(*g, aMarker->Get_MarkerType(), view, aValue);
        return MarkerGraphEdit(*g, view, aValue);
    };
}
