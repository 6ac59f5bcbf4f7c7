/*
 * Carries out what the document asks of the program's windows. Requests to the four tool windows
 * are passed straight on to forms made in the constructor and owned by the main window, while the
 * other dialogs are run over the main window and their answers handed back. The object also
 * listens to the document, so that three of the tool windows hear when items leave or the project
 * is replaced. While a plane or scale dialog runs, it is published through a pair of live
 * pointers, by which a command arriving meanwhile can find it.
 */
#include "KP_AppWindowServices.h"

#include "App_ResStr.h"
#include "KP_Main.h"
#include "KP_MainForm.h"
#include "KP_MainForm_Images.h"
#include "KP_SpeakerBase_Form.h"
#include "KP_SpeakerEditors.h"
#include "KP_RigAngles_Form.h"
#include "KP_SpeakerImport_Form.h"
#include "KP_Speaker_NewLyn_Form.h"
#include "KP_Prototype_Base.h"
#include "Platform/MsgBox.h"
#include "W_ProcsForms.h"
#include "KP_SpeakerGroups_Form.h"
#include "KP_SpeakerPositions_Form.h"
#include "KP_VenueContoursDocHost.h"
#include "KP_VenuePlanes_Form.h"
#include "KP_VenueItemBase.h"
#include "KP_VenuePlane_Form.h"
#include "KP_VenuePlane_Params_Form.h"
#include "KP_RangeFinderPort.h"
#include "KP_VenueScale_Form.h"
#include "KP_VenueHistogram_Form.h"
#include "KP_VenuePic_Form.h"
#include "Platform/List.h"
#include "Platform/WinMessages.h"
#include "W_ProcsWidgets.h"
#include "W_Strings.h"

#include <QTimer>

// Three tool windows are made in the initialiser list. The contour window starts as null because
// it needs a host object first, which the body makes.
TKPAppWindowServices::TKPAppWindowServices(QWidget* aMainWindow, TKPMain& aMain)
    : FMainWindow(aMainWindow), FMain(aMain), FVenueContours(nullptr),
      FSpeakerPositions(new TForm_SpeakerPositions(aMainWindow, aMain)),
      FSpeakerGroups(new TForm_SpeakerGroups(aMainWindow, aMain)),
      FVenuePlanes(new TForm_VenuePlanes(aMainWindow, aMain))
{
    // the window owns the document's side it talks to
    auto* host = new TKPVenueContoursDocHost(aMain);
    // The window takes the host by reference, so the host has to exist first. Only then can the
    // window become its parent, and Qt deletes the host together with the window.
    FVenueContours = new TForm_VenueContours(aMainWindow, *host);
    host->setParent(FVenueContours);
    // Registering comes last because the listener methods use the window pointers without a test,
    // so the windows must exist before the first notification.
    FMain.Add_Listener(this);
}

// The tool windows are not deleted here, since they belong to the main window.
TKPAppWindowServices::~TKPAppWindowServices()
{
    // Taken off the document's list first, so that the document, which lives longer, keeps no
    // pointer to a destroyed listener.
    FMain.Remove_Listener(this);
    // the rangefinder's port lives as long as the program's windows
    TKPRangeFinderPort::Free();
}

// The same list goes unfiltered to the positions, zones and planes windows, so each of them drops
// its own references to the items. The contour window is not told from here.
void TKPAppWindowServices::Document_ItemsRemoving(const TList& aItems)
{
    FSpeakerPositions->Remove_Items(aItems);
    FSpeakerGroups->Remove_Items(aItems);
    FVenuePlanes->Remove_Items(aItems);
}

// Does for three windows in one go what the separate NewProject forwards below do for one window
// each.
void TKPAppWindowServices::Document_ProjectReplacing()
{
    FSpeakerPositions->NewProject();
    FSpeakerGroups->NewProject();
    FVenuePlanes->NewProject();
}

// ================================================================ main window

void TKPAppWindowServices::PostToMainWindow(uint32_t aMsg, uintptr_t aWParam, intptr_t aLParam)
{
    // Without a main window the message is dropped and the caller gets no sign of it;
    // MainWindowReady is the way to ask beforehand.
    if (FMainWindow) PostMessage(FMainWindow, aMsg, aWParam, aLParam);
}

bool TKPAppWindowServices::MainWindowReady() const { return FMainWindow != nullptr; }

void TKPAppWindowServices::ContourCalc_Ready(const TGraphRangeRec& aRE, const TContourLevelsRec& aContourLevels)
{
    // The handler is set from outside after construction. Until then a result is dropped, as
    // calling an empty std::function would throw.
    if (OnContourCalcReady) OnContourCalcReady(aRE, aContourLevels);
}

void TKPAppWindowServices::Show_Error(const QString& aText) { MsgDlgError(aText); }

// For errors found where a modal box must not open at once: the box appears only when control is
// back in the event loop.
void TKPAppWindowServices::Show_ErrorLater(const QString& aText)
{
    // With no window to tie the timer to, the error is shown immediately instead of being lost.
    if (!FMainWindow) return Show_Error(aText);
    // The text is captured by value because the caller's string may be gone when the timer fires.
    // The main window is the context object, so Qt drops the call if that window is destroyed
    // first.
    QTimer::singleShot(0, FMainWindow, [aText] { MsgDlgError(aText); });
}

void TKPAppWindowServices::Show_Notice(const QString& aText) { MsgDlgInfo(aText); }

bool TKPAppWindowServices::Ask_Confirm(const QString& aText) { return MsgDlgConfirm(aText); }

void TKPAppWindowServices::Show_Warning(const QString& aText) { MessageDlg(aText, mtWarning, MsgBtn(mbOK)); }

bool TKPAppWindowServices::Ask_YesNo(const QString& aText) { return MsgDlgYesNo(aText); }

TKPDrawViewTypes TKPAppWindowServices::DrawGL_Get_DrawViewType() const
{
    // Until the main window has set its handler, the 3D view is reported.
    return OnGetDrawViewType ? OnGetDrawViewType() : dvt_3D;
}

// ================================================================ system editors and dialogs

bool TKPAppWindowServices::Execute_SpeakerImportDialog(int32_t& aMode, T3Vector& aOffset, double& aAngle)
{
    return ShowSpeakerImportDialog(FMainWindow, aMode, aOffset, aAngle);
}

bool TKPAppWindowServices::Execute_SpeakerImportMoveDialog(T3Vector& aOffset, double& aAngle)
{
    return ShowSpeakerMoveDialog(FMainWindow, aOffset, aAngle);
}

// The call needs its leading :: because the free function has the same name as this method, and
// plain lookup inside the class would stop at the method.
void TKPAppWindowServices::ShowRigAnglesForm(const QString& aProjectFileName, const QString& aProtoNameShort,
                                             const QString& aSystemName, TKPSystemBase& aArray)
{
    ::ShowRigAnglesForm(FMainWindow, aProjectFileName, aProtoNameShort, aSystemName, aArray);
}

bool TKPAppWindowServices::Execute_SystemEditor(TKPSystemBase& aSystem, const TList& aSystems,
                                                TKPGroupSpeakersList& aZones, TKPVenue& aVenue,
                                                const QString& aMechPicsFolder, bool aIsNew)
{
    return Execute_SystemEditorWindow(FMainWindow, aSystem, aSystems, aZones, aVenue, aMechPicsFolder, aIsNew);
}

bool TKPAppWindowServices::Execute_NewSystemDialog(TLynCreateNewSet aArrangements, const TKPPrototype& aSpeaker,
                                                   TLynCreateNewTypes& aChosen)
{
    // The icon lists live in TForm_Main, but the main window is held as a plain QWidget. If it is
    // null or some other widget, the cast gives null and the dialog gets null for both lists.
    const auto* main = dynamic_cast<TForm_Main*>(FMainWindow);
    const TKPImageList* series = main != nullptr ? &main->Images().ImageList_SpeakerSeries : nullptr;
    const TKPImageList* speakers = main != nullptr ? &main->Images().ImageList_Prototypes : nullptr;
    return Execute_NewLynDialog(FMainWindow, aArrangements, aSpeaker, series, speakers, aChosen);
}

// ================================================================ speaker zones window

void TKPAppWindowServices::SpeakerGroups_Setup_Groups(TKPGroupSpeakersList& aZones)
{
    // Like the other forwards to tool windows, this uses the pointer untested. It relies on the
    // constructor having made the form and on the main window, its owner, still being alive.
    FSpeakerGroups->Setup_Groups(aZones);
}
void TKPAppWindowServices::SpeakerGroups_Set_Groups(const TList& aSystems) { FSpeakerGroups->Set_Groups(aSystems); }
void TKPAppWindowServices::SpeakerGroups_Set_Group(TKPSystemBase& aSystem) { FSpeakerGroups->Set_Group(aSystem); }
void TKPAppWindowServices::SpeakerGroups_Set_Selection() { FSpeakerGroups->Set_Selection(); }
void TKPAppWindowServices::SpeakerGroups_Invalidate_Tree() { FSpeakerGroups->Invalidate_Tree(); }
void TKPAppWindowServices::SpeakerGroups_ElectronicsChanged() { FSpeakerGroups->ElectronicsChanged(); }
void TKPAppWindowServices::SpeakerGroups_DelaySpecChanged() { FSpeakerGroups->DelaySpecChanged(); }
void TKPAppWindowServices::SpeakerGroups_Remove_NonExistingSystems() { FSpeakerGroups->Remove_NonExistingSystems(); }
void TKPAppWindowServices::SpeakerGroups_NewProject() { FSpeakerGroups->NewProject(); }
void TKPAppWindowServices::SpeakerGroups_Show() { FSpeakerGroups->Show_Window(); }

// ================================================================ speaker positions window

void TKPAppWindowServices::SpeakerPositions_Setup_Groups(TKPGroupSpeakersList& aZones)
{
    FSpeakerPositions->Setup_Groups(aZones);
}
void TKPAppWindowServices::SpeakerPositions_Add_System(TKPSystemBase& aSystem) { FSpeakerPositions->Add_System(aSystem); }
void TKPAppWindowServices::SpeakerPositions_Update_System(TKPSystemBase& aSystem)
{
    FSpeakerPositions->Update_System(aSystem);
}
void TKPAppWindowServices::SpeakerPositions_Update_Systems() { FSpeakerPositions->Update_Systems(); }
void TKPAppWindowServices::SpeakerPositions_Set_Systems(const TList& aSystems) { FSpeakerPositions->Set_Systems(aSystems); }
void TKPAppWindowServices::SpeakerPositions_Set_Selection() { FSpeakerPositions->Set_Selection(); }
void TKPAppWindowServices::SpeakerPositions_Remove_NonExistingSystems()
{
    FSpeakerPositions->Remove_NonExistingSystems();
}
void TKPAppWindowServices::SpeakerPositions_Update_Names() { FSpeakerPositions->Update_Names(); }
void TKPAppWindowServices::SpeakerPositions_Update_Groups() { FSpeakerPositions->Update_Groups(); }
void TKPAppWindowServices::SpeakerPositions_ElectronicsChanged() { FSpeakerPositions->ElectronicsChanged(); }
void TKPAppWindowServices::SpeakerPositions_NewProject() { FSpeakerPositions->NewProject(); }
void TKPAppWindowServices::SpeakerPositions_Update_Headings() { FSpeakerPositions->Update_Headings(); }
void TKPAppWindowServices::SpeakerPositions_Show() { FSpeakerPositions->Show_Window(); }

// ================================================================ venue planes window and dialogs

void TKPAppWindowServices::VenuePlanes_Set_VenueItems(int32_t aMode, const TList& aVenueItems,
                                                      const TList& aVenueGroups)
{
    FVenuePlanes->Set_VenueItems(aMode, aVenueItems, aVenueGroups);
}
void TKPAppWindowServices::VenuePlanes_Add_VenueItem(TKPVenueItemBase& aItem) { FVenuePlanes->Add_VenueItem(aItem); }
void TKPAppWindowServices::VenuePlanes_Replace_VenueItem(TKPVenueItemBase& aOld, TKPVenueItemBase& aNew)
{
    FVenuePlanes->Replace_VenueItem(aOld, aNew);
}
void TKPAppWindowServices::VenuePlanes_Update_VenueItems() { FVenuePlanes->Update_VenueItems(); }
void TKPAppWindowServices::VenuePlanes_Set_Selection() { FVenuePlanes->Set_Selection(); }
void TKPAppWindowServices::VenuePlanes_Remove_NonExistingItems() { FVenuePlanes->Remove_NonExistingItems(); }
int32_t TKPAppWindowServices::VenuePlanes_Get_SelGroupIndex() const { return FVenuePlanes->Get_SelGroupIndex(); }
void TKPAppWindowServices::VenuePlanes_NewProject() { FVenuePlanes->NewProject(); }
void TKPAppWindowServices::VenuePlanes_Show() { FVenuePlanes->Show_Window(); }
namespace {

/// The open plane dialog as the command object sees it.
class TLivePlaneDialog : public TKPVenuePlaneDialog
{
public:
    // Holds only a reference to the form, so the adapter has to be gone before the form is
    // destroyed.
    explicit TLivePlaneDialog(TForm_VenuePlaneBase& aForm) : FForm(aForm) {}
    TKPVenueItemBase* Get_VenueItem() const override { return FForm.Get_VenueItem(); }
    void Get_Param() override { FForm.Get_Param(); }
    bool HasRangeFinder() const override { return FForm.HasRangeFinder(); }
    void Set_Param(TKPVenueItemBase& aItem, bool aIsNew, const TList& aAllItems) override
    {
        // The command side works with TList and the form with a vector, so the list is converted
        // on the way.
        FForm.Set_Param(aItem, aIsNew, ItemVector(aAllItems));
    }
    // Static, so that it also serves callers that have no open plane dialog, such as the
    // histogram. Order is kept, an empty list gives an empty vector, and only the pointers are
    // copied, so the items stay with their owner.
    static std::vector<TKPVenueItemBase*> ItemVector(const TList& aItems)
    {
        std::vector<TKPVenueItemBase*> v;
        for (int32_t i = 0; i < aItems.Count(); ++i) v.push_back(aItems.Get<TKPVenueItemBase>(i));
        return v;
    }

private:
    TForm_VenuePlaneBase& FForm;
};

} // namespace

// Picks the form by the item's kind, fills it, runs it modally and returns true on OK. aStillNew
// is set on every path: to the form's item if the form still counts it as new, otherwise to null.
bool TKPAppWindowServices::ShowVenuePlaneDialog(TKPVenueItemBase& aItem, bool aIsNew, const TList& aAllItems,
                                                TKPVenueItemBase*& aStillNew)
{
    std::unique_ptr<TForm_VenuePlaneBase> form;
    switch (aItem.Get_VenueItemType()) {
    case vit_Polygon: form = std::make_unique<TForm_VenuePlane_Polygon>(FMainWindow); break;
    case vit_Quad: form = std::make_unique<TForm_VenuePlane_Quad>(FMainWindow); break;
    case vit_Wall: form = std::make_unique<TForm_VenuePlane_Wall>(FMainWindow); break;
    case vit_Sphere: form = std::make_unique<TForm_VenuePlane_Sphere>(FMainWindow); break;
    default: break;
    }
    // Kinds outside the four cases leave the form empty.
    if (!form) {
        // a kind without its editor yet: a new plane stays as it was made
        aStillNew = nullptr;
        // A new plane gives true, as if confirmed; an existing one gives false, as if cancelled.
        return aIsNew;
    }
    form->Set_Param(aItem, aIsNew, TLivePlaneDialog::ItemVector(aAllItems));
    // Both live members are set before exec, because exec runs its own event loop and commands
    // that look up this dialog arrive during it.
    FLivePlaneForm = form.get();
    FLivePlaneDialog = std::make_unique<TLivePlaneDialog>(*form);
    const bool ok = form->exec() == QDialog::Accepted;
    // The form is asked rather than aItem, because a command can give it another item through
    // Set_Param while it is open. This is read after Cancel too, so the caller learns of a plane
    // that is still new.
    aStillNew = form->Get_IsNew() ? form->Get_VenueItem() : nullptr;
    // Cleared while the form still exists, since the unique_ptr destroys it on return and a later
    // lookup must not find its address.
    FLivePlaneForm = nullptr;
    FLivePlaneDialog.reset();
    return ok;
}
bool TKPAppWindowServices::RangeFinderOpen() const
{
    // The port may not exist, which counts as not open.
    const TKPRangeFinderPort* port = TKPRangeFinderPort::Existing();
    return port && port->IsOpen();
}
void TKPAppWindowServices::ShowVenuePictureDialog(TKPVenueItemBase& aItem)
{
    TForm_Venue_Pic form(FMainWindow);   // it opens over the main window
    form.Set_Param(aItem);
    form.exec();
}
namespace {

// Gives the command side read access only: the current scale can be fetched from the open dialog
// but not set.
class TLiveScaleDialog : public TKPVenueScaleDialog
{
public:
    explicit TLiveScaleDialog(const TForm_VenueScale& aForm) : FForm(aForm) {}
    TKPDataScaleRec Get_Param() const override { return FForm.Get_Param(); }

private:
    const TForm_VenueScale& FForm;
};

} // namespace

void TKPAppWindowServices::Execute_VenueScaleDialog(const TKPDataScaleRec& aScale)
{
    TForm_VenueScale form(FMainWindow);
    form.Set_Param(aScale);
    // Declared after the form it refers to, so it is destroyed before it.
    TLiveScaleDialog live(form);
    // Form and adapter are local variables here, so the members borrow them just for the length of
    // exec and are reset right after it.
    FLiveScaleForm = &form;
    FLiveScaleDialog = &live;
    form.exec();
    FLiveScaleForm = nullptr;
    FLiveScaleDialog = nullptr;
}

// The caller names the dialog by a number that holds its address. The adapter is returned only if
// that number matches the scale dialog open now; with none open, or with another number, the
// result is null.
TKPVenueScaleDialog* TKPAppWindowServices::Live_VenueScaleDialog(uintptr_t aDialog)
{
    // The address is compared as that of the QObject part, so the sender has to make its number
    // from a QObject pointer as well: a pointer to another base class may hold a different
    // address.
    if (!FLiveScaleForm || aDialog != reinterpret_cast<uintptr_t>(static_cast<QObject*>(FLiveScaleForm))) return nullptr;
    return FLiveScaleDialog;
}
TKPVenuePlaneDialog* TKPAppWindowServices::Live_VenuePlaneDialog(uintptr_t aDialog)
{
    // Same matching as for the scale dialog, here with the form converted from its own class to
    // QObject. The returned adapter stays owned by this object and is gone once the dialog closes.
    if (!FLivePlaneForm || aDialog != reinterpret_cast<uintptr_t>(static_cast<QObject*>(FLivePlaneForm))) return nullptr;
    return FLivePlaneDialog.get();
}
bool TKPAppWindowServices::Execute_ExportVenueDialog(TKPVenueExportTypes& aType, bool& aOnlyActive,
                                                     bool& aInclSpeakers)
{
    // The dialog works on a fresh record, so the caller's values do not preset it. They are
    // written only after OK, and Cancel leaves all three as they were.
    TKPExportVenueChoice c;
    if (!RunExportVenueDialog(FMainWindow, c)) return false;
    aType = c.Format;
    aOnlyActive = c.OnlyActive;
    aInclSpeakers = c.IncludeSpeakers;
    return true;
}
void TKPAppWindowServices::Execute_HistogramDialog(const TKPContourParamRec& aParam, const TList& aVenueItems)
{
    TForm_Histogram form(FMainWindow);
    // The form gets the items as a vector, in the order of the list.
    form.Set_Param(aParam, TLivePlaneDialog::ItemVector(aVenueItems));
    form.exec();
}

// ================================================================ venue contours window

void TKPAppWindowServices::VenueContours_Clear() { FVenueContours->Clear(); }
void TKPAppWindowServices::VenueContours_Set_Param(double aEdgeLength) { FVenueContours->Set_Param(aEdgeLength); }
void TKPAppWindowServices::VenueContours_Start_Calculation() { FVenueContours->Start_Calculation(); }
void TKPAppWindowServices::VenueContours_Action_Update() { FVenueContours->Action_Update(); }
void TKPAppWindowServices::VenueContours_ProcessingStopped() { FVenueContours->ProcessingStopped(); }
// The target unit comes first and the current one second. Both have the same type, so the compiler
// would not notice a swap.
void TKPAppWindowServices::VenueContours_Convert_Units(TKPUnitTypes aConvertToUnits, TKPUnitTypes aCurrUnits)
{
    FVenueContours->Convert_Units(aConvertToUnits, aCurrUnits);
}
void TKPAppWindowServices::VenueContours_Show() { FVenueContours->Show_Window(); }
