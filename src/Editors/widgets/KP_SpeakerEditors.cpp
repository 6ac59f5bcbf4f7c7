/*
 * Picks the editor window for a system by using its kind as an index into a table of maker
 * functions, each of which checks the prototype's class before it builds the window. Editing and
 * printing share that factory but differ afterwards. An edit fills the window, lists it as open,
 * runs it modally and copies the result back after OK; a print window is filled, shown and handed
 * to the caller. The list of open editors is shared by all edit calls and keyed by the live
 * system's address.
 */
#include "KP_SpeakerEditors.h"

#include "KP_CardioSubMain_Form.h"
#include "KP_CombiMain_Form.h"
#include "KP_KdArrayMain_Form.h"
#include "KP_LynArrayMain_Form.h"
#include "KP_LynQRTMain_Form.h"
#include "KP_LynQRTSubsMain_Form.h"
#include "KP_LynSubsHorizMain_Form.h"
#include "KP_LynSubsMain_Form.h"
#include "KP_SingleSpeakerMain_Form.h"
#include "KP_SpeakerFanMain_Form.h"
#include "KP_WxmArrayMain_Form.h"

#include "KP_Prototype_Cluster.h"
#include "KP_Prototype_CombiArray.h"
#include "KP_Prototype_Items.h"
#include "KP_Prototype_KdArray.h"
#include "KP_Prototype_LynArray.h"
#include "KP_Prototype_WxmArray.h"
#include "KP_System_Base.h"

#include <QPointer>

#include <utility>
#include <vector>

namespace {

using TEditorMaker = std::unique_ptr<TForm_SpeakerBase> (*)(QWidget* aOwner, TKPPrototype* aProto,
                                                            bool aIsForPrinter);

/// The editor window TForm on a prototype of class TProto; nil for a
/// prototype of another class.
template <class TForm, class TProto>
std::unique_ptr<TForm_SpeakerBase> MakeEditor(QWidget* aOwner, TKPPrototype* aProto, bool aIsForPrinter)
{
    // The cast also yields nil for a nil prototype, so a system without one gets no window either.
    if (auto* p = dynamic_cast<TProto*>(aProto)) return std::make_unique<TForm>(aOwner, p, aIsForPrinter);
    return nullptr;
}

/// The editor window of each system kind, in the kinds' order.
const TEditorMaker SystemEditors[KPSystemTypeCount] = {
    /* kps_LynArray         */ MakeEditor<TForm_LynArrayMain, TKPProtoLynArray>,
    /* kps_SingleSpeaker    */ MakeEditor<TForm_SpeakerSingleSpeakerMain, TKPProtoSpeaker>,
    /* kps_LynHorizArray    */ MakeEditor<TForm_SpeakerLynHorizMain, TKPProtoLynArray>,
    /* kps_LynSubArray      */ MakeEditor<TForm_SpeakerLynSubsMain, TKPProtoLynArray>,
    /* kps_WedgeArray       */ MakeEditor<TForm_SpeakerWedgeMain, TKPProtoSpeaker>,
    /* kps_QRTCluster       */ MakeEditor<TForm_LynQRTMain, TKPProtoLynCluster>,
    /* kps_QRTClusterSubs   */ MakeEditor<TForm_SpeakerLynQRTSubsMain, TKPProtoLynCluster>,
    /* kps_LynSubHorizArray */ MakeEditor<TForm_SpeakerLynSubsHorizMain, TKPProtoLynArray>,
    /* kps_KdArray          */ MakeEditor<TForm_KdArrayMain, TKPProtoKdArray>,
    /* kps_WxmArray         */ MakeEditor<TForm_WxmArrayMain, TKPProtoWxmArray>,
    /* kps_CombiArray       */ MakeEditor<TForm_SpeakerCombiMain, TKPProtoCombiArray>,
    /* kps_CardioSub        */ MakeEditor<TForm_CardioSubMain, TKPProtoCardioSub>,
};

/// The editor windows open for editing, by the live system they edit.
std::vector<std::pair<const TKPSystemBase*, QPointer<TForm_SpeakerBase>>>& OpenEditors()
{
    // Made at the first call and kept until the program ends. The QPointer turns null by itself
    // when its window is destroyed, so an entry left behind never leads to a dead window.
    static std::vector<std::pair<const TKPSystemBase*, QPointer<TForm_SpeakerBase>>> editors;
    return editors;
}

} // namespace

std::unique_ptr<TForm_SpeakerBase> Create_SystemEditorWindow(QWidget* aOwner, TKPSystemBase& aSystem,
                                                             bool aIsForPrinter)
{
    const uint32_t kind = aSystem.Get_SystemType();
    // The kind is compared as unsigned, so a negative value, turned into a very large one, is
    // refused here too, before it can index past the table.
    if (kind >= uint32_t(KPSystemTypeCount)) return nullptr;
    return SystemEditors[kind](aOwner, aSystem.Get_Prototype_Base(), aIsForPrinter);
}

bool Execute_SystemEditorWindow(QWidget* aOwner, TKPSystemBase& aSystem, const TList& aSystems,
                                TKPGroupSpeakersList& aZones, TKPVenue& aVenue, const QString& aMechPicsFolder,
                                bool aIsNew)
{
    // one system, one editor: a second request brings the open one forward
    auto& open = OpenEditors();
    for (const auto& [system, editor] : open)
        if (system == &aSystem && editor != nullptr) {
            editor->raise();
            editor->activateWindow();
            return false;
        }
    std::unique_ptr<TForm_SpeakerBase> form = Create_SystemEditorWindow(aOwner, aSystem, false);
    if (form == nullptr) return true;
    form->Set_IsNewSystem(aIsNew);
    form->Set_Param(aSystem, &aSystems, &aZones, &aVenue, aMechPicsFolder);
    // Listed after Set_Param, so a throw while filling leaves no entry. If exec throws, the form
    // is destroyed, its entry turns null, and a later call's erase_if drops it.
    open.emplace_back(&aSystem, form.get());
    const int result = form->exec();
    // Found by value, not by position: exec runs an event loop in which another system's editor
    // may add or remove entries. It runs before the result is tested, so Cancel unlists the window
    // as well.
    std::erase_if(open, [&form](const auto& e) { return e.second == nullptr || e.second == form.get(); });
    if (result != QDialog::Accepted) return false;
    form->Get_Param(aSystem, &aZones);
    return true;
}

std::unique_ptr<TForm_SpeakerBase> Create_SystemPrintWindow(TKPSystemBase& aSystem, TKPGroupSpeakersList* aZones,
                                                            TKPVenue* aVenue, const QString& aMechPicsFolder)
{
    std::unique_ptr<TForm_SpeakerBase> form = Create_SystemEditorWindow(nullptr, aSystem, true);
    if (form == nullptr) return nullptr;
    // Filled before it is shown, so the layout made by show already has the system's values.
    form->Set_Param(aSystem, nullptr, aZones, aVenue, aMechPicsFolder);
    form->show();   // off screen: the pages are laid out for their pictures
    return form;
}
