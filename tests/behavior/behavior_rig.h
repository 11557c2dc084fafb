/*
 * Lets tests drive the companion's behaviour modules frame by frame without a window or real time.
 * Rig connects the behaviour, sleep and reaction modules to an animation player, a simulated
 * movement and settable conditions, with one clock and one random source shared between them. In a
 * step the clock moves first, then sleep is checked, then the behaviour may start a walk or pose,
 * and movement and animation advance last. Tests change the public fields directly between steps
 * and read the results from them.
 */
#pragma once

#include "base/clock.h"
#include "support/manual_clock.h"
#include "support/frame_step.h"
#include "support/page_log_capture.h"
#include "ui/companion/animation/animation_player.h"
#include "ui/companion/behavior/autonomous_behavior.h"
#include "ui/companion/behavior/behavior_conditions.h"
#include "ui/companion/behavior/idle_monitor.h"
#include "ui/companion/behavior/movement_port.h"
#include "ui/companion/behavior/player_animation.h"
#include "ui/companion/behavior/sleep_controller.h"
#include "ui/companion/behavior/user_reactions.h"
#include "ui/shared/characters/pose_catalogue.h"
#include "ui/shared/page/random_source.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tiko::test {

using namespace tiko::ui;

// The movement rules the behaviour relies on: constant-speed walks that report how they
// ended, placement that cancels a walk, gravity down to the ground line, facing.
class SimMovement final : public MovementPort {
public:
    // Left, right, top and ground line. y grows downwards, so a character at y 500 is 452 px above
    // the ground.
    WalkArea walkArea{0, 1792, 0, 952};
    double walkSpeed = 70;
    double dashSpeed = 150;
    Point pos{800, 952};
    MovementMode moveMode = MovementMode::Idle;
    bool facingLeft = false;
    std::optional<double> target;
    std::function<void(WalkOutcome)> done;
    double velocityY = 0;

    Point position() const override { return pos; }
    MovementMode mode() const override { return moveMode; }
    WalkArea area() const override { return walkArea; }
    double runSpeed() const override { return dashSpeed; }

    // The old walk is cancelled first, so its callback hears Cancelled before the new one is
    // stored; cancelling later would wipe the new target. The goal is rounded, then clamped:
    // 1800.4 becomes 1792 in the default area.
    void walkTo(double x, std::function<void(WalkOutcome)> callback) override {
        cancelWalk();
        target = std::max(walkArea.minX, std::min(std::round(x), walkArea.maxX));
        facingLeft = *target < pos.x;
        moveMode = MovementMode::Walking;
        done = std::move(callback);
    }
    // Compares with a point 64 px right of pos.x: at 800, an x of 850 still turns the character
    // left.
    void faceToward(double x) override { facingLeft = x < pos.x + 64; }
    void stop() override {
        if (moveMode == MovementMode::Walking) {
            moveMode = MovementMode::Idle;
        }
        cancelWalk();
    }
    // Clamps the point to the area and keeps the current mode if none is given. The dropped walk's
    // callback runs last, so it already sees the new position and mode.
    void setPosition(Point p, std::optional<MovementMode> m) override {
        auto dropped = std::move(done);
        done = nullptr;
        target.reset();
        pos = {std::max(walkArea.minX, std::min(p.x, walkArea.maxX)),
               std::max(walkArea.minY, std::min(p.y, walkArea.groundY))};
        if (m) {
            moveMode = *m;
        }
        velocityY = 0;
        if (dropped) {
            dropped(WalkOutcome::Cancelled);
        }
    }

    void update(double dt) {
        if (moveMode == MovementMode::Held) {
            return;
        }
        if (moveMode == MovementMode::Walking && target) {
            const double step = walkSpeed * dt;
            // Within one step, about 1.17 px at 70 px/s and 60 Hz, the character lands exactly on
            // the target, so it cannot overshoot and swing back and forth.
            if (std::abs(*target - pos.x) <= step) {
                pos.x = *target;
                target.reset();
                moveMode = MovementMode::Idle;
                // The callback is moved out and the walk state cleared before the call, so the
                // callback can start the next walk without it being erased here.
                auto callback = std::move(done);
                done = nullptr;
                if (callback) {
                    callback(WalkOutcome::Arrived);
                }
                return;
            }
            pos.x += *target > pos.x ? step : -step;
        }
        if (pos.y < walkArea.groundY) {
            if (moveMode != MovementMode::Walking) {
                moveMode = MovementMode::Falling;
            }
            // Speed grows before the position moves: the first frame at 60 Hz reaches 40 px/s and
            // falls about 0.67 px. The speed is capped at 2000 px/s.
            velocityY = std::min(velocityY + 2400 * dt, 2000.0);
            pos.y = std::min(pos.y + velocityY * dt, walkArea.groundY);
            if (pos.y >= walkArea.groundY) {
                velocityY = 0;
                if (moveMode == MovementMode::Falling) {
                    moveMode = MovementMode::Idle;
                }
            }
        } else {
            velocityY = 0;
            if (moveMode == MovementMode::Falling) {
                moveMode = MovementMode::Idle;
            }
        }
    }

private:
    void cancelWalk() {
        target.reset();
        auto callback = std::move(done);
        done = nullptr;
        if (callback) {
            callback(WalkOutcome::Cancelled);
        }
    }
};

struct FakeConditions final : BehaviorConditions {
    bool remindersOnlyMode = false;
    bool transition = false;
    bool announcement = false;
    bool remindersOnly() const override { return remindersOnlyMode; }
    bool monitorTransitionActive() const override { return transition; }
    bool announcementShown() const override { return announcement; }
};

// A source that always gives the same draw: makes every choice of a scenario predictable.
struct ConstantRandom final : RandomSource {
    double value;
    explicit ConstantRandom(double v)
        : value(v) {}
    double next() override { return value; }
};

struct FakeSystemIdle final : SystemIdleSource {
    std::function<std::optional<std::int64_t>()> answer = [] { return std::nullopt; };
    int queries = 0;
    std::optional<std::int64_t> millisecondsSinceLastInput() override {
        ++queries;
        return answer();
    }
};

inline AnimationClip makeClip(const std::string& name, double fps, bool loop, int frames) {
    AnimationClip c{name, fps, loop, {}};
    for (int i = 0; i < frames; ++i) {
        c.frames.push_back(name + "/" + std::to_string(i));
    }
    return c;
}

// Base clips shaped like the built-in pack's, plus the named catalogue poses (4 frames each,
// at their catalogue rate and looping).
inline ClipSet makeClips(const std::vector<std::string>& extra) {
    ClipSet clips{makeClip("idle", 6, true, 8),    makeClip("walk", 8, true, 8),
                  makeClip("jump", 2, false, 1),   makeClip("fall", 1, true, 1),
                  makeClip("land", 2, false, 1),   makeClip("surprised", 2, false, 1),
                  makeClip("dragged", 1, true, 1), makeClip("wave", 6, true, 8),
                  makeClip("sleep", 1, true, 1),   makeClip("wake", 2, false, 1)};
    for (const std::string& name : extra) {
        if (const PoseDefinition* pose = findPose(name)) {
            clips.push_back(makeClip(name, pose->fps, pose->loop, kPoseFrameCount));
        } else {
            // A name outside the catalogue, such as "happy", still gets a clip, so tests can have
            // a slot in the pack that is not a pose.
            clips.push_back(makeClip(name, 2, false, 1));
        }
    }
    return clips;
}

// One companion's behaviour modules over a real animation player and simulated movement,
// stepped like the runtime's normal frame branch at 60 Hz on a manual clock.
struct Rig {
    static constexpr std::int64_t kStartMs = 1'700'000'000'000;

    ManualClock clock{kStartMs};
    // Members are built in the order they are declared, so a module must stay below the ones its
    // constructor is given. A source passed in takes the place of the seed.
    std::unique_ptr<RandomSource> random;
    PageLogCapture log;
    ClipSet clips;
    AnimationPlayer player;
    PlayerAnimation animation;
    SimMovement movement;
    FakeConditions conditions;
    FakeSystemIdle systemIdle;
    AutonomousBehavior behavior;
    IdleMonitor idle;
    SleepController sleep;
    UserReactions reactions;
    // When false, step() updates the behaviour only while a pose is active, so a triggered pose
    // can still finish.
    bool autonomous = true;
    // The user keeps moving the mouse: no naps in long simulations of the behaviour.
    bool userPresent = true;
    double elapsed = 0;

    explicit Rig(const std::vector<std::string>& extraClips, std::uint64_t seed = 1,
                 std::unique_ptr<RandomSource> source = nullptr)
        : random(source ? std::move(source) : std::make_unique<SeededRandom>(seed))
        , clips(makeClips(extraClips))
        , player(AnimationPlayer::create(clips, log).value())
        , animation(player, clips, log)
        , behavior(movement, animation, *random, clock, log)
        , idle(clock, &systemIdle)
        , sleep(idle, behavior, animation, conditions, log)
        , reactions(behavior, sleep, idle, movement, animation, *random, conditions) {
        std::vector<std::string> names = player.getAvailableNames();
        behavior.setAvailableSlots(names);
    }

    void step(double dt = 1.0 / 60) {
        elapsed += dt;
        // Derived from the total and not added up per frame: 1/60 s is 16.67 ms, and rounding each
        // frame to 17 would gain 20 ms every second.
        clock.set(kStartMs + std::llround(elapsed * 1000));
        // Activity is marked before the sleep check, so that check already sees a present user.
        if (userPresent) {
            idle.markActive();
        }
        sleep.checkSleep();
        if (!conditions.transition && !sleep.isSleeping() &&
            (autonomous || behavior.activePoseId())) {
            behavior.update(dt);
        }
        // Movement follows the behaviour, so a walk started in this frame also takes its first
        // step in it.
        movement.update(dt);
        player.update(dt);
    }

    // Steps for `seconds`; `each` sees every frame (after it ran), returning false stops early.
    void run(double seconds, const std::function<bool()>& each = nullptr) {
        // The small margin absorbs rounding in the summed frame times; without it a sum just short
        // of the end would cost an extra frame. Time counts from the current elapsed, so
        // successive runs add up.
        const double end = elapsed + seconds - 1e-9;
        while (elapsed < end) {
            step();
            if (each && !each()) {
                return;
            }
        }
    }

    std::string clip() const { return player.currentName(); }
};

} // namespace tiko::test
