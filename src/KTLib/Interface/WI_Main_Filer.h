#pragma once

// The project-file framework: TMainFiler holds the state of the open
// project file, TForm_MainBase is the base of the programs' main windows.
// So far this holds the modified flag and the main window's answer to the
// project-modified message (W_ProcsForms: SetProjectModified,
// PostProjectUnmodified).

#include "Platform/Object.h"
#include "W_ProcsWidgets.h"
#include "Platform/WinMessages.h"

#include <QMainWindow>

#include <memory>

class TForm_MainBase;

class TMainFiler : public TObject
{
public:
    explicit TMainFiler(TForm_MainBase* mainForm);

    /// Marks the project modified, unless a project is being loaded.
    void SetModified();
    /// Unless skip is set, lets the main window reset first (its
    /// ResetModified calls back with skip set); then clears the flag.
    void ResetModified(bool skip);
    bool Get_Modified() const { return FModified; }
    /// Set while a project is being read: modification reports are dropped.
    bool Get_Loading() const { return FLoading; }
    void Set_Loading(bool loading) { FLoading = loading; }

private:
    TForm_MainBase* FForm_Main; ///< the owning main window
    bool FModified = false;
    bool FLoading = false;
};

/// The base of the programs' main windows. It registers itself as the
/// application's main window while it exists and answers the framework's
/// window messages.
class TForm_MainBase : public TForm_HelpBaseT<QMainWindow>
{
    Q_OBJECT

public:
    explicit TForm_MainBase(QWidget* owner = nullptr);
    ~TForm_MainBase() override;

    TMainFiler& MainFiler() { return *FMainFiler; }
    /// Clears the modified flag (derived windows reset their own state first).
    virtual void ResetModified();

protected:
    bool event(QEvent* e) override;
    /// A window message for this window; true when it was handled. The base
    /// handles 0x9801: wParam 0 marks the project modified, any other value
    /// clears the flag.
    virtual bool HandleWinMessage(TWinMessageEvent& m);

private:
    std::unique_ptr<TMainFiler> FMainFiler;
};
