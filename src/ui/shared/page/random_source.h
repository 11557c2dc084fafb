#pragma once

#include <cstdint>

namespace tiko::ui {

// Uniform draws in [0, 1). Injected wherever a page chooses something by chance, so
// that simulations are repeatable.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

// A seeded generator of our own (SplitMix64), so a seed gives the same sequence with every
// standard library.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed)
        : state_(seed) {}

    double next() override {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        // The top 53 bits make every double in [0, 1) on a 2^-53 grid equally likely.
        return static_cast<double>(z >> 11) * 0x1.0p-53;
    }

private:
    std::uint64_t state_;
};

} // namespace tiko::ui
