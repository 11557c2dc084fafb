/*
 * Runs the companion: it wires the controllers together, loads the saved settings, position and
 * schedules, and then advances the character frame by frame. Until settingsReady_ is set, frames
 * and presses are ignored and the scene holds no character. In a frame one owner moves the
 * character: the away cycle, a handover, an announcement, a move between displays, or its own
 * behaviour. The result becomes a window position, a hitbox and a scene that goes to listeners
 * when it differs from the last. The frame loop rests while nothing changes, so input and settings
 * changes wake it. Callbacks that can outlive the runtime hold a lifetime token, which dispose()
 * ends.
 */
#include "companion_runtime.h"

#include "companion_size.h"
#include "host/events/event_names.h"
#include "runtime_wire.h"
#include "scene_snapshot.h"
#include "ui/companion/behavior/intensity.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/page/page_surface.h"
#include "ui/shared/update/update_at_start.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {

// Only the manifest is moved out of the avatar here; its clips and id are still read by other
// initialisers. Many members keep references or callbacks into this object and into one another,
// so the order in which the members are declared decides what is already built when another one
// receives it.
CompanionRuntime::CompanionRuntime(const RuntimePorts& ports, PreparedAvatar avatar,
                                   AnimationPlayer player, std::unique_ptr<DisplayManager> displays,
                                   DisplayInfo start, Size companion, Point position,
                                   WindowFrame window)
    : ports_(ports)
    , log_("APP", ports.sink)
    , moveLog_("MOVE", ports.sink)
    , displays_(std::move(displays))
    , currentDisplay_(std::move(start))
    , manifest_(std::move(avatar.manifest))
    , companionSize_(companion)
    , boundaries_(currentDisplay_.workArea, companionSize_)
    , movement_(boundaries_,
                MovementConfig{manifest_.movement.walkSpeed, manifest_.movement.runSpeed, kGravity,
                               kMaxFallSpeed},
                position, ports.sink)
    , player_(std::move(player))
    , animation_(player_, avatar.clips, ports.sink)
    , movementPort_(movement_, boundaries_)
    , dragDrop_(movement_, player_)
    , idle_(ports.clock, ports.systemIdle)
    , behavior_(movementPort_, animation_, ports.random, ports.clock, ports.sink)
    , sleep_(idle_, behavior_, animation_, conditions_, ports.sink)
    , reactions_(behavior_, sleep_, idle_, movementPort_, animation_, ports.random, conditions_)
    , positioner_(
          ports.windowFrame,
          [this](Point logical) { return displays_->logicalToPhysical(logical); }, ports.sink)
    , interaction_(
          InteractionHost{ports.cursor,
                          [this](Point physical) { return displays_->physicalToLogical(physical); },
                          [this] { return hitbox(); }, ports.clickThrough, ports.timers,
                          ports.clock, ports.sink},
          InteractionConfig{}, interactionEvents())
    , watcher_(*displays_, ports.timers, ports.sink,
               [this](const std::vector<DisplayInfo>& list) { onDisplaysChanged(list); })
    , sound_(ports.sound, ports.sink)
    , directorTimers_(ports.timers, ports.tickLoop)
    , director_(reminderHooks(), sound_, directorTimers_, ports.clock, ports.steady, ports.zone,
                ports.sink)
    , avatars_(ports.avatars, ports.sink, avatar.id,
               [this](PreparedAvatar next) { return installAvatar(std::move(next)); })
    , stage_(movement_, player_, boundaries_, interaction_, animationSpeed_)
    , stepOut_(stage_)
    , holds_(stepOut_, stage_)
    , edgeVisit_(stage_,
                 [this] {
                     // isShowing() also accepts a fallback that stands in for the chosen avatar,
                     // so a choice that could not be loaded is not requested again here.
                     if (!avatars_.isShowing(chosenAvatarId_)) {
                         avatars_.swap(chosenAvatarId_, false);
                     }
                 })
    , handover_(
          stage_, avatars_, [this]() -> const std::string& { return chosenAvatarId_; }, ports.sink)
    , monitors_(*displays_, movement_, boundaries_, player_, ports.random, ports.sink,
                monitorHooks())
    , duo_(ports.avatars, ports.clock, ports.random, ports.sink, [this] { ports_.tickLoop.wake(); })
    , staging_(stagingContext_, stage_, edgeVisit_, handover_, avatars_, ports.random)
    , saved_(ports.database, ports.broadcaster, ports.bus, ports.timers, ports.clock, ports.sink)
    , fullscreen_(ports.commands, ports.timers, log_, [this] { onFullscreenChanged(); })
    , activityHost_(ports.commands)
    , activity_(activityPorts_, activityHost_, ports.timers, ports.clock, ports.zone, ports.sink)
    , chosenAvatarId_(avatar.id) {
    // These adapters answer other members' questions by asking the runtime. They are pointed at it
    // only now, so no member may rely on their answers while the initialiser list is still
    // running.
    conditions_.runtime = this;
    stagingContext_.runtime = this;
    activityPorts_.runtime = this;
    player_.play("idle", PlayOptions::forced(AMBIENT));
    behavior_.setAvailableSlots(player_.getAvailableNames());
    positioner_.prime(window);
    // applyFrame() does not run until the saved state has been dealt with, so the scene takes its
    // first window size from this layout, which has no bubble.
    layout_ = singleLayout(companionSize_, movement_.getSnapshot().position,
                           currentDisplay_.workArea, false);
    scene_.windowSize = layout_.windowSize;
    bubbleUnsubscribe_ =
        director_.subscribeBubble([this](const std::optional<std::string>&) { onBubbleChanged(); });
}

CompanionRuntime::~CompanionRuntime() {
    dispose();
}

// Builds the handlers passed to the interaction controller while the runtime is still being
// constructed; they capture the runtime and must not be called before construction ends. Most of
// them are wrapped at the end so that they also wake the frame loop.
InteractionEvents CompanionRuntime::interactionEvents() {
    InteractionEvents e;
    e.onClick = [this] { reactions_.handleUserClick(); };
    e.onDoubleClick = [this] { reactions_.react(Gesture::DoubleClick); };
    e.onHoverLinger = [this] { reactions_.react(Gesture::HoverLinger); };
    e.onPet = [this] { reactions_.react(Gesture::Pet); };
    e.onPokeBurst = [this] { reactions_.react(Gesture::PokeBurst); };
    e.onRightClick = [this] {
        // The reply may come after dispose(). The token is checked before log_ is touched, since
        // the runtime may be gone by then.
        const Lifetime::Token alive = lifetime_.guard();
        ports_.commands.invoke(pageCommand("open_settings"), HostCommands::Json::object(),
                               [this, alive](Result<HostCommands::Json> result) {
                                   if (!alive.expired() && !result) {
                                       log_.error("Could not open the settings window",
                                                  PageError{"Error", result.error()});
                                   }
                               });
    };
    // The interaction controller's drag start is the press itself, hence onPress(). The runtime's
    // own onDragStart() is called from pointerMove(), once the pointer has passed the click slop.
    e.onDragStart = [this] { onPress(); };
    e.onDrag = [this](Point topLeft) { dragDrop_.draggedTo(topLeft); };
    e.onDragEnd = [this] { onDragEnd(); };
    // Whatever the pointer does may change the picture: a resting frame loop comes back. The
    // cursor is reported on every poll, moved or not; it wakes the loop only when the
    // character turns toward it.
    e.onProximityChange = [this](bool near, std::optional<Point> cursor) {
        if (near && cursor) {
            const Direction facing = movement_.getSnapshot().direction;
            reactions_.lookAt(cursor->x);
            if (movement_.getSnapshot().direction != facing) {
                ports_.tickLoop.wake();
            }
        }
    };
    e.onCursorMoved = [this](Point cursor) {
        idle_.observeCursor({cursor.x, cursor.y});
        // The user working on another display is noticed by frames: keep them coming.
        if (monitors_.config().mode == DisplayMode::FollowMe &&
            !currentDisplay_.bounds.contains(cursor)) {
            ports_.tickLoop.wake();
        }
    };
    // Wraps a handler so that it runs first and the loop wakes afterwards. The right-click,
    // proximity and cursor handlers are left out: the first doesn't change the picture, and the
    // other two decide for themselves when a wake is needed.
    auto woken = [this](auto handler) {
        return [this, handler = std::move(handler)](auto&&... args) {
            handler(std::forward<decltype(args)>(args)...);
            ports_.tickLoop.wake();
        };
    };
    e.onClick = woken(std::move(e.onClick));
    e.onDoubleClick = woken(std::move(e.onDoubleClick));
    e.onHoverLinger = woken(std::move(e.onHoverLinger));
    e.onPet = woken(std::move(e.onPet));
    e.onPokeBurst = woken(std::move(e.onPokeBurst));
    e.onDragStart = woken(std::move(e.onDragStart));
    e.onDrag = woken(std::move(e.onDrag));
    e.onDragEnd = woken(std::move(e.onDragEnd));
    return e;
}

// The order of these values is the contract with ReminderHooks: busy check, preparation, arrival
// check, finish, and the notification for a hidden companion. When preparation returns false, the
// arrival check tells when the character is on stage.
ReminderHooks CompanionRuntime::reminderHooks() {
    return ReminderHooks{animation_,
                         [this] { return isBusy(); },
                         [this](const schedules::Announcement& a) { return prepareForReminder(a); },
                         [this] { return staging_.ready(); },
                         [this] { staging_.finish(); },
                         [this](const schedules::Announcement& a) { notifyHidden(a); }};
}

// An alarm due while the companion is hidden from the tray rings and shows as a notification.
void CompanionRuntime::notifyHidden(const schedules::Announcement& announcement) {
    const Lifetime::Token alive = lifetime_.guard();
    ports_.commands.invoke(pageCommand("show_notification"),
                           runtime_wire::notificationArgs(announcement),
                           [this, alive](Result<HostCommands::Json> result) {
                               if (!alive.expired() && !result) {
                                   log_.warn("Could not show the alarm as a notification",
                                             PageError{"Error", result.error()});
                               }
                           });
}

// Sleep and the character's current activity are ended before the staging looks for a way on
// stage, so neither competes with the entrance. The result is true when the performance can begin
// at once.
bool CompanionRuntime::prepareForReminder(const schedules::Announcement& announcement) {
    sleep_.wakeUp();
    idle_.markActive();
    behavior_.interrupt();
    return staging_.prepare(announcement);
}

// At the edge, the character counts as busy while it is peeking in, not while it is out of sight.
// In reminders-only mode with no visit running, the last condition is therefore false and a
// reminder may start.
bool CompanionRuntime::isBusy() const {
    return interaction_.isDragging() || movement_.getSnapshot().mode == MovementMode::Held ||
           handover_.active() || monitors_.transitionActive() || stepOut_.isMoving() ||
           (hiddenAtEdge() && !edgeVisit_.hidden());
}

// Tells where the character lives, not whether it can be seen: it stays true during a visit from
// the edge. Combine it with edgeVisit_.hidden() to learn whether anything is on screen, as
// isAvatarVisible() does.
bool CompanionRuntime::hiddenAtEdge() const {
    return roamMode_ == RoamMode::RemindersOnly || stepOut_.isAway();
}

// Wider than hiddenAtEdge(): it also covers the walk out and the walk back, when the character is
// still moving.
bool CompanionRuntime::isReminderVisitMode() const {
    return hiddenAtEdge() || stepOut_.isMoving();
}

bool CompanionRuntime::isAvatarVisible() const {
    return settingsReady_ && !(hiddenAtEdge() && edgeVisit_.hidden());
}

// Picks the one offset to draw the character with. The away cases come first, as they do in
// update(), so an edge visit or a step-out wins over a pose or a handover. With none of them
// active the character is drawn without an offset.
std::optional<Entrance> CompanionRuntime::entrance() const {
    if (hiddenAtEdge()) {
        return edgeVisit_.entrance();
    }
    if (stepOut_.isMoving()) {
        return stepOut_.entrance();
    }
    if (const auto side = behavior_.activeEdgeSide()) {
        return Entrance{outwardSign(*side) * kEdgePoseShift, 0};
    }
    if (handover_.active()) {
        return handover_.entrance();
    }
    return std::nullopt;
}

// The layout depends on whether there is a bubble, so the window and the scene are brought up to
// date at once instead of at the next frame. Before the saved state is loaded only the wake takes
// effect.
void CompanionRuntime::onBubbleChanged() {
    ports_.tickLoop.wake();
    if (settingsReady_) {
        applyFrame();
        publishScene();
    }
}

// A press holds the character; it becomes a drag only once the pointer moves past the click
// slop, and only a drag cuts short what the character is presenting or doing.
void CompanionRuntime::onPress() {
    pressDragged_ = false;
    idle_.markActive();
    sleep_.wakeUp();
    monitors_.cancel();
    behavior_.interrupt();
    dragDrop_.dragStarted();
}

// Called once per press, because pointerMove() checks pressDragged_, which is set here first. The
// announcement, the partner's visit and the handover are all ended so that none of them goes on
// steering a character the user is carrying.
void CompanionRuntime::onDragStart() {
    pressDragged_ = true;
    director_.cancelCurrent();
    cancelDuo("dragged");
    handover_.abort();
    if (const auto pose = behavior_.activePoseId()) {
        behavior_.snoozePose(*pose, kDragSnoozeMs);
    }
}

void CompanionRuntime::onDragEnd() {
    if (const auto pose = behavior_.activePoseId(); pose && pressDragged_) {
        behavior_.snoozePose(*pose, kDragSnoozeMs);
        behavior_.interrupt();
    }
    dragDrop_.dragEnded();
}

// Works once, and not after dispose(). The frame loop may already tick before the saved state is
// loaded; update() returns early until then.
void CompanionRuntime::start() {
    if (started_ || disposed_) {
        return;
    }
    started_ = true;
    tickId_ = ports_.tickLoop.subscribe([this](double seconds) { update(seconds); });
    watcher_.start();
    interaction_.start();
    loadTimer_ = ports_.timers.start(0, [this] {
        // Cleared before the work starts, because a timer that has fired must not be cancelled by
        // dispose(). Zero stands for no pending timer.
        loadTimer_ = 0;
        loadSavedState();
    });

    updateCheckTimer_ = ports_.timers.start(kUpdateCheckDelayMs, [this] {
        updateCheckTimer_ = 0;
        // Read when the timer fires, not when it is set, so the value from the settings loaded in
        // between counts.
        if (checkForUpdates_) {
            announceUpdateAtStart(ports_.commands, ports_.bus, log_, lifetime_.guard());
        }
    });

    traySubscription_ =
        ports_.bus.subscribe(events::kTray, [this](const host::EventBus::Payload& p) {
            const auto action = parseTrayAction(p);
            if (!action) {
                log_.warn("Unknown tray action received", nlohmann::json::parse(p.dump()));
                return;
            }
            handleTray(*action);
        });
    stepOutSubscription_ = ports_.bus.subscribe(
        events::kStepOut, [this](const host::EventBus::Payload&) { toggleStepOut(); });
    aiTestSubscription_ = ports_.bus.subscribe(
        events::kAiTest, [this](const host::EventBus::Payload&) { runAiTest(); });
    duoSubscription_ = ports_.bus.subscribe(
        events::kDuoInviteNow, [this](const host::EventBus::Payload&) { inviteDuo(); });
    activity_.start();
}

// May be called more than once; the destructor calls it too. The flag is set first, so a nested
// call returns at once and start() can't bring the runtime back.
void CompanionRuntime::dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    // Ended before anything is stopped, so a host reply that arrives during or after the teardown
    // finds its token expired.
    lifetime_.end();
    if (tickId_ != 0) {
        ports_.tickLoop.unsubscribe(tickId_);
        tickId_ = 0;
    }
    for (auto* timer : {&loadTimer_, &updateCheckTimer_}) {
        if (*timer != 0) {
            ports_.timers.cancel(*timer);
            *timer = 0;
        }
    }
    watcher_.stop();
    fullscreen_.setWatching(false);
    activity_.stop();
    // The cursor polling was begun by start(), so there is nothing to stop if that never ran.
    if (started_) {
        interaction_.stop();
    }
    director_.stop();
    if (bubbleUnsubscribe_) {
        bubbleUnsubscribe_();
        bubbleUnsubscribe_ = nullptr;
    }
    // The subscription belongs to the settings store that saved_ provides, so it is given up
    // before saved_ is disposed at the end.
    if (settingsUnsubscribe_) {
        settingsUnsubscribe_();
        settingsUnsubscribe_ = nullptr;
    }
    cancelDuo("teardown");
    for (auto* subscription :
         {&traySubscription_, &stepOutSubscription_, &aiTestSubscription_, &duoSubscription_}) {
        if (*subscription != 0) {
            ports_.bus.unsubscribe(*subscription);
            *subscription = 0;
        }
    }
    sound_.dispose();
    saved_.dispose();
}

// ---- saved state ------------------------------------------------------------------------

void CompanionRuntime::loadSavedState() {
    // A failure stops the remaining steps but doesn't undo those already done: settings that were
    // applied stay applied when the position or the schedules can't be read. The director is then
    // started without schedules, and the companion goes on.
    if (const Status s = loadSavedStateSteps(); !s) {
        log_.error("Could not load saved state; continuing with defaults",
                   PageError{"Error", s.error()});
        director_.startWithout();
    }
    // Opens the gate for frames and presses. It has to be set before publishScene(), because
    // isAvatarVisible() is false without it and the scene would go out with no character.
    settingsReady_ = true;
    updateFullscreenWatch();
    applyFrame();
    publishScene();
    notifySettings();
    ports_.tickLoop.wake();
}

// Runs the steps in a fixed order: settings first, then the resting position, then the schedules.
// The first failure is returned and skips the rest.
Status CompanionRuntime::loadSavedStateSteps() {
    if (Status opened = saved_.openSettings(); !opened) {
        return opened;
    }
    settings::SettingsStore& store = *saved_.settings();
    // The host always shows the companion at start, so a "hidden" stored by an earlier run
    // must not linger and keep features that follow the visibility switched off; a start with
    // "Launch minimized" hides it at once instead and leaves it to the tray.
    const settings::GeneralSettings& general = store.current().general;
    if (general.launchMinimized) {
        recordVisibility(false);
    } else if (!general.companionVisible) {
        recordVisibility(true);
    }
    // The visibility was corrected above, before this runtime subscribes, so the settings are
    // applied here once with the corrected value. Later changes arrive through the subscription.
    applySettings(store.current());
    settingsUnsubscribe_ =
        store.subscribe([this](const settings::AppSettings& s) { applySettings(s); });

    if (Status s = restorePosition(); !s) {
        return s;
    }
    // The settings just loaded act out no move: where the character rested counts first.
    positionSettled_ = true;
    monitors_.enforce(false);
    return saved_.adoptSchedules(director_);
}

void CompanionRuntime::applyVisibility(bool visible) {
    // Nothing to do when the state already matches, or when the host offers no way to change the
    // visibility.
    if (visible == shown_ || ports_.visibility == nullptr) {
        return;
    }
    if (const Status changed = ports_.visibility->setVisible(visible); !changed) {
        log_.error(visible ? "Could not show the companion" : "Could not hide the companion",
                   PageError{"Error", changed.error()});
        // shown_ keeps its old value after a failure, so the next applied settings try the change
        // again.
        return;
    }
    shown_ = visible;
    setResting(!visible);
}

void CompanionRuntime::setResting(bool resting) {
    // Shared by the settings path and the tray. The frame loop, the director, the full-screen
    // watch and the cursor polling have to switch together; a paused loop with polling left on
    // would keep working for a character nobody sees.
    resting_ = resting;
    ports_.tickLoop.setPaused(resting);
    // A full-screen hold keeps the director in its hidden state even when the companion itself is
    // shown again.
    director_.setHidden(resting || holds_.fullscreen());
    updateFullscreenWatch();
    // Nothing can be pointed at while hidden: stop polling the cursor too.
    if (resting) {
        interaction_.stop();
    } else {
        interaction_.start();
    }
}

void CompanionRuntime::recordVisibility(bool visible) {
    // Without an open settings store the change still holds for this run, but it isn't saved.
    if (!saved_.settings()) {
        return;
    }
    saved_.settings()->update(HostCommands::Json{{"general", {{"companionVisible", visible}}}});
}

// ---- settings ---------------------------------------------------------------------------

Size CompanionRuntime::companionSizeFor(const CharacterManifest& manifest) const {
    // The user's scale multiplies the avatar's own: a default scale of 0.5 with a multiplier of 2
    // gives 1.0.
    return companionSize(manifest, manifest.defaultScale * scaleMultiplier_);
}

// Starts from the manifest's speeds, so repeated calls don't compound. The animation speed affects
// running but not walking: walk 60 and run 120 with a speed multiplier of 1.5 and an animation
// speed of 2 give 90 and 360.
void CompanionRuntime::updateSpeeds() {
    MovementConfig config = movement_.config();
    config.walkSpeed = manifest_.movement.walkSpeed * speedMultiplier_;
    config.runSpeed = manifest_.movement.runSpeed * speedMultiplier_ * animationSpeed_;
    config.gravity = kGravity;
    config.maxFallSpeed = kMaxFallSpeed;
    movement_.setConfig(config);
}

// Runs in full on each settings change, whatever was changed. Steps that disturb the character,
// such as a new roam mode, size or avatar, therefore compare with the current value first.
void CompanionRuntime::applySettings(const settings::AppSettings& s) {
    ports_.tickLoop.wake();
    speedMultiplier_ = s.character.speedMultiplier;
    animationSpeed_ = s.character.animationSpeed;
    updateSpeeds();

    // Begins with the current configuration so that the fields not set here keep their values.
    InteractionConfig interaction = interaction_.config();
    interaction.enabled = s.behavior.mouseReactions;
    interaction.reactToClick = s.behavior.mouseReactions;
    interaction.reactToDoubleClick = s.behavior.mouseReactions;
    interaction.trackCursor = s.behavior.cursorTracking;
    interaction_.setConfig(interaction);

    // Comes before autonomous_ and the step-out configuration, since both read roamMode_. The
    // comparison matters because applyRoamMode() moves the character to a safe position, which an
    // unrelated setting must not cause.
    if (const RoamMode roam = parseRoamMode(s.behavior.roamMode); roam != roamMode_) {
        applyRoamMode(roam);
    }
    autonomous_ = s.character.autonomousBehavior && roamMode_ == RoamMode::Always;
    applyAiSettings(s);
    // The settings hold minutes and the controller counts seconds: 15 minutes become 900. In
    // reminders-only mode stepping out is switched off, as the character is already away.
    stepOut_.configure({s.behavior.stepOutEnabled && roamMode_ != RoamMode::RemindersOnly,
                        s.behavior.visitMinutes * 60.0, s.behavior.awayMinutes * 60.0});
    awayMinutes_ = s.behavior.awayMinutes;
    remindersOnActiveMonitor_ = s.display.remindersOnActiveMonitor;
    behavior_.setIntensity(parseIntensity(s.behavior.intensity));
    sleep_.setSleepEnabled(s.behavior.sleepWhenIdle);
    player_.setSpeed(s.character.animationSpeed);
    ports_.tickLoop.setMaxFps(s.advanced.maxFps);
    debug_ = s.advanced.debugMode;
    ports_.sink.setVerbose(debug_);
    applyVisibility(s.general.companionVisible);
    hideDuringFullscreen_ = s.general.hideDuringFullscreen;
    checkForUpdates_ = s.general.checkForUpdates;
    updateFullscreenWatch();
    sound_.setEnabled(s.general.soundEnabled);
    // The boundaries need the new size before the position is checked again, or the check would
    // use the old one.
    if (s.character.scale != scaleMultiplier_) {
        scaleMultiplier_ = s.character.scale;
        companionSize_ = companionSizeFor(manifest_);
        boundaries_.setSize(companionSize_);
        movement_.revalidate();
    }
    applyDisplaySettings(s);
    applyAvatarChoice(s);
    duoSettings_ = s.duo;
    syncDuo();
}

void CompanionRuntime::applyAvatarChoice(const settings::AppSettings& s) {
    const std::string& id = s.character.characterId;
    const double revision = s.character.avatarRevision;
    // The first settings describe what is already loaded, so their revision is adopted without a
    // reload. If they name another avatar than the one on screen, the code goes on and requests
    // it.
    if (!settingsApplied_) {
        settingsApplied_ = true;
        loadedAvatarRevision_ = revision;
        if (id == avatars_.shownId()) {
            notifySettings();
            return;
        }
    }
    if (id != chosenAvatarId_ || revision != loadedAvatarRevision_) {
        // With the same id and a new revision, swap() would find the avatar already showing and
        // load nothing, so the reload is forced. A different id needs no force.
        const bool onlyRevision = id == chosenAvatarId_;
        chosenAvatarId_ = id;
        loadedAvatarRevision_ = revision;
        // Not in the middle of an announcement: finishing it takes up the new choice.
        if (!director_.isPerforming()) {
            avatars_.swap(id, onlyRevision);
        }
    }
    notifySettings();
}

// Clears whatever was moving the character and puts it at rest in a safe place, so that the new
// mode starts from a known state. Whether an announcement is running is read before these resets.
void CompanionRuntime::applyRoamMode(RoamMode mode) {
    const bool presenting = director_.isPerforming();
    roamMode_ = mode;
    behavior_.interrupt();
    monitors_.cancel();
    edgeVisit_.reset();
    stepOut_.reset();
    holds_.forget();
    handover_.abort();
    movement_.stop();
    movement_.setPosition(boundaries_.safePosition(), MovementMode::Idle);
    // A running announcement carries on from an edge instead of being lost. The side is an even
    // draw: 0.3 gives left, 0.5 gives right.
    if (mode == RoamMode::RemindersOnly && presenting) {
        edgeVisit_.presentNow(ports_.random.next() < 0.5 ? EdgeSide::Left : EdgeSide::Right);
    }
}

// Called by avatars_ once an avatar has loaded. Returning a failure tells the swapper that the
// previous avatar is still the one on screen.
Status CompanionRuntime::installAvatar(PreparedAvatar avatar) {
    ports_.tickLoop.wake();
    behavior_.interrupt();
    // The step that can fail comes before the manifest, size and speeds are replaced, so after a
    // failure those still match the old clips.
    if (const Status s = player_.setClips(avatar.clips); !s) {
        log_.error("Could not load avatar \"" + avatar.id + "\"; keeping the current one",
                   PageError{"Error", s.error()});
        return s;
    }
    animation_.setClips(avatar.clips);
    behavior_.setAvailableSlots(player_.getAvailableNames());
    // companionSizeFor() and updateSpeeds() both depend on the manifest, so it is replaced first.
    // The position is checked again last, against the new size.
    manifest_ = std::move(avatar.manifest);
    companionSize_ = companionSizeFor(manifest_);
    boundaries_.setSize(companionSize_);
    updateSpeeds();
    movement_.revalidate();
    log_.info("Avatar is now \"" + manifest_.name + "\"");
    cancelDuo("avatar swapped");
    syncDuo();
    notifySettings();
    return {};
}

// ---- tray, pointer, bubble ----------------------------------------------------------------

void CompanionRuntime::handleTray(TrayAction action) {
    // For hiding and showing, shown_ is set before the choice is recorded. The store's update
    // comes back through applySettings(), and applyVisibility() then finds the state already right
    // and leaves the host's window alone.
    switch (action) {
    case TrayAction::Hidden:
        shown_ = false;
        setResting(true);
        recordVisibility(false);
        return;
    case TrayAction::Shown:
        shown_ = true;
        setResting(false);
        recordVisibility(true);
        // Shown on purpose: back at once, even while the application it hides from is in front.
        if (holds_.activityRulesActive()) {
            stepOut_.returnNow();
        }
        return;
    case TrayAction::ToggleReminders:
        director_.setPaused(!director_.isPaused());
        return;
    case TrayAction::StepOut:
        toggleStepOut();
        return;
    case TrayAction::ToggleAi:
        activity_.setPaused(!activity_.isPaused());
        return;
    }
}

// Coming back is allowed at any moment, even during an announcement. Leaving is refused while an
// announcement, a handover or a move between displays has hold of the character.
void CompanionRuntime::toggleStepOut() {
    ports_.tickLoop.wake();
    if (roamMode_ == RoamMode::RemindersOnly) {
        return;
    }
    if (stepOut_.isOutOrLeaving()) {
        stepOut_.returnNow();
        return;
    }
    if (director_.isPerforming() || handover_.active() || monitors_.transitionActive()) {
        return;
    }
    sleep_.wakeUp();
    behavior_.interrupt();
    // The character must have stopped, and clicks must pass through it, before the away cycle
    // takes over its movement.
    stage_.stop();
    stage_.passClicksThrough();
    stepOut_.stepOut(awayMinutes_ * 60.0);
}

// Takes the primary button only. press_ remembers where the pointer went down, which is what later
// tells a click from a drag.
void CompanionRuntime::pointerDown(int button, Point screen) {
    ports_.tickLoop.wake();
    if (button != 0 || !settingsReady_) {
        return;
    }
    press_.down(screen);
    interaction_.handlePointerDown(0, screen, movement_.getSnapshot().position);
}

void CompanionRuntime::pointerMove(Point screen) {
    ports_.tickLoop.wake();
    press_.move(screen);
    if (interaction_.isDragging()) {
        // The first move beyond the slop turns the press into a drag. onDragStart() runs before
        // the cursor update, so other performances have ended by the time the character follows
        // the pointer.
        if (press_.moved() && !pressDragged_) {
            onDragStart();
        }
        // The pointer's own events keep the character under it between cursor polls.
        interaction_.updateCursor(screen);
    }
}

void CompanionRuntime::pointerUp(Point screen) {
    ports_.tickLoop.wake();
    // The release point is measured too, so a quick flick without a move event in between still
    // counts as moved rather than as a click.
    press_.move(screen);
    interaction_.handlePointerUp(press_.moved());
}

void CompanionRuntime::contextMenu(Point screen) {
    ports_.tickLoop.wake();
    if (!settingsReady_) {
        return;
    }
    // Passed on as button 2. press_ isn't started, because a context menu needs no slop
    // measurement.
    interaction_.handlePointerDown(2, screen, movement_.getSnapshot().position);
}

// ---- frames -------------------------------------------------------------------------------

void CompanionRuntime::update(double seconds) {
    if (!settingsReady_) {
        return;
    }
    // Done before the branch below, because taking or releasing a hold can change whether the
    // character is away in this very frame.
    syncAwayHolds();
    if (hiddenAtEdge() || stepOut_.isMoving()) {
        cancelDuo("away");
        if (!hiddenAtEdge()) {
            stepOut_.advanceMoving(seconds);
        } else {
            // The away time stands still during an announcement or an edge visit: a visit of 30
            // seconds delays the return by the same 30 seconds.
            if (stepOut_.isAway() && !director_.isPerforming() && edgeVisit_.hidden()) {
                stepOut_.advanceAway(seconds);
            }
            edgeVisit_.update(seconds);
        }
        // This branch ends without movement_.update() and without recording a position, so the
        // place remembered for the character is not overwritten while it is away.
        director_.update(seconds);
        player_.update(seconds);
        finishFrame();
        return;
    }
    // Updated before the branches, so an announcement that begins in this frame already keeps the
    // character's own behaviour from running. The branches exclude one another, and a partner's
    // visit is cancelled in all but the last.
    director_.update(seconds);
    if (handover_.active()) {
        cancelDuo("handover");
        handover_.update(seconds);
    } else if (director_.isPerforming()) {
        cancelDuo("announcement");
    } else if (monitors_.transitionActive()) {
        cancelDuo("moving between displays");
        monitors_.advance(seconds);
    } else {
        beginNormalStep(seconds);
    }
    // Movement comes before applyFrame(), so the window is placed at this frame's position and not
    // the previous one.
    movement_.update(seconds);
    player_.update(seconds);
    duo_.updatePlayer(seconds);
    applyFrame();
    dragDrop_.afterFrame(monitors_.transitionActive());
    const MovementSnapshot& s = movement_.getSnapshot();
    // Positions are recorded at rest, under the current display's id, so points passed along a
    // walk or a fall are not remembered. There may be no position store, hence the check.
    if (s.mode == MovementMode::Idle) {
        if (PositionStore* positions = saved_.positions()) {
            positions->record(currentDisplay_.id, s.position);
        }
    } else {
        trace();
    }
    publishScene();
    ports_.tickLoop.restFor(stillSeconds());
}

// The character is free: it may fall asleep, follow its own ideas, or step out on its timer.
void CompanionRuntime::beginNormalStep(double seconds) {
    // Sleep is decided first, and the answer is kept for the rest of the step, so all the choices
    // below agree on it.
    sleep_.checkSleep();
    const bool asleep = sleep_.isSleeping();
    const bool held =
        interaction_.isDragging() || movement_.getSnapshot().mode == MovementMode::Held;
    if (!held) {
        monitors_.follow(seconds, interaction_.cursorPosition());
    }
    // When the partner's visit claims the frame, neither the character's own ideas nor the
    // step-out timer advance.
    if (stepDuo(seconds, asleep, held)) {
        return;
    }
    if (autonomous_ && !asleep) {
        behavior_.update(seconds);
        monitors_.roam(seconds, movement_.getSnapshot().mode == MovementMode::Idle);
    } else if (!asleep && behavior_.activePoseId()) {
        // With autonomy off, a pose that is already active is still updated so that it can run its
        // course. The roaming between displays is skipped.
        behavior_.update(seconds);
    }
    // The call is made even when the character is asleep or held; the flag tells the controller
    // that it can't leave now. A true result means that the step-out has begun, so the character
    // is stopped just as toggleStepOut() does it.
    if (stepOut_.advanceVisible(seconds, !asleep && !held)) {
        behavior_.interrupt();
        stage_.stop();
        stage_.passClicksThrough();
    }
}

void CompanionRuntime::finishFrame() {
    applyFrame();
    publishScene();
    ports_.tickLoop.restFor(stillSeconds());
}

// Tells the loop how long it may rest. Zero asks for the next frame without a pause and is
// returned while anything is moving or performing; otherwise the earliest expected change sets the
// limit.
double CompanionRuntime::stillSeconds() const {
    if (director_.isPerforming() || interaction_.isDragging() ||
        movement_.getSnapshot().mode != MovementMode::Idle || handover_.active() ||
        monitors_.transitionActive() || stepOut_.isMoving() || !edgeVisit_.hidden() ||
        duo_.active()) {
        return 0;
    }
    // In this state the user's whereabouts have to be looked at regularly, so the rest is capped
    // even if the animation wouldn't change for longer.
    if (monitors_.awaitingUser()) {
        return std::min(kFollowCheckSeconds, player_.secondsUntilNextChange());
    }
    if (!isAvatarVisible()) {
        return TickLoop::kMaxRestSeconds; // nothing on screen; timers and events wake the loop
    }
    if (behavior_.activePoseId() && behavior_.activeMotionKind() != MotionKind::Stationary) {
        return 0;
    }
    // The partner's next visit comes on time.
    if (const auto visit = duo_.director().secondsUntilVisit()) {
        // With a visit due in 4 seconds and the next animation change in 0.2, the loop rests for
        // 0.2.
        return std::min(*visit, player_.secondsUntilNextChange());
    }
    return player_.secondsUntilNextChange();
}

void CompanionRuntime::trace() {
    if constexpr (PageLogger::kThreshold > PageLogLevel::Debug) {
        return; // dropped anyway: spare the formatting
    }
    const std::int64_t now = ports_.clock.nowMs();
    // Limits the trace to one entry a second: after an entry at 5000 ms, one at 5900 is dropped
    // and one at 6000 is written.
    if (now - lastTraceMs_ < 1000) {
        return;
    }
    lastTraceMs_ = now;
    const MovementSnapshot& s = movement_.getSnapshot();
    moveLog_.debug(std::string(toString(s.mode)) + " " + toString(s.direction) + " at (" +
                   std::to_string(std::lround(s.position.x)) + ", " +
                   std::to_string(std::lround(s.position.y)) + ")");
}

void CompanionRuntime::applyFrame() {
    // Works out the layout, then the window's origin, then the hitbox, each from the one before.
    // The window and the area that takes the pointer thus come from the same position. The
    // partner's layout is used once its avatar has loaded.
    const Point position = movement_.getSnapshot().position;
    const Rect& workArea = boundaries_.currentBounds();
    const std::optional<DuoVisitState>& visit = duo_.state();
    if (visit && duo_.loaded()) {
        layout_ = duoLayout(companionSize_, position, duo_.size(companionSize_),
                            visit->partner.position, workArea, bubbleText().has_value(),
                            director_.getBubbleText() ? Speaker::Main : visit->speaker);
    } else {
        layout_ = singleLayout(companionSize_, position, workArea, bubbleText().has_value());
    }
    windowOrigin_ = windowOrigin(layout_, position, workArea);
    positioner_.apply({windowOrigin_, layout_.windowSize});
    const Hitbox& f = manifest_.hitbox;
    hitbox_ = hitboxOnScreen(windowOrigin_, layout_, companionSize_, {f.x, f.y, f.width, f.height});
}

void CompanionRuntime::publishScene() {
    std::optional<MainCharacterState> main;
    std::optional<Rect> debugHitbox;
    // A character out of sight is left out of the scene altogether, and so is its partner further
    // down.
    if (isAvatarVisible()) {
        main.emplace(MainCharacterState{player_.getState(), getRenderScale(),
                                        toString(movement_.getSnapshot().direction),
                                        manifest_.facing, entrance()});
        // The outline shows what takes the pointer: nothing while the character moves at an edge.
        if (const Rect box = hitbox(); debug_ && box != Rect{}) {
            // The hitbox is in screen coordinates and the scene in window coordinates: a box at x
            // 840 in a window at x 800 is drawn at 40.
            debugHitbox =
                Rect{box.x - windowOrigin_.x, box.y - windowOrigin_.y, box.width, box.height};
        }
    }
    std::optional<PartnerCharacterState> partner;
    if (const auto& visit = duo_.state(); visit && duo_.loaded() && isAvatarVisible()) {
        partner.emplace(
            PartnerCharacterState{duo_.player()->getState(), duo_.renderScale(),
                                  visit->partner.direction == DuoSide::Left ? "left" : "right",
                                  duo_.manifest()->facing, visit->partner.opacity});
    }
    CompanionScene next = composeScene(layout_, main, bubbleText(), debugHitbox, partner);
    // Revision 0 means that nothing has been published yet, so the first scene goes out without a
    // comparison. After that an unchanged scene is dropped, and neither the revision nor the
    // listeners are touched.
    if (scene_.revision != 0 && sameScene(next, scene_)) {
        return;
    }
    next.revision = scene_.revision + 1;
    // Stored before the listeners are told, so one that reads the runtime's scene gets the new
    // one.
    scene_ = std::move(next);
    sceneListeners_.tell(scene_);
}

std::function<void()> CompanionRuntime::subscribeScene(SceneListener listener) {
    return sceneListeners_.add(std::move(listener));
}

std::function<void()> CompanionRuntime::subscribeSettings(SettingsListener listener) {
    return settingsListeners_.add(std::move(listener));
}

// Listeners get no values, just the signal, and have to read what they need themselves. It is also
// sent when an avatar has been installed, not only when settings change.
void CompanionRuntime::notifySettings() {
    settingsListeners_.tell();
}

} // namespace tiko::ui
