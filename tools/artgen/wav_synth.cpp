/*
 * Synthesizes two short alert sounds as mono sample buffers and packs such buffers into WAV bytes.
 * Each sound starts as silence of a fixed length, has its notes mixed in by addition, and is faded
 * at the end so that it stops without a click. Encoding is a separate last step, and values stay
 * unclamped doubles until then.
 */
#include "wav_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace tiko::artgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

int samplesFor(double seconds) {
    return int(std::lround(seconds * kSampleRate));
}

// A struck bell-like note: a sine with a few softer partials and an exponential decay.
void addBell(std::vector<double>& out, double start, double freq, double amp, double decay) {
    // Adding from here to the end of the buffer lets a later note ring over the tail of an earlier
    // one.
    const int first = samplesFor(start);
    for (int i = first; i < int(out.size()); ++i) {
        const double t = double(i - first) / kSampleRate;
        // The 4 ms ramp starts the note from zero, which avoids a click.
        const double attack = std::min(1.0, t / 0.004);
        const double env = attack * std::exp(-t / decay);
        const double v = std::sin(kTwoPi * freq * t) +
                         0.28 * std::sin(kTwoPi * freq * 2.0 * t) * std::exp(-t / 0.12) +
                         0.12 * std::sin(kTwoPi * freq * 3.01 * t) * std::exp(-t / 0.06);
        out[i] += amp * env * v;
    }
}

// Scales the tail linearly down to exactly zero at the last sample. An empty buffer gives n = 0,
// so the division is never reached.
void fadeOut(std::vector<double>& out, double seconds) {
    const int n = std::min(int(out.size()), samplesFor(seconds));
    for (int i = 0; i < n; ++i) {
        out[out.size() - 1 - i] *= double(i) / n;
    }
}

// Lowest byte first, as WAV requires: 44100 (0xAC44) in 4 bytes becomes 44 AC 00 00.
void putLe(std::string& s, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        s.push_back(char((v >> (8 * i)) & 0xff));
    }
}

} // namespace

std::vector<double> reminderChime() {
    std::vector<double> out(samplesFor(0.81), 0.0);
    addBell(out, 0.0, 880.0, 0.34, 0.22);   // A5
    addBell(out, 0.2, 1318.51, 0.30, 0.26); // E6
    fadeOut(out, 0.03);
    return out;
}

std::vector<double> alarmAlert() {
    std::vector<double> out(samplesFor(0.77), 0.0);
    // Three pairs of quick beeps, alternating two bright pitches.
    const double beep = 0.085;
    const double gap = 0.04;
    for (int k = 0; k < 6; ++k) {
        // Integer division adds 20 ms before each new pair: k = 2 starts at 0.27 s, and k = 5 at
        // 0.665 s, ending at 0.75 s.
        const double start = k * (beep + gap) + (k / 2) * 0.02;
        const double freq = (k % 2 == 0) ? 1760.0 : 2093.0;
        const int first = samplesFor(start);
        const int count = samplesFor(beep);
        for (int i = 0; i < count && first + i < int(out.size()); ++i) {
            const double t = double(i) / kSampleRate;
            const double env = std::min({1.0, t / 0.003, (beep - t) / 0.006});
            // A softened square wave: odd partials only.
            const double v = std::sin(kTwoPi * freq * t) + std::sin(kTwoPi * freq * 3 * t) / 5.0 +
                             std::sin(kTwoPi * freq * 5 * t) / 12.0;
            out[first + i] += 0.27 * std::max(0.0, env) * v;
        }
    }
    fadeOut(out, 0.01);
    return out;
}

std::string encodeWav(const std::vector<double>& samples, int sampleRate) {
    const std::uint32_t dataBytes = std::uint32_t(samples.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out the first 8 of the 44 header bytes.
    putLe(s, 36 + dataBytes, 4);
    s += "WAVEfmt ";
    putLe(s, 16, 4);
    putLe(s, 1, 2); // PCM
    putLe(s, 1, 2); // mono
    putLe(s, std::uint32_t(sampleRate), 4);
    putLe(s, std::uint32_t(sampleRate * 2), 4);
    putLe(s, 2, 2);
    putLe(s, 16, 2);
    s += "data";
    putLe(s, dataBytes, 4);
    for (double v : samples) {
        const long q = std::lround(std::clamp(v, -1.0, 1.0) * 32767.0);
        // Going through 16 bits keeps the two's complement pattern, so -1 is written as FF FF.
        putLe(s, std::uint32_t(std::uint16_t(std::int16_t(q))), 2);
    }
    return s;
}

} // namespace tiko::artgen
