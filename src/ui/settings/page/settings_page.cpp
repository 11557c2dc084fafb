/*
 * Holds what the settings page shows and carries out what the user asks of it. opened() supplies
 * the store, and from then on a changed value goes through change() to save() and the store, whose
 * subscription calls notify() so that the listeners redraw. How the write went comes back
 * separately, through confirmWrite(), and lands in the notice. Starting with the computer takes a
 * detour through the operating system's registration first. Callbacks that may outlive the page
 * carry a lifetime guard and do nothing once it has expired.
 */
#include "settings_page.h"

#include "host/events/event_names.h"
#include "ui/shared/page/page_surface.h"
#include "ui/shared/update/project_page.h"

namespace tiko::ui::settings_page {

SettingsPage::SettingsPage(SettingsPagePorts ports)
    : ports_(ports)
    , log_("APP", ports.sink)
    , notice_(ports.timers, [this] { notify(); })
    , launchAtLogin_(ports.launchAtLogin, ports.sink) {}

SettingsPage::~SettingsPage() {
    // Ended first, so that a callback fired during the rest of the teardown finds its guard
    // expired and leaves the page's members alone.
    lifetime_.end();
    // Empty unless opened() ran, and calling an empty std::function throws.
    if (unsubscribeStore_) {
        unsubscribeStore_();
    }
    if (store_) {
        store_->dispose();
    }
}

void SettingsPage::opened(std::unique_ptr<settings::SettingsStore> store, PageFacts facts) {
    store_ = std::move(store);
    facts_ = std::move(facts);
    phase_ = Phase::Ready;
    // The registration is the authority here: if it says true while the settings say false, the
    // settings are corrected to true. This update passes no confirmWrite(), because the user
    // changed nothing and should see no notice.
    launchAtLogin_.read([this, alive = lifetime_.guard()](bool enabled) {
        if (alive.expired() || !store_) {
            return;
        }
        if (store_->current().general.startWithComputer != enabled) {
            store_->update({{"general", {{"startWithComputer", enabled}}}});
        }
    });
    unsubscribeStore_ = store_->subscribe([this](const settings::AppSettings&) { notify(); });
    notify();
}

// store_ stays null on this path, so blocks() returns nothing and change() and save() do nothing.
void SettingsPage::failed(const std::string& error) {
    log_.error("Settings failed to load", PageError{"Error", error});
    phase_ = Phase::Failed;
    loadError_ = error;
    notify();
}

const settings::AppSettings& SettingsPage::settings() const {
    return store_->current();
}

std::vector<Block> SettingsPage::blocks() const {
    if (!store_) {
        return {};
    }
    return sectionBlocks(section_, store_->current(), facts_);
}

void SettingsPage::selectSection(SectionId section) {
    // Choosing the section already shown keeps a pending reset question open; moving to another
    // one drops it.
    if (section_ == section) {
        return;
    }
    section_ = section;
    facts_.confirmingReset = false;
    notify();
}

void SettingsPage::change(const std::string& key, const settings::Json& value) {
    if (!store_) {
        return;
    }
    // The value stored is the one the switch reports back, not the one asked for: if true is
    // requested and false comes back, false is saved.
    if (key == "general.startWithComputer" && value.is_boolean()) {
        launchAtLogin_.change(value.get<bool>(), [this, alive = lifetime_.guard()](bool enabled) {
            if (!alive.expired()) {
                save(patchFor("general.startWithComputer", enabled));
            }
        });
        return;
    }
    save(patchFor(key, value));
}

void SettingsPage::save(const settings::Json& patch) {
    if (!store_) {
        return;
    }
    store_->update(patch, confirmWrite());
}

settings::SettingsStore::Done SettingsPage::confirmWrite() {
    return [this, alive = lifetime_.guard()](const Status& written) {
        if (alive.expired()) {
            return;
        }
        if (written) {
            notice_.saved();
        } else {
            notice_.failed(written.error());
        }
    };
}

void SettingsPage::press(RowAction action) {
    switch (action) {
    case RowAction::StepOut:
        send(events::kStepOut);
        break;
    case RowAction::InviteDuo:
        send(events::kDuoInviteNow);
        break;
    case RowAction::BeginReset:
        facts_.confirmingReset = true;
        notify();
        break;
    case RowAction::CancelReset:
        facts_.confirmingReset = false;
        notify();
        break;
    case RowAction::ConfirmReset:
        // Cleared before the reset, so that a redraw set off by the store no longer shows the
        // question.
        facts_.confirmingReset = false;
        if (store_) {
            store_->resetToDefaults(confirmWrite());
        }
        notify();
        break;
    case RowAction::Quit:
        quitProgram();
        break;
    // Nothing to do for a press: controls that carry a value arrive through change().
    case RowAction::Save:
    case RowAction::LaunchAtLogin:
        break;
    }
}

void SettingsPage::quitProgram() {
    // A quit that works ends the program; only a refusal is worth a line.
    ports_.commands.invoke(pageCommand("quit_app"), HostCommands::Json::object(),
                           [this, alive = lifetime_.guard()](Result<HostCommands::Json> r) {
                               if (!alive.expired() && !r) {
                                   log_.warn("Could not quit", PageError{"Error", r.error()});
                               }
                           });
}

void SettingsPage::openProjectPage() {
    ui::openProjectPage(ports_.commands, log_, false, lifetime_.guard());
}

void SettingsPage::send(const char* event) {
    // Fire and forget: a companion that is not running simply does not react.
    (void)ports_.bus.emit(event, nullptr);
}

std::function<void()> SettingsPage::subscribe(std::function<void()> listener) {
    return listeners_.add(std::move(listener));
}

void SettingsPage::notify() {
    listeners_.tell();
}

} // namespace tiko::ui::settings_page
