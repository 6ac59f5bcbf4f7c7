// "Rig Angles" on the display: the list of a QRT cluster's main column,
// "&Copy" without a selection, and "&Save..." into the folder of the last save.

#include "KP_RigAngles_Form.h"

#include "KP_Filer.h"
#include "KP_Prototype_Base.h"
#include "KP_Prototype_Cluster.h"
#include "KP_RigAngles_List.h"
#include "KP_System_LynArray_QRT.h"
#include "KP_System_LynCluster_QRT.h"

#include "DrawTestSystem.h"
#include "Screenshot.h"
#include "TempSettingsEnv.h"
#include "TestApp.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Fills the list window with the rig angles of a flown cluster's main column, then triggers its
// copy and save actions. The memo's text, read once after the window shows, is the reference that
// the clipboard and the saved file are compared with. A hook takes the place of the file dialog,
// so the test both picks the file and sees what the window asked for.
TEST(RigAnglesForm, CopiesEverythingWithoutASelectionAndSavesWhereItSavedLast)
{
    EnsureTestApp<QApplication>();
    TTempSettingsEnv env;
    auto cluster = std::make_unique<TKPSystemLynCluster_QRT>(CatalogueProduct<TKPProtoLynCluster>("QRT_Cluster_Flown"));
    cluster->Build_Default(QStringLiteral("Cluster"), nullptr, nullptr);
    TKPPosRec pos = cluster->Get_Position();
    pos.P.z = 9;
    cluster->Set_Position(pos);
    cluster->Setup(false);
    const int32_t n = cluster->Get_MainArray()->Get_NumSpeakers();
    ASSERT_GT(n, 1);

    TForm_RigAngles form(nullptr);
    form.Set_Lines(RigAnglesLines(QStringLiteral("Show.kp1"), cluster->Get_ProtypeName_Short(),
                                  cluster->Get_NameStr(), *cluster->Get_MainArray()));
    form.show();
    QApplication::processEvents();
    const QString text = form.Get_Memo()->toPlainText();
    // One line more for each further speaker: 4 speakers make 6 + 4 - 1 = 9 lines.
    EXPECT_EQ(text.split(QLatin1Char('\n')).size(), 6 + n - 1);
    Screenshot(&form, QStringLiteral("rig_angles"));

    // Emptied first, so that older content cannot pass for the copied text.
    QApplication::clipboard()->clear();
    form.Get_Action_Copy()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), text);
    EXPECT_FALSE(form.Get_Memo()->textCursor().hasSelection());
    // a selection is copied as it is
    QTextCursor c = form.Get_Memo()->textCursor();
    c.movePosition(QTextCursor::Start);
    c.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
    form.Get_Memo()->setTextCursor(c);
    form.Get_Action_Copy()->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("KP-1 Rig Angles"));

    QTemporaryDir dir;
    std::vector<TKPFileDialogRequest> asked;
    SetKPFileDialogHook([&](TKPFileDialogRequest& r) {
        // Copied before the name is filled in, so asked keeps each request as the window sent it.
        asked.push_back(r);
        r.FileName = dir.filePath(QStringLiteral("rig.txt"));
        return true;
    });
    form.Get_Action_Save()->trigger();
    form.Get_Action_Save()->trigger();
    // Removed before the ASSERTs, which may leave the test early: the hook refers to local
    // variables.
    SetKPFileDialogHook({});
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].Kind, kfd_SaveFile);
    EXPECT_EQ(asked[0].DefaultExt, QStringLiteral("txt"));
    EXPECT_EQ(asked[0].Filter, QStringLiteral("Text files (*.txt)|*.txt|Any files (*.*)|*.*"));
    EXPECT_EQ(asked[1].InitialDir, dir.path() + QLatin1Char('/'));
    QFile f(dir.filePath(QStringLiteral("rig.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Two saves leave the text there once, so the second replaced the file and did not append.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), text + QLatin1Char('\n'));
}
