/*
 * Checks what the sound player lets through to the output: the volume it passes on, the on/off
 * switch, and sounds that have failed. The fake output records each attempt, so a sound held back
 * by the player shows as a missing entry.
 */
#include "reminders/reminder_rig.h"

namespace tiko::test {
namespace {

TEST(SoundPlayer, PlaysAtTheClampedVolume) {
    PageLogCapture log;
    FakeSoundOutput out;
    SoundPlayer sound(out, log);
    EXPECT_EQ(sound.volume(), 0.5);
    const struct {
        double set;
        double expected;
    } cases[] = {{0.3, 0.3}, {-0.5, 0}, {1.7, 1}, {1, 1}, {0, 0}};
    // Values outside 0 to 1 are pulled to the nearer end, so -0.5 becomes 0 and 1.7 becomes 1. A
    // volume of 0 still reaches the output as a play.
    for (const auto& c : cases) {
        sound.setVolume(c.set);
        sound.play("reminder-chime");
        ASSERT_FALSE(out.plays.empty());
        EXPECT_EQ(out.plays.back(), std::make_pair(std::string("reminder-chime"), c.expected))
            << c.set;
    }
}

TEST(SoundPlayer, SilentWhenOffOrWithoutUrl) {
    PageLogCapture log;
    FakeSoundOutput out;
    SoundPlayer sound(out, log);
    sound.play("");
    sound.setEnabled(false);
    sound.play("alarm-alert");
    EXPECT_TRUE(out.plays.empty());
    sound.setEnabled(true);
    sound.play("alarm-alert");
    // Sounds requested while the player was off are not made up for; only the request after
    // switching it on arrives.
    EXPECT_EQ(out.plays.size(), 1u);
    sound.dispose();
    EXPECT_EQ(out.stops, 1);
}

TEST(SoundPlayer, AFailingSoundIsDisabledWithOneWarningAndOthersPlayOn) {
    PageLogCapture log;
    FakeSoundOutput out;
    out.failing = {"broken.wav"};
    SoundPlayer sound(out, log);
    sound.play("broken.wav");
    sound.play("broken.wav");
    sound.play("alarm-alert");
    // One attempt for the broken sound and one for the alarm: the output records an attempt even
    // when it fails.
    EXPECT_EQ(out.plays.size(), 2u) << "a failed sound is not tried again";
    EXPECT_TRUE(sound.hasFailed("broken.wav"));
    EXPECT_EQ(log.lines,
              std::vector<std::string>{
                  "[REMINDER] Could not play \"broken.wav\"; sounds for it are disabled"});
    EXPECT_EQ(log.levels, std::vector<PageLogLevel>{PageLogLevel::Warn});

    // A failure the output learns of later counts the same, and is warned once.
    sound.markFailed("alarm-alert");
    sound.markFailed("alarm-alert");
    sound.play("alarm-alert");
    EXPECT_EQ(out.plays.size(), 2u);
    EXPECT_EQ(log.lines.size(), 2u);
}

} // namespace
} // namespace tiko::test
