#pragma once

#include "base/unicode/unicode_text.h"
#include "support/manual_clock.h"
#include "support/manual_timers.h"
#include "support/page_log_capture.h"
#include "support/utc_zone.h"
#include "ui/companion/activity/activity_watcher.h"
#include "ui/shared/settings/js_values.h"

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tiko::ui::watcher_rig {

constexpr std::int64_t kStart = 1'718'000'000'000; // 2024-06-10 06:13:20 UTC
constexpr std::int64_t kSec = 1000;
constexpr std::int64_t kMin = 60'000;

inline ActiveWindow window(const std::string& name, const std::string& process,
                           std::optional<std::string> title = std::nullopt) {
    ActiveWindow w;
    w.status = WindowStatus::Ok;
    w.appId = text::asciiLower("c:\\apps\\" + process);
    w.appName = name;
    w.processName = process;
    w.title = std::move(title);
    return w;
}
inline ActiveWindow editor() {
    return window("VS Code", "Code.exe", "main.cpp - tiko");
}
inline ActiveWindow otherEditor() {
    return window("PyCharm", "pycharm64.exe", "app.py");
}
inline ActiveWindow chat() {
    return window("Slack", "slack.exe", "general");
}
inline ActiveWindow withStatus(WindowStatus status) {
    ActiveWindow w;
    w.status = status;
    return w;
}

// All four parameters are strings, so swapped arguments still compile: trigger and pose come
// before match. Match type, action, app id and the enabled flag keep their defaults until a test
// sets them.
inline settings::PoseRule rule(const std::string& id, const std::string& trigger,
                               const std::string& pose, const std::string& match) {
    settings::PoseRule r;
    r.id = id;
    r.match = match;
    r.trigger = trigger;
    r.pose = pose;
    return r;
}

// Plays the companion: questions are answered from public fields, which a test may change in the
// middle of a run, and callbacks are only recorded.
class FakeActivityPorts final : public ActivityPorts {
public:
    struct Pose {
        std::string pose;
        RuleTrigger trigger;
        std::int64_t atSeconds; // since the start
        bool operator==(const Pose&) const = default;
    };
    struct Hide {
        std::vector<std::string> ids;
        std::string key;
        bool operator==(const Hide&) const = default;
    };

    explicit FakeActivityPorts(const Clock& clock)
        : clock_(clock) {
        activity.avatarName = "Tobble";
        activity.ai.enabled = true;
        // A rule whose pose is not in this list does not fire.
        activity.poses = {"idle", "happy", "sleep", "surprised",
                          "jump", "wave",  "dance", "stretch"};
    }

    bool canPoll() const override { return pollable; }
    bool isUserIdle() const override { return idle; }
    bool isPoseSnoozed(const std::string& pose) const override { return snoozed.count(pose) > 0; }
    // Returns a copy, so changed settings reach the watcher with its next call.
    ActivityContext context() const override { return activity; }
    void onAnnouncement(schedules::Announcement a) override { announcements.push_back(a); }
    void onActivityHideRules(const std::vector<std::string>& ids,
                             const std::string& appKey) override {
        hides.push_back({ids, appKey});
    }
    void onActivityPose(const std::string& pose, RuleTrigger trigger) override {
        poses.push_back({pose, trigger, (clock_.nowMs() - kStart) / kSec});
    }

    bool pollable = true;
    bool idle = false;
    std::set<std::string> snoozed;
    ActivityContext activity;
    std::vector<schedules::Announcement> announcements;
    std::vector<Hide> hides;
    std::vector<Pose> poses;

private:
    const Clock& clock_;
};

// Answers at once with what the test set, or holds the answers for the test to give later.
class FakeActivityHost final : public ActivityHostCalls {
public:
    struct Request {
        CommentRequest request;
        std::int64_t atSeconds; // since the start
    };

    explicit FakeActivityHost(const Clock& clock)
        : clock_(clock) {}

    void getActiveWindow(bool shareTitles, const std::vector<std::string>& userBlocklist,
                         Answer<ActiveWindow> answer) override {
        // Noted before the answer, held or not, so a test can tell a poll that is waiting from one
        // that was never made.
        ++windowCalls;
        lastShareTitles = shareTitles;
        lastBlocklist = userBlocklist;
        if (holdWindows) {
            heldWindows.push_back(std::move(answer));
        } else {
            answer(window);
        }
    }
    void generateComment(const CommentRequest& request, Answer<CommentResult> answer) override {
        requests.push_back({request, (clock_.nowMs() - kStart) / kSec});
        answer(comment);
    }
    void getDailyUsage(const std::string& localDate, Answer<DailyUsage> answer) override {
        usageAsked.push_back(localDate);
        answer(usage);
    }

    // The held answers arrive now, with the window in front at this moment.
    void releaseWindows() {
        // An answer may lead to another getActiveWindow call. The list is therefore moved out and
        // holding switched off first; otherwise that call would add to the vector being walked.
        auto held = std::move(heldWindows);
        holdWindows = false;
        for (auto& answer : held) {
            answer(window);
        }
    }
    std::vector<std::int64_t> requestSeconds() const {
        std::vector<std::int64_t> out;
        for (const auto& r : requests) {
            out.push_back(r.atSeconds);
        }
        return out;
    }

    Result<ActiveWindow> window = withStatus(WindowStatus::Unavailable);
    bool holdWindows = false;
    std::vector<Answer<ActiveWindow>> heldWindows;
    int windowCalls = 0;
    bool lastShareTitles = false;
    std::vector<std::string> lastBlocklist;

    Result<CommentResult> comment =
        CommentResult{CommentMood::Funny, "Still at it?", std::nullopt, "gemini-2.5-flash"};
    std::vector<Request> requests;

    // Reading the usage fails until a test sets a value; the watcher asks for comments all the
    // same.
    Result<DailyUsage> usage = Result<DailyUsage>::failure("Could not read AI usage file");
    std::vector<std::string> usageAsked;

private:
    const Clock& clock_;
};

// Members are built in this order and destroyed in reverse. Ports and host refer to the clock, and
// the watcher is handed everything above it, so it has to stay last. Do not copy a rig: the copy's
// fakes would still refer to the original's clock. The watcher is not started here, which leaves a
// test time to fill in settings first.
struct WatcherRig {
    ManualClock clock{kStart};
    ManualTimers timers;
    test::UtcZone zone;
    test::PageLogCapture log;
    FakeActivityPorts ports{clock};
    FakeActivityHost host{clock};
    ActivityWatcher watcher{ports, host, timers, clock, zone, log};

    WatcherRig() {
        // Brings the timers to the clock's time before a test calls start(), so that delays count
        // from kStart.
        timers.advanceTo(kStart);
        log.verbose = true;
    }

    settings::AiSettings& ai() { return ports.activity.ai; }
    std::int64_t elapsedSeconds() const { return (clock.nowMs() - kStart) / kSec; }

    // Time passes a second at a time, with `front` in front.
    void run(const Result<ActiveWindow>& front, std::int64_t seconds) {
        host.window = front;
        run(seconds);
    }
    void run(std::int64_t seconds) {
        for (std::int64_t i = 0; i < seconds; ++i) {
            // The clock moves first, so a poll that falls due reads the present second. Steps of
            // one second let each poll see its own time; a single jump would show them all the end
            // of the run.
            clock.advance(kSec);
            timers.advanceTo(clock.nowMs());
        }
    }
    // The computer sleeps: nothing runs until it wakes, then the timers due meanwhile fire.
    void sleep(std::int64_t ms) {
        // One jump, unlike run(): a poll on waking finds the whole gap behind it.
        clock.advance(ms);
        timers.advanceTo(clock.nowMs());
    }
};

} // namespace tiko::ui::watcher_rig
