// The task-bar list over a session bus of the test's own: the launcher-entry
// signals a dock receives for each state and value, and no list where there
// is no bus or no application.

#include "DBusSession.h"
#include "LauncherEntrySpy.h"
#include "TestApp.h"

#include "Platform/dbus/TaskBarList.h"

#include <QDBusArgument>
#include <QGuiApplication>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

/// The properties of one "Update": its second argument, a{sv}.
QVariantMap TaskBarUpdateProperties(const QDBusMessage& aMessage)
{
    // With fewer than two arguments this is an invalid variant, and the result is an empty map.
    const QVariant v = aMessage.arguments().value(1);
    // A map that came over the bus is still in marshalled form and has to be unpacked by
    // qdbus_cast; a plain map takes the line below.
    if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
    return v.toMap();
}

} // namespace

TEST(TaskBarList, NoListWithoutABus)
{
    EnsureTestApp();
    // The first address is well formed but leads to no socket, the second cannot be parsed. Both
    // give null, so callers have to test the result.
    EXPECT_EQ(TTaskBarList::Create(QStringLiteral("unix:path=/nonexistent/sonaplan-no-bus")), nullptr);
    EXPECT_EQ(TTaskBarList::Create(QStringLiteral("not an address")), nullptr);
}

TEST(TaskBarList, EntryNamesTheDesktopFile)
{
    EnsureTestApp();
    EXPECT_EQ(TTaskBarList::AppUri(), QStringLiteral("application://test_PlatformDBus.desktop"));
    QGuiApplication::setDesktopFileName(QStringLiteral("sonaplan"));
    EXPECT_EQ(TTaskBarList::AppUri(), QStringLiteral("application://sonaplan.desktop"));
    // A name that already ends in .desktop does not get the suffix twice.
    QGuiApplication::setDesktopFileName(QStringLiteral("sonaplan.desktop"));
    EXPECT_EQ(TTaskBarList::AppUri(), QStringLiteral("application://sonaplan.desktop"));
    // The name belongs to the whole application, so it is cleared for the tests that run later in
    // this process.
    QGuiApplication::setDesktopFileName(QString());
    const QString path = TTaskBarList::ObjectPath(QStringLiteral("application://sonaplan.desktop"));
    EXPECT_TRUE(path.startsWith(QStringLiteral("/com/canonical/unity/launcherentry/")));
    // QDBusObjectPath drops a path with characters that D-Bus forbids, so equality shows that the
    // dots and slashes of the URI were escaped.
    EXPECT_TRUE(QDBusObjectPath(path).path() == path);
}

TEST(TaskBarList, EveryChangeSendsTheLauncherEntrysUpdate)
{
    EnsureTestApp();
    // Declared first and therefore destroyed last, after the list and the spy that use the bus.
    TPrivateSessionBus bus;
    ASSERT_TRUE(bus.IsValid()) << "dbus-daemon could not be started";
    // The spy has to subscribe before the first update, because D-Bus does not keep signals for
    // late listeners.
    TLauncherEntrySpy dock(bus.Address());
    ASSERT_TRUE(dock.Subscribed);
    auto list = TTaskBarList::Create(bus.Address());
    ASSERT_NE(list, nullptr);

    struct Step
    {
        const char* name;
        int state;        // a TTaskBarProgressFlags, or -1 for a value
        uint64_t done, total;
        double progress;
        bool visible;
    };
    // Progress is done / total, so 25 of 100 gives 0.25; 130 of 100 is capped at 1.0, and a total
    // of 0 gives 0.0 without a division. The 0.75 from 3 of 4 then stays through the state
    // changes, even when the bar is hidden.
    const Step steps[] = {
        {"shown", tbpf_Normal, 0, 0, 0.0, true},
        {"a quarter", -1, 25, 100, 0.25, true},
        {"beyond the total", -1, 130, 100, 1.0, true},
        {"no total", -1, 5, 0, 0.0, true},
        {"value again", -1, 3, 4, 0.75, true},
        {"paused keeps the bar", tbpf_Paused, 0, 0, 0.75, true},
        {"error keeps the bar", tbpf_Error, 0, 0, 0.75, true},
        {"indeterminate", tbpf_Indeterminate, 0, 0, 0.75, true},
        {"hidden", tbpf_NoProgress, 0, 0, 0.75, false},
    };
    for (const Step& s : steps) {
        if (s.state < 0) list->SetProgressValue(s.done, s.total);
        else list->SetProgressState(static_cast<TTaskBarProgressFlags>(s.state));
        EXPECT_EQ(list->Get_LastUpdate().Progress, s.progress) << s.name;
        EXPECT_EQ(list->Get_LastUpdate().ProgressVisible, s.visible) << s.name;
    }
    const size_t n = std::size(steps);
    // Each call counts as an update, even the error step, which repeats the properties of the
    // paused one.
    EXPECT_EQ(list->Get_NumUpdates(), int32_t(n));
    // Waiting runs the event loop, through which the signals reach the spy. The assertion stops
    // the test here if some are absent, since the loop below indexes the messages.
    ASSERT_TRUE(dock.WaitFor(n)) << dock.Messages.size();
    for (size_t i = 0; i < n; ++i) {
        const QDBusMessage& m = dock.Messages[i];
        EXPECT_EQ(m.type(), QDBusMessage::SignalMessage);
        EXPECT_EQ(m.interface(), QStringLiteral("com.canonical.Unity.LauncherEntry"));
        EXPECT_EQ(m.member(), QStringLiteral("Update"));
        EXPECT_EQ(m.signature(), QStringLiteral("sa{sv}")) << steps[i].name;
        EXPECT_EQ(m.path(), TTaskBarList::ObjectPath(TTaskBarList::AppUri()));
        EXPECT_EQ(m.arguments().value(0).toString(), TTaskBarList::AppUri());
        const QVariantMap p = TaskBarUpdateProperties(m);
        EXPECT_EQ(p.value(QStringLiteral("progress")).toDouble(), steps[i].progress) << steps[i].name;
        EXPECT_EQ(p.value(QStringLiteral("progress-visible")).toBool(), steps[i].visible) << steps[i].name;
        EXPECT_EQ(p.size(), 2) << steps[i].name;
    }
}
