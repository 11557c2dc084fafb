#include "host/events/event_names.h"
#include "support/settings_page_rig.h"
#include "support/widget_keyboard.h"
#include "support/widget_pictures.h"
#include "ui/settings/view/qt_window_focus.h"
#include "ui/settings/view/settings_page_view.h"
#include "ui/settings/view/update_link.h"

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <gtest/gtest.h>

namespace tiko::ui::settings_view {
namespace {

// A settings window with the page drawn in it and its update notice opened. The host answers
// every check at once with `commands.answer` (false to begin with); `reducedMotion` is what the
// system asks for.
struct UpdateWindowRig : test::SettingsPageRig {
    explicit UpdateWindowRig(bool dark = false) {
        commands.answer = HostCommands::Json(false);
        EXPECT_TRUE(openPage());
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        view = new SettingsPageView(page, dark, &window);
        layout->addWidget(view);
        view->showUpdates(notice, [this] { return reducedMotion; });
        window.resize(760, 560);
        window.show();
        notice.open();
        QApplication::processEvents();
    }
    // The view's link follows the notice: it goes first.
    ~UpdateWindowRig() { delete view; }

    void tell(bool newer) {
        EXPECT_TRUE(bus.emit(events::kUpdateAvailable, newer).ok());
        mainThread.drain();
        QApplication::processEvents();
    }
    UpdateLink& link() { return *view->updateLink(); }
    int checks() const {
        return static_cast<int>(
            std::count_if(commands.calls.begin(), commands.calls.end(),
                          [](const auto& c) { return c.first == "check_for_update"; }));
    }

    QApplication& application = test::widgetTestApplication();
    bool reducedMotion = false;
    QWidget window;
    QtWindowFocus focus{&window};
    UpdateNotice notice{commands, bus, focus, log};
    SettingsPageView* view = nullptr;
};

TEST(UpdateLinkView, ThereOnlyWhileAnUpdateIsOutAndReachedRightAfterTheProjectLink) {
    UpdateWindowRig rig;
    EXPECT_FALSE(rig.link().isVisible());

    rig.tell(true);
    ASSERT_TRUE(rig.link().isVisible());
    EXPECT_EQ(rig.link().text().toStdString(), "Update available!");
    std::vector<QWidget*> order = test::tabOrderFrom(rig.view->sectionList());
    ASSERT_GE(order.size(), 3u);
    QWidget* projectLink = order[1];
    EXPECT_EQ(order[2], &rig.link());
    EXPECT_GT(rig.link().y(), projectLink->y()); // below it, in the same sidebar
    EXPECT_EQ(rig.link().parentWidget(), projectLink->parentWidget());

    // The keyboard activates it: the host opens the page at its update section.
    rig.commands.answer = Result<HostCommands::Json>::failure("no browser");
    rig.link().setFocus();
    QTest::keyClick(&rig.link(), Qt::Key_Space);
    ASSERT_FALSE(rig.commands.calls.empty());
    EXPECT_EQ(rig.commands.calls.back().first, "open_project_page");
    EXPECT_EQ(rig.commands.calls.back().second.dump(), R"({"update":true})");
    EXPECT_TRUE(rig.log.contains("[APP] Could not open the project page Error: no browser"));

    rig.tell(false);
    EXPECT_FALSE(rig.link().isVisible());
    order = test::tabOrderFrom(rig.view->sectionList());
    EXPECT_EQ(std::count(order.begin(), order.end(), &rig.link()), 0);
}

// The pulse takes the CPU's time only while the link is on screen and motion is welcome.
TEST(UpdateLinkView, ThePulseRunsOnlyWhileTheLinkIsOnScreen) {
    UpdateWindowRig rig;
    EXPECT_FALSE(rig.link().pulsing());
    rig.tell(true);
    EXPECT_TRUE(rig.link().pulsing());

    rig.window.hide();
    EXPECT_FALSE(rig.link().pulsing());
    rig.window.show();
    QApplication::processEvents();
    EXPECT_TRUE(rig.link().pulsing());

    rig.window.showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(rig.link().pulsing());
    rig.tell(false);
    rig.tell(true); // an answer while minimized waits for the window
    EXPECT_FALSE(rig.link().pulsing());
    rig.window.showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(rig.link().pulsing());

    rig.tell(false);
    EXPECT_FALSE(rig.link().pulsing());
    rig.reducedMotion = true;
    rig.tell(true);
    EXPECT_TRUE(rig.link().isVisible());
    EXPECT_FALSE(rig.link().pulsing());
}

TEST(UpdateLinkView, BringingTheWindowToTheFrontAsksAgain) {
    UpdateWindowRig rig;
    rig.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
    QWidget elsewhere;
    elsewhere.resize(100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    const int before = rig.checks();
    ASSERT_FALSE(rig.link().isVisible());

    rig.commands.answer = HostCommands::Json(true); // published meanwhile
    rig.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
    EXPECT_EQ(rig.checks(), before + 1);
    EXPECT_TRUE(rig.link().isVisible());
}

// Pictures of the sidebar with the link for a look by eye, light and dark, at four moments of
// one pulse.
TEST(UpdateLinkPictures, WritesTheSidebarThroughOnePulse) {
    const QString folder = test::pictureFolder();
    for (const bool dark : {false, true}) {
        UpdateWindowRig rig(dark);
        rig.tell(true);
        auto* pulse = rig.link().findChild<QVariantAnimation*>();
        ASSERT_NE(pulse, nullptr);
        pulse->pause();
        for (const int ms : {0, 550, 1100, 1650}) {
            pulse->setCurrentTime(ms);
            QApplication::processEvents();
            const QString file =
                QStringLiteral("%1/update-link-%2-%3ms.png")
                    .arg(folder, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                    .arg(ms);
            const QRect sidebar(0, 0, SettingsPageView::kSidebarWidth, rig.window.height());
            EXPECT_TRUE(rig.window.grab(sidebar).save(file)) << file.toStdString();
        }
    }
}

} // namespace
} // namespace tiko::ui::settings_view
