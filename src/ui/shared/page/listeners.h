#pragma once

#include <functional>
#include <map>

namespace tiko::ui {

// Callbacks told of a change, each removable by the function `add` returns. A listener may
// remove itself, or another, while being told.
class Listeners {
public:
    std::function<void()> add(std::function<void()> listener) {
        const int id = nextId_++;
        listeners_.emplace(id, std::move(listener));
        return [this, id] { listeners_.erase(id); };
    }
    void tell() {
        const auto snapshot = listeners_;
        for (const auto& [id, listener] : snapshot) {
            if (listeners_.count(id) > 0) {
                listener();
            }
        }
    }

private:
    std::map<int, std::function<void()>> listeners_;
    int nextId_ = 0;
};

} // namespace tiko::ui
