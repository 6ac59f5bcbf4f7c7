/*
 * Keeps an ordered, owned list of saved cameras and moves it to and from the project stream.
 * Selection is a flag in each view rather than an index in the list, so Set_Selected clears all
 * flags before setting one, and Get_SelIndex searches for it. New views go through Insert_View,
 * which captions, inserts and then selects. Writer and reader must keep the same field order and
 * block nesting.
 */
#include "KP_Views.h"

#include "App_ResStr.h"
#include "KP_Filer.h"
#include "Platform/SysUtils.h"
#include "W_Stream.h"
#include "W_Strings.h"
#include "W_Utils.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int32_t KPViewBlockVersion = 1;
constexpr int32_t KPViewsBlockVersion = 1;
/// The least an entry of the list takes in the stream: its kind and an
/// empty block of the older layout (opening and closing tag).
constexpr int64_t KPViewEntryMinBytes = 4 + 4 + 4;

} // namespace

// ================================================================ TKPView

TKPView::TKPView(TKPViewTypes aViewType) : FID(NewUniqueID()), FViewType(aViewType) {}

void TKPView::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(KPViewBlockVersion);
    S.WriteID(FID);
    S.WriteType(FViewType);
    S.WriteBoolean(FLocked);
    S.WriteBoolean(FIsSelected);
    S.WriteString(FCaptionStr);
    S.WriteString(FInfoStr);
    WriteDrawViewRec(FDrawView, S);
    S.WriteEnd();
}

void TKPView::StreamReader(TWStreamer& S)
{
    // The identifier waits in a local until the block has closed, while the other fields are
    // filled directly. A failure midway therefore leaves this view partly read, which is why the
    // list reads into fresh views.
    int64_t id = 0;
    S.ReadBegin(KPViewBlockVersion);
    S.ReadID(id);
    S.ReadEnum(FViewType, 1);
    S.ReadBoolean(FLocked);
    S.ReadBoolean(FIsSelected);
    S.ReadString(FCaptionStr);
    S.ReadString(FInfoStr);
    ReadDrawViewRec(S, FDrawView);
    S.ReadEnd();
    FID = LoadedUniqueID(id);
}

void TKPView::Update_ID() { FID = NewUniqueID(); }

void TKPView::Assign(const TKPView& aSource, bool aInclude)
{
    (void)aInclude;
    FViewType = aSource.FViewType;
    FLocked = aSource.FLocked;
    FDrawView = aSource.FDrawView;
}

// ================================================================ TKPViews

void TKPViews::StreamWriter(TWStreamer& S) const
{
    S.WriteBegin(KPViewsBlockVersion);
    S.WriteInt(FViews.Count());
    for (int32_t i = 0; i < FViews.Count(); ++i) {
        const TKPView* view = FViews.Get(i);
        // The kind stands before the block as well as inside it, so the reader can decide whether
        // to read or skip an entry before opening it.
        S.WriteType(view->Get_ViewType());
        view->StreamWriter(S);
    }
    S.WriteEnd();
}

void TKPViews::StreamReader(TWStreamer& S)
{
    // Views are collected here first; if reading throws, they are freed and FViews has not been
    // touched.
    std::vector<std::unique_ptr<TKPView>> read;
    S.ReadBegin(KPViewsBlockVersion);
    int32_t count = 0;
    S.ReadInt(count);
    // Must precede the reserve, since the count comes from the stream and sizes an allocation.
    // Each entry is taken as at least 12 bytes.
    S.CheckReadCount(count, KPViewEntryMinBytes);
    read.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        uint32_t kind = 0;
        S.ReadCardinal(kind);
        if (kind == nvt_Standard) {
            auto view = std::make_unique<TKPView>(nvt_Standard);
            view->StreamReader(S);
            read.push_back(std::move(view));
        } else {
            // a kind of a newer program: its block is passed over
            S.ReadBegin(KPViewBlockVersion);
            // Closing without reading a field skips the content. Later views move up: of three
            // stored entries with the second skipped, two remain, at 0 and 1.
            S.ReadEnd();
        }
    }
    S.ReadEnd();
    // Reached only once the outer block has closed properly. Pointers to the former views are
    // invalid from here on.
    FViews.Clear();
    for (auto& view : read) FViews.Add(std::move(view));
}

void TKPViews::AfterLoadProject()
{
    for (int32_t i = 0; i < FViews.Count(); ++i) FViews.Get(i)->AfterLoadProject();
}

TKPView* TKPViews::Get_View(int32_t aIndex) const
{
    return aIndex >= 0 && aIndex < FViews.Count() ? FViews.Get(aIndex) : nullptr;
}

void TKPViews::Unlock_Single()
{
    // Remove_ViewObj does not call this, so it is a separate step after a removal.
    if (FViews.Count() == 1) FViews.Get(0)->Set_Locked(false);
}

void TKPViews::Deselect_All()
{
    for (int32_t i = 0; i < FViews.Count(); ++i) FViews.Get(i)->Set_IsSelected(false);
}

void TKPViews::Set_Selected(int32_t aIndex)
{
    Deselect_All();
    // An index outside the list leaves no view selected.
    if (TKPView* view = Get_View(aIndex)) view->Set_IsSelected(true);
}

int32_t TKPViews::Get_SelIndex() const
{
    for (int32_t i = 0; i < FViews.Count(); ++i)
        if (FViews.Get(i)->Get_IsSelected()) return i;
    return -1;
}

QString TKPViews::New_CaptionStr() const
{
    const auto taken = [this](const QString& aCaption) {
        for (int32_t i = 0; i < FViews.Count(); ++i)
            if (SameTextStr(FViews.Get(i)->Get_CaptionStr(), aCaption)) return true;
        return false;
    };
    // Counts the view that is about to join, so this must run before the insertion. With "View-1"
    // and "View-3" present it starts at 3, finds that taken and settles on 4.
    int64_t number = int64_t(FViews.Count()) + 1;
    QString caption = Format(ResStr(AppStr::SViewCaption), {number});
    while (taken(caption)) caption = Format(ResStr(AppStr::SViewCaption), {++number});
    return caption;
}

TKPView* TKPViews::Add_View()
{
    return Insert_View(FViews.Count(), nullptr, false);
}

TKPView* TKPViews::Insert_View(int32_t aIndex, const TKPView* aSource, bool aInclude)
{
    auto view = std::make_unique<TKPView>(nvt_Standard);
    // The source's lock state comes along, but its caption and selection do not.
    if (aSource != nullptr) view->Assign(*aSource, aInclude);
    view->Set_CaptionStr(New_CaptionStr());
    // The raw pointer is taken before ownership moves into the list, which empties the unique_ptr.
    TKPView* result = view.get();
    FViews.Insert(std::clamp(aIndex, 0, FViews.Count()), std::move(view));
    // The position is looked up again because clamping may have changed it: index 9 in a list of
    // two inserts at 2.
    Set_Selected(FViews.IndexOf(result));
    return result;
}

void TKPViews::Remove_ViewObj(TKPView* aView)
{
    // No other view is selected in place of a removed one, so Get_SelIndex can return -1
    // afterwards.
    if (aView != nullptr) FViews.FreeObj(aView);
}

void TKPViews::ChangeOrder(int32_t aOldIndex, int32_t aNewIndex)
{
    const int32_t n = FViews.Count();
    if (n < 2 || aOldIndex < 0 || aOldIndex >= n || aNewIndex < 0 || aNewIndex >= n) return;
    // The selection flag travels with the view, so the same view stays selected at its new index.
    FViews.Move(aOldIndex, aNewIndex);
}
