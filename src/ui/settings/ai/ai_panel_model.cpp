/*
 * Keeps the state of the AI settings panel and turns user actions into settings patches or host
 * commands. view() joins the store's current document with state_, so a saved change shows up by
 * way of the store: settingsChanged refreshes what depends on it and tells the listeners. Command
 * answers come later and may be overtaken, so key status, test status and catalogue each have a
 * counter, and an answer carrying an old number does not overwrite newer state. Key commands also
 * have a wait entry, which lets the user stop waiting for them.
 */
#include "ai_panel_model.h"

#include "exclusion_list.h"
#include "panel_texts.h"
#include "pose_rule_edits.h"
#include "ui/shared/page/page_surface.h"
#include "ui/shared/settings/js_values.h"

#include <algorithm>

namespace tiko::ui::settings_ai {

namespace {

using Json = HostCommands::Json;

constexpr const char* kRemindersOnly = "reminders-only";

// A keyring that answers within this time is not worth a word: it has most likely not asked
// the user anything.
constexpr std::int64_t kKeyringPatienceMs = 1000;

} // namespace

AiPanelModel::AiPanelModel(AiPanelPorts ports)
    : ports_(std::move(ports))
    , log_("AI", ports_.sink)
    , usage_(ports_.commands, ports_.timers, ports_.clock, ports_.zone,
             [this] {
                 state_.usageToday = usage_.count();
                 notify();
             })
    , companionTest_(ports_.bus, ports_.timers) {
    const auto& current = ai();
    // The seen values start from the present document, so settingsChanged reacts only to later
    // differences.
    seenProvider_ = current.provider;
    seenExcluded_ = current.excludedApps;
    seenEnabled_ = current.enabled;
    seenCap_ = current.maxCallsPerDay;
    state_.keywordText = keywordText(current.excludedApps);
    unsubscribeStore_ = ports_.store.subscribe(
        [this](const settings::AppSettings& document) { settingsChanged(document); });
}

AiPanelModel::~AiPanelModel() {
    // Each timer's callback captures this model and must not fire after it. Answers still under
    // way are held back by the token taken in invoke.
    for (const auto& [id, wait] : keyWaits_) {
        ports_.timers.cancel(wait.timer);
    }
    if (unsubscribeStore_) {
        unsubscribeStore_();
    }
}

std::function<void()> AiPanelModel::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

PanelView AiPanelModel::view() const {
    return panelView(ai(), state_);
}

void AiPanelModel::sectionOpened() {
    if (open_) {
        return;
    }
    open_ = true;
    loadKeyStatus();
    loadCatalogue();
    usage_.start();
    notify();
}

void AiPanelModel::sectionClosed() {
    // Only the usage count stops here; key and catalogue answers still under way are applied when
    // they arrive.
    open_ = false;
    usage_.stop();
}

void AiPanelModel::windowFocused() {
    usage_.refresh();
}

// Settings

void AiPanelModel::setEnabled(bool enabled) {
    saveAi("enabled", enabled);
}

void AiPanelModel::setProvider(AiProvider provider) {
    // Choosing the current provider again keeps a model and base URL the user has edited. A stored
    // name that is not known reads as Gemini, so choosing Gemini then changes nothing either.
    if (provider == this->provider()) {
        return;
    }
    // A key typed for the old provider must not be saved under the new one.
    state_.keyText.clear();
    // Also moves the status token on, so a test still running for the old provider cannot report
    // its result.
    setStatus(StatusLine::idle());
    const ProviderPreset preset = presetOf(provider);
    // All three values go in one patch, so no save pairs the new provider with the old model or
    // address.
    settings::Json patch;
    patch["ai"]["provider"] = std::string(nameOf(provider));
    patch["ai"]["model"] = std::string(preset.model);
    patch["ai"]["baseUrl"] = std::string(preset.baseUrl);
    save(patch);
    notify();
}

void AiPanelModel::setModel(const std::string& model) {
    saveAi("model", model);
}

void AiPanelModel::setBaseUrl(const std::string& baseUrl) {
    saveAi("baseUrl", baseUrl);
}

void AiPanelModel::setMaxTokens(double maxTokens) {
    saveAi("maxTokens", values::numberJson(maxTokens));
}

void AiPanelModel::setPersona(AiPersona persona) {
    saveAi("persona", std::string(nameOf(persona)));
}

void AiPanelModel::setStreakMinutes(double minutes) {
    saveAi("streakMinutes", values::numberJson(minutes));
}

void AiPanelModel::setCooldownMinutes(double minutes) {
    saveAi("cooldownMinutes", values::numberJson(minutes));
}

void AiPanelModel::setCapFromSlider(int cap) {
    saveAi("maxCallsPerDay", cap);
}

void AiPanelModel::setExactCap(std::string_view text) {
    // Text that gives no cap is ignored and the stored cap stays.
    if (const auto cap = exactCapFromText(text)) {
        saveAi("maxCallsPerDay", *cap);
    }
}

void AiPanelModel::setShareTitles(bool share) {
    saveAi("shareWindowTitles", share);
}

// The provider key

void AiPanelModel::setKeyText(std::string text) {
    state_.keyText = std::move(text);
    notify();
}

void AiPanelModel::saveKey() {
    std::string key = values::trim(state_.keyText);
    // A key of nothing but whitespace is not sent, and busy allows one save or clear at a time.
    if (key.empty() || state_.busy) {
        return;
    }
    runKeyCommand(pageCommand("save_ai_api_key"),
                  {{"provider", ai().provider}, {"apiKey", std::move(key)}}, true);
}

void AiPanelModel::clearKey() {
    if (state_.busy) {
        return;
    }
    runKeyCommand(pageCommand("clear_ai_key"), {{"provider", ai().provider}}, false);
}

// Runs a save or a clear. On success the typed key is wiped; on failure it stays, so the user can
// try again without retyping it. clearsStatus is true for a save and also decides which kind of
// wait is recorded.
void AiPanelModel::runKeyCommand(const char* command, Json args, bool clearsStatus) {
    state_.busy = true;
    // An answer about another provider, or older than this one, is not shown.
    const std::uint64_t token = ++keyToken_;
    const std::uint64_t wait = startKeyWait(clearsStatus ? KeyCommand::Save : KeyCommand::Clear);
    notify();
    invoke(command, args, [this, token, wait, clearsStatus](const Result<Json>& answer) {
        if (!finishKeyWait(wait)) {
            // The user stopped waiting, but the keyring may have done the change after all:
            // the key row shows what the store holds now rather than what was hoped for.
            if (open_) {
                loadKeyStatus();
            }
            return;
        }
        state_.busy = false;
        if (answer) {
            // If the provider changes during a save while the section is open, loadKeyStatus
            // raises the token, say from 5 to 6. The save's answer still carries 5: it ends the
            // busy state and clears the text, but leaves the key status to the newer request.
            if (token == keyToken_) {
                state_.keyStatus = readKeyStatus(answer.value());
            }
            state_.keyText.clear();
            if (clearsStatus) {
                setStatus(StatusLine::idle());
            }
        } else {
            setStatus(StatusLine::error(answer.error()));
        }
        notify();
    });
}

void AiPanelModel::loadKeyStatus() {
    // A new token also outdates the status carried by a save or clear still under way.
    const std::uint64_t token = ++keyToken_;
    const std::uint64_t wait = startKeyWait(KeyCommand::Status);
    invoke(
        pageCommand("get_ai_key_status"), {{"provider", ai().provider}},
        [this, token, wait](const Result<Json>& answer) {
            // finishKeyWait stands first so that it runs for outdated answers too; otherwise their
            // entry and timer would remain. Listeners are told even then, because the keyring
            // notice may have changed.
            if (!finishKeyWait(wait) || token != keyToken_) {
                notify();
                return;
            }
            if (answer) {
                state_.keyStatus = readKeyStatus(answer.value());
            } else {
                log_.warn("Could not read the AI key status", PageError{"Error", answer.error()});
                // After a failure the old status is dropped, since it may belong to another
                // provider.
                state_.keyStatus = {};
            }
            notify();
        });
}

// Gives each key command its own entry and timer. An answer after 300 ms cancels the timer and no
// notice appears; after 1000 ms the entry is marked overdue and the notice is shown until the wait
// ends.
std::uint64_t AiPanelModel::startKeyWait(KeyCommand kind) {
    const std::uint64_t id = ++nextKeyWait_;
    const auto timer = ports_.timers.start(kKeyringPatienceMs, [this, id] {
        const auto it = keyWaits_.find(id);
        if (it == keyWaits_.end()) {
            return;
        }
        it->second.overdue = true;
        state_.keyringWait = true;
        notify();
    });
    keyWaits_.emplace(id, KeyWait{kind, timer});
    return id;
}

// Returns false when the wait is no longer listed, which is how a caller learns that the user
// stopped waiting.
bool AiPanelModel::finishKeyWait(std::uint64_t wait) {
    const auto it = keyWaits_.find(wait);
    if (it == keyWaits_.end()) {
        return false;
    }
    ports_.timers.cancel(it->second.timer);
    keyWaits_.erase(it);
    // Several commands can wait at once, so the notice stays while another one is overdue.
    state_.keyringWait = std::any_of(keyWaits_.begin(), keyWaits_.end(),
                                     [](const auto& entry) { return entry.second.overdue; });
    return true;
}

// Gives up on all waits at once. The commands themselves are not called back; their late answers
// find no entry and take the stopped path.
void AiPanelModel::cancelKeyringWait() {
    if (keyWaits_.empty()) {
        return;
    }
    std::string_view outcome = kKeyringWaitStopped;
    for (const auto& [id, wait] : keyWaits_) {
        ports_.timers.cancel(wait.timer);
        // A save outranks a clear, and a clear outranks a status read, whatever their order in the
        // map: a status read and a clear together report that the key was not cleared.
        if (wait.kind == KeyCommand::Save) {
            outcome = kKeyNotSaved;
        } else if (wait.kind == KeyCommand::Clear && outcome != kKeyNotSaved) {
            outcome = kKeyNotCleared;
        }
    }
    keyWaits_.clear();
    state_.keyringWait = false;
    state_.busy = false;
    setStatus(StatusLine::error(std::string(outcome)));
    notify();
}

// Tests

void AiPanelModel::testConnection() {
    // Both tests share one status line, so neither starts while the other is pending.
    if (state_.status.tone == StatusTone::Pending) {
        return;
    }
    setStatus(StatusLine::pending(kCheckingProvider));
    // Read after setStatus, which raises it: from 7 to 8, the answer must find 8. Taken earlier,
    // it would never match.
    const std::uint64_t token = statusToken_;
    const auto& current = ai();
    const Json args = {{"provider", current.provider},
                       {"model", current.model},
                       {"baseUrl", current.baseUrl},
                       {"maxTokens", values::numberJson(current.maxTokens)}};
    notify();
    invoke(pageCommand("test_ai_connection"), args, [this, token](const Result<Json>& answer) {
        if (token == statusToken_) {
            setStatus(connectionTestStatus(answer));
            notify();
        }
    });
}

void AiPanelModel::testOnCompanion() {
    if (state_.status.tone == StatusTone::Pending) {
        return;
    }
    // In this mode the outcome is known beforehand, so the companion is not asked.
    if (ports_.store.current().behavior.roamMode == kRemindersOnly) {
        setStatus(StatusLine::error(std::string(kCompanionCannotMove)));
        notify();
        return;
    }
    setStatus(StatusLine::pending(kAskingCompanion));
    const std::uint64_t token = statusToken_;
    notify();
    companionTest_.start([this, token](const StatusLine& outcome) {
        if (token == statusToken_) {
            setStatus(outcome);
            notify();
        }
    });
}

// Every status change raises the token, so whichever line was set last wins over tests started
// before it.
void AiPanelModel::setStatus(StatusLine status) {
    state_.status = std::move(status);
    ++statusToken_;
}

// Exclusions

void AiPanelModel::setExclusionFilter(std::string filter) {
    state_.exclusionFilter = std::move(filter);
    notify();
}

void AiPanelModel::addExcludedApp(const std::string& appId) {
    if (appId.empty()) {
        return;
    }
    // The unsaved keyword text goes along, because a changed list makes settingsChanged rebuild
    // that text from the document.
    saveExcluded(withApp(ai().excludedApps, appId, state_.keywordText));
}

void AiPanelModel::removeExcludedApp(const std::string& appId) {
    saveExcluded(withoutApp(ai().excludedApps, appId, state_.keywordText));
}

void AiPanelModel::setKeywordText(std::string text) {
    state_.keywordText = std::move(text);
    notify();
}

void AiPanelModel::commitKeywords() {
    saveExcluded(withKeywords(ai().excludedApps, state_.keywordText));
}

void AiPanelModel::saveExcluded(const std::vector<std::string>& excluded) {
    saveAi("excludedApps", excluded);
}

// Pose rules

void AiPanelModel::addPoseRule() {
    auto rules = ai().poseRules;
    rules.push_back(newPoseRule(ports_.clock.nowMs(), ports_.random));
    saveRules(std::move(rules));
}

void AiPanelModel::setRuleEnabled(const std::string& ruleId, bool enabled) {
    editRule(ruleId, [enabled](settings::PoseRule& rule) {
        rule.enabled = enabled;
        return true;
    });
}

void AiPanelModel::setRuleMatchType(const std::string& ruleId, MatchType type) {
    editRule(ruleId, [type](settings::PoseRule& rule) {
        setMatchType(rule, type);
        return true;
    });
}

void AiPanelModel::setRuleMatchText(const std::string& ruleId, std::string text) {
    editRule(ruleId, [&text](settings::PoseRule& rule) {
        setMatchText(rule, std::move(text));
        return true;
    });
}

void AiPanelModel::pickRuleApp(const std::string& ruleId, const AppPick& pick) {
    editRule(ruleId, [&pick](settings::PoseRule& rule) {
        pickApp(rule, pick);
        return true;
    });
}

void AiPanelModel::setRuleAction(const std::string& ruleId, RuleAction action) {
    editRule(ruleId, [action](settings::PoseRule& rule) { return setAction(rule, action); });
}

void AiPanelModel::setRuleTrigger(const std::string& ruleId, RuleTrigger trigger) {
    editRule(ruleId, [trigger](settings::PoseRule& rule) {
        rule.trigger = std::string(nameOf(trigger));
        return true;
    });
}

void AiPanelModel::setRulePose(const std::string& ruleId, std::string pose) {
    editRule(ruleId, [&pose](settings::PoseRule& rule) {
        rule.pose = std::move(pose);
        return true;
    });
}

void AiPanelModel::removePoseRule(const std::string& ruleId) {
    auto rules = ai().poseRules;
    // An unknown id removes nothing and so causes no save.
    if (std::erase_if(rules, [&](const settings::PoseRule& r) { return r.id == ruleId; }) > 0) {
        saveRules(std::move(rules));
    }
}

// Edits a copy of the rules and saves the whole list. Nothing is saved when the id is unknown or
// the edit returns false, which is how setAction can report that there is nothing to keep.
void AiPanelModel::editRule(const std::string& ruleId,
                            const std::function<bool(settings::PoseRule&)>& edit) {
    auto rules = ai().poseRules;
    const auto it = std::find_if(rules.begin(), rules.end(),
                                 [&](const settings::PoseRule& r) { return r.id == ruleId; });
    if (it != rules.end() && edit(*it)) {
        saveRules(std::move(rules));
    }
}

void AiPanelModel::saveRules(std::vector<settings::PoseRule> rules) {
    // The document's own writer, so a rule is saved exactly as the store keeps it.
    settings::AppSettings changed = ports_.store.current();
    changed.ai.poseRules = std::move(rules);
    saveAi("poseRules", settings::toJson(changed)["ai"]["poseRules"]);
}

void AiPanelModel::setRuleFilter(std::string filter) {
    state_.ruleFilter = std::move(filter);
    notify();
}

void AiPanelModel::refreshCatalogue() {
    // A refresh during a scan is dropped, while opening the section starts a new scan regardless;
    // the token then lets only the newest answer count.
    if (!state_.catalogue.scanning) {
        loadCatalogue();
    }
}

void AiPanelModel::loadCatalogue() {
    const std::uint64_t token = ++catalogueToken_;
    state_.catalogue.scanning = true;
    notify();
    invoke(pageCommand("get_activity_apps"), Json::object(),
           [this, token](const Result<Json>& answer) {
               // The scanning flag is left on here, because the newer request is still running or
               // has already cleared it.
               if (token != catalogueToken_) {
                   return;
               }
               state_.catalogue.scanning = false;
               state_.catalogue.failed = !answer;
               if (answer) {
                   state_.catalogue.apps = readCatalogue(answer.value());
               } else {
                   log_.warn("Could not load installed apps", PageError{"Error", answer.error()});
                   state_.catalogue.apps.clear();
               }
               notify();
           });
}

// Plumbing

const settings::AiSettings& AiPanelModel::ai() const {
    return ports_.store.current().ai;
}

AiProvider AiPanelModel::provider() const {
    // The fallback serves the comparison in setProvider; commands send the stored text unchanged.
    return fromName<AiProvider>(ai().provider).value_or(AiProvider::Gemini);
}

void AiPanelModel::save(const settings::Json& patch) {
    // A save function given in the ports takes the place of the store's own update.
    if (ports_.save) {
        ports_.save(patch);
    } else {
        ports_.store.update(patch);
    }
}

void AiPanelModel::saveAi(const char* key, settings::Json value) {
    settings::Json patch;
    // With key "model" and value "x" the patch is {"ai": {"model": "x"}}.
    patch["ai"][key] = std::move(value);
    save(patch);
}

void AiPanelModel::settingsChanged(const settings::AppSettings& document) {
    const auto& current = document.ai;
    // Rebuilt only when the list itself differs, so an unrelated settings change does not wipe
    // keywords being typed.
    if (current.excludedApps != seenExcluded_) {
        seenExcluded_ = current.excludedApps;
        state_.keywordText = keywordText(current.excludedApps);
    }
    if (current.provider != seenProvider_) {
        seenProvider_ = current.provider;
        // While closed, the new provider is only noted; opening the section reads its key status.
        if (open_) {
            loadKeyStatus();
        }
    }
    if (current.enabled != seenEnabled_ || current.maxCallsPerDay != seenCap_) {
        seenEnabled_ = current.enabled;
        seenCap_ = current.maxCallsPerDay;
        if (open_) {
            usage_.start();
        }
    }
    // Told for every change, since view() reads other values straight from the store.
    notify();
}

void AiPanelModel::invoke(const char* command, const Json& args,
                          std::function<void(const Result<Json>&)> reply) {
    // Replies capture this model and may arrive after it is gone; the token lets them run only
    // while it lives.
    const Lifetime::Token alive = lifetime_.guard();
    ports_.commands.invoke(command, args, [alive, reply = std::move(reply)](Result<Json> answer) {
        if (alive) {
            reply(answer);
        }
    });
}

void AiPanelModel::notify() {
    listeners_.tell();
}

} // namespace tiko::ui::settings_ai
