/*
 * Builds the update window and fills it in one of two ways. For a check on request, Setup() stores
 * the address and CheckNow() runs the fetch in a nested event loop, with FCheck non-null as long
 * as it runs. For a finished background check, SetupResult() hides the check buttons and shows the
 * given result. Both ways end in ShowResult() and enable the download button when there is an
 * address to open. The two functions at the end wrap this in a modal dialog.
 */
#include "WI_Update_Form.h"

#include "W_IniFiles.h"
#include "W_ProcsForms.h"
#include "WI_ResStr.h"
#include "W_Strings.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Resource texts mark line breaks with a carriage return, while the label needs a line feed:
// "a\rb" becomes two lines.
QString Lines(const char* aText)
{
    QString s = ResStr(aText);
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

TForm_Updating::TForm_Updating(QWidget* owner) : TForm_HelpBase(owner)
{
    setWindowTitle(ResStr(WIStr::SUpdatingCaption));
    auto* layout = new QVBoxLayout(this);

    FCheckGroup = new QGroupBox(ResStr(WIStr::SUpdateCheckGroup), this);
    auto* checkRow = new QHBoxLayout(FCheckGroup);
    FInternet = new QPushButton(ResStr(WIStr::SUpdateInternet), FCheckGroup);
    FCancel = new QPushButton(ResStr(WIStr::SUpdateCancel), FCheckGroup);
    // Set_Checking() keeps this button and the Internet button in opposite states.
    FCancel->setEnabled(false);
    checkRow->addWidget(FInternet);
    checkRow->addWidget(FCancel);
    checkRow->addStretch();
    layout->addWidget(FCheckGroup);

    auto* downloadGroup = new QGroupBox(this);
    auto* downloadRow = new QHBoxLayout(downloadGroup);
    auto* downloadText = new QLabel(Lines(WIStr::SUpdateDownloadText), downloadGroup);
    FDownload = new QPushButton(ResStr(WIStr::SUpdateDownload), downloadGroup);
    // Stays off until a result has brought a non-empty download address.
    FDownload->setEnabled(false);
    downloadRow->addWidget(downloadText, 1);
    downloadRow->addWidget(FDownload);
    layout->addWidget(downloadGroup);

    auto* infoGroup = new QGroupBox(this);
    auto* grid = new QGridLayout(infoGroup);
    grid->addWidget(new QLabel(ResStr(WIStr::SUpdateCurrentIs), infoGroup), 0, 0);
    FCurVersion = new QLabel(infoGroup);
    grid->addWidget(FCurVersion, 0, 1);
    FVerdict = new QLabel(infoGroup);
    QFont bold = FVerdict->font();
    bold.setBold(true);
    FVerdict->setFont(bold);
    grid->addWidget(FVerdict, 1, 0, 1, 2);
    grid->addWidget(new QLabel(ResStr(WIStr::SUpdateNewIs), infoGroup), 2, 0);
    FNewVersion = new QLabel(infoGroup);
    grid->addWidget(FNewVersion, 2, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(infoGroup);

    FAuto = new QCheckBox(ResStr(WIStr::SUpdateAutoCheck), this);
    layout->addWidget(FAuto);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(ResStr(WIStr::SUpdateClose), this);
    auto* help = new QPushButton(ResStr(WIStr::SUpdateHelp), this);
    close->setDefault(true);
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons);

    connect(FInternet, &QPushButton::clicked, this, [this] { CheckNow(); });
    connect(FCancel, &QPushButton::clicked, this, [this] { CancelCheck(); });
    connect(FDownload, &QPushButton::clicked, this, [this] { OpenDownloadPage(); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [] { ShowPrgHelp(4); });
    // toggled also fires when code changes the box, so Setup() and SetupResult() block signals
    // around setChecked(); otherwise opening the window would write the setting.
    connect(FAuto, &QCheckBox::toggled, this, [](bool on) {
        AutoUpdatingFlag = on;
        WriteIniAutoUpdating();
    });

    TVersionControlRecord rec;
    GetFileVersionRec(rec, QString());
    // Shown before any check has run; ShowResult() replaces it with the version the check compared
    // against.
    FCurVersion->setText(Format(ResStr(WIStr::SUpdateCurrentPattern), {VersionRecToStr(rec, true), PrgTitle}));
    FVerdict->setText(QString());
    FNewVersion->setText(QString());
    setMinimumWidth(420);
}

void TForm_Updating::Setup(const QString& aURLInfoFile, bool aBeta, bool aShowAutoSwitch)
{
    FURLInfoFile = aURLInfoFile;
    FBeta = aBeta;
    const QSignalBlocker block(FAuto);
    FAuto->setChecked(AutoUpdatingFlag);
    FAuto->setVisible(aShowAutoSwitch);
}

void TForm_Updating::ShowResult(const TThread_Updating& aThread)
{
    const QString verdict = aThread.Get_VDiffInfoStr();
    // An empty verdict gets no beta prefix, so the line stays blank instead of showing the prefix
    // alone.
    FVerdict->setText(FBeta && !verdict.isEmpty() ? ResStr(WIStr::SUpdateBetaVerdict) + verdict : verdict);
    const QString v = aThread.Get_VersionStr_New();
    FNewVersion->setText(FBeta ? v + ResStr(WIStr::SUpdateBetaVersion) : v);
    FCurVersion->setText(Format(ResStr(WIStr::SUpdateCurrentPattern), {aThread.Get_VersionStr_Cur(), PrgTitle}));
}

void TForm_Updating::SetupResult(const TThread_Updating& aThread)
{
    // The check is already done. Setup() is not called on this path, so FBeta stays false and no
    // beta text is added.
    FCheckGroup->hide();
    const QSignalBlocker block(FAuto);
    FAuto->setChecked(AutoUpdatingFlag);
    ShowResult(aThread);
    FDownloadURL = aThread.Get_DownloadURLStr();
    FDownload->setEnabled(!FDownloadURL.isEmpty());
}

void TForm_Updating::Set_Checking(bool aChecking)
{
    FInternet->setEnabled(!aChecking);
    FCancel->setEnabled(aChecking);
    // busy, but Cancel and Close still take clicks
    if (aChecking)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void TForm_Updating::CheckNow()
{
    // The nested event loop can lead back here while a check runs; a second call must not replace
    // the object the first one still uses.
    if (FCheck) return;
    // The fetch runs an event loop of its own while it waits, so the window
    // goes on answering: Cancel or closing the window stop the check.
    FCheck = std::make_unique<TThread_Updating>();
    // Nothing of an earlier answer stays while this one is asked for, nor
    // after it failed or was refused.
    FVerdict->setText(QString());
    FNewVersion->setText(QString());
    FDownloadURL.clear();
    FDownload->setEnabled(false);
    Set_Checking(true);
    try {
        FCheck->Set_Params(FURLInfoFile);
        const QString url = FCheck->DoCheckUpdateInfoFile();
        // A cancelled check ends without result or message, also when the cancelling surfaces as
        // an exception below.
        if (!FCheck->Get_Terminated()) {
            const QString error = FCheck->Get_ErrorMsgStr();
            if (error.isEmpty()) {
                FDownloadURL = url;
                ShowResult(*FCheck);
                FDownload->setEnabled(!FDownloadURL.isEmpty());
            } else {
                MsgDlgError(error.trimmed());
            }
        }
    } catch (const Exception& e) {
        if (!FCheck->Get_Terminated()) MsgDlgError(e.Message());
    }
    // Freed here, after the fetch has returned, and on the failure path too, so that
    // Get_Checking() is false and a new check can start.
    FCheck.reset();
    Set_Checking(false);
}

void TForm_Updating::CancelCheck()
{
    // Asks the check to stop without freeing it, because CheckNow() is still inside one of its
    // methods.
    if (FCheck) FCheck->Terminate();
}

void TForm_Updating::done(int r)
{
    // CheckNow() may be further down the call stack. It has to unwind before exec() can return, so
    // the form outlives it.
    CancelCheck();
    TForm_HelpBase::done(r);
}

void TForm_Updating::OpenDownloadPage()
{
    if (!ShellOpen(FDownloadURL)) MsgDlgError(ResStr(WIStr::SNoBrowser));
}

bool ShowUpdatingDialog(const QString& aURLInfoFile, bool aBeta, bool aShowAutoSwitch)
{
    // The cast gives null when the main window object is not a widget; the form then has no owner.
    TForm_Updating form(qobject_cast<QWidget*>(MainWindowObject()));
    form.Setup(aURLInfoFile, aBeta, aShowAutoSwitch);
    form.exec();
    return true;
}

bool ShowUpdateResult(const TThread_Updating& aThread)
{
    TForm_Updating form(qobject_cast<QWidget*>(MainWindowObject()));
    form.SetupResult(aThread);
    form.exec();
    return true;
}
