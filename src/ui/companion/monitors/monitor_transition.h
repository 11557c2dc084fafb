#pragma once

#include "ui/companion/monitors/display_topology.h"
#include "ui/companion/monitors/transition_character.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tiko::ui {

enum class TransitionStage {
    Idle,
    ApproachingEdge,
    Looking,
    Jumping,
    Falling,
    Landing,
    Recovering
};

const char* toString(TransitionStage stage);

struct TransitionCallbacks {
    // The character is about to appear on the destination: make it the current display.
    std::function<void(const DisplayInfo&)> onEnterDisplay;
    std::function<void()> onComplete;
};

// The character moving to the next display in a direction: it walks to the shared edge, looks,
// jumps, comes down on the destination and recovers. Driven by the frame step.
class MonitorTransition {
public:
    static constexpr double kLookSeconds = 0.45;
    static constexpr double kRecoverSeconds = 0.35;

    // The displays as they are now; a link may still lead to one that has just gone.
    using DisplayLookup = std::function<const DisplayInfo*(const std::string& id)>;

    MonitorTransition(const DisplayTopology& topology, DisplayLookup displays,
                      TransitionCharacter& character, PageLogSink& sink);

    // False when a move is already running, there is no display that way, or it is gone.
    bool begin(const std::string& fromId, LinkDirection direction, TransitionCallbacks callbacks);
    void update(double dt);
    // Stops at once and leaves the character where it is; onComplete is not called.
    void cancel();

    bool isActive() const { return stage_ != TransitionStage::Idle; }
    TransitionStage currentStage() const { return stage_; }
    // The link being crossed while a move runs.
    const std::optional<DisplayLink>& link() const { return link_; }

private:
    void moveTo(TransitionStage stage);
    void jump();
    void land();
    void finish();

    const DisplayTopology& topology_;
    DisplayLookup displays_;
    TransitionCharacter& character_;
    PageLogger log_;
    TransitionStage stage_ = TransitionStage::Idle;
    double elapsed_ = 0;
    std::optional<DisplayLink> link_;
    DisplayInfo from_;
    DisplayInfo to_;
    TransitionCallbacks callbacks_;
    // Set when the walk to the edge ends. Each walk gets its own flag, so the end of a walk of a
    // cancelled move (or one reported after this object is gone) reaches nothing.
    std::shared_ptr<bool> walkEnded_;
};

} // namespace tiko::ui
