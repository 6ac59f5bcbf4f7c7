#pragma once

// The Updating window: checks on request whether a newer version of the
// program exists ("Internet"), or shows the result of a check that ran in
// the background, and opens the download page. A check on request can be
// cancelled while it waits ("Cancel", or closing the window); a cancelled
// check shows nothing.

#include "W_ProcsWidgets.h"
#include "WI_Update_Thread.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class TForm_Updating : public TForm_HelpBase
{
    Q_OBJECT

public:
    explicit TForm_Updating(QWidget* owner);

    /// For a check on request: the address of the update information, the
    /// beta flag and whether the automatic-check switch is offered.
    void Setup(const QString& aURLInfoFile, bool aBeta, bool aShowAutoSwitch);
    /// For the result of a background check.
    void SetupResult(const TThread_Updating& aThread);
    /// Runs the check at once (the "Internet" button); the window stays
    /// responsive while it waits.
    void CheckNow();
    /// Stops a running check (the "Cancel" button; closing the window too).
    void CancelCheck();
    bool Get_Checking() const { return FCheck != nullptr; }
    /// Opens the download page (the "Download..." button).
    void OpenDownloadPage();

    QPushButton* InternetButton() const { return FInternet; }
    QPushButton* CancelButton() const { return FCancel; }
    QPushButton* DownloadButton() const { return FDownload; }
    QCheckBox* AutoCheckBox() const { return FAuto; }
    QLabel* VerdictLabel() const { return FVerdict; }
    QLabel* NewVersionLabel() const { return FNewVersion; }
    QLabel* CurrentVersionLabel() const { return FCurVersion; }
    QGroupBox* CheckGroup() const { return FCheckGroup; }
    const QString& Get_DownloadURL() const { return FDownloadURL; }

    void done(int r) override;

private:
    void ShowResult(const TThread_Updating& aThread);
    void Set_Checking(bool aChecking);

    QString FURLInfoFile;
    QString FDownloadURL;
    bool FBeta = false;
    QGroupBox* FCheckGroup;
    QPushButton* FInternet;
    QPushButton* FCancel;
    /// The check on request while it runs, else null.
    std::unique_ptr<TThread_Updating> FCheck;
    QPushButton* FDownload;
    QLabel* FCurVersion;
    QLabel* FVerdict;
    QLabel* FNewVersion;
    QCheckBox* FAuto;
};

/// Opens the Updating window modally for a check on request; true.
bool ShowUpdatingDialog(const QString& aURLInfoFile, bool aBeta, bool aShowAutoSwitch);
/// Opens the Updating window modally with the result of a finished
/// background check; true.
bool ShowUpdateResult(const TThread_Updating& aThread);
