#pragma once

#include "ui/companion/animation/animation_player.h"
#include "ui/companion/monitors/active_monitor_tracker.h"
#include "ui/companion/monitors/display_mode.h"
#include "ui/companion/monitors/display_topology.h"
#include "ui/companion/monitors/monitor_transition.h"
#include "ui/companion/monitors/roam_chooser.h"
#include "ui/companion/monitors/transition_character.h"
#include "ui/companion/motion/movement_controller.h"
#include "ui/shared/displays/display_manager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tiko::ui {

// Which display the character lives on and how it gets to another: the display mode's pinned
// display, following the user's cursor, roaming, and the walk-look-jump across a shared edge.
class MonitorMoves {
public:
    struct Hooks {
        std::function<const DisplayInfo&()> current;
        // Makes the display the current one; `revalidate` false while the character jumps onto
        // it from the display it leaves.
        std::function<void(const DisplayInfo&, bool revalidate)> enter;
        std::function<void()> interruptBehavior;
        // Puts the character on the ground in the middle of the current display.
        std::function<void()> placeSafely;
    };
    struct Config {
        DisplayMode mode = DisplayMode::Primary;
        std::optional<std::string> specificDisplayId;
        bool allowTransitions = true;
        // Hidden at the edges until something is to be presented: moves are never acted out.
        bool remindersOnly = false;
        friend bool operator==(const Config&, const Config&) = default;
    };

    MonitorMoves(const DisplayManager& displays, MovementController& movement,
                 const Boundaries& boundaries, AnimationPlayer& player, RandomSource& random,
                 PageLogSink& sink, Hooks hooks);
    ~MonitorMoves();
    MonitorMoves(const MonitorMoves&) = delete;
    MonitorMoves& operator=(const MonitorMoves&) = delete;

    // True when the mode or the chosen display changed.
    bool configure(const Config& config);
    const Config& config() const { return config_; }

    // The display list changed: links are made anew and a move under way ends where it is.
    void rebuild();

    bool transitionActive() const { return transition_->isActive(); }
    const MonitorTransition& transition() const { return *transition_; }
    const DisplayTopology& topology() const { return topology_; }
    void advance(double dt) { transition_->update(dt); }
    void cancel() { transition_->cancel(); }

    // Moves the character to the display the mode pins it to, when it is elsewhere; acted out
    // over a shared edge only with `actOut`.
    void enforce(bool actOut);
    void moveToDisplay(const DisplayInfo& target, bool actOut);
    // Follow-me: a frame with the cursor where it is now.
    void follow(double dt, std::optional<Point> cursor);
    // Whether the cursor rests on another display than the character's, in follow-me.
    bool awaitingUser() const { return tracker_.waiting(); }
    // Roam: a frame of the character's own behaviour.
    void roam(double dt, bool standing);

private:
    class Character;

    bool begin(LinkDirection direction);

    const DisplayManager& displays_;
    PageLogger log_;
    Hooks hooks_;
    Config config_;
    std::unique_ptr<Character> character_;
    PageLogSink& sink_;
    DisplayTopology topology_;
    std::unique_ptr<MonitorTransition> transition_;
    ActiveMonitorTracker tracker_;
    RoamChooser roamer_;
};

} // namespace tiko::ui
