#include "WI_Main_FilerWidgets.h"

#include "WI_Acrobat_Form.h"

#include "TestApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

namespace {

class TMainWindow : public TForm_MainBase
{
public:
    int Resets = 0;
    void ResetModified() override
    {
        ++Resets;
        TForm_MainBase::ResetModified();
    }
};

} // namespace

TEST(WI_Main_Filer, TheMainWindowAnswersTheProjectModifiedMessage)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    TMainWindow main;
    EXPECT_TRUE(IsMainFormReady());
    EXPECT_FALSE(main.MainFiler().Get_Modified());

    SetProjectModified();
    EXPECT_TRUE(main.MainFiler().Get_Modified()); // synchronous

    PostProjectUnmodified();
    PostProjectUnmodified();
    EXPECT_TRUE(main.MainFiler().Get_Modified()); // posted: not yet
    QCoreApplication::processEvents();
    EXPECT_FALSE(main.MainFiler().Get_Modified());
    EXPECT_EQ(main.Resets, 1); // one message arrived, through the overridable reset

    main.MainFiler().Set_Loading(true);
    SetProjectModified();
    EXPECT_FALSE(main.MainFiler().Get_Modified()); // loading never marks the project modified
    main.MainFiler().Set_Loading(false);

    SetProjectModified();
    main.MainFiler().ResetModified(false); // the filer lets the window reset first
    EXPECT_FALSE(main.MainFiler().Get_Modified());
    EXPECT_EQ(main.Resets, 2);
}

TEST(WI_Main_Filer, NothingHappensOnceTheMainWindowIsGone)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    {
        TMainWindow main;
        PostProjectUnmodified(); // pending when the window goes
    }
    EXPECT_FALSE(IsMainFormReady());
    SetProjectModified();
    QCoreApplication::processEvents();
}

TEST(WI_Acrobat_Form, TheReaderNoticeClosesWithItsButton)
{
    ASSERT_TRUE(EnsureTestApp<QApplication>());
    QString caption;
    WhenModalShows(
        [&](QWidget* w) {
            caption = w->windowTitle();
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == "Close") b->click();
            return true;
        },
        &QApplication::activeModalWidget);
    ShowGetAcrobatReader();
    EXPECT_EQ(caption, "Please note...");
}
