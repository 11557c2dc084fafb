#pragma once

#include "ui/shared/page/random_source.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace tiko::test {

// Hands out the given draws in order and counts them; once they run out it repeats the last one
// (without any, 0.999…, which no "with probability p" check passes).
class ScriptedRandom final : public ui::RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> draws = {})
        : draws_(std::move(draws)) {}

    void script(std::vector<double> draws) {
        draws_ = std::move(draws);
        taken = 0;
    }
    double next() override {
        const std::size_t i = taken++;
        return draws_.empty() ? 0.999999 : draws_[std::min(i, draws_.size() - 1)];
    }

    std::size_t taken = 0;

private:
    std::vector<double> draws_;
};

} // namespace tiko::test
