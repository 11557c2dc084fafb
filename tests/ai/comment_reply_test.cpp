/*
 * Checks how a model's raw answer turns into a message, a mood and a pose, and how message text is
 * trimmed for display. Replies go through parse_comment_reply together with a persona and the
 * poses on offer, while bare text goes straight to clean_comment_message. The last test also sends
 * escapes through the parser, to show that a message inside JSON ends up just as clean. The tests
 * share no state beyond the constant pose list.
 */
#include "host/ai/prompt/comment_reply.h"

#include <gtest/gtest.h>

namespace tiko::ai {
namespace {

// The spelling in this list is the one that comes back: " WAVE " in a reply yields "wave", while
// "dance" matches nothing and yields no pose.
const std::vector<std::string> kPoses = {"happy", "wave"};

// One row of the table. The persona decides the mood whenever the reply gives no usable one: Mix
// expects Extraordinary, Sad expects Sad, and both Funny and Caring expect Funny.
struct ReplyCase {
    const char* name;
    std::string reply;
    AiPersona persona;
    std::string message;
    CommentMood mood;
    // Empty for a pose that is left out, null, unknown or of the wrong type; the parser makes no
    // difference between these.
    std::optional<std::string> pose;
};

// A reply that yields no message is shown as it came, and then its mood is dropped too:
// {"mood":"sad"} under Funny gives that very text with mood Funny. A message of nothing but quotes
// takes the same path, but an empty or blank one gives an empty message, again with the persona's
// mood and no pose.
TEST(ParseCommentReply, Table) {
    const ReplyCase cases[] = {
        {"plain json", R"({"mood":"sad","message":"Hello there","pose":"happy"})", AiPersona::Mix,
         "Hello there", CommentMood::Sad, "happy"},
        {"fenced json", "```json\n{\"mood\":\"funny\",\"message\":\"Fenced!\"}\n```",
         AiPersona::Mix, "Fenced!", CommentMood::Funny, std::nullopt},
        {"fence without tag line", "```{\"message\":\"One line\"}```", AiPersona::Sad, "One line",
         CommentMood::Sad, std::nullopt},
        {"chatter around json",
         "Sure! Here you go: {\"mood\":\"sad\",\"message\":\"Rainy code\"} Hope it helps.",
         AiPersona::Funny, "Rainy code", CommentMood::Sad, std::nullopt},
        {"raw line break in message", "{\"message\":\"Two\nlines\",\"mood\":\"funny\"}",
         AiPersona::Mix, "Two lines", CommentMood::Funny, std::nullopt},
        {"mood with case and space", R"({"mood":"Funny ","message":"Hi"})", AiPersona::Sad, "Hi",
         CommentMood::Funny, std::nullopt},
        {"unknown mood keeps default", R"({"mood":"happy","message":"Hi"})", AiPersona::Mix, "Hi",
         CommentMood::Extraordinary, std::nullopt},
        {"pose ignoring ascii case", R"({"message":"Hi","pose":" WAVE "})", AiPersona::Mix, "Hi",
         CommentMood::Extraordinary, "wave"},
        {"unknown pose", R"({"message":"Hi","pose":"dance"})", AiPersona::Mix, "Hi",
         CommentMood::Extraordinary, std::nullopt},
        {"null members are absent", R"({"message":"Hi","pose":null,"mood":null})",
         AiPersona::Caring, "Hi", CommentMood::Funny, std::nullopt},
        {"plain text", "  Just some prose about coding.  ", AiPersona::Sad,
         "Just some prose about coding.", CommentMood::Sad, std::nullopt},
        {"object without message", R"({"mood":"sad"})", AiPersona::Funny, R"({"mood":"sad"})",
         CommentMood::Funny, std::nullopt},
        {"message cleans to empty", R"({"message":"\"\"","mood":"sad"})", AiPersona::Funny,
         R"({"message":"\"\"","mood":"sad"})", CommentMood::Funny, std::nullopt},
        // Only white space is nothing to say, not a reply to show as it came.
        {"white space message is empty", "{\"message\":\" \\n\\t \",\"mood\":\"sad\"}",
         AiPersona::Funny, "", CommentMood::Funny, std::nullopt},
        {"empty message is empty", R"({"message":"","pose":"wave"})", AiPersona::Sad, "",
         CommentMood::Sad, std::nullopt},
        {"fenced white space message", "```json\n{\"message\":\"\u3000 \"}\n```", AiPersona::Mix,
         "", CommentMood::Extraordinary, std::nullopt},
        {"mistyped message falls back", R"({"message":5})", AiPersona::Mix, R"({"message":5})",
         CommentMood::Extraordinary, std::nullopt},
        // A wrongly typed optional member is ignored instead of dropping the whole object.
        {"mistyped pose ignored", R"({"mood":"sad","message":"Wave hi","pose":["wave"]})",
         AiPersona::Mix, "Wave hi", CommentMood::Sad, std::nullopt},
        {"mistyped mood ignored", R"({"mood":1,"message":"Hi","pose":"happy"})", AiPersona::Sad,
         "Hi", CommentMood::Sad, "happy"},
        {"brace order reversed", "} then {", AiPersona::Mix, "} then {", CommentMood::Extraordinary,
         std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_comment_reply(c.reply, c.persona, kPoses);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the row's
        // name tells which one failed.
        EXPECT_EQ(parsed.message, c.message) << c.name;
        EXPECT_EQ(parsed.mood, c.mood) << c.name;
        EXPECT_EQ(parsed.pose, c.pose) << c.name;
    }
}

// "wave" is accepted in the table above, so the empty list alone is what rules it out here.
TEST(ParseCommentReply, NoAvailablePosesGivesNoPose) {
    EXPECT_EQ(parse_comment_reply(R"({"message":"Hi","pose":"wave"})", AiPersona::Mix, {}).pose,
              std::nullopt);
}

// Two limits are at work. Text stops after ten words, without an ellipsis, and text over 60
// characters is cut to at most 59 plus the ellipsis. In the row of 75 characters, five words and
// their blanks make 54; a sixth would end at 65, so the cut falls after the fifth.
TEST(CleanCommentMessage, Table) {
    // A single word with no blank to cut at, so it is split after 59 characters, and the ellipsis
    // makes it 60.
    const std::string seventy(70, 'x');
    const std::pair<std::string, std::string> cases[] = {
        {"  \"Quoted\u00a0 line\"  ", "Quoted line"},
        {"\"\"\"", ""},
        {"one two three four five six seven eight nine ten eleven twelve thirteen fourteen",
         "one two three four five six seven eight nine ten"},
        // 75 characters: cut after the last whole word within 59 characters.
        {"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee ffffffffff ggggggggg",
         "aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee\u2026"},
        {seventy, std::string(59, 'x') + "\u2026"},
        {std::string(60, 'y'), std::string(60, 'y')},
        // Counting is by character, never cutting inside one.
        {std::string(20, 'a') + " " +
             [] {
                 std::string s;
                 // Built in a loop because the std::string fill constructor repeats a single char,
                 // and this letter takes two bytes in UTF-8. With the 20 letters and the blank in
                 // front there are 66 characters, so the cut goes back to that blank.
                 for (int i = 0; i < 45; ++i)
                     s += "\u00e9";
                 return s;
             }(),
         std::string(20, 'a') + "\u2026"},
        {"tab\tand\nnewline\u2028sep", "tab and newline sep"},
        // Quotes with blanks between them come off together, also where the words are cut.
        {"\" \"Hi\"", "Hi"},
        {"\"\n\"/\n", "/"},
        {"\"one two three four five six seven eight nine ten\" said the model",
         "one two three four five six seven eight nine ten"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(clean_comment_message(input), expected) << input;
    }
}

// A terminal sequence has to go as a whole: dropping only the escape character from the first row
// would leave "[31m" in the text. The zero width joiner stays where it holds an emoji together,
// while other zero width characters go.
TEST(CleanCommentMessage, ControlCharactersNeverReachTheBubble) {
    const std::pair<std::string, std::string> cases[] = {
        {"Nice \x1B[31mred\x1B[0m text\x07", "Nice red text"},
        {"\u202Egnirts\u202C reads as written", "gnirts reads as written"},
        {"\u2066isolated\u2069 \u0085 next\u0090", "isolated next"},
        {"sneaky\u200B\uFEFF zero width", "sneaky zero width"},
        {"\x1B\x07\u202E", ""},
        {"coder \U0001F469\u200D\U0001F4BB", "coder \U0001F469\u200D\U0001F4BB"},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_EQ(clean_comment_message(input), expected) << input;
    }
    // The same holds for a message inside the JSON the model answers with.
    const auto parsed =
        parse_comment_reply(R"({"message":"hi\u001b[2J\u202e there"})", AiPersona::Mix, {});
    // In the raw string the escapes are still plain backslash text and become control characters
    // only when the JSON is decoded, so cleaning has to come after decoding.
    EXPECT_EQ(parsed.message, "hi there");
}

} // namespace
} // namespace tiko::ai
