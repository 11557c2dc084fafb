#pragma once

#include "base/result.h"

#include <functional>

namespace tiko::ui {

// Tells when a window gains the focus, as when the user brings it to the front.
class WindowFocus {
public:
    using Unwatch = std::function<void()>;
    virtual ~WindowFocus() = default;
    // `gained` is called at every gain of focus until the returned function is called; an error
    // when the window cannot be watched.
    virtual Result<Unwatch> watch(std::function<void()> gained) = 0;
};

} // namespace tiko::ui
