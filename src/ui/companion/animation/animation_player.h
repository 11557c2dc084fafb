#pragma once

#include "base/result.h"
#include "ui/shared/logger/page_logger.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tiko::ui {

// Priorities of animation requests; a request is accepted at or above the current priority.
enum AnimationPriority : int { AMBIENT = 0, NORMAL = 10, REACTION = 20, CRITICAL = 30 };

struct AnimationClip {
    std::string name;
    double fps = 8;
    bool loop = true;
    std::vector<std::string> frames; // frame URLs in play order
};

// The clips of one character, in manifest order.
using ClipSet = std::vector<AnimationClip>;

// What the sprite shows.
struct AnimationSnapshot {
    std::string clip;
    int frameIndex = 0;
    std::string frameUrl; // empty when the index is out of range
    bool finished = false;
};

struct PlayOptions {
    int priority = NORMAL;
    bool force = false;
    bool restart = false;
    std::function<void()> onFinish;

    // Plays over whatever is on screen, whatever its priority.
    static PlayOptions forced(int priority, std::function<void()> onFinish = {}) {
        return {priority, true, false, std::move(onFinish)};
    }
    // Plays only over a clip of no higher priority, or one that has finished.
    static PlayOptions ifAllowed(int priority, std::function<void()> onFinish = {}) {
        return {priority, false, false, std::move(onFinish)};
    }
    // The same, starting from the first frame even when the clip is already playing.
    PlayOptions restarting() && {
        restart = true;
        return std::move(*this);
    }
};

// Decides which frame of which clip is on screen. Driven only by update(elapsed seconds).
class AnimationPlayer {
public:
    using Listener = std::function<void(const AnimationSnapshot&)>;

    // Refuses an empty clip set with "AnimationPlayer requires at least one animation".
    static Result<AnimationPlayer> create(ClipSet clips, PageLogSink& sink);

    bool has(const std::string& name) const { return find(name) != nullptr; }
    std::vector<std::string> getAvailableNames() const;
    const std::string& currentName() const { return clips_[current_].name; }
    bool isFinished() const { return finished_; }
    int priority() const { return priority_; }
    double speed() const { return speed_; }
    const AnimationSnapshot& getState() const { return snapshot_; }

    // Returns the function that removes the listener.
    std::function<void()> subscribe(Listener listener);

    bool play(const std::string& name, PlayOptions options = {});
    bool playSequence(const std::string& name, const std::vector<int>& frames,
                      std::optional<int> loopFrom,
                      const std::optional<std::vector<double>>& frameDurations,
                      PlayOptions options = {});
    void setSpeed(double factor);
    Status setClips(ClipSet clips);
    void update(double dt);
    // How much playing time (already scaled back by the speed) passes before the frame on
    // screen changes or a one-shot finishes; infinity when nothing will change by itself.
    double secondsUntilNextChange() const;

private:
    AnimationPlayer(ClipSet clips, PageLogSink& sink);
    const AnimationClip* find(const std::string& name) const;
    std::size_t indexOf(const std::string& name) const;
    const AnimationClip& clip() const { return clips_[current_]; }
    void advanceSequence();
    void finish();
    void publish();

    struct Sequence {
        std::vector<int> frames;
        std::optional<int> loopFrom;
        std::optional<std::vector<double>> durations;
        std::size_t position = 0;
    };

    ClipSet clips_;
    PageLogger log_;
    std::size_t current_ = 0;
    int frameIndex_ = 0;
    double timeInFrame_ = 0;
    bool finished_ = false;
    int priority_ = AMBIENT;
    std::function<void()> onFinish_;
    std::optional<Sequence> sequence_;
    double speed_ = 1;
    int nextListenerId_ = 0;
    std::shared_ptr<std::map<int, Listener>> listeners_;
    AnimationSnapshot snapshot_;
};

} // namespace tiko::ui
