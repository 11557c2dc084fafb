#include "host/tray/tray_icon.h"
#include "support/fake_windows.h"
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

QAction* actionById(QMenu* menu, const char* id) {
    for (QAction* a : menu->actions()) {
        if (a->objectName() == QLatin1String(id)) {
            return a;
        }
    }
    return nullptr;
}

TEST(TrayIcon, BuildsTheMenuAndCheckItemsFollowTheUsersChoices) {
    test::FakeWindowRegistry windows;
    windows.add("companion").visible = true;
    test::RecordingLogger logger;
    std::vector<std::string> sent;
    host::TrayActionEmitter emitter(
        [&](const std::string& a) {
            sent.push_back(a);
            return Status{};
        },
        logger);
    NoProcess process;
    host::TrayMenuHandler handler(windows, emitter, process, logger);
    host::TrayIcon tray(handler);
    // The offscreen platform has no notification area: installing says so, the menu is built.
    const auto installed = tray.install();
    EXPECT_FALSE(installed);
    EXPECT_NE(installed.error().find("no system tray"), std::string::npos);

    QMenu* menu = tray.menu();
    ASSERT_NE(menu, nullptr);
    QStringList texts;
    for (QAction* a : menu->actions()) {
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
    show->trigger();
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(actionById(menu, "step-out")->isCheckable());

    EXPECT_EQ(sent, (std::vector<std::string>{"toggle-reminders", "toggle-reminders", "hidden"}));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
