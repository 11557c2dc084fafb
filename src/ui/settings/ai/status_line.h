/*
 * Describes the single message line of the AI section as a tone and a text, and holds the fixed
 * wordings for it. The factories pair the two, and the functions at the end turn an answer from
 * the host into such a line. The tone also steers the panel: Pending disables the test buttons and
 * Idle hides the line.
 */
#pragma once

#include "base/result.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace tiko::ui::settings_ai {

enum class StatusTone { Idle, Pending, Ok, Error };

// The line under the test buttons, hidden while idle. Key operations report their errors here
// too.
struct StatusLine {
    StatusTone tone = StatusTone::Idle;
    std::string text;

    static StatusLine idle() { return {}; }
    // Takes a view so the constants below can be passed as they are; the text is copied, so the
    // line does not depend on the caller's buffer.
    static StatusLine pending(std::string_view text) {
        return {StatusTone::Pending, std::string(text)};
    }
    static StatusLine ok(std::string text) { return {StatusTone::Ok, std::move(text)}; }
    static StatusLine error(std::string text) { return {StatusTone::Error, std::move(text)}; }
    // Compares tone and text, so the same words with another tone count as a different line.
    bool operator==(const StatusLine&) const = default;
};

inline constexpr std::string_view kCheckingProvider = "Checking provider…";
inline constexpr std::string_view kAskingCompanion = "Asking your companion for a live reaction…";
inline constexpr std::string_view kCompanionCannotMove =
    "Switch \"Moving about\" away from \"Only when reminding me\" to preview AI comments.";
// Drawn in the key row while a key command waits, not in the status line.
inline constexpr std::string_view kKeyringWaiting = "Waiting for the system keyring…";
inline constexpr std::string_view kKeyNotSaved =
    "Stopped waiting for the system keyring: the key was not saved.";
inline constexpr std::string_view kKeyNotCleared =
    "Stopped waiting for the system keyring: the key was not cleared.";
inline constexpr std::string_view kKeyringWaitStopped = "Stopped waiting for the system keyring.";
inline constexpr std::string_view kCompanionSilent =
    "Companion overlay did not respond within 30s.";

// The answer of "test_ai_connection", or the command's error.
StatusLine connectionTestStatus(const Result<nlohmann::ordered_json>& answer);

// The payload of "companion://ai-test-result".
StatusLine companionTestStatus(const nlohmann::ordered_json& payload);

} // namespace tiko::ui::settings_ai
