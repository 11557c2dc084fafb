/*
 * Works the AI section through its real widgets, by key presses and clicks, on a real model and
 * store with a fake host behind them. Input goes from the widget to the model and into the stored
 * settings, which the tests read through rig.ai(); the model's redraws then come back to the
 * widgets. Queued events have to be run with settle() before such late effects are checked. Other
 * tests cover what a screen reader hears, the tab order, text from outside, and pictures for a
 * look by eye.
 */
#include "settings_ai/panel_rig.h"
#include "support/planted_markup.h"
#include "support/widget_keyboard.h"
#include "support/widget_pictures.h"
#include "ui/settings/page/color_tokens.h"
#include "ui/settings/view/ai_section_view.h"
#include "ui/settings/view/settings_style.h"
#include "ui/settings/view/toggle_switch.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <set>

namespace tiko::ui::settings_view {
namespace {

using test::PanelRig;

// The section on a themed root as the page hosts it, over a real model and store.
class AiSection : public ::testing::Test {
protected:
    // The theme is set before the section is built, and the root is shown before anything is
    // looked up, because named() skips widgets that are not visible. At a width of 1100 the pose
    // rules appear as a table. opened() starts the requests to the host, and settle() brings their
    // results into the widgets before the test body begins.
    AiSection() {
        root.setObjectName(QStringLiteral("settingsRoot"));
        root.setPalette(paletteOf(settings_page::colorTokens(false)));
        root.setStyleSheet(styleSheetOf(settings_page::colorTokens(false)));
        auto* layout = new QVBoxLayout(&root);
        section = new AiSectionView(*rig.model, &root);
        layout->addWidget(section);
        root.resize(1100, 1400);
        root.show();
        section->opened();
        settle();
    }

    // The order matters: the store's events make the model redraw first, and then Qt handles what
    // those redraws have queued, such as layout and focus changes.
    void settle() {
        rig.deliverEvents();
        QApplication::processEvents();
    }

    // The visible widget of that kind whose accessible name or text is `name`.
    template <typename T>
    T* named(const char* name) {
        // property("text") reads the text of buttons, labels and line edits alike; a widget
        // without that property gives an invalid value, which does not match. The first match
        // wins. A miss records a failure but does not end the test, and the caller gets null.
        const QString wanted = QString::fromUtf8(name);
        for (T* widget : root.findChildren<T*>()) {
            const bool called =
                widget->accessibleName() == wanted || widget->property("text") == wanted;
            // Rows that do not apply are hidden, not removed, so a match by name alone could
            // return a control the user cannot see.
            if (called && widget->isVisible()) {
                return widget;
            }
        }
        ADD_FAILURE() << "no visible control named " << name;
        return nullptr;
    }

    QPushButton* button(const char* text) { return named<QPushButton>(text); }

    // Focus comes first because several fields save or rewrite their text when they lose it. The
    // events are run once after the last character, not between the characters.
    void type(QWidget* field, const char* text) {
        field->setFocus();
        QTest::keyClicks(field, QString::fromUtf8(text));
        settle();
    }

    // Widgets need the application first.
    QApplication& qtApp = test::widgetTestApplication();
    // Declared before root, so it is destroyed after it: the section refers to the model in the
    // rig and must be gone first.
    PanelRig rig;
    QWidget root;
    AiSectionView* section = nullptr;
};

TEST_F(AiSection, EveryControlCarriesItsAccessibleName) {
    const char* const names[] = {"Enable AI commentary",
                                 "AI provider",
                                 "AI model",
                                 "AI API key",
                                 "Max tokens",
                                 "AI personality",
                                 "Focus streak",
                                 "AI cooldown",
                                 "Max AI calls per day",
                                 "Exact max AI calls per day",
                                 "Share window titles",
                                 "Filter installed apps for exclusion",
                                 "Add an installed app to exclusions",
                                 "Excluded app keywords",
                                 "Filter installed apps for activity rules"};
    // Looking for any QWidget leaves the kind of control open, but it still has to be visible.
    for (const char* name : names) {
        EXPECT_NE(named<QWidget>(name), nullptr) << name;
    }
    // The base URL belongs to self-hosted providers only.
    for (QLineEdit* field : root.findChildren<QLineEdit*>()) {
        // Searched by hand because named() would report a hidden field as missing.
        if (field->accessibleName() == "AI base URL") {
            EXPECT_FALSE(field->isVisible());
        }
    }
    auto* provider = named<QComboBox>("AI provider");
    provider->setFocus();
    // The sixth entry is five steps below the first. Each step already chooses a provider, and the
    // last one brings in Ollama's preset address, which the field must then show.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(provider, Qt::Key_Down); // to "Ollama (Local)"
    }
    settle();
    auto* baseUrl = named<QLineEdit>("AI base URL");
    ASSERT_NE(baseUrl, nullptr);
    EXPECT_EQ(baseUrl->text().toStdString(), "http://127.0.0.1:11434");
}

// What a screen reader hears: drop-downs by the names given to them, not by the entry they
// show; sliders by the value in the unit shown beside them, off their grid as stored (1500
// tokens on a grid of 128 from 256); each with its row's hint, as it reads now, as description.
TEST_F(AiSection, ScreenReadersHearNamesAndTheValuesShown) {
    struct Case {
        const char* name;
        const char* value;
        // Null where the description is not checked.
        const char* description;
        double number; // a slider's value, else 0
    };
    // The number heard must be the setting, not the slider's position. 1500 tokens lie between the
    // steps 1408 and 1536 and may not be rounded to either. The cap counts positions in fives,
    // since 500 calls are position 100, yet 25 has to be heard as 25.
    const Case cases[] = {
        {"AI provider", "Google Gemini (Free tier)",
         "Use a free-tier key, a paid API, or local Ollama", 0},
        {"AI personality", "Surprise Mix (funny / sad / extraordinary)",
         "Sets the emotional angle for your companion's remarks", 0},
        {"Add an installed app to exclusions", "Choose an installed app…", nullptr, 0},
        {"Max tokens", "1500",
         "Token budget per response (reasoning models like openrouter/free need 1000+)", 1500},
        {"AI cooldown", "15 min", "Minimum quiet time between AI messages", 15},
        {"Max AI calls per day", "25 / day", "Used today: 0 / 25", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared by accessible name alone: named() would also accept a widget whose text happens
        // to be the same.
        QWidget* control = nullptr;
        for (QWidget* widget : root.findChildren<QWidget*>()) {
            if (widget->accessibleName() == QString::fromUtf8(c.name)) {
                control = widget;
            }
        }
        ASSERT_NE(control, nullptr);
        // Qt keeps this interface in its own cache and owns it, so the test must not delete it.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name).toStdString(), c.name);
        EXPECT_EQ(face->text(QAccessible::Value).toStdString(), c.value);
        if (c.description != nullptr) {
            EXPECT_EQ(face->text(QAccessible::Description).toStdString(), c.description);
        }
        if (c.number != 0) {
            // Stops the test before the pointer is used. Drop-downs carry 0 in the table and skip
            // this part.
            ASSERT_NE(face->valueInterface(), nullptr);
            EXPECT_DOUBLE_EQ(face->valueInterface()->currentValue().toDouble(), c.number);
        }
    }
}

TEST_F(AiSection, EachKindOfControlSavesItsSetting) {
    QTest::mouseClick(named<ToggleSwitch>("Enable AI commentary"), Qt::LeftButton);
    EXPECT_TRUE(rig.ai().enabled);

    auto* provider = named<QComboBox>("AI provider");
    provider->setFocus();
    // One step from Gemini to Groq. The drop-down saves while closed, and the preset model comes
    // along in the same save.
    QTest::keyClick(provider, Qt::Key_Down);
    EXPECT_EQ(rig.ai().provider, "groq");
    EXPECT_EQ(rig.ai().model, "llama-3.3-70b-versatile");

    auto* model = named<QLineEdit>("AI model");
    // Without the selection the typed text would be added to the preset model instead of replacing
    // it.
    model->selectAll();
    type(model, "mine");
    EXPECT_EQ(rig.ai().model, "mine");
    EXPECT_EQ(model->text().toStdString(), "mine");

    auto* tokens = named<QSlider>("Max tokens");
    ASSERT_DOUBLE_EQ(rig.ai().maxTokens, 1500);
    tokens->setFocus();
    // 1500 is 9.72 steps above 256, so the slider stands at step 10, which is 1536. One step right
    // is step 11, and 256 + 11 * 128 = 1664.
    QTest::keyClick(tokens, Qt::Key_Right);
    EXPECT_DOUBLE_EQ(rig.ai().maxTokens, 1664); // 1500 is off the steps from 256 by 128

    auto* persona = named<QComboBox>("AI personality");
    persona->setFocus();
    // End goes to the last entry of the list, which is "caring".
    QTest::keyClick(persona, Qt::Key_End);
    EXPECT_EQ(rig.ai().persona, "caring");
}

TEST_F(AiSection, TheExactCapIsLimitedAndTheSliderFollows) {
    auto* exact = named<QLineEdit>("Exact max AI calls per day");
    exact->selectAll();
    // The cap is stored while the field still has the focus: 750 is limited to 500 in the
    // settings, but the text stays as typed.
    type(exact, "750");
    EXPECT_EQ(rig.ai().maxCallsPerDay, 500);
    EXPECT_EQ(exact->text().toStdString(), "750"); // not rewritten under the user's fingers
    // Leaving the field is what rewrites its text to the stored value.
    QTest::keyClick(exact, Qt::Key_Tab);
    settle();
    EXPECT_EQ(exact->text().toStdString(), "500");
    // One position is five calls, so the limit of 500 is position 100.
    EXPECT_EQ(named<QSlider>("Max AI calls per day")->value(), 100);

    auto* slider = named<QSlider>("Max AI calls per day");
    slider->setFocus();
    // Home goes to the lowest position, a cap of 0 calls. The exact field no longer has the focus,
    // so it follows at once.
    QTest::keyClick(slider, Qt::Key_Home);
    settle();
    EXPECT_EQ(rig.ai().maxCallsPerDay, 0);
    EXPECT_EQ(exact->text().toStdString(), "0");
}

TEST_F(AiSection, KeywordsAreSavedOnLeavingAndAppsComeAndGoAsChips) {
    auto* keywords = named<QPlainTextEdit>("Excluded app keywords");
    // The repeated "slack" is there to show that duplicates are dropped when the list is saved.
    type(keywords, "slack, bank, slack");
    EXPECT_TRUE(rig.ai().excludedApps.empty()); // not before leaving
    // Moving the focus to another field is what saves the keywords.
    named<QLineEdit>("Filter installed apps for exclusion")->setFocus();
    settle();
    EXPECT_EQ(rig.ai().excludedApps, (std::vector<std::string>{"slack", "bank"}));

    auto* choice = named<QComboBox>("Add an installed app to exclusions");
    choice->setFocus();
    // The first entry is the prompt "Choose an installed app…", so one step down picks the first
    // app.
    QTest::keyClick(choice, Qt::Key_Down);
    settle();
    // Apps and keywords share one list. An app is stored with the prefix "app:" and stands before
    // the keywords, which stay as they were.
    EXPECT_EQ(rig.ai().excludedApps,
              (std::vector<std::string>{std::string("app:") + test::kCodeId, "slack", "bank"}));
    // Choosing adds the app and returns the drop-down to its prompt, so it does not keep showing
    // an app as if it were a setting.
    EXPECT_EQ(choice->currentIndex(), 0);
    auto* remove = named<QPushButton>("Remove Visual Studio Code (c:\\…\\program "
                                      "files\\microsoft vs code) from exclusions");
    ASSERT_NE(remove, nullptr);
    // The chip's button has the focus when it is removed along with the chip, so the section has
    // to find a new place for it.
    remove->setFocus();
    QTest::keyClick(remove, Qt::Key_Space);
    settle();
    EXPECT_EQ(rig.ai().excludedApps, (std::vector<std::string>{"slack", "bank"}));
    EXPECT_EQ(QApplication::focusWidget(), choice); // the keyboard is not lost with the chip
}

TEST_F(AiSection, APoseRuleIsEditedCellByCellAndKeepsTheFocus) {
    QTest::mouseClick(button("+ Add pose rule"), Qt::LeftButton);
    settle();
    // The checks below index the first rule, so the test must stop here if it was not added.
    ASSERT_EQ(rig.ai().poseRules.size(), 1u);

    auto* app = named<QComboBox>("Application");
    app->setFocus();
    QTest::keyClick(app, Qt::Key_Down);
    settle();
    EXPECT_EQ(rig.ai().poseRules[0].appId, test::kCodeId);

    auto* action = named<QComboBox>("Rule action");
    action->setFocus();
    // One step down goes from "pose" to "hide".
    QTest::keyClick(action, Qt::Key_Down);
    settle();
    EXPECT_EQ(rig.ai().poseRules[0].action, "hide");
    // A rule that hides has no use for a pose or a trigger, so both are disabled until the action
    // changes.
    EXPECT_FALSE(named<QComboBox>("Pose")->isEnabled());
    EXPECT_FALSE(named<QComboBox>("Trigger event")->isEnabled());

    // A category rule cannot hide; its pose and trigger are open again.
    auto* match = named<QComboBox>("Match type");
    match->setFocus();
    // One step down goes from matching by app to matching by category. The action chosen before
    // falls back to "pose", the same repair that stored rules get when they are read.
    QTest::keyClick(match, Qt::Key_Down);
    settle();
    EXPECT_EQ(rig.ai().poseRules[0].matchType, "category");
    EXPECT_EQ(rig.ai().poseRules[0].action, "pose");
    EXPECT_FALSE(named<QComboBox>("Rule action")->isEnabled());
    EXPECT_TRUE(named<QComboBox>("Pose")->isEnabled());
    // The change of match type rebuilds the row, so the earlier pointer may no longer be used. The
    // control is looked up again, and the focus must be on the new one.
    auto* rebuiltMatch = named<QComboBox>("Match type");
    EXPECT_EQ(QApplication::focusWidget(), rebuiltMatch);

    type(named<QLineEdit>("Rule category"), "coding");
    EXPECT_EQ(rig.ai().poseRules[0].match, "coding");
    auto* pose = named<QComboBox>("Pose");
    pose->setFocus();
    // One step down from the pose a new rule starts with.
    QTest::keyClick(pose, Qt::Key_Down);
    EXPECT_EQ(rig.ai().poseRules[0].pose, "surprised");
    auto* on = named<ToggleSwitch>("Enable rule");
    on->setFocus();
    QTest::keyClick(on, Qt::Key_Space);
    EXPECT_FALSE(rig.ai().poseRules[0].enabled);

    QTest::mouseClick(button("Remove"), Qt::LeftButton);
    settle();
    EXPECT_TRUE(rig.ai().poseRules.empty());
}

TEST_F(AiSection, BelowTheCardWidthEachRuleShowsItsColumnNames) {
    rig.model->addPoseRule();
    settle();
    // Counts the visible labels with the column's title, which tells the two forms apart: a table
    // has one header for all rules, cards repeat the title in each. The comparison adds 1 or 0 to
    // the count.
    const auto columnTitles = [&] {
        int count = 0;
        for (QLabel* label : root.findChildren<QLabel*>()) {
            count += label->isVisible() && label->text() == "App / category";
        }
        return count;
    };
    EXPECT_FALSE(section->ruleCards());
    EXPECT_EQ(columnTitles(), 1); // the header
    rig.model->addPoseRule();
    settle();
    EXPECT_EQ(columnTitles(), 1);

    // The section changes form by its width: a table at 1100, cards at 900.
    root.resize(900, 1400);
    settle();
    EXPECT_TRUE(section->ruleCards());
    EXPECT_EQ(columnTitles(), 2); // one per card
}

TEST_F(AiSection, TheKeyboardReachesEveryEnabledControl) {
    // A rule and an excluded app are added so that their controls take part in the walk as well.
    rig.model->addPoseRule();
    rig.model->addExcludedApp(test::kSpotifyId);
    settle();
    const std::vector<QWidget*> order = test::tabOrderFrom(named<QWidget>("Enable AI commentary"));
    // The list keeps the order for the comparisons at the end; the set answers quickly whether a
    // widget was reached.
    const std::set<QWidget*> reached(order.begin(), order.end());
    for (QWidget* widget : section->findChildren<QWidget*>()) {
        // The policy is a set of flags, and this bit is also part of strong and wheel focus.
        const bool control = widget->focusPolicy() & Qt::TabFocus;
        // Direct children of a scroll area, such as its viewport, belong to the area and are not
        // stops of their own.
        if (control && widget->isVisible() && widget->isEnabled() &&
            qobject_cast<QAbstractScrollArea*>(widget->parentWidget()) == nullptr) {
            EXPECT_TRUE(reached.count(widget)) << widget->metaObject()->className() << " "
                                               << widget->accessibleName().toStdString()
                                               << widget->property("text").toString().toStdString();
        }
    }
    // Section order: nothing of the rules comes before the rows above them.
    const auto at = [&](QWidget* widget) {
        // The position in the tab order. A widget that was not reached counts as standing after
        // the last one.
        return std::find(order.begin(), order.end(), widget) - order.begin();
    };
    EXPECT_LT(at(named<QWidget>("AI model")), at(named<QWidget>("AI API key")));
    EXPECT_LT(at(named<QWidget>("Excluded app keywords")), at(named<QWidget>("Enable rule")));
    EXPECT_LT(at(named<QWidget>("Enable rule")), at(button("+ Add pose rule")));
    EXPECT_LT(at(button("+ Add pose rule")), at(button("Refresh installed apps")));
}

TEST_F(AiSection, TypingIsNotOverwrittenByTheRedrawsItCauses) {
    auto* key = named<QLineEdit>("AI API key");
    auto* save = button("Save key");
    // Nothing has been typed yet, and a blank key cannot be saved.
    EXPECT_FALSE(save->isEnabled());
    type(key, "sk-secret-1234");
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), key);
    // With a prepared answer the save is finished at once, so the emptied field and the Clear
    // button can be checked after one settle.
    rig.host.answers["save_ai_api_key"] = test::always(test::keyStatus(true, "1234"));
    QTest::mouseClick(save, Qt::LeftButton);
    settle();
    // Here the redraw does have to change the field: a saved key must not stay in it.
    EXPECT_EQ(key->text().toStdString(), "");
    EXPECT_TRUE(button("Clear")->isVisible());
    EXPECT_EQ(rig.host.lastArgs("save_ai_api_key")["apiKey"], "sk-secret-1234");
}

TEST_F(AiSection, TheTestStatusShowsItsToneAndHoldsTheButtons) {
    QTest::mouseClick(button("Test connection"), Qt::LeftButton);
    settle();
    QLabel* status = nullptr;
    // Found by its text while the test is pending. The pointer is kept, so the later checks show
    // that the same label takes the result.
    for (QLabel* label : root.findChildren<QLabel*>()) {
        if (label->text() == "Checking provider…") {
            status = label;
        }
    }
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(status->property("tone").toString(), "pending");
    // The two test buttons share one busy state, so a running connection test holds this one as
    // well, until the host has answered.
    EXPECT_FALSE(button("Test on companion")->isEnabled());
    rig.host.answer("test_ai_connection", test::failure("network down"));
    settle();
    EXPECT_EQ(status->text().toStdString(), "network down");
    EXPECT_EQ(status->property("tone").toString(), "error");
    EXPECT_TRUE(button("Test on companion")->isEnabled());
}

// Text from outside the program is shown as written wherever the section shows it: the
// provider's error and the model's reply in the status line, an installed program's name in
// its exclusion chip.
TEST_F(AiSection, OutsideTextIsShownAsWrittenNeverAsMarkup) {
    const test::PlantedMarkup planted;
    // Exactly one label may show the planted text. After a failed count the first match is still
    // returned, or null if there is none.
    const auto statusShowing = [&] {
        const std::vector<QLabel*> labels = planted.labelsShowing(root);
        EXPECT_EQ(labels.size(), 1u);
        return labels.empty() ? nullptr : labels.front();
    };

    rig.model->testConnection();
    rig.host.answer("test_ai_connection", test::failure(planted.text()));
    settle();
    planted.expectShownLiterally(statusShowing());

    // The error path is done; this run takes the path of a successful reply, whose text comes from
    // the model.
    rig.model->testConnection();
    rig.host.answer("test_ai_connection",
                    Result<test::Json>(test::Json{{"ok", true},
                                                  {"latencyMs", 12},
                                                  {"code", nullptr},
                                                  {"model", "m-1"},
                                                  {"mood", "funny"},
                                                  {"detail", planted.text()}}));
    settle();
    planted.expectShownLiterally(statusShowing());

    const std::string id = "/usr/bin/planted";
    rig.host.answers["get_activity_apps"] =
        test::always(test::Json::array({test::app(id, planted.text())}));
    // The catalogue must hold the planted name before the app is excluded, because the chip takes
    // its label from there.
    rig.model->refreshCatalogue();
    rig.model->addExcludedApp(id);
    rig.model->testConnection(); // the status line leaves the labels to the chip
    settle();
    const std::vector<QLabel*> chips = planted.labelsShowing(root);
    ASSERT_EQ(chips.size(), 1u);
    planted.expectShownLiterally(chips.front());
}

TEST_F(AiSection, UsageIsAskedOnWindowFocusUntilClosed) {
    // How often opening asks is left open; only the change from this count on matters.
    const int asked = rig.host.count("get_ai_daily_usage");
    EXPECT_GE(asked, 1); // on opening
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so the count can be read without settle().
    QApplication::sendEvent(&root, &activate);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), asked + 1);
    section->closed();
    QApplication::sendEvent(&root, &activate);
    // Advancing the timers by a minute shows that no timer goes on asking after closing either.
    rig.timers.advanceTo(60'000);
    EXPECT_EQ(rig.host.count("get_ai_daily_usage"), asked + 1);
}

// Pictures of the section for a look by eye: light and dark, wide (rules as a table) and narrow
// (rules as cards, controls under their text), at the scale this run has (QT_SCALE_FACTOR).
TEST_F(AiSection, WritesPicturesOfTheSection) {
    // Set before the provider changes, because the open section then reads the status for the new
    // provider and shows a saved key.
    rig.host.answers["get_ai_key_status"] = test::always(test::keyStatus(true, "9f2c"));
    rig.model->setProvider(settings_ai::AiProvider::Ollama);
    rig.model->addExcludedApp(test::kSpotifyId);
    rig.model->setKeywordText("slack\nbank");
    // Does what leaving the keyword field would do, since setting the text does not save it.
    rig.model->commitKeywords();
    rig.model->addPoseRule();
    rig.model->addPoseRule();
    // The second rule becomes a category rule, so the pictures show one rule of each kind.
    rig.model->setRuleMatchType(rig.ai().poseRules[1].id, settings_ai::MatchType::Category);
    rig.model->setRuleMatchText(rig.ai().poseRules[1].id, "coding");
    rig.model->testConnection();
    // The answer leaves an error in the status line, so its tone appears in the pictures too.
    rig.host.answer("test_ai_connection",
                    Result<test::Json>(
                        test::Json{{"ok", false}, {"code", "401"}, {"detail", "Invalid API key"}}));
    settle();

    const QString folder = test::pictureFolder();
    // Two themes and two widths give four files, each named after its pair.
    for (const bool dark : {false, true}) {
        root.setPalette(paletteOf(settings_page::colorTokens(dark)));
        root.setStyleSheet(styleSheetOf(settings_page::colorTokens(dark)));
        for (const bool narrow : {false, true}) {
            // Puts the controls under their text. The test sets this itself, apart from the width
            // given to the root.
            section->setNarrow(narrow);
            root.resize(narrow ? 620 : 1100, 400);
            // Lets the layout work out its sizes for the new form. It may change the width as
            // well, so the width is set again below, together with the full height the content
            // asks for.
            root.adjustSize();
            root.resize(narrow ? 620 : 1100, root.sizeHint().height());
            settle();
            const QString file =
                QStringLiteral("%1/ai-%2-%3.png")
                    .arg(folder, narrow ? QStringLiteral("narrow") : QStringLiteral("wide"),
                         dark ? QStringLiteral("dark") : QStringLiteral("light"));
            // save() returns false when the file cannot be written, which fails the test with the
            // path.
            EXPECT_TRUE(root.grab().save(file)) << file.toStdString();
        }
    }
}

} // namespace
} // namespace tiko::ui::settings_view
