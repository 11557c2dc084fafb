#pragma once

#include "base/clock.h"
#include "runtime_ports.h"
#include "ui/shared/logger/page_logger.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace tiko::ui {

// The page's one frame loop. It runs on the display's frame callback, hands its listeners the
// elapsed seconds (at most 0.1 s per frame, accumulated up to the minimum frame time of the
// rate cap) and stops entirely while paused or without listeners.
//
// A listener that knows nothing on screen can change for a while (the character stands and
// its clip shows the same frame) may let the loop rest: the next frame then comes when that
// time is up, and its step covers the whole rest. Anything from outside that could change the
// picture sooner (pointer input, settings, an event) calls wake.
class TickLoop {
public:
    using Listener = std::function<void(double seconds)>;
    using ListenerId = std::uint64_t;

    static constexpr double kMaxStepSeconds = 0.1;
    static constexpr std::int64_t kStallMs = 900;
    // The longest rest, so that timers the frames drive (pauses, poses) stay this precise.
    static constexpr double kMaxRestSeconds = 0.25;

    TickLoop(FrameRequester& frames, const Clock& clock, PageLogSink& sink);
    ~TickLoop();
    TickLoop(const TickLoop&) = delete;
    TickLoop& operator=(const TickLoop&) = delete;

    // The first listener starts the loop; removing the last one stops it.
    ListenerId subscribe(Listener listener);
    void unsubscribe(ListenerId id);

    // Clamped to 1..240; no cap at 240, else a minimum frame time of 0.9 / fps.
    void setMaxFps(double fps);
    double minFrameSeconds() const { return minFrameSeconds_; }
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    bool running() const { return running_; }

    // From a listener during a frame: it needs no frame for `seconds` (at most
    // kMaxRestSeconds). The loop rests only when every listener of the frame asked, for the
    // shortest of their wishes.
    void restFor(double seconds);
    // Ends a rest at once: the next display refresh brings a frame.
    void wake();
    bool resting() const { return restSeconds_ > 0; }

private:
    void start();
    void stop();
    void onFrame();

    FrameRequester& frames_;
    const Clock& clock_;
    PageLogger log_;
    std::map<ListenerId, Listener> listeners_;
    ListenerId nextId_ = 1;
    bool running_ = false;
    bool paused_ = false;
    std::int64_t lastFrameMs_ = 0;
    double accumulated_ = 0;
    double minFrameSeconds_ = 0.9 / 60;
    bool inFrame_ = false;
    std::optional<double> restWish_;
    std::size_t restVotes_ = 0;
    double restSeconds_ = 0; // the rest the pending request waits out
    // The rest granted with the pending request: the next step covers it even when a wake
    // cuts the wait short, so time passed while resting is never lost.
    double grantedRest_ = 0;
};

} // namespace tiko::ui
