/*
 * Drives the settings page's widgets as a mouse, a keyboard or a screen reader would, then checks
 * both what the page has stored and what the widgets show. Many tests share a fixture that opens a
 * page, shows its view and switches sections through the section list; they find a row by its key
 * and act on that row's control. The tests outside the fixture build their own rig, either to act
 * before the page is loaded or shown, or to work on the whole window. Settings are often read
 * straight after an action, while layout, visibility and notices are read after the event loop has
 * run.
 */
#include "host/commands/command_dispatcher.h"
#include "host/commands/qt_task_runner.h"
#include "support/manual_clock.h"
#include "support/planted_markup.h"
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

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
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

// What a screen reader hears of a widget.
struct Heard {
    std::string name;
    std::string description;
    std::string value;
};

// Copies the texts into std::string so that a failed comparison prints them readably. The function
// returns a value, so it can't use a fatal assertion: a widget without an interface is recorded as
// a failure and gives three empty texts, and the caller goes on.
Heard heard(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    if (face == nullptr) {
        ADD_FAILURE() << "no accessible interface";
        return {};
    }
    return {face->text(QAccessible::Name).toStdString(),
            face->text(QAccessible::Description).toStdString(),
            face->text(QAccessible::Value).toStdString()};
}

// The rig is a base class, so its page exists before the view and outlives it. The inheritance is
// protected, which still lets test bodies use `page`, `timers` and `stored()`, since each TEST_F
// is a class derived from this one.
class SettingsView : public ::testing::Test, protected test::SettingsPageRig {
protected:
    // Qt needs its application object before the first widget is made; the view is therefore built
    // in SetUp, which runs after this.
    SettingsView() { test::widgetTestApplication(); }

    // A fatal assertion works here but not in a constructor. If the page doesn't open, googletest
    // skips the test body, so no test meets a null view.
    void SetUp() override {
        ASSERT_TRUE(openPage());
        view = std::make_unique<SettingsPageView>(page, false);
        view->resize(760, 560);
        view->show();
        QApplication::processEvents();
    }

    // Goes through the list rather than telling the page, so the path a user takes is the one
    // under test. It relies on list row i standing for settingsSections()[i]. An id that is not in
    // that table changes nothing. Events run before it returns, so that callers can ask for the
    // new section's rows at once.
    void open(SectionId section) {
        for (std::size_t i = 0; i < settings_page::settingsSections().size(); ++i) {
            if (settings_page::settingsSections()[i].id == section) {
                view->sectionList()->setCurrentRow(int(i));
            }
        }
        QApplication::processEvents();
    }

    // The key must belong to a row the view holds now, which is why tests open its section first.
    // After a change of section, ask again rather than keep the reference.
    RowView& row(const std::string& key) {
        RowView* found = view->blocks()->row(key);
        EXPECT_NE(found, nullptr) << key;
        return *found;
    }

    // Destroyed before the rig in the base class, whose page it was given.
    std::unique_ptr<SettingsPageView> view;
};

TEST_F(SettingsView, EverySectionBuildsAndEachControlCarriesItsRowLabel) {
    for (const settings_page::SectionInfo& info : settings_page::settingsSections()) {
        open(info.id);
        SCOPED_TRACE(std::string(info.key));
        // Read after open(), because the blocks are those of the section the page is on.
        for (const settings_page::Block& block : page.blocks()) {
            for (const settings_page::Row& spec : block.rows) {
                QWidget* control = row(spec.key).control();
                ASSERT_NE(control, nullptr);
                // A row of buttons is left out because a button goes by its own text: the one in
                // behavior.quickBreak is called "Step out / Come back", not by the row's label.
                if (spec.kind != settings_page::ControlKind::Buttons) {
                    EXPECT_EQ(control->accessibleName().toStdString(), spec.label) << spec.key;
                }
            }
        }
    }
}

TEST_F(SettingsView, ARowOfEachKindIsNamedByItsLabelAndDescribedByItsHint) {
    open(SectionId::Behavior);
    struct Case {
        const char* key;
        Heard expected;
    };
    // All three rows are in the Behavior section, so opening it once is enough.
    const Case cases[] = {
        {"duo.enabled",
         {"Enable Duo Companion Mode",
          "A second character periodically drops by for a short playful visit", ""}},
        {"behavior.roamMode",
         {"Moving about", "Wanders around your screen on its own.", "Roam freely"}},
        {"duo.intervalMinutes", {"Visit interval", "How often your partner drops by", "15 min"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const Heard got = heard(row(c.key).control());
        EXPECT_EQ(got.name, c.expected.name);
        EXPECT_EQ(got.description, c.expected.description);
        // An empty expected value means "not compared", as for duo.enabled; it does not demand
        // that the control report an empty one.
        if (!c.expected.value.empty()) {
            EXPECT_EQ(got.value, c.expected.value);
        }
    }
    // A button is named by its text and described by its row's hint.
    const Heard quickBreak = heard(row("behavior.quickBreak").control());
    EXPECT_EQ(quickBreak.name, "Step out / Come back");
    // Only this part of the hint is looked for, so the text around it can change without failing
    // the test.
    EXPECT_NE(quickBreak.description.find("off-screen for"), std::string::npos);
}

TEST_F(SettingsView, SlidersReportTheValueShownInItsUnit) {
    struct Case {
        SectionId section;
        const char* key;
        // In the setting's shown unit, not in the slider's own ticks. A tick counts steps up from
        // the minimum: a scale of 100 is tick (100 - 50) / 10 = 5, and 60 fps is tick (60 - 15) /
        // 15 = 3. A screen reader must get the 100 and the 60.
        double value, min, max, step;
        const char* text;
    };
    const Case cases[] = {
        {SectionId::Character, "character.scale", 100, 50, 300, 10, "100%"},
        {SectionId::Character, "character.speedMultiplier", 100, 25, 400, 25, "100%"},
        {SectionId::Advanced, "advanced.maxFps", 60, 15, 120, 15, "60 fps"},
        {SectionId::Behavior, "duo.durationSeconds", 30, 10, 90, 5, "30 s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        open(c.section);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row(c.key).control());
        ASSERT_NE(face, nullptr);
        QAccessibleValueInterface* value = face->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_DOUBLE_EQ(value->currentValue().toDouble(), c.value);
        EXPECT_DOUBLE_EQ(value->minimumValue().toDouble(), c.min);
        EXPECT_DOUBLE_EQ(value->maximumValue().toDouble(), c.max);
        EXPECT_DOUBLE_EQ(value->minimumStepSize().toDouble(), c.step);
        EXPECT_EQ(face->text(QAccessible::Value).toStdString(), c.text);
    }
}

// Over AT-SPI a drop-down's value is the selected entry of its popup list, its child.
TEST_F(SettingsView, ADropDownsListHoldsItsCurrentEntrySelected) {
    open(SectionId::Behavior);
    auto* moving = qobject_cast<QComboBox*>(row("behavior.roamMode").control());
    ASSERT_NE(moving, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(moving);
    ASSERT_NE(face, nullptr);
    // Walks the popup list anew on each call, so the second call sees the state after the change.
    // A missing list gives no names, and the comparison then fails instead of the test crashing.
    const auto selectedEntries = [&] {
        std::vector<std::string> names;
        QAccessibleInterface* list = face->child(0);
        for (int i = 0; list != nullptr && i < list->childCount(); ++i) {
            if (list->child(i)->state().selected) {
                names.push_back(list->child(i)->text(QAccessible::Name).toStdString());
            }
        }
        return names;
    };
    EXPECT_EQ(selectedEntries(), std::vector<std::string>{"Roam freely"});
    // Changes the setting on the page and not in the widget, to check that the drop-down follows
    // the page. The events must run before the selection is read again.
    page.change("behavior.roamMode", "never");
    QApplication::processEvents();
    EXPECT_EQ(selectedEntries(), std::vector<std::string>{"Stay put"});
    EXPECT_EQ(face->text(QAccessible::Name).toStdString(), "Moving about");
}

// A screen reader that sets a slider moves it as a drag would: the setting is saved and the
// text follows.
TEST_F(SettingsView, ASliderSetThroughItsValueSavesTheSetting) {
    open(SectionId::Character);
    QAccessibleInterface* face =
        QAccessible::queryAccessibleInterface(row("character.scale").control());
    ASSERT_NE(face, nullptr);
    // The slider speaks in percent and the setting is a factor, so 150 is stored as 1.5. No events
    // run in between: the setting has to be there when the call returns.
    face->valueInterface()->setCurrentValue(150);
    EXPECT_DOUBLE_EQ(page.settings().character.scale, 1.5);
    EXPECT_EQ(face->text(QAccessible::Value).toStdString(), "150%");
    // One step up is 10 percent, from 150 to 160, hence 1.6 below.
    face->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_DOUBLE_EQ(page.settings().character.scale, 1.6);
}

// Selecting an entry of the section list as a screen reader does (its Toggle action) opens
// that section.
TEST_F(SettingsView, TheSectionListSelectsThroughItsEntries) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(view->sectionList());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name).toStdString(), "Settings sections");
    QAccessibleInterface* advanced = nullptr;
    for (int i = 0; i < list->childCount(); ++i) {
        if (list->child(i)->text(QAccessible::Name) == QStringLiteral("Advanced")) {
            advanced = list->child(i);
        }
    }
    ASSERT_NE(advanced, nullptr);
    advanced->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    QApplication::processEvents();
    EXPECT_EQ(page.section(), SectionId::Advanced);
}

// With a screen reader on from the start, Qt's list view places its entries as soon as one is
// selected, to tell the reader where it is; the section list's first entry is selected while
// the page is being built, before the page's style sheet has reached the list. Asking for an
// entry's place at that moment does the same here, where no screen reader can be on.
TEST(SectionListPlacedEarly, LooksAsWhenPlacedOnShow) {
    test::widgetTestApplication();
    // Each call builds a fresh rig and view, so the two runs differ only in the early question.
    const auto entryRects = [](bool placedEarly) {
        test::SettingsPageRig rig;
        EXPECT_TRUE(rig.openPage());
        SettingsPageView view(rig.page, false);
        // The answer is thrown away; asking is what makes the list lay out its entries. It has to
        // come before resize() and show(), or both runs would be the same.
        if (placedEarly) {
            (void)view.sectionList()->visualItemRect(view.sectionList()->item(1));
        }
        view.resize(760, 560);
        view.show();
        QApplication::processEvents();
        std::vector<QRect> rects;
        for (int i = 0; i < view.sectionList()->count(); ++i) {
            rects.push_back(view.sectionList()->visualItemRect(view.sectionList()->item(i)));
        }
        return rects;
    };
    const std::vector<QRect> onShow = entryRects(false);
    const std::vector<QRect> early = entryRects(true);
    // Fatal, because the loop below indexes both vectors by the length of one.
    ASSERT_EQ(onShow.size(), early.size());
    for (std::size_t i = 0; i < onShow.size(); ++i) {
        EXPECT_EQ(early[i], onShow[i]) << "entry " << i;
    }
}

TEST_F(SettingsView, TheKeyboardReachesAndChangesEveryControl) {
    // Reminders is not among these; the window test at the end walks the whole section table.
    for (const SectionId section : {SectionId::General, SectionId::Character, SectionId::Display,
                                    SectionId::Behavior, SectionId::Advanced}) {
        open(section);
        const std::vector<QWidget*> order = test::tabOrderFrom(view->sectionList());
        const std::set<QWidget*> reached(order.begin(), order.end());
        for (const settings_page::Block& block : page.blocks()) {
            for (const settings_page::Row& spec : block.rows) {
                // Tab passes over disabled buttons and hidden rows, so those are not expected. A
                // row of buttons is judged by its first one.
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
    // The order begins with the list itself, so index 1 is the first stop after it and index 2 the
    // section's first control.
    ASSERT_GE(order.size(), 3u);
    EXPECT_NE(qobject_cast<QPushButton*>(order[1]), nullptr); // the project link
    EXPECT_EQ(order[2], row("character.scale").control());

    open(SectionId::General);
    auto* sound = qobject_cast<ToggleSwitch*>(row("general.soundEnabled").control());
    ASSERT_NE(sound, nullptr);
    sound->setFocus();
    // Sound is on by default, so one press turns it off.
    QTest::keyClick(sound, Qt::Key_Space);
    EXPECT_FALSE(page.settings().general.soundEnabled);

    open(SectionId::Character);
    auto* size = qobject_cast<QSlider*>(row("character.scale").control());
    ASSERT_NE(size, nullptr);
    size->setFocus();
    // Five steps of 10 percent from the default 100 make 150, stored as 1.5.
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
    // The setting is checked before events run, the rows it hides only after.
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
    // Reads the rig's stored() and not the page's own settings. The switch starts on, so the two
    // clicks take it off and back on.
    EXPECT_FALSE(stored().general.hideDuringFullscreen);
    toggle->click();
    EXPECT_TRUE(stored().general.hideDuringFullscreen);
}

TEST_F(SettingsView, ASliderDraggedAcrossStepsSavesEachAndShowsOneNotice) {
    open(SectionId::Character);
    auto* size = qobject_cast<QSlider*>(row("character.scale").control());
    ASSERT_NE(size, nullptr);
    std::vector<double> seen;
    // The callback writes to the local `seen`, so it is unsubscribed before that goes away.
    auto unsubscribe = page.store()->subscribe(
        [&](const settings::AppSettings& s) { seen.push_back(s.character.scale); });
    // Starts at tick 5, which is 100 percent; ticks 6 to 10 should then be saved as 1.1 to 1.5,
    // one notification each.
    const int start = size->value();
    for (int tick = start + 1; tick <= start + 5; ++tick) {
        size->setSliderPosition(tick); // as a drag moves it
    }
    unsubscribe();
    EXPECT_EQ(seen, (std::vector<double>{1.1, 1.2, 1.3, 1.4, 1.5}));
    QApplication::processEvents();
    EXPECT_TRUE(view->notice()->isVisible());
    EXPECT_EQ(view->notice()->text().toStdString(), "Saved");
    // The rig's timers move only when told to, so the test waits no real time. They were not
    // advanced during the drag, so reaching kShownMs is enough to end the one notice.
    timers.advanceTo(settings_page::SaveNotice::kShownMs);
    QApplication::processEvents();
    EXPECT_FALSE(view->notice()->isVisible());
}

TEST_F(SettingsView, ResetPutsEveryControlBackToItsDefault) {
    open(SectionId::Character);
    // A tick, not a percentage: 50 + 25 * 10 = 300 percent, the top of the range. Likewise tick 1
    // of maxFps below is 15 + 15 = 30 fps. Both are away from their defaults, so a reset that did
    // nothing would show.
    qobject_cast<QSlider*>(row("character.scale").control())->setValue(25);
    open(SectionId::Advanced);
    qobject_cast<QSlider*>(row("advanced.maxFps").control())->setValue(1);
    qobject_cast<ToggleSwitch*>(row("advanced.debugMode").control())->click();
    ASSERT_TRUE(page.settings().advanced.debugMode);

    // Looked up afresh on each call, because the first click changes which buttons the row offers.
    auto buttons = [&] { return row("advanced.reset").findChildren<QPushButton*>(); };
    ASSERT_EQ(buttons().size(), 1);
    buttons().front()->click();
    QApplication::processEvents();
    QPushButton* confirm = nullptr;
    for (QPushButton* b : buttons()) {
        // Picked by its text, so the test doesn't depend on where it stands among the row's
        // buttons.
        if (b->text() == "Reset everything") {
            confirm = b;
        }
    }
    ASSERT_NE(confirm, nullptr);
    confirm->click();
    QApplication::processEvents();

    // Compares the whole settings with default ones, then the controls one by one, since the
    // settings could be back while a widget still showed the old value.
    EXPECT_EQ(page.settings(), settings::AppSettings{});
    EXPECT_FALSE(qobject_cast<ToggleSwitch*>(row("advanced.debugMode").control())->isChecked());
    EXPECT_EQ(qobject_cast<QSlider*>(row("advanced.maxFps").control())->value(), 3); // 60 fps
    open(SectionId::Character);
    EXPECT_EQ(qobject_cast<QSlider*>(row("character.scale").control())->value(), 5); // 100%
}

TEST_F(SettingsView, BelowTheNarrowWidthTheSidebarGoesOnTopAndRowsStack) {
    // The two widths lie on either side of the point where the layout changes, and widening again
    // checks that the change also goes back. The list's flow tells which layout is on.
    view->resize(600, 700);
    QApplication::processEvents();
    EXPECT_EQ(view->sectionList()->flow(), QListView::LeftToRight);
    view->resize(900, 600);
    QApplication::processEvents();
    EXPECT_EQ(view->sectionList()->flow(), QListView::TopToBottom);
}

// In a row above the panel the list still answers Up and Down, past the entries a search hid.
TEST_F(SettingsView, InTheNarrowLayoutUpAndDownStillMoveThroughTheSections) {
    view->resize(600, 700);
    QApplication::processEvents();
    QListWidget* list = view->sectionList();
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(page.section(), SectionId::Character);
    // The first Up returns to General; the second has nowhere to go and must stay there rather
    // than wrap round to the last section.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(page.section(), SectionId::General);

    // Hidden directly, as a search would leave them. One Down from the first entry then has to
    // skip both and land on the fourth.
    list->item(1)->setHidden(true);
    list->item(2)->setHidden(true);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(page.section(), SectionId::Reminders);
}

TEST_F(SettingsView, TheSectionScrollsToWhateverHasTheKeyboard) {
    // Low enough that the end of the Behavior section starts out of sight; the assertion on
    // shown(last) below makes sure of it.
    view->resize(760, 320);
    // Qt gives a widget the keyboard focus only in an active window, so nothing would scroll
    // without this.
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
    // True only when the whole widget lies inside the viewport; one cut off at the edge doesn't
    // count.
    const auto shown = [&](QWidget* w) {
        const QRect where(w->mapTo(viewport, QPoint(0, 0)), w->size());
        return viewport->rect().contains(where);
    };
    // Puts the focus elsewhere and the section at its top, so that the setFocus() below is the
    // only thing that can bring the last control into view.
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
    // The rig opens its page only when asked, so showing the window first stands in for a slow
    // load. These two checks hold the starting point: still loading, and the keyboard not on the
    // list.
    ASSERT_EQ(rig.page.phase(), SettingsPage::Phase::Loading);
    ASSERT_NE(QApplication::focusWidget(), view.sectionList());

    ASSERT_TRUE(rig.openPage());
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), view.sectionList());
    // Sent to whatever has the focus instead of to the list by name, as a real key press would be.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(rig.page.section(), SectionId::Character);
}

using test::SettingsWindowRig;

// The failure screen shows the reason as it was given, and a reason can quote a file name or
// a system's message.
TEST_F(SettingsView, TheFailureScreenShowsItsReasonAsWritten) {
    const test::PlantedMarkup planted;
    page.failed(planted.text());
    QApplication::processEvents();
    const std::vector<QLabel*> shown = planted.labelsShowing(*view);
    // Fatal, since front() needs an entry; exactly one label may show the reason.
    ASSERT_EQ(shown.size(), 1u);
    planted.expectShownLiterally(shown.front());
}

// No label of the window reads its text as markup, in any section, so that a label added
// later for a name or a message is plain without anyone having to remember it.
TEST(SettingsWindow, EveryLabelOfEverySectionIsPlainText) {
    test::SettingsWindowRig rig;
    ASSERT_EQ(rig.opened->page().phase(), SettingsPage::Phase::Ready);
    QListWidget* list = rig.opened->view()->sectionList();
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentRow(i);
        QApplication::processEvents();
        SCOPED_TRACE(std::string(settings_page::settingsSections()[std::size_t(i)].key));
        // Searches the whole window, so labels outside the page's view are held to the rule too.
        for (QLabel* label : rig.window->findChildren<QLabel*>()) {
            // A QLabel starts as Qt::AutoText, which treats text that looks like markup as rich
            // text, so a label left at its default fails here.
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
        }
    }
}

// Pictures of every section of the whole window for a look by eye: light and dark, at the
// scale this run has (QT_SCALE_FACTOR).
TEST(SettingsWindow, WritesAPictureOfEverySection) {
    const QString folder = test::pictureFolder();
    // Called with a rig for each palette. A failed ASSERT leaves only this function, not the test
    // around it.
    test::inEachPalette([&folder](test::SettingsWindowRig& rig, bool dark) {
        ASSERT_EQ(rig.opened->page().phase(), SettingsPage::Phase::Ready);
        QListWidget* list = rig.opened->view()->sectionList();
        for (int i = 0; i < list->count(); ++i) {
            list->setCurrentRow(i);
            QApplication::processEvents();
            const auto& info = settings_page::settingsSections()[std::size_t(i)];
            // The key's length is passed along, so it needs no terminating zero. The palette is
            // part of the name, so the dark picture doesn't overwrite the light one.
            const QString file =
                QStringLiteral("%1/%2-%3.png")
                    .arg(folder, QString::fromLatin1(info.key.data(), int(info.key.size())),
                         dark ? QStringLiteral("dark") : QStringLiteral("light"));
            EXPECT_TRUE(rig.window->grab().save(file)) << file.toStdString();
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
    // Starts the walk at the first section, whichever one the window opened on.
    QTest::keyClick(list, Qt::Key_Home);
    for (const settings_page::SectionInfo& info : settings_page::settingsSections()) {
        SCOPED_TRACE(std::string(info.key));
        QApplication::processEvents();
        // Holds only if the Down at the end of the previous round moved on by exactly one section.
        ASSERT_EQ(opened->page().section(), info.id);
        const std::vector<QWidget*> order = test::tabOrderFrom(list);
        const std::set<QWidget*> reached(order.begin(), order.end());
        // A widget met twice makes the set smaller than the order: Tab was then going round in a
        // loop that leaves the list out.
        EXPECT_EQ(reached.size(), order.size()) << "Tab went round without the section list";
        std::size_t controls = 0;
        // Asks the widgets themselves instead of the page's rows, so controls that belong to no
        // row, such as the project link, are checked as well.
        for (QWidget* w : opened->view()->findChildren<QWidget*>()) {
            if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) != 0) {
                ++controls;
                EXPECT_TRUE(reached.count(w)) << w->metaObject()->className() << " \""
                                              << w->accessibleName().toStdString() << "\"";
            }
        }
        // Keeps the loop above from passing on a section that shows no control of its own.
        EXPECT_GT(controls, 2u); // the list, the project link and the section's own
        list->setFocus();
        // After the last section there is nothing further down, and the loop ends with it.
        QTest::keyClick(list, Qt::Key_Down);
    }
}

} // namespace
} // namespace tiko::ui::settings_view
