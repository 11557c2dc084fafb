/*
 * Runs announcements through the director frame by frame and checks what reaches the animation
 * player, the bubble listeners and the sound output, and when. A test queues an announcement,
 * calls frame once to start it, then lets more frames pass and reads the recordings. Time moves
 * only in those frame steps, so exact milliseconds can be compared. The inherited flags busy,
 * ready and readyOnPrepare answer for the runtime, and tests flip them between frames to hold a
 * performance back or let it go.
 */
#include "reminders/reminder_rig.h"

namespace tiko::test {
namespace {

class Performance : public DirectorRig {
protected:
    // Goes through the real conversion instead of filling an announcement by hand, so key, sound
    // and priority are what a reminder truly gets. The trigger time half an hour ahead delays
    // nothing, because the tests enqueue the result directly.
    Announcement reminderWith(double bubbleSeconds, std::optional<std::string> followUp) {
        Reminder r = reminder("water", kStart + 30 * kMin);
        r.animation = "wave";
        r.followUpAnimation = std::move(followUp);
        r.bubbleSeconds = bubbleSeconds;
        return schedules::reminderAnnouncement(r, now());
    }
    // Searches from the newest play backwards and returns null if the name was never played. The
    // pointer leads into player.plays, so it must not be used after another play is recorded or
    // the list is cleared.
    const PlayRecord* lastPlayOf(const std::string& name) const {
        for (auto it = player.plays.rbegin(); it != player.plays.rend(); ++it) {
            if (it->name == name) {
                return &*it;
            }
        }
        return nullptr;
    }
};

// The bubble stays bubbleSeconds after 0.8 s alone with the opening animation; the follow-up
// comes a third of the way through the bubble; idle returns at bubbleSeconds + 1 s.
TEST_F(Performance, StageTimings) {
    // The follow-up time is 800 ms plus a third of the bubble: 9 s gives 800 + 3000 = 3800, and 2
    // s gives 800 + 666 = 1466 with the fraction cut off. The -1 is never read, since that case
    // has no follow-up.
    const struct {
        double bubbleSeconds;
        std::optional<std::string> followUp;
        std::int64_t followUpAtMs;
    } cases[] = {{9, "drink", 3800}, {9, std::nullopt, -1}, {2, "stretch", 1466}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bubbleSeconds);
        // One director serves all the cases, so the recordings are emptied for each, while the
        // finish counter runs on and is compared with its earlier value.
        player.plays.clear();
        bubbles.clear();
        const int finishedBefore = finished;
        director.enqueueAnnouncement(reminderWith(c.bubbleSeconds, c.followUp));
        frame();
        // Taken after the first frame, because that is the frame in which the performance starts
        // and from which its stages are timed.
        const std::int64_t start = now();
        ASSERT_TRUE(director.isPerforming());
        ASSERT_EQ(player.plays.size(), 1u);
        EXPECT_EQ(player.plays[0].name, "wave");
        EXPECT_EQ(player.plays[0].priority, CRITICAL);
        EXPECT_TRUE(player.plays[0].restart);
        EXPECT_FALSE(player.plays[0].force);

        // Idle is due at bubbleSeconds + 1 s; the extra half second would expose a surplus play or
        // a second finish.
        frames(c.bubbleSeconds + 1.5);
        const auto bubbleMs = static_cast<std::int64_t>(c.bubbleSeconds * 1000);
        ASSERT_EQ(bubbles.size(), 2u);
        EXPECT_EQ(bubbles[0], std::make_pair(start + 800, std::optional<std::string>("water now")));
        EXPECT_EQ(bubbles[1], std::make_pair(start + 800 + bubbleMs, std::optional<std::string>()));
        if (c.followUp) {
            // The expected time is rounded up to a whole frame: 1466 becomes (1466 + 99) / 100 *
            // 100 = 1500, while 3800 stays 3800.
            const auto* followUp = lastPlayOf(*c.followUp);
            ASSERT_NE(followUp, nullptr);
            // Reached on the first 100 ms frame at or past a third of the bubble.
            EXPECT_EQ(followUp->atMs - start, (c.followUpAtMs + 99) / 100 * 100);
            EXPECT_EQ(followUp->priority, CRITICAL);
            EXPECT_TRUE(followUp->restart);
        }
        const auto* idle = lastPlayOf("idle");
        ASSERT_NE(idle, nullptr);
        EXPECT_EQ(idle->atMs, start + bubbleMs + 1000);
        EXPECT_EQ(idle->priority, AMBIENT);
        EXPECT_TRUE(idle->force);
        EXPECT_EQ(player.plays.size(), c.followUp ? 3u : 2u);
        EXPECT_EQ(finished, finishedBefore + 1);
        EXPECT_FALSE(director.isPerforming());
        EXPECT_EQ(director.getBubbleText(), std::nullopt);
    }
}

TEST_F(Performance, DraggedWhileSpeakingEndsAtOnceAndTheNextMayFollow) {
    director.enqueueAnnouncement(reminderWith(8, "drink"));
    director.enqueueAnnouncement(comment(now()));
    frame();
    frames(2);
    ASSERT_EQ(director.getBubbleText(), "water now");

    busy = true; // the user holds the character
    director.cancelCurrent();
    // No frame has run since the cancel, so the bubble must have been cleared inside cancelCurrent
    // itself, not by a later update.
    EXPECT_EQ(bubbles.back(), std::make_pair(now(), std::optional<std::string>()));
    EXPECT_EQ(director.getBubbleText(), std::nullopt);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(director.isPerforming());
    EXPECT_EQ(lastPlayOf("idle"), nullptr) << "a dismissed performance leaves the animation to the "
                                              "drag";
    director.cancelCurrent();
    EXPECT_EQ(finished, 1) << "nothing left to cancel";

    // The waiting comment expires 90 s after it was made, so these three seconds of holding do not
    // cost it its turn.
    frames(3);
    EXPECT_EQ(prepared.size(), 1u) << "nothing starts while the character is held";
    busy = false;
    frame();
    ASSERT_EQ(prepared.size(), 2u);
    EXPECT_EQ(prepared[1].key, "ai:comment");
    // One second is enough to get past the 0.8 s in which the opening animation plays without a
    // bubble.
    frames(1);
    EXPECT_EQ(director.getBubbleText(), "Nice");
}

TEST_F(Performance, WaitsForTheCharacterToBeOnStage) {
    // The prepare hook answers no, and so does the later question whether the character is ready.
    // The announcement therefore counts as performing while nothing is played, heard or shown.
    readyOnPrepare = false;
    ready = false;
    director.enqueueAnnouncement(reminderWith(4, std::nullopt));
    frame();
    ASSERT_EQ(prepared.size(), 1u);
    EXPECT_EQ(prepared[0].key, "reminder:water");
    EXPECT_TRUE(director.isPerforming());
    frames(5);
    EXPECT_TRUE(player.plays.empty());
    EXPECT_TRUE(output.plays.empty());
    EXPECT_TRUE(bubbles.empty());
    EXPECT_EQ(prepared.size(), 1u) << "prepared once";

    ready = true;
    frame();
    // The stages count from the frame in which the character became ready, not from the
    // preparation five seconds earlier, so the bubble still comes 800 ms after this moment.
    const std::int64_t start = now();
    ASSERT_EQ(player.plays.size(), 1u);
    EXPECT_EQ(player.plays[0].name, "wave");
    EXPECT_EQ(output.plays, (std::vector<std::pair<std::string, double>>{{"reminder-chime", 0.5}}));
    frames(6);
    ASSERT_FALSE(bubbles.empty());
    EXPECT_EQ(bubbles[0].first, start + 800);
    EXPECT_EQ(finished, 1);

    // A prepared announcement dropped by a drag still lets the runtime finish.
    ready = false;
    director.enqueueAnnouncement(comment(now()));
    frame();
    EXPECT_TRUE(director.isPerforming());
    director.cancelCurrent();
    EXPECT_FALSE(director.isPerforming());
    EXPECT_EQ(finished, 2);
    ready = true;
    frames(2);
    EXPECT_EQ(prepared.size(), 2u);
    // Both entries belong to the reminder before it: its text and the clearing of that text.
    EXPECT_TRUE(bubbles.size() == 2u) << "the dropped comment never speaks";
}

TEST_F(Performance, SoundsOffChangesNothingElse) {
    sound.setEnabled(false);
    director.enqueueAnnouncement(reminderWith(3, std::nullopt));
    frame();
    frames(5);
    EXPECT_TRUE(output.plays.empty());
    EXPECT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(finished, 1);
}

TEST_F(Performance, ABrokenSoundStaysSilentButThePerformanceGoesOn) {
    output.failing = {"reminder-chime"};
    for (int i = 0; i < 2; ++i) {
        director.enqueueAnnouncement(reminderWith(3, std::nullopt));
        frame();
        frames(5);
    }
    // Two performances but one attempt: the first failure disables the sound, so the second round
    // never reaches the output. Each round still adds two bubble entries, the text and its
    // clearing, which makes four.
    EXPECT_EQ(output.plays.size(), 1u);
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(bubbles.size(), 4u);
    EXPECT_TRUE(log.contains("Could not play \"reminder-chime\"; sounds for it are disabled"));
}

TEST_F(Performance, BubbleListenersUnsubscribe) {
    std::vector<std::optional<std::string>> seen;
    auto stop = director.subscribeBubble(
        [&](const std::optional<std::string>& text) { seen.push_back(text); });
    director.enqueueAnnouncement(reminderWith(2, std::nullopt));
    frame();
    frames(1);
    // By now the text has come at 800 ms, but its clearing is not due until 2800 ms, so the
    // stopped listener must miss exactly that second call.
    stop();
    frames(3);
    EXPECT_EQ(seen, std::vector<std::optional<std::string>>{"water now"});
    EXPECT_EQ(bubbles.size(), 2u) << "the other listener still hears";
}

} // namespace
} // namespace tiko::test
