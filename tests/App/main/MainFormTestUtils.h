#pragma once
// The whole program in the test process, wired as the program starts it,
// on the shipped catalogue and default projects of data/, in a home of its
// own: the main window shown and its start-up finished.

#include "GlobalGuard.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"
#include "WaitUntil.h"

#include "KP_Actions_Main.h"
#include "KP_Common.h"
#include "KP_Frame_Main.h"
#include "KP_Main.h"
#include "KP_MainForm.h"
#include "KP_Program.h"
#include "KP_Prototype_Base.h"
#include "KP_Utils.h"
#include "Platform/FileSystem.h"
#include "Platform/MsgBox.h"
#include "Platform/Thread.h"
#include "Platform/WinMessages.h"
#include "W_Utils.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSplitter>
#include <gtest/gtest.h>

#include <memory>

inline void MainFormProcess(int aTimes = 1)
{
    for (int i = 0; i < aTimes; ++i) {
        TThread::CheckSynchronize(0);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

class TMainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureTestApp<QApplication>();
        // The display's one pointer rests in its far corner, away from every
        // window: a tool button it happened to rest on would show hot in the
        // pictures.
        if (QScreen* screen = QGuiApplication::primaryScreen()) QCursor::setPos(screen->geometry().bottomRight());
        HeadlessMsgBox::Clear();
        ASSERT_TRUE(Env.IsValid());
        QDir().mkpath(Env.Path(QStringLiteral("config/ORVA")));
        SetProgramFilePathOverride(QStringLiteral(SP_SOURCE_DIR "/data/sonaplan"));
        Setup_ProgramNames();
    }
    void TearDown() override
    {
        if (Program) {
            WaitUntil([] { return !IsCalculating; }, [] { MainFormProcess(); });
            MainFormProcess(5);
        }
        Program.reset();
        SetProgramFilePathOverride(QString());
        HeadlessMsgBox::Clear();
    }
    /// The ini file the program finds at its start (an author is known unless told otherwise).
    void WriteIni(const QByteArray& aProgramKeys = QByteArray(), bool aWithAuthor = true)
    {
        QFile ini(Env.Path(QStringLiteral("config/ORVA/KP1.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        QByteArray text = "[Program]\r\n";
        if (aWithAuthor) text += "Doc_Company=Hall Acoustics\r\nDoc_Author=A. Designer\r\n";
        text += aProgramKeys;
        ini.write(text);
    }
    /// Builds and shows the program; returns once the start-up has finished.
    void Start(const QByteArray& aProgramKeys = QByteArray())
    {
        if (!QFile::exists(Env.Path(QStringLiteral("config/ORVA/KP1.ini")))) WriteIni(aProgramKeys);
        Program = std::make_unique<TKPProgram>();
        Form().show();
        ASSERT_TRUE(WaitUntil([this] { return Form().Panel_Desktop()->isVisible(); }, [] { MainFormProcess(); }));
        MainFormProcess(10);
    }
    TForm_Main& Form() const { return Program->MainForm(); }
    TKPMain& Doc() const { return Program->Main(); }
    TActions_Main& Actions() const { return Program->Actions(); }
    QAction* Act(TActionMainIDs aID) const { return Actions().Action(aID); }
    bool Modified() const { return Form().MainFiler().Get_Modified(); }
    /// Selects the product of the ID in the side panel's list (false: not listed).
    bool SelectProduct(const QString& aID)
    {
        QListWidget* list = Form().Frame().ListBox_Prototypes();
        for (int r = 0; r < list->count(); ++r) {
            list->setCurrentRow(r);
            if (TKPPrototype* p = Form().Get_SelPrototypeFromListbox(); p && p->Get_IDStr() == aID) return true;
        }
        return false;
    }
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const TMessageBoxRequest& r : HeadlessMsgBox::Log()) texts.append(r.Text);
        return texts;
    }

    TTempSettingsEnv Env;
    TGlobalGuard<TKPUnitTypes> UnitGuard{UnitType, kpu_Meter};
    TGlobalGuard<bool> DefaultGuard{LoadDefaultFile, true};
    TGlobalGuard<bool> SchemeGuard{IsWhiteOnBlack, false};
    TGlobalGuard<bool> SchemeActiveGuard{IsWhiteOnBlackActive, false};
    TGlobalGuard<bool> UpdatingGuard{AutoUpdatingFlag, false};
    TGlobalGuard<int32_t> ThreadsGuard{NumSubThreads};
    TGlobalGuard<QString> TitleGuard{PrgTitle};
    TGlobalGuard<QString> MakerGuard{PrgMakerName};
    TGlobalGuard<QString> IniGuard{PrgIniName};
    TGlobalGuard<QString> HelpGuard{PrgHelpName};
    std::unique_ptr<TKPProgram> Program;
};
