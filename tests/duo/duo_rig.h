#pragma once

#include "support/frame_step.h"
#include "support/manual_clock.h"
#include "support/page_log_capture.h"
#include "support/scripted_random.h"
#include "ui/companion/duo/duo_director.h"
#include "ui/companion/duo/skit_choice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tiko::test {

// A 1920 × 1080 screen less a 40 px task bar, two 128 px characters standing on y 912.
inline const ui::Rect kDuoWork{0, 0, 1920, 1040};
inline constexpr ui::Size kDuoSprite{128, 128};
inline constexpr ui::Point kMainInTheMiddle{600, 912};
inline constexpr ui::Point kMainAtTheRightEdge{1792, 912};
inline constexpr std::int64_t kDefaultIntervalMs = 15 * 60'000;

// The animations of the built-in pack.
inline const std::vector<std::string> kTobbleClips{
    "idle",     "walk",    "wave",    "jump",     "fall",     "land",  "happy",   "surprised",
    "drink",    "dragged", "sleep",   "wake",     "peek",     "climb", "dizzy",   "facepalm",
    "wink",     "sit",     "stretch", "yawn",     "laugh",    "cry",   "angry",   "bored",
    "meditate", "coffee",  "shy",     "thinking", "exercise", "eat",   "reading", "listening",
    "speaking", "fly",     "panic",   "celebrate"};

inline ui::DuoConfiguration duoWith(std::vector<std::string> mainClips = kTobbleClips,
                                    std::vector<std::string> partnerClips = kTobbleClips) {
    ui::DuoConfiguration configuration;
    configuration.settings.enabled = true;
    configuration.settings.partnerCharacterId = "user:pip";
    configuration.mainAvatarId = "tobble";
    configuration.mainClipNames = std::move(mainClips);
    configuration.partnerClipNames = std::move(partnerClips);
    configuration.mainName = "Tiko Tobble";
    configuration.partnerName = "Pip";
    configuration.partnerLoaded = true;
    return configuration;
}

inline const ui::DuoSkit& skitNamed(std::string_view id) {
    for (const ui::DuoSkit& skit : ui::duoSkits()) {
        if (skit.id == id) {
            return skit;
        }
    }
    throw std::invalid_argument(std::string(id));
}

// The draw that picks the skit `id` among `skits`, a recent one weighing a tenth.
inline double drawFor(const std::vector<const ui::DuoSkit*>& skits, std::string_view id,
                      const ui::RecentSkits& recent = {}) {
    double total = 0;
    double before = 0;
    double weight = 0;
    for (const ui::DuoSkit* skit : skits) {
        const bool isRecent = std::find(recent.begin(), recent.end(), skit->id) != recent.end();
        const double w = skit->ambientWeight * (isRecent ? 0.1 : 1.0);
        if (skit->id == id) {
            before = total;
            weight = w;
        }
        total += w;
    }
    return (before + weight / 2) / total;
}

// The director as the runtime drives it at 60 frames per second, the clock moving along.
struct DuoRig {
    static constexpr std::int64_t kStartMs = 1'000'000;

    ManualClock clock{kStartMs};
    ScriptedRandom random{{0.0}};
    PageLogCapture log;
    ui::DuoDirector director{clock, random, log};
    ui::DuoTickContext context{kDuoWork, kMainInTheMiddle, kDuoSprite, kDuoSprite, false};
    int notifications = 0;
    std::function<void()> unsubscribe = director.subscribe([this] { ++notifications; });
    double elapsedMs = 0; // kept exact: a frame is not a whole number of milliseconds

    ui::DuoConfiguration configuration;

    explicit DuoRig(ui::DuoConfiguration initial = duoWith())
        : configuration(std::move(initial)) {
        director.configure(configuration);
    }
    void reconfigure(const std::function<void(ui::DuoConfiguration&)>& change) {
        change(configuration);
        director.configure(configuration);
    }

    std::optional<ui::DuoVisitState> tick(double dt = kFrame) {
        elapsedMs += dt * 1000;
        clock.set(kStartMs + std::llround(elapsedMs));
        return director.tick(dt, context);
    }
    void waitMs(std::int64_t ms) {
        elapsedMs += static_cast<double>(ms);
        clock.set(kStartMs + std::llround(elapsedMs));
    }
    // Whether a visit starts on a frame 50 ms before `ms` from now, and on one 50 ms after it.
    std::pair<bool, bool> visitsAround(std::int64_t ms) {
        const std::int64_t frameMs = std::llround(kFrame * 1000);
        waitMs(ms - 50 - frameMs);
        const bool before = tick().has_value();
        waitMs(100 - frameMs);
        return {before, tick().has_value()};
    }
    // Invites the skit `id`: the visit starts on the next tick.
    void invite(std::string_view id) {
        random.script({drawFor(ui::allowedSkits(configuration), id)});
        EXPECT_TRUE(director.requestVisitNow());
    }
    // Every state of the visit from the frame that starts it to its last frame.
    std::vector<ui::DuoVisitState> runVisit() {
        std::vector<ui::DuoVisitState> states;
        for (auto state = tick(); state; state = tick()) {
            states.push_back(*state);
            if (states.size() > 60 * 60) {
                ADD_FAILURE() << "the visit never ended";
                break;
            }
        }
        return states;
    }
};

} // namespace tiko::test
