#pragma once

#include "base/result.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>

namespace tiko::host {

// How a later copy reaches the first one: it sends one line and the first copy answers "ok".
// A Unix socket in the guard folder on Linux, a named pipe on Windows; the rest of the guard
// is the same on both.

// The longest line the first copy takes, its newline included.
inline constexpr qsizetype kMaxHandOverBytes = 64 * 1024;

enum class Delivery { Taken, NoListener, Dropped, Unanswered };

// The first copy's side: runs on the thread's event loop and never waits for a peer.
class InstanceListener {
public:
    using LineHandler = std::function<void(const QByteArray& line)>;

    // A peer that sends no whole line within `answerTime` is dropped (Linux).
    static std::unique_ptr<InstanceListener> make(std::chrono::milliseconds answerTime,
                                                  LineHandler onLine);
    virtual ~InstanceListener() = default;

    // Only while holding the guard's lock: whatever an earlier copy left in `folder` is stale.
    virtual Status listen(const std::filesystem::path& folder) = 0;
};

// The later copy's side: blocks until the first copy answers, drops the connection, or the
// deadline passes.
Delivery deliverLine(const std::filesystem::path& folder, const QByteArray& line,
                     const QDeadlineTimer& deadline);

} // namespace tiko::host
