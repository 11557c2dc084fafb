#pragma once

#include "ui/shared/displays/desktop_geometry.h"

#include <functional>
#include <string>

namespace tiko::ui {

// What a move between displays does to the character. The runtime implements it over its
// movement and animation player.
class TransitionCharacter {
public:
    virtual ~TransitionCharacter() = default;

    virtual Point position() const = 0;
    virtual Size size() const = 0;
    // Walks along the ground of the current display; `ended` runs once when the walk ends,
    // whether it arrived or was stopped.
    virtual void walkTo(double x, std::function<void()> ended) = 0;
    virtual void stopWalking() = 0;
    // One of the move's clips, at normal priority.
    virtual void play(const std::string& clip) = 0;
    // Puts the character at a point of the current display, falling from there.
    virtual void placeFalling(Point at) = 0;
    virtual bool isGrounded() const = 0;
    // Back to the idle clip, at ambient priority, restarted.
    virtual void rest() = 0;
};

} // namespace tiko::ui
