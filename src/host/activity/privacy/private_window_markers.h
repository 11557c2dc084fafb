#pragma once

#include <string_view>

namespace tiko::activity {

// Whether a window title, given in text::matchingForm, names a private-browsing window in one
// of the languages the major browsers ship.
bool namesPrivateWindow(std::string_view titleMatchingForm);

} // namespace tiko::activity
