/*
 * Passes dialog requests from the logic to installed functions, kept in two stores shared by the
 * whole program. Without a function a request returns false or, for the About box, does nothing.
 */
#include "WI_Dialogs.h"

#include "W_ProcsForms.h"
#include "W_Utils.h"

namespace {

TWIFileDialogHook& fileDialogHook()
{
    // Built on first use, so a hook can be installed during static initialisation.
    static TWIFileDialogHook hook;
    return hook;
}

TWIDialogHooks& dialogHooks()
{
    static TWIDialogHooks hooks;
    return hooks;
}

} // namespace

void SetWIFileDialogHook(TWIFileDialogHook aHook) { fileDialogHook() = std::move(aHook); }

bool ExecuteWIFileDialog(TWIFileDialogRequest& aRequest)
{
    const TWIFileDialogHook& hook = fileDialogHook();
    return hook ? hook(aRequest) : false;
}

void SetWIDialogHooks(TWIDialogHooks aHooks) { dialogHooks() = std::move(aHooks); }

bool EditCaption(QString& aText)
{
    const auto& hook = dialogHooks().EditCaption;
    // The hook edits a copy, so Cancel leaves the caller's text untouched.
    QString text = aText.trimmed();
    if (!hook || !hook(text)) return false;
    aText = text.trimmed();
    return true;
}

bool ConfirmDelete(const QString& aText)
{
    // Tested before the hook, so Ctrl confirms even when none is installed.
    if (IsCtrlDown()) return true;
    const auto& hook = dialogHooks().ConfirmDelete;
    return hook ? hook(aText) : false;
}

bool ShowDebugText(const QStringList& aLines)
{
    const auto& hook = dialogHooks().ShowDebugText;
    return hook ? hook(aLines) : false;
}

void ShowAbout(const QString& aModuleName)
{
    const auto& hook = dialogHooks().ShowAbout;
    if (hook) hook(aModuleName.isEmpty() ? PrgTitle : aModuleName);
}

bool ShowReadOnlyQuery(const QString& aFileName, bool& aRemoveReadOnly)
{
    aRemoveReadOnly = false;
    const auto& hook = dialogHooks().ReadOnlyQuery;
    // Keeps a value set before Cancel from reaching the caller.
    bool remove = false;
    if (!hook || !hook(aFileName, remove)) return false;
    aRemoveReadOnly = remove;
    return true;
}
