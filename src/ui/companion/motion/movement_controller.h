#pragma once

#include "boundaries.h"
#include "movement_mode.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>
#include <map>
#include <optional>

namespace tiko::ui {

enum class Direction { Left, Right };

const char* toString(Direction direction);
const char* toString(MovementMode mode);

struct MovementConfig {
    double walkSpeed = 70;          // px/s
    std::optional<double> runSpeed; // px/s; the walking speed when absent
    double gravity = 2400;          // px/s²
    double maxFallSpeed = 2000;     // px/s
};

struct MovementSnapshot {
    Point position;
    Direction direction = Direction::Right;
    MovementMode mode = MovementMode::Idle;
    bool grounded = false; // within 1 px of the ground line
    friend bool operator==(const MovementSnapshot&, const MovementSnapshot&) = default;
};

// Where the character is: walking at constant speed to a target, falling straight down under
// gravity (no bounce, no drift), or held by the pointer. Logical pixels, top-left corner.
class MovementController {
public:
    using Listener = std::function<void(const MovementSnapshot&)>;
    using WalkCallback = std::function<void(WalkOutcome)>;

    MovementController(Boundaries& boundaries, MovementConfig config, Point start,
                       PageLogSink& sink);

    const MovementSnapshot& getSnapshot() const { return snapshot_; }
    // Returns the function that removes the listener.
    std::function<void()> subscribe(Listener listener);

    void setConfig(const MovementConfig& config) { config_ = config; }
    const MovementConfig& config() const { return config_; }
    double getRunSpeed() const { return config_.runSpeed.value_or(config_.walkSpeed); }
    double velocityY() const { return velocityY_; }
    std::optional<double> targetX() const { return targetX_; }

    // Walks to round(x) clamped to the walkable range; a walk in progress is cancelled first.
    void walkTo(double x, WalkCallback done = {});
    void faceToward(double x);
    void stop();
    // Clamped into the bounds; without a mode the current one stays. Cancels any walk.
    void setPosition(Point p, std::optional<MovementMode> mode = std::nullopt);
    // Brings a position outside the work area back in, with a warning.
    void revalidate();
    void update(double dt);
    void hold();
    void release();
    void onBoundsChanged(Rect bounds);

private:
    WalkCallback dropWalk();
    void publish();

    Boundaries& boundaries_;
    MovementConfig config_;
    PageLogger log_;
    Point position_;
    double velocityY_ = 0;
    Direction direction_ = Direction::Right;
    MovementMode mode_ = MovementMode::Idle;
    std::optional<double> targetX_;
    WalkCallback walkDone_;
    MovementSnapshot snapshot_;
    std::map<int, Listener> listeners_;
    int nextListener_ = 0;
};

} // namespace tiko::ui
