#include "WI_Update_Thread.h"

#include "GlobalGuard.h"
#include "LocalHttpServer.h"
#include "TestApp.h"
#include "WaitUntil.h"
#include "W_Utils.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

/// Answers every download with a fixed text, or fails like a missing server.
struct TFakeServer
{
    QByteArray Answer;
    // Takes precedence over Answer: while it is set, a download throws whatever text is stored.
    bool Down = false;
    QUrl LastUrl;
    QString LastAgent;
    int Downloads = 0;
};

// Made anew by the factory, while everything it reads or records lives in the fixture's
// TFakeServer.
class TFakeDownloader : public TUpdateDownloader
{
public:
    explicit TFakeDownloader(TFakeServer& s) : FServer(s) {}
    // The stop query goes unused because this download returns at once and leaves nothing to
    // interrupt.
    QByteArray Download(const QUrl& aUrl, const QString& aAgent, const TUpdateStopQuery&) override
    {
        // Recorded before the throw, so a failing download is counted too.
        ++FServer.Downloads;
        FServer.LastUrl = aUrl;
        FServer.LastAgent = aAgent;
        if (FServer.Down) throw Exception(QStringLiteral("Problems connecting to server"));
        return FServer.Answer;
    }

private:
    // A reference, because the factory gives the downloader away as a unique_ptr and the tests
    // read the records after the check.
    TFakeServer& FServer;
};

class UpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QCoreApplication>();
        // Four equal, non-zero parts leave room for a server version that is higher or lower in a
        // chosen part.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.9.9.9"));
        SetUpdateDownloaderFactory([this] { return std::make_unique<TFakeDownloader>(FServer); });
    }
    void TearDown() override
    {
        // The factory holds the fixture's this pointer; left in place, it would let a later check
        // write into a destroyed fixture.
        SetUpdateDownloaderFactory({});
        QCoreApplication::setApplicationVersion(QString());
    }
    // Builds an INI answer from a dotted version. Parts that aVersion lacks become empty values,
    // since value() yields an empty string past the end. One arg call fills in all the texts, so a
    // percent sign inside a value is not taken for a placeholder.
    static QByteArray Ini(const QString& aName, const QString& aVersion, const QString& aUrl)
    {
        QStringList v = aVersion.split(QLatin1Char('.'));
        return QStringLiteral("[Application]\r\nName=%1\r\n[Version]\r\nMajor=%2\r\nMinor=%3\r\nRelease=%4\r\n"
                              "Build=%5\r\n[Download]\r\nHTML=%6\r\n")
            .arg(aName, v.value(0), v.value(1), v.value(2), v.value(3), aUrl)
            .toUtf8();
    }
    // Runs the check without starting the thread, so results can be read as soon as it returns.
    // The return value is the download address, empty when the check failed.
    QString Check(const QString& aAddress, TThread_Updating& t)
    {
        t.Set_Params(aAddress);
        return t.DoCheckUpdateInfoFile();
    }

    TFakeServer FServer;
    // The name in the info file is compared with this title; an answer for another application is
    // refused.
    TGlobalGuard<QString> FTitle{PrgTitle, QStringLiteral("KP-1")};
    TGlobalGuard<bool> FPlainHttp{UpdateAllowPlainHttp, false};
};

} // namespace

TEST_F(UpdateTest, TheVerdictComesFromTheFirstComponentThatDiffers)
{
    struct TCase
    {
        const char* Name;
        const char* Version;
        const char* Verdict;
        bool Available;
    };
    const TCase cases[] = {
        {"major", "2.0.0.0", "A major update is available", true},
        {"minor", "1.10.0.0", "A minor update is available", true},
        {"release", "1.9.10.0", "A new release is available", true},
        {"build", "1.9.9.10", "A new build is available", true},
        {"equal", "1.9.9.9", "Your version is up-to-date", false},
        {"older on the server", "1.9.8.99", "! Your version is newer than the one on the server.", false},
    };
    for (const TCase& c : cases) {
        FServer.Answer = Ini(QStringLiteral("KP-1"), QString::fromUtf8(c.Version), QStringLiteral("https://example.org/dl"));
        TThread_Updating t;
        // The address comes back even for an equal or older server version, so a caller must ask
        // Get_IsUpdateAvailable before offering the download.
        EXPECT_EQ(Check(QStringLiteral("https://example.org/info.ini"), t), QStringLiteral("https://example.org/dl"))
            << c.Name;
        EXPECT_EQ(t.Get_VDiffInfoStr(), QString::fromUtf8(c.Verdict)) << c.Name;
        EXPECT_EQ(t.Get_IsUpdateAvailable(), c.Available) << c.Name;
        // Valid means that the check went through, not that there is something to install.
        EXPECT_TRUE(t.IsValid()) << c.Name;
        EXPECT_EQ(t.Get_VersionStr_Cur(), QStringLiteral("1.9.9 b9"));
    }
    EXPECT_EQ(FServer.LastAgent, QStringLiteral("KTTeam_Updating_Service"));
}

TEST_F(UpdateTest, FailuresAreCollectedAsMessages)
{
    struct TCase
    {
        const char* Name;
        QByteArray Answer;
        bool Down;
        const char* Error;
    };
    const TCase cases[] = {
        {"no server", {}, true, "\r\nProblems connecting to server"},
        {"another application", Ini(QStringLiteral("Roomcast"), QStringLiteral("2.0.0.0"), QStringLiteral("https://x.org")),
         false, "\r\nInfo file not of this application"},
        {"no version section", "[Application]\r\nName=KP-1\r\n[Download]\r\nHTML=https://x.org\r\n", false,
         "\r\nSection \"Version\" not found in the update information"},
        {"a download address that is no web page",
         Ini(QStringLiteral("KP-1"), QStringLiteral("2.0.0.0"), QStringLiteral("file:///usr/bin/xterm")), false,
         "\r\nInvalid download address: file:///usr/bin/xterm"},
    };
    for (const TCase& c : cases) {
        FServer.Answer = c.Answer;
        FServer.Down = c.Down;
        TThread_Updating t;
        EXPECT_TRUE(Check(QStringLiteral("https://example.org/info.ini"), t).isEmpty()) << c.Name;
        EXPECT_EQ(t.Get_ErrorMsgStr(), QString::fromUtf8(c.Error)) << c.Name;
        EXPECT_FALSE(t.IsValid()) << c.Name;
        EXPECT_FALSE(t.Get_IsUpdateAvailable()) << c.Name;
    }
    // names that differ only in case, blanks, dots, commas and hyphens agree
    EXPECT_TRUE(SameApplicationName(QStringLiteral("KP-1"), QStringLiteral("kp 1")));
    EXPECT_TRUE(SameApplicationName(QStringLiteral("Road.Cast, Pro"), QStringLiteral("ROADCAST-PRO")));
    // Digits are compared, so two products that differ in their number stay apart.
    EXPECT_FALSE(SameApplicationName(QStringLiteral("KP-1"), QStringLiteral("KP-2")));
    // missing version keys read as -1
    TUpdateInfo info;
    // Neither a name nor a download section is present, and the parser must still return without
    // throwing. The value -1 keeps a missing key apart from a real 0.
    ParseUpdateInfo("[Version]\r\nMajor=3\r\n", false, info);
    EXPECT_EQ(info.Version, (TVersionControlRecord{3, -1, -1, -1}));
}

TEST_F(UpdateTest, AnAddressEndingInXmlIsReadAsXml)
{
    // The bytes after the closing root tag must not spoil the answer; reading has to stop at the
    // end of the root element.
    FServer.Answer = "<?xml version=\"1.0\"?>\n<LastVersionInfo>\n  <Application>KP-1</Application>\n"
                     "  <Version>2.1.0 b7</Version>\n  <DownloadUrl><win>https://example.org/win</win></DownloadUrl>\n"
                     "</LastVersionInfo>\ntrailing bytes of the server";
    TThread_Updating t;
    // The ending is matched without regard to case, and the address still gets its https although
    // it came without a scheme.
    EXPECT_EQ(Check(QStringLiteral("example.org/update/Info.XML"), t), QStringLiteral("https://example.org/win"));
    EXPECT_EQ(t.Get_VersionStr_New(), QStringLiteral("2.1.0 b7"));
    EXPECT_EQ(t.Get_VDiffInfoStr(), QStringLiteral("A major update is available"));

    struct TCase
    {
        const char* Name;
        QByteArray Answer;
    };
    // Every one of these must fail as a whole: a version under a foreign root is not picked up,
    // and a download element needs its win child.
    const TCase bad[] = {{"no version", "<LastVersionInfo><Application>KP-1</Application></LastVersionInfo>"},
                         {"another root", "<Info><Version>2</Version></Info>"},
                         {"download without win", "<LastVersionInfo><Version>2</Version><DownloadUrl/></LastVersionInfo>"},
                         {"no xml at all", "404 not found"}};
    for (const TCase& c : bad) {
        FServer.Answer = c.Answer;
        TThread_Updating u;
        EXPECT_TRUE(Check(QStringLiteral("https://example.org/info.xml"), u).isEmpty()) << c.Name;
        // Only the presence of a message is checked, so its wording may change without breaking
        // this test.
        EXPECT_FALSE(u.Get_ErrorMsgStr().isEmpty()) << c.Name;
    }
}

TEST_F(UpdateTest, TheInfoFileIsFetchedOverHttpsUnlessPlainHttpIsAllowed)
{
    struct TCase
    {
        const char* Name;
        const char* Address;
        bool AllowHttp;
        const char* Fetched;
    };
    // An empty result stands for a refused address. Allowing plain HTTP opens nothing else: ftp is
    // refused even with the flag set.
    const TCase cases[] = {
        {"no scheme", "example.org/info.ini", false, "https://example.org/info.ini"},
        {"https kept", "https://example.org/info.ini", false, "https://example.org/info.ini"},
        {"http upgraded", "http://example.org/info.ini", false, "https://example.org/info.ini"},
        {"http allowed", "http://example.org/info.ini", true, "http://example.org/info.ini"},
        {"another scheme", "ftp://example.org/info.ini", true, ""},
        {"empty", "  ", false, ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(UpdateInfoFileUrl(QString::fromUtf8(c.Address), c.AllowHttp).toString(), QString::fromUtf8(c.Fetched))
            << c.Name;

    // A good answer is waiting, so the check can fail only because the address itself is refused.
    FServer.Answer = Ini(QStringLiteral("KP-1"), QStringLiteral("1.9.9.9"), QStringLiteral("https://x.org"));
    TThread_Updating t;
    Check(QStringLiteral("ftp://example.org/info.ini"), t);
    // The refusal comes before any download, yet the user reads the same message as for an
    // unreachable server.
    EXPECT_EQ(FServer.Downloads, 0);
    EXPECT_EQ(t.Get_ErrorMsgStr(), QStringLiteral("\r\nProblems connecting to server"));
}

TEST_F(UpdateTest, TheThreadRunsTheCheckInTheBackground)
{
    // "KP 1" matches the title KP-1, because blanks and hyphens do not count in the name.
    FServer.Answer = Ini(QStringLiteral("KP 1"), QStringLiteral("1.9.9.10"), QStringLiteral("https://example.org/dl"));
    TThread_Updating t;
    // The address has to be set before Start, since the thread's check works from it.
    t.Set_Params(QStringLiteral("example.org/info.ini"));
    EXPECT_FALSE(t.Get_Started());
    EXPECT_EQ(t.Get_Priority(), tpLowest);
    t.Start();
    // The thread writes both its own results and FServer without a lock, so neither may be read
    // before this returns.
    t.WaitFor();
    EXPECT_TRUE(t.IsValid());
    EXPECT_EQ(t.Get_VDiffInfoStr(), QStringLiteral("A new build is available"));
    EXPECT_EQ(t.Get_DownloadURLStr(), QStringLiteral("https://example.org/dl"));
    EXPECT_EQ(FServer.LastUrl.toString(), QStringLiteral("https://example.org/info.ini"));
}

TEST_F(UpdateTest, TextsOfTheServerAreShownShortened)
{
    // a version of 500,000 digits, well under the answer's size bound
    const QString digits = QString(500000, QLatin1Char('7'));
    struct TCase
    {
        const char* Name;
        const char* Address;
        QByteArray Answer;
        QString Error;
    };
    const TCase cases[] = {
        {"a version of half a million digits", "https://example.org/info.xml",
         ("<LastVersionInfo><Application>KP-1</Application><Version>" + digits +
          "</Version></LastVersionInfo>")
             .toUtf8(),
         QStringLiteral("\r\nInvalid version: ") + digits.left(61) + QStringLiteral("...")},
        {"a download address of half a million characters", "https://example.org/info.ini",
         Ini(QStringLiteral("KP-1"), QStringLiteral("2.0.0.0"), QStringLiteral("ftp://") + digits),
         QStringLiteral("\r\nInvalid download address: ftp://") + digits.left(55) + QStringLiteral("...")},
    };
    for (const TCase& c : cases) {
        FServer.Answer = c.Answer;
        TThread_Updating t;
        EXPECT_TRUE(Check(QString::fromUtf8(c.Address), t).isEmpty()) << c.Name;
        EXPECT_EQ(t.Get_ErrorMsgStr(), c.Error) << c.Name;
    }
}

// ---------------------------------------------------------------- over the network, on the loopback

namespace {

/// The update check against a web server of the test's own on 127.0.0.1.
class UpdateNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QCoreApplication>();
        QCoreApplication::setApplicationVersion(QStringLiteral("1.9.9.9"));
    }
    void TearDown() override
    {
        // The first test installs a downloader with a very short bound; it must not reach the next
        // test, which sets no factory and relies on the default.
        SetUpdateDownloaderFactory({});
        QCoreApplication::setApplicationVersion(QString());
    }
    /// Checks on a thread of its own, as the main window does, and waits.
    static void RunCheck(TThread_Updating& t, const QString& aUrl)
    {
        // Nothing is returned here; callers read the outcome from t, which is finished by then.
        t.Set_Params(aUrl);
        t.Start();
        t.WaitFor();
    }
    static QByteArray Answer()
    {
        // Ends in a line break, so the semicolons that tests append for length start a line of
        // their own.
        return "[Application]\r\nName=KP-1\r\n[Version]\r\nMajor=2\r\nMinor=0\r\nRelease=0\r\nBuild=0\r\n"
               "[Download]\r\nHTML=https://example.org/dl\r\n";
    }

    TGlobalGuard<QString> FTitle{PrgTitle, QStringLiteral("KP-1")};
    // The test server speaks plain HTTP; without this flag its address would be turned into https.
    TGlobalGuard<bool> FPlainHttp{UpdateAllowPlainHttp, true};
};

} // namespace

TEST_F(UpdateNetworkTest, AnAnswerIsTakenWholeAndATricklingOrOversizedOneEndsTheCheck)
{
    // The bound on the whole check is short here; the time-out for a pause
    // of the answer stays long, so only the whole-check bound can end the
    // trickling answer.
    static constexpr int totalMs = 1500;
    SetUpdateDownloaderFactory([] { return std::make_unique<TNetworkUpdateDownloader>(60000, totalMs); });
    struct TCase
    {
        const char* Name;
        TLocalHttpServer::TParams Server;
        const char* Error;
    };
    // Running out of time and exceeding the size bound are both reported as a connection problem,
    // not as a separate kind of error.
    const TCase cases[] = {
        {"an answer at once", {Answer()}, ""},
        // a byte every 100 ms: the whole answer would take minutes
        {"a trickling answer", {Answer() + QByteArray(4000, ';'), 1, 100, 1, 60000}, "\r\nProblems connecting to server"},
        {"an answer over 1 MB", {QByteArray(TNetworkUpdateDownloader::MaxAnswerSize + 4096, ';')},
         "\r\nProblems connecting to server"},
    };
    for (const TCase& c : cases) {
        TLocalHttpServer server(c.Server);
        ASSERT_TRUE(server.IsValid()) << c.Name;
        TThread_Updating t;
        QElapsedTimer clock;
        clock.start();
        RunCheck(t, server.Url(QStringLiteral("info.ini")));
        EXPECT_EQ(t.Get_ErrorMsgStr(), QString::fromUtf8(c.Error)) << c.Name;
        // An empty expected error marks the case that must succeed.
        EXPECT_EQ(t.IsValid(), *c.Error == 0) << c.Name;
        // A check that was cut off is not tried again.
        EXPECT_EQ(server.Requests(), 1) << c.Name;
        // At a byte per 100 ms, 1500 ms let about 15 bytes out of more than 4000, so the count
        // shows that the check gave up early.
        if (c.Server.PauseMs > 0) {
            EXPECT_LT(server.BytesSent(), c.Server.Body.size()) << c.Name << ": the check ended before the answer";
        }
        EXPECT_LT(clock.elapsed(), 30000) << c.Name << ": a hang guard, not a measure of speed";
    }
}

TEST_F(UpdateNetworkTest, FreeingTheThreadDuringATricklingAnswerDoesNotWaitForIt)
{
    // the answer would take a minute, the check's own bound is longer still
    TLocalHttpServer server({Answer() + QByteArray(600, ';'), 1, 100, 1, 60000});
    ASSERT_TRUE(server.IsValid());
    // On the heap, so the test decides at which moment the thread object is destroyed.
    auto t = std::make_unique<TThread_Updating>();
    t->Set_Params(server.Url(QStringLiteral("info.ini")));
    t->Start();
    // Once more than two bytes are out, the check is in the middle of the answer and no longer
    // connecting.
    ASSERT_TRUE(WaitUntil([&] { return server.BytesSent() > 2; }));
    QElapsedTimer clock;
    // Started only now, so the time measured is that of the destructor alone.
    clock.start();
    t.reset();
    // a hang guard, not a measure of speed: waiting for the answer takes a minute
    EXPECT_LT(clock.elapsed(), 10000);
}
