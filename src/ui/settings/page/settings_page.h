#pragma once

#include "host/events/event_bus.h"
#include "launch_at_login_switch.h"
#include "save_notice.h"
#include "settings_rows.h"
#include "settings_sections.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/settings/settings_store.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace tiko::ui::settings_page {

struct SettingsPagePorts {
    HostCommands& commands;
    TimerService& timers;
    host::EventBus& bus;
    LaunchAtLoginFacility& launchAtLogin;
    PageLogSink& sink;
};

// The settings page's state and the general sections' actions. The page is Loading until it
// is given its open store (or the reason it could not be opened); every change of what it
// shows reaches the listeners, which redraw.
class SettingsPage {
public:
    enum class Phase { Loading, Ready, Failed };

    explicit SettingsPage(SettingsPagePorts ports);
    ~SettingsPage();
    SettingsPage(const SettingsPage&) = delete;
    SettingsPage& operator=(const SettingsPage&) = delete;

    // Opening, once: the store and what the rows are drawn from. Reads the launch-at-login
    // registration and stores it when the settings say otherwise, then follows the store.
    void opened(std::unique_ptr<settings::SettingsStore> store, PageFacts facts);
    // Opening failed: the failure screen with this text.
    void failed(const std::string& error);

    Phase phase() const { return phase_; }
    const std::string& loadError() const { return loadError_; }
    SectionId section() const { return section_; }
    // Valid once Ready.
    const settings::AppSettings& settings() const;
    settings::SettingsStore* store() const { return store_.get(); }
    const PageFacts& facts() const { return facts_; }
    std::vector<Block> blocks() const;
    const SaveNotice& notice() const { return notice_; }
    SaveNotice& notice() { return notice_; }

    void selectSection(SectionId section);
    // A switch, slider or choice of a row changed to `value` (boolean, number or text).
    void change(const std::string& key, const settings::Json& value);
    void press(RowAction action);
    // The sidebar's project link: the host opens the project's page in the browser.
    void openProjectPage();
    // Any section's change of settings: saved at once, confirmed by the notice.
    void save(const settings::Json& patch);

    // Returns the function that removes the listener.
    std::function<void()> subscribe(std::function<void()> listener);

private:
    void notify();
    void send(const char* event);
    void quitProgram();
    // Shows how a write went in the notice.
    settings::SettingsStore::Done confirmWrite();

    SettingsPagePorts ports_;
    PageLogger log_;
    SaveNotice notice_;
    LaunchAtLoginSwitch launchAtLogin_;
    Phase phase_ = Phase::Loading;
    std::string loadError_;
    SectionId section_ = SectionId::General;
    std::unique_ptr<settings::SettingsStore> store_;
    std::function<void()> unsubscribeStore_;
    PageFacts facts_;
    Listeners<> listeners_;
    Lifetime lifetime_;
};

} // namespace tiko::ui::settings_page
