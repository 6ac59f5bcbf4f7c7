#pragma once

// The program's own help: HTML pages in a folder beside the program, shown
// in a help window of the program. Each page names the help context numbers
// it answers in a meta tag, <meta name="help-contexts" content="3000-3999 5211">
// (single numbers and ranges, divided by blanks); a single number of a page
// wins over a range of another. A context no page names shows the first
// page, the index. InstallProgramHelp makes the help layer show its
// requests here. GUI thread only.

#include <QString>
#include <QPointer>
#include <QWidget>

#include <cstdint>

class QTextBrowser;
class QToolButton;

/// The page of the help folder of aIndexFile that answers the context; the
/// index file itself when none does.
QString HelpPageForContext(const QString& aIndexFile, int32_t aContext);

class TForm_Help : public QWidget
{
public:
    explicit TForm_Help(QWidget* aOwner);

    /// Shows the page (a file of the help folder) and raises the window.
    void Show_Page(const QString& aFileName);
    /// The window stands over aOwner (the modal dialog help was asked from,
    /// else the main window) and can be used beside it; when that dialog
    /// closes, the window stays open over the main window.
    void Set_Owner(QWidget* aOwner);
    QTextBrowser* Browser() const { return FBrowser; }
    QString Get_PageFile() const;

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QPointer<QWidget> FMainOwner;
    QTextBrowser* FBrowser = nullptr;
    QToolButton* FButton_Back = nullptr;
    QToolButton* FButton_Forward = nullptr;
    QToolButton* FButton_Home = nullptr;
    QString FIndexFile;
};

/// The help window the program shows its help in; nil until help was first asked.
TForm_Help* ProgramHelpWindow();
/// The help layer shows the program's HTML help in the help window: the
/// contents for the table of contents, the index and a topic, the page of
/// a help context, and hides the window for closing all help.
void InstallProgramHelp();
