#pragma once

#include "activity_ports.h"
#include "activity_rules.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tiko::ui {

// The rules of one poll and the clips of the character they may play.
struct RulesInForce {
    const std::vector<ActivityRule>& rules;
    const std::vector<std::string>& poses;
};

// Plays the poses of the rules that react to a moment of an application's visit. A rule fires
// at most once in 30 s, however many moments it reacts to.
class PoseRuleFiring {
public:
    static constexpr std::int64_t kRepeatGuardMs = 30'000;

    explicit PoseRuleFiring(ActivityPorts& ports)
        : ports_(ports) {}

    void fire(const RulesInForce& rules, const ActivityApp& app, RuleTrigger trigger,
              std::int64_t nowMs);

private:
    bool playable(const ActivityRule& rule, const std::vector<std::string>& poses) const;

    ActivityPorts& ports_;
    std::map<std::string, std::int64_t> lastFiredMs_; // by rule id
};

} // namespace tiko::ui
