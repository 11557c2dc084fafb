#pragma once

#include "base/clock.h"
#include "host/commands/command_dispatcher.h"
#include "host/events/event_bus.h"
#include "qt_window_focus.h"
#include "ui/settings/ai/ai_panel_model.h"
#include "ui/settings/page/launch_at_login_switch.h"
#include "ui/settings/page/settings_page.h"
#include "ui/settings/schedules/schedule_lists.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/characters/command_avatar_host.h"
#include "ui/shared/characters/frame_url.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/displays/qt_screens.h"
#include "ui/shared/page/dispatcher_commands.h"
#include "ui/shared/page/qt_timers.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/schedules/alarm_repository.h"
#include "ui/shared/schedules/local_time.h"
#include "ui/shared/schedules/reminder_repository.h"
#include "ui/shared/settings/event_bus_broadcaster.h"
#include "ui/shared/update/update_notice.h"

#include <QObject>
#include <filesystem>
#include <functional>

class QWidget;

namespace tiko::ui::settings_view {

class SettingsPageView;

// The settings page in the settings window: the page's model with its Qt ports, and its view.
// The page shows "Loading…" first and opens on the next turn of the event loop, so the window
// paints before the database is read. `reducedMotion` tells whether the system asks for
// animations to be left out.
class QtSettingsPage final : public QObject {
    Q_OBJECT
public:
    QtSettingsPage(QWidget* window, host::CommandDispatcher& commands, host::EventBus& bus,
                   const std::filesystem::path& dataDir, PageLogSink& sink, const Clock& clock,
                   std::function<bool()> reducedMotion);
    ~QtSettingsPage() override;

    void start();
    settings_page::SettingsPage& page() { return page_; }
    SettingsPageView* view() const { return view_; }

private:
    void open();
    // The sections with views of their own, once the store and the schedules are open.
    void addSectionViews();
    // Starts the update notice under the "Check for updates" switch, and follows the switch.
    void followUpdateSwitch();

    host::EventBus& bus_;
    PageLogSink& sink_;
    const Clock& clock_;
    DispatcherCommands commands_;
    QtTimers timers_;
    settings_page::CommandLaunchAtLogin launchAtLogin_;
    QtMonitorSource monitors_;
    CommandAvatarHost avatarHost_;
    AssetScope assets_;
    CharacterLoader loader_;
    AvatarRegistry registry_;
    db::SharedDatabase database_;
    settings::EventBusSettingsBroadcaster broadcaster_;
    settings_page::SettingsPage page_;
    QtWindowFocus focus_;
    UpdateNotice updates_;
    std::function<void()> unfollowUpdateSwitch_;
    SettingsPageView* view_;
    SeededRandom random_;
    schedules::SystemTimeZone zone_;
    std::unique_ptr<schedules::ReminderRepository> reminders_;
    std::unique_ptr<schedules::AlarmRepository> alarms_;
    std::unique_ptr<schedule_editors::ScheduleLists> lists_;
    std::unique_ptr<settings_ai::AiPanelModel> ai_;
};

} // namespace tiko::ui::settings_view
