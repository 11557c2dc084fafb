/*
 * Converts between the values the settings store holds and what the rows show or send: text for a
 * slider value, the nearest allowed slider step, and the JSON patch for one changed key.
 */
#include "settings_rows.h"

#include <algorithm>
#include <cmath>

namespace tiko::ui::settings_page {

std::string formatValue(double value, ValueFormat format) {
    const auto whole = [](double v) { return std::to_string(std::llround(v)); };
    switch (format) {
    case ValueFormat::Percent:
        // Rounding matters here: 0.29 * 100 is slightly below 29 in floating point, and cutting it
        // off would show 28%.
        return whole(value * 100) + "%";
    case ValueFormat::Minutes:
        return whole(value) + " min";
    case ValueFormat::Seconds:
        return whole(value) + " s";
    case ValueFormat::Fps:
        return whole(value) + " fps";
    }
    return whole(value);
}

double snapToStep(double value, const SliderSpec& spec) {
    if (!std::isfinite(value)) {
        return spec.min;
    }
    const double steps = std::round((std::clamp(value, spec.min, spec.max) - spec.min) / spec.step);
    // Rounded to nine decimals so that 0.5 + 7 x 0.1 is stored as 1.2.
    const double snapped = std::round((spec.min + steps * spec.step) * 1e9) / 1e9;
    // Rounding up can pass the end when the range is no multiple of the step: 0 to 1 by 0.4 turns
    // 1 into 1.2, cut back to 1.
    return std::min(snapped, spec.max);
}

settings::Json patchFor(const std::string& key, const settings::Json& value) {
    const std::size_t dot = key.find('.');
    const std::string group = key.substr(0, dot);
    const std::string name = dot == std::string::npos ? std::string() : key.substr(dot + 1);
    settings::Json stored = value;
    // Whole floats are stored as integers, 3.0 as 3. The finite check is needed because infinity
    // equals its own floor and cannot be cast.
    if (value.is_number_float() && std::isfinite(value.get<double>()) &&
        value.get<double>() == std::floor(value.get<double>())) {
        stored = static_cast<std::int64_t>(value.get<double>());
    } else if (value.is_string() && value.get<std::string>().empty() &&
               (key == "display.specificDisplayId" || key == "duo.partnerCharacterId")) {
        stored = nullptr;
    }
    settings::Json patch = settings::Json::object();
    patch[group][name] = std::move(stored);
    return patch;
}

} // namespace tiko::ui::settings_page
