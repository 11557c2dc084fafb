/*
 * Names the events exchanged over the host's event bus, where tray actions go out as kTray; both
 * ends should use these constants, since a misspelt string would still compile.
 */
#pragma once

namespace tiko::events {

inline constexpr const char* kTray = "companion://tray";
inline constexpr const char* kSettingsChanged = "companion://settings-changed";
inline constexpr const char* kScheduleChanged = "schedule-changed";
inline constexpr const char* kUpdateAvailable = "app:update-available";
inline constexpr const char* kStepOut = "companion://step-out";
inline constexpr const char* kAiTest = "companion://ai-test";
inline constexpr const char* kAiTestResult = "companion://ai-test-result";
inline constexpr const char* kDuoInviteNow = "duo:invite-now";

} // namespace tiko::events
