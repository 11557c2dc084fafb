/*
 * Pins the exact text that build_comment_prompts makes from an ActivityCommentRequest. The tests
 * start from baseRequest, change just the fields they are about, and check the system or the user
 * half of the result. Most compare whole strings, so spacing and punctuation count, and a new
 * wording in the builder needs the same edit here.
 */
#include "host/ai/prompt/comment_prompts.h"

#include <gtest/gtest.h>

namespace tiko::ai {
namespace {

// Poses, window title and recent messages stay unset, so a test gets the prompt without those
// parts unless it fills them in itself.
ActivityCommentRequest baseRequest() {
    ActivityCommentRequest r;
    r.avatarName = "Tobble";
    r.persona = AiPersona::Mix;
    r.category = "coding";
    r.appName = "VS Code";
    r.streakMinutes = 42;
    r.timeOfDay = "evening";
    return r;
}

// Offering poses adds three things at once: a "pose" member in the JSON shape, the list of ids
// joined with ", ", and the instruction to pick one.
TEST(CommentPrompts, GoldenSystemPromptWithPoses) {
    auto r = baseRequest();
    r.availablePoses = {"happy", "wave", "jump"};
    EXPECT_EQ(build_comment_prompts(r).system,
              "You are Tobble, a tiny expressive companion living on the user's desktop.Choose "
              "whichever fits best right now: funny (witty/observational), sad "
              "(dramatically/playfully melancholy), or extraordinary (cosmic/philosophical). "
              "Keep \"message\" to ONE short punchy sentence of 30-60 characters and at most 10 "
              "words, suitable for a tiny speech bubble.  Respond with ONLY valid JSON matching: "
              "{\"mood\":\"funny\"|\"sad\"|\"extraordinary\",\"pose\":\"<one pose id from "
              "availablePoses>\",\"message\":\"...\"}. Available poses: [happy, wave, jump]. Pick "
              "the pose id that best acts out your message. Never repeat recent messages.");
}

// With no poses, all of the pose wording must go, or the model would be asked for an id it was
// never given. Caring has no mood of its own, so the prompt tells the model to report "funny".
TEST(CommentPrompts, GoldenSystemPromptCaringWithoutPoses) {
    auto r = baseRequest();
    r.persona = AiPersona::Caring;
    EXPECT_EQ(build_comment_prompts(r).system,
              "You are Tobble, a tiny expressive companion living on the user's desktop.Be warm, "
              "supportive, and caring (and set \"mood\" to \"funny\"). Keep \"message\" to ONE "
              "short punchy sentence of 30-60 characters and at most 10 words, suitable for a "
              "tiny speech bubble.  Respond with ONLY valid JSON matching: "
              "{\"mood\":\"funny\"|\"sad\"|\"extraordinary\",\"message\":\"...\"}. Never repeat "
              "recent messages.");
}

TEST(CommentPrompts, PersonaInstructions) {
    const std::pair<AiPersona, const char*> cases[] = {
        {AiPersona::Funny, "Keep the mood \"funny\" with playful, witty desktop humor."},
        {AiPersona::Sad,
         "Keep the mood \"sad\" with dramatic, theatrical, or playfully emo humor."},
        {AiPersona::Extraordinary, "Keep the mood \"extraordinary\" with poetic, cosmic, or "
                                   "mind-bending observations."},
    };
    for (const auto& [persona, instruction] : cases) {
        auto r = baseRequest();
        r.persona = persona;
        // The needle includes the end of the sentence before and the start of the one after, so it
        // also proves where the instruction sits and that nothing slips in between.
        EXPECT_NE(build_comment_prompts(r).system.find(std::string("desktop.") + instruction +
                                                       " Keep \"message\""),
                  std::string::npos)
            << instruction;
    }
}

TEST(CommentPrompts, UserPromptWithoutTitleOrRecentIsTwoLines) {
    EXPECT_EQ(build_comment_prompts(baseRequest()).user,
              "The user has been in \"VS Code\" (category: coding) for about 42 minutes during "
              "the evening.\nWrite one fresh reaction.");
}

TEST(CommentPrompts, UserPromptWithTitleAndRecentLines) {
    auto r = baseRequest();
    // The blanks around the title survive: the three spaces expected after "Window title:" are one
    // from the line's format and two from the title.
    r.sanitizedTitle = "  main.cpp - tiko ";
    r.recentMessages = {"First line", "Second line"};
    EXPECT_EQ(build_comment_prompts(r).user,
              "The user has been in \"VS Code\" (category: coding) for about 42 minutes during "
              "the evening.\nWindow title:   main.cpp - tiko \nAvoid repeating these recent "
              "lines:\n- First line\n- Second line\nWrite one fresh reaction.");
}

TEST(CommentPrompts, BlankTitleIsLeftOut) {
    auto r = baseRequest();
    // U+3000 is the ideographic space, so the blank check has to know more than ASCII white space.
    r.sanitizedTitle = " \t\u3000";
    EXPECT_EQ(build_comment_prompts(r).user.find("Window title"), std::string::npos);
}

} // namespace
} // namespace tiko::ai
