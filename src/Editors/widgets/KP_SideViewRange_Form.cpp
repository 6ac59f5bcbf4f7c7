/*
 * Edits the horizontal extent of a side-view graph while that graph stays in use. Typing starts a
 * one-second timer; its end, or leaving the field earlier, runs Apply_Range, which passes a valid
 * pair to the graph and tells the owner through FOnChanged. The two buttons act on the graph
 * directly and report their own kind of change. FIsInternal marks the form's own updates,
 * FChangeSender the edit whose change still waits. Set_Param must supply the graph before anything
 * can be applied.
 */
#include "KP_SideViewRange_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "KP_Common.h"
#include "KP_SideView_Contour.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int32_t SideViewRangeHelpContext = 5250;
}

TForm_SideViewRange::TForm_SideViewRange(QWidget* aOwner) : TForm_HelpBase(aOwner)
{
    setObjectName(QStringLiteral("Form_SideViewRange"));
    setWindowTitle(ResStr(EditorsWidgetsStr::SRange));
    setWindowFlags(windowFlags() | Qt::Tool);
    Set_HelpContext(SideViewRangeHelpContext);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    NEd_xMin = new QLineEdit(this);
    NEd_xMin->setObjectName(QStringLiteral("NEd_xMin"));
    NEd_xMax = new QLineEdit(this);
    NEd_xMax->setObjectName(QStringLiteral("NEd_xMax"));
    auto* lmin = new QLabel(ResStr(EditorsWidgetsStr::SXMin), this);
    lmin->setBuddy(NEd_xMin);
    auto* lmax = new QLabel(ResStr(EditorsWidgetsStr::SXMax), this);
    lmax->setBuddy(NEd_xMax);
    form->addRow(lmin, NEd_xMin);
    form->addRow(lmax, NEd_xMax);
    layout->addLayout(form);
    Label_Units = new QLabel(this);
    layout->addWidget(Label_Units);
    auto* row = new QHBoxLayout;
    Button_AutoRange = new QPushButton(ResStr(EditorsWidgetsStr::SAutoRangeAcc), this);
    Button_AutoRange->setObjectName(QStringLiteral("Button_AutoRange"));
    Button_UpdateContour = new QPushButton(ResStr(EditorsWidgetsStr::SUpdateContour), this);
    Button_UpdateContour->setObjectName(QStringLiteral("Button_UpdateContour"));
    for (QPushButton* b : {Button_AutoRange, Button_UpdateContour}) {
        // With autoDefault off, pressing Enter in an edit cannot click one of these buttons.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    Label_Error = new QLabel(this);
    Label_Error->setObjectName(QStringLiteral("Label_Error"));
    Label_Error->setStyleSheet(QStringLiteral("color: #C00000;"));
    Label_Error->setWordWrap(true);
    layout->addWidget(Label_Error);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    buttons->button(QDialogButtonBox::Close)->setText(ResStr(EditorsWidgetsStr::SClose));
    buttons->button(QDialogButtonBox::Close)->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::rejected, this, &TForm_SideViewRange::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [] { ShowPrgHelp(SideViewRangeHelpContext); });
    layout->addWidget(buttons);

    Timer_Edit = new QTimer(this);
    Timer_Edit->setSingleShot(true);
    connect(Timer_Edit, &QTimer::timeout, this, [this] {
        Timer_Edit->stop();
        if (!FIsInternal) Apply_Range();
    });
    for (QLineEdit* e : {NEd_xMin, NEd_xMax}) {
        // textEdited reports only the user's typing, not setText, so numbers written by Show_Range
        // do not start the timer.
        connect(e, &QLineEdit::textEdited, this, [this, e] { NEd_Change(e); });
        // leaving an edit whose change waits applies it at once
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // The signal also comes when the field is left unchanged; only a change of this very
            // edit that is still waiting is applied. Stopping the timer keeps it from being
            // applied twice.
            if (FChangeSender == e && Timer_Edit->isActive()) {
                Timer_Edit->stop();
                Apply_Range();
            }
        });
    }
    connect(Button_AutoRange, &QPushButton::clicked, this, [this] {
        if (FIsInternal || FGraph == nullptr) return;
        Label_Error->clear();
        // A typed change still waiting is dropped, or the timer would soon read the fields again
        // on top of the automatic range.
        Timer_Edit->stop();
        FChangeSender = nullptr;
        FGraph->Calc_Dimensions(true);
        FGraph->UpdateGraphRange(true);
        // The fields are filled after the graph has updated, since Show_Range reads the extent
        // back from it.
        Show_Range();
        if (FOnChanged) FOnChanged(TSideViewRangeChange::Auto);
    });
    connect(Button_UpdateContour, &QPushButton::clicked, this, [this] {
        if (FIsInternal || FGraph == nullptr) return;
        Label_Error->clear();
        FGraph->Set_ShowContour(true);
        FGraph->Execute_UpdateContour(false);
        if (FOnChanged) FOnChanged(TSideViewRangeChange::Contour);
    });
}

void TForm_SideViewRange::Set_Param(TLynSideView_Contour* aGraph, std::function<void(TSideViewRangeChange)> aOnChanged)
{
    // The graph must not be null here, because Show_Range uses it unchecked. The form keeps only
    // the pointer, so the graph has to outlive its use by the form.
    FIsInternal = true;
    FGraph = aGraph;
    FOnChanged = std::move(aOnChanged);
    Label_Units->setText(ResStr(EditorsWidgetsStr::SCoordinatesIn) + LengthUnitName(false));
    Show_Range();
    Label_Error->clear();
    FIsInternal = false;
}

void TForm_SideViewRange::Show_Range()
{
    // The earlier state is put back instead of plain false, so the call from Set_Param does not
    // end that method's own guard too soon.
    const bool keep = FIsInternal;
    FIsInternal = true;
    const TMinMaxRec x = FGraph->Get_xRange();
    NEd_xMin->setText(ZahlToStrFixed(x.min, 2));
    NEd_xMax->setText(ZahlToStrFixed(x.max, 2));
    FIsInternal = keep;
}

void TForm_SideViewRange::NEd_Change(QLineEdit* aSender)
{
    if (FIsInternal) return;
    FChangeSender = aSender;
    // Starting a running timer begins the second anew: keys at 0 and 0.6 s lead to one update at
    // 1.6 s, not one for each key.
    Timer_Edit->start(1000);
}

void TForm_SideViewRange::Apply_Range()
{
    // FApplying stops a second entry while the graph or the owner's callback is still at work on
    // the first.
    if (FApplying || FGraph == nullptr) return;
    FApplying = true;
    Label_Error->clear();
    if (FChangeSender == NEd_xMin || FChangeSender == NEd_xMax) {
        double lo = 0, hi = 0;
        // Text that is not yet a number, such as a blank field, leaves the graph as it is and
        // shows no message.
        if (TryStrToZahl(NEd_xMin->text(), lo) && TryStrToZahl(NEd_xMax->text(), hi) && std::isfinite(lo) &&
            std::isfinite(hi)) {
            // Both fields are read whichever was edited. -5 and 30 are applied; 30 and 30, or 30
            // and -5, only show the error, and the graph keeps its former extent.
            if (lo < hi) {
                FGraph->Set_xRange({lo, hi});
                FGraph->UpdateGraphRange(false);
                if (FOnChanged) FOnChanged(TSideViewRangeChange::Typed);
            } else {
                // an empty or reversed extent would hide the whole side view
                Label_Error->setText(ResStr(EditorsWidgetsStr::SSideViewRangeEmpty));
                // The error label was empty until now, so the window is resized to make room for
                // its text.
                adjustSize();
            }
        }
    }
    // The change counts as handled even when it was refused; a new attempt needs new typing.
    FChangeSender = nullptr;
    FApplying = false;
}
