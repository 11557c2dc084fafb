#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tiko::ui {

// Callbacks told of a change, each removable by the function `add` returns. A listener may add
// or remove listeners, itself included, while being told: one removed during a round is never
// called after its removal, not even later in the same round, and one added during a round
// first hears the next one. The removal function stays safe to call after the owner is gone,
// because pages often unsubscribe from their destructors in whatever order they are torn down.
template <typename... Args>
class Listeners {
public:
    using Listener = std::function<void(Args...)>;

    Listeners() = default;
    Listeners(const Listeners&) = delete;
    Listeners& operator=(const Listeners&) = delete;
    // Clearing first means a round still running when the owner goes stops at once.
    ~Listeners() { state_->entries.clear(); }

    std::function<void()> add(Listener listener) {
        const std::uint64_t id = state_->nextId++;
        state_->entries.emplace(id, std::make_shared<const Listener>(std::move(listener)));
        return [weak = std::weak_ptr<State>(state_), id] {
            if (const auto state = weak.lock()) {
                state->entries.erase(id);
            }
        };
    }

    void tell(Args... args) {
        // The state is held for the round, so a listener that destroys the owner does not pull
        // the map from under the loop; each entry is held while it runs, so a listener that
        // removes itself is not destroyed mid-call.
        const auto state = state_;
        std::vector<std::pair<std::uint64_t, std::shared_ptr<const Listener>>> round(
            state->entries.begin(), state->entries.end());
        for (const auto& [id, listener] : round) {
            if (state->entries.count(id) > 0 && *listener) {
                (*listener)(args...);
            }
        }
    }

private:
    struct State {
        std::map<std::uint64_t, std::shared_ptr<const Listener>> entries;
        std::uint64_t nextId = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace tiko::ui
