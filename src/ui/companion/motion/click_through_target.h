#pragma once

#include "base/result.h"

namespace tiko::ui {

// The overlay window's click-through switch. The runtime implements it over its window.
class ClickThroughTarget {
public:
    virtual ~ClickThroughTarget() = default;
    // true: pointer input passes through to the windows below.
    virtual Status setClickThrough(bool passThrough) = 0;
};

} // namespace tiko::ui
