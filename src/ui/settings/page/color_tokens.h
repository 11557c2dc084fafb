#pragma once

#include <string>

namespace tiko::ui::settings_page {

// The page's named colours, as "#rrggbb".
struct ColorTokens {
    std::string background;
    std::string panel;
    std::string raised;
    std::string active;
    std::string text;
    std::string muted;
    std::string line;
    std::string control;
    std::string accent;
    std::string accentInk;
    std::string danger;
};

// Light or dark follows the operating system's preference; there is no setting for it.
const ColorTokens& colorTokens(bool dark);

} // namespace tiko::ui::settings_page
