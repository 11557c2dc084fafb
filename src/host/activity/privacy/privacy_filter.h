#pragma once

#include "host/activity/foreground_window.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::activity {

enum class WindowStatus { Ok, Blocked, Unavailable };
enum class BlockReason { BuiltIn, PrivateTitle, UserExcluded };

std::string_view blockReasonName(BlockReason reason);

// What the companion page learns about the foreground window.
struct ActiveWindowResult {
    WindowStatus status = WindowStatus::Unavailable;
    BlockReason reason = BlockReason::BuiltIn; // when blocked
    std::string appId;                         // when ok: the window's ForegroundWindow::appId
    std::string appName;
    std::string processName;
    std::optional<std::string> title;

    // {"status":"ok","appId",...} / {"status":"blocked","reason"} / {"status":"unavailable"}
    nlohmann::ordered_json toJson() const;
};

// Whether either lower-cased name contains a marker of the companion itself, a lock, logon or
// credential screen, or a password manager.
bool is_sensitive_app(std::string_view displayNameLower, std::string_view secondNameLower);

// Decides what may be reported about the window: sensitive programs, private-browsing titles
// and the user's exclusions are withheld; otherwise the identity and, when shared, the
// sanitised title.
ActiveWindowResult applyPrivacyFilter(const std::optional<ForegroundWindow>& window,
                                      bool shareTitles,
                                      const std::vector<std::string>& userBlocklist);

} // namespace tiko::activity
