/*
 * Connects a main window to the project-file framework behind MainFiler(). Activation, posted
 * window messages, the first show and the close request are each passed on to the framework, whose
 * notices and questions come back as message boxes. Exceptions from activation and from the close
 * query are caught here and shown.
 */
#include "WI_Main_FilerWidgets.h"

#include "Platform/MsgBox.h"
#include "W_ProcsForms.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QShowEvent>

TForm_MainBase::TForm_MainBase(QWidget* owner) : TForm_HelpBaseT<QMainWindow>(owner)
{
    SetMainWindowObject(this);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive) return;
        try {
            MainFiler().Application_Activate();
        } catch (const Exception& e) {
            MsgDlgError(e.Message());
        }
    });
}

TForm_MainBase::~TForm_MainBase()
{
    // Another window may have registered itself since; its entry must stay.
    if (MainWindowObject() == this) SetMainWindowObject(nullptr);
}

void TForm_MainBase::Show_Error(const QString& aText) { MsgDlgError(aText); }

void TForm_MainBase::Show_Notice(const QString& aText) { MsgDlgInfo(aText); }

bool TForm_MainBase::Ask_Confirm(const QString& aText) { return MsgDlgConfirm(aText); }

int32_t TForm_MainBase::Ask_YesNoCancel(const QString& aText) { return MessageDlg(aText, mtWarning, mbYesNoCancel); }

bool TForm_MainBase::event(QEvent* e)
{
    if (e->type() == TWinMessageEvent::EventType()) {
        TWinMessageEvent* m = WinMessageOf(e);
        if (!m) return true; // taken back before delivery
        if (HandleWinMessage(*m)) return true;
    }
    return TForm_HelpBaseT<QMainWindow>::event(e);
}

bool TForm_MainBase::HandleWinMessage(TWinMessageEvent& m)
{
    return HandleFilerMessage(m.Msg(), m.WParam());
}

void TForm_MainBase::showEvent(QShowEvent* e)
{
    TForm_HelpBaseT<QMainWindow>::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window, and must not start the program again.
    if (FShown || e->spontaneous()) return;
    FShown = true;
    // Posted rather than called, so that the show event is finished before start-up begins.
    PostMessage(this, WM_Filer::Startup, 0, 0);
}

void TForm_MainBase::closeEvent(QCloseEvent* e)
{
    // Stays false if CloseQuery throws, which keeps the window open.
    bool mayClose = false;
    try {
        mayClose = MainFiler().CloseQuery();
    } catch (const Exception& ex) {
        MsgDlgError(ex.Message());
    }
    if (mayClose)
        e->accept();
    else
        e->ignore();
}
