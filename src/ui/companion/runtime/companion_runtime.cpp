#include "companion_runtime.h"

#include "host/events/event_names.h"
#include "ui/companion/behavior/intensity.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/characters/pose_catalogue.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/schedules/schedule_change.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui {
namespace {

constexpr double kMinCompanionPx = 16;
constexpr double kMaxCompanionPx = 2048;

double companionSide(double value) {
    if (!std::isfinite(value)) {
        return kMinCompanionPx;
    }
    return std::clamp(std::round(value), kMinCompanionPx, kMaxCompanionPx);
}

nlohmann::json rectJson(const Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

PlayOptions forced(int priority) {
    PlayOptions options;
    options.priority = priority;
    options.force = true;
    return options;
}

} // namespace

Result<std::unique_ptr<CompanionRuntime>>
CompanionRuntime::assemble(const RuntimePorts& ports, PreparedAvatar avatar,
                           std::unique_ptr<DisplayManager> displays, const WindowGeometry& window) {
    PageLogger log("APP", ports.sink);
    // The window in logical terms: its size by its own scale factor, its origin through the
    // display layout.
    const double factor =
        window.scaleFactor > 0 && std::isfinite(window.scaleFactor) ? window.scaleFactor : 1.0;
    const WindowFrame frame{displays->physicalToLogical(window.outerPosition),
                            {std::round(window.outerSize.width / factor),
                             std::round(window.outerSize.height / factor)}};

    const Size companion{
        companionSide(avatar.manifest.frameSize.width * avatar.manifest.defaultScale),
        companionSide(avatar.manifest.frameSize.height * avatar.manifest.defaultScale)};

    const DisplayInfo* start = displays->displayContaining(frame.origin);
    if (!start) {
        start = displays->nearestDisplay(frame.origin);
    }
    if (!start) {
        start = displays->primary();
    }
    if (!start) {
        return Result<std::unique_ptr<CompanionRuntime>>::failure(
            "No usable display was reported by the operating system");
    }
    log.info("Starting on \"" + start->name + "\"", rectJson(start->workArea));

    auto player = AnimationPlayer::create(avatar.clips, ports.sink);
    if (!player) {
        return Result<std::unique_ptr<CompanionRuntime>>::failure(player.error());
    }
    const DisplayInfo startDisplay = *start;
    const Boundaries ground(startDisplay.workArea, companion);
    const Point position{frame.origin.x, ground.groundY()};
    return std::unique_ptr<CompanionRuntime>(
        new CompanionRuntime(ports, std::move(avatar), std::move(player).value(),
                             std::move(displays), startDisplay, companion, position, frame));
}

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
    , director_(reminderHooks(), sound_, directorTimers_, ports.clock, ports.zone, ports.sink)
    , chosenAvatarId_(avatar.id)
    , loadedAvatarId_(avatar.id) {
    conditions_.runtime = this;
    player_.play("idle", forced(AMBIENT));
    behavior_.setAvailableSlots(player_.getAvailableNames());
    positioner_.prime(window);
    layout_ = singleLayout(companionSize_, movement_.getSnapshot().position,
                           currentDisplay_.workArea, false);
    scene_.windowSize = layout_.windowSize;
    bubbleUnsubscribe_ =
        director_.subscribeBubble([this](const std::optional<std::string>&) { onBubbleChanged(); });
}

CompanionRuntime::~CompanionRuntime() {
    dispose();
}

InteractionEvents CompanionRuntime::interactionEvents() {
    InteractionEvents e;
    e.onClick = [this] { reactions_.handleUserClick(); };
    e.onDoubleClick = [this] { reactions_.react(Gesture::DoubleClick); };
    e.onHoverLinger = [this] { reactions_.react(Gesture::HoverLinger); };
    e.onPet = [this] { reactions_.react(Gesture::Pet); };
    e.onPokeBurst = [this] { reactions_.react(Gesture::PokeBurst); };
    e.onRightClick = [this] {
        std::weak_ptr<bool> alive = alive_;
        ports_.commands.invoke("open_settings", HostCommands::Json::object(),
                               [this, alive](Result<HostCommands::Json> result) {
                                   if (!alive.expired() && !result) {
                                       log_.error("Could not open the settings window",
                                                  PageError{"Error", result.error()});
                                   }
                               });
    };
    e.onDragStart = [this] { onDragStart(); };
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
    e.onCursorMoved = [this](Point cursor) { idle_.observeCursor({cursor.x, cursor.y}); };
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

ReminderHooks CompanionRuntime::reminderHooks() {
    return ReminderHooks{animation_,
                         [this] {
                             return interaction_.isDragging() ||
                                    movement_.getSnapshot().mode == MovementMode::Held;
                         },
                         [this](const schedules::Announcement& a) { return prepareForReminder(a); },
                         // Edge visits and handovers, which keep an announcement waiting, are not
                         // part of this build: a prepared announcement is always ready at once.
                         [] { return true; }, [this] { finishReminder(); }};
}

bool CompanionRuntime::prepareForReminder(const schedules::Announcement&) {
    sleep_.wakeUp();
    idle_.markActive();
    behavior_.interrupt();
    // Coming in from a screen edge, or handing over to the announcement's own avatar, arrives
    // with the edge visits; until then every announcement is acted out where the character
    // stands, by the loaded avatar.
    return true;
}

void CompanionRuntime::finishReminder() {
    // An avatar choice made while the character was speaking is taken up now.
    if (loadedAvatarId_ != chosenAvatarId_) {
        swapAvatar(chosenAvatarId_, false);
    }
}

void CompanionRuntime::onBubbleChanged() {
    ports_.tickLoop.wake();
    if (settingsReady_) {
        applyFrame();
        publishScene();
    }
}

void CompanionRuntime::onDragStart() {
    director_.cancelCurrent();
    if (const auto pose = behavior_.activePoseId()) {
        behavior_.snoozePose(*pose, kDragSnoozeMs);
    }
    idle_.markActive();
    sleep_.wakeUp();
    behavior_.interrupt();
    dragDrop_.dragStarted();
}

void CompanionRuntime::onDragEnd() {
    if (const auto pose = behavior_.activePoseId()) {
        behavior_.snoozePose(*pose, kDragSnoozeMs);
        behavior_.interrupt();
    }
    dragDrop_.dragEnded();
}

void CompanionRuntime::start() {
    if (started_ || disposed_) {
        return;
    }
    started_ = true;
    tickId_ = ports_.tickLoop.subscribe([this](double seconds) { update(seconds); });
    watcher_.start();
    interaction_.start();
    loadTimer_ = ports_.timers.start(0, [this] {
        loadTimer_ = 0;
        loadSavedState();
    });

    std::weak_ptr<bool> alive = alive_;
    ports_.commands.invoke(
        "check_for_update", HostCommands::Json::object(),
        [this, alive](Result<HostCommands::Json> result) {
            if (alive.expired()) {
                return;
            }
            if (result) {
                (void)ports_.bus.emit(events::kUpdateAvailable, result.value());
            } else {
                log_.warn("Could not check for updates", PageError{"Error", result.error()});
                (void)ports_.bus.emit(events::kUpdateAvailable, false);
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
    // "companion://ai-test", "companion://step-out" and "duo:invite-now" belong to AI comments,
    // step-out and duo visits; they are subscribed when those modules join the runtime.
}

void CompanionRuntime::dispose() {
    if (disposed_) {
        return;
    }
    disposed_ = true;
    *alive_ = false;
    alive_ = std::make_shared<bool>(false);
    if (tickId_ != 0) {
        ports_.tickLoop.unsubscribe(tickId_);
        tickId_ = 0;
    }
    if (loadTimer_ != 0) {
        ports_.timers.cancel(loadTimer_);
        loadTimer_ = 0;
    }
    watcher_.stop();
    if (started_) {
        interaction_.stop();
    }
    director_.stop();
    if (bubbleUnsubscribe_) {
        bubbleUnsubscribe_();
        bubbleUnsubscribe_ = nullptr;
    }
    if (settingsUnsubscribe_) {
        settingsUnsubscribe_();
        settingsUnsubscribe_ = nullptr;
    }
    if (traySubscription_ != 0) {
        ports_.bus.unsubscribe(traySubscription_);
        traySubscription_ = 0;
    }
    if (scheduleSubscription_ != 0) {
        ports_.bus.unsubscribe(scheduleSubscription_);
        scheduleSubscription_ = 0;
    }
    sound_.dispose();
    if (positionStore_) {
        positionStore_->flush();
        positionStore_->dispose();
    }
    if (settingsStore_) {
        settingsStore_->dispose();
    }
}

// ---- saved state ------------------------------------------------------------------------

void CompanionRuntime::loadSavedState() {
    if (const Status s = loadSavedStateSteps(); !s) {
        log_.error("Could not load saved state; continuing with defaults",
                   PageError{"Error", s.error()});
        director_.startWithout();
    }
    settingsReady_ = true;
    applyFrame();
    publishScene();
    notifySettings();
    ports_.tickLoop.wake();
}

Status CompanionRuntime::loadSavedStateSteps() {
    auto db = ports_.database.get();
    if (!db) {
        return Status::failure(db.error());
    }
    db_ = db.value();
    repository_ = std::make_unique<settings::SettingsRepository>(db_, ports_.sink);
    positionStore_ = std::make_unique<PositionStore>(
        [repo = repository_.get()](const settings::SavedPosition& p) {
            return repo->savePosition(p);
        },
        ports_.timers, ports_.sink);

    auto store = settings::SettingsStore::open(ports_.database, ports_.broadcaster, ports_.sink);
    if (!store) {
        return Status::failure(store.error());
    }
    settingsStore_ = std::move(store).value();
    // The host always shows the companion at start, so a "hidden" stored by an earlier run
    // must not linger and keep features that follow the visibility switched off; a start with
    // "Launch minimized" hides it at once instead and leaves it to the tray.
    const settings::GeneralSettings& general = settingsStore_->current().general;
    if (general.launchMinimized) {
        recordVisibility(false);
    } else if (!general.companionVisible) {
        recordVisibility(true);
    }
    applySettings(settingsStore_->current());
    settingsUnsubscribe_ =
        settingsStore_->subscribe([this](const settings::AppSettings& s) { applySettings(s); });

    if (Status s = restorePosition(); !s) {
        return s;
    }
    if (Status s = adoptSchedules(); !s) {
        return s;
    }
    // The settings window shows the stored schedules, so it hears of every write of ours; we
    // pass over our own announcement, as our lists are already what was stored.
    director_.onSchedulesWritten([this] {
        const Status sent =
            ports_.bus.emit(events::kScheduleChanged,
                            schedules::scheduleChangePayload(schedules::ScheduleWriter::Companion));
        if (!sent.ok()) {
            log_.warn("Could not announce the schedule change", PageError{"Error", sent.error()});
        }
    });
    scheduleSubscription_ = ports_.bus.subscribe(
        events::kScheduleChanged, [this](const host::EventBus::Payload& payload) {
            if (!schedules::announcedBy(payload, schedules::ScheduleWriter::Companion)) {
                reloadSchedules();
            }
        });
    return {};
}

Status CompanionRuntime::restorePosition() {
    if (!settingsStore_->current().display.rememberPosition) {
        return {};
    }
    auto saved = repository_->loadPosition();
    if (!saved) {
        return Status::failure(saved.error());
    }
    if (!saved.value()) {
        return {};
    }
    const settings::SavedPosition& position = *saved.value();
    const DisplayInfo* display = displays_->byId(position.displayId);
    if (!display) {
        log_.warn("Saved display \"" + position.displayId + "\" is gone; staying put");
        return {};
    }
    enterDisplay(*display);
    movement_.setPosition(boundaries_.clampPosition({position.x, position.y}), MovementMode::Idle);
    positionStore_->assumeWritten(position);
    log_.info("Restored position on \"" + display->name + "\"");
    return {};
}

Status CompanionRuntime::adoptSchedules() {
    reminderRepository_ = std::make_shared<schedules::ReminderRepository>(db_, ports_.sink);
    auto reminders = reminderRepository_->loadOrSeed(ports_.clock.nowMs());
    if (!reminders) {
        return Status::failure(reminders.error());
    }
    director_.adopt(reminderRepository_, std::move(reminders).value());
    alarmRepository_ = std::make_shared<schedules::AlarmRepository>(db_);
    auto alarms = alarmRepository_->loadAll();
    if (!alarms) {
        return Status::failure(alarms.error());
    }
    director_.adoptAlarms(alarmRepository_, std::move(alarms).value());
    return {};
}

void CompanionRuntime::reloadSchedules() {
    auto reminders = reminderRepository_->loadOrSeed(ports_.clock.nowMs());
    auto alarms = alarmRepository_->loadAll();
    if (!reminders || !alarms) {
        log_.error("Could not reload the schedules after an edit",
                   PageError{"Error", !reminders ? reminders.error() : alarms.error()});
        return;
    }
    director_.adoptEdits(std::move(reminders).value(), std::move(alarms).value());
    log_.info("Reloaded reminders and alarms after an edit");
}

void CompanionRuntime::applyVisibility(bool visible) {
    if (visible == shown_ || ports_.visibility == nullptr) {
        return;
    }
    if (const Status changed = ports_.visibility->setVisible(visible); !changed) {
        log_.error(visible ? "Could not show the companion" : "Could not hide the companion",
                   PageError{"Error", changed.error()});
        return;
    }
    shown_ = visible;
    setResting(!visible);
}

void CompanionRuntime::setResting(bool resting) {
    ports_.tickLoop.setPaused(resting);
    // Nothing can be pointed at while hidden: stop polling the cursor too.
    if (resting) {
        interaction_.stop();
    } else {
        interaction_.start();
    }
}

void CompanionRuntime::recordVisibility(bool visible) {
    if (!settingsStore_) {
        return;
    }
    settingsStore_->update(HostCommands::Json{{"general", {{"companionVisible", visible}}}});
}

// ---- displays ---------------------------------------------------------------------------

void CompanionRuntime::enterDisplay(const DisplayInfo& display) {
    currentDisplay_ = display;
    movement_.onBoundsChanged(display.workArea);
}

void CompanionRuntime::onDisplaysChanged(const std::vector<DisplayInfo>&) {
    ports_.tickLoop.wake();
    // Moving between displays belongs to the monitor transitions; until they exist the
    // character keeps its display (with its new work area) or, when that display is gone,
    // starts over on the primary one.
    if (const DisplayInfo* same = displays_->byId(currentDisplay_.id)) {
        if (same->workArea != currentDisplay_.workArea || !(*same == currentDisplay_)) {
            enterDisplay(*same);
        }
        return;
    }
    if (const DisplayInfo* primary = displays_->primary()) {
        log_.warn("Display \"" + currentDisplay_.name + "\" is gone; moving to \"" + primary->name +
                  "\"");
        behavior_.interrupt();
        enterDisplay(*primary);
        movement_.setPosition(boundaries_.safePosition(), MovementMode::Idle);
    }
}

// ---- settings ---------------------------------------------------------------------------

Size CompanionRuntime::companionSizeFor(const CharacterManifest& manifest) const {
    const double scale = manifest.defaultScale * scaleMultiplier_;
    return {companionSide(manifest.frameSize.width * scale),
            companionSide(manifest.frameSize.height * scale)};
}

void CompanionRuntime::updateSpeeds() {
    MovementConfig config = movement_.config();
    config.walkSpeed = manifest_.movement.walkSpeed * speedMultiplier_;
    config.runSpeed = manifest_.movement.runSpeed * speedMultiplier_ * animationSpeed_;
    config.gravity = kGravity;
    config.maxFallSpeed = kMaxFallSpeed;
    movement_.setConfig(config);
}

void CompanionRuntime::applySettings(const settings::AppSettings& s) {
    ports_.tickLoop.wake();
    speedMultiplier_ = s.character.speedMultiplier;
    animationSpeed_ = s.character.animationSpeed;
    updateSpeeds();

    InteractionConfig interaction = interaction_.config();
    interaction.enabled = s.behavior.mouseReactions;
    interaction.reactToClick = s.behavior.mouseReactions;
    interaction.reactToDoubleClick = s.behavior.mouseReactions;
    interaction.trackCursor = s.behavior.cursorTracking;
    interaction_.setConfig(interaction);

    if (s.behavior.roamMode != roamMode_) {
        roamMode_ = s.behavior.roamMode;
        behavior_.interrupt();
        movement_.stop();
        movement_.setPosition(boundaries_.safePosition(), MovementMode::Idle);
    }
    autonomous_ = s.character.autonomousBehavior && roamMode_ == "always";
    behavior_.setIntensity(parseIntensity(s.behavior.intensity));
    sleep_.setSleepEnabled(s.behavior.sleepWhenIdle);
    player_.setSpeed(s.character.animationSpeed);
    ports_.tickLoop.setMaxFps(s.advanced.maxFps);
    debug_ = s.advanced.debugMode;
    ports_.sink.setVerbose(debug_);
    applyVisibility(s.general.companionVisible);
    sound_.setEnabled(s.general.soundEnabled);
    if (s.character.scale != scaleMultiplier_) {
        scaleMultiplier_ = s.character.scale;
        companionSize_ = companionSizeFor(manifest_);
        boundaries_.setSize(companionSize_);
        movement_.revalidate();
    }
    applyAvatarChoice(s);
}

void CompanionRuntime::applyAvatarChoice(const settings::AppSettings& s) {
    const std::string& id = s.character.characterId;
    const double revision = s.character.avatarRevision;
    if (!settingsApplied_) {
        settingsApplied_ = true;
        loadedAvatarRevision_ = revision;
        if (id == loadedAvatarId_) {
            notifySettings();
            return;
        }
    }
    if (id != chosenAvatarId_ || revision != loadedAvatarRevision_) {
        const bool onlyRevision = id == chosenAvatarId_;
        chosenAvatarId_ = id;
        loadedAvatarRevision_ = revision;
        // Not in the middle of an announcement: finishing it takes up the new choice.
        if (!director_.isPerforming()) {
            swapAvatar(id, onlyRevision);
        }
    }
    notifySettings();
}

void CompanionRuntime::swapAvatar(const std::string& id, bool force) {
    if (id == loadedAvatarId_ && !force) {
        return;
    }
    loadedAvatarId_ = id;
    const std::uint64_t token = ++avatarLoadToken_;
    std::weak_ptr<bool> alive = alive_;
    auto finish = [this, alive, id, token](Result<PreparedAvatar> result) {
        if (alive.expired()) {
            return;
        }
        if (!result) {
            log_.error("Could not load avatar \"" + id + "\"; keeping the current one",
                       PageError{"Error", result.error()});
            return;
        }
        if (token != avatarLoadToken_) {
            log_.warn("Discarding avatar \"" + id + "\"; a newer request superseded it");
            return;
        }
        installAvatar(std::move(result).value());
    };
    ports_.avatars.loadAvatar(id, [this, alive, id, finish](Result<PreparedAvatar> result) {
        if (alive.expired()) {
            return;
        }
        if (result) {
            finish(std::move(result));
            return;
        }
        log_.error("Avatar \"" + id + "\" could not be loaded", PageError{"Error", result.error()});
        if (id == kDefaultAvatarId) {
            finish(Result<PreparedAvatar>::failure(result.error()));
            return;
        }
        log_.warn("Falling back to \"tobble\"");
        ports_.avatars.loadAvatar(kDefaultAvatarId, finish);
    });
}

void CompanionRuntime::installAvatar(PreparedAvatar avatar) {
    ports_.tickLoop.wake();
    behavior_.interrupt();
    if (const Status s = player_.setClips(avatar.clips); !s) {
        log_.error("Could not load avatar \"" + avatar.id + "\"; keeping the current one",
                   PageError{"Error", s.error()});
        return;
    }
    animation_.setClips(avatar.clips);
    behavior_.setAvailableSlots(player_.getAvailableNames());
    manifest_ = std::move(avatar.manifest);
    companionSize_ = companionSizeFor(manifest_);
    boundaries_.setSize(companionSize_);
    updateSpeeds();
    movement_.revalidate();
    log_.info("Avatar is now \"" + manifest_.name + "\"");
    notifySettings();
}

// ---- tray, pointer, bubble ----------------------------------------------------------------

void CompanionRuntime::handleTray(TrayAction action) {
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
        return;
    case TrayAction::ToggleReminders:
        director_.setPaused(!director_.isPaused());
        return;
    case TrayAction::ToggleAi:
    case TrayAction::StepOut:
        // Pausing AI comments and stepping out arrive with the activity watcher and the away
        // cycle.
        log_.warn("Tray action is not available in this build",
                  std::string(action == TrayAction::ToggleAi ? "toggle-ai" : "step-out"));
        return;
    }
}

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
        // The pointer's own events keep the character under it between cursor polls.
        interaction_.updateCursor(screen);
    }
}

void CompanionRuntime::pointerUp(Point screen) {
    ports_.tickLoop.wake();
    press_.move(screen);
    interaction_.handlePointerUp(press_.moved());
}

void CompanionRuntime::contextMenu(Point screen) {
    ports_.tickLoop.wake();
    if (!settingsReady_) {
        return;
    }
    interaction_.handlePointerDown(2, screen, movement_.getSnapshot().position);
}

// ---- frames -------------------------------------------------------------------------------

void CompanionRuntime::update(double seconds) {
    if (!settingsReady_) {
        return;
    }
    // Reminders-only, the away cycle, handovers, monitor transitions and duo visits take
    // precedence here once they are part of the runtime.
    director_.update(seconds);
    if (!director_.isPerforming()) {
        sleep_.checkSleep();
        const bool asleep = sleep_.isSleeping();
        if (autonomous_ && !asleep) {
            behavior_.update(seconds);
        } else if (!asleep && behavior_.activePoseId()) {
            behavior_.update(seconds);
        }
    }
    movement_.update(seconds);
    player_.update(seconds);
    applyFrame();
    dragDrop_.afterFrame(false);
    const MovementSnapshot& s = movement_.getSnapshot();
    if (s.mode == MovementMode::Idle) {
        if (positionStore_) {
            positionStore_->record(currentDisplay_.id, s.position);
        }
    } else {
        trace();
    }
    publishScene();
    ports_.tickLoop.restFor(stillSeconds());
}

double CompanionRuntime::stillSeconds() const {
    if (director_.isPerforming() || interaction_.isDragging() ||
        movement_.getSnapshot().mode != MovementMode::Idle) {
        return 0;
    }
    if (behavior_.activePoseId() && behavior_.activeMotionKind() != "stationary") {
        return 0;
    }
    return player_.secondsUntilNextChange();
}

void CompanionRuntime::trace() {
    if constexpr (PageLogger::kThreshold > PageLogLevel::Debug) {
        return; // dropped anyway: spare the formatting
    }
    const std::int64_t now = ports_.clock.nowMs();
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
    const Point position = movement_.getSnapshot().position;
    const Rect& workArea = boundaries_.currentBounds();
    layout_ =
        singleLayout(companionSize_, position, workArea, director_.getBubbleText().has_value());
    windowOrigin_ = windowOrigin(layout_, position, workArea);
    positioner_.apply({windowOrigin_, layout_.windowSize});
    const Hitbox& f = manifest_.hitbox;
    hitbox_ = hitboxOnScreen(windowOrigin_, layout_, companionSize_, {f.x, f.y, f.width, f.height});
}

void CompanionRuntime::publishScene() {
    CompanionScene next;
    next.windowSize = layout_.windowSize;
    if (settingsReady_) {
        const AnimationSnapshot& frame = player_.getState();
        CharacterScene main;
        main.frameUrl = frame.frameUrl;
        main.topLeft = layout_.characterOffset;
        main.renderScale = getRenderScale();
        main.direction = toString(movement_.getSnapshot().direction);
        main.sourceFacing = isCataloguePose(frame.clip) ? "right" : manifest_.facing;
        next.main = std::move(main);
        if (const auto& text = director_.getBubbleText()) {
            if (auto geometry = bubbleGeometry(layout_)) {
                next.bubble = BubbleScene{*text, *geometry};
            }
        }
        if (debug_) {
            next.debugHitbox = Rect{hitbox_.x - windowOrigin_.x, hitbox_.y - windowOrigin_.y,
                                    hitbox_.width, hitbox_.height};
        }
    }
    const bool sameBubble =
        next.bubble.has_value() == scene_.bubble.has_value() &&
        (!next.bubble ||
         (next.bubble->text == scene_.bubble->text &&
          next.bubble->geometry.area == scene_.bubble->geometry.area &&
          next.bubble->geometry.tail[0].centreX == scene_.bubble->geometry.tail[0].centreX));
    if (scene_.revision != 0 && next.windowSize == scene_.windowSize && next.main == scene_.main &&
        next.debugHitbox == scene_.debugHitbox && sameBubble) {
        return;
    }
    next.revision = scene_.revision + 1;
    scene_ = std::move(next);
    const auto listeners = sceneListeners_;
    for (const auto& [id, listener] : listeners) {
        listener(scene_);
    }
}

std::function<void()> CompanionRuntime::subscribeScene(SceneListener listener) {
    const int id = nextListener_++;
    sceneListeners_.emplace(id, std::move(listener));
    return [this, id] { sceneListeners_.erase(id); };
}

std::function<void()> CompanionRuntime::subscribeSettings(SettingsListener listener) {
    const int id = nextListener_++;
    settingsListeners_.emplace(id, std::move(listener));
    return [this, id] { settingsListeners_.erase(id); };
}

void CompanionRuntime::notifySettings() {
    const auto listeners = settingsListeners_;
    for (const auto& [id, listener] : listeners) {
        listener();
    }
}

} // namespace tiko::ui
