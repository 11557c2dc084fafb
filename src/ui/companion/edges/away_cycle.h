#pragma once

#include "ui/companion/edges/edge_geometry.h"
#include "ui/companion/layout/entrance.h"
#include "ui/shared/displays/desktop_geometry.h"

#include <optional>
#include <set>
#include <string>

namespace tiko::ui {

enum class AwayStage {
    Visible,
    Approach, // walking to the inner point of the side it leaves through
    Exit,     // stepping from the inner point onto the edge
    Hide,     // slipping out of view
    Away,
    Peek,
    Enter,
};

const char* toString(AwayStage stage);

struct AwayConfig {
    bool enabled = false; // leave on its own every visitSeconds
    double visitSeconds = 180;
    double awaySeconds = 600;
};

// The character stepping out through a side of the work area and coming back through it: on a
// timer, on demand, or for as long as something holds it away.
class AwayCycle {
public:
    static constexpr double kDefaultWalkSpeed = 120; // px/s

    // Disabling brings an away character back unless a manual step-out or a hold keeps it.
    void setConfig(const AwayConfig& config);
    // The pace of the walk to the edge; ignored unless > 0.
    void setWalkSpeed(double pxPerSecond);

    // Leaves now from x, for `seconds` (at least 1; the configured away time when absent).
    // Already leaving or away, only the away time changes.
    void stepOutNow(double x, const Rect& bounds, Size size,
                    std::optional<double> seconds = std::nullopt);
    // Keeps the character away while any reason is held; leaves now if it is on screen.
    void holdAway(const std::string& reason, double x, const Rect& bounds, Size size);
    // Comes back once no reason is held and no manual away time is still running.
    void releaseAway(const std::string& reason);
    // Comes back at once (peek, enter); a character still walking to the edge stops leaving.
    void returnNow();
    void reset();

    // Advances by dt seconds; true when the stage changed. x is where the character stands;
    // a timed step-out waits while leaving is not allowed.
    bool update(double dt, double x, const Rect& bounds, Size size, bool leavingAllowed);

    AwayStage stage() const { return stage_; }
    EdgeSide side() const { return side_; }
    bool isAway() const { return stage_ == AwayStage::Away; }
    // On the way out: walking to the edge, stepping onto it or slipping out of view.
    bool isLeaving() const;
    // On the way out or back in.
    bool isTransitioning() const;
    bool facesOutward() const { return isLeaving(); }
    // None while visible, walking to the edge or away; the sprite is clipped otherwise.
    std::optional<Entrance> entrance() const;
    Point position(const Rect& bounds, Size size) const;

private:
    void beginExit(double x, const EdgeGeometry& geometry);
    void moveTo(AwayStage stage);
    // Walks toward the inner point; the time left over once there, none while still walking.
    std::optional<double> approach(double dt, const EdgeGeometry& geometry);
    double awayLimit() const;

    AwayConfig config_;
    double walkSpeed_ = kDefaultWalkSpeed;
    AwayStage stage_ = AwayStage::Visible;
    double elapsed_ = 0;
    EdgeSide side_ = EdgeSide::Left;
    double approachX_ = 0;
    std::optional<double> manualAwaySeconds_;
    std::set<std::string> holds_;
};

} // namespace tiko::ui
