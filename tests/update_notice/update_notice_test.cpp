/*
 * Tests the update notice of the settings window and the check made at start, both against a host
 * whose answers the test gives by hand. Because a check stays open until it is answered, a test
 * can put answers, bus events, focus changes, closing and the switch in whichever order it wants.
 * Most of these orders are rows of one table, which looks only at the end state: whether an update
 * is shown, how many checks were sent and how many warnings were logged. The remaining tests cover
 * listeners, the project page link, a focus watch that fails and the announcement over the event
 * bus.
 */
#include "host/events/event_names.h"
#include "support/fake_window_focus.h"
#include "support/held_commands.h"
#include "support/manual_task_runner.h"
#include "support/page_log_capture.h"
#include "ui/shared/update/update_at_start.h"
#include "ui/shared/update/update_notice.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

using Json = HostCommands::Json;

constexpr const char* kCheck = "check_for_update";
// The complete captured log line. It ends in "offline", so tests that count it must fail their
// checks with exactly that text.
constexpr const char* kCheckFailed = "[APP] Could not check for updates Error: offline";

// The application's event bus (delivered when the test drains `mainThread`), a host whose
// answers wait for the test, and a settings window the test can bring to the front.
struct NoticeRig {
    // The order of the members matters: the bus is built on `mainThread`, and `notice` takes the
    // others, so it is built last and destroyed first.
    test::PageLogCapture log;
    test::ManualTaskRunner mainThread;
    host::EventBus bus{mainThread};
    test::HeldCommands commands;
    test::FakeWindowFocus focus;
    UpdateNotice notice{commands, bus, focus, log};

    // Emitting only queues the event; draining delivers it before the function returns. A failed
    // ASSERT_TRUE leaves this function but not the calling test.
    void tell(bool newer) {
        ASSERT_TRUE(bus.emit(events::kUpdateAvailable, newer).ok());
        mainThread.drain();
    }
    // Counts every check sent so far, answered or not, so answering one does not lower the number.
    int checks() { return static_cast<int>(commands.callsOf(kCheck).size()); }
    int warnings(const std::string& line) {
        return static_cast<int>(std::count(log.lines.begin(), log.lines.end(), line));
    }
};

// What happens to an open settings window, in order. Checks are numbered as they were sent: 0
// at opening, then one at each gain of focus.
struct Step {
    // `check` has a meaning for Answer and Fail only, and `newer` for Event and Answer only; the
    // other kinds leave them at their defaults.
    enum Kind { Focus, Event, Answer, Fail, Close, SwitchOff, SwitchOn } kind;
    int check = 0;
    bool newer = false;
};
Step gainFocus() {
    return {Step::Focus};
}
Step event(bool newer) {
    return {Step::Event, 0, newer};
}
// `check` is the number in the order of sending, not of answering: after one gainFocus(),
// answer(0, ...) answers the older of two open checks.
Step answer(int check, bool newer) {
    return {Step::Answer, check, newer};
}
Step fail(int check) {
    return {Step::Fail, check};
}
Step closeWindow() {
    return {Step::Close};
}
// The user flips "Check for updates".
Step switchOff() {
    return {Step::SwitchOff};
}
Step switchOn() {
    return {Step::SwitchOn};
}

// A row of the table: the steps, then what must hold after the last one. Opening the window is not
// a step, so `checks` already includes check 0. The name becomes part of the test's name, so it
// must be unique and free of spaces.
struct Ordering {
    const char* name;
    std::vector<Step> steps;
    bool available;
    int checks;
    int warnings;
};

class UpdateNoticeOrderings : public ::testing::TestWithParam<Ordering> {};

// Plays the steps in order and compares only at the end, so a state that is wrong for a moment
// between two steps goes unnoticed here.
TEST_P(UpdateNoticeOrderings, TheLatestWordWins) {
    const Ordering& o = GetParam();
    NoticeRig rig;
    rig.notice.open();
    for (const Step& step : o.steps) {
        switch (step.kind) {
        case Step::Focus:
            rig.focus.gain();
            break;
        case Step::Event:
            rig.tell(step.newer);
            break;
        case Step::Answer:
            // The check must have been sent by now: check 0 goes out at opening, and a later one
            // needs a gainFocus() or switchOn() step before it.
            rig.commands.answer(kCheck, std::size_t(step.check), Json(step.newer));
            break;
        case Step::Fail:
            rig.commands.answer(kCheck, std::size_t(step.check), Result<Json>::failure("offline"));
            break;
        case Step::Close:
            rig.notice.close();
            break;
        case Step::SwitchOff:
        case Step::SwitchOn:
            rig.notice.allow(step.kind == Step::SwitchOn);
            break;
        }
    }
    EXPECT_EQ(rig.notice.available(), o.available);
    EXPECT_EQ(rig.checks(), o.checks);
    EXPECT_EQ(rig.warnings(kCheckFailed), o.warnings);
}

// A newer check or an event outdates any check still open. In
// OlderCheckNeverOverwritesNewerAnswer, opening sends check 0 and focus sends check 1; check 1
// says true, and the late false of check 0 is dropped, leaving true after 2 checks. An outdated
// check is dropped even if it answers first, and its failure logs nothing. Closing keeps the last
// answer on show, while switching off forgets it.
INSTANTIATE_TEST_SUITE_P(
    Window, UpdateNoticeOrderings,
    ::testing::Values(
        Ordering{"CheckAtOpening", {answer(0, true)}, true, 1, 0},
        Ordering{"FocusAsksAgain", {answer(0, false), gainFocus(), answer(1, true)}, true, 2, 0},
        Ordering{"EventOverridesCheckInFlight", {event(true), answer(0, false)}, true, 1, 0},
        Ordering{"EventOverridesFailureInFlight", {event(true), fail(0)}, true, 1, 0},
        Ordering{"LaterEventReplacesAnswer", {answer(0, true), event(false)}, false, 1, 0},
        Ordering{"CheckSentAfterEventDecides",
                 {event(true), gainFocus(), answer(1, false)},
                 false,
                 2,
                 0},
        Ordering{"OlderCheckNeverOverwritesNewerAnswer",
                 {gainFocus(), answer(1, true), answer(0, false)},
                 true,
                 2,
                 0},
        Ordering{"OlderCheckAnsweringFirstIsDropped", {gainFocus(), answer(0, true)}, false, 2, 0},
        Ordering{
            "FailureMeansNoUpdateAndWarns", {answer(0, true), gainFocus(), fail(1)}, false, 2, 1},
        Ordering{
            "SupersededFailureSaysNothing", {gainFocus(), fail(0), answer(1, true)}, true, 2, 0},
        Ordering{"ClosedWindowDropsAnswers", {closeWindow(), answer(0, true)}, false, 1, 0},
        Ordering{"ClosedWindowDropsFailures",
                 {answer(0, true), gainFocus(), closeWindow(), fail(1)},
                 true,
                 2,
                 0},
        Ordering{"ClosedWindowHearsNoEvents", {closeWindow(), event(true)}, false, 1, 0},
        Ordering{"ClosedWindowAsksNoMore", {closeWindow(), gainFocus()}, false, 1, 0},
        Ordering{"SwitchedOffForgetsTheAnswer", {answer(0, true), switchOff()}, false, 1, 0},
        Ordering{"SwitchedOffDropsTheCheckInFlight", {switchOff(), answer(0, true)}, false, 1, 0},
        Ordering{"SwitchedOffDropsFailuresQuietly", {switchOff(), fail(0)}, false, 1, 0},
        Ordering{"SwitchedOffAsksAndHearsNothing",
                 {answer(0, false), switchOff(), gainFocus(), event(true)},
                 false,
                 1,
                 0},
        Ordering{"SwitchedOnAsksAtOnce", {switchOff(), switchOn(), answer(1, true)}, true, 2, 0},
        Ordering{"SwitchedOnDropsTheCheckFromBefore",
                 {switchOff(), switchOn(), answer(0, true)},
                 false,
                 2,
                 0},
        Ordering{"SwitchedOnInAClosedWindowAsksNothing",
                 {switchOff(), closeWindow(), switchOn()},
                 false,
                 1,
                 0}),
    [](const auto& p) { return std::string(p.param.name); });

// Listeners are told of changes, not of messages: the answer true and an event true count once,
// and the event false makes it two.
TEST(UpdateNotice, ListenersHearEachChangeAndTheLinkAsksForTheUpdateSection) {
    NoticeRig rig;
    int told = 0;
    auto unsubscribe = rig.notice.subscribe([&] { ++told; });
    rig.notice.open();
    rig.commands.answer(kCheck, 0, Json(true));
    rig.tell(true); // the same answer again: nothing to redraw
    EXPECT_EQ(told, 1);
    rig.tell(false);
    EXPECT_EQ(told, 2);
    unsubscribe();

    rig.notice.openUpdatePage();
    const auto opened = rig.commands.callsOf("open_project_page");
    ASSERT_EQ(opened.size(), 1u);
    // The flag tells the host to open the page at its update section.
    EXPECT_EQ(opened[0]->args.dump(), R"({"update":true})");
    // A link that cannot be opened ends in a log line, since nothing waits for the result.
    rig.commands.answer("open_project_page", 0, Result<Json>::failure("no browser"));
    EXPECT_TRUE(rig.log.contains("[APP] Could not open the project page Error: no browser"));
}

// A window opened with the switch off sends the project's site nothing, whatever happens.
TEST(UpdateNotice, OpenedWithTheSwitchOffItNeverAsks) {
    NoticeRig rig;
    // Has to come before open(), which would otherwise send the first check at once.
    rig.notice.allow(false);
    rig.notice.open();
    rig.focus.gain();
    rig.tell(true);
    EXPECT_EQ(rig.checks(), 0);
    EXPECT_FALSE(rig.notice.available());
    // The window is already open, so switching on sends its first check without waiting for a gain
    // of focus.
    rig.notice.allow(true);
    EXPECT_EQ(rig.checks(), 1);
}

TEST(UpdateNotice, AWindowThatCannotBeWatchedStillAsksOnceAndHearsTheCompanion) {
    NoticeRig rig;
    // Set before open(), because that is where the watch on the focus begins.
    rig.focus.broken = true;
    rig.notice.open();
    EXPECT_TRUE(rig.log.contains("[APP] Could not watch settings focus Error: no window"));
    EXPECT_EQ(rig.checks(), 1);
    rig.tell(true);
    EXPECT_TRUE(rig.notice.available());

    // Closing must still remove the bus listener although the focus watch never came about.
    rig.notice.close();
    EXPECT_EQ(rig.bus.listenerCount(events::kUpdateAvailable), 0u);
}

// The companion's check at start tells every window what the host said; a failure is told as
// false. A page that went away meanwhile tells nothing.
TEST(UpdateAtStart, TellsEveryWindowTheAnswer) {
    // `told` lists the payloads a listener on the bus must receive, in order; it is empty when the
    // announcement must not happen.
    struct Case {
        const char* name;
        Result<Json> answer;
        bool pageGone;
        std::vector<Json> told;
        bool warned;
    };
    const Case cases[] = {
        {"newer", Json(true), false, {Json(true)}, false},
        {"not newer", Json(false), false, {Json(false)}, false},
        {"failed", Result<Json>::failure("offline"), false, {Json(false)}, true},
        {"page gone", Json(true), true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NoticeRig rig;
        // The name "APP" gives the "[APP]" at the start of the line that kCheckFailed is compared
        // with.
        PageLogger log("APP", rig.log);
        std::vector<Json> told;
        rig.bus.subscribe(events::kUpdateAvailable,
                          [&told](const host::EventBus::Payload& p) { told.push_back(p); });
        // Stands for the life of the page. The guard handed over below lets the late answer find
        // out that the page has gone.
        Lifetime alive;
        announceUpdateAtStart(rig.commands, rig.bus, log, alive.guard());
        // Ends the page after the check was sent but before its answer arrives, the one moment at
        // which the guard matters.
        if (c.pageGone) {
            alive.end();
        }
        rig.commands.answer(kCheck, 0, c.answer);
        // The announcement is only queued on the bus; without this, `told` would stay empty in
        // every case.
        rig.mainThread.drain();
        EXPECT_EQ(told, c.told);
        EXPECT_EQ(rig.warnings(kCheckFailed), c.warned ? 1 : 0);
    }
}

// Without a network both checks fail: the companion tells false before the window opens, the
// window's own check fails as well, and nothing is shown.
TEST(UpdateAtStart, WithoutANetworkNoLinkAndTwoWarnings) {
    NoticeRig rig;
    PageLogger companionLog("APP", rig.log);
    Lifetime companion;
    announceUpdateAtStart(rig.commands, rig.bus, companionLog, companion.guard());
    rig.commands.answer(kCheck, 0, Result<Json>::failure("offline"));
    // Delivers the companion's false before the window opens, so the notice has only its own check
    // to go by.
    rig.mainThread.drain();

    rig.notice.open();
    // Both checks go through the same commands, so the window's is number 1 although it is the
    // first the notice sends.
    rig.commands.answer(kCheck, 1, Result<Json>::failure("offline"));
    EXPECT_FALSE(rig.notice.available());
    // Both failures log the same line, one through the companion's logger and one through the
    // notice, hence a count of two.
    EXPECT_EQ(rig.warnings(kCheckFailed), 2);
}

} // namespace
} // namespace tiko::ui
