/*
 * Checks that the autostart switch shows what the system reports and not what was asked for.
 * LaunchAtLoginSwitch first calls enable or disable on the facility and then reads the state back;
 * that reading is what the caller's callback receives. Failures go to the page log. The scripted
 * facility answers from queues filled by the test and notes its calls, so both the outcome and the
 * order of calls can be compared.
 */
#include "support/page_log_capture.h"
#include "ui/settings/page/launch_at_login_switch.h"

#include <deque>
#include <gtest/gtest.h>

namespace tiko::ui::settings_page {
namespace {

// A registration whose answers the test lines up; each call takes the next one.
class ScriptedFacility final : public LaunchAtLoginFacility {
public:
    std::deque<Result<bool>> reads;
    std::deque<Status> changes;
    std::vector<std::string> calls;

    void isEnabled(std::function<void(Result<bool>)> done) override {
        calls.push_back("read");
        // A read with nothing lined up fails, whereas a change with nothing lined up succeeds. An
        // unexpected extra read therefore cannot pass for a real state.
        Result<bool> next =
            reads.empty() ? Result<bool>::failure("nothing scripted") : reads.front();
        if (!reads.empty()) {
            reads.pop_front();
        }
        // The answer is given before this method returns. The script is advanced first because the
        // callback may call the facility again at once, and that call must get the next answer.
        done(next);
    }
    void enable(std::function<void(Status)> done) override { change("enable", done); }
    void disable(std::function<void(Status)> done) override { change("disable", done); }

private:
    // Enabling and disabling share one queue, and the recorded name tells them apart.
    void change(const char* name, const std::function<void(Status)>& done) {
        calls.push_back(name);
        Status next = changes.empty() ? Status() : changes.front();
        if (!changes.empty()) {
            changes.pop_front();
        }
        done(next);
    }
};

TEST(LaunchAtLogin, TheSwitchSettlesOnWhatTheSystemReports) {
    struct Case {
        const char* name;
        bool wanted;
        std::deque<Status> changes;
        std::deque<Result<bool>> reads;
        bool settled;
        std::vector<std::string> calls;
        std::string logged; // empty: nothing kept (info lines are not)
    };
    const auto fail = [](const char* why) { return Status::failure(why); };
    const auto readFail = [](const char* why) { return Result<bool>::failure(why); };
    // A failed change or a failed read-back is logged and followed by one more read. In "reading
    // back fails, then reads" enabling works, the first read fails with "busy" and the second
    // gives true, hence three calls. In "nothing can be read" the change itself fails, so the
    // single read after it is already the last, and its failure settles on off. "Refused quietly"
    // has no failing call at all: the system simply still reports off, which gets a message of its
    // own.
    for (const Case& c : std::vector<Case>{
             {"turned on", true, {Status()}, {true}, true, {"enable", "read"}, ""},
             {"turned off", false, {Status()}, {false}, false, {"disable", "read"}, ""},
             {"refused quietly",
              true,
              {Status()},
              {false},
              false,
              {"enable", "read"},
              "[APP] Autostart could not be turned on"},
             {"enabling fails",
              true,
              {fail("access denied")},
              {false},
              false,
              {"enable", "read"},
              "[APP] Could not change the autostart setting Error: access denied"},
             {"disabling fails and it stays on",
              false,
              {fail("access denied")},
              {true},
              true,
              {"disable", "read"},
              "[APP] Could not change the autostart setting Error: access denied"},
             {"reading back fails, then reads",
              true,
              {Status()},
              {readFail("busy"), true},
              true,
              {"enable", "read", "read"},
              "[APP] Could not change the autostart setting Error: busy"},
             {"nothing can be read",
              true,
              {fail("no")},
              {readFail("no")},
              false,
              {"enable", "read"},
              "[APP] Could not change the autostart setting Error: no"},
         }) {
        SCOPED_TRACE(c.name);
        ScriptedFacility facility;
        facility.changes = c.changes;
        facility.reads = c.reads;
        test::PageLogCapture log;
        LaunchAtLoginSwitch toggle(facility, log);
        // Starts without a value, so a callback that never ran is not mistaken for an answer of
        // off.
        std::optional<bool> settled;
        toggle.change(c.wanted, [&](bool on) { settled = on; });
        EXPECT_EQ(settled, c.settled);
        EXPECT_EQ(facility.calls, c.calls);
        if (c.logged.empty()) {
            EXPECT_TRUE(log.lines.empty());
        } else {
            // The first line is printed only if there is one, since a failed check may also mean
            // that nothing was logged.
            EXPECT_TRUE(log.contains(c.logged)) << (log.lines.empty() ? "" : log.lines[0]);
        }
    }
}

TEST(LaunchAtLogin, AStateThatCannotBeReadCountsAsOff) {
    ScriptedFacility facility;
    facility.reads = {Result<bool>::failure("registry access denied")};
    test::PageLogCapture log;
    std::optional<bool> settled;
    // The switch is a temporary that ends with this statement. That is enough here because the
    // facility answers during the call.
    LaunchAtLoginSwitch(facility, log).read([&](bool on) { settled = on; });
    // The callback still gets an answer when reading fails, so the caller is not left waiting.
    EXPECT_EQ(settled, false);
    EXPECT_TRUE(
        log.contains("[APP] Could not read the autostart state Error: registry access denied"));
}

} // namespace
} // namespace tiko::ui::settings_page
