/*
 * Holds a page's settings in memory, queues their writes and keeps them in step with documents
 * broadcast by other stores. An edit changes `current`, queues a job and notifies listeners;
 * draining the queue then writes each document and broadcasts it. The broadcast also returns to
 * the sender, so the texts sent are remembered, and an incoming document is adopted only when no
 * job or echo is outstanding. The state is shared so that scheduled tasks and subscriptions can
 * hold it weakly and do nothing once the store is gone.
 */
#include "settings_store.h"

#include "settings_repository.h"

#include <deque>
#include <map>

namespace tiko::settings {

struct SettingsStore::State : std::enable_shared_from_this<State> {
    State(std::shared_ptr<db::Database> db, SettingsBroadcaster& bus, ui::PageLogSink& sink,
          Scheduler sched)
        : repo(std::move(db), sink)
        , broadcaster(&bus)
        , log("DB", sink)
        , scheduler(std::move(sched)) {}

    SettingsRepository repo;
    SettingsBroadcaster* broadcaster;
    ui::PageLogger log;
    Scheduler scheduler;

    AppSettings current;
    std::map<std::uint64_t, Listener> listeners;
    std::uint64_t nextListener = 1;
    std::optional<SettingsBroadcaster::SubscriptionId> subscription;
    bool disposed = false;

    std::deque<std::function<void()>> jobs;
    bool draining = false;
    bool drainRequested = false;
    // Texts of the documents this store broadcast whose echo has not come back yet.
    std::deque<std::string> expectedEchoes;

    void notify(const AppSettings& doc) {
        // The ids are copied first because a listener may subscribe or unsubscribe during the
        // loop. One removed meanwhile is skipped, and one added meanwhile waits for the next
        // document.
        std::vector<std::uint64_t> ids;
        for (const auto& [id, l] : listeners) {
            ids.push_back(id);
        }
        for (const auto id : ids) {
            const auto it = listeners.find(id);
            if (it != listeners.end()) {
                // Called through a copy, so a listener that removes itself does not destroy the
                // function being run.
                Listener l = it->second;
                l(doc);
            }
        }
    }

    void requestDrain() {
        if (!scheduler) {
            drain();
            return;
        }
        // One scheduled task serves the whole queue: three updates before it runs schedule it once
        // and are written together in order.
        if (!drainRequested) {
            drainRequested = true;
            scheduler([weak = weak_from_this()] {
                if (auto self = weak.lock()) {
                    self->drainRequested = false;
                    self->drain();
                }
            });
        }
    }

    void drain() {
        if (draining) {
            return; // the running loop picks up what was added
        }
        draining = true;
        while (!jobs.empty()) {
            // Taken off the queue before it runs, so within a job `jobs` holds only later work,
            // which `revertToStored` and `receive` rely on.
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
        draining = false;
    }

    void announce(const AppSettings& doc) {
        const Json payload = toJson(doc);
        // Recorded before the broadcast, since a bus may deliver within the call and `receive`
        // must find the text. A failed broadcast takes it back, as its echo would hold up incoming
        // documents.
        expectedEchoes.push_back(payload.dump());
        if (auto s = broadcaster->broadcast(payload); !s) {
            expectedEchoes.pop_back();
            log.error("Failed to save settings", ui::PageError{"Error", s.error()});
        }
    }

    void save(const AppSettings& doc, const Done& done) {
        const Status written = repo.saveSettings(doc);
        if (!written) {
            log.error("Failed to save settings", ui::PageError{"Error", written.error()});
            revertToStored();
        } else {
            announce(doc);
        }
        // Runs last, once any revert is done, and reports the write alone; a failed broadcast is
        // only logged.
        if (done) {
            done(written);
        }
    }

    void reset(const Done& done) {
        const Status cleared = repo.clearAll();
        if (!cleared) {
            log.error("Failed to reset settings", ui::PageError{"Error", cleared.error()});
            revertToStored();
        } else {
            // Sends fresh defaults, not `current`, which may already hold an edit queued behind
            // this reset.
            announce(AppSettings{});
        }
        if (done) {
            done(cleared);
        }
    }

    // After a failed write: a document queued later carries its own values, else the page
    // goes back to what the table holds.
    void revertToStored() {
        if (!jobs.empty()) {
            return;
        }
        Result<AppSettings> stored = repo.loadSettings();
        // Listeners hear of a revert only if the stored document differs. If loading fails too,
        // the unsaved document stays.
        if (stored && *stored != current) {
            current = *stored;
            notify(current);
        }
    }

    void receive(const Json& payload) {
        const AppSettings doc = normalizeSettings(payload);
        // Normalised and dumped the same way as in `announce`, so equal documents give equal
        // texts.
        const std::string text = toJson(doc).dump();
        // Our own echo: everything broadcast before it came back (in order) or was lost.
        for (auto it = expectedEchoes.begin(); it != expectedEchoes.end(); ++it) {
            if (*it == text) {
                expectedEchoes.erase(expectedEchoes.begin(), it + 1);
                break;
            }
        }
        // With echoes 1 and 2 awaited, the arrival of 1 leaves 2 in the list and is ignored; the
        // arrival of 2 empties the list and is adopted.
        if (!jobs.empty() || draining || !expectedEchoes.empty()) {
            return; // one of our newer documents is written and broadcast after this one
        }
        current = doc;
        notify(current);
    }
};

SettingsStore::SettingsStore(std::shared_ptr<State> state)
    : state_(std::move(state)) {}

SettingsStore::~SettingsStore() {
    dispose();
}

Result<std::unique_ptr<SettingsStore>> SettingsStore::open(db::SharedDatabase& database,
                                                           SettingsBroadcaster& broadcaster,
                                                           ui::PageLogSink& sink,
                                                           Scheduler scheduler) {
    using R = Result<std::unique_ptr<SettingsStore>>;
    auto db = database.get();
    if (!db) {
        return R::failure(db.error());
    }
    auto state = std::make_shared<State>(db.value(), broadcaster, sink, std::move(scheduler));
    auto loaded = state->repo.loadSettings();
    if (!loaded) {
        return R::failure(loaded.error());
    }
    state->current = loaded.value();
    // The bus gets only a weak pointer, so a subscription does not keep the state alive.
    auto sub = broadcaster.subscribe([weak = std::weak_ptr<State>(state)](const Json& payload) {
        if (auto self = weak.lock(); self && !self->disposed) {
            self->receive(payload);
        }
    });
    if (!sub) {
        return R::failure(sub.error());
    }
    state->subscription = sub.value();
    return R(std::unique_ptr<SettingsStore>(new SettingsStore(std::move(state))));
}

const AppSettings& SettingsStore::current() const {
    return state_->current;
}

std::function<void()> SettingsStore::subscribe(Listener listener) {
    const auto id = state_->nextListener++;
    state_->listeners.emplace(id, std::move(listener));
    // Holds the state weakly, so it may be called after the store is destroyed, and calling it
    // twice is harmless.
    return [weak = std::weak_ptr<State>(state_), id] {
        if (auto self = weak.lock()) {
            self->listeners.erase(id);
        }
    };
}

void SettingsStore::update(const Json& patch, Done done) {
    auto& s = *state_;
    if (s.disposed) {
        if (done) {
            done(Status::failure("the settings are closed"));
        }
        return;
    }
    s.current = applyPatch(s.current, patch);
    // A copy, because a listener may call `update` and change `current` while this document is
    // still being handed out.
    const AppSettings doc = s.current;
    // Queued before the listeners run, so an update made by a listener is written after this.
    s.jobs.push_back([&s, doc, done = std::move(done)] { s.save(doc, done); });
    s.notify(doc);
    s.requestDrain();
}

void SettingsStore::resetToDefaults(Done done) {
    auto& s = *state_;
    if (s.disposed) {
        if (done) {
            done(Status::failure("the settings are closed"));
        }
        return;
    }
    s.current = AppSettings{};
    s.jobs.push_back([&s, done = std::move(done)] { s.reset(done); });
    s.notify(s.current);
    s.requestDrain();
}

void SettingsStore::dispose() {
    auto& s = *state_;
    if (s.disposed) {
        return;
    }
    // Order matters: incoming broadcasts stop first, then listeners go, so the final writes run
    // without notifying anyone. A repeated call returns above.
    if (s.subscription) {
        s.broadcaster->unsubscribe(*s.subscription);
        s.subscription.reset();
    }
    s.listeners.clear();
    s.drain();
    s.disposed = true;
}

} // namespace tiko::settings
