/*
 * Answers the help layer's requests with HTML pages in a window of the program. InstallProgramHelp
 * registers ShowProgramHelp, which hides the window, turns the request down, or picks a page and
 * shows it. For a context number the page comes from scanning the help folder's files; for other
 * commands it is the file passed in. One TForm_Help, held by a guarded pointer, is created at the
 * first page shown and reused. Before each page it is moved under the active modal dialog, and it
 * returns to the main window when that dialog hides.
 */
#include "KP_HelpViewer.h"

#include "Platform/Help.h"
#include "Platform/Shell.h"
#include "Platform/WinMessages.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QRegularExpression>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace {

/// The context numbers a page names: single numbers and ranges.
struct THelpPageContexts
{
    QString File;
    std::vector<int32_t> Single;
    std::vector<std::pair<int32_t, int32_t>> Ranges;
};

// Content "10 20-29 x" gives Single {10} and Ranges {(20, 29)}; parts that are not numbers are
// dropped without spoiling the rest. A file that can't be opened or has no tag returns with both
// lists empty, so it matches no context.
THelpPageContexts ReadHelpPageContexts(const QString& aFile)
{
    THelpPageContexts page;
    page.File = aFile;
    QFile f(aFile);
    if (!f.open(QIODevice::ReadOnly)) return page;
    // Only the first 4096 bytes are searched, so a page must have its whole tag within them, with
    // name before content and both in double quotes.
    const QString head = QString::fromUtf8(f.read(4096));
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name=\"help-contexts\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = meta.match(head);
    if (!m.hasMatch()) return page;
    for (const QString& part : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList bounds = part.split(QLatin1Char('-'));
        bool ok1 = false, ok2 = false;
        // The dash is purely a range divider: "-5" splits into an empty text and "5", the empty
        // bound fails to convert, and the part is ignored. Negative contexts can't be named this
        // way.
        if (bounds.size() == 1) {
            const int32_t v = bounds[0].toInt(&ok1);
            if (ok1) page.Single.push_back(v);
        } else if (bounds.size() == 2) {
            const int32_t lo = bounds[0].toInt(&ok1), hi = bounds[1].toInt(&ok2);
            if (ok1 && ok2 && lo <= hi) page.Ranges.emplace_back(lo, hi);
        }
    }
    return page;
}

// The QPointer turns null when Qt deletes the window along with its parent, so no caller sees a
// dangling pointer and HelpWindow builds a new one.
QPointer<TForm_Help>& HelpWindowRef()
{
    static QPointer<TForm_Help> w;
    return w;
}

TForm_Help& HelpWindow()
{
    QPointer<TForm_Help>& w = HelpWindowRef();
    if (!w) w = new TForm_Help(qobject_cast<QWidget*>(MainWindowObject()));
    return *w;
}

bool ShowProgramHelp(THelpSystem aSystem, const QString& aFile, int32_t aCommand, int32_t aContext)
{
    // Handled before the file check, so closing works without a valid help file, and through the
    // reference only, so that it doesn't create a window just to hide it.
    if (aCommand == HelpCmd::CloseAll) {
        if (TForm_Help* w = HelpWindowRef()) w->hide();
        return true;
    }
    if (aSystem != hs_HtmlHelp || !QFileInfo(aFile).isFile()) return false;
    const QString page = aCommand == HelpCmd::HelpContext ? HelpPageForContext(aFile, aContext) : aFile;
    TForm_Help& help = HelpWindow();
    // The owner is set before the page is shown, so the window comes up usable beside a running
    // modal dialog. Without one the null pointer selects the main window.
    help.Set_Owner(QApplication::activeModalWidget());
    help.Show_Page(page);
    return true;
}

} // namespace

// Reads the pages in name order on each call. A single number ends the search at once, while a
// range is only remembered, since a later page may name the number itself: for 3100, with
// 3000-3999 in a.html and 3100 in b.html, the result is b.html.
QString HelpPageForContext(const QString& aIndexFile, int32_t aContext)
{
    const QDir folder = QFileInfo(aIndexFile).absoluteDir();
    const QStringList names = folder.entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
    QString inRange;
    for (const QString& name : names) {
        const THelpPageContexts page = ReadHelpPageContexts(folder.filePath(name));
        for (int32_t v : page.Single)
            if (v == aContext) return page.File;
        // The first page in name order with a fitting range keeps its place; ranges of later pages
        // are no longer looked at.
        if (inRange.isEmpty())
            for (const auto& [lo, hi] : page.Ranges)
                if (aContext >= lo && aContext <= hi) inRange = page.File;
    }
    return inRange.isEmpty() ? aIndexFile : inRange;
}

// ================================================================ the window

TForm_Help::TForm_Help(QWidget* aOwner) : QWidget(aOwner, Qt::Window), FMainOwner(aOwner)
{
    setObjectName(QStringLiteral("Form_Help"));
    setWindowTitle(QStringLiteral("KP-1 Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    auto button = [this, bar](QStyle::StandardPixmap aIcon, const QString& aHint, const char* aName) {
        auto* b = new QToolButton(this);
        b->setIcon(style()->standardIcon(aIcon));
        b->setToolTip(aHint);
        b->setObjectName(QLatin1String(aName));
        b->setAutoRaise(true);
        bar->addWidget(b);
        return b;
    };
    FButton_Back = button(QStyle::SP_ArrowBack, QStringLiteral("Back"), "Button_Back");
    FButton_Forward = button(QStyle::SP_ArrowForward, QStringLiteral("Forward"), "Button_Forward");
    FButton_Home = button(QStyle::SP_DirHomeIcon, QStringLiteral("Contents"), "Button_Home");
    bar->addStretch(1);
    layout->addLayout(bar);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("Browser_Help"));
    // With this off the browser follows no link itself, which leaves the choice between page and
    // desktop to the anchorClicked handler below.
    FBrowser->setOpenLinks(false);
    layout->addWidget(FBrowser);
    resize(640, 560);

    connect(FButton_Back, &QToolButton::clicked, FBrowser, &QTextBrowser::backward);
    connect(FButton_Forward, &QToolButton::clicked, FBrowser, &QTextBrowser::forward);
    connect(FButton_Home, &QToolButton::clicked, this, [this] {
        if (!FIndexFile.isEmpty()) FBrowser->setSource(QUrl::fromLocalFile(FIndexFile));
    });
    connect(FBrowser, &QTextBrowser::backwardAvailable, FButton_Back, &QToolButton::setEnabled);
    connect(FBrowser, &QTextBrowser::forwardAvailable, FButton_Forward, &QToolButton::setEnabled);
    // the pages open here; other addresses go to the desktop
    connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& aUrl) {
        // Links in a page are usually relative; resolving them against the current page gives a
        // file URL that the local file test can recognise.
        const QUrl url = FBrowser->source().resolved(aUrl);
        if (url.isLocalFile())
            FBrowser->setSource(url);
        else
            ShellOpenDocument(url.toString());
    });
    FButton_Back->setEnabled(false);
    FButton_Forward->setEnabled(false);
}

void TForm_Help::Show_Page(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    // The Contents button goes to index.html in the folder of the page shown, whatever file name
    // the request carried.
    FIndexFile = info.absoluteDir().filePath(QStringLiteral("index.html"));
    FBrowser->setSearchPaths({info.absolutePath()});
    FBrowser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
    show();
    raise();
    activateWindow();
}

void TForm_Help::Set_Owner(QWidget* aOwner)
{
    if (aOwner == nullptr) aOwner = FMainOwner;
    if (parentWidget() == aOwner) return;
    // Only a dialog gets the event filter, so only a dialog has to lose it; the main window is
    // never watched.
    if (parentWidget() != nullptr && parentWidget() != FMainOwner) parentWidget()->removeEventFilter(this);
    // a window of the modal dialog is not blocked by it and stands above it
    const QRect place = geometry();
    const bool shown = isVisible();
    setParent(aOwner, Qt::Window);
    setGeometry(place);
    if (aOwner != nullptr && aOwner != FMainOwner) aOwner->installEventFilter(this);
    if (shown) show();
}

// Moving the window on the dialog's Hide event takes it out before the dialog is destroyed, which
// would delete the help window as its child.
bool TForm_Help::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // the dialog closes: the help stays, over the main window
    if (aWatched == parentWidget() && aEvent->type() == QEvent::Hide) Set_Owner(FMainOwner);
    return QWidget::eventFilter(aWatched, aEvent);
}

QString TForm_Help::Get_PageFile() const { return FBrowser->source().toLocalFile(); }

TForm_Help* ProgramHelpWindow() { return HelpWindowRef(); }

void InstallProgramHelp() { SetHelpViewer(ShowProgramHelp); }
