#pragma once

#include "host/ai/ai_types.h"

#include <string>

namespace tiko::ai {

struct CommentPrompts {
    std::string system;
    std::string user;
};

// The two prompts sent for one activity comment. Only the listed request fields reach them.
CommentPrompts build_comment_prompts(const ActivityCommentRequest& request);

// The mood used when a reply names no valid one.
CommentMood defaultMood(AiPersona persona);

} // namespace tiko::ai
