#pragma once

// What the commands ask of the main window: the prototype list and the
// equipment list of its side panel, the inspector there, its 3D view, its
// named views and tool-bar labels, its print step, and the project file it
// holds. The command object holds no window: the main window implements
// this interface, the tests a double. The 3D view's mode is asked through
// the window services (DrawGL_Get_DrawViewType).

#include "KP_Utils.h"

#include <QString>

#include <cstdint>
#include <vector>

class TKPDrawElement;
class TKPPrintSystemForm;
class TKPPrototype;
class TKPSystemBase;

class TKPMainFormServices
{
public:
    virtual ~TKPMainFormServices() = default;

    // ------------------------------------------------------------ side panel
    /// The prototype selected in the prototype list, nil when none; with
    /// aListHasFocus given, also whether that list has the keyboard focus.
    virtual TKPPrototype* Get_SelPrototypeFromListbox(bool* aListHasFocus = nullptr) const = 0;
    /// Lets the document fill the series and prototype image lists anew.
    virtual void Setup_ImageLists() = 0;
    /// Refills the prototype list with the products of its list type.
    virtual void Setup_SpeakerListbox() = 0;
    /// True while the equipment list has the keyboard focus.
    virtual bool Can_Edit_Copy() const = 0;
    /// Copies the equipment list to the clipboard as text (when it has the focus).
    virtual void Edit_Copy() = 0;

    // ------------------------------------------------------------ inspector
    /// Empties the inspector and shows that one system.
    virtual void Inspector_ShowSystem(TKPSystemBase& aSystem) = 0;
    /// Empties the inspector and shows the selection: disabled without a
    /// selected system, the system when one is selected, the shared values
    /// with the differing ones marked when several are.
    virtual void Inspector_ShowSelection() = 0;
    /// Empties every editor and its ambiguous state.
    virtual void Inspector_Editors_Reset() = 0;
    virtual void Inspector_Editors_Enable(bool aEnable) = 0;
    /// Refills the inspector's zone list, keeping the zone the user chose.
    virtual void Inspector_Editors_UpdateGroups() = 0;

    // ------------------------------------------------------------ 3D view
    virtual void LevelLegend_Clear() = 0;
    /// Redraws the 3D view; with aUpdateLabels its labels are rebuilt first.
    virtual void DrawGL(bool aUpdateLabels) = 0;
    /// Hands the document's draw elements to the 3D view anew, recomputes
    /// the coverage of all systems and redraws.
    virtual void DrawGL_Rebuild() = 0;
    /// The 3D view lets go of an element whose system is about to be freed.
    virtual void DrawGL_Remove_Element(TKPDrawElement* aElement) = 0;
    /// The 3D view lets go of every element (before the document replaces
    /// all its systems and planes); DrawGL_Rebuild fills it again.
    virtual void DrawGL_NewProject() = 0;
    virtual TKPShowSet DrawGL_Get_ShowSet() const = 0;
    virtual void DrawGL_Set_ShowSet(TKPShowSet aShowSet) = 0;
    /// Enables the camera presets only in the plain 3D view while the view is enabled.
    virtual void DrawGL_Enable_View() = 0;
    /// The current named view is locked (mouse work in the 3D view disabled).
    virtual bool Get_ViewLocking() const = 0;
    /// A named view can be deleted (at least two, one of them current).
    virtual bool View_CanDelete() const = 0;
    /// The 3D view as a picture on the clipboard, respectively in a file, black on white.
    virtual void Execute_Venue_CopyAsPic() = 0;
    virtual void Execute_Venue_SaveAsPic() = 0;

    // ------------------------------------------------------------ reactions to tool windows and the 3D view
    /// The window's own part of a change made in the 3D view (legend, redraw).
    virtual void Execute_WMKPGLDrawSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind) = 0;
    /// The window's own part of a change made in the speaker-positions
    /// window; aLParam is the message's system parameter as received.
    virtual void Execute_WMKPPosFormSpeakerChanged(TKPSystemBase* aSystem, TKPParamChangeTypes aKind,
                                                   intptr_t aLParam) = 0;
    /// The window's own part of a change made in the speaker-zones window.
    virtual void Execute_WMKPGroupFormChanged(TKPParamChangeTypes aKind) = 0;

    // ------------------------------------------------------------ the window
    /// Enables or disables the main window (while printing builds its pages).
    virtual void Set_Enabled(bool aEnabled) = 0;
    /// The unit caption shows the current length unit.
    virtual void Setup_Label_Units() = 0;
    /// The developer's test check box: shown, checked.
    virtual bool TestCheckBox_Visible() const = 0;
    virtual bool TestCheckBox_Checked() const = 0;
    /// The print dialog for one batch of systems: batch number, number of
    /// batches and the editor windows made for printing (in list order), modal.
    virtual void PrintForm(int32_t aBatch, int32_t aNumBatches, const std::vector<TKPPrintSystemForm*>& aForms) = 0;

    // ------------------------------------------------------------ the project file
    /// The project file's full name; empty while untitled.
    virtual QString Get_ProjectFilename() const = 0;
    /// Saves a copy of the project under the name without dialogs; the
    /// project keeps its own name and modified state. Raises on failure.
    virtual void Save_Direct(const QString& aFileName) = 0;
    /// Opens a project file, asking about a modified project first.
    virtual bool OpenDirect(const QString& aFileName) = 0;
};
