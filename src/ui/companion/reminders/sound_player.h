#pragma once

#include "sound_output.h"
#include "ui/shared/logger/page_logger.h"

#include <set>
#include <string>

namespace tiko::ui {

// The announcement sounds: off with the setting, at one volume, and a sound that fails once
// stays silent for the rest of the run.
class SoundPlayer {
public:
    static constexpr double kDefaultVolume = 0.5;

    SoundPlayer(SoundOutput& output, PageLogSink& sink);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool enabled() const { return enabled_; }
    // Clamped to 0..1.
    void setVolume(double volume);
    double volume() const { return volume_; }

    // Nothing when sounds are off, the URL is empty or it failed before.
    void play(const std::string& url);
    // For an output that learns of a failure later (a sound that does not decode): the same
    // as a failed play.
    void markFailed(const std::string& url);
    bool hasFailed(const std::string& url) const { return failed_.count(url) > 0; }
    void dispose();

private:
    SoundOutput* output_;
    PageLogger log_;
    bool enabled_ = true;
    double volume_ = kDefaultVolume;
    std::set<std::string> failed_;
};

} // namespace tiko::ui
