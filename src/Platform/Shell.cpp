#include "Platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QRegularExpression>

#include <mutex>

namespace {

std::mutex& HookMutex()
{
    static std::mutex m;
    return m;
}

TOpenUrlHook& Hook()
{
    static TOpenUrlHook h;
    return h;
}

bool OpenUrl(const QUrl& url)
{
    TOpenUrlHook h;
    {
        std::lock_guard<std::mutex> lock(HookMutex());
        h = Hook();
    }
    return h ? h(url) : QDesktopServices::openUrl(url);
}

/// Extensions of programs, scripts and launchers of the common desktops.
bool HasProgramExtension(const QString& suffix)
{
    static const char* const exts[] = {
        "exe", "com", "bat", "cmd", "msi", "msp", "scr", "pif", "cpl", "lnk", "vbs", "vbe", "js", "jse",
        "wsf", "wsh", "ps1", "psm1", "hta", "reg", "jar", "sh", "bash", "zsh", "csh", "ksh", "fish", "run",
        "bin", "out", "elf", "so", "appimage", "flatpakref", "desktop", "py", "pyw", "pl", "rb", "php",
        "command", "app", "deb", "rpm", "snap", "apk"};
    const QString s = suffix.toLower();
    for (const char* e : exts)
        if (s == QLatin1String(e)) return true;
    return false;
}

bool IsProgramType(const QMimeType& t)
{
    static const char* const types[] = {
        "application/x-executable", "application/x-pie-executable", "application/x-sharedlib",
        "application/x-shellscript", "application/x-desktop", "application/x-ms-dos-executable",
        "application/x-msdownload", "application/x-msi", "application/x-bat", "application/x-java-archive",
        "application/x-perl", "text/x-python", "text/x-python3", "application/x-ruby", "application/x-php",
        "application/vnd.appimage", "application/x-elf"};
    for (const char* n : types)
        if (t.inherits(QLatin1String(n))) return true;
    return false;
}

} // namespace

TShellOpenCheck CheckShellOpenTarget(const QString& target, QUrl& url)
{
    const QString t = target.trimmed();
    url = QUrl();
    if (t.isEmpty()) return sho_Empty;
    // An address: a scheme of two or more letters before ":" (a single letter
    // would be a drive of a Windows path).
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]+):"));
    const auto m = scheme.match(t);
    if (m.hasMatch()) {
        const QString s = m.captured(1).toLower();
        if (s != QLatin1String("http") && s != QLatin1String("https")) return sho_Scheme;
        const QUrl u(t, QUrl::StrictMode);
        if (!u.isValid() || u.host().isEmpty()) return sho_Scheme;
        url = u;
        return sho_Ok;
    }
    const QFileInfo fi(t);
    if (!fi.exists()) return sho_NotFound;
    if (fi.isDir()) return sho_Folder;
    if (!fi.isFile()) return sho_NotFound;
    if (HasProgramExtension(fi.suffix())) return sho_Executable;
    // Files on media without permissions may all carry the execute bit: an
    // executable file is refused only when its content is a program or
    // unknown.
    QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(fi, QMimeDatabase::MatchDefault);
    if (IsProgramType(type)) return sho_Executable;
    if (fi.isExecutable()) {
        const QMimeType byContent = db.mimeTypeForFile(fi, QMimeDatabase::MatchContent);
        if (IsProgramType(byContent) || type.name() == QLatin1String("application/octet-stream"))
            return sho_Executable;
    }
    url = QUrl::fromLocalFile(fi.absoluteFilePath());
    return sho_Ok;
}

bool ShellOpenDocument(const QString& target)
{
    QUrl url;
    if (CheckShellOpenTarget(target, url) != sho_Ok) return false;
    return OpenUrl(url);
}

bool ShellExploreFolder(const QString& folder)
{
    const QFileInfo fi(folder.trimmed());
    if (folder.trimmed().isEmpty() || !fi.isDir()) return false;
    return OpenUrl(QUrl::fromLocalFile(QDir(fi.absoluteFilePath()).absolutePath()));
}

void SetOpenUrlHook(TOpenUrlHook hook)
{
    std::lock_guard<std::mutex> lock(HookMutex());
    Hook() = std::move(hook);
}
