// A model's reply to a comment request, read into one bubble line, a mood and a pose. Whatever
// the model says, the line fits the bubble and the pose is one the character has.

#include "fuzz_support.h"
#include "host/ai/prompt/comment_reply.h"

#include <algorithm>

using namespace tiko;
using namespace tiko::ai;

namespace {

void checkBubbleLine(const std::string& line, std::string_view input) {
    using fuzz::check;
    check(fuzz::isUtf8(line), "the line is UTF-8", input);
    check(text::codePointCount(line) <= 60, "at most 60 characters", line);
    check(text::splitWhiteSpace(line).size() <= 10, "at most 10 words", line);
    check(text::collapseWhiteSpace(line) == line, "single spaces, none at the ends", line);
    check(line.empty() || (line.front() != '"' && line.back() != '"'), "no surrounding quotes",
          line);
    check(clean_comment_message(line) == line, "a clean line stays as it is", line);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    static const std::vector<std::string> poses = {"happy", "Wave", "sleep"};
    static const std::vector<std::string> none;
    const auto persona = static_cast<AiPersona>(data[0] % 5);
    const std::string reply = fuzz::bytes(data + 1, size - 1);
    try {
        checkBubbleLine(clean_comment_message(reply), reply);
        const ParsedComment parsed =
            parse_comment_reply(reply, persona, (data[0] & 0x80) != 0 ? poses : none);
        checkBubbleLine(parsed.message, reply);
        if (parsed.pose) {
            fuzz::check(std::find(poses.begin(), poses.end(), *parsed.pose) != poses.end(),
                        "the pose is one of the character's", *parsed.pose);
        }
    } catch (const std::exception& e) {
        fuzz::fail("an exception escaped", e.what());
    }
    return 0;
}
