#pragma once

// The named views of a project: cameras of the 3D view kept under a caption,
// one tab each below the view in the main window. The current view receives
// the camera in use; a locked view keeps the mouse off the 3D view while it
// is current. The list is saved in the main window's project section. The
// tabs themselves are the main window's (KP_ViewTabs in App/widgets).

#include "KP_Utils.h"
#include "Platform/Object.h"
#include "W_Procs.h"

#include <QString>

#include <cstdint>

class TWStreamer;

class TKPView : public TObject
{
public:
    /// A view of the kind with a new identifier, no caption, unlocked, not selected.
    explicit TKPView(TKPViewTypes aViewType = nvt_Standard);

    /// Block version 1: identifier, kind, lock and selection, caption, info
    /// text and the camera's own block.
    void StreamWriter(TWStreamer& S) const;
    /// The fields in the writer's order. The identifier read is noted, so
    /// that no later view of this run repeats it; one outside the program's
    /// range is replaced by a new one.
    void StreamReader(TWStreamer& S);
    void AfterLoadProject() {}
    /// A new identifier.
    void Update_ID();
    /// Takes kind, lock state and camera of the source; identifier, caption,
    /// info and selection stay. aInclude has no effect.
    void Assign(const TKPView& aSource, bool aInclude);

    int64_t Get_ID() const { return FID; }
    TKPViewTypes Get_ViewType() const { return FViewType; }
    const QString& Get_CaptionStr() const { return FCaptionStr; }
    void Set_CaptionStr(const QString& aValue) { FCaptionStr = aValue; }
    const QString& Get_InfoStr() const { return FInfoStr; }
    void Set_InfoStr(const QString& aValue) { FInfoStr = aValue; }
    bool Get_IsSelected() const { return FIsSelected; }
    void Set_IsSelected(bool aValue) { FIsSelected = aValue; }
    bool Get_Locked() const { return FLocked; }
    void Set_Locked(bool aValue) { FLocked = aValue; }
    const TKPDrawViewRec& Get_DrawView() const { return FDrawView; }
    void Set_DrawView(const TKPDrawViewRec& aValue) { FDrawView = aValue; }

private:
    int64_t FID = 0;
    TKPViewTypes FViewType = nvt_Standard;
    QString FCaptionStr;
    QString FInfoStr;
    bool FLocked = false;
    bool FIsSelected = false;
    TKPDrawViewRec FDrawView;
};

class TKPViews : public TObject
{
public:
    /// Block version 1: the count, then per view its kind and its block.
    void StreamWriter(TWStreamer& S) const;
    /// Replaces the list by the stored one. A view of another kind is passed
    /// over whole. A damaged block raises the stream's error and leaves the
    /// list as it was.
    void StreamReader(TWStreamer& S);
    void AfterLoadProject();
    void Clear() { FViews.Clear(); }

    int32_t Get_NumViews() const { return FViews.Count(); }
    /// The view at the index; nil outside 0 .. count - 1.
    TKPView* Get_View(int32_t aIndex) const;
    /// The index of the view; -1 when the list does not hold it.
    int32_t IndexOf(const TKPView* aView) const { return FViews.IndexOf(aView); }

    /// Locking needs more than one view.
    bool CanLock() const { return FViews.Count() > 1; }
    /// The one view left is unlocked.
    void Unlock_Single();
    void Deselect_All();
    /// Deselects all, then selects the view at the index when there is one.
    void Set_Selected(int32_t aIndex);
    /// The first selected view; -1 when none is.
    int32_t Get_SelIndex() const;

    /// A new standard view at the end, captioned "View-<n>" (see
    /// New_CaptionStr), the only selected one.
    TKPView* Add_View();
    /// A new standard view at the index (kept within 0 .. count), taking the
    /// source's kind, lock state and camera (Assign), captioned and selected
    /// as by Add_View.
    TKPView* Insert_View(int32_t aIndex, const TKPView* aSource, bool aInclude);
    /// Removes and frees the view; nil or a view of another list does nothing.
    void Remove_ViewObj(TKPView* aView);
    /// Moves a view from one index to another when there are more than one
    /// and both indexes are in the list.
    void ChangeOrder(int32_t aOldIndex, int32_t aNewIndex);

    /// The caption of a view about to join the list: "View-<n>" with n the
    /// count the list will have, raised while another view already bears
    /// that caption (views deleted earlier would otherwise give two tabs
    /// one name).
    QString New_CaptionStr() const;

private:
    TObjListOf<TKPView> FViews;
};
