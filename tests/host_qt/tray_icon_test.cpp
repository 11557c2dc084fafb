/*
 * Drives a tray icon against fakes: a window registry, a recording logger and an emitter that
 * appends each action to a list. Triggering a menu item runs through the handler to that emitter,
 * so the tests compare the item's check mark with what was sent. Whether a notification area
 * exists is either left to the platform or supplied by a lambda, which lets both outcomes of
 * installing be tested without a desktop. The last test reaches the icon through the command
 * dispatcher instead of the menu.
 */
#include "host/commands/command_dispatcher.h"
#include "host/commands/host_commands.h"
#include "host/tray/tray_icon.h"
#include "support/fake_windows.h"
#include "support/manual_task_runner.h"
#include "support/recording_logger.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <gtest/gtest.h>

using namespace tiko;

namespace {

class NoProcess final : public host::ProcessControl {
public:
    void quit(int) override {}
    void restart() override {}
};

// Gives null for an unknown id, so a renamed item should be caught with ASSERT_NE before the
// pointer is used.
QAction* actionById(QMenu* menu, const char* id) {
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String(id)) {
            return a;
        }
    }
    return nullptr;
}

class TrayIconTest : public ::testing::Test {
protected:
    // The companion window starts visible, which is why its menu item is expected to start
    // checked.
    TrayIconTest() { windows.add("companion").visible = true; }

    test::FakeWindowRegistry windows;
    test::RecordingLogger logger;
    std::vector<std::string> sent;
    // Members are built in declaration order: the list, the logger and the emitter must stay above
    // the handler that is constructed from them.
    host::TrayActionEmitter emitter{[this](const std::string& a) {
                                        sent.push_back(a);
                                        return Status{};
                                    },
                                    logger};
    NoProcess process;
    host::TrayMenuHandler handler{windows, emitter, process, logger};
};

TEST_F(TrayIconTest, BuildsTheMenuAndCheckItemsFollowTheUsersChoices) {
    host::TrayIcon tray(handler, logger);
    // The offscreen platform has no notification area: installing says so, the menu is built.
    const auto installed = tray.install();
    EXPECT_FALSE(installed);
    EXPECT_NE(installed.error().find("no system tray"), std::string::npos);
    EXPECT_TRUE(logger.records.empty()) << "not installed, so not logged as installed";

    QMenu* menu = tray.menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions()) {
        // Separators become "--", so one string comparison covers the texts, their order and the
        // grouping.
        texts << (a->isSeparator() ? QStringLiteral("--") : a->text());
    }
    EXPECT_EQ(texts.join('|').toStdString(),
              "Show Tiko Mer|Step out / Come back|Pause reminders|Pause AI comments|--|"
              "Settings\u2026|--|Restart Tiko Mer|Quit");

    QAction* pause = actionById(menu, "pause-reminders");
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->isCheckable());
    EXPECT_FALSE(pause->isChecked());
    pause->trigger();
    EXPECT_TRUE(pause->isChecked());
    pause->trigger();
    EXPECT_FALSE(pause->isChecked());

    QAction* show = actionById(menu, "show-companion");
    ASSERT_NE(show, nullptr);
    EXPECT_TRUE(show->isChecked());
    // The companion was visible, so this trigger hides it: the item loses its check mark and
    // "hidden" is sent.
    show->trigger();
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(actionById(menu, "step-out")->isCheckable());

    EXPECT_EQ(sent, (std::vector<std::string>{"toggle-reminders", "toggle-reminders", "hidden"}));
}

TEST_F(TrayIconTest, WithANotificationAreaInstallingIsLoggedOnce) {
    host::TrayIcon tray(handler, logger, [] { return true; });
    ASSERT_TRUE(tray.install());
    EXPECT_EQ(logger.records,
              (std::vector<test::RecordingLogger::Record>{
                  {log::Level::Info, "tiko_mer_lib::tray", "[APP] Tray icon installed"}}));
}

// The command the companion page calls for an alarm while it is hidden, wired as the host does.
TEST_F(TrayIconTest, ShowNotificationReachesTheIconOnlyWhenThereIsANotificationArea) {
    // Captured by reference below, so changing it later changes the icon's answer without building
    // a new icon.
    bool area = false;
    host::TrayIcon tray(handler, logger, [&area] { return area; });
    test::ManualTaskRunner tasks;
    host::CommandDispatcher commands(tasks);
    host::HostCommandServices services;
    services.showNotification = [&tray](const std::string& title, const std::string& message) {
        return tray.showNotification(title, message);
    };
    host::registerHostCommands(commands, services);
    // "ok", or the error the page would see.
    const auto call = [&] {
        // This text survives only if the callback never ran, which keeps a lost answer apart from
        // an error.
        std::string answer = "no answer";
        commands.invoke("show_notification", host::Json{{"title", "Tea"}, {"message", "Tea time"}},
                        [&answer](host::CommandResult r) { answer = r ? "ok" : r.error(); });
        // The callback writes to a local by reference, so queued work has to run before this
        // lambda returns.
        tasks.drain();
        return answer;
    };

    EXPECT_EQ(call(), "No notification area is available") << "before installing";
    (void)tray.install();
    EXPECT_EQ(call(), "No notification area is available") << "no area on this desktop";
    area = true;
    EXPECT_EQ(call(), "ok");
}

} // namespace

int main(int argc, char** argv) {
    // Qt needs the application object before any widget such as QMenu, and it takes its own
    // options out of argv before GoogleTest reads the rest.
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
