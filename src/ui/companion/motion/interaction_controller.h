#pragma once

#include "base/clock.h"
#include "click_through_target.h"
#include "cursor_tracker.h"
#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/logger/page_logger.h"

#include <deque>
#include <functional>
#include <optional>

namespace tiko::ui {

struct InteractionConfig {
    bool enabled = true;
    bool reactToClick = true;
    bool reactToDoubleClick = true;
    bool draggable = true;
    bool trackCursor = true;
    double proximityRadius = 220; // px
    int doubleClickMs = 300;
};

// What the pointer does to the character, raised to the runtime. Any may be left empty.
struct InteractionEvents {
    std::function<void()> onClick;
    std::function<void()> onDoubleClick;
    std::function<void()> onRightClick;
    std::function<void()> onDragStart;
    std::function<void(Point topLeft)> onDrag;
    std::function<void()> onDragEnd;
    std::function<void(bool near, std::optional<Point> cursor)> onProximityChange;
    std::function<void(Point cursor)> onCursorMoved;
    std::function<void()> onHoverLinger;
    std::function<void()> onPet;
    std::function<void()> onPokeBurst;
};

// What the controller needs from the runtime.
struct InteractionHost {
    CursorSource& cursor;                  // physical pixels
    std::function<Point(Point)> toLogical; // physical -> logical (the display list)
    std::function<Rect()> hitbox;          // the character's hitbox on screen, logical
    ClickThroughTarget& window;
    TimerService& timers;
    const Clock& clock;
    PageLogSink& sink;
};

// Pointer handling for the character: the hit test that switches click-through, hover,
// petting, clicks, double clicks, poke bursts, right click, and dragging.
class InteractionController {
public:
    static constexpr std::int64_t kHoverMs = 1500;
    static constexpr std::int64_t kBurstWindowMs = 1800; // pokes and petting reversals
    static constexpr int kBurstClicks = 3;
    static constexpr int kPetReversals = 3;
    static constexpr double kPetStepPx = 3;

    InteractionController(InteractionHost host, InteractionConfig config, InteractionEvents events);
    ~InteractionController();
    InteractionController(const InteractionController&) = delete;
    InteractionController& operator=(const InteractionController&) = delete;

    void start();
    void stop();
    void setConfig(const InteractionConfig& config);
    const InteractionConfig& config() const { return config_; }
    bool isDragging() const { return dragging_; }
    std::optional<Point> cursorPosition() const { return lastCursor_; }
    CursorMode trackerMode() const { return tracker_.mode(); }

    // The character leaves the pointer's reach (it steps off the screen): clicks pass through.
    void passClicksThrough() { applyClickThrough(true); }

    // Button 0 left, 2 right; the screen point in logical desktop pixels.
    void handlePointerDown(int button, Point screen, Point characterPosition);
    void handlePointerUp(bool moved);
    // Each cursor point (the tracker calls this; logical pixels).
    void updateCursor(Point cursor);

private:
    void applyClickThrough(bool passThrough);
    void clearHover();
    void clearPetting();
    void cancelPendingClick();
    void registerClick();
    void trackPetting(Point cursor);

    InteractionHost host_;
    InteractionConfig config_;
    InteractionEvents events_;
    PageLogger log_;
    CursorTracker tracker_;
    std::optional<bool> clickThrough_;
    bool over_ = false;
    bool near_ = false;
    bool dragging_ = false;
    Point dragOffset_;
    std::optional<Point> lastCursor_;
    std::optional<std::int64_t> lastClickMs_;
    TimerService::TimerId pendingClick_ = 0;
    TimerService::TimerId hoverTimer_ = 0;
    std::optional<double> petLastX_;
    int petDirection_ = 0;
    std::deque<std::int64_t> petReversals_;
    std::deque<std::int64_t> recentClicks_;
};

} // namespace tiko::ui
