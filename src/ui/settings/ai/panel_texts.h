#pragma once

#include "ai_choices.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The texts of the AI section that follow the settings and the host's answers.
namespace tiko::ui::settings_ai {

struct SliderRange {
    double min;
    double max;
    double step;
};

inline constexpr SliderRange kMaxTokensSlider{256, 4096, 128};
inline constexpr SliderRange kStreakSlider{2, 30, 1};
inline constexpr SliderRange kCooldownSlider{5, 60, 5};
inline constexpr SliderRange kCapSlider{0, 100, 1};
// The number field beside the cap slider reaches the whole range of the setting.
inline constexpr SliderRange kExactCapField{0, 500, 1};

// "model-name" when the provider has no preset model.
std::string modelPlaceholder(AiProvider provider);
// The "Base URL" row is shown only for self-hosted providers.
std::string baseUrlHint(AiProvider provider);
std::string baseUrlPlaceholder(AiProvider provider);

// A slider value as a number: "1500", "7.5".
std::string numberText(double value);
// "{n} min"
std::string minutesText(double value);

// The cap slider stops at 100; larger caps are set with the number field.
int capSliderValue(int cap);
// "Unlimited" for 0, else "{n} / day".
std::string capText(int sliderValue);
// "Used today: {count}" and the cap, or the row's usual hint while the usage is unknown.
std::string usageHint(std::optional<std::int64_t> count, int cap);
// The number field's text as a cap: a finite number, rounded and limited to [0, 500].
std::optional<int> exactCapFromText(std::string_view text);

// The note under the pose rules about the catalogue.
std::string catalogueNote(bool failed, std::size_t count);
std::string_view refreshButtonText(bool scanning);

} // namespace tiko::ui::settings_ai
