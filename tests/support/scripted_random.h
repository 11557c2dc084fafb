#pragma once

#include "ui/shared/page/random_source.h"

#include <cstddef>
#include <vector>

namespace tiko::test {

// Hands out the given draws in order and counts them; once they run out it fails the draw with
// 0.999…, which no "with probability p" check passes.
class ScriptedRandom final : public ui::RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> draws = {})
        : draws_(std::move(draws)) {}

    double next() override {
        const std::size_t i = taken++;
        return i < draws_.size() ? draws_[i] : 0.999999;
    }

    std::size_t taken = 0;

private:
    std::vector<double> draws_;
};

} // namespace tiko::test
