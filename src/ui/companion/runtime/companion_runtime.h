#pragma once

#include "announcement_staging.h"
#include "avatar_swapper.h"
#include "away_holds.h"
#include "base/clock.h"
#include "base/system_idle_source.h"
#include "companion_scene.h"
#include "duo_partner.h"
#include "edge_visit_controller.h"
#include "fullscreen_guard.h"
#include "handover_controller.h"
#include "host/events/event_bus.h"
#include "monitor_moves.h"
#include "position_store.h"
#include "roam_mode.h"
#include "runtime_movement.h"
#include "runtime_ports.h"
#include "saved_state.h"
#include "stage_character.h"
#include "step_out_controller.h"
#include "tick_loop.h"
#include "tray_action.h"
#include "ui/companion/activity/activity_watcher.h"
#include "ui/companion/activity/command_activity_host.h"
#include "ui/companion/animation/animation_player.h"
#include "ui/companion/behavior/autonomous_behavior.h"
#include "ui/companion/behavior/behavior_conditions.h"
#include "ui/companion/behavior/idle_monitor.h"
#include "ui/companion/behavior/player_animation.h"
#include "ui/companion/behavior/sleep_controller.h"
#include "ui/companion/behavior/user_reactions.h"
#include "ui/companion/layout/companion_layout.h"
#include "ui/companion/layout/window_positioner.h"
#include "ui/companion/motion/boundaries.h"
#include "ui/companion/motion/click_through_target.h"
#include "ui/companion/motion/cursor_tracker.h"
#include "ui/companion/motion/drag_and_drop.h"
#include "ui/companion/motion/interaction_controller.h"
#include "ui/companion/motion/movement_controller.h"
#include "ui/companion/motion/press_tracker.h"
#include "ui/companion/reminders/reminder_director.h"
#include "ui/companion/reminders/sound_output.h"
#include "ui/companion/reminders/sound_player.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/displays/display_manager.h"
#include "ui/shared/displays/display_watcher.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/alarm.h"
#include "ui/shared/schedules/reminder.h"
#include "ui/shared/settings/settings_broadcaster.h"
#include "ui/shared/settings/settings_store.h"
#include "waking_timers.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Everything the companion page reaches outside plain C++. The Qt page implements the window,
// cursor, monitor, frame and idle ports; simulations use fakes.
struct RuntimePorts {
    const Clock& clock;
    const MonotonicClock& steady; // tells when the wall clock is set
    RandomSource& random;
    TimerService& timers;
    PageLogSink& sink;
    MonitorSource& monitors;
    CursorSource& cursor;
    ClickThroughTarget& clickThrough;
    WindowFrameTarget& windowFrame;
    WindowReader& window;
    SystemIdleSource* systemIdle; // may be null where the platform cannot tell
    TickLoop& tickLoop;
    HostCommands& commands;
    host::EventBus& bus;
    AvatarSource& avatars;
    db::SharedDatabase& database;
    settings::SettingsBroadcaster& broadcaster;
    SoundOutput& sound;
    const schedules::LocalTimeZone& zone;
    WindowVisibility* visibility = nullptr; // none: the window stays as the host left it
};

// The companion page's one central object: it owns the character's modules, runs one frame at
// a time from the tick loop, applies the settings, saves where the character rests and
// publishes what the overlay view draws.
class CompanionRuntime {
public:
    using SceneListener = std::function<void(const CompanionScene&)>;
    using SettingsListener = std::function<void()>;

    static constexpr double kGravity = 2400;
    static constexpr double kMaxFallSpeed = 2000;
    static constexpr std::int64_t kDragSnoozeMs = 3'600'000;
    // An edge pose leans this much of the sprite's width over the screen edge.
    static constexpr double kEdgePoseShift = 0.12;
    // While the pointer rests on another display in follow-me, frames come at least this often.
    static constexpr double kFollowCheckSeconds = 0.25;

    ~CompanionRuntime();
    CompanionRuntime(const CompanionRuntime&) = delete;
    CompanionRuntime& operator=(const CompanionRuntime&) = delete;

    // Joins the tick loop, starts the display watcher and the pointer handling, loads the
    // saved state in the background, asks for updates and listens for tray actions.
    void start();
    // Teardown, once; also run by the destructor.
    void dispose();

    // One frame of `seconds`.
    void update(double seconds);

    // What the view draws, and a listener called with each new scene.
    const CompanionScene& scene() const { return scene_; }
    std::function<void()> subscribeScene(SceneListener listener);
    // Called when something the view depends on changed outside the scenes (settings applied,
    // avatar swapped, saved state loaded).
    std::function<void()> subscribeSettings(SettingsListener listener);

    const CompanionLayout& getLayout() const { return layout_; }
    // False until the saved state is loaded, and while the character is hidden at an edge with
    // no edge visit under way.
    bool isAvatarVisible() const;
    // Hidden at an edge or stepping through one: the character takes no pointer input.
    bool isReminderVisitMode() const;
    // The slide and tilt of the sprite at a screen edge, when it is clipped to its box.
    std::optional<Entrance> entrance() const;
    double getRenderScale() const { return manifest_.defaultScale * scaleMultiplier_; }
    bool isDebug() const { return debug_; }
    const CharacterManifest& manifest() const { return manifest_; }
    // The character's hitbox on screen (logical pixels); empty until the saved state is loaded
    // and while the character is at or beyond a screen edge.
    Rect hitbox() const { return settingsReady_ && !isReminderVisitMode() ? hitbox_ : Rect{}; }

    // Pointer input on the hitbox from the view, at logical desktop points. A right press
    // comes as contextMenu; pointerDown takes the left button (0) and ignores others.
    void pointerDown(int button, Point screen);
    void pointerMove(Point screen);
    void pointerUp(Point screen);
    void contextMenu(Point screen);

    // Starts a catalogue pose now (activity rules); refused while it cannot play.
    bool triggerPose(const std::string& id) { return behavior_.triggerPose(id); }

    void handleTray(TrayAction action);
    // Tray's and settings window's "Step out / Come back".
    void toggleStepOut();
    // The activity hide rules matching the application in front (none: nothing to hide from).
    void setActivityHideRules(const std::vector<std::string>& ruleIds);
    // The platform's screens changed: refresh the display list now.
    void checkDisplaysNow() { watcher_.checkNow(); }

    // Something to act out now or when its turn comes (a reminder, an alarm, a comment).
    void enqueueAnnouncement(schedules::Announcement announcement) {
        director_.enqueueAnnouncement(std::move(announcement));
        ports_.tickLoop.wake();
    }
    // The platform found that a sound cannot be played after all.
    void soundFailed(const std::string& url) { sound_.markFailed(url); }

    void applySettings(const settings::AppSettings& settings);

    // State, for the page and for tests.
    bool settingsReady() const { return settingsReady_; }
    bool sleeping() const { return sleep_.isSleeping(); }
    bool autonomous() const { return autonomous_; }
    const std::string& chosenAvatarId() const { return chosenAvatarId_; }
    // The avatar on screen.
    const std::string& loadedAvatarId() const { return avatars_.shownId(); }
    const DisplayInfo& currentDisplay() const { return currentDisplay_; }
    const DisplayManager& displays() const { return *displays_; }
    const MovementController& movement() const { return movement_; }
    const AnimationPlayer& player() const { return player_; }
    const AutonomousBehavior& behavior() const { return behavior_; }
    const Boundaries& boundaries() const { return boundaries_; }
    const InteractionController& interaction() const { return interaction_; }
    const WindowPositioner& positioner() const { return positioner_; }
    settings::SettingsStore* settingsStore() const { return saved_.settings(); }
    const PositionStore* positionStore() const { return saved_.positions(); }
    const StepOutController& stepOut() const { return stepOut_; }
    const AwayHolds& awayHolds() const { return holds_; }
    const FullscreenGuard& fullscreenGuard() const { return fullscreen_; }
    const EdgeVisitController& edgeVisit() const { return edgeVisit_; }
    const HandoverController& handover() const { return handover_; }
    const MonitorMoves& monitors() const { return monitors_; }
    const DuoPartner& duo() const { return duo_; }
    const ActivityWatcher& activity() const { return activity_; }
    const ReminderDirector& reminders() const { return director_; }
    const SoundPlayer& sound() const { return sound_; }
    const std::optional<std::string>& getBubbleText() const { return director_.getBubbleText(); }
    // What the bubble shows: the announcement being presented, else a visiting pair's line.
    std::optional<std::string> bubbleText() const;

private:
    friend class RuntimeCreation; // builds it once the start-up steps have succeeded

    struct Staging final : StagingContext {
        CompanionRuntime* runtime = nullptr;
        bool hiddenAtEdge() const override { return runtime->hiddenAtEdge(); }
        bool roamsFreely() const override { return runtime->roamMode_ == RoamMode::Always; }
        const std::string& chosenAvatarId() const override { return runtime->chosenAvatarId_; }
        void enterAnnouncementDisplay() override { runtime->enterAnnouncementDisplay(); }
    };
    // What the activity watcher reads of the companion and asks of it.
    struct Activity final : ActivityPorts {
        CompanionRuntime* runtime = nullptr;
        bool canPoll() const override;
        bool isUserIdle() const override;
        bool isPoseSnoozed(const std::string& pose) const override;
        ActivityContext context() const override;
        void onAnnouncement(schedules::Announcement announcement) override;
        void onActivityHideRules(const std::vector<std::string>& ruleIds,
                                 const std::string& appKey) override;
        void onActivityPose(const std::string& pose, RuleTrigger trigger) override;
    };
    struct Conditions final : BehaviorConditions {
        const CompanionRuntime* runtime = nullptr;
        bool remindersOnly() const override {
            return runtime->roamMode_ == RoamMode::RemindersOnly;
        }
        bool monitorTransitionActive() const override {
            return runtime->monitors_.transitionActive();
        }
        bool announcementShown() const override { return runtime->director_.isPerforming(); }
    };

    CompanionRuntime(const RuntimePorts& ports, PreparedAvatar avatar, AnimationPlayer player,
                     std::unique_ptr<DisplayManager> displays, DisplayInfo start, Size companion,
                     Point position, WindowFrame window);

    InteractionEvents interactionEvents();
    ReminderHooks reminderHooks();
    bool prepareForReminder(const schedules::Announcement& announcement);
    bool isBusy() const;
    void notifyHidden(const schedules::Announcement& announcement);
    bool hiddenAtEdge() const;
    void onBubbleChanged();
    void loadSavedState();
    Status loadSavedStateSteps();
    Status restorePosition();
    // Makes the display the current one; the character is placed by the caller (or brought
    // inside its work area with `revalidate`).
    void enterDisplay(const DisplayInfo& display, bool revalidate = true);
    MonitorMoves::Hooks monitorHooks();
    void applyDisplaySettings(const settings::AppSettings& settings);
    // Duo visits (runtime_duo.cpp).
    void syncDuo();
    void cancelDuo(std::string_view reason);
    void inviteDuo();
    // The frame's visit, if one runs; false when the character is free for its own doings.
    bool stepDuo(double seconds, bool asleep, bool held);
    DuoTickContext duoContext(bool blocked) const;
    void enterAnnouncementDisplay();
    void applyRoamMode(RoamMode mode);
    void beginNormalStep(double seconds);
    void finishFrame();
    void onDisplaysChanged(const std::vector<DisplayInfo>& displays);
    void applyAvatarChoice(const settings::AppSettings& settings);
    Status installAvatar(PreparedAvatar avatar);
    void updateSpeeds();
    Size companionSizeFor(const CharacterManifest& manifest) const;
    void recordVisibility(bool visible);
    // Follows the stored "Show companion": hides or shows the window and rests while hidden.
    void applyVisibility(bool visible);
    void setResting(bool resting);
    // Frame step: takes and lets go of the holds that keep the character away, when it may.
    void syncAwayHolds();
    void onFullscreenChanged();
    void updateFullscreenWatch();
    void applyFrame();
    void publishScene();
    // How long the picture cannot change by itself, for the frame loop to rest; 0 while
    // anything moves or speaks.
    double stillSeconds() const;
    void notifySettings();
    void trace();
    void onPress();
    void onDragStart();
    void onDragEnd();
    void applyAiSettings(const settings::AppSettings& settings);
    // The settings window's AI test: a live comment, or why there can be none now.
    void runAiTest();

    RuntimePorts ports_;
    PageLogger log_;
    PageLogger moveLog_;
    Lifetime lifetime_;

    std::unique_ptr<DisplayManager> displays_;
    DisplayInfo currentDisplay_;
    CharacterManifest manifest_;
    Size companionSize_;
    Boundaries boundaries_;
    MovementController movement_;
    AnimationPlayer player_;
    PlayerAnimation animation_;
    RuntimeMovement movementPort_;
    DragAndDrop dragDrop_;
    Conditions conditions_;
    IdleMonitor idle_;
    AutonomousBehavior behavior_;
    SleepController sleep_;
    UserReactions reactions_;
    WindowPositioner positioner_;
    InteractionController interaction_;
    DisplayWatcher watcher_;
    PressTracker press_;
    bool pressDragged_ = false;
    SoundPlayer sound_;
    WakingTimers directorTimers_;
    ReminderDirector director_;
    AvatarSwapper avatars_;
    StageCharacter stage_;
    StepOutController stepOut_;
    AwayHolds holds_;
    EdgeVisitController edgeVisit_;
    HandoverController handover_;
    MonitorMoves monitors_;
    DuoPartner duo_;
    Staging stagingContext_;
    AnnouncementStaging staging_;
    SavedState saved_;
    FullscreenGuard fullscreen_;
    Activity activityPorts_;
    CommandActivityHost activityHost_;
    ActivityWatcher activity_;

    // Flags and values of the settings.
    bool started_ = false;
    bool disposed_ = false;
    bool settingsReady_ = false;
    bool settingsApplied_ = false;
    RoamMode roamMode_ = RoamMode::Always;
    bool autonomous_ = true;
    bool autonomyChosen_ = true; // the setting itself, whatever the roam mode
    settings::AiSettings ai_;
    bool debug_ = false;
    bool shown_ = true;
    bool resting_ = false;
    bool hideDuringFullscreen_ = true;
    // Off until the stored settings say otherwise: without them the user's choice is unknown,
    // and the check is only made when the user allows it.
    bool checkForUpdates_ = false;
    double scaleMultiplier_ = 1;
    double speedMultiplier_ = 1;
    double animationSpeed_ = 1;
    std::string chosenAvatarId_;
    double loadedAvatarRevision_ = 0;
    int awayMinutes_ = 10;
    bool remindersOnActiveMonitor_ = true;
    settings::DuoSettings duoSettings_;
    std::string lastDuoMainPose_; // played for the visit under way
    // The saved position is restored: from now on the display settings may move the character.
    bool positionSettled_ = false;

    CompanionLayout layout_;
    Point windowOrigin_;
    Rect hitbox_;
    std::function<void()> bubbleUnsubscribe_;
    std::int64_t lastTraceMs_ = 0;

    std::function<void()> settingsUnsubscribe_;

    TickLoop::ListenerId tickId_ = 0;
    host::EventBus::SubscriptionId traySubscription_ = 0;
    host::EventBus::SubscriptionId stepOutSubscription_ = 0;
    host::EventBus::SubscriptionId aiTestSubscription_ = 0;
    host::EventBus::SubscriptionId duoSubscription_ = 0;
    TimerService::TimerId loadTimer_ = 0;
    TimerService::TimerId updateCheckTimer_ = 0;

    CompanionScene scene_;
    Listeners<const CompanionScene&> sceneListeners_;
    Listeners<> settingsListeners_;
};

} // namespace tiko::ui
