#pragma once

// The base of the programs' main windows: a main window that is the host of
// the project-file framework (WI_Main_Filer). It registers itself as the
// application's main window while it exists, answers the framework's window
// messages and shows its messages and questions in message boxes, starts the
// second start-up phase when it is first shown, asks the framework before it
// closes, and lets the framework check the project file whenever the
// application becomes active.

#include "W_ProcsWidgets.h"
#include "WI_Main_Filer.h"
#include "Platform/WinMessages.h"

#include <QMainWindow>

class QCloseEvent;
class QShowEvent;

class TForm_MainBase : public TForm_HelpBaseT<QMainWindow>, public TMainFilerHost
{
    Q_OBJECT

public:
    explicit TForm_MainBase(QWidget* owner = nullptr);
    ~TForm_MainBase() override;

    QObject* MessageTarget() override { return this; }
    void Set_Caption(const QString& aCaption) override { setWindowTitle(aCaption); }
    void Close_Window() override { close(); }
    void Show_Error(const QString& aText) override;
    void Show_Notice(const QString& aText) override;
    bool Ask_Confirm(const QString& aText) override;
    int32_t Ask_YesNoCancel(const QString& aText) override;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    /// A window message for this window; true when it was handled. The base
    /// hands the framework's messages to it (0x980e stays for the program's
    /// window).
    virtual bool HandleWinMessage(TWinMessageEvent& m);

private:
    bool FShown = false;
};
