#pragma once

#include "ui/companion/reminders/sound_output.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tiko::test {

// Records what would have been played; URLs in `failing` cannot be played.
class FakeSoundOutput final : public ui::SoundOutput {
public:
    bool play(const std::string& url, double volume) override {
        plays.emplace_back(url, volume);
        return failing.count(url) == 0;
    }
    void stopAll() override { ++stops; }

    std::vector<std::pair<std::string, double>> plays;
    std::set<std::string> failing;
    int stops = 0;
};

} // namespace tiko::test
