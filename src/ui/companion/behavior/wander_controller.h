#pragma once

#include "ui/companion/behavior/animation_port.h"
#include "ui/companion/behavior/intensity.h"
#include "ui/companion/behavior/movement_port.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/logger/page_logger.h"

#include <cstdint>
#include <memory>

namespace tiko::ui {

// Walks the character to random spots of the ground line, with pauses between walks.
class WanderController {
public:
    WanderController(MovementPort& movement, AnimationPort& animation, RandomSource& random,
                     PageLogSink& sink, BehaviorTiming timing = {});
    WanderController(const WanderController&) = delete;
    WanderController& operator=(const WanderController&) = delete;

    void update(double dt);
    // Stops a walk in progress where it is and starts a new pause.
    void interrupt();

    bool isWalking() const { return walking_; }
    double pauseRemaining() const { return pauseRemaining_; }

private:
    double drawPause();
    void startWalk();
    void onWalkEnd(std::uint64_t walk, WalkOutcome end);

    MovementPort* movement_;
    AnimationPort* animation_;
    RandomSource* random_;
    PageLogger log_;
    BehaviorTiming timing_;
    bool walking_ = false;
    double pauseRemaining_;
    std::uint64_t walkSerial_ = 0;
    // Walk callbacks hold a weak reference, so a late one after destruction does nothing.
    std::shared_ptr<WanderController*> self_;
};

} // namespace tiko::ui
