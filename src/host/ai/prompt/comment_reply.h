#pragma once

#include "host/ai/ai_types.h"

#include <optional>
#include <string>
#include <vector>

namespace tiko::ai {

struct ParsedComment {
    std::string message;
    CommentMood mood = CommentMood::Extraordinary;
    // Always one of the available pose ids, spelled as they were given.
    std::optional<std::string> pose;
};

// Reads a model's reply: JSON, fenced JSON, JSON inside chatter or plain prose. Never fails;
// a reply without readable JSON becomes the message itself.
ParsedComment parse_comment_reply(const std::string& reply, AiPersona persona,
                                  const std::vector<std::string>& availablePoses);

// One bubble line: single spaces, no surrounding quotes, at most 10 words and 60 characters.
std::string clean_comment_message(const std::string& text);

} // namespace tiko::ai
