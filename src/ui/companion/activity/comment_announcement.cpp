/*
 * Turns a generated comment into an announcement: how long its bubble stays, which animation plays
 * and when it expires. The reply's pose wins only if it is among the given poses; otherwise the
 * mood picks the animation.
 */
#include "comment_announcement.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {
namespace {

// Counts code points, not bytes: UTF-8 continuation bytes have the form 10xxxxxx and are skipped.
std::size_t characterCount(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void animateMood(schedules::Announcement& a, CommentMood mood) {
    switch (mood) {
    case CommentMood::Funny:
        a.animation = "happy";
        break;
    case CommentMood::Sad:
        a.animation = "sleep";
        break;
    case CommentMood::Extraordinary:
        a.animation = "surprised";
        a.followUpAnimation = "jump";
        break;
    }
}

} // namespace

// 37 characters round up to 3 lines and give 7 s; 109 give 7 lines, and the resulting 11 s is cut
// to 10.
double commentBubbleSeconds(std::string_view message) {
    const double perLine = std::ceil(static_cast<double>(characterCount(message)) / 18.0);
    return std::min(10.0, std::max(6.0, perLine + 4));
}

schedules::Announcement commentAnnouncement(const CommentResult& result, std::string message,
                                            const std::vector<std::string>& poses,
                                            std::int64_t nowMs) {
    schedules::Announcement a;
    a.key = kCommentKey;
    a.title = "AI commentary";
    // Measured before the next line moves the text away.
    a.bubbleSeconds = commentBubbleSeconds(message);
    a.message = std::move(message);
    if (result.pose && std::find(poses.begin(), poses.end(), *result.pose) != poses.end()) {
        a.animation = *result.pose;
    } else {
        animateMood(a, result.mood);
    }
    a.entrance = schedules::EntranceKind::InPlace;
    a.expiresAt = nowMs + kCommentLifetimeMs;
    a.priority = schedules::priority::kAiComment;
    return a;
}

} // namespace tiko::ui
