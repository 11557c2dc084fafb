/*
 * Stands in for the host's windows and keeps them in memory. Operations on a FakeWindow go through
 * op(), which logs the name and looks it up in `failing`, and the window's state changes only if
 * that succeeds. FakeWindowRegistry owns the windows by label and hands out plain pointers, to the
 * code under test through find() and to the test through get(). Errors have to be set up before
 * the call they should hit.
 */
#pragma once

#include "host/windows/host_window.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tiko::test {

// A window that records the operations made on it and fails the ones it is told to.
class FakeWindow final : public host::HostWindow {
public:
    explicit FakeWindow(std::string label)
        : label_(std::move(label)) {}

    std::string label() const override { return label_; }
    Status setIcon() override { return op("setIcon"); }
    Status setSkipTaskbar(bool) override { return op("setSkipTaskbar"); }
    Status setVisibleOnAllWorkspaces(bool) override { return op("setVisibleOnAllWorkspaces"); }
    Status setAlwaysOnTop(bool) override { return op("setAlwaysOnTop"); }
    Status show() override {
        auto s = op("show");
        // A failed show leaves both flags as they were, as a real refusal would; hide and
        // unminimize follow the same rule.
        if (s) {
            visible = true;
            minimized = false;
        }
        return s;
    }
    Status hide() override {
        auto s = op("hide");
        if (s) {
            visible = false;
        }
        return s;
    }
    Status unminimize() override {
        auto s = op("unminimize");
        if (s) {
            minimized = false;
        }
        return s;
    }
    Status setFocus() override { return op("setFocus"); }
    Result<bool> isVisible() const override {
        // Queries are not logged in `calls`; this one can still be made to fail by name.
        if (failing.count("isVisible")) {
            return Result<bool>::failure(failing.at("isVisible"));
        }
        return visible;
    }
    Result<host::WindowPosition> outerPosition() const override {
        return host::WindowPosition{10, 20};
    }
    Result<host::WindowSize> outerSize() const override { return host::WindowSize{96, 96}; }
    // There is no setting that makes this succeed, so callers have to cope without a scale factor.
    Result<double> scaleFactor() const override { return Result<double>::failure("no monitor"); }

    std::vector<std::string> calls;
    std::map<std::string, std::string> failing;
    bool visible = false;
    bool minimized = false;

private:
    // The call is logged before the lookup, so `calls` includes the ones that failed. `failing`
    // maps an operation to its error text: {"show", "denied"} makes show() fail with "denied".
    Status op(const std::string& name) {
        calls.push_back(name);
        const auto it = failing.find(name);
        return it == failing.end() ? Status{} : Status::failure(it->second);
    }
    std::string label_;
};

class FakeWindowRegistry final : public host::WindowRegistry {
public:
    host::HostWindow* find(std::string_view label) override {
        // The map compares std::string keys and cannot look up a string_view directly, hence the
        // copy.
        const auto it = windows.find(std::string(label));
        return it == windows.end() ? nullptr : it->second.get();
    }
    Result<host::HostWindow*> createSettingsWindow() override {
        // Counts attempts, including those that end in createError.
        ++created;
        if (!createError.empty()) {
            return Result<host::HostWindow*>::failure(createError);
        }
        auto w = std::make_unique<FakeWindow>("settings");
        w->visible = true;
        // Set before the window is handed out, so even the first operation on a new window can
        // fail.
        w->failing = createdWindowFailing;
        // Taken before the move empties `w`. The map stays the owner, and a second creation
        // destroys the earlier "settings" window, leaving old pointers to it dangling.
        auto* raw = w.get();
        windows["settings"] = std::move(w);
        return static_cast<host::HostWindow*>(raw);
    }
    FakeWindow& add(const std::string& label) {
        // An existing window with this label is replaced, which ends references to it.
        windows[label] = std::make_unique<FakeWindow>(label);
        return *windows[label];
    }
    FakeWindow* get(const std::string& label) {
        const auto it = windows.find(label);
        return it == windows.end() ? nullptr : it->second.get();
    }

    std::map<std::string, std::unique_ptr<FakeWindow>> windows;
    std::string createError;
    std::map<std::string, std::string> createdWindowFailing;
    int created = 0;
};

} // namespace tiko::test
