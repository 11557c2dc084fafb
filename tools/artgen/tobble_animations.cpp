/*
 * Builds Tobble's animations as lists of poses, computed from frame numbers rather than drawn
 * here. A frame maker receives the frame index and its fraction of the cycle, fills in a default
 * pose and returns it; the list builder wraps the resulting poses with a name, speed and loop
 * flag. Values a maker does not set keep the pose's defaults. Smooth motion uses sines of the
 * fraction, while stepped motion uses small tables or the parity of the index. Names and frame
 * counts matter beyond this list, since the test sheets look poses up by name and rely on their
 * number.
 */
#include "tobble_animations.h"

#include <cmath>
#include <functional>
#include <numbers>

namespace tiko::artgen {
namespace {

constexpr double kTau = 2 * std::numbers::pi;

// Defaults let a plain arm be given by its angle alone; bend and length are passed where a gesture
// needs them.
Arm arm(double angle, double bend = 0, double length = 32) {
    return Arm{angle, bend, length};
}

// The fraction runs from 0 to just below 1: eight frames give 0, 0.125 and so on to 0.875. Leaving
// out 1 keeps a loop from showing its first position twice in a row. A count of 0 gives an empty
// list.
std::vector<Pose> frames(int count, const std::function<Pose(int, double)>& make) {
    std::vector<Pose> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(make(i, double(i) / count));
    }
    return out;
}

// One breath per cycle. The sine is 1 at frame 2 and -1 at frame 6, so squash goes from 1.022 down
// to 0.978 and both arms swing between 16 and 8. The blink closes at the lowest point and is over
// by frame 7.
Pose idleFrame(int i, double t) {
    Pose p;
    const double breath = std::sin(kTau * t);
    p.squash = 1.0 + 0.022 * breath;
    p.back = arm(12 + 4 * breath);
    p.front = arm(12 + 4 * breath);
    if (i == 5) {
        p.eyes = Eyes::Half;
    } else if (i == 6) {
        p.eyes = Eyes::Closed;
    }
    return p;
}

// The feet run half a cycle apart. While the cosine is positive the front foot is raised and its x
// grows; afterwards it stays at height 0 while x falls again, which reads as a step and a push.
// Frame 1, for example, puts it at about (11.3, 7.1).
Pose walkFrame(int, double t) {
    Pose p;
    const double s = std::sin(kTau * t);
    const double c = std::cos(kTau * t);
    p.frontFoot = {16 * s, std::max(0.0, c) * 10};
    p.backFoot = {-16 * s, std::max(0.0, -c) * 10};
    // The absolute value gives two bounces per cycle, one per step. The body is highest, 6, as the
    // feet pass each other and lowest, 1, when they are 32 units apart.
    p.bob = 1 + 5 * std::abs(c);
    p.squash = 0.975 + 0.04 * std::abs(c);
    p.lean = 5;
    // Each arm swings against the foot of its own side: at s = 1 the front foot is at 16 and the
    // front arm at -12, while the back arm is at 44.
    p.front = arm(16 - 28 * s, 8);
    p.back = arm(16 + 28 * s, 8);
    p.mouth = Mouth::Grin;
    p.mouthOpen = 0.1;
    p.look = {0.6, 0};
    return p;
}

Pose waveFrame(int i, double t) {
    Pose p;
    const double s = std::sin(kTau * t);
    // The angle sweeps from 124 to 172 while the bend runs the other way, from 18 to -18, so the
    // forearm does not simply follow the upper arm.
    p.front = arm(148 + 24 * s, -18 * s, 38);
    p.back = arm(14);
    p.eyes = (i >= 2 && i <= 5) ? Eyes::Happy : Eyes::Open;
    p.mouth = Mouth::Grin;
    p.mouthOpen = 0.4;
    p.lean = -2;
    p.squash = 1.0 + 0.01 * s;
    p.blush = 0.5;
    return p;
}

// Lets a one-frame animation be written as changes to a default pose, in the same form as the
// longer ones.
Pose single(const std::function<void(Pose&)>& f) {
    Pose p;
    f(p);
    return p;
}

} // namespace

// Stands apart from the animation list, so changing it alters none of the animation frames.
Pose portraitPose() {
    Pose p;
    p.eyes = Eyes::Open;
    p.mouth = Mouth::Grin;
    p.mouthOpen = 0.35;
    p.look = {0.3, 0.05};
    p.blush = 0.6;
    p.front = arm(20);
    p.back = arm(20);
    return p;
}

// The avatar test sheet needs eight frames each in idle, walk and wave, and at least one in the
// single poses it names. The everyday sheet needs four in each of its animations. Changing a name
// or a count here therefore also affects those sheets.
std::vector<AnimationSpec> tobbleAnimations() {
    std::vector<AnimationSpec> a;
    auto add = [&](std::string name, int fps, bool loop, std::vector<Pose> poses) {
        // Counted before the list is moved into the entry. The name is stored twice because these
        // animations show their own frames; an entry that borrows frames puts another name in the
        // second place.
        const int n = int(poses.size());
        a.push_back({name, fps, loop, name, n, std::move(poses)});
    };

    add("idle", 6, true, frames(8, idleFrame));
    add("walk", 8, true, frames(8, walkFrame));
    add("wave", 6, true, frames(8, waveFrame));

    // At 2 frames per second the single frame stands for half a second. The positive bob lifts the
    // body off the ground, and both feet are raised by differing amounts.
    add("jump", 2, false, {single([](Pose& p) {
            p.bob = 24;
            p.squash = 1.08;
            p.front = arm(160);
            p.back = arm(160);
            p.frontFoot = {6, 14};
            p.backFoot = {-4, 18};
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Grin;
            p.mouthOpen = 0.7;
        })});
    // Set to loop, so the one frame can be held for as long as the fall lasts.
    add("fall", 1, true, {single([](Pose& p) {
            p.bob = 14;
            p.squash = 1.05;
            p.front = arm(165, -25);
            p.back = arm(150, 25);
            p.frontFoot = {8, 10};
            p.backFoot = {-6, 4};
            p.eyes = Eyes::Wide;
            p.look = {0, 0.6};
            p.mouth = Mouth::Oh;
            p.mouthOpen = 0.8;
            p.effects = {{Effect::SweatBig, 0}};
        })});
    // The lowest squash in the list: a body 138 units high shrinks to about 116, which shows the
    // impact.
    add("land", 2, false, {single([](Pose& p) {
            p.squash = 0.84;
            p.front = arm(95, 10);
            p.back = arm(95, 10);
            p.backFoot = {-6, 0};
            p.frontFoot = {6, 0};
            p.eyes = Eyes::Closed;
            p.mouth = Mouth::Cat;
        })});
    add("happy", 2, false, {single([](Pose& p) {
            p.bob = 6;
            p.squash = 1.03;
            p.front = arm(140, -10);
            p.back = arm(140, -10);
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Laugh;
            p.mouthOpen = 0.4;
            p.blush = 0.8;
            p.effects = {{Effect::Sparkle, 0.5}};
        })});
    add("surprised", 2, false, {single([](Pose& p) {
            p.bob = 4;
            p.squash = 1.05;
            p.front = arm(110, 20);
            p.back = arm(110, 20);
            p.eyes = Eyes::Wide;
            p.brows = Brows::Raised;
            p.mouth = Mouth::Oh;
            p.mouthOpen = 0.7;
            p.effects = {{Effect::Exclaim, 0}};
        })});
    // The same arm values, -100 with length 40, return in the yawn, the coffee sip and the cookie
    // bite, so an adjustment to this reach probably belongs in all four.
    add("drink", 2, false, {single([](Pose& p) {
            p.front = arm(-100, 0, 40);
            p.back = arm(14);
            p.eyes = Eyes::Closed;
            p.mouth = Mouth::Smile;
            p.prop = Prop::WaterGlass;
            p.lean = -4;
            p.blush = 0.5;
        })});
    add("dragged", 1, true, {single([](Pose& p) {
            p.bob = 14;
            p.squash = 1.07;
            p.lean = -5;
            p.front = arm(175, 0, 38);
            p.back = arm(160, 0, 38);
            p.frontFoot = {4, 6};
            p.backFoot = {-2, 10};
            p.eyes = Eyes::Wide;
            p.look = {0, 0.7};
            p.mouth = Mouth::Wavy;
            p.effects = {{Effect::Sweat, 0.3}};
        })});
    // The bob of -9 with sitting set matches the last two frames of "sit", so the seat height
    // agrees between them.
    add("sleep", 1, true, {single([](Pose& p) {
            p.bob = -9;
            p.sitting = true;
            p.squash = 0.95;
            p.lean = -6;
            p.front = arm(8);
            p.back = arm(8);
            p.eyes = Eyes::Closed;
            p.mouth = Mouth::Oh;
            p.mouthOpen = 0.05;
            p.blush = 0.5;
            p.effects = {{Effect::Sleep, 0}};
        })});
    // Added directly because it has no poses of its own: it names "sleep" as its source with one
    // frame. Going through the helper would record its own name and a count of 0.
    a.push_back({"wake", 2, false, "sleep", 1, {}});

    // Leans out, holds and then smiles. The tables here and in the animations below have one entry
    // per frame and are indexed unchecked, so a larger frame count needs longer tables too.
    add("peek", 4, false, frames(4, [](int i, double) {
            Pose p;
            const double leans[] = {-4, 8, 16, 14};
            p.lean = leans[i];
            // From frame 1 on, the arm angle drops by 6 a frame: 86, 80, 74.
            p.front = i == 0 ? arm(30, 20) : arm(92 - 6 * i, -10, 40);
            p.back = arm(i == 0 ? 20.0 : 45.0);
            p.eyes = i == 3 ? Eyes::Happy : Eyes::Wide;
            p.look = {0.9, -0.1};
            p.brows = i == 3 ? Brows::None : Brows::Raised;
            p.mouth = i == 3 ? Mouth::Grin : Mouth::Oh;
            p.mouthOpen = i == 3 ? 0.3 : 0.2;
            p.frontFoot = {i >= 1 ? 8.0 : 0.0, 0};
            p.backFoot = {0, i == 2 ? 8.0 : 0.0};
            p.effects = {{i == 3 ? Effect::Sparkle : Effect::Question, 0.3 * i}};
            return p;
        }));
    // Two mirrored holds alternate: the arm at 172 belongs to the side whose foot is low, and the
    // other foot is at 16. Odd frames lift the body from 6 to 10. Frames 1 and 3 differ just in
    // the sweat, which appears once per cycle.
    add("climb", 5, true, frames(4, [](int i, double) {
            Pose p;
            const bool left = (i % 2) == 0;
            p.front = left ? arm(172, 0, 40) : arm(125, 20, 34);
            p.back = left ? arm(125, 20, 34) : arm(172, 0, 40);
            p.frontFoot = {4, left ? 2.0 : 16.0};
            p.backFoot = {-4, left ? 16.0 : 2.0};
            p.bob = 6 + (i == 1 || i == 3 ? 4 : 0);
            p.squash = 1.03;
            p.look = {0.5, -0.85};
            p.brows = Brows::Raised;
            p.mouth = Mouth::Flat;
            if (i == 3) {
                p.effects = {{Effect::Sweat, 0.2}};
            }
            return p;
        }));
    // The sideways shift is 0.4 of the lean, so both sway together: a lean of 7 moves the body 2.8
    // units and -7 moves it as far back. Meanwhile the arms drift in opposite directions, the
    // front from 40 to 70 and the back from 50 to 26.
    add("dizzy", 5, true, frames(4, [](int i, double t) {
            Pose p;
            const double wob[] = {0, 7, -7, 3};
            p.lean = wob[i];
            p.shiftX = wob[i] * 0.4;
            p.eyes = Eyes::Spiral;
            p.propPhase = t;
            p.mouth = Mouth::Wavy;
            p.front = arm(40 + 10 * i, 10);
            p.back = arm(50 - 8 * i, 10);
            p.blush = 0.2;
            p.effects = {{Effect::Stars, t}};
            return p;
        }));
    // The arm arrives in two steps and then rests, so frames 2 and 3 share the same arm. The last
    // frame differs by a slight slump and the sigh.
    add("facepalm", 4, false, frames(4, [](int i, double) {
            Pose p;
            const Arm arms[] = {arm(14), arm(-100, 0, 36), arm(-152, 0, 45), arm(-152, 0, 45)};
            p.front = arms[i];
            p.back = arm(14);
            p.eyes = i == 0 ? Eyes::Half : Eyes::Closed;
            p.look = {0.2, 0.4};
            p.mouth = i >= 2 ? Mouth::Frown : Mouth::Flat;
            p.mouthOpen = 0.2;
            p.lean = i >= 2 ? -4.0 : 0.0;
            p.squash = i == 3 ? 0.97 : 1.0;
            p.blush = 0.1;
            if (i == 3) {
                p.effects = {{Effect::SighPuff, 0.5}};
            }
            return p;
        }));
    // The sparkle begins at 0.2 in frame 2 and goes on at 0.8 in frame 3, where the heart joins
    // it, so the two frames read as one effect.
    add("wink", 4, false, frames(4, [](int i, double) {
            Pose p;
            p.eyes = i == 0 ? Eyes::Open : Eyes::WinkRight;
            p.mouth = i == 0 ? Mouth::Smile : Mouth::Grin;
            p.mouthOpen = 0.2;
            p.front = i >= 2 ? arm(130, -60, 38) : arm(14 + 30 * i);
            p.back = arm(14);
            p.lean = i >= 2 ? -3.0 : 0.0;
            p.blush = 0.7;
            if (i == 2) {
                p.effects = {{Effect::Sparkle, 0.2}};
            } else if (i == 3) {
                p.effects = {{Effect::Sparkle, 0.8}, {Effect::Heart, 0.5}};
            }
            return p;
        }));
    // The body sinks through -2 and -5 before the sitting legs appear at -9 in frame 2. Squash is
    // lowest, 0.92, just before that change.
    add("sit", 4, true, frames(4, [](int i, double) {
            Pose p;
            const double bobs[] = {-2, -5, -9, -9};
            p.bob = bobs[i];
            p.squash = i == 0 ? 0.93 : (i == 1 ? 0.92 : 0.97);
            p.sitting = i >= 2;
            p.frontFoot = {i == 1 ? 8.0 : 0.0, 0};
            p.front = i >= 2 ? arm(30, 20) : arm(40, 10);
            p.back = i >= 2 ? arm(30, 20) : arm(40, 10);
            p.eyes = i == 3 ? Eyes::Happy : Eyes::Open;
            p.mouth = i == 3 ? Mouth::Cat : Mouth::Smile;
            p.lean = i >= 2 ? -3.0 : 4.0;
            p.blush = 0.5;
            return p;
        }));
    // Frame 2 is the peak: arms at 178 and lengthened to 44, squash at 1.1, the highest in the
    // list. Bob and both feet rise by the same 4 units, so the whole figure lifts together.
    add("stretch", 4, false, frames(4, [](int i, double) {
            Pose p;
            const double up[] = {60, 130, 178, 100};
            p.front = arm(up[i], 0, i == 2 ? 44 : 38);
            p.back = arm(up[i], 0, i == 2 ? 44 : 38);
            p.squash = i == 2 ? 1.1 : (i == 1 ? 1.05 : 1.0);
            p.bob = i == 2 ? 4.0 : 0.0;
            p.eyes = i == 0 ? Eyes::Open : (i == 3 ? Eyes::Happy : Eyes::Closed);
            p.mouth = i == 2 ? Mouth::Oh : Mouth::Smile;
            p.mouthOpen = 0.4;
            p.frontFoot = {0, i == 2 ? 4.0 : 0.0};
            p.backFoot = {0, i == 2 ? 4.0 : 0.0};
            if (i == 3) {
                p.effects = {{Effect::Sparkle, 0.4}};
            }
            return p;
        }));
    // The mouth widens through 0.1 and 0.6 to 1.0 and is shut in the last frame. The hand, sad
    // brows, tears and tallest body all fall on frame 2, the widest point.
    add("yawn", 4, false, frames(4, [](int i, double) {
            Pose p;
            const double open[] = {0.1, 0.6, 1.0, 0};
            p.mouth = i == 3 ? Mouth::Smile : Mouth::Yawn;
            p.mouthOpen = open[i];
            p.eyes = i == 0 ? Eyes::Half : (i == 3 ? Eyes::Half : Eyes::Closed);
            p.front = i == 2 ? arm(-100, 0, 40) : arm(i == 1 ? 100.0 : 14.0, 20);
            p.back = i >= 1 && i <= 2 ? arm(150, -20) : arm(14);
            p.squash = i == 2 ? 1.06 : 1.0;
            p.lean = i == 2 ? -6.0 : 0.0;
            p.brows = i == 2 ? Brows::Sad : Brows::None;
            if (i == 2) {
                p.effects = {{Effect::Tears, 0}};
            }
            return p;
        }));
    // The body repeats every two frames, high with a wide mouth and then low with a smaller one.
    // The marks follow the cycle fraction instead, so they need all four frames to complete a
    // loop.
    add("laugh", 6, true, frames(4, [](int i, double t) {
            Pose p;
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Laugh;
            p.mouthOpen = (i % 2 == 0) ? 0.9 : 0.4;
            p.bob = (i % 2 == 0) ? 4.0 : 0.0;
            p.squash = (i % 2 == 0) ? 1.04 : 0.96;
            p.lean = (i % 2 == 0) ? -6.0 : -2.0;
            p.front = arm(-60, 0, 34);
            p.back = arm(-40, 0, 34);
            p.blush = 0.9;
            p.effects = {{Effect::LaughMarks, t}};
            return p;
        }));
    // The body shakes between -1.5 and 1.5. Tears use 0.25 to 1.0 rather than the cycle fraction,
    // so they are already under way in the first frame.
    add("cry", 4, true, frames(4, [](int i, double t) {
            Pose p;
            p.eyes = Eyes::Sad;
            p.brows = Brows::Sad;
            p.mouth = (i % 2 == 0) ? Mouth::Wavy : Mouth::Frown;
            p.mouthOpen = 0.6;
            p.shiftX = (i % 2 == 0) ? -1.5 : 1.5;
            p.squash = 0.98 - 0.01 * (i % 2);
            p.front = arm(-30, 0, 32);
            p.back = arm(-30, 0, 32);
            p.blush = 0.7;
            p.effects = {{Effect::Tears, 0.25 + 0.25 * i}};
            (void)t;
            return p;
        }));
    // A stamp: the front foot is raised by 12 in frame 1 and is back down in frame 2, where squash
    // drops to 0.95 as if from the impact. The tint alternates between 0.6 and 0.9.
    add("angry", 5, true, frames(4, [](int i, double t) {
            Pose p;
            p.eyes = Eyes::Angry;
            p.brows = Brows::Angry;
            p.mouth = i % 2 == 0 ? Mouth::Frown : Mouth::Open;
            p.mouthOpen = 0.5;
            p.angerTint = 0.6 + 0.3 * (i % 2);
            p.front = arm(70, -120, 38);
            p.back = arm(70, -120, 38);
            p.frontFoot = {0, i == 1 ? 12.0 : 0.0};
            p.squash = i == 2 ? 0.95 : 1.0;
            p.blush = 0;
            p.effects = {{Effect::AngerMark, t}, {Effect::Steam, t}};
            return p;
        }));
    // The gaze wanders to a new point in each frame, and the sigh comes with the slightly open
    // mouth at the end.
    add("bored", 4, true, frames(4, [](int i, double) {
            Pose p;
            p.eyes = Eyes::Half;
            const QPointF looks[] = {{-0.6, 0.1}, {0.2, -0.7}, {0.6, 0.2}, {0.2, 0.3}};
            p.look = looks[i];
            p.mouth = i == 3 ? Mouth::Oh : Mouth::Flat;
            p.mouthOpen = 0.1;
            p.lean = -7;
            p.squash = i == 2 ? 0.95 : 0.97;
            // Chin propped on a paw.
            p.front = arm(-81, 0, 40);
            p.back = arm(6);
            p.blush = 0.15;
            if (i == 3) {
                p.effects = {{Effect::SighPuff, 0.6}};
            }
            return p;
        }));
    // The table rises and falls evenly, giving a bob of -9, -5, -1, -5, so the step back to the
    // first frame is no larger than the others.
    add("meditate", 4, true, frames(4, [](int i, double t) {
            Pose p;
            const double lift[] = {0, 4, 8, 4};
            p.bob = -9 + lift[i];
            p.crossLegged = true;
            p.eyes = Eyes::Closed;
            p.mouth = Mouth::Smile;
            p.front = arm(58, -38, 34);
            p.back = arm(58, -38, 34);
            p.squash = 0.97;
            p.effects = {{Effect::Aura, t}};
            return p;
        }));
    // Frame 2 is the sip; in the others the arm holds the mug at -62 with length 30, the values
    // also used for holding the cookie and the book.
    add("coffee", 4, true, frames(4, [](int i, double t) {
            Pose p;
            p.front = i == 2 ? arm(-100, 0, 40) : arm(-62, 0, 30);
            p.back = arm(14);
            p.prop = Prop::Mug;
            p.propPhase = t;
            p.eyes = i == 2 ? Eyes::Closed : (i == 3 ? Eyes::Happy : Eyes::Half);
            p.mouth = i == 3 ? Mouth::Cat : Mouth::Smile;
            p.look = {0.5, 0.5};
            p.blush = 0.6;
            p.lean = i == 2 ? -4.0 : 0.0;
            if (i == 3) {
                p.effects = {{Effect::Sparkle, 0.5}};
            }
            return p;
        }));
    // The glance and the lean change sides together on each frame, while the eyes stay lowered.
    add("shy", 4, true, frames(4, [](int i, double) {
            Pose p;
            p.eyes = Eyes::LookDown;
            p.look = {(i % 2 == 0) ? -0.5 : 0.4, 0.75};
            p.mouth = Mouth::Wavy;
            p.blush = 1.0;
            p.lean = (i % 2 == 0) ? -4.0 : 3.0;
            p.front = arm(-55, -10, 34);
            p.back = arm(-55, -10, 34);
            p.frontFoot = {0, i == 2 ? 6.0 : 0.0};
            if (i == 3) {
                p.effects = {{Effect::Heart, 0.3}};
            }
            return p;
        }));
    // The front arm matches the propped chin of "bored". The dots start at 0.1 rather than 0 and
    // end at 0.85.
    add("thinking", 4, true, frames(4, [](int i, double t) {
            Pose p;
            p.front = arm(-81, 0, 40);
            p.back = arm(-20, 0, 32);
            p.eyes = Eyes::Open;
            p.look = {0.5, -0.8};
            p.brows = Brows::Raised;
            p.mouth = i % 2 == 0 ? Mouth::Flat : Mouth::Smile;
            p.lean = -3;
            p.effects = {{Effect::ThoughtDots, 0.1 + t}};
            return p;
        }));
    // The arms work half a cycle apart: the front goes 20, 100, 170, 100 and the back 170, 100,
    // 20, 100. The remainder keeps the shifted index inside the table.
    add("exercise", 5, true, frames(4, [](int i, double t) {
            Pose p;
            const double curl[] = {20, 100, 170, 100};
            p.front = arm(curl[i], i == 2 ? 0.0 : -20.0, 38);
            p.back = arm(curl[(i + 2) % 4], 0, 36);
            p.prop = Prop::Dumbbell;
            p.eyes = i == 2 ? Eyes::Closed : Eyes::Open;
            p.brows = Brows::Angry;
            p.look = {0.4, -0.4};
            p.mouth = i == 2 ? Mouth::Grin : Mouth::Flat;
            p.mouthOpen = 0.1;
            p.squash = i == 2 ? 0.96 : 1.0;
            p.blush = 0.7;
            p.effects = {{Effect::Sweat, t}};
            return p;
        }));
    // Hold, bite, then chew twice. The bitten cookie and the crumbs appear together after the
    // open-mouthed frame, and the chewing mouth changes from 0.3 to 0.9.
    add("eat", 5, true, frames(4, [](int i, double t) {
            Pose p;
            p.front = i == 0 ? arm(-62, 0, 30) : arm(-100, 0, 40);
            p.back = arm(14);
            p.prop = i >= 2 ? Prop::CookieBitten : Prop::Cookie;
            p.eyes = i == 0 ? Eyes::Open : Eyes::Happy;
            p.look = {0.3, 0.6};
            p.mouth = i == 1 ? Mouth::Open : (i == 0 ? Mouth::Smile : Mouth::Chew);
            p.mouthOpen = i == 1 ? 0.8 : (i == 2 ? 0.3 : 0.9);
            p.blush = 0.7;
            if (i >= 2) {
                p.effects = {{Effect::Crumbs, t}};
            }
            return p;
        }));
    // The eyes jump between uneven points along x while y stays low at 0.8. The book's phase
    // leaves 0 just in the last frame.
    add("reading", 4, true, frames(4, [](int i, double) {
            Pose p;
            p.front = arm(-62, 0, 30);
            p.back = arm(-70, 0, 46);
            p.prop = Prop::Book;
            p.propPhase = i == 3 ? 0.45 : 0;
            p.eyes = Eyes::Open;
            const double scan[] = {-0.3, 0.5, 0.2, 0.7};
            p.look = {scan[i], 0.8};
            p.lean = -2;
            return p;
        }));
    // A two-beat sway: lean, bob and the headphones' phase change together, and the arms trade the
    // angles 20 and 30.
    add("listening", 4, true, frames(4, [](int i, double t) {
            Pose p;
            p.headphones = true;
            p.propPhase = (i % 2 == 0) ? 0 : 1;
            p.eyes = Eyes::Closed;
            p.mouth = Mouth::Cat;
            p.lean = (i % 2 == 0) ? -4.0 : 4.0;
            p.bob = (i % 2 == 0) ? 0.0 : 3.0;
            p.front = arm(20 + 10 * (i % 2));
            p.back = arm(20 + 10 * ((i + 1) % 2));
            p.blush = 0.6;
            p.effects = {{Effect::Notes, t}};
            return p;
        }));
    // The mouth openings are uneven so that the speech does not look like a plain open and shut.
    // The front arm gestures between 70 and 95.
    add("speaking", 5, true, frames(4, [](int i, double t) {
            Pose p;
            const double open[] = {0.3, 0.8, 0.5, 0.9};
            p.mouth = Mouth::Talk;
            p.mouthOpen = open[i];
            p.front = arm(70 + 25 * (i % 2), -50, 38);
            p.back = arm(14);
            p.brows = Brows::Raised;
            p.eyes = i == 3 ? Eyes::Happy : Eyes::Open;
            p.look = {0.8, 0};
            p.lean = 3;
            p.effects = {{Effect::SpeechLines, t}};
            return p;
        }));
    // The feet use the body's height minus or plus 2, so they travel with it instead of staying at
    // the ground.
    add("fly", 5, true, frames(4, [](int i, double) {
            Pose p;
            const double flap[] = {0, 1, 0.5, -0.3};
            const double lift[] = {22, 16, 14, 20};
            p.wings = true;
            p.wingPhase = flap[i];
            p.bob = lift[i];
            p.lean = 10;
            p.front = arm(70, 20);
            p.back = arm(60, 20);
            p.frontFoot = {-4, lift[i] - 2};
            p.backFoot = {-10, lift[i] + 2};
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Grin;
            p.mouthOpen = 0.4;
            return p;
        }));
    // Arms and feet swap on every frame, with the feet crossing from 18 and -16 to -10 and 14. The
    // body is higher, 10, on the odd frames.
    add("panic", 6, true, frames(4, [](int i, double t) {
            Pose p;
            const bool even = i % 2 == 0;
            p.lean = 12;
            p.bob = even ? 4.0 : 10.0;
            p.front = even ? arm(165, -20, 38) : arm(130, 20, 38);
            p.back = even ? arm(130, 20, 38) : arm(165, -20, 38);
            p.frontFoot = {even ? 18.0 : -10.0, even ? 2.0 : 12.0};
            p.backFoot = {even ? -16.0 : 14.0, even ? 12.0 : 2.0};
            p.eyes = Eyes::Wide;
            p.look = {0.9, 0};
            p.mouth = Mouth::Oh;
            p.mouthOpen = 1;
            p.blush = 0.1;
            p.effects = {{Effect::SweatBig, t}, {Effect::SpeedLines, t}};
            return p;
        }));
    // A crouch, a rise, the peak and the way down. In the air the feet lift by 0.5 and 0.6 of the
    // body's height, 13 and 15.6 at the peak of 26, so the legs trail the body. Confetti waits
    // until the jump has begun.
    add("celebrate", 5, false, frames(4, [](int i, double t) {
            Pose p;
            const double bob[] = {0, 18, 26, 6};
            p.bob = bob[i];
            p.squash = i == 0 ? 0.9 : (i == 2 ? 1.08 : 1.0);
            p.front = i == 0 ? arm(60) : arm(165, -10, 40);
            p.back = i == 0 ? arm(60) : arm(165, -10, 40);
            p.frontFoot = {4, i == 1 || i == 2 ? bob[i] * 0.5 : 0.0};
            p.backFoot = {-4, i == 1 || i == 2 ? bob[i] * 0.6 : 0.0};
            p.eyes = Eyes::Happy;
            p.mouth = Mouth::Laugh;
            p.mouthOpen = 0.6 + 0.1 * i;
            p.blush = 0.9;
            if (i >= 1) {
                p.effects = {{Effect::Confetti, t}, {Effect::Sparkle, t}};
            }
            return p;
        }));
    return a;
}

} // namespace tiko::artgen
