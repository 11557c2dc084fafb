#pragma once

#include "app_settings.h"
#include "base/result.h"
#include "settings_broadcaster.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>
#include <memory>

namespace tiko::settings {

// A page's live copy of the settings document. Edits take effect in memory at once and are
// written in the order they were made, each followed by a broadcast to both pages.
//
// Both pages end with the newest document in memory and on disk: a store does not take a
// document from the broadcast while one of its own newer documents is still on its way (queued,
// being written, or its echo not yet back), because that newer document is written and
// broadcast after the one arriving. A reset joins the same queue, so a save queued before it
// cannot bring the old values back afterwards.
class SettingsStore {
public:
    using Listener = std::function<void(const AppSettings&)>;
    // Learns how the write went; the error is the reason it failed.
    using Done = std::function<void(const Status& written)>;
    // Runs queued writes later on the page's thread; when empty they run inside the call.
    using Scheduler = std::function<void(std::function<void()>)>;

    // Opens the shared handle, loads the document and starts listening for broadcasts.
    // A failure in any of these fails the open.
    static Result<std::unique_ptr<SettingsStore>> open(db::SharedDatabase& database,
                                                       SettingsBroadcaster& broadcaster,
                                                       ui::PageLogSink& sink,
                                                       Scheduler scheduler = {});
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    const AppSettings& current() const;

    // Calls the listener with the new document after every change; the returned function
    // removes it.
    std::function<void()> subscribe(Listener listener);

    // Applies a partial document (groups of keys) and queues its save; `done` learns whether
    // the write succeeded. Listeners see the new document before anything is written. When the
    // write fails and nothing newer is queued, the document goes back to what is stored and the
    // listeners see that too, so no page shows a value that was not kept.
    void update(const Json& patch, Done done = {});

    // Forgets every stored row (the saved position too) and returns to the defaults.
    void resetToDefaults(Done done = {});

    // Stops listening, drops the listeners and finishes the queued writes.
    void dispose();

    struct State;

private:
    explicit SettingsStore(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

} // namespace tiko::settings
