/*
 * Fetches a small description of the latest release, checks that it belongs to this program, and
 * turns the version difference into a verdict and a download page address. A check copies its
 * inputs under the lock, makes the address fetchable, downloads through the replaceable
 * downloader, parses INI or XML, compares names and versions, and then publishes its results under
 * the same lock. The steps report failure by exceptions, which the check turns into an error text.
 * Set_Params must come before a check, because it supplies the address and the running version.
 */
#include "WI_Update_Thread.h"

#include "Platform/Exception.h"
#include "Platform/IniFile.h"
#include "Platform/SysUtils.h"
#include "W_Files.h"
#include "W_ProcsForms.h"
#include "W_Strings.h"
#include "W_XML.h"
#include "WI_ResStr.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QTimer>

#include <pugixml.hpp>

#include <algorithm>

bool UpdateAllowPlainHttp = false;

namespace {

// Kept inside a function so that it exists at its first use, even during static initialisation.
// Access takes no lock, so set the factory before a check starts.
TUpdateDownloaderFactory& downloaderFactory()
{
    static TUpdateDownloaderFactory factory;
    return factory;
}

std::unique_ptr<TUpdateDownloader> NewDownloader()
{
    // A factory that is unset or returns null falls back to the network downloader, so the result
    // is never null.
    const TUpdateDownloaderFactory& f = downloaderFactory();
    if (f)
        if (std::unique_ptr<TUpdateDownloader> d = f()) return d;
    return std::make_unique<TNetworkUpdateDownloader>();
}

/// The proxies the system names for each request.
class TSystemProxyFactory : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        return systemProxyForQuery(query);
    }
};

/// A value of the update information: trimmed and without its quotes.
QString IniValue(const TIniFile& ini, const QString& section, const QString& key, const QString& def)
{
    // The default counts only when the key is missing; a key that is present wins even when its
    // value is empty.
    return ini.ValueExists(section, key) ? DequoteStr(ini.ReadString(section, key, QString())) : def;
}

int32_t IniInt(const TIniFile& ini, const QString& section, const QString& key)
{
    int32_t v = -1;
    return TryStrToInt(IniValue(ini, section, key, QString()), v) ? v : -1;
}

void ParseIniInfo(const QString& aText, TUpdateInfo& aInfo)
{
    const std::unique_ptr<TIniFile> ini = TIniFile::FromText(aText);
    const QString app = ResStr(WIStr::SIniSectionApplication);
    // Set before the version section is tested, so the name is still there for the caller when the
    // version is missing.
    aInfo.AppName = IniValue(*ini, app, ResStr(WIStr::SIniKeyName), aInfo.AppName);
    const QString version = ResStr(WIStr::SIniSectionVersion);
    if (!ini->SectionExists(version)) throw Exception(ResStr(WIStr::SMissingVersion));
    aInfo.Version.Major = IniInt(*ini, version, ResStr(WIStr::SIniKeyMajor));
    aInfo.Version.Minor = IniInt(*ini, version, ResStr(WIStr::SIniKeyMinor));
    aInfo.Version.Release = IniInt(*ini, version, ResStr(WIStr::SIniKeyRelease));
    aInfo.Version.Build = IniInt(*ini, version, ResStr(WIStr::SIniKeyBuild));
    aInfo.DownloadUrl = IniValue(*ini, ResStr(WIStr::SIniSectionDownload), ResStr(WIStr::SIniKeyHTML), QString());
}

void ParseXmlInfo(const QByteArray& aText, TUpdateInfo& aInfo)
{
    // Whatever follows the last '>' is cut off before parsing: in "<a/>xyz" the index is 3, so 4
    // bytes are parsed. Without any '>' nothing is parsed, and the parse error is passed over so
    // that the lookups below deal with the empty document.
    const qsizetype end = aText.lastIndexOf('>');
    pugi::xml_document doc;
    const pugi::xml_parse_result r =
        doc.load_buffer(aText.constData(), static_cast<size_t>(end < 0 ? 0 : end + 1), pugi::parse_default);
    if (!r && end >= 0) throw Exception(QString::fromUtf8(r.description()));
    const pugi::xml_node root = XmlFindRoot(doc.first_child(), ResStr(WIStr::SXmlRoot));
    aInfo.AppName = XmlGetItemStr(root, ResStr(WIStr::SXmlApplication), aInfo.AppName, false);
    const QString version = XmlGetItemStr(root, ResStr(WIStr::SXmlVersion), QString(), true);
    try {
        StrToVersionRec(version, aInfo.Version);
    } catch (const EConvertError&) {
        // the conversion's message would quote the server's text whole
        throw Exception(ResStr(WIStr::SBadVersion) + QStringLiteral(": ") + ShownServerText(version));
    }
    const pugi::xml_node download = XmlGetChild(root, ResStr(WIStr::SXmlDownloadUrl), false);
    aInfo.DownloadUrl = download ? XmlGetItemStr(download, ResStr(WIStr::SXmlWin), QString(), true) : QString();
}

// Drops blanks, commas, hyphens and dots but keeps the case: "My App, v1.2" becomes "MyAppv12".
QString NormalizedName(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c != QLatin1Char(' ') && c != QLatin1Char(',') && c != QLatin1Char('-') && c != QLatin1Char('.')) r += c;
    return r;
}

/// Only web pages are handed to the browser.
void CheckDownloadUrl(const QString& aUrl)
{
    if (aUrl.isEmpty()) return;
    // Strict mode rejects a malformed address instead of repairing it, so what is checked here is
    // what was written.
    const QUrl u(aUrl, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    if (!u.isValid() || u.host().isEmpty() || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        throw Exception(ResStr(WIStr::SBadDownloadAddress) + QStringLiteral(": ") + ShownServerText(aUrl));
}

} // namespace

// ---------------------------------------------------------------- downloading

QByteArray TNetworkUpdateDownloader::Download(const QUrl& aUrl, const QString& aAgent, const TUpdateStopQuery& aStopped)
{
    // Catches a stop requested before the fetch, so no connection is opened for it. The query may
    // be an empty function and is tested before each call.
    if (aStopped && aStopped()) throw EKTAbort();
    if (aUrl.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 && !QSslSocket::supportsSsl())
        throw Exception(ResStr(WIStr::SInternetInitError));
    QNetworkAccessManager manager;
    // The manager takes ownership of the factory. Setting it here leaves the proxy settings of the
    // rest of the program alone.
    manager.setProxyFactory(new TSystemProxyFactory);
    QNetworkRequest request(aUrl);
    request.setHeader(QNetworkRequest::UserAgentHeader, aAgent);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed, except from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(FStallMs);
    // Declared after the manager and before the loop and timers, so the reply is deleted while its
    // manager still exists, and after the objects whose handlers use it.
    std::unique_ptr<QNetworkReply> reply(manager.get(request));
    QEventLoop loop;
    bool tooLarge = false, stopped = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64) {
        // Exactly 1048576 bytes still pass; one more aborts. The abort makes the reply finish,
        // which quits the loop, and the flag keeps the reason.
        if (received > MaxAnswerSize) {
            tooLarge = true;
            reply->abort();
        }
    });
    // The whole fetch has a bound of its own: the transfer time-out only
    // fires after a pause, and a peer sending a byte now and then never makes one.
    QTimer total;
    total.setSingleShot(true);
    QObject::connect(&total, &QTimer::timeout, &loop, [&] { reply->abort(); });
    // A stop request comes from another thread: it is looked for often, and
    // ends the fetch at once.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (aStopped && aStopped()) {
            stopped = true;
            reply->abort();
        }
    });
    // If the reply has already finished, its signal came before the loop ran and quitting had no
    // effect, so entering the loop now would wait for an end that never comes again.
    if (!reply->isFinished()) {
        total.start(std::max(FTotalMs, 1));
        if (aStopped) poll.start(StopPollMs);
        loop.exec();
    }
    // Tested first, because an abort also leaves an error in the reply and a stop would otherwise
    // be reported as a connection problem. Both time-outs end in the next line through that error.
    if (stopped) throw EKTAbort();
    if (tooLarge || reply->error() != QNetworkReply::NoError) throw Exception(ResStr(WIStr::SConnectError));
    return reply->readAll();
}

void SetUpdateDownloaderFactory(TUpdateDownloaderFactory aFactory) { downloaderFactory() = std::move(aFactory); }

// ---------------------------------------------------------------- the file and the verdict

void ParseUpdateInfo(const QByteArray& aText, bool aIsXml, TUpdateInfo& aInfo)
{
    if (aIsXml)
        ParseXmlInfo(aText, aInfo);
    else
        ParseIniInfo(QString::fromUtf8(aText), aInfo);
}

// An empty result means the address cannot be used; the check reports it as a connection error.
QUrl UpdateInfoFileUrl(const QString& aAddress, bool aAllowPlainHttp)
{
    QString a = aAddress.trimmed();
    if (a.isEmpty()) return {};
    // Looks for "://" rather than a parsed scheme, because in "host:8080/file" the host would be
    // taken for the scheme.
    if (!a.contains(QLatin1String("://"))) a = QStringLiteral("https://") + a;
    QUrl u(a, QUrl::StrictMode);
    const QString scheme = u.scheme().toLower();
    // Only the scheme changes; an explicit port stays, so port 8080 is then asked over HTTPS.
    if (scheme == QLatin1String("http") && !aAllowPlainHttp) u.setScheme(QStringLiteral("https"));
    else if (scheme != QLatin1String("https") && scheme != QLatin1String("http")) return {};
    if (!u.isValid() || u.host().isEmpty()) return {};
    return u;
}

QString ShownServerText(const QString& aText)
{
    return ShortenWithEllipsis(aText, MaxShownServerText);
}

bool SameApplicationName(const QString& aTitle, const QString& aFileName)
{
    if (aTitle.isEmpty() || aFileName.isEmpty()) return true;
    return NormalizedName(aTitle).compare(NormalizedName(aFileName), Qt::CaseInsensitive) == 0;
}

QString VersionDiffVerdict(const TVersionControlRecord& aCur, const TVersionControlRecord& aNew, bool& aIsNewer)
{
    const int32_t cur[4] = {aCur.Major, aCur.Minor, aCur.Release, aCur.Build};
    const int32_t neu[4] = {aNew.Major, aNew.Minor, aNew.Release, aNew.Build};
    static constexpr const char* verdicts[4] = {WIStr::SMajorUpdate, WIStr::SMinorUpdate, WIStr::SNewRelease,
                                                WIStr::SNewBuild};
    aIsNewer = false;
    for (int i = 0; i < 4; ++i) {
        if (neu[i] == cur[i]) continue;
        if (neu[i] < cur[i]) return ResStr(WIStr::SVersionIsNewer);
        aIsNewer = true;
        return ResStr(verdicts[i]);
    }
    return ResStr(WIStr::SUpToDate);
}

// ---------------------------------------------------------------- the thread

TThread_Updating::TThread_Updating() : TThread(true)
{
    Set_Priority(tpLowest);
    Set_FreeOnTerminate(false);
}

TThread_Updating::~TThread_Updating()
{
    // The request must precede the wait, or the wait could last as long as the fetch. The wait
    // must happen here, because the running check uses the fields that are destroyed after this
    // body.
    Terminate();
    WaitFor();
}

void TThread_Updating::Set_Params(const QString& aURLInfoFile)
{
    // The version is read before locking, so readers are not held up by file access.
    TVersionControlRecord rec;
    GetFileVersionRec(rec, QString());
    std::lock_guard<std::mutex> lock(FLock);
    FURLInfoFileStr = aURLInfoFile.trimmed();
    FCurVersion = rec;
}

// Works on local copies between two short locks, so the getters never wait for the network and a
// reader never sees a half-written field.
QString TThread_Updating::DoCheckUpdateInfoFile()
{
    QString address;
    TVersionControlRecord cur;
    {
        std::lock_guard<std::mutex> lock(FLock);
        address = FURLInfoFileStr;
        cur = FCurVersion;
    }
    TUpdateInfo info;
    QString verdict, error;
    bool newer = false;
    QString result;
    try {
        const QUrl url = UpdateInfoFileUrl(address, UpdateAllowPlainHttp);
        if (url.isEmpty()) throw Exception(ResStr(WIStr::SConnectError));
        const QByteArray text =
            NewDownloader()->Download(url, ResStr(WIStr::SUpdateAgent), [this] { return Get_Terminated(); });
        // The format is chosen by the extension of the path alone, so a query behind ".xml" does
        // not matter.
        ParseUpdateInfo(text, HasFileExt(url.path(), QStringLiteral("xml")), info);
        if (!SameApplicationName(PrgTitle, info.AppName)) throw Exception(ResStr(WIStr::SNotThisApplication));
        CheckDownloadUrl(info.DownloadUrl);
        verdict = VersionDiffVerdict(cur, info.Version, newer);
        // Reached only when every test above has passed; an older or equal version still yields
        // its address.
        result = info.DownloadUrl;
    } catch (const std::exception& e) {
        error = QStringLiteral("\r\n") + ExceptionText(e);
        result.clear();
    }
    std::lock_guard<std::mutex> lock(FLock);
    // After a failure these hold whatever was parsed before it, so the name and version of a file
    // for another application remain readable.
    FAppNameStr = info.AppName;
    FNewVersion = info.Version;
    FVDiffInfoStr = verdict;
    FIsUpdateAvailable = error.isEmpty() && newer;
    FDownloadURLStr = result;
    // Appended rather than replaced, so after one failed check IsValid stays false for this
    // object, even if a later check succeeds.
    FErrorMsgStr += error;
    return result;
}

void TThread_Updating::Execute() { DoCheckUpdateInfoFile(); }

// Says nothing about a newer version: it is also true when the program is up to date.
bool TThread_Updating::IsValid() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return !FDownloadURLStr.isEmpty() && FErrorMsgStr.isEmpty();
}

// Like the getters below, locks for a single value. Two calls can fall on either side of a check's
// publishing, so read related values after the check has ended.
QString TThread_Updating::Get_VersionStr_Cur() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return VersionRecToStr(FCurVersion, true);
}

QString TThread_Updating::Get_VersionStr_New() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return VersionRecToStr(FNewVersion, true);
}

QString TThread_Updating::Get_DownloadURLStr() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FDownloadURLStr;
}

QString TThread_Updating::Get_VDiffInfoStr() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FVDiffInfoStr;
}

QString TThread_Updating::Get_ErrorMsgStr() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FErrorMsgStr;
}

QString TThread_Updating::Get_AppNameStr() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FAppNameStr;
}

QString TThread_Updating::Get_URLInfoFileStr() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FURLInfoFileStr;
}

// Can be true while the download address is empty, when the file announces a newer version but
// names no page.
bool TThread_Updating::Get_IsUpdateAvailable() const
{
    std::lock_guard<std::mutex> lock(FLock);
    return FIsUpdateAvailable;
}
