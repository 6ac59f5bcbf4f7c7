/*
 * Checks the memory, file and save streams, the pointer list and the thread class. The stream
 * tests compare file streams with a memory stream and make disks run full, to see that a save
 * either replaces the old file whole or leaves it as it was. The thread tests depend on the main
 * thread serving CheckSynchronize, since synchronized calls and end notices are run there. Threads
 * that loop do so until Terminate is called, so each test asks for that or deletes the thread.
 */
#include "Platform/List.h"
#include "Platform/Stream.h"
#include "Platform/IniFile.h"
#include "Platform/Thread.h"
#include "FullDisk.h"
#include "RealFullDisk.h"
#include "WaitUntil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <random>
#include <system_error>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#endif

TEST(Stream, MemoryStreamWritesReadsAndSeeks)
{
    TMemoryStream m;
    const char a[] = "abcdef";
    m.WriteBuffer(a, 6);
    EXPECT_EQ(m.Size(), 6);
    EXPECT_EQ(m.Position(), 6);
    m.Set_Position(2);
    char b[8] = {};
    EXPECT_EQ(m.Read(b, 8), 4); // a short read returns what there is
    EXPECT_STREQ(b, "cdef");
    EXPECT_EQ(m.Read(b, 8), 0);
    // writing past the end fills the gap with zeros
    m.Seek(2, soEnd);
    m.WriteBuffer("x", 1);
    EXPECT_EQ(m.Size(), 9);
    // From the end at 6 the seek goes to 8, and one byte written there gives a size of 9 with two
    // zeros in the gap.
    EXPECT_EQ(m.Bytes(), QByteArray("abcdef\0\0x", 9));
    m.Set_Position(0);
    char c[10] = {};
    // ReadBuffer wants all ten bytes and raises as there are nine, where Read would return the
    // smaller count.
    EXPECT_THROW(m.ReadBuffer(c, 10), EReadError);
    EXPECT_THROW(m.Seek(-1, soBeginning), EStreamError);
    EXPECT_THROW(m.SetSize(-1), EStreamError);
}

TEST(Stream, MemoryStreamShrinkThenGrowReadsZeros)
{
    TMemoryStream m;
    m.WriteBuffer("12345678", 8);
    m.SetSize(2);
    // Shrinking pulls the position back to the new end, so that a following write leaves no gap.
    EXPECT_EQ(m.Position(), 2);
    m.SetSize(5);
    // The bytes cut off must not come back: growing again gives zeros, not the old "345".
    EXPECT_EQ(m.Bytes(), QByteArray("12\0\0\0", 5));
    m.Clear();
    EXPECT_EQ(m.Size(), 0);
    EXPECT_EQ(m.Position(), 0);
}

TEST(Stream, FileStreamRoundTripAndOpenErrors)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("a.bin");
    EXPECT_THROW(TFileStream(name, fmOpenRead), EFOpenError);
    {
        TFileStream f(name, fmCreate);
        f.WriteBuffer("hello", 5);
        EXPECT_EQ(f.Size(), 5);
    }
    TMemoryStream m;
    m.LoadFromFile(name);
    EXPECT_EQ(m.Bytes(), QByteArray("hello"));
    {
        TFileStream f(name, fmOpenReadWrite);
        f.Seek(0, soEnd);
        TMemoryStream src;
        src.WriteBuffer(" world", 6);
        // The source stands at its end after being written. A count of 0 still copies all of it,
        // from the start.
        EXPECT_EQ(f.CopyFrom(src, 0), 6);
        // The file holds 11 bytes by now and is cut to 8, "hello wo".
        f.SetSize(8);
    }
    m.LoadFromFile(name);
    EXPECT_EQ(m.Bytes(), QByteArray("hello wo"));
    {
        TFileStream f(name, fmOpenRead);
        // Write reports a refusal by its count, WriteBuffer by raising.
        EXPECT_EQ(f.Write("z", 1), 0);
        EXPECT_THROW(f.WriteBuffer("z", 1), EWriteError);
    }
    EXPECT_THROW(TFileStream(dir.filePath("no/such/dir/x"), fmCreate), EFOpenError);
}

namespace {
// A list entry with a value to sort by; the list tests keep such items on the stack.
struct TItem : TObject
{
    explicit TItem(int v) : V(v) {}
    int V;
};
} // namespace

TEST(Stream, MemoryStreamSavesWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString name = dir.filePath("m.bin");
    TMemoryStream m;
    m.Write("abcdef", 6);
    m.SaveToFile(name);
    TMemoryStream back;
    back.LoadFromFile(name);
    EXPECT_EQ(back.Bytes(), QByteArray("abcdef"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"m.bin"}); // no temporary left beside it
    // a target that cannot be written keeps what it had
    EXPECT_THROW(m.SaveToFile(dir.filePath("missing/m.bin")), EStreamError);
    // a disk that is full: the system's reason, the old file byte for byte
    TMemoryStream longer;
    longer.Write("0123456789", 10);
    {
        TFullDisk full(4);
        // A try block instead of EXPECT_THROW, since the text of the exception is checked too.
        // Reaching the line after the save is a failure in itself.
        try {
            longer.SaveToFile(name);
            ADD_FAILURE() << "saved onto a full disk";
        } catch (const EWriteError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot write file \"") + name + QStringLiteral("\". No space left on device"));
        }
    }
    back.LoadFromFile(name);
    EXPECT_EQ(back.Bytes(), QByteArray("abcdef"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"m.bin"});
}

TEST(Stream, TheSaveStreamWritesWhatAMemoryStreamHolds)
{
    // runs of writes of every length, with seeks back into the buffer, before
    // it and past the end, as the block stream patches its end positions
    QTemporaryDir dir;
    const QString name = dir.filePath("s.bin");
    // The fixed seed makes a failing run repeatable.
    std::mt19937 rnd(86);
    // Three times the buffer size, so that long writes may exceed the buffer and not just fill it.
    const QByteArray bytes(3 * int(TSaveFileStream::BufferSize), '\0');
    TMemoryStream model;
    {
        TSaveFileStream f(name);
        for (int i = 0; i < 400; ++i) {
            // Kinds 0 to 2 choose a position: anywhere in the data, up to 99 bytes past the end,
            // or among the last 15 bytes. Kind 3 makes a long write, and the rest go on where the
            // last write ended.
            const int kind = int(rnd() % 10);
            int64_t to = model.Position();
            // The added 1 avoids a division by zero while the stream is empty, and lets the end
            // itself be chosen.
            if (kind == 0) to = int64_t(rnd() % uint32_t(model.Size() + 1));
            if (kind == 1) to = model.Size() + int64_t(rnd() % 100);
            if (kind == 2) to = std::max<int64_t>(0, model.Size() - int64_t(rnd() % 16));
            model.Set_Position(to);
            f.Seek(to, soBeginning);
            const int64_t n = kind == 3 ? int64_t(rnd() % uint32_t(bytes.size())) : int64_t(rnd() % 64);
            QByteArray data(int(n), Qt::Uninitialized);
            for (char& c : data) c = char(rnd());
            model.WriteBuffer(data.constData(), n);
            f.WriteBuffer(data.constData(), n);
            // Compared after each write, so a difference shows at the step that caused it and not
            // just in the final bytes.
            ASSERT_EQ(f.Size(), model.Size());
            ASSERT_EQ(f.Position(), model.Position());
        }
        f.Commit();
    }
    QFile back(name);
    ASSERT_TRUE(back.open(QIODevice::ReadOnly));
    EXPECT_EQ(back.readAll(), model.Bytes());
}

TEST(Stream, ARealFullDiskKeepsTheOldFileAndTellsWhy)
{
    SP_ON_A_REAL_FULL_DISK(disk);
    const QString name = disk.Path(QStringLiteral("old.ini"));
    QByteArray old = "[Program]\r\nInitialDir=/home/designer/Projects\r\n;";
    // Pads the old content to exactly 3000 bytes, counting the two of the closing line break.
    old += QByteArray(3000 - old.size() - 2, 'x') + "\r\n";
    const QString noSpace = QString::fromStdString(std::generic_category().message(ENOSPC));
    // The reason is taken from the system's own text for ENOSPC, so the comparison holds whatever
    // wording the system uses.
    const QString told = QStringLiteral("Cannot write file \"") + name + QStringLiteral("\". ") + noSpace;
    const QByteArray big(100000, 'b');
    // Room is what is left free on the disk before Save runs. Save is expected to raise in each of
    // the cases.
    struct TCase
    {
        const char* Name;
        int64_t Room;
        std::function<void()> Save;
    };
    const TCase cases[] = {
        // the file layer's buffer takes a small save whole: its failure must show
        {"a small save", 0, [&] { SaveBytesToFile(name, QByteArray(100, 's')); }},
        // the system takes a part and refuses the rest: the reason is its own
        {"a save that half fits", 3 * TRealFullDisk::PageSize, [&] { SaveBytesToFile(name, big); }},
        {"a stream that patches what it wrote",
         0,
         [&] {
             TSaveFileStream f(name);
             f.WriteBuffer(big.constData(), 10);
             f.Seek(2, soBeginning);
             f.WriteBuffer("pp", 2);
             f.Seek(0, soEnd);
             f.WriteBuffer("end", 3);
             f.Commit();
         }},
        {"the settings",
         0,
         [&] {
             TIniFile ini(name);
             ini.WriteString(QStringLiteral("Program"), QStringLiteral("InitialDir"), QStringLiteral("/media/usb"));
             ini.UpdateFile();
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Room is made first so that the old file can be written anew for each case; only then is
        // the disk filled again.
        disk.Free();
        {
            QFile f(name);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(old), old.size());
        }
        disk.Fill(c.Room);
        // Stays empty if nothing is raised, so a save that fails silently shows up in the
        // comparison below.
        QString message;
        try {
            c.Save();
        } catch (const Exception& e) {
            message = e.Message();
        }
        EXPECT_EQ(message, told);
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray now = f.readAll();
        EXPECT_TRUE(now == old) << "the old file byte for byte, not " << now.size() << " bytes of another";
        // Hidden files are listed too, as a temporary file with a leading dot would otherwise go
        // unnoticed.
        EXPECT_EQ(QDir(disk.Folder()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({QStringLiteral(".filler"), QStringLiteral("old.ini")}))
            << "no temporary file stays";
    }
    // a disk that has the room takes the save whole, to the last byte
    disk.Fill(3 * TRealFullDisk::PageSize);
    // Exactly the room left on the disk, so the save must succeed without needing a byte more for
    // its content.
    const QByteArray fits(int(3 * TRealFullDisk::PageSize), 'f');
    SaveBytesToFile(name, fits);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), fits);
}

TEST(List, IndexErrorsSortAssign)
{
    TItem a(3), b(1), c(2);
    TList l;
    l.Add(&a);
    l.Add(&b);
    l.Add(&c);
    // Three entries make 0 to 2 the valid range, so index 3 is the first one refused.
    EXPECT_THROW(l.Items(3), EListError);
    EXPECT_THROW(l.Delete(-1), EListError);
    EXPECT_THROW(l.Insert(4, &a), EListError);
    l.Sort([](TObject* x, TObject* y) { return static_cast<TItem*>(x)->V - static_cast<TItem*>(y)->V; });
    EXPECT_EQ(l.Get<TItem>(0), &b);
    EXPECT_EQ(l.Get<TItem>(2), &a);
    TList m;
    m.Add(&c);
    // laOr adds the entries that are not there yet: c stays first and is not doubled, which makes
    // three.
    m.Assign(l, laOr);
    EXPECT_EQ(m.Count(), 3);
    EXPECT_EQ(m.Items(0), &c);
    m.Assign(l, laCopy);
    EXPECT_EQ(m.Vector(), l.Vector());
    m.Move(0, 2);
    // The sorted order b, c, a becomes c, a, b after the move, so Remove finds b at 2 and then no
    // more.
    EXPECT_EQ(m.Items(2), &b);
    EXPECT_EQ(m.Remove(&b), 2);
    EXPECT_EQ(m.Remove(&b), -1);
}

namespace {
class TCountThread : public TThread
{
public:
    explicit TCountThread(bool suspended) : TThread(suspended) { AfterConstruction(); }
    // The thread must have ended before the members it uses are destroyed, so the wait belongs in
    // this destructor and not in that of the base.
    ~TCountThread() override
    {
        Terminate();
        WaitFor();
    }
    std::atomic<int> Loops{0};
    int SyncedOnMain = 0;

protected:
    void Execute() override
    {
        // Runs on the main thread while this one waits, so the loop below cannot begin until the
        // main thread serves the call.
        Synchronize([this] { SyncedOnMain += IsMainThread() ? 1 : 0; });
        while (!Get_Terminated()) {
            ++Loops;
            std::this_thread::yield();
        }
        Set_ReturnValue(7);
    }
};

class TFailThread : public TThread
{
public:
    TFailThread() : TThread(true) {}
    ~TFailThread() override { WaitFor(); }

protected:
    void Execute() override { throw Exception(QStringLiteral("broken input")); }
};
} // namespace

TEST(Thread, RunsSynchronizesAndStops)
{
    TCountThread t(false);
    int ended = 0;
    t.OnTerminate = [&ended](TThread*) { ended += TThread::IsMainThread() ? 1 : 0; };
    // The second function serves the synchronized calls during the wait. Without it the thread
    // would hang in its first call and Loops would stay at 0.
    EXPECT_TRUE(WaitUntil([&t] { return t.Loops.load() > 0; }, [] { TThread::CheckSynchronize(1); }));
    t.Terminate();
    EXPECT_EQ(t.WaitFor(), 7);
    EXPECT_TRUE(t.Get_Finished());
    EXPECT_EQ(t.SyncedOnMain, 1);
    // No CheckSynchronize follows Terminate here, so WaitFor itself must have run the end notice
    // on the main thread.
    EXPECT_EQ(ended, 1);
}

TEST(Thread, SuspendedStartsOnStartAndKeepsTheError)
{
    TFailThread t;
    EXPECT_FALSE(t.Get_Started());
    t.Start();
    t.WaitFor();
    // An exception leaving Execute does not end the process: it is kept in the thread object and
    // can be read after the wait.
    EXPECT_TRUE(t.FatalException() != nullptr);
    EXPECT_EQ(t.FatalMessage(), QStringLiteral("broken input"));
}

TEST(Thread, FreeOnTerminateDeletesItself)
{
    // Static because the members of a local struct cannot use automatic variables of the function;
    // set to 0 again for repeated runs.
    static std::atomic<int> destroyed{0};
    destroyed = 0;
    struct TSelf : TThread
    {
        TSelf() : TThread(true) { Set_FreeOnTerminate(true); }
        ~TSelf() override { ++destroyed; }
        void Execute() override {}
    };
    auto* t = new TSelf;
    t->Start();
    EXPECT_THROW(t->WaitFor(), Exception); // it may be gone at any moment
    EXPECT_TRUE(WaitUntil([] { return destroyed.load() > 0; }, [] { TThread::CheckSynchronize(1); }));
    EXPECT_EQ(destroyed.load(), 1);
}

TEST(Thread, OwnerMayDeleteASelfFreeingThread)
{
    static std::atomic<int> destroyed{0};
    destroyed = 0;
    struct TSelf : TThread
    {
        TSelf() : TThread(true) { Set_FreeOnTerminate(true); }
        ~TSelf() override { ++destroyed; }
        // Runs until told to stop, so the delete below meets a thread that is still at work.
        void Execute() override { while (!Get_Terminated()) std::this_thread::yield(); }
    };
    auto* t = new TSelf;
    t->Start();
    delete t; // terminates, waits and frees once
    // Gives a deletion that might still be queued the chance to run, which would show as a second
    // count.
    for (int i = 0; i < 20; ++i) TThread::CheckSynchronize(1);
    EXPECT_EQ(destroyed.load(), 1);
}

#ifdef __linux__
namespace {
/// Whether this process may take a thread out of idle time again (it needs
/// the privilege, or a nice limit that allows it).
bool MayLeaveIdlePolicy()
{
    bool ok = false;
    // Tried on a thread of its own, so the scheduling of the test's main thread stays as it is.
    std::thread probe([&ok] {
        sched_param sp{};
        pthread_setschedparam(pthread_self(), SCHED_IDLE, &sp);
        ok = pthread_setschedparam(pthread_self(), SCHED_OTHER, &sp) == 0;
    });
    probe.join();
    return ok;
}
} // namespace

TEST(Thread, APriorityChangedWhileItRunsReachesTheRunningThread)
{
    struct TPolicyThread : TThread
    {
        TPolicyThread() : TThread(true) {}
        ~TPolicyThread() override
        {
            Terminate();
            WaitFor();
        }
        // -1 means that Execute has not stored anything yet.
        std::atomic<int> Policy{-1};
        void Execute() override
        {
            while (!Get_Terminated()) {
                // On Linux, 0 asks for the calling thread, so the thread itself reports the policy
                // that really applies to it.
                Policy.store(sched_getscheduler(0));
                std::this_thread::yield();
            }
        }
    };
    const bool mayLeave = MayLeaveIdlePolicy();
    TPolicyThread t;
    t.Set_Priority(tpIdle);
    t.Start();
    ASSERT_TRUE(WaitUntil([&t] { return t.Policy.load() == SCHED_IDLE; }));
    // asked from another thread while it runs (a window ending a run waits for it)
    t.Set_Priority(tpNormal);
    // Linux may refuse to raise a thread out of idle scheduling without the privilege, so the
    // outcome expected depends on the probe made beforehand.
    if (mayLeave) {
        EXPECT_TRUE(WaitUntil([&t] { return t.Policy.load() == SCHED_OTHER; })) << t.Policy.load();
    } else {
        for (int i = 0; i < 50; ++i) std::this_thread::yield();
        EXPECT_EQ(t.Policy.load(), SCHED_IDLE) << "refused: the thread keeps the lower priority";
    }
    // Get_Priority gives the priority asked for, even where the system refused to apply it.
    EXPECT_EQ(t.Get_Priority(), tpNormal);
}
#endif
