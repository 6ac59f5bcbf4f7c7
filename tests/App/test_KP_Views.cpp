// The named views of a project: captions and places of new views, locking
// and selection, the list's block with damaged and foreign entries, and the
// identifiers a read list hands on to the views made after it.

#include "StreamTestUtils.h"

#include "KP_Views.h"
#include "W_Stream.h"
#include "W_Utils.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds small lists of views in memory, changes them and compares the result with what was put
// in. Each view gets a camera computed from a seed, so a camera that ends up at the wrong view is
// noticed. The streamed form of a list serves two ends: it is the block under test, and it is a
// snapshot that shows whether a call changed anything. Some tests patch that block at fixed
// offsets and therefore depend on its layout: a header of 12 bytes, a count of 4, then the
// entries.
TKPDrawViewRec ViewsTestCamera(double aSeed)
{
    TKPDrawViewRec r;
    r.DrawViewType = dvt_3D;
    // The fields are different multiples of the seed, so swapped ones show up too: seed 2 gives
    // the angles 2, -1 and 6, zoom 3 and shift 20, -10.
    r.EulerRotAngles = T3Vector{aSeed, -aSeed / 2, 3 * aSeed};
    r.ViewPort_Zoom = 1 + aSeed;
    r.ViewPort_Shift = T2Vector{aSeed * 10, -aSeed * 5};
    return r;
}

// Compares the doubles exactly, since copying, moving and streaming must not round them.
void ExpectSameCamera(const TKPDrawViewRec& a, const TKPDrawViewRec& b)
{
    EXPECT_EQ(a.DrawViewType, b.DrawViewType);
    EXPECT_EQ(a.EulerRotAngles.x, b.EulerRotAngles.x);
    EXPECT_EQ(a.EulerRotAngles.y, b.EulerRotAngles.y);
    EXPECT_EQ(a.EulerRotAngles.z, b.EulerRotAngles.z);
    EXPECT_EQ(a.ViewPort_Zoom, b.ViewPort_Zoom);
    EXPECT_EQ(a.ViewPort_Shift.x, b.ViewPort_Shift.x);
    EXPECT_EQ(a.ViewPort_Shift.y, b.ViewPort_Shift.y);
}

std::vector<QString> ViewsTestCaptions(const TKPViews& aViews)
{
    std::vector<QString> r;
    for (int32_t i = 0; i < aViews.Get_NumViews(); ++i) r.push_back(aViews.Get_View(i)->Get_CaptionStr());
    return r;
}

// Equal bytes mean equal identifiers, captions, infos, locks, selection and cameras, which makes
// this the check for "nothing changed".
QByteArray ViewsTestBytes(const TKPViews& aViews)
{
    auto S = TWStreamer::Create_Memory();
    aViews.StreamWriter(*S);
    return BytesOf(*S);
}

/// Three views with cameras of their own, the second locked and current.
void ViewsTestThree(TKPViews& aViews)
{
    // The view at index i carries the camera of seed i + 1, so the first view has seed 1.
    for (int i = 0; i < 3; ++i) aViews.Add_View()->Set_DrawView(ViewsTestCamera(i + 1));
    aViews.Get_View(1)->Set_Locked(true);
    aViews.Get_View(1)->Set_InfoStr(QStringLiteral("balcony, left"));
    aViews.Set_Selected(1);
}

} // namespace

TEST(KP_Views, FirstViewOfANewProjectIsView1SelectedAndUnlocked)
{
    TKPViews views;
    EXPECT_EQ(views.Get_SelIndex(), -1);
    EXPECT_FALSE(views.CanLock());
    TKPView* v = views.Add_View();
    ASSERT_EQ(views.Get_NumViews(), 1);
    EXPECT_EQ(v->Get_CaptionStr(), QStringLiteral("View-1"));
    EXPECT_EQ(v->Get_ViewType(), nvt_Standard);
    EXPECT_TRUE(v->Get_IsSelected());
    EXPECT_FALSE(v->Get_Locked());
    EXPECT_EQ(views.Get_SelIndex(), 0);
    EXPECT_FALSE(views.CanLock());
    // An index outside the list gives null instead of raising; 1 is the first one past the end
    // here.
    EXPECT_EQ(views.Get_View(1), nullptr);
    EXPECT_EQ(views.Get_View(-1), nullptr);
}

TEST(KP_Views, InsertAfterTheCurrentViewTakesItsCameraAndTheNextNumber)
{
    TKPViews views;
    ViewsTestThree(views);
    const TKPView* source = views.Get_View(1);
    // Place 2 lies directly behind the source, so View-3 moves on to index 3. The list held three
    // views, hence the caption View-4.
    TKPView* added = views.Insert_View(2, source, true);

    EXPECT_EQ(ViewsTestCaptions(views),
              (std::vector<QString>{"View-1", "View-2", "View-4", "View-3"}));
    EXPECT_EQ(views.IndexOf(added), 2);
    EXPECT_EQ(views.Get_SelIndex(), 2);
    // The flag in each view has to agree with Get_SelIndex, so the view selected before must have
    // lost its flag.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(views.Get_View(i)->Get_IsSelected(), i == 2) << i;
    EXPECT_TRUE(added->Get_Locked());
    ExpectSameCamera(added->Get_DrawView(), source->Get_DrawView());
    // identifier, caption and info are the new view's own
    EXPECT_NE(added->Get_ID(), source->Get_ID());
    EXPECT_TRUE(added->Get_InfoStr().isEmpty());
}

TEST(KP_Views, NewCaptionsNeverRepeatOneInTheList)
{
    struct Case
    {
        const char* name;
        std::vector<QString> captions;
        const char* expected;
    };
    // The expected number starts at the count plus one and rises until no caption has it, ignoring
    // case. With "A", "View-3" and "View-4" the count gives 4, which is taken, so 5 follows. A gap
    // lower down is not filled: "View-2" and "View-3" lead to 4, not 1.
    const Case cases[] = {
        {"empty list", {}, "View-1"},
        {"numbered in order", {"View-1", "View-2", "View-3"}, "View-4"},
        {"first deleted", {"View-2", "View-3"}, "View-4"},
        {"renamed ones", {"Stage", "Balcony"}, "View-3"},
        {"count taken in other case", {"view-2"}, "View-3"},
        {"several taken above the count", {"A", "View-3", "View-4"}, "View-5"},
    };
    for (const Case& c : cases) {
        TKPViews views;
        for (const QString& caption : c.captions) views.Add_View()->Set_CaptionStr(caption);
        // Asking for a caption does not use it up, so the Add_View that follows gets the same one.
        EXPECT_EQ(views.New_CaptionStr(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_EQ(views.Add_View()->Get_CaptionStr(), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(KP_Views, LockingSelectionAndOrder)
{
    TKPViews views;
    ViewsTestThree(views);
    EXPECT_TRUE(views.CanLock());
    views.Unlock_Single();
    EXPECT_TRUE(views.Get_View(1)->Get_Locked()) << "more than one view: locks stay";

    // a move keeps each view's camera with it; indexes outside change nothing
    const int64_t movedID = views.Get_View(0)->Get_ID();
    // The first view goes to the end and the others move up: 1, 2, 3 becomes 2, 3, 1. View-2,
    // locked and selected, now stands at index 0.
    views.ChangeOrder(0, 2);
    EXPECT_EQ(views.Get_View(2)->Get_ID(), movedID);
    ExpectSameCamera(views.Get_View(2)->Get_DrawView(), ViewsTestCamera(1));
    EXPECT_EQ(views.Get_SelIndex(), 0) << "the selected view moved up by one";
    const QByteArray before = ViewsTestBytes(views);
    views.ChangeOrder(0, 3);
    views.ChangeOrder(-1, 0);
    EXPECT_EQ(ViewsTestBytes(views), before);

    // Unlike ChangeOrder, which ignores an index outside the list, Set_Selected clears the
    // selection.
    views.Set_Selected(7);
    EXPECT_EQ(views.Get_SelIndex(), -1);

    views.Remove_ViewObj(nullptr);
    TKPView stranger;
    // The stranger lives on the stack, so a removal that deleted a view without finding it in the
    // list first would be fatal here.
    views.Remove_ViewObj(&stranger);
    EXPECT_EQ(views.Get_NumViews(), 3);

    // deleting down to one unlocks the last; a single view cannot lock
    views.Remove_ViewObj(views.Get_View(2));
    // Removing from the back leaves View-2 at index 0, the locked one. The removals keep its lock;
    // it is the call of Unlock_Single that clears it.
    views.Remove_ViewObj(views.Get_View(1));
    ASSERT_EQ(views.Get_NumViews(), 1);
    EXPECT_TRUE(views.Get_View(0)->Get_Locked());
    views.Unlock_Single();
    EXPECT_FALSE(views.Get_View(0)->Get_Locked());
    EXPECT_FALSE(views.CanLock());
    views.ChangeOrder(0, 0);
    EXPECT_EQ(views.Get_NumViews(), 1);
}

TEST(KP_Views, AssignTakesKindLockAndCameraOnly)
{
    TKPView source;
    source.Set_CaptionStr(QStringLiteral("Front"));
    source.Set_InfoStr(QStringLiteral("info"));
    source.Set_Locked(true);
    source.Set_IsSelected(true);
    source.Set_DrawView(ViewsTestCamera(4));
    TKPView target;
    target.Set_CaptionStr(QStringLiteral("Mine"));
    const int64_t id = target.Get_ID();
    // The source has every one of these fields set, so whatever Assign leaves out shows as the
    // target's own value.
    target.Assign(source, false);
    EXPECT_EQ(target.Get_ID(), id);
    EXPECT_EQ(target.Get_CaptionStr(), QStringLiteral("Mine"));
    EXPECT_TRUE(target.Get_InfoStr().isEmpty());
    EXPECT_FALSE(target.Get_IsSelected());
    EXPECT_TRUE(target.Get_Locked());
    ExpectSameCamera(target.Get_DrawView(), source.Get_DrawView());
    target.Update_ID();
    EXPECT_GT(target.Get_ID(), id);
}

TEST(KP_Views, BlockRoundTripsEveryField)
{
    TKPViews views;
    ViewsTestThree(views);
    views.Get_View(2)->Set_CaptionStr(QStringLiteral("Bühne – links"));
    const QByteArray bytes = ViewsTestBytes(views);

    TKPViews read;
    // A view already in the list tells replacing from appending, which would end with four.
    read.Add_View();
    auto S = StreamerOf(bytes);
    read.StreamReader(*S);
    // The reader has to stop exactly at the end of the block, or data stored behind it would be
    // read from the wrong place.
    EXPECT_TRUE(S->Eof());
    EXPECT_FALSE(S->Get_IsNewerStream());
    ASSERT_EQ(read.Get_NumViews(), 3) << "reading replaces the list";
    for (int32_t i = 0; i < 3; ++i) {
        const TKPView* a = views.Get_View(i);
        const TKPView* b = read.Get_View(i);
        EXPECT_EQ(b->Get_ID(), a->Get_ID());
        EXPECT_EQ(b->Get_CaptionStr(), a->Get_CaptionStr());
        EXPECT_EQ(b->Get_InfoStr(), a->Get_InfoStr());
        EXPECT_EQ(b->Get_Locked(), a->Get_Locked());
        EXPECT_EQ(b->Get_IsSelected(), a->Get_IsSelected());
        ExpectSameCamera(b->Get_DrawView(), a->Get_DrawView());
    }
    EXPECT_EQ(ViewsTestBytes(read), bytes);
}

TEST(KP_Views, IdentifiersReadFromAProjectAreNeverHandedOutAgain)
{
    TKPViews written;
    written.Add_View();
    QByteArray image = ViewsTestBytes(written);
    // a project written by a later run: its identifier lies above this run's
    // (after the list's header and count, the entry's kind and the view's header)
    constexpr qsizetype idOffset = 12 + 4 + 4 + 12;
    // The offset adds up to 32. The distance of a million keeps the stored identifier above those
    // this test draws, so the next one can only exceed it if reading moved the numbering on.
    const int64_t stored = NewUniqueID() + 1000000;
    std::memcpy(image.data() + idOffset, &stored, 8);

    TKPViews views;
    auto S = StreamerOf(image);
    views.StreamReader(*S);
    ASSERT_EQ(views.Get_NumViews(), 1);
    EXPECT_EQ(views.Get_View(0)->Get_ID(), stored);
    EXPECT_GT(views.Add_View()->Get_ID(), stored);

    // an identifier no run hands out is replaced by a new one
    const int64_t foreign = -5;
    std::memcpy(image.data() + idOffset, &foreign, 8);
    auto S2 = StreamerOf(image);
    views.StreamReader(*S2);
    // The view that brought the high identifier is gone by now, but the numbering stays above it.
    EXPECT_GT(views.Get_View(0)->Get_ID(), stored);
}

TEST(KP_Views, ViewsOfAnotherKindArePassedOver)
{
    // a newer program's list: an entry of kind 5 with a block of version 3, then a known view
    TKPView known;
    known.Set_CaptionStr(QStringLiteral("Known"));
    auto W = TWStreamer::Create_Memory();
    W->WriteBegin(1);
    // The count includes the entry of the unknown kind, so the reader has to step over it and
    // still find the second one.
    W->WriteInt(2);
    W->WriteCardinal(5);
    // The inner block has its own begin and end, which lets a reader skip the contents without
    // understanding them.
    W->WriteBegin(3);
    W->WriteString(QStringLiteral("a view of a kind this program does not know"));
    W->WriteZahl(1.5);
    W->WriteEnd();
    // The kind stands before the view's own block and is not part of what the view writes, so it
    // is written here by hand.
    W->WriteType(nvt_Standard);
    known.StreamWriter(*W);
    W->WriteEnd();

    TKPViews views;
    auto S = StreamerOf(BytesOf(*W));
    views.StreamReader(*S);
    EXPECT_TRUE(S->Eof());
    ASSERT_EQ(views.Get_NumViews(), 1);
    EXPECT_EQ(views.Get_View(0)->Get_CaptionStr(), QStringLiteral("Known"));
    EXPECT_EQ(views.Get_View(0)->Get_ID(), known.Get_ID());
    EXPECT_TRUE(S->Get_IsNewerStream());
}

TEST(KP_Views, DamagedBlockRaisesAndLeavesTheListAsItWas)
{
    TKPViews source;
    ViewsTestThree(source);
    const QByteArray bytes = ViewsTestBytes(source);

    TKPViews views;
    views.Add_View()->Set_CaptionStr(QStringLiteral("Kept"));
    const QByteArray kept = ViewsTestBytes(views);
    // every cut of the block after its header (a stream that ends before
    // the header is complete reads as an empty block of the older layout)
    for (qsizetype n = 12; n < bytes.size(); ++n) {
        auto S = StreamerOf(bytes.left(n));
        EXPECT_THROW(views.StreamReader(*S), Exception) << n;
        // The same list goes through every cut, so the old views may be given up only after a
        // whole block has been read.
        EXPECT_EQ(ViewsTestBytes(views), kept) << n;
    }
    // counts no block can hold
    for (int32_t count : {-1, 4, 1 << 30}) {
        // Each count is patched into a new copy at offset 12, right behind the header. 4 is one
        // more than the entries present, and 1 << 30 must be refused rather than used as a size.
        QByteArray damaged = bytes;
        std::memcpy(damaged.data() + 12, &count, 4);
        auto S = StreamerOf(damaged);
        EXPECT_TRUE(RaisesBroken([&] { views.StreamReader(*S); })) << count;
        EXPECT_EQ(ViewsTestBytes(views), kept) << count;
    }
}
