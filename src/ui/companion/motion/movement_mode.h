#pragma once

namespace tiko::ui {

// What the character's movement is doing, shared by the movement itself and the behaviour
// that drives it.
enum class MovementMode { Idle, Walking, Falling, Held };
// How a walk ended: reached its target, or was replaced, stopped or overridden by a placement.
enum class WalkOutcome { Arrived, Cancelled };

} // namespace tiko::ui
