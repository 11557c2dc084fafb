#pragma once

#include "activity_host_calls.h"
#include "ui/shared/schedules/announcement.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {

// A newer comment replaces one still waiting in the queue.
inline constexpr const char* kCommentKey = "ai:comment";
inline constexpr std::int64_t kCommentLifetimeMs = 90'000;

// 6 s up to 36 characters, one more second for each further 18, at most 10 s.
double commentBubbleSeconds(std::string_view message);

// The comment spoken in place: the pose the reply asked for when the character has it,
// otherwise an animation for the mood. `message` is the trimmed, non-empty text to show.
schedules::Announcement commentAnnouncement(const CommentResult& result, std::string message,
                                            const std::vector<std::string>& poses,
                                            std::int64_t nowMs);

} // namespace tiko::ui
