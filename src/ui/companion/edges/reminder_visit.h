#pragma once

#include "ui/companion/layout/entrance.h"
#include "ui/shared/displays/desktop_geometry.h"

#include <optional>

namespace tiko::ui {

enum class VisitStage { Hidden, Peek, Enter, Present, Exit, Hide };

const char* toString(VisitStage stage);

// A character that is otherwise hidden comes in from a screen edge to make an announcement:
// it peeks in, steps inside the edge, stays until told to leave and slips out again.
class ReminderVisit {
public:
    void start(EdgeSide side);
    // Stands inside the edge at once (an announcement already under way).
    void present(EdgeSide side);
    // Ignored while hidden or already leaving.
    void leave();
    void reset();
    // Advances by dt seconds; true when the stage changed.
    bool update(double dt);

    VisitStage stage() const { return stage_; }
    EdgeSide side() const { return side_; }
    bool facesOutward() const { return stage_ == VisitStage::Exit || stage_ == VisitStage::Hide; }
    // None while hidden; the sprite is clipped to its box otherwise.
    std::optional<Entrance> entrance() const;
    Point position(const Rect& bounds, Size size) const;

private:
    void moveTo(VisitStage stage);

    VisitStage stage_ = VisitStage::Hidden;
    double elapsed_ = 0;
    EdgeSide side_ = EdgeSide::Left;
};

} // namespace tiko::ui
