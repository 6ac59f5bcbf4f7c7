#pragma once
// A main window of the project-file framework without a window: the test
// program's file strings, a project that is one text, a switch that makes
// writing fail half-way, and answers for the file dialogs.

#include "TestApp.h"
#include "TempSettingsEnv.h"
#include "TestFiles.h"
#include "WI_Dialogs.h"
#include "WI_Main_Filer.h"
#include "W_ProcsForms.h"

#include "Platform/MsgBox.h"
#include "Platform/WinMessages.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <deque>
#include <optional>
#include <vector>

inline constexpr const char* TestPrgVersionStr = "Orva Lynsoft 000 2.000";

class TFilerTestHost;

/// Hands the framework's posted messages to the host and keeps the others.
class TFilerMessageTarget : public QObject
{
public:
    TFilerTestHost* Host = nullptr;
    std::vector<uint32_t> Others;
    bool event(QEvent* e) override;
};

class TFilerTestHost : public TMainFilerHost
{
public:
    TFilerTestHost() { FTarget.Host = this; }

    QObject* MessageTarget() override { return &FTarget; }
    void Set_Caption(const QString& aCaption) override { Caption = aCaption; }
    void Close_Window() override { ++Closes; }
    // The messages go on to the headless message boxes, which log and answer
    // them as the window's boxes would; Told keeps what the framework asked.
    void Show_Error(const QString& aText) override
    {
        Told.push_back({mtError, aText});
        MsgDlgError(aText);
    }
    void Show_Notice(const QString& aText) override
    {
        Told.push_back({mtInformation, aText});
        MsgDlgInfo(aText);
    }
    bool Ask_Confirm(const QString& aText) override
    {
        Told.push_back({mtConfirmation, aText});
        return MsgDlgConfirm(aText);
    }
    int32_t Ask_YesNoCancel(const QString& aText) override
    {
        Told.push_back({mtWarning, aText});
        return MessageDlg(aText, mtWarning, mbYesNoCancel);
    }
    QString Get_PrincipalVersionStr() override { return QString::fromUtf8(TestPrgVersionStr); }
    QString Get_PrincipalVersionStrOld() override { return QString::fromUtf8(TestPrgVersionStr); }
    QString Get_PrincipalVersionStrFormer() override { return FormerStr; }
    bool IsForeignProjectFile(const QString& aFileName) override
    {
        return !ForeignExt.isEmpty() && aFileName.endsWith(ForeignExt);
    }
    QString Get_DefaultExt() override { return QStringLiteral("orva3"); }
    QString Get_FilterStr(int32_t) override { return QStringLiteral("Projects (*.orva3)|*.orva3"); }
    QString Get_DefaultFilename() override { return DefaultFile; }
    void Project_StreamWriter(TWStreamer& S) override
    {
        S.WriteBegin(21);
        S.WriteString(Data.left(Data.size() / 2));
        if (FailWrite) throw Exception(QStringLiteral("The disk is full"));
        S.WriteString(Data.mid(Data.size() / 2));
        S.WriteEnd();
    }
    void Project_StreamReader(TWStreamer& S, const TFileVersionRec& aVersion) override
    {
        ReadVersion = aVersion;
        if (FailRead) throw Exception(QStringLiteral("The data are broken"));
        S.ReadBegin(21);
        QString a, b;
        S.ReadString(a, 1);
        S.ReadString(b, 1);
        S.ReadEnd();
        Data = a + b;
    }
    void NewProject() override
    {
        Data.clear();
        ++NewProjects;
        TMainFilerHost::NewProject();
    }
    void Settings_Read(TIniFile&) override { ++SettingsReads; }

    /// Delivers the messages posted so far.
    static void Deliver() { QCoreApplication::sendPostedEvents(); }

    QString Data;
    bool FailWrite = false;
    bool FailRead = false;
    QString DefaultFile;
    QString FormerStr;
    QString ForeignExt;
    QString Caption;
    int Closes = 0;
    int NewProjects = 0;
    int SettingsReads = 0;
    struct TTold
    {
        TMsgDlgType Kind;
        QString Text;
    };
    std::vector<TTold> Told;
    TFileVersionRec ReadVersion;
    TFilerMessageTarget FTarget;
};

inline bool TFilerMessageTarget::event(QEvent* e)
{
    if (e->type() == TWinMessageEvent::EventType()) {
        TWinMessageEvent* m = WinMessageOf(e);
        if (!m) return true;
        if (!Host->HandleFilerMessage(m->Msg(), m->WParam())) Others.push_back(m->Msg());
        return true;
    }
    return QObject::event(e);
}

/// Answers the file dialogs: each answer is a chosen file, or nothing for
/// Cancel; without answers left the dialog is cancelled. Every request is kept.
class TFileDialogAnswers
{
public:
    TFileDialogAnswers()
    {
        SetWIFileDialogHook([this](TWIFileDialogRequest& r) {
            Requests.push_back(r);
            if (Answers.empty()) return false;
            const std::optional<QString> a = Answers.front();
            Answers.pop_front();
            if (!a) return false;
            r.FileName = *a;
            if (FilterIndex > 0) r.FilterIndex = FilterIndex;
            return true;
        });
    }
    ~TFileDialogAnswers() { SetWIFileDialogHook({}); }

    std::deque<std::optional<QString>> Answers;
    std::vector<TWIFileDialogRequest> Requests;
    int32_t FilterIndex = 0; ///< the entry the user picks (0: as offered)
};

/// The boxes shown headlessly, cleared when the object goes.
class TMsgBoxLog
{
public:
    TMsgBoxLog() { HeadlessMsgBox::Clear(); }
    ~TMsgBoxLog() { HeadlessMsgBox::Clear(); }
    QStringList Texts() const
    {
        QStringList t;
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) t << r.Text;
        return t;
    }
};
