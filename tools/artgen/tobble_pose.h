#pragma once

#include <QColor>
#include <QPointF>
#include <vector>

namespace tiko::artgen {

enum class Eyes { Open, Wide, Happy, Closed, Half, WinkRight, Spiral, Sad, Angry, LookDown };
enum class Mouth { Smile, Grin, Open, Oh, Frown, Flat, Wavy, Laugh, Yawn, Chew, Talk, Cat };
enum class Brows { None, Angry, Sad, Raised };

// One limb drawn as a short rounded capsule with an optional bend in the middle.
// Angles are in degrees: 0 hangs straight down, 90 points away from the body sideways,
// 180 points straight up.
struct Arm {
    double angle = 16;
    double bend = 0;
    double length = 32;
};

struct Foot {
    double x = 0;    // offset from the resting position, positive = forward (right)
    double lift = 0; // how far above the ground line
};

enum class Effect {
    Sparkle,
    Exclaim,
    Question,
    Sleep,
    Sweat,
    Tears,
    Steam,
    AngerMark,
    Stars,
    ThoughtDots,
    Notes,
    SpeechLines,
    SpeedLines,
    Confetti,
    Crumbs,
    Heart,
    Aura,
    SighPuff,
    LaughMarks,
    SweatBig,
};

enum class Prop {
    None,
    WaterGlass,
    Mug,
    Book,
    Cookie,
    CookieBitten,
    Dumbbell,
    Headphones,
    Wings,
    Ledge,
    Wall,
};

struct EffectSpec {
    Effect kind;
    double phase = 0; // 0..1, animates the effect across the frames of one motion
};

// Everything the painter needs to draw a character of the family in one frame.
struct Pose {
    double bob = 0;    // body lifted above its resting height (px)
    double squash = 1; // vertical scale of the body; below 1 squashes, above 1 stretches
    double lean = 0;   // degrees, positive leans forward (to the right)
    double shiftX = 0; // whole figure moved sideways (px)
    Eyes eyes = Eyes::Open;
    QPointF look{0.35, 0}; // pupil direction, -1..1 in each axis
    Mouth mouth = Mouth::Smile;
    double mouthOpen = 0.5;
    Brows brows = Brows::None;
    double blush = 0.35;
    Arm back;
    Arm front;
    Foot backFoot;
    Foot frontFoot;
    bool sitting = false;
    bool crossLegged = false;
    double angerTint = 0;
    Prop prop = Prop::None;
    double propPhase = 0;
    bool headphones = false;
    bool wings = false;
    double wingPhase = 0;
    std::vector<EffectSpec> effects;
};

} // namespace tiko::artgen
