/*
 * Holds the companion's object graph as members, so their declaration order is also the wiring
 * order: ports and loaders first, then the bootstrap that is handed them, then the view.
 * Destruction runs the other way, which keeps each dependency alive longer than its user. Moving a
 * member can therefore break both construction and teardown.
 */
#pragma once

#include "base/clock.h"
#include "base/system_idle_source.h"
#include "host/commands/command_dispatcher.h"
#include "host/events/event_bus.h"
#include "overlay_view.h"
#include "qt_page_ports.h"
#include "ui/companion/runtime/companion_bootstrap.h"
#include "ui/companion/runtime/pack_avatar_source.h"
#include "ui/companion/runtime/tick_loop.h"
#include "ui/companion/sound/on_demand_sound_output.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/characters/command_avatar_host.h"
#include "ui/shared/characters/frame_reader.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/page/dispatcher_commands.h"
#include "ui/shared/page/qt_timers.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/schedules/local_time.h"
#include "ui/shared/settings/event_bus_broadcaster.h"

#include <QObject>
#include <filesystem>
#include <memory>

namespace tiko::ui {

// The companion page in the overlay window: the runtime with its Qt ports, and the view that
// draws it once the runtime is up.
class QtCompanionPage final : public QObject {
    Q_OBJECT
public:
    QtCompanionPage(QWidget* overlay, host::CommandDispatcher& commands, host::EventBus& bus,
                    const std::filesystem::path& dataDir, PageLogSink& sink, const Clock& clock,
                    std::unique_ptr<SystemIdleSource> systemIdle);
    ~QtCompanionPage() override;

    void start();
    // Null while the bootstrap has no runtime, so callers must check it.
    CompanionRuntime* runtime() const { return bootstrap_.runtime(); }

private:
    void onReady(CompanionRuntime& runtime);

    // Not owned; onReady makes it the view's parent, so it must still exist then.
    QWidget* overlay_;
    SteadyClock steady_;
    QtMonitorSource monitors_;
    QtCursorSource cursor_;
    QtOverlayWindow window_;
    QtFrameRequester frames_;
    QtTimers timers_;
    DispatcherCommands commands_;
    SeededRandom random_;
    // Owned here; the ports carry only a raw pointer to it.
    std::unique_ptr<SystemIdleSource> systemIdle_;
    TickLoop tickLoop_;
    CommandAvatarHost avatarHost_;
    CharacterLoader loader_;
    AvatarRegistry registry_;
    PackFrameReader reader_;
    // Shared by avatars_ and the view, and built from reader_ and steady_ above.
    FrameCache frameCache_;
    PackAvatarSource avatars_;
    db::SharedDatabase database_;
    settings::EventBusSettingsBroadcaster broadcaster_;
    OnDemandSoundOutput sound_;
    schedules::SystemTimeZone zone_;
    // Stays below the members it is handed.
    CompanionBootstrap bootstrap_;
    // Empty until onReady runs.
    std::unique_ptr<OverlayView> view_;
};

} // namespace tiko::ui
