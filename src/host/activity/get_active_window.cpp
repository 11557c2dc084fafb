/*
 * Joins probe, privacy filter and JSON form in one expression, so the unfiltered record is never
 * kept here.
 */
#include "get_active_window.h"

#include "host/activity/privacy/privacy_filter.h"

namespace tiko::activity {

nlohmann::ordered_json get_active_window(ForegroundProbe& probe, bool shareTitles,
                                         const std::vector<std::string>& userBlocklist) {
    return applyPrivacyFilter(probe.read(), shareTitles, userBlocklist).toJson();
}

} // namespace tiko::activity
