/*
 * Words the parts of the section that vary with the provider, the numbers and the state of the
 * program list, and reads the typed daily cap back into a number. The functions keep no state. For
 * the cap, 0 means unlimited throughout.
 */
#include "panel_texts.h"

#include "ui/shared/settings/js_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace tiko::ui::settings_ai {

std::string modelPlaceholder(AiProvider provider) {
    // A preset may have no model, in which case a neutral sample stands in for the name.
    const std::string_view model = presetOf(provider).model;
    return model.empty() ? "model-name" : std::string(model);
}

std::string baseUrlHint(AiProvider provider) {
    if (provider == AiProvider::Ollama) {
        return "Default: " + std::string(kOllamaEndpoint);
    }
    return "OpenAI-compatible endpoint base URL";
}

std::string baseUrlPlaceholder(AiProvider provider) {
    return provider == AiProvider::Ollama ? std::string(kOllamaEndpoint)
                                          : "https://api.example.com/v1/chat/completions";
}

std::string numberText(double value) {
    // Going through JSON gives the short form, "7.5", where std::to_string would give "7.500000".
    return values::numberJson(value).dump();
}

std::string minutesText(double value) {
    return numberText(value) + " min";
}

int capSliderValue(int cap) {
    // Only the slider's position is limited: a cap of 250 puts it at 100, and the cap itself is
    // not changed.
    return std::clamp(cap, static_cast<int>(kCapSlider.min), static_cast<int>(kCapSlider.max));
}

std::string capText(int sliderValue) {
    return sliderValue == 0 ? "Unlimited" : std::to_string(sliderValue) + " / day";
}

std::string usageHint(std::optional<std::int64_t> count, int cap) {
    if (!count) {
        return "Cap automatic AI calls per day (0 = unlimited)";
    }
    // With a count of 3, a cap of 50 gives "Used today: 3 / 50" and a cap of 0 gives "Used today:
    // 3 (unlimited)".
    const std::string limit = cap > 0 ? " / " + std::to_string(cap) : " (unlimited)";
    return "Used today: " + std::to_string(*count) + limit;
}

std::optional<int> exactCapFromText(std::string_view text) {
    const std::string trimmed = values::trim(text);
    double value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const auto [stop, error] = std::from_chars(trimmed.data(), end, value);
    // The whole text has to be the number: "12abc" stops early and is refused, as is "1e400",
    // which is out of range. from_chars accepts "inf" and "nan", hence the check for a finite
    // value.
    if (trimmed.empty() || error != std::errc() || stop != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = values::roundHalfUp(value);
    // Limiting comes before the cast, because converting a double that does not fit an int is
    // undefined. "12.6" gives 13, "900" gives 500 and "-3" gives 0.
    return static_cast<int>(std::clamp(rounded, kExactCapField.min, kExactCapField.max));
}

std::string catalogueNote(bool failed, std::size_t count) {
    // Failure is tested first, since a failed load may also leave the list empty and would then
    // get the wrong note.
    if (failed) {
        return "Could not load installed apps. Refresh the list and try again.";
    }
    if (count == 0) {
        return "No installed app catalog is available. App keywords still work where "
               "foreground-app detection is supported. Window titles are not required.";
    }
    return std::to_string(count) +
           " installed desktop apps found. Matching uses executable identity, not window title.";
}

std::string_view refreshButtonText(bool scanning) {
    return scanning ? "Scanning…" : "Refresh installed apps";
}

} // namespace tiko::ui::settings_ai
