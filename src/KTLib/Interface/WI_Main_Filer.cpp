#include "WI_Main_Filer.h"

TMainFiler::TMainFiler(TForm_MainBase* mainForm) : FForm_Main(mainForm) {}

void TMainFiler::SetModified()
{
    if (!FLoading) FModified = true;
}

void TMainFiler::ResetModified(bool skip)
{
    if (!skip && FForm_Main) FForm_Main->ResetModified();
    FModified = false;
}

TForm_MainBase::TForm_MainBase(QWidget* owner)
    : TForm_HelpBaseT<QMainWindow>(owner), FMainFiler(std::make_unique<TMainFiler>(this))
{
    SetMainWindowObject(this);
}

TForm_MainBase::~TForm_MainBase()
{
    if (MainWindowObject() == this) SetMainWindowObject(nullptr);
}

void TForm_MainBase::ResetModified()
{
    FMainFiler->ResetModified(true);
}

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
    if (m.Msg() == WM_ProjectModified) {
        if (m.WParam() == 0)
            FMainFiler->SetModified();
        else
            ResetModified();
        return true;
    }
    return false;
}
