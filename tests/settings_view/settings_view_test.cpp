#include "host/commands/command_dispatcher.h"
#include "host/commands/qt_task_runner.h"
#include "support/manual_clock.h"
#include "support/settings_page_rig.h"
#include "support/settings_window_rig.h"
#include "support/widget_keyboard.h"
#include "support/widget_pictures.h"
#include "ui/settings/view/qt_settings_page.h"
#include "ui/settings/view/row_view.h"
#include "ui/settings/view/settings_page_view.h"
#include "ui/settings/view/settings_search_field.h"
#include "ui/settings/view/settings_style.h"
#include "ui/settings/view/toggle_switch.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace tiko::ui::settings_view {
namespace {

using settings_page::SectionId;
using settings_page::SettingsPage;

class SettingsView : public ::testing::Test, protected test::SettingsPageRig {
protected:
    SettingsView() { test::widgetTestApplication(); }

    void SetUp() override {
        ASSERT_TRUE(openPage());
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

TEST_F(SettingsView, TheFullScreenSwitchIsAGeneralRowThatStoresItsKey) {
    open(SectionId::General);
    RowView& fullscreen = row("general.hideDuringFullscreen");
    QStringList texts;
    for (const QLabel* label : fullscreen.findChildren<QLabel*>()) {
        texts << label->text();
    }
    EXPECT_TRUE(texts.contains("Hide during full-screen apps")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Step aside while a game, video or slides fill the screen"));
    auto* toggle = qobject_cast<ToggleSwitch*>(fullscreen.control());
    ASSERT_NE(toggle, nullptr);
    EXPECT_TRUE(toggle->isChecked());
    toggle->click();
    EXPECT_FALSE(stored().general.hideDuringFullscreen);
    toggle->click();
    EXPECT_TRUE(stored().general.hideDuringFullscreen);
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

TEST_F(SettingsView, TheSectionScrollsToWhateverHasTheKeyboard) {
    view->resize(760, 320);
    view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    open(SectionId::Behavior);
    const std::vector<QWidget*> order = test::tabOrderFrom(view->sectionList());
    ASSERT_GE(order.size(), 3u);
    // The search field comes round last, just before the sections again.
    QWidget* last =
        order.back() == view->search()->field() ? order[order.size() - 2] : order.back();
    auto* scroll = last->parentWidget();
    while (scroll != nullptr && qobject_cast<QScrollArea*>(scroll) == nullptr) {
        scroll = scroll->parentWidget();
    }
    ASSERT_NE(scroll, nullptr);
    QWidget* viewport = static_cast<QScrollArea*>(scroll)->viewport();
    const auto shown = [&](QWidget* w) {
        const QRect where(w->mapTo(viewport, QPoint(0, 0)), w->size());
        return viewport->rect().contains(where);
    };
    view->sectionList()->setFocus();
    static_cast<QScrollArea*>(scroll)->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_FALSE(shown(last)) << "the window is tall enough to show it anyway";
    last->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(shown(last));
}

// On a busy machine the window is on screen and holds the keyboard before the page has loaded;
// the list is disabled meanwhile, so the keyboard went on to the project link.
TEST(SettingsWindowOpening, TheKeyboardStartsOnTheSectionsHoweverLongLoadingTook) {
    test::widgetTestApplication();
    test::SettingsPageRig rig;
    SettingsPageView view(rig.page, false);
    view.resize(760, 560);
    view.show();
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    ASSERT_EQ(rig.page.phase(), SettingsPage::Phase::Loading);
    ASSERT_NE(QApplication::focusWidget(), view.sectionList());

    ASSERT_TRUE(rig.openPage());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), view.sectionList());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(rig.page.section(), SectionId::Character);
}

// Pictures of every section of the whole window for a look by eye: light and dark, at the
// scale this run has (QT_SCALE_FACTOR).
TEST(SettingsWindow, WritesAPictureOfEverySection) {
    const QString folder = test::pictureFolder();
    test::inEachPalette([&folder](test::SettingsWindowRig& rig, bool dark) {
        ASSERT_EQ(rig.opened->page().phase(), SettingsPage::Phase::Ready);
        QListWidget* list = rig.opened->view()->sectionList();
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentRow(i);
            QApplication::processEvents();
            const auto& info = settings_page::settingsSections()[std::size_t(i)];
            const QString file =
                QStringLiteral("%1/%2-%3.png")
                    .arg(folder, QString::fromLatin1(info.key.data(), int(info.key.size())),
                         dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(rig.window.grab().save(file)) << file.toStdString();
        }
    });
}

// The arrows in the section list change the section; from the list, Tab reaches every control
// the section shows and comes back round to the list.
TEST(SettingsWindow, TheKeyboardReachesEveryControlOfEverySection) {
    test::SettingsWindowRig rig;
    QtSettingsPage* opened = rig.opened;
    ASSERT_EQ(opened->page().phase(), SettingsPage::Phase::Ready);

    QListWidget* list = opened->view()->sectionList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Home);
    for (const settings_page::SectionInfo& info : settings_page::settingsSections()) {
        SCOPED_TRACE(std::string(info.key));
        QApplication::processEvents();
        ASSERT_EQ(opened->page().section(), info.id);
        const std::vector<QWidget*> order = test::tabOrderFrom(list);
        const std::set<QWidget*> reached(order.begin(), order.end());
        EXPECT_EQ(reached.size(), order.size()) << "Tab went round without the section list";
        std::size_t controls = 0;
        for (QWidget* w : opened->view()->findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
                ++controls;
                EXPECT_TRUE(reached.count(w)) << w->metaObject()->className() << " \""
                                              << w->accessibleName().toStdString() << "\"";
            }
        }
        EXPECT_GT(controls, 2u); // the list, the project link and the section's own
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
    }
}

} // namespace
} // namespace tiko::ui::settings_view
