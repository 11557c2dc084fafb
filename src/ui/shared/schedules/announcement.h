#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tiko::schedules {

// How the character comes on stage for an announcement: where it stands, or walking in from a
// screen edge.
enum class EntranceKind { InPlace, FromEdge };

// What a due reminder, alarm warning, alarm or AI comment becomes for the companion to act out.
struct Announcement {
    std::string key;
    std::string title;
    std::string message;
    std::string animation;
    std::optional<std::string> followUpAnimation;
    double bubbleSeconds = 8;
    std::string sound;
    std::optional<std::string> avatarId;
    EntranceKind entrance = EntranceKind::InPlace;
    std::int64_t expiresAt = 0;
    int priority = 0;
    bool operator==(const Announcement&) const = default;
};

// Larger goes first.
namespace priority {
inline constexpr int kAiComment = 25;
inline constexpr int kReminder = 30;
inline constexpr int kAlarm = 40;
} // namespace priority

inline constexpr const char* kReminderChime = "reminder-chime";
inline constexpr const char* kAlarmAlert = "alarm-alert";

} // namespace tiko::schedules
