/*
 * Keeps the clip, frame and priority on screen and turns elapsed seconds into frame changes. play
 * and playSequence start a clip if the priority allows, update moves through it at the clip's rate
 * or along the sequence's steps, and changes go out through publish, which renews the snapshot and
 * calls the listeners. A one-shot ends in finish, which lowers the priority and runs the request's
 * callback once. create and setClips refuse an empty set because clip() indexes without a check.
 */
#include "ui/companion/animation/animation_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace tiko::ui {
namespace {

// Slack for rounding, so that time summed from many small steps still counts as a full frame when
// it falls a hair short.
constexpr double kEpsilon = 0.000001;

} // namespace

Result<AnimationPlayer> AnimationPlayer::create(ClipSet clips, PageLogSink& sink) {
    if (clips.empty()) {
        PageLogger("ANIM", sink).error("AnimationPlayer requires at least one animation");
        return Result<AnimationPlayer>::failure("AnimationPlayer requires at least one animation");
    }
    return AnimationPlayer(std::move(clips), sink);
}

AnimationPlayer::AnimationPlayer(ClipSet clips, PageLogSink& sink)
    : clips_(std::move(clips))
    , log_("ANIM", sink)
    , listeners_(std::make_shared<std::map<int, Listener>>()) {
    const std::size_t idle = indexOf("idle");
    // indexOf gives clips_.size() for a missing name, so without an "idle" clip the first one is
    // shown.
    current_ = idle < clips_.size() ? idle : 0;
    snapshot_ = {clip().name, 0, clip().frames.empty() ? std::string() : clip().frames[0], false};
}

const AnimationClip* AnimationPlayer::find(const std::string& name) const {
    const std::size_t i = indexOf(name);
    return i < clips_.size() ? &clips_[i] : nullptr;
}

std::size_t AnimationPlayer::indexOf(const std::string& name) const {
    for (std::size_t i = 0; i < clips_.size(); ++i) {
        if (clips_[i].name == name) {
            return i;
        }
    }
    return clips_.size();
}

std::vector<std::string> AnimationPlayer::getAvailableNames() const {
    std::vector<std::string> names;
    for (const AnimationClip& c : clips_) {
        names.push_back(c.name);
    }
    return names;
}

std::function<void()> AnimationPlayer::subscribe(Listener listener) {
    const int id = nextListenerId_++;
    (*listeners_)[id] = std::move(listener);
    // The remover holds the map weakly instead of the player, so it still works after the player
    // is moved and does nothing once the player is gone.
    std::weak_ptr<std::map<int, Listener>> weak = listeners_;
    return [weak, id] {
        if (auto map = weak.lock()) {
            map->erase(id);
        }
    };
}

void AnimationPlayer::publish() {
    const AnimationClip& c = clip();
    snapshot_.clip = c.name;
    snapshot_.frameIndex = frameIndex_;
    snapshot_.frameUrl = frameIndex_ >= 0 && std::size_t(frameIndex_) < c.frames.size()
                             ? c.frames[std::size_t(frameIndex_)]
                             : std::string();
    snapshot_.finished = finished_;
    // A copy, so that listeners may unsubscribe while they are called.
    const std::map<int, Listener> copy = *listeners_;
    for (const auto& [id, listener] : copy) {
        listener(snapshot_);
    }
}

bool AnimationPlayer::play(const std::string& name, PlayOptions options) {
    if (!has(name)) {
        log_.warn("Animation \"" + name + "\" not available; falling back to \"idle\"");
        if (name == "idle" || !has("idle")) {
            return false;
        }
        return play("idle", std::move(options));
    }
    // A finished clip never blocks a request, whatever its priority, and an equal priority
    // replaces the running clip.
    const bool accepted = options.force || finished_ || options.priority >= priority_;
    if (!accepted) {
        log_.debug("Ignored \"" + name + "\" (priority " + std::to_string(options.priority) +
                   ") under \"" + currentName() + "\" (" + std::to_string(priority_) + ")");
        return false;
    }
    // Asking again for the running clip leaves its frame, timing and callback alone and can only
    // raise the priority.
    if (name == currentName() && !options.restart && !finished_) {
        priority_ = std::max(priority_, options.priority);
        return true;
    }
    current_ = indexOf(name);
    sequence_.reset();
    frameIndex_ = 0;
    timeInFrame_ = 0;
    finished_ = false;
    priority_ = options.priority;
    // Replaces the callback of an interrupted clip, which is dropped uncalled.
    onFinish_ = std::move(options.onFinish);
    publish();
    return true;
}

bool AnimationPlayer::playSequence(const std::string& name, const std::vector<int>& frames,
                                   std::optional<int> loopFrom,
                                   const std::optional<std::vector<double>>& frameDurations,
                                   PlayOptions options) {
    const AnimationClip* c = find(name);
    if (!c || frames.empty()) {
        return false;
    }
    for (int f : frames) {
        if (f < 0 || std::size_t(f) >= c->frames.size()) {
            return false;
        }
    }
    // loopFrom is a position in `frames`, not a frame number of the clip.
    if (loopFrom && (*loopFrom < 0 || std::size_t(*loopFrom) >= frames.size())) {
        return false;
    }
    if (frameDurations) {
        if (frameDurations->size() != frames.size()) {
            return false;
        }
        // advanceSequence subtracts durations until the time is used up; a zero one could keep it
        // looping forever.
        for (double d : *frameDurations) {
            if (!std::isfinite(d) || d <= 0) {
                return false;
            }
        }
    }
    // Without restart, play would return early for a clip already running and leave its old frame
    // time in place.
    options.restart = true;
    if (!play(name, std::move(options))) {
        return false;
    }
    // Set after play, which clears any sequence. Listeners thus get frame 0 first and then the
    // sequence's first frame.
    sequence_ = Sequence{frames, loopFrom, frameDurations, 0};
    frameIndex_ = frames[0];
    publish();
    return true;
}

void AnimationPlayer::setSpeed(double factor) {
    if (std::isfinite(factor)) {
        speed_ = std::clamp(factor, 0.25, 4.0);
    }
}

Status AnimationPlayer::setClips(ClipSet clips) {
    if (clips.empty()) {
        log_.error("Refusing to swap in an empty clip set");
        return Status::failure("Refusing to swap in an empty clip set");
    }
    const std::string name = currentName();
    const std::size_t oldCount = clip().frames.size();
    clips_ = std::move(clips);
    std::size_t chosen = indexOf(name);
    if (chosen >= clips_.size()) {
        chosen = indexOf("idle");
    }
    if (chosen >= clips_.size()) {
        chosen = 0;
    }
    current_ = chosen;
    // With the same name and frame count, the frame, timing, sequence and callback carry on over
    // the new images, and the sequence's frame numbers stay in range. Otherwise the chosen clip
    // starts afresh and the callback is dropped uncalled.
    if (clips_[chosen].name == name && clips_[chosen].frames.size() == oldCount) {
        publish();
        return {};
    }
    sequence_.reset();
    frameIndex_ = 0;
    timeInFrame_ = 0;
    finished_ = false;
    priority_ = AMBIENT;
    onFinish_ = nullptr;
    publish();
    return {};
}

void AnimationPlayer::finish() {
    finished_ = true;
    priority_ = AMBIENT;
    // Taken out before the calls below, since a listener or the callback may start a new clip with
    // its own onFinish.
    std::function<void()> callback = std::move(onFinish_);
    onFinish_ = nullptr;
    publish();
    if (callback) {
        callback();
    }
}

void AnimationPlayer::update(double dt) {
    const AnimationClip& c = clip();
    // A looping single frame never changes, but a one-shot single frame must still run its time to
    // finish.
    if (finished_ || c.frames.empty() || (!sequence_ && c.loop && c.frames.size() <= 1)) {
        return;
    }
    timeInFrame_ += dt * speed_;
    if (sequence_) {
        advanceSequence();
        return;
    }
    const double frameTime = 1.0 / c.fps;
    if (timeInFrame_ + kEpsilon < frameTime) {
        return;
    }
    // Skips as many frames as the time covers: at 8 fps, 0.3 s is 2 frames of 0.125 s with 0.05 s
    // left over. In a looping clip of 4 frames, 3 + 2 then wraps to 1.
    const double steps = std::floor((timeInFrame_ + kEpsilon) / frameTime);
    timeInFrame_ -= steps * frameTime;
    const double next = frameIndex_ + steps;
    const double count = double(c.frames.size());
    if (next < count) {
        frameIndex_ = int(next);
    } else if (c.loop) {
        frameIndex_ = int(std::fmod(next, count));
    } else {
        // A one-shot holds its last frame; finish publishes it, so the publish below is skipped.
        frameIndex_ = int(count) - 1;
        finish();
        return;
    }
    publish();
}

double AnimationPlayer::secondsUntilNextChange() const {
    const AnimationClip& c = clip();
    if (finished_ || c.frames.empty() || (!sequence_ && c.loop && c.frames.size() <= 1) ||
        speed_ <= 0) {
        return std::numeric_limits<double>::infinity();
    }
    const double frameTime = sequence_ && sequence_->durations
                                 ? (*sequence_->durations)[sequence_->position]
                                 : 1.0 / c.fps;
    // At 8 fps with 0.05 s spent and speed 2, 0.075 s remain, which pass in 0.0375 s.
    return std::max(0.0, frameTime - timeInFrame_) / speed_;
}

void AnimationPlayer::advanceSequence() {
    Sequence& s = *sequence_;
    auto duration = [&](std::size_t pos) {
        return s.durations ? (*s.durations)[pos] : 1.0 / clip().fps;
    };
    bool changed = false;
    // With durations 0.1, 0.2, 0.1 and loopFrom 1, 0.45 s from the start runs through all three,
    // returns to position 1 and leaves 0.05 s.
    while (timeInFrame_ + kEpsilon >= duration(s.position)) {
        timeInFrame_ -= duration(s.position);
        ++s.position;
        if (s.position >= s.frames.size()) {
            if (!s.loopFrom) {
                frameIndex_ = s.frames.back();
                // Cleared before finish, whose callback may start a new sequence; `s` must not be
                // used from here on.
                sequence_.reset();
                finish();
                return;
            }
            s.position = std::size_t(*s.loopFrom);
        }
        const int index = s.frames[s.position];
        if (index != frameIndex_) {
            frameIndex_ = index;
            changed = true;
        }
    }
    if (changed) {
        publish();
    }
}

} // namespace tiko::ui
