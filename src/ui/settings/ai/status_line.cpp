/*
 * Turns the JSON results of the two tests into the status line under their buttons. Both functions
 * look at "ok" first and return an error line unless it is true, then join the members they find
 * into one text. The helpers check types before reading, so a missing or mistyped member becomes
 * empty text, false or "0" instead of an exception.
 */
#include "status_line.h"

namespace tiko::ui::settings_ai {

namespace {

using Json = nlohmann::ordered_json;

// A text member, or the empty text when there is none (a value that is not an object has none).
std::string given(const Json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool isTrue(const Json& object, const char* key) {
    const auto it = object.find(key);
    // Only a JSON true counts; the number 1 and the text "true" do not.
    return it != object.end() && it->is_boolean() && it->get<bool>();
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string latencyText(const Json& answer) {
    const auto it = answer.find("latencyMs");
    // Written as JSON writes it: 412 gives "412" and 412.5 gives "412.5".
    return it != answer.end() && it->is_number() ? it->dump() : "0";
}

} // namespace

StatusLine connectionTestStatus(const Result<Json>& answer) {
    if (!answer) {
        return StatusLine::error(answer.error());
    }
    const Json& result = answer.value();
    const std::string detail = given(result, "detail");
    if (!isTrue(result, "ok")) {
        const std::string code = given(result, "code");
        // Code "E1" with detail "Refused" reads "[E1] Refused"; without a code the brackets go
        // too.
        return StatusLine::error((code.empty() ? "" : "[" + code + "] ") + detail);
    }
    std::string text = "Connected in " + latencyText(result) + "ms";
    if (const std::string model = given(result, "model"); !model.empty()) {
        text += " · " + model;
    }
    if (const std::string mood = given(result, "mood"); !mood.empty()) {
        text += " [" + mood + "]";
    }
    // Latency 412, model "m1", mood "happy" and detail "Hi" give: Connected in 412ms · m1 [happy]
    // — "Hi".
    return StatusLine::ok(text + " — " + quoted(detail));
}

StatusLine companionTestStatus(const Json& payload) {
    if (!isTrue(payload, "ok")) {
        return StatusLine::error(given(payload, "error"));
    }
    std::string text = "Shown on companion [" + given(payload, "mood") + "]";
    if (const std::string model = given(payload, "model"); !model.empty()) {
        text += " (" + model + ")";
    }
    return StatusLine::ok(text + ": " + quoted(given(payload, "message")));
}

} // namespace tiko::ui::settings_ai
