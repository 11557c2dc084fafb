/*
 * Checks which accessibility events go out as the companion's speech bubble gains, changes and
 * loses its text. The fixture gives the announcer a callback in place of Qt's own delivery and
 * records each event with the bubble's name at that moment. Tests speak or fall silent, then take
 * the recorded events, which empties the record for the next step. State that needs no event, such
 * as role and visibility, is read from the region's accessible interface.
 */
#include "support/widget_keyboard.h"
#include "ui/companion/view/bubble_announcer.h"

#include <QAccessible>
#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

// What a screen reader is told about the bubble: each accessibility event, with the name the
// bubble has when the event goes out.
struct Told {
    QAccessible::Event event;
    QString name;
    friend bool operator==(const Told&, const Told&) = default;
};

// Lets GoogleTest print a readable mismatch. The event is shown in hex, and the stream is set back
// to decimal afterwards.
std::ostream& operator<<(std::ostream& out, const Told& t) {
    return out << "{0x" << std::hex << int(t.event) << std::dec << ", \"" << t.name.toStdString()
               << "\"}";
}

// Qt 6.4 drops accessibility events before any update handler sees them unless a platform
// bridge is active, which the offscreen platform never is; the announcer's events are taken
// where it hands them to Qt instead.
struct BubbleVoice : ::testing::Test {
    BubbleVoice() { overlay.resize(240, 244); }

    void say(const char* text) { announcer.update(std::string(text), area); }
    void silence() { announcer.update(std::nullopt, {}); }
    // Hands over the events and leaves the list empty, so each check sees just what happened since
    // the last one.
    std::vector<Told> takeTold() { return std::exchange(told, {}); }

    // Declared first because members are built in order and a QWidget needs a running
    // QApplication. told and overlay likewise come before the announcer that uses them.
    QApplication& application = test::widgetTestApplication();
    std::vector<Told> told;
    QWidget overlay;
    BubbleAnnouncer announcer{
        &overlay, [this](QAccessibleEvent* event) {
            EXPECT_EQ(event->object(), &announcer.region());
            // The name is read now, not when the test compares, because a later line would have
            // replaced it by then.
            told.push_back({event->type(), event->accessibleInterface()->text(QAccessible::Name)});
        }};
    const QRect area{0, 0, 240, 116};
};

constexpr auto kRenamed = QAccessible::NameChanged;
constexpr auto kShown = QAccessible::ObjectShow;
constexpr auto kHidden = QAccessible::ObjectHide;

TEST_F(BubbleVoice, EachNewLineIsAnnouncedOnceAndSilenceHidesTheBubble) {
    QAccessibleInterface* bubble = QAccessible::queryAccessibleInterface(&announcer.region());
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->role(), QAccessible::Notification);
    EXPECT_TRUE(bubble->state().invisible) << "no bubble yet";
    EXPECT_TRUE(bubble->text(QAccessible::Name).isEmpty());

    say("Time to stretch!");
    // The name changes before the bubble is shown, so a reader that reacts to the show event
    // already finds the new text.
    EXPECT_EQ(takeTold(),
              (std::vector<Told>{{kRenamed, "Time to stretch!"}, {kShown, "Time to stretch!"}}));
    EXPECT_FALSE(bubble->state().invisible);
    EXPECT_EQ(bubble->rect().size(), area.size()) << "it sits where the bubble is drawn";

    say("Time to stretch!");
    say("Time to stretch!");
    EXPECT_TRUE(takeTold().empty()) << "the same line with every scene is not repeated";

    say("Drink some water <b>now</b>");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{kRenamed, "Drink some water <b>now</b>"},
                                             {kShown, "Drink some water <b>now</b>"}}))
        << "a new line while the bubble is up is announced too, as plain text";

    silence();
    // The text is cleared before the hide event goes out, so the old line is not read again with
    // it. A second silence has nothing to hide and sends no event.
    EXPECT_EQ(takeTold(), (std::vector<Told>{{kRenamed, ""}, {kHidden, ""}}));
    EXPECT_TRUE(bubble->state().invisible);
    silence();
    EXPECT_TRUE(takeTold().empty());

    say("Drink some water <b>now</b>");
    EXPECT_EQ(takeTold(), (std::vector<Told>{{kRenamed, "Drink some water <b>now</b>"},
                                             {kShown, "Drink some water <b>now</b>"}}))
        << "after silence, the earlier line counts as new";
}

TEST_F(BubbleVoice, TheBubbleIsAmongTheOverlaysChildrenAndTakesNoPointerInput) {
    overlay.show();
    // The bubble must be up for the checks below: while it is hidden, childAt would find nothing
    // for that reason alone.
    say("Hello");
    QAccessibleInterface* parent = QAccessible::queryAccessibleInterface(&overlay);
    ASSERT_NE(parent, nullptr);
    QAccessibleInterface* bubble = QAccessible::queryAccessibleInterface(&announcer.region());
    EXPECT_GE(parent->indexOfChild(bubble), 0) << "a screen reader reaches it from the overlay";
    EXPECT_EQ(overlay.childAt(area.center()), nullptr) << "a press there reaches the overlay";
    EXPECT_FALSE(bubble->state().focusable);
}

} // namespace
} // namespace tiko::ui
