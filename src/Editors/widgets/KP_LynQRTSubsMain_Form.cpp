/*
 * Binds the shared sub-array page and the two-page window frame to a QRT cluster system. The base
 * page reads and writes its widgets through virtual methods, and here these forward to
 * FClusterSystem, so the widget logic stays in the base. The window creates and owns the system,
 * hands the same object to the acoustic and the mechanics page, and has the second set up again
 * whenever the first reports a changed array. The overrides use FClusterSystem without a null
 * test, so Set_Param has to come before anything that shows or edits values.
 */
#include "KP_LynQRTSubsMain_Form.h"

#include "EditorsWidgets_ResStr.h"
#include "W_Strings.h"
#include "KP_Print_Utils.h"
#include "KP_LynQRTMech_Form.h"

#include "KP_DrawGL_ArrayBase.h"
#include "KP_DrawGL_SubArray.h"
#include "KP_Prototype_Cluster.h"
#include "KP_SideView_Contour.h"
#include "KP_System_LynClusterSubs_QRT.h"
#include "Platform/ChoiceItems.h"
#include "Platform/Exception.h"
#include "W_Stream.h"
#include "XG_Graph_Contour.h"
#include "XG_Graph_Curves.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTimer>

TForm_LynQRTSubsAcou::TForm_LynQRTSubsAcou(QWidget* aParent) : TForm_LynSubsAcou(aParent)
{
    // Combo_RadType, Label_RadType and Grid_Delays are inherited widgets given a new role here;
    // code that looks children up by object name finds the combo as "Combo_ClusterSubsType".
    setObjectName(QStringLiteral("Form_LynQRTSubsAcou"));
    Set_HelpContext(5221);
    Combo_RadType->setObjectName(QStringLiteral("Combo_ClusterSubsType"));
    Label_RadType->setText(ResStr(EditorsWidgetsStr::SClusterType));
    // the delays only: the columns' mounting follows the cluster type
    Grid_Delays->setColumnCount(2);
    Grid_Delays->setHorizontalHeaderLabels({ResStr(EditorsWidgetsStr::SNumber), ResStr(EditorsWidgetsStr::SDelayMs)});
    Grid_Delays->setColumnWidth(0, 40);
    Grid_Delays->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

// The page keeps a plain pointer and does not own aSystem, which must outlive it. Both pointers
// are set before Show_Param, since showing values depends on the overrides that read
// FClusterSystem.
void TForm_LynQRTSubsAcou::Set_Param(TKPSystemLynClusterSubs_QRT* aSystem, TKPVenue* aVenue)
{
    Open_Param(aVenue);
    FClusterSystem = aSystem;
    FPageSystem = aSystem;
    Show_Param();
}

void TForm_LynQRTSubsAcou::Fill_Choices()
{
    // The offered types depend on whether the cluster is stacked. Each item carries its type as
    // item data, so the list's order need not match the enum.
    TChoiceItems types;
    FillQRTSubsConfigCombo(types, FClusterSystem->IsStacked());
    Combo_RadType->clear();
    for (int32_t i = 0; i < types.Count(); ++i) Combo_RadType->addItem(types.Text(i), types.Object(i));
    Combo_RadType->show();
    Label_RadType->show();
    // Emptied first, so that setups of an earlier system do not stay in the list.
    FSetupItems.clear();
    FillSetupsList(FClusterSystem->Get_Setups(), FSetupItems);
    Combo_SteeringGroupType->clear();
    Combo_SteeringGroupType->addItems(LynSubsSteeringGroupEntries(hwsg_By4));
}

// Takes a snapshot of the system for the base page. The cluster type travels as a plain number in
// FirstChoice, and Set_FirstChoice casts it back, so both must use the same enum values.
TForm_LynSubsAcou::TLynSubsParams TForm_LynQRTSubsAcou::Read_Params() const
{
    TLynSubsParams p;
    TQRTClusterSubsTypes type = qrtsr_FR;
    FClusterSystem->Get_Param(type, p.Count, p.MaxUnits, p.Group, p.Angle);
    p.FirstChoice = int32_t(type);
    p.SetupID = FClusterSystem->Get_SetupIDStr();
    return p;
}

void TForm_LynQRTSubsAcou::Set_Quantity(int32_t aValue) { FClusterSystem->Set_NumSpeakers(aValue); }
void TForm_LynQRTSubsAcou::Set_Angle(double aValue) { FClusterSystem->Set_SteeringAngle(aValue); }
void TForm_LynQRTSubsAcou::Set_Group(TLynSteeringGroupTypes aValue) { FClusterSystem->Set_SteeringGroupType(aValue); }
void TForm_LynQRTSubsAcou::Set_FirstChoice(int32_t aValue)
{
    // The cast checks nothing: aValue must be a value of TQRTClusterSubsTypes, not a row of the
    // combo.
    FClusterSystem->Set_ClusterSubsType(static_cast<TQRTClusterSubsTypes>(aValue));
}
void TForm_LynQRTSubsAcou::Set_Setup(const QString& aID) { FClusterSystem->Set_SetupIDStr(aID); }
std::vector<TLynSubsDelayRow> TForm_LynQRTSubsAcou::DelayRows() const { return LynSubsDelayRows(*FClusterSystem); }
TKPDrawGL_ArrayBase* TForm_LynQRTSubsAcou::DrawArray() const { return FClusterSystem->Get_MainDrawArray(); }

// ================================================================ the window

TForm_SpeakerLynQRTSubsMain::TForm_SpeakerLynQRTSubsMain(QWidget* aOwner, TKPProtoLynCluster* aProtoType,
                                                         bool aIsForPrinter)
    : TForm_LynPagesBase(aOwner, aIsForPrinter)
{
    setObjectName(QStringLiteral("Form_SpeakerLynQRTSubsMain"));
    // Set_Param casts FSystem back to this class without a check, so no other system type may be
    // put here.
    FSystem = std::make_unique<TKPSystemLynClusterSubs_QRT>(aProtoType);
    Make_Pages();
    FAcou->OnArrayChanged = [this] { FMech->Setup_Mech(); };
    // the mechanics page's state is stored from version 2 on
    FPagesStateVersion = 2;
    FMechStateSince = 2;
}

void TForm_SpeakerLynQRTSubsMain::Set_Param(TKPSystemBase& aSystem, const TList* aSystems,
                                            TKPGroupSpeakersList* aGroups, TKPVenue* aVenue,
                                            const QString& aFilePath_MechPics)
{
    // aSystem goes to the base only; the pages below get the window's own FSystem, so edits on
    // them act on that object. FIsInternal is up while they fill their widgets.
    TForm_SpeakerBase::Set_Param(aSystem, aSystems, aGroups, aVenue, aFilePath_MechPics);
    FIsInternal = true;
    auto* cluster = static_cast<TKPSystemLynClusterSubs_QRT*>(FSystem.get());
    FAcou->Set_Param(cluster, aVenue);
    FMech->Set_Param(cluster, aFilePath_MechPics);
    FIsInternal = false;
}

// ================================================================ printing

void TForm_SpeakerLynQRTSubsMain::Print_Delays(QStringList& aStringList) const { aStringList.append(FAcou->Print_Delays()); }

void TForm_SpeakerLynQRTSubsMain::Print_Mech(TChoiceItems* aStringList1, TChoiceItems* aStringList2, QStringList* aStringList_Settings,
                       QStringList* aStringList_RigAngles, QImage* aPicture) const
{
    FMech->Print_Mech(aStringList1, aStringList2, aStringList_Settings, aStringList_RigAngles, aPicture);
}
