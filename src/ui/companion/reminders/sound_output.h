#pragma once

#include <string>

namespace tiko::ui {

// The audio facility under the sound player: plays a short sound from its start.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Plays `url` from the beginning at `volume` (0..1), reusing what an earlier call for the
    // same URL loaded. False when it cannot be played.
    virtual bool play(const std::string& url, double volume) = 0;
    // Stops every sound and forgets what was loaded.
    virtual void stopAll() = 0;
};

} // namespace tiko::ui
