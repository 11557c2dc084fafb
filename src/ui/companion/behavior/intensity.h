#pragma once

#include <string>
#include <string_view>

namespace tiko::ui {

// How lively the character is on its own (setting "behavior.intensity").
enum class Intensity { Low, Normal, Active, Adaptive };

// Chance of striking a pose when a pause runs out, and the factor on the pause between
// attempts. "adaptive" has no profile of its own: it borrows that of its effective intensity.
struct IntensityProfile {
    double poseChance;
    double pauseMultiplier;
};

IntensityProfile intensityProfile(Intensity intensity);

// "low", "normal", "active", "adaptive"; anything else is "normal".
Intensity parseIntensity(std::string_view text);
std::string intensityName(Intensity intensity);

// Pauses and walk lengths shared by the autonomous behaviour and the wander.
struct BehaviorTiming {
    double minPause = 2;      // seconds
    double maxPause = 7;      // seconds
    double minDistance = 120; // logical px
};

} // namespace tiko::ui
