#pragma once

#include <functional>
#include <utility>

namespace tiko::ui::sheets {

// Thrown by StopCheck::poll when the slicing is to be given up; the slicer catches it.
struct SlicingStopped {};

// Asked between passes and every few scan lines of the long loops, so that a cancelled slice
// of a large sheet ends quickly. Without a function it never stops.
class StopCheck {
public:
    StopCheck() = default;
    explicit StopCheck(std::function<bool()> shouldStop)
        : shouldStop_(std::move(shouldStop)) {}

    void poll() const {
        if (shouldStop_ && shouldStop_()) {
            throw SlicingStopped{};
        }
    }

private:
    std::function<bool()> shouldStop_;
};

// Scan lines handled between two polls inside the per-pixel loops.
inline constexpr int kLinesPerPoll = 16;

} // namespace tiko::ui::sheets
