#pragma once

#include <string>
#include <vector>

namespace tiko::artgen {

inline constexpr int kSampleRate = 44100;

// A gentle two-note chime, about 0.81 s.
std::vector<double> reminderChime();
// A brighter, insistent alert of short beeps, about 0.77 s.
std::vector<double> alarmAlert();

// A mono 16-bit PCM WAV file of the samples (each clamped to -1..1).
std::string encodeWav(const std::vector<double>& samples, int sampleRate = kSampleRate);

} // namespace tiko::artgen
