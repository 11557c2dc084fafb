/*
 * Asks the probe which display is filled and writes the answer as JSON. The "display" key is
 * present only when "fullscreen" is true, so readers should test that first.
 */
#include "get_fullscreen_display.h"

namespace tiko::activity {

nlohmann::ordered_json get_fullscreen_display(ForegroundProbe& probe) {
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    const std::optional<DisplayRect> display = probe.fullscreenDisplay();
    answer["fullscreen"] = display.has_value();
    if (display) {
        answer["display"] = {{"x", display->x},
                             {"y", display->y},
                             {"width", display->width},
                             {"height", display->height}};
    }
    return answer;
}

} // namespace tiko::activity
