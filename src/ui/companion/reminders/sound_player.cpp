/*
 * Plays announcement sounds through the output and remembers each URL that failed, so it is not
 * tried again.
 */
#include "sound_player.h"

#include <algorithm>

namespace tiko::ui {

SoundPlayer::SoundPlayer(SoundOutput& output, PageLogSink& sink)
    : output_(&output)
    , log_("REMINDER", sink) {}

void SoundPlayer::setVolume(double volume) {
    volume_ = std::clamp(volume, 0.0, 1.0);
}

void SoundPlayer::play(const std::string& url) {
    if (!enabled_ || url.empty() || hasFailed(url)) {
        return;
    }
    if (!output_->play(url, volume_)) {
        markFailed(url);
    }
}

void SoundPlayer::markFailed(const std::string& url) {
    // The insert succeeds only the first time, so repeated failures of one URL log a single
    // warning.
    if (failed_.insert(url).second) {
        log_.warn("Could not play \"" + url + "\"; sounds for it are disabled");
    }
}

void SoundPlayer::dispose() {
    output_->stopAll();
}

} // namespace tiko::ui
