// The map progress on the task-bar entry: the states and values the bar
// hands on over a session bus of the test's own, and a bar that works
// without any entry.

#include "DBusSession.h"
#include "TestApp.h"

#include "KP_WinProgressBar.h"
#include "Platform/dbus/TaskBarList.h"

#include <QWindow>

#include <gtest/gtest.h>

TEST(KP_WinProgressBar, WithoutAnEntryEverythingWorksAndNothingIsShown)
{
    EnsureTestApp();
    TWinProgressBar bar;
    bar.Setup(nullptr);   // no window: no entry is looked for
    EXPECT_EQ(bar.Get_TaskBarInterface(), nullptr);
    EXPECT_EQ(bar.Get_Max(), 100u);
    bar.SetIsVisible(true);
    bar.SetProgress(40);
    EXPECT_TRUE(bar.Get_IsVisible());
    EXPECT_EQ(bar.Get_Style(), tbpsNormal);
    EXPECT_EQ(bar.Get_Value(), 0u) << "without an entry the value is not kept";
    bar.SetStyle(tbpsError);
    bar.SetIsVisible(false);
    EXPECT_EQ(bar.Get_Style(), tbpsNone);
}

TEST(KP_WinProgressBar, AMapsProgressGoesToTheTaskBarEntry)
{
    EnsureTestApp();
    TPrivateSessionBus bus;
    ASSERT_TRUE(bus.IsValid()) << "dbus-daemon could not be started";
    // this process's session bus is the test's own (it is connected on first use)
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    QWindow window;
    window.create();

    TWinProgressBar bar;
    bar.Setup(&window);
    const TTaskBarList* entry = bar.Get_TaskBarInterface();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Get_ProgressState(), tbpf_NoProgress);
    EXPECT_EQ(entry->Get_LastUpdate().Progress, 0.0);
    EXPECT_FALSE(entry->Get_LastUpdate().ProgressVisible);

    struct Step
    {
        const char* name;
        int visible;      // 1 show, 0 hide, -1 a progress report, 2 indeterminate style
        uint64_t value;
        TTaskBarProgressFlags state;
        double shown;
        bool sends;
    };
    const Step steps[] = {
        {"start shows the bar", 1, 0, tbpf_Normal, 0.0, true},
        {"stage progress", -1, 40, tbpf_Normal, 0.4, true},
        {"shown again: no change", 1, 0, tbpf_Normal, 0.4, false},
        {"end hides it", 0, 0, tbpf_NoProgress, 0.4, true},
        {"shown again: the last value stays", 1, 0, tbpf_Normal, 0.4, true},
        {"next report", -1, 55, tbpf_Normal, 0.55, true},
        {"indeterminate", 2, 0, tbpf_Indeterminate, 0.55, true},
        {"a value is not passed on while indeterminate", -1, 70, tbpf_Indeterminate, 0.55, false},
        {"normal again", 1, 0, tbpf_Normal, 0.55, true},
    };
    for (const Step& s : steps) {
        const int32_t before = entry->Get_NumUpdates();
        if (s.visible == -1) bar.SetProgress(s.value);
        else if (s.visible == 2) bar.SetStyle(tbpsIndeterminate);
        else bar.SetIsVisible(s.visible == 1);
        EXPECT_EQ(entry->Get_ProgressState(), s.state) << s.name;
        EXPECT_EQ(entry->Get_LastUpdate().Progress, s.shown) << s.name;
        EXPECT_EQ(entry->Get_NumUpdates() > before, s.sends) << s.name;
    }
    EXPECT_EQ(bar.Get_Value(), 70u) << "the value is kept while indeterminate";
    EXPECT_TRUE(bar.Get_IsVisible());
}
