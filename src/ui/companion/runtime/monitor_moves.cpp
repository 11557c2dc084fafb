/*
 * Decides when the character changes display and either acts the move out through a
 * MonitorTransition or places it there directly. enforce() and follow() pick a target and pass it
 * to moveToDisplay(), while roam() starts a transition along a link by itself. The transition
 * moves the character through the Character adapter, and the hooks tell the owner which display
 * has become current.
 */
#include "monitor_moves.h"

namespace tiko::ui {

// The moves act on the character through its movement and its player, at normal priority.
class MonitorMoves::Character final : public TransitionCharacter {
public:
    Character(MovementController& movement, const Boundaries& boundaries, AnimationPlayer& player)
        : movement_(movement)
        , boundaries_(boundaries)
        , player_(player) {}

    Point position() const override { return movement_.getSnapshot().position; }
    Size size() const override { return boundaries_.companionSize(); }
    void walkTo(double x, std::function<void()> ended) override {
        // The outcome is dropped: the transition hears that the walk ended, not whether it
        // arrived.
        movement_.walkTo(x, [ended = std::move(ended)](WalkOutcome) { ended(); });
    }
    void stopWalking() override { movement_.stop(); }
    void play(const std::string& clip) override {
        PlayOptions options;
        options.priority = NORMAL;
        player_.play(clip, options);
    }
    void placeFalling(Point at) override { movement_.setPosition(at, MovementMode::Falling); }
    bool isGrounded() const override {
        const MovementSnapshot& s = movement_.getSnapshot();
        // Both conditions are needed, so a snapshot still marked grounded while in Falling mode
        // does not count as landed.
        return s.grounded && s.mode != MovementMode::Falling;
    }
    void rest() override {
        PlayOptions options;
        options.priority = AMBIENT;
        options.force = true;
        player_.play("idle", options);
    }

private:
    MovementController& movement_;
    const Boundaries& boundaries_;
    AnimationPlayer& player_;
};

MonitorMoves::MonitorMoves(const DisplayManager& displays, MovementController& movement,
                           const Boundaries& boundaries, AnimationPlayer& player,
                           RandomSource& random, PageLogSink& sink, Hooks hooks)
    : displays_(displays)
    , log_("DISPLAY", sink)
    , hooks_(std::move(hooks))
    , character_(std::make_unique<Character>(movement, boundaries, player))
    , sink_(sink)
    , tracker_([this](Point p) { return displays_.displayContaining(p); }, sink)
    , roamer_(random) {
    // Builds the first transition_, which transitionActive(), advance() and cancel() dereference
    // without a check.
    rebuild();
}

// Defined here because the unique_ptr to Character needs the complete type, which the header only
// declares.
MonitorMoves::~MonitorMoves() = default;

bool MonitorMoves::configure(const Config& config) {
    const bool changed =
        config.mode != config_.mode || config.specificDisplayId != config_.specificDisplayId;
    // A new mode discards what the tracker and the roamer gathered; a new display id under the
    // same mode keeps it. The comparison must come before config_ is overwritten.
    if (config.mode != config_.mode) {
        tracker_.reset();
        roamer_.reset();
    }
    config_ = config;
    return changed;
}

void MonitorMoves::rebuild() {
    if (transition_) {
        // The old move is cancelled before topology_, which it was built with, is replaced.
        transition_->cancel();
    }
    topology_ = DisplayTopology(displays_.all());
    transition_ = std::make_unique<MonitorTransition>(
        topology_, [this](const std::string& id) { return displays_.byId(id); }, *character_,
        sink_);
}

void MonitorMoves::enforce(bool actOut) {
    const DisplayInfo* target =
        pinnedDisplay(config_.mode, config_.specificDisplayId, displays_.all());
    if (target && target->id != hooks_.current().id) {
        moveToDisplay(*target, actOut);
    }
}

void MonitorMoves::moveToDisplay(const DisplayInfo& target, bool actOut) {
    // A move under way is left to end, and this request is dropped rather than queued.
    if (transitionActive()) {
        return;
    }
    if (actOut && config_.allowTransitions && !config_.remindersOnly) {
        for (const DisplayLink& link : topology_.linksFrom(hooks_.current().id)) {
            // Acting out needs a link whose displays touch. If begin() refuses, the loop stops and
            // the character is moved directly below.
            if (link.to == target.id && link.touching) {
                hooks_.interruptBehavior();
                if (begin(link.direction)) {
                    return;
                }
                break;
            }
        }
    }
    // The display is entered first because placeSafely() works on the current one.
    hooks_.enter(target, true);
    hooks_.placeSafely();
    log_.info("Moved directly to \"" + target.name + "\"");
}

void MonitorMoves::follow(double dt, std::optional<Point> cursor) {
    if (config_.mode != DisplayMode::FollowMe) {
        return;
    }
    if (const auto id = tracker_.update(dt, cursor, hooks_.current().id)) {
        if (const DisplayInfo* target = displays_.byId(*id)) {
            // Acting out is requested here, but moveToDisplay() still refuses it when transitions
            // are off or in reminders-only.
            moveToDisplay(*target, true);
        }
    }
}

void MonitorMoves::roam(double dt, bool standing) {
    if (config_.mode != DisplayMode::Roam || !config_.allowTransitions ||
        displays_.all().size() < 2) {
        return;
    }
    if (const auto link = roamer_.update(dt, standing, topology_.linksFrom(hooks_.current().id))) {
        hooks_.interruptBehavior();
        // Unlike moveToDisplay(), a refused transition has no direct fallback, so the character
        // stays where it is.
        begin(link->direction);
    }
}

bool MonitorMoves::begin(LinkDirection direction) {
    return transition_->begin(
        hooks_.current().id, direction,
        {[this](const DisplayInfo& display) { hooks_.enter(display, false); }, nullptr});
}

} // namespace tiko::ui
