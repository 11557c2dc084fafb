#pragma once

#include "ui/shared/page/listeners.h"
#include "ui/shared/update/window_focus.h"

namespace tiko::test {

// A window the test brings to the front with gain(); `broken` makes watching it fail.
struct FakeWindowFocus final : ui::WindowFocus {
    Result<Unwatch> watch(std::function<void()> gained) override {
        if (broken) {
            return Result<Unwatch>::failure("no window");
        }
        return listeners.add(std::move(gained));
    }
    void gain() { listeners.tell(); }

    bool broken = false;
    ui::Listeners<> listeners;
};

} // namespace tiko::test
