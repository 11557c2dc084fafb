#pragma once

#include "ai_choices.h"
#include "app_choices.h"
#include "base/clock.h"
#include "companion_test.h"
#include "host/events/event_bus.h"
#include "panel_state.h"
#include "panel_view.h"
#include "ui/shared/logger/page_logger.h"
#include "ui/shared/page/host_commands.h"
#include "ui/shared/page/lifetime.h"
#include "ui/shared/page/listeners.h"
#include "ui/shared/page/random_source.h"
#include "ui/shared/page/timer_service.h"
#include "ui/shared/schedules/local_time.h"
#include "ui/shared/settings/settings_store.h"
#include "usage_poller.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace tiko::ui::settings_ai {

// Takes every settings change of the section, so that the page can confirm the write or
// report its failure; empty, the store's own `update` is used.
using SaveSettings = std::function<void(const settings::Json& patch)>;

struct AiPanelPorts {
    settings::SettingsStore& store; // outlives the model
    SaveSettings save;
    HostCommands& commands;
    host::EventBus& bus;
    TimerService& timers;
    const Clock& clock;
    const schedules::LocalTimeZone& zone;
    RandomSource& random;
    PageLogSink& sink;
};

// The AI section of the settings window: its settings, the provider key as the host reports
// it, the two tests, today's usage, exclusions and activity pose rules. The view draws view()
// and calls one method per user action; every change of what it shows reaches the listeners.
class AiPanelModel {
public:
    explicit AiPanelModel(AiPanelPorts ports);
    ~AiPanelModel();
    AiPanelModel(const AiPanelModel&) = delete;
    AiPanelModel& operator=(const AiPanelModel&) = delete;

    // Returns the function that removes the listener.
    std::function<void()> subscribe(std::function<void()> listener);

    PanelView view() const;
    const PanelState& state() const { return state_; }

    // Opening reads the key status and the catalogue of installed programs and starts asking
    // for today's usage every 10 seconds; closing stops the usage polling.
    void sectionOpened();
    void sectionClosed();
    void windowFocused();

    void setEnabled(bool enabled);
    // Replaces the model and the base URL with the provider's preset.
    void setProvider(AiProvider provider);
    void setModel(const std::string& model);
    void setBaseUrl(const std::string& baseUrl);
    void setMaxTokens(double maxTokens);
    void setPersona(AiPersona persona);
    void setStreakMinutes(double minutes);
    void setCooldownMinutes(double minutes);
    void setCapFromSlider(int cap);
    // The number field beside the slider; text that is not a finite number is ignored.
    void setExactCap(std::string_view text);
    void setShareTitles(bool share);

    void setKeyText(std::string text);
    void saveKey();
    void clearKey();
    // Stops waiting for the key commands still outstanding: their late answers are ignored.
    void cancelKeyringWait();

    void testConnection();
    void testOnCompanion();

    void setExclusionFilter(std::string filter);
    void addExcludedApp(const std::string& appId);
    void removeExcludedApp(const std::string& appId);
    void setKeywordText(std::string text);
    // The keyword text area lost focus.
    void commitKeywords();

    void addPoseRule();
    void setRuleEnabled(const std::string& ruleId, bool enabled);
    void setRuleMatchType(const std::string& ruleId, MatchType type);
    void setRuleMatchText(const std::string& ruleId, std::string text);
    void pickRuleApp(const std::string& ruleId, const AppPick& pick);
    void setRuleAction(const std::string& ruleId, RuleAction action);
    void setRuleTrigger(const std::string& ruleId, RuleTrigger trigger);
    void setRulePose(const std::string& ruleId, std::string pose);
    void removePoseRule(const std::string& ruleId);
    void setRuleFilter(std::string filter);
    void refreshCatalogue();

private:
    const settings::AiSettings& ai() const;
    AiProvider provider() const;
    void save(const settings::Json& patch);
    void saveAi(const char* key, settings::Json value);
    void saveExcluded(const std::vector<std::string>& excluded);
    void saveRules(std::vector<settings::PoseRule> rules);
    void editRule(const std::string& ruleId, const std::function<bool(settings::PoseRule&)>& edit);
    void settingsChanged(const settings::AppSettings& document);
    void loadKeyStatus();
    void runKeyCommand(const char* command, HostCommands::Json args, bool clearsStatus);
    // Key commands wait on the system keyring, which may be showing a prompt or be stuck; one
    // outstanding for longer than a moment is shown as a wait the user can cancel.
    enum class KeyCommand { Status, Save, Clear };
    std::uint64_t startKeyWait(KeyCommand kind);
    // False when the user stopped waiting for this command.
    bool finishKeyWait(std::uint64_t wait);
    void loadCatalogue();
    // Every status change ends what a test still waiting would have shown.
    void setStatus(StatusLine status);
    void invoke(const char* command, const HostCommands::Json& args,
                std::function<void(const Result<HostCommands::Json>&)> reply);
    void notify();

    AiPanelPorts ports_;
    PageLogger log_;
    PanelState state_;
    UsagePoller usage_;
    CompanionTest companionTest_;
    bool open_ = false;
    // The settings the section follows, as last seen.
    std::string seenProvider_;
    std::vector<std::string> seenExcluded_;
    bool seenEnabled_ = false;
    int seenCap_ = 0;
    std::uint64_t statusToken_ = 0;
    std::uint64_t keyToken_ = 0;
    std::uint64_t catalogueToken_ = 0;
    struct KeyWait {
        KeyCommand kind;
        TimerService::TimerId timer;
        bool overdue = false;
    };
    std::map<std::uint64_t, KeyWait> keyWaits_;
    std::uint64_t nextKeyWait_ = 0;
    std::function<void()> unsubscribeStore_;
    Listeners<> listeners_;
    Lifetime lifetime_;
};

} // namespace tiko::ui::settings_ai
