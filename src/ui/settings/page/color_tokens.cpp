/*
 * Holds the page's light and dark palettes, built once on first use.
 */
#include "color_tokens.h"

namespace tiko::ui::settings_page {

const ColorTokens& colorTokens(bool dark) {
    // Filled by position: reordering the fields of ColorTokens would shift the colours in both
    // palettes.
    static const ColorTokens light{"#f5f8f7", "#ffffff", "#edf7f5", "#dff1ed", "#17211f", "#5d6966",
                                   "#e1e8e6", "#cbd6d3", "#217c73", "#14534d", "#a43c35"};
    static const ColorTokens night{"#141918", "#1d2422", "#22312e", "#29423d", "#e8eef1", "#aab5b2",
                                   "#2b3532", "#46534f", "#6bd6c7", "#b9f0e8", "#e0756a"};
    return dark ? night : light;
}

} // namespace tiko::ui::settings_page
