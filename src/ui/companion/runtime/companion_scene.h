#pragma once

#include "ui/companion/layout/companion_layout.h"
#include "ui/companion/layout/entrance.h"
#include "ui/shared/displays/desktop_geometry.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tiko::ui {

// One character as the view draws it, in window coordinates (logical pixels).
struct CharacterScene {
    std::string frameUrl;     // the frame on screen ("" draws nothing)
    Point topLeft;            // the character box's top-left inside the window
    double renderScale = 1;   // manifest frame size times this is the box size
    std::string direction;    // "left" or "right": where the character faces
    std::string sourceFacing; // where the frames face as drawn ("left" or "right")
    // While it slides through a screen edge: drawn shifted and tilted, clipped to its box.
    std::optional<Entrance> entrance;
    double opacity = 1; // a visiting partner fades in and out
    friend bool operator==(const CharacterScene&, const CharacterScene&) = default;
};

// The speech bubble: plain text (never markup) and where to draw it.
struct BubbleScene {
    std::string text;
    BubbleGeometry geometry;
};

// Everything the overlay view draws for one frame. The runtime publishes a new scene only when
// something visible changed; `revision` grows with each one.
struct CompanionScene {
    std::uint64_t revision = 0;
    Size windowSize;
    std::optional<CharacterScene> main;
    std::optional<CharacterScene> partner;
    std::optional<BubbleScene> bubble;
    // The main character's hitbox in window coordinates, outlined when debugging is on.
    std::optional<Rect> debugHitbox;
};

} // namespace tiko::ui
