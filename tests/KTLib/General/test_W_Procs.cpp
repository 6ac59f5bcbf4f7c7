/*
 * Checks object lists, boxed values, a byte-counting stream, worker threads and streamed component
 * lists. Ownership is watched from outside: tracked items append their Id to a log when destroyed,
 * and the tests compare that log with the expected order of frees. The thread tests drive a small
 * worker through Start and WaitFor and read its progress and error afterwards. The component tests
 * write a list to bytes, read it back through a class registered by name, and feed damaged bytes
 * to the reader.
 */
#include "Platform/CheckedInt.h"
#include "Platform/Clipboard.h"
#include "W_Procs.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {
// records the order in which items die
struct TTracked : TObject
{
    TTracked(int id, std::vector<int>& log) : Id(id), Log(log) {}
    ~TTracked() override { Log.push_back(Id); }
    int Id;
    // Held by reference, so the vector has to outlive the item that logs to it.
    std::vector<int>& Log;
};

struct ObjListFixture : ::testing::Test
{
    // Declared before list: members are destroyed in reverse order, so items still owned by list
    // can write here while the fixture goes away.
    std::vector<int> freed;
    // Plain copies of the pointers, so a test can still name or delete an item after the list has
    // let go of it. Entries the list has freed dangle.
    std::vector<TTracked*> items;
    TObjList list;
    void Fill(int n)
    {
        for (int i = 0; i < n; ++i) {
            items.push_back(new TTracked(i, freed));
            list.Add(items.back());
        }
    }
};
} // namespace

TEST_F(ObjListFixture, OwningListFreesOnClearAndDestruction)
{
    Fill(3);
    list.Clear();
    EXPECT_EQ(freed, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Capacity(), 0);
    std::vector<int> log;
    {
        // The inner scope ends l2 before log is read, so the 9 can come only from the list's
        // destructor.
        TObjList l2;
        l2.Add(new TTracked(9, log));
    }
    EXPECT_EQ(log, std::vector<int>{9});
}

TEST_F(ObjListFixture, NonOwningClearKeepsItemsButFreeOpsStillFree)
{
    Fill(3);
    list.Set_OwnsObjects(false);
    list.FreeObject(0);
    EXPECT_EQ(freed, std::vector<int>{0});
    list.Clear();
    EXPECT_EQ(freed, std::vector<int>{0});
    EXPECT_EQ(list.Count(), 0);
    // Item 0 went with FreeObject and Clear merely dropped the other two, so exactly these are
    // left to delete by hand.
    delete items[1];
    delete items[2];
}

TEST_F(ObjListFixture, FreeObjectsFreesFromTheEnd)
{
    Fill(5);
    // The argument is the number of items to keep: of five, 4, 3 and 2 go, last one first.
    list.FreeObjects(2);
    EXPECT_EQ(freed, (std::vector<int>{4, 3, 2}));
    EXPECT_EQ(list.Count(), 2);
    list.FreeObjects(2); // Count or more: nothing
    EXPECT_EQ(list.Count(), 2);
    // A negative count acts like zero, so the remaining two go and the log grows from 3 to 5
    // entries.
    list.FreeObjects(-3);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(freed.size(), 5u);
}

TEST_F(ObjListFixture, FreeObjAndDeleteObjIgnoreNilAndStrangers)
{
    Fill(2);
    // Lives on the stack and is not in the list, so a wrong attempt to free it would show up as 42
    // in the log.
    TTracked stranger(42, freed);
    list.FreeObj(nullptr);
    list.FreeObj(&stranger);
    list.FreeObject(5);
    list.FreeObject(-1);
    list.DeleteObj(nullptr);
    list.DeleteObj(&stranger);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_TRUE(freed.empty());
    list.FreeObj(items[1]);
    EXPECT_EQ(freed, std::vector<int>{1});
    list.DeleteObj(items[0]);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(freed, std::vector<int>{1}); // deleted, not freed
    delete items[0];
    EXPECT_EQ(list.Copy(), nullptr);
}

TEST_F(ObjListFixture, DeleteAllFreesNothing)
{
    Fill(2);
    // Unlike Clear on an owning list, this drops the pointers without freeing, so the items fall
    // to the test.
    list.DeleteAll();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(freed.empty());
    for (auto* p : items) delete p;
}

namespace {
// an item whose destructor removes itself from the list that owns it
struct TSelfRemoving : TObject
{
    TSelfRemoving(TObjList& l, int& n) : L(l), N(n) {}
    ~TSelfRemoving() override
    {
        // Re-enters the list while the list is freeing this very item. That must neither free the
        // item twice nor take a neighbour out.
        L.DeleteObj(this);
        ++N;
    }
    TObjList& L;
    int& N;
};
} // namespace

TEST(W_Procs, ItemDestructorThatTouchesTheListIsSafe)
{
    int n = 0;
    TObjList l;
    for (int i = 0; i < 4; ++i) l.Add(new TSelfRemoving(l, n));
    l.FreeObject(1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(l.Count(), 3);
    l.Clear();
    EXPECT_EQ(n, 4);
    EXPECT_EQ(l.Count(), 0);
}

TEST(W_Procs, TypedListFreesWhatItCannotTake)
{
    std::vector<int> freed;
    {
        TObjListOf<TTracked> l;
        EXPECT_EQ(l.Add(std::make_unique<TTracked>(1, freed)), 0);
        TTracked* two = l.AddNew(2, freed);
        EXPECT_EQ(l.Get(1), two);
        // an index the list rejects: the item is freed, not lost
        EXPECT_THROW(l.Insert(5, std::make_unique<TTracked>(3, freed)), EListError);
        EXPECT_EQ(freed, (std::vector<int>{3}));
        l.Insert(0, std::make_unique<TTracked>(4, freed));
        EXPECT_EQ(l.Get(0)->Id, 4);
        EXPECT_EQ(l.Count(), 3);
        // an item whose construction raises leaves nothing behind
        struct TFailing : TTracked
        {
            // The TTracked base is complete when the body throws, so unwinding runs its destructor
            // and logs 5.
            TFailing(std::vector<int>& log) : TTracked(5, log) { throw Exception(QStringLiteral("no")); }
        };
        EXPECT_THROW(l.AddNew<TFailing>(freed), Exception);
        EXPECT_EQ(l.Count(), 3);
    }
    // 3 comes from the refused Insert and 5 from the failed construction. The list then frees
    // front to back, and 4 had been inserted ahead of 1 and 2.
    EXPECT_EQ(freed, (std::vector<int>{3, 5, 4, 1, 2}));
}

TEST(W_Procs, ReverseListAndListAddUnique)
{
    TZahl z[5] = {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}};
    // Lengths 0 and 1 have nothing to swap, 2 is the smallest real swap, and 5 has a middle item
    // that stays in place.
    for (int n : {0, 1, 2, 5}) {
        TMyList l;
        // These are addresses of array elements on the stack, so the list must not free them.
        for (int i = 0; i < n; ++i) l.Add(&z[i]);
        ReverseList(l);
        for (int i = 0; i < n; ++i) EXPECT_EQ(l.Get<TZahl>(i)->x, n - i) << n;
    }
    TMyList l;
    ListAddUnique(&z[0], l);
    ListAddUnique(&z[1], l);
    ListAddUnique(&z[0], l);
    EXPECT_EQ(l.Count(), 2);
    EXPECT_EQ(l.Items(1), &z[1]);
}

TEST(W_Procs, BoxedValuesStoreTagsAndValues)
{
    TZahl z(2.5, 7);
    EXPECT_EQ(z.x, 2.5);
    EXPECT_EQ(z.Tag1, 7);
    // A second tag that is not passed reads -1.
    EXPECT_EQ(z.Tag2, -1);
    TComplex c(1, -2, 3);
    EXPECT_EQ(c.z, (Complex{1, -2}));
    EXPECT_EQ(c.Tag2, -1);
    TLineObj line(4);
    EXPECT_TRUE(IsZero3Vector(line.Line.P1) && IsZero3Vector(line.Line.P2));
    TTriObj tri(UnitTri(), 1);
    EXPECT_EQ(tri.Tri.P2, T3Vector(1, 0, 0));
    TNumberClass n(5, 6);
    EXPECT_EQ(n.Tag2, 6);
}

TEST(W_Procs, ELIDObjTakesAFreshIdentifierForZero)
{
    std::set<int64_t> seen;
    for (int i = 0; i < 3; ++i) seen.insert(NewUniqueID());
    // An ID of 0 draws a new one from the same rising sequence as NewUniqueID, so a lies above the
    // three seen and b above a. A non-zero ID is kept as given.
    TELIDObj a(0, 0), b(0, 0), kept(1234, 0);
    EXPECT_FALSE(seen.count(a.ID));
    EXPECT_GT(b.ID, a.ID);
    EXPECT_GT(a.ID, *seen.rbegin());
    EXPECT_EQ(kept.ID, 1234);
}

TEST(W_Procs, WriteCounterCountsAndRaisesOnOverflow)
{
    TStream_WriteCounter c;
    char buf[16] = {};
    EXPECT_EQ(c.Write(buf, 16), 16);
    c.WriteBuffer(buf, 4);
    EXPECT_EQ(c.Get_NumBytes(), 20);
    EXPECT_EQ(c.Size(), 20);
    EXPECT_EQ(c.Position(), 20);
    // The stream counts bytes without keeping them, so there is nothing to read back.
    EXPECT_EQ(c.Read(buf, 4), 0);
    EXPECT_THROW(c.Seek(0, soBeginning), EStreamError);
    c.SetSize(5);
    EXPECT_EQ(c.Get_NumBytes(), 5);
    // Two below the limit: three more bytes would pass INT32_MAX by one.
    c.Set_NumBytes(INT32_MAX - 2);
    EXPECT_THROW(c.Write(buf, 3), EIntOverflow);
    EXPECT_EQ(c.Get_NumBytes(), INT32_MAX - 2); // the count is not wrapped
    // Cut to 32 bits, this length would be 0 and slip through, so it has to be checked at full
    // width.
    EXPECT_THROW(c.Write(buf, int64_t(1) << 32), EIntOverflow);
    EXPECT_THROW(c.SetSize(int64_t(1) << 31), EIntOverflow);
}

namespace {
class TWorker : public TMyThread
{
public:
    explicit TWorker(int total) : TMyThread(true), FTotal(total) {}
    // Execute uses members of this class, so the thread must have ended before they are destroyed.
    // Waiting in the base destructor would be too late.
    ~TWorker() override
    {
        Terminate();
        WaitFor();
    }
    // Set these before Start, because the worker thread reads them without a lock.
    bool FailAt3 = false;
    bool RunForever = false;

protected:
    void Execute() override
    {
        Set_ProcessTotal(FTotal);
        for (int i = 1; i <= FTotal || RunForever; ++i) {
            if (Get_Terminated()) return;
            // Thrown before step 3 is recorded, which is why the failing run ends with a progress
            // of 2.
            if (FailAt3 && i == 3) throw EKTSystem(77);
            Set_ProcessStep(i);
        }
    }

private:
    int FTotal;
};
} // namespace

TEST(W_Procs, MyThreadRunsReportsProgressAndErrors)
{
    TWorker w(10);
    w.Start();
    w.WaitFor();
    EXPECT_EQ(w.Get_ProcessTotal(), 10);
    EXPECT_EQ(w.Get_ProcessStep(), 10);
    EXPECT_TRUE(w.FatalException() == nullptr);
    EXPECT_FALSE(w.Query_Default());

    TWorker f(10);
    f.FailAt3 = true;
    f.Start();
    f.WaitFor();
    EXPECT_EQ(f.Get_ProcessStep(), 2);
    EXPECT_EQ(f.FatalMessage(), EKTSystem(77).Message());

    TWorker s(1);
    s.RunForever = true;
    s.Start();
    // Waits until the loop is clearly running. A Terminate straight after Start could end Execute
    // before its first step.
    EXPECT_TRUE(WaitUntil([&s] { return s.Get_ProcessStep() >= 100; }));
    s.Terminate();
    s.WaitFor();
    EXPECT_TRUE(s.Get_Terminated());
    EXPECT_TRUE(s.Get_Finished());
}

TEST(W_Procs, SetProcessTotalKeepsOrResetsTheStep)
{
    // Not started, so the setters below run on the test's own thread with no worker changing the
    // step.
    TWorker w(0);
    w.Set_ProcessTotal(5);
    // A step beyond the total is stored as it is, not clamped to 5.
    w.Set_ProcessStep(7);
    w.Set_ProcessTotal(10);
    EXPECT_EQ(w.Get_ProcessStep(), 7);
    w.Set_ProcessTotal(0);
    EXPECT_EQ(w.Get_ProcessStep(), 0);
    w.Set_ProcessStep(3);
    // The step survived the change from 5 to 10, but a total of 0 on either side of the change
    // resets it.
    w.Set_ProcessTotal(4); // old total 0
    EXPECT_EQ(w.Get_ProcessStep(), 0);
}

TEST(W_Procs, HostDestroyingIsOneWayAndStopsSelfFreeing)
{
    TWorker w(0);
    w.Set_FreeOnTerminate(true);
    EXPECT_FALSE(w.Get_IsHostDestroying());
    // w is a local object, so a thread that freed itself would delete memory that is not on the
    // heap.
    w.HostDestroying();
    EXPECT_TRUE(w.Get_IsHostDestroying());
    EXPECT_FALSE(w.Get_FreeOnTerminate());
}

TEST(W_Procs, ProcessorCountAndWait)
{
    EXPECT_GE(GetNumProcessors(), 1);
    EXPECT_GE(WaitWithMessages(20), 20u);
}

namespace {
// a component with one property, to see that children travel with their data
class TValueComponent : public TComponent
{
public:
    explicit TValueComponent(TComponent* owner) : TComponent(owner) {}
    int32_t Value = 0;
    QString ClassName() const override { return QStringLiteral("TValueComponent"); }
    // Reading has to take the same bytes in the same order as writing; 4 is the size of the
    // int32_t.
    void WriteProperties(TStream& S) override { S.WriteBuffer(&Value, 4); }
    void ReadProperties(TStream& S) override { S.ReadBuffer(&Value, 4); }
};
// The initialiser runs for its side effect: the reader creates components by class name, so the
// factory has to be registered first, under the name ClassName returns.
const bool gValueRegistered = [] {
    RegisterComponentClass(QStringLiteral("TValueComponent"),
                           [](TComponent* o) { return new TValueComponent(o); });
    return true;
}();
} // namespace

TEST(W_Procs, ComponentListStreamsItsChildren)
{
    ASSERT_TRUE(IsComponentClassRegistered(QStringLiteral("TKTComponentList")));
    TKTComponentList list;
    for (int i = 0; i < 3; ++i) {
        auto* c = new TValueComponent(&list);
        c->Set_Name(QStringLiteral("Same")); // equal names are allowed in the list
        c->Value = 10 + i;
    }
    TMemoryStream m;
    m.LoadFromBytes(list.ComponentBytes());
    std::unique_ptr<TComponent> back(ReadComponent(m, nullptr));
    auto* l2 = dynamic_cast<TKTComponentList*>(back.get());
    ASSERT_NE(l2, nullptr);
    ASSERT_EQ(l2->ComponentCount(), 3);
    EXPECT_EQ(static_cast<TValueComponent*>(l2->Components(2))->Value, 12);
    EXPECT_EQ(l2->Components(0)->Name(), QStringLiteral("Same"));

    // a plain owner refuses a second name
    TComponent owner(nullptr);
    auto* a = new TValueComponent(&owner);
    a->Set_Name(QStringLiteral("A"));
    auto* b = new TValueComponent(&owner);
    // "a" differs from "A" only in case, which still counts as a duplicate.
    EXPECT_THROW(b->Set_Name(QStringLiteral("a")), EComponentError);
}

TEST(W_Procs, ComponentStreamRejectsBrokenInput)
{
    TKTComponentList list;
    new TValueComponent(&list);
    const QByteArray good = list.ComponentBytes();
    // The cuts leave nothing, a few leading bytes, or all but the last byte.
    for (int cut : {0, 3, 8, int(good.size()) - 1}) {
        TMemoryStream m;
        m.LoadFromBytes(good.left(cut));
        EXPECT_THROW(ReadComponent(m, nullptr), EComponentError) << cut;
    }
    // a huge child count is refused before anything is allocated
    QByteArray bad = good;
    // The stream ends with a child count; these four bytes are INT32_MAX in little-endian order.
    bad.replace(bad.size() - 4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    TMemoryStream m;
    m.LoadFromBytes(bad);
    EXPECT_THROW(ReadComponent(m, nullptr), EComponentError);
    QByteArray unknown = good;
    // Both names have 15 letters, so stored lengths stay right and the failure comes from the
    // class lookup.
    unknown.replace(QByteArray("TValueComponent"), QByteArray("TNoSuchClass123"));
    m.LoadFromBytes(unknown);
    EXPECT_THROW(ReadComponent(m, nullptr), EComponentError);
}

TEST(W_Procs, ComponentListExtractAndFreeOnlyList)
{
    auto list = std::make_unique<TKTComponentList>();
    EXPECT_EQ(list->ExtractComponent(), nullptr);
    auto* a = new TValueComponent(list.get());
    auto* b = new TValueComponent(list.get());
    a->Set_Name(QStringLiteral("First"));
    // Takes the first child, clears its name and owner, and leaves the caller to delete it.
    TComponent* x = list->ExtractComponent();
    EXPECT_EQ(x, a);
    EXPECT_TRUE(a->Name().isEmpty());
    EXPECT_EQ(a->Owner(), nullptr);
    EXPECT_EQ(list->ComponentCount(), 1);
    TKTComponentList::FreeOnlyList(std::move(list)); // b survives
    EXPECT_EQ(b->Owner(), nullptr);
    delete a;
    delete b;
}

TEST(W_Procs, ComponentListToClipboard)
{
    TKTComponentList list;
    new TValueComponent(&list);
    const uint32_t fmt = RegisterClipboardFormat(QStringLiteral("KTLib Test Components"));
    // Without a clipboard the copy has to raise, and the comparison below has nothing to read.
    if (!ClipboardAvailable()) {
        EXPECT_THROW(list.CopyToClipboard(fmt), Exception);
        return;
    }
    list.CopyToClipboard(fmt);
    QByteArray data;
    ASSERT_EQ(ClipboardGetData(fmt, data), crd_Ok);
    EXPECT_EQ(data, list.ComponentBytes());
}
