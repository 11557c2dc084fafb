/*
 * Checks how long a comment's bubble stays up for its text, and which animations an announcement
 * picks from the pose asked for, the poses available and the mood.
 */
#include "ui/companion/activity/comment_announcement.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

TEST(CommentAnnouncement, BubbleTimeGrowsWithTheMessageBetweenSixAndTenSeconds) {
    std::string accents;
    for (int i = 0; i < 36; ++i) {
        accents += "\u00E9"; // two bytes, one character
    }
    // The rows fit 4 seconds plus one for each started 18 characters, held between 6 and 10: 37
    // characters give 4 + 3 = 7. Counted in bytes, the 36 accents would be 72 and give 8.
    const std::pair<std::string, double> rows[] = {
        {"Hi", 6},
        {std::string(36, 'a'), 6},
        {std::string(37, 'a'), 7},
        {std::string(54, 'a'), 7},
        {std::string(55, 'a'), 8},
        {std::string(90, 'a'), 9},
        {std::string(91, 'a'), 10},
        {std::string(400, 'a'), 10},
        {accents, 6},
    };
    for (const auto& [message, seconds] : rows) {
        EXPECT_EQ(commentBubbleSeconds(message), seconds) << message.size() << " bytes";
    }
}

TEST(CommentAnnouncement, ThePoseAskedForOrTheMoodsAnimation) {
    // "cry" is not in this list, so Sad falls back to "sleep". The mood's own animations are not
    // held to the list, and the follow-up "jump" is expected only where no pose was asked for.
    const std::vector<std::string> poses = {"idle", "happy", "wave"};
    const struct {
        CommentMood mood;
        std::optional<std::string> pose;
        const char* animation;
        std::optional<std::string> followUp;
    } rows[] = {
        {CommentMood::Sad, "wave", "wave", std::nullopt},
        {CommentMood::Extraordinary, "wave", "wave", std::nullopt},
        {CommentMood::Sad, "cry", "sleep", std::nullopt},
        {CommentMood::Funny, std::nullopt, "happy", std::nullopt},
        {CommentMood::Extraordinary, std::nullopt, "surprised", "jump"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.animation);
        const auto a = commentAnnouncement(CommentResult{row.mood, "Hi", row.pose, std::nullopt},
                                           "Hi", poses, 1'000);
        EXPECT_EQ(a.animation, row.animation);
        EXPECT_EQ(a.followUpAnimation, row.followUp);
    }
}

} // namespace
} // namespace tiko::ui
