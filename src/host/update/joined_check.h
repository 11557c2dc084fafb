#pragma once

#include "update_commands.h"

#include <functional>
#include <memory>
#include <mutex>

namespace tiko::update {

// Lets requests that arrive while a version check is under way share it: the settings window
// asks when it opens and again when it gains focus a moment later, and the companion asks at
// start, but the project's site hears one request and every caller gets its one answer.
// Held by a shared pointer: the work it hands out keeps it alive.
class JoinedVersionCheck : public std::enable_shared_from_this<JoinedVersionCheck> {
public:
    explicit JoinedVersionCheck(VersionCheckRunner run);

    // Called when a request arrives (on the main thread): the work that answers it, to run off
    // the main thread. Every request that arrives before the check under way has its answer
    // gets that check's work; the first of them to run makes the check, the others wait for it.
    // A request after the answer starts a new check.
    std::function<Result<Json>()> join(const VersionCheckOptions& options);

private:
    struct Flight;
    void landed(const std::shared_ptr<Flight>& flight);

    VersionCheckRunner run_;
    std::mutex mutex_;
    std::shared_ptr<Flight> current_;
};

} // namespace tiko::update
