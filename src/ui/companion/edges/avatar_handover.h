#pragma once

#include "ui/companion/layout/entrance.h"
#include "ui/shared/displays/desktop_geometry.h"
#include "ui/shared/logger/page_logger.h"

#include <optional>

namespace tiko::ui {

enum class HandoverStage {
    Idle,
    Clearing,  // the character walks off the nearer edge
    Swapping,  // waiting for the visiting avatar to load
    Peeking,   // the visitor leans in
    Arriving,  // and walks inside the edge
    Present,   // the announcement is performed
    Departing, // the visitor walks off again
    Restoring, // waiting for the character's own avatar
    Returning, // the character walks back to where it stood
};

const char* toString(HandoverStage stage);

// Another avatar presents an announcement: the character walks off through the nearer side of
// the work area, the visitor comes in through it, and afterwards the reverse. Avatar swaps are
// asynchronous; whoever swaps reports back through avatarReady().
class AvatarHandover {
public:
    static constexpr double kDefaultSpeed = 120;    // px/s
    static constexpr double kAvatarWaitSeconds = 6; // then it goes on with whatever is loaded

    explicit AvatarHandover(PageLogSink& sink);

    // The walking speed the stages' paces are based on; ignored unless > 0.
    void setSpeed(double pxPerSecond);
    void start(double anchorX, const Rect& bounds, Size size);
    // Ends the presentation: the visitor walks off (or, still loading, is never shown).
    void leave();
    // Only acts while waiting for an avatar.
    void avatarReady();
    void reset();
    // Advances by dt seconds; true when the stage changed.
    bool update(double dt, const Rect& bounds, Size size);

    HandoverStage stage() const { return stage_; }
    EdgeSide side() const { return side_; }
    bool isActive() const { return stage_ != HandoverStage::Idle; }
    bool isPresenting() const { return stage_ == HandoverStage::Present; }
    // Where the character is drawn: on the screen even while it walks beyond the edge.
    Point position() const { return displayed_; }
    // The part beyond the edge slides out of the clipped box; none while idle.
    std::optional<Entrance> entrance() const;
    bool facesOutward() const;

private:
    void moveTo(HandoverStage stage);
    // Moves toward x at the stage's pace; true on arrival.
    bool travel(double x, double factor, double dt);
    void waitForAvatar(HandoverStage next, const char* tooLong);

    PageLogger log_;
    double speed_ = kDefaultSpeed;
    HandoverStage stage_ = HandoverStage::Idle;
    EdgeSide side_ = EdgeSide::Left;
    double anchorX_ = 0;
    double virtualX_ = 0; // may lie beyond the edge
    Point displayed_;
    double spriteWidth_ = 1;
    double elapsed_ = 0;
};

} // namespace tiko::ui
