/*
 * Runs the rigging page of a QRT cluster: it moves settings between cluster and grid, and
 * calculates and shows the load results. Set_Param stores the cluster and calls Setup_Mech, which
 * fills FGrid and then either calculates a flown array or shows the stacked page. An edit in a
 * grid combo goes through Grid_ComboChange into the cluster's settings record, and Post_Recalc
 * then asks for a new calculation. FGrid and FIsInternal are shared by these steps, and a null
 * cluster makes the entry points return early.
 */
#include "KP_LynQRTMech_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "HW_Mech_Pictures.h"
#include "KP_Common.h"
#include "KP_LynMech_Calc.h"
#include "KP_Prototype_Base.h"
#include "KP_System_LynClusterBase_QRT.h"
#include "KP_Utils.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "Platform/SysUtils.h"
#include "W_ProcsForms.h"

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <functional>

namespace {

/// Runs its action on a left click released over the label it watches.
class TQRTModeLabelClick : public QObject
{
public:
    TQRTModeLabelClick(QObject* aParent, std::function<void()> aOnClick)
        : QObject(aParent), FOnClick(std::move(aOnClick))
    {
    }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(aEvent)->button() == Qt::LeftButton) {
            FOnClick();
            // Returning true ends the event here, so the label itself does not get the left-button
            // release; other events go on to the base class.
            return true;
        }
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    std::function<void()> FOnClick;
};

} // namespace

TForm_LynQRTMech::TForm_LynQRTMech(QWidget* aOwner) : TForm_LynMech(aOwner)
{
    setObjectName(QStringLiteral("Form_LynQRTMech"));
    Label_Mode = new QLabel(Panel_Mech_Mid);
    Label_Mode->setObjectName(QStringLiteral("Label_Mode"));
    Label_Mode->setAlignment(Qt::AlignCenter);
    Label_Mode->hide();
    // between the grid and the rig-angle list
    if (auto* mid = qobject_cast<QVBoxLayout*>(Panel_Mech_Mid->layout())) mid->insertWidget(2, Label_Mode);
    // shown only with the rigging debug output on: a click shows its file
    Label_Mode->setCursor(Qt::PointingHandCursor);
    // The label is the filter's parent, so Qt deletes the two together and the captured this needs
    // no separate cleanup.
    Label_Mode->installEventFilter(new TQRTModeLabelClick(Label_Mode, [this] { Show_DebugFile(); }));
}

TQRTGridKind TForm_LynQRTMech::Kind() const
{
    // The fallback lets callers ask for a kind before Set_Param has supplied a cluster.
    return FQRTClusterSystem != nullptr ? QRTGridKindOf(*FQRTClusterSystem) : TQRTGridKind{1, false, false, false};
}

void TForm_LynQRTMech::Set_Param(TKPSystemLynClusterBase_QRT* aSystem, const QString& aFilePath_MechPics)
{
    FIsInternal = true;
    FFilePath_MechPics = aFilePath_MechPics;
    FQRTClusterSystem = aSystem;
    FLynSystem = aSystem;
    FIsInternal = false;
    Setup_Mech();
}

void TForm_LynQRTMech::Get_Param()
{
    if (FQRTClusterSystem == nullptr || !FQRTClusterSystem->HasMechSupport()) return;
    // The record starts from the cluster's present settings, so whatever the grid does not
    // overwrite is written back unchanged.
    TLynQRTMechRec rec = FQRTClusterSystem->Get_QRTMechSettings();
    ReadQRTMechSettingsGrid(FGrid, Kind(), rec);
    FQRTClusterSystem->Set_QRTMechSettings(rec);
}

void TForm_LynQRTMech::Setup_Mech()
{
    if (FQRTClusterSystem == nullptr) return;
    const TKPPrototype* proto = FQRTClusterSystem->Get_Prototype_Base();
    // A missing prototype counts as not flown and so leads to the stacked page.
    const bool flown = proto != nullptr && proto->IsArrayFlown();
    if (!FQRTClusterSystem->HasMechSupport()) {
        if (flown) Show_NoCalc();
        else Show_Stacked();
        return;
    }
    const TQRTGridKind kind = Kind();
    // The grid has to be laid out and filled before the calculation, because CalcQRTMech passes
    // FGrid on as input.
    SetupQRTMechSettingsGrid(FGrid, kind, FQRTClusterSystem->Get_QRTMechSettings());
    FillQRTMechSettingsGrid(FGrid, kind, FQRTClusterSystem->Get_QRTMechSettings());
    if (kind.SubOnly && flown) CalcQRTMech(true);
    else if (flown) CalcQRTMech(false);
    else {
        Label_Mode->hide();
        Show_Stacked();
    }
}

void TForm_LynQRTMech::CalcQRTMech(bool aSubOnly)
{
    Label_Mode->setVisible(OutputMechDebug);
    // Provisional image; a successful calculation replaces it with result.TabImage() at the end.
    Set_TabImage(1);
    Panel_Mech_Left->show();
    Panel_Mech_Mid->show();
    Panel_MechRightPics->show();
    TLynMechResult result;
    bool failed = false;
    QString error;
    try {
        result = CalcQRTMechPage(*FQRTClusterSystem, FGrid, aSubOnly);
    } catch (const std::exception& e) {
        // The failure is only noted here, so the mode label can still be updated before the error
        // dialog opens.
        failed = true;
        error = ExceptionText(e);
    }
    // the settings the rules normalised, kept by the cluster also when the calculation failed
    Label_Mode->setText(Format(ResStr(EditorsWidgetsStr::SModeBC),
                               {FQRTClusterSystem->Get_BumperMode(), FQRTClusterSystem->Get_MechConfigCase()}));
    if (failed) {
        Show_NoCalc();
        MsgDlgError(error);
        return;
    }
    // The settings are fetched again because the calculation may have normalised them. The
    // down-only flag is forced to false for a sub-only cluster.
    LoadQRTModePicture(FQRTClusterSystem->Get_QRTMechSettings(), FQRTClusterSystem->Get_NumArrays(),
                       !aSubOnly && FQRTClusterSystem->IsDownOnly(), aSubOnly, FPicture, FFilePath_MechPics);
    Show_Picture();
    Grid_MechSet->show();
    FGrid = std::move(result.Grid);
    Show_Lists(result.Cluster, result.WorkingLoad, result.RigAngles);
    Show_Grid();
    Set_TabImage(result.TabImage());
}

bool TForm_LynQRTMech::Grid_CanEdit(int32_t aRow) const
{
    if (FQRTClusterSystem == nullptr) return false;
    return QRTGridCanEdit(aRow, 1, Kind(), FQRTClusterSystem->Get_QRTMechSettings());
}

TLynMechEditor TForm_LynQRTMech::Grid_Editor(int32_t aRow) const
{
    if (FQRTClusterSystem == nullptr) return {};
    return QRTGridEditorChoices(aRow, Kind(), FQRTClusterSystem->Get_QRTMechSettings());
}

void TForm_LynQRTMech::Grid_ComboChange(int32_t aRow, const QString& aText)
{
    // Choosing the text the row already holds changes nothing and starts no recalculation.
    if (FQRTClusterSystem == nullptr || FIsInternal || aText == FGrid.Value(aRow)) return;
    // While the flag is up, a combo change set off by refilling the grid returns at the check
    // above instead of re-entering.
    FIsInternal = true;
    FGrid.Set_Value(aRow, aText);
    TLynQRTMechRec rec = FQRTClusterSystem->Get_QRTMechSettings();
    ApplyQRTGridComboChange(FGrid, aRow, Kind(), rec);
    FQRTClusterSystem->Set_QRTMechSettings(rec);
    // a change may alter other rows
    FillQRTMechSettingsGrid(FGrid, Kind(), rec);
    Show_Grid();
    FIsInternal = false;
    Post_Recalc();
}
