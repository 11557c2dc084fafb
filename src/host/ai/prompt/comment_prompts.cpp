#include "comment_prompts.h"

#include "base/unicode/unicode_text.h"

namespace tiko::ai {

namespace {

const char* personaInstruction(AiPersona persona) {
    switch (persona) {
    case AiPersona::Funny:
        return "Keep the mood \"funny\" with playful, witty desktop humor.";
    case AiPersona::Sad:
        return "Keep the mood \"sad\" with dramatic, theatrical, or playfully emo humor.";
    case AiPersona::Extraordinary:
        return "Keep the mood \"extraordinary\" with poetic, cosmic, or mind-bending observations.";
    // There is no caring mood in the JSON shape, so the model is told to answer "funny";
    // defaultMood maps this persona to Funny as well.
    case AiPersona::Caring:
        return "Be warm, supportive, and caring (and set \"mood\" to \"funny\").";
    case AiPersona::Mix:
        break;
    }
    return "Choose whichever fits best right now: funny (witty/observational), sad "
           "(dramatically/playfully melancholy), or extraordinary (cosmic/philosophical).";
}

} // namespace

CommentMood defaultMood(AiPersona persona) {
    switch (persona) {
    case AiPersona::Funny:
    case AiPersona::Caring:
        return CommentMood::Funny;
    case AiPersona::Sad:
        return CommentMood::Sad;
    case AiPersona::Mix:
    case AiPersona::Extraordinary:
        break;
    }
    return CommentMood::Extraordinary;
}

CommentPrompts build_comment_prompts(const ActivityCommentRequest& request) {
    CommentPrompts prompts;
    std::string& system = prompts.system;
    system = "You are " + request.avatarName +
             ", a tiny expressive companion living on the user's desktop.";
    system += personaInstruction(request.persona);
    system += " Keep \"message\" to ONE short punchy sentence of 30-60 characters and at most 10 "
              "words, suitable for a tiny speech bubble. ";
    // The pose member is requested only when there are ids to choose from. parse_comment_reply
    // likewise ignores a pose when the list is empty.
    if (!request.availablePoses.empty()) {
        system += " Respond with ONLY valid JSON matching: "
                  "{\"mood\":\"funny\"|\"sad\"|\"extraordinary\",\"pose\":\"<one pose id from "
                  "availablePoses>\",\"message\":\"...\"}. Available poses: [" +
                  text::joinWords(request.availablePoses, ", ") +
                  "]. Pick the pose id that best acts out your message.";
    } else {
        system += " Respond with ONLY valid JSON matching: "
                  "{\"mood\":\"funny\"|\"sad\"|\"extraordinary\",\"message\":\"...\"}.";
    }
    system += " Never repeat recent messages.";

    std::string& user = prompts.user;
    user = "The user has been in \"" + request.appName + "\" (category: " + request.category +
           ") for about " + std::to_string(request.streakMinutes) + " minutes during the " +
           request.timeOfDay + ".\n";
    if (request.sanitizedTitle && !text::trimWhiteSpace(*request.sanitizedTitle).empty()) {
        user += "Window title: " + *request.sanitizedTitle + "\n";
    }
    // The separator carries the bullet for the second and later lines, while the literal carries
    // the first: "a" and "b" give "- a" and "- b" on lines of their own.
    if (!request.recentMessages.empty()) {
        user += "Avoid repeating these recent lines:\n- " +
                text::joinWords(request.recentMessages, "\n- ") + "\n";
    }
    user += "Write one fresh reaction.";
    return prompts;
}

} // namespace tiko::ai
