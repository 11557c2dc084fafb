/*
 * Checks how an animation player turns elapsed seconds into frames and decides which play request
 * wins. The tests build a player from small made-up clips, step time by hand through update(), and
 * read the result from getState(), so no real clock or image is involved. Step sizes are chosen
 * just below, on or just above a frame boundary, which makes them depend on the fps values in
 * standardClips(). The later tests cover sequences, swapped clip sets, subscribers, speed and the
 * time left on a frame.
 */
#include "support/page_log_capture.h"
#include "ui/companion/animation/animation_player.h"

#include <gtest/gtest.h>
#include <limits>

using namespace tiko::ui;

namespace {

// Frame URLs are made from the clip name and a zero-based index, such as "walk/0", so a frameUrl
// shows both the clip and the position.
AnimationClip clip(const std::string& name, double fps, bool loop, int frames) {
    AnimationClip c{name, fps, loop, {}};
    for (int i = 0; i < frames; ++i) {
        c.frames.push_back(name + "/" + std::to_string(i));
    }
    return c;
}

// "walk" stands before "idle" so that starting on idle cannot be mistaken for starting on the
// first clip. "jump" and "still" both have a single frame, but the first is a one-shot and the
// second loops.
ClipSet standardClips() {
    return {clip("walk", 8, true, 8),  clip("idle", 6, true, 8), clip("jump", 2, false, 1),
            clip("wave", 4, false, 3), clip("sit", 4, true, 4),  clip("still", 1, true, 1)};
}

// Members are built in declaration order, so log must stay above player, whose creation uses it.
struct Fixture {
    tiko::test::PageLogCapture log;
    AnimationPlayer player;
    explicit Fixture(ClipSet clips = standardClips())
        : player(AnimationPlayer::create(std::move(clips), log).value()) {}
};

TEST(AnimationPlayer, StartsOnIdleOrTheFirstClipAndRefusesAnEmptySet) {
    Fixture f;
    EXPECT_EQ(f.player.currentName(), "idle");
    EXPECT_EQ(f.player.priority(), AMBIENT);
    EXPECT_EQ(f.player.getState().frameUrl, "idle/0");
    Fixture noIdle({clip("walk", 8, true, 2), clip("sit", 4, true, 4)});
    EXPECT_EQ(noIdle.player.currentName(), "walk");
    tiko::test::PageLogCapture log;
    const auto empty = AnimationPlayer::create({}, log);
    ASSERT_FALSE(empty.ok());
    EXPECT_EQ(empty.error(), "AnimationPlayer requires at least one animation");
}

TEST(AnimationPlayer, LongStepSkipsFramesAndKeepsTheRemainder) {
    Fixture f;
    ASSERT_TRUE(f.player.play("walk"));
    f.player.update(0.3); // 8 fps: two frames, 0.05 s left over
    EXPECT_EQ(f.player.getState().frameIndex, 2);
    // 0.05 s carried over plus 0.074 s is 0.124 s, just short of the 0.125 s frame time; the next
    // 0.002 s crosses it.
    f.player.update(0.074);
    EXPECT_EQ(f.player.getState().frameIndex, 2);
    f.player.update(0.002);
    EXPECT_EQ(f.player.getState().frameIndex, 3);
    // Six frames on from index 3 is 9, which wraps to 1 in an eight-frame clip.
    f.player.update(0.125 * 6); // wraps around
    EXPECT_EQ(f.player.getState().frameIndex, 1);
}

TEST(AnimationPlayer, PlayingTheCurrentClipDoesNotRestartIt) {
    Fixture f;
    f.player.update(1.0 / 6 * 3);
    EXPECT_EQ(f.player.getState().frameIndex, 3);
    // Asking for the clip already showing raises the priority but keeps the frame. The third
    // option, set further down, is what forces a restart from frame 0.
    EXPECT_TRUE(f.player.play("idle", {REACTION, false, false, nullptr}));
    EXPECT_EQ(f.player.getState().frameIndex, 3);
    EXPECT_EQ(f.player.priority(), REACTION);
    f.player.update(1.0 / 6);
    EXPECT_EQ(f.player.getState().frameIndex, 4);
    EXPECT_TRUE(f.player.play("idle", {REACTION, false, true, nullptr}));
    EXPECT_EQ(f.player.getState().frameIndex, 0);
}

// A looping clip holds its priority against lower requests unless they are forced, while a
// one-shot gives it up on finishing. "wave" has three frames at 4 fps, so it ends after 0.75 s,
// stays on its last frame and drops to AMBIENT, which lets the final NORMAL request through.
TEST(AnimationPlayer, PrioritiesArbitrateUntilAOneShotFinishes) {
    Fixture f;
    ASSERT_TRUE(f.player.play("sit", {REACTION, false, false, nullptr}));
    EXPECT_FALSE(f.player.play("walk", {NORMAL, false, false, nullptr}));
    EXPECT_EQ(f.player.currentName(), "sit");
    EXPECT_TRUE(f.player.play("walk", {NORMAL, true, false, nullptr})); // forced

    int done = 0;
    ASSERT_TRUE(f.player.play("wave", {REACTION, false, false, [&] { ++done; }}));
    EXPECT_FALSE(f.player.play("walk", {NORMAL, false, false, nullptr}));
    f.player.update(0.5); // frame 2 of 3 shown
    EXPECT_FALSE(f.player.isFinished());
    f.player.update(0.25); // one frame time after the last frame
    EXPECT_TRUE(f.player.isFinished());
    EXPECT_EQ(f.player.getState().frameIndex, 2);
    EXPECT_EQ(f.player.priority(), AMBIENT);
    EXPECT_EQ(done, 1);
    // More time after the end must not run the callback again.
    f.player.update(1);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(f.player.play("walk", {NORMAL, false, false, nullptr}));
}

// "jump" runs at 2 fps, so its one frame is due for 0.5 s; the two steps stop just before that and
// then reach it.
TEST(AnimationPlayer, SingleFrameOneShotEndsAfterHalfASecond) {
    Fixture f;
    ASSERT_TRUE(f.player.play("jump", {REACTION, false, false, nullptr}));
    f.player.update(0.49);
    EXPECT_FALSE(f.player.isFinished());
    f.player.update(0.01);
    EXPECT_TRUE(f.player.isFinished());
}

TEST(AnimationPlayer, ReplacedRequestsNeverCallBackAndCallbacksMayPlay) {
    Fixture f;
    int replaced = 0;
    ASSERT_TRUE(f.player.play("wave", {NORMAL, false, false, [&] { ++replaced; }}));
    // "jump" replaces "wave" at equal priority, so the callback of "wave" is dropped. The new
    // callback asks for "walk" at AMBIENT, below the NORMAL of "jump", so the finished clip must
    // no longer hold its priority when the callback runs.
    ASSERT_TRUE(f.player.play("jump", {NORMAL, false, false, [&] {
                                           f.player.play("walk", {AMBIENT, false, false, nullptr});
                                       }}));
    f.player.update(5);
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(f.player.currentName(), "walk");
}

TEST(AnimationPlayer, MissingClipFallsBackToIdleOrIsRefused) {
    Fixture f;
    ASSERT_TRUE(f.player.play("walk"));
    // The fallback counts as success, so a true result does not prove that the requested clip is
    // the one playing.
    EXPECT_TRUE(f.player.play("moonwalk"));
    EXPECT_EQ(f.player.currentName(), "idle");
    EXPECT_TRUE(
        f.log.contains("[ANIM] Animation \"moonwalk\" not available; falling back to \"idle\""));

    Fixture noIdle({clip("walk", 8, true, 2)});
    noIdle.player.update(0.125);
    // Even CRITICAL, force and restart do not help when there is no idle to fall back to. The
    // frame index of 1, reached by the 0.125 s step, shows that the refusal left the clip's
    // position alone.
    EXPECT_FALSE(noIdle.player.play("moonwalk", {CRITICAL, true, true, nullptr}));
    EXPECT_EQ(noIdle.player.currentName(), "walk");
    EXPECT_EQ(noIdle.player.getState().frameIndex, 1);
}

// "sit" itself loops, but a sequence without a loop start plays once. The given durations replace
// the clip's fps and add up to 3.5 s.
TEST(AnimationPlayer, OneShotSequenceEndsOnItsLastFrameAfterItsDurations) {
    Fixture f;
    int done = 0;
    ASSERT_TRUE(f.player.playSequence("sit", {0, 1, 2, 3}, std::nullopt,
                                      std::vector<double>{0.35, 0.45, 0.9, 1.8},
                                      {NORMAL, false, false, [&] { ++done; }}));
    EXPECT_EQ(f.player.getState().frameIndex, 0);
    f.player.update(0.35);
    EXPECT_EQ(f.player.getState().frameIndex, 1);
    // One step covers the rest of frame 1 and all of frame 2, landing exactly at the start of
    // frame 3.
    f.player.update(0.45 + 0.9);
    EXPECT_EQ(f.player.getState().frameIndex, 3);
    f.player.update(1.79);
    EXPECT_FALSE(f.player.isFinished());
    f.player.update(0.01); // 3.5 s in all
    EXPECT_TRUE(f.player.isFinished());
    EXPECT_EQ(f.player.getState().frameIndex, 3);
    EXPECT_EQ(f.player.priority(), AMBIENT);
    f.player.update(2);
    EXPECT_EQ(done, 1);
}

TEST(AnimationPlayer, LoopingSequenceRepeatsFromLoopFrom) {
    Fixture f;
    // The loop start is a position in the sequence: after the last entry play returns to position
    // 1, so frame 0 shows once.
    ASSERT_TRUE(f.player.playSequence("sit", {0, 1, 2, 3}, 1, std::nullopt));
    std::vector<int> shown = {f.player.getState().frameIndex};
    for (int i = 0; i < 7; ++i) {
        f.player.update(0.25); // the clip's own 4 fps
        shown.push_back(f.player.getState().frameIndex);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 1, 2, 3, 1}));
    EXPECT_FALSE(f.player.isFinished());
}

TEST(AnimationPlayer, BadSequencesAreRefusedWithoutChange) {
    Fixture f;
    ASSERT_TRUE(f.player.play("walk"));
    struct Case {
        std::string clip;
        std::vector<int> frames;
        std::optional<int> loopFrom;
        std::optional<std::vector<double>> durations;
    };
    // In order: too few durations, a zero and a negative duration, a frame index past the four
    // frames of "sit", a negative index, no frames, a loop start one past the end, and an unknown
    // clip, which gets no fallback to idle here.
    const std::vector<Case> bad = {
        {"sit", {0, 1, 2, 3}, std::nullopt, std::vector<double>{0.3, 0.3, 0.3}},
        {"sit", {0, 1, 2, 3}, std::nullopt, std::vector<double>{0.3, 0.3, 0, 0.3}},
        {"sit", {0, 1, 2, 3}, std::nullopt, std::vector<double>{0.3, -1, 0.3, 0.3}},
        {"sit", {0, 1, 4}, std::nullopt, std::nullopt},
        {"sit", {0, -1}, std::nullopt, std::nullopt},
        {"sit", {}, std::nullopt, std::nullopt},
        {"sit", {0, 1}, 2, std::nullopt},
        {"nope", {0}, std::nullopt, std::nullopt},
    };
    for (const Case& c : bad) {
        // CRITICAL and force rule out priority as the reason for the refusal.
        EXPECT_FALSE(f.player.playSequence(c.clip, c.frames, c.loopFrom, c.durations,
                                           {CRITICAL, true, false, nullptr}));
        EXPECT_EQ(f.player.currentName(), "walk");
    }
    // A sequence is refused too when its clip would be.
    ASSERT_TRUE(f.player.play("sit", {REACTION, false, false, nullptr}));
    // This sequence is valid in itself; NORMAL loses to the REACTION already playing.
    EXPECT_FALSE(f.player.playSequence("idle", {0}, std::nullopt, std::nullopt,
                                       {NORMAL, false, false, nullptr}));
}

TEST(AnimationPlayer, SwappingClipSets) {
    Fixture f;
    ASSERT_TRUE(f.player.play("walk", {REACTION, false, false, nullptr}));
    // 0.25 s at 8 fps puts "walk" on frame 2, the place the first swap has to keep.
    f.player.update(0.25);
    // Same name, same frame count: keeps its place.
    ASSERT_TRUE(f.player.setClips({clip("idle", 6, true, 2), clip("walk", 8, true, 8)}).ok());
    EXPECT_EQ(f.player.getState().frameIndex, 2);
    EXPECT_EQ(f.player.priority(), REACTION);
    // Same name, another frame count: starts over at AMBIENT.
    ASSERT_TRUE(f.player.setClips({clip("idle", 6, true, 2), clip("walk", 8, true, 6)}).ok());
    EXPECT_EQ(f.player.getState().frameIndex, 0);
    EXPECT_EQ(f.player.priority(), AMBIENT);
    // Missing name: idle, else the first clip.
    ASSERT_TRUE(f.player.setClips({clip("fly", 5, true, 4)}).ok());
    EXPECT_EQ(f.player.currentName(), "fly");
    // An empty set is an error and leaves the current clip in place.
    const auto empty = f.player.setClips({});
    EXPECT_EQ(empty.error(), "Refusing to swap in an empty clip set");
    EXPECT_EQ(f.player.currentName(), "fly");
}

TEST(AnimationPlayer, PublishesOnlyVisibleChanges) {
    Fixture f;
    std::vector<AnimationSnapshot> seen;
    std::function<void()> off;
    off = f.player.subscribe([&](const AnimationSnapshot& s) { seen.push_back(s); });
    int second = 0;
    // Declared before it is assigned, because the callback captures it by reference and calls it
    // later.
    std::function<void()> offSecond;
    offSecond = f.player.subscribe([&](const AnimationSnapshot&) {
        ++second;
        offSecond(); // unsubscribing while called is allowed
    });
    f.player.update(0.1); // below one frame time at 6 fps
    EXPECT_TRUE(seen.empty());
    // 0.17 s in total passes the frame time of 1/6 s once, so exactly one snapshot is expected.
    f.player.update(0.07);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].clip, "idle");
    EXPECT_EQ(seen[0].frameUrl, "idle/1");
    ASSERT_TRUE(f.player.play("still"));
    const std::size_t afterPlay = seen.size();
    f.player.update(10); // a looping still is not advanced at all
    EXPECT_EQ(seen.size(), afterPlay);
    // The second subscriber removed itself during its first call, so the later changes did not
    // reach it.
    EXPECT_EQ(second, 1);
    off();
    f.player.play("walk");
    EXPECT_EQ(seen.size(), afterPlay);
}

// Speed is held between 0.25 and 4. At 4, a step of 0.125 s counts as 0.5 s, which is four frames
// of "walk" at 8 fps.
TEST(AnimationPlayer, SpeedScalesElapsedTimeWithinLimits) {
    Fixture f;
    ASSERT_TRUE(f.player.play("walk"));
    f.player.setSpeed(10);
    EXPECT_EQ(f.player.speed(), 4);
    f.player.update(0.125);
    EXPECT_EQ(f.player.getState().frameIndex, 4);
    f.player.setSpeed(0.1);
    EXPECT_EQ(f.player.speed(), 0.25);
}

// The answer is in real seconds, so the clip time left is divided by the speed: about 0.067 s left
// at speed 1 becomes 0.033 s at speed 2. Infinity means that no change is coming, either because a
// single frame loops or because a one-shot has finished.
TEST(AnimationPlayer, TellsHowLongTheFrameOnScreenStays) {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    Fixture f;
    f.player.update(0.1); // idle at 6 fps: 1/6 s per frame
    EXPECT_NEAR(f.player.secondsUntilNextChange(), 1.0 / 6 - 0.1, 1e-9);
    f.player.setSpeed(2);
    EXPECT_NEAR(f.player.secondsUntilNextChange(), (1.0 / 6 - 0.1) / 2, 1e-9);
    f.player.setSpeed(1);
    ASSERT_TRUE(f.player.play("still", {AMBIENT, true, false, nullptr}));
    EXPECT_EQ(f.player.secondsUntilNextChange(), kNever); // a looping single frame
    ASSERT_TRUE(f.player.play("jump", {REACTION, true, false, nullptr}));
    EXPECT_NEAR(f.player.secondsUntilNextChange(), 0.5, 1e-9); // then it finishes
    f.player.update(0.5);
    EXPECT_EQ(f.player.secondsUntilNextChange(), kNever);
    ASSERT_TRUE(f.player.playSequence("sit", {0, 1}, 0, std::vector<double>{0.4, 0.7},
                                      {REACTION, true, false, nullptr}));
    // 0.5 s uses up the first 0.4 s and 0.1 s of the second entry, leaving 0.6 s of its 0.7 s.
    f.player.update(0.5);
    EXPECT_NEAR(f.player.secondsUntilNextChange(), 0.6, 1e-9);
}

} // namespace
