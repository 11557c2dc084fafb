#include "host/events/event_bus.h"
#include "support/fake_launch_at_login.h"
#include "support/manual_task_runner.h"
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "support/widget_keyboard.h"
#include "ui/settings/page/page_opening.h"
#include "ui/settings/view/row_view.h"
#include "ui/settings/view/settings_page_view.h"
#include "ui/settings/view/toggle_switch.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/settings/event_bus_broadcaster.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace tiko::ui::settings_view {
namespace {

using settings_page::SectionId;
using settings_page::SettingsPage;

struct OneScreen final : MonitorSource {
    Result<std::vector<Monitor>> availableMonitors() override {
        return std::vector<Monitor>{
            {std::string("eDP-1"), {0, 0, 1920, 1080}, {0, 0, 1920, 1040}, 1}};
    }
    Result<std::optional<Monitor>> primaryMonitor() override {
        return std::optional<Monitor>(availableMonitors()->front());
    }
};

struct NoCommands final : HostCommands {
    void invoke(const std::string&, const Json&, Reply reply) override { reply(Json()); }
};

class SettingsView : public ::testing::Test {
protected:
    SettingsView() { test::widgetTestApplication(); }

    void SetUp() override {
        auto opened = settings_page::openSettingsPage(
            {database, broadcaster, log, screens, registry, clock, {}});
        ASSERT_TRUE(opened.ok()) << opened.error();
        page.opened(std::move(opened->store), std::move(opened->facts));
        view = std::make_unique<SettingsPageView>(page, false);
        view->resize(760, 560);
        view->show();
        QApplication::processEvents();
    }

    void open(SectionId section) {
        for (std::size_t i = 0; i < settings_page::settingsSections().size(); ++i) {
            if (settings_page::settingsSections()[i].id == section) {
                view->sectionList()->setCurrentRow(int(i));
            }
        }
        QApplication::processEvents();
    }

    RowView& row(const std::string& key) {
        RowView* found = view->blocks()->row(key);
        EXPECT_NE(found, nullptr) << key;
        return *found;
    }

    test::ScratchDir dir;
    test::PageLogCapture log;
    test::ManualTaskRunner mainThread;
    host::EventBus bus{mainThread};
    settings::EventBusSettingsBroadcaster broadcaster{bus};
    db::SharedDatabase database{dir.path(), log};
    ManualTimers timers;
    ManualClock clock{1'800'000'000'000};
    OneScreen screens;
    NoUserAvatarsHost avatarHost;
    CharacterLoader loader{avatarHost, log};
    AvatarRegistry registry{avatarHost, loader, log};
    NoCommands commands;
    test::FakeLaunchAtLogin registration;
    SettingsPage page{{commands, timers, bus, registration, log}};
    std::unique_ptr<SettingsPageView> view;
};

TEST_F(SettingsView, EverySectionBuildsAndEachControlCarriesItsRowLabel) {
    for (const settings_page::SectionInfo& info : settings_page::settingsSections()) {
        open(info.id);
        SCOPED_TRACE(std::string(info.key));
        for (const settings_page::Block& block : page.blocks()) {
            for (const settings_page::Row& spec : block.rows) {
                QWidget* control = row(spec.key).control();
                ASSERT_NE(control, nullptr);
                if (spec.kind != settings_page::ControlKind::Buttons) {
                    EXPECT_EQ(control->accessibleName().toStdString(), spec.label) << spec.key;
                }
            }
        }
    }
}

TEST_F(SettingsView, TheKeyboardReachesAndChangesEveryControl) {
    for (const SectionId section : {SectionId::General, SectionId::Character, SectionId::Display,
                                    SectionId::Behavior, SectionId::Advanced}) {
        open(section);
        const std::vector<QWidget*> order = test::tabOrderFrom(view->sectionList());
        const std::set<QWidget*> reached(order.begin(), order.end());
        for (const settings_page::Block& block : page.blocks()) {
            for (const settings_page::Row& spec : block.rows) {
                const bool disabledButton = spec.kind == settings_page::ControlKind::Buttons &&
                                            !spec.buttons.front().enabled;
                if (spec.visible && !disabledButton) {
                    EXPECT_TRUE(reached.count(row(spec.key).control())) << spec.key;
                }
            }
        }
    }

    open(SectionId::Character);
    const std::vector<QWidget*> order = test::tabOrderFrom(view->sectionList());
    ASSERT_GE(order.size(), 3u);
    EXPECT_NE(qobject_cast<QPushButton*>(order[1]), nullptr); // the project link
    EXPECT_EQ(order[2], row("character.scale").control());

    open(SectionId::General);
    auto* sound = qobject_cast<ToggleSwitch*>(row("general.soundEnabled").control());
    ASSERT_NE(sound, nullptr);
    sound->setFocus();
    QTest::keyClick(sound, Qt::Key_Space);
    EXPECT_FALSE(page.settings().general.soundEnabled);

    open(SectionId::Character);
    auto* size = qobject_cast<QSlider*>(row("character.scale").control());
    ASSERT_NE(size, nullptr);
    size->setFocus();
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(size, Qt::Key_Right);
    }
    EXPECT_DOUBLE_EQ(page.settings().character.scale, 1.5);

    open(SectionId::Behavior);
    auto* moving = qobject_cast<QComboBox*>(row("behavior.roamMode").control());
    ASSERT_NE(moving, nullptr);
    moving->setFocus();
    QTest::keyClick(moving, Qt::Key_Down);
    EXPECT_EQ(page.settings().behavior.roamMode, "reminders-only");
    QApplication::processEvents();
    EXPECT_FALSE(row("behavior.stepOutEnabled").isVisible());
    EXPECT_FALSE(row("behavior.quickBreak").isVisible());
    EXPECT_EQ(QApplication::focusWidget(), moving); // the rows went, the focus stayed
}

TEST_F(SettingsView, ASliderDraggedAcrossStepsSavesEachAndShowsOneNotice) {
    open(SectionId::Character);
    auto* size = qobject_cast<QSlider*>(row("character.scale").control());
    ASSERT_NE(size, nullptr);
    std::vector<double> seen;
    auto unsubscribe = page.store()->subscribe(
        [&](const settings::AppSettings& s) { seen.push_back(s.character.scale); });
    const int start = size->value();
    for (int tick = start + 1; tick <= start + 5; ++tick) {
        size->setSliderPosition(tick); // as a drag moves it
    }
    unsubscribe();
    EXPECT_EQ(seen, (std::vector<double>{1.1, 1.2, 1.3, 1.4, 1.5}));
    QApplication::processEvents();
    EXPECT_TRUE(view->notice()->isVisible());
    EXPECT_EQ(view->notice()->text().toStdString(), "Saved");
    timers.advanceTo(settings_page::SaveNotice::kShownMs);
    QApplication::processEvents();
    EXPECT_FALSE(view->notice()->isVisible());
}

TEST_F(SettingsView, ResetPutsEveryControlBackToItsDefault) {
    open(SectionId::Character);
    qobject_cast<QSlider*>(row("character.scale").control())->setValue(25);
    open(SectionId::Advanced);
    qobject_cast<QSlider*>(row("advanced.maxFps").control())->setValue(1);
    qobject_cast<ToggleSwitch*>(row("advanced.debugMode").control())->click();
    ASSERT_TRUE(page.settings().advanced.debugMode);

    auto buttons = [&] { return row("advanced.reset").findChildren<QPushButton*>(); };
    ASSERT_EQ(buttons().size(), 1);
    buttons().front()->click();
    QApplication::processEvents();
    QPushButton* confirm = nullptr;
    for (QPushButton* b : buttons()) {
        if (b->text() == "Reset everything") {
            confirm = b;
        }
    }
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    QApplication::processEvents();

    EXPECT_EQ(page.settings(), settings::AppSettings{});
    EXPECT_FALSE(qobject_cast<ToggleSwitch*>(row("advanced.debugMode").control())->isChecked());
    EXPECT_EQ(qobject_cast<QSlider*>(row("advanced.maxFps").control())->value(), 3); // 60 fps
    open(SectionId::Character);
    EXPECT_EQ(qobject_cast<QSlider*>(row("character.scale").control())->value(), 5); // 100%
}

TEST_F(SettingsView, BelowTheNarrowWidthTheSidebarGoesOnTopAndRowsStack) {
    view->resize(600, 700);
    QApplication::processEvents();
    EXPECT_EQ(view->sectionList()->flow(), QListView::LeftToRight);
    view->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(view->sectionList()->flow(), QListView::TopToBottom);
}

// Pictures of every section for a look by eye: light and dark, at the scale this run has
// (QT_SCALE_FACTOR), written under the build folder.
TEST_F(SettingsView, WritesAPictureOfEverySection) {
    const QString folder = QDir::current().absoluteFilePath(
        QStringLiteral("settings-screens/%1x")
            .arg(qgetenv("QT_SCALE_FACTOR").isEmpty()
                     ? QStringLiteral("1")
                     : QString::fromLatin1(qgetenv("QT_SCALE_FACTOR"))));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const bool dark : {false, true}) {
        SettingsPageView themed(page, dark);
        themed.resize(760, 560);
        themed.show();
        for (int i = 0; i < themed.sectionList()->count(); ++i) {
            themed.sectionList()->setCurrentRow(i);
            QApplication::processEvents();
            const auto& info = settings_page::settingsSections()[std::size_t(i)];
            const QString file =
                QStringLiteral("%1/%2-%3.png")
                    .arg(folder, QString::fromLatin1(info.key.data(), int(info.key.size())),
                         dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(themed.grab().save(file)) << file.toStdString();
        }
    }
}

} // namespace
} // namespace tiko::ui::settings_view
