/*
 * Stateless lookups from an intensity to its tuning numbers and between an intensity and its
 * setting text.
 */
#include "ui/companion/behavior/intensity.h"

namespace tiko::ui {

IntensityProfile intensityProfile(Intensity intensity) {
    switch (intensity) {
    case Intensity::Low:
        // As a factor on the pause, 4.5 turns 2 s into 9 s, while Active's 0.6 turns it into 1.2
        // s.
        return {0.15, 4.5};
    case Intensity::Active:
        return {0.65, 0.6};
    case Intensity::Normal:
    case Intensity::Adaptive:
        break;
    }
    // Adaptive gets Normal's numbers here, so a caller must pass the effective intensity to get
    // another profile.
    return {0.45, 1};
}

Intensity parseIntensity(std::string_view text) {
    if (text == "low") {
        return Intensity::Low;
    }
    if (text == "active") {
        return Intensity::Active;
    }
    if (text == "adaptive") {
        return Intensity::Adaptive;
    }
    return Intensity::Normal;
}

std::string intensityName(Intensity intensity) {
    switch (intensity) {
    case Intensity::Low:
        return "low";
    case Intensity::Active:
        return "active";
    case Intensity::Adaptive:
        return "adaptive";
    case Intensity::Normal:
        break;
    }
    return "normal";
}

} // namespace tiko::ui
