#pragma once

#include "ui/companion/reminders/sound_output.h"

#include <functional>
#include <string>

namespace tiko::ui {

// Told when a sound turns out not to load, after play has already said yes.
using SoundFailureListener = std::function<void(const std::string& url)>;

// Qt Multimedia and the audio server's libraries live in the sound module, so that a run that
// plays nothing never maps them. Its one entry point makes the output; whoever made it deletes
// it before closing the module, whose code it runs.
inline constexpr const char* kSoundModuleName = "tiko-mer-sound";
inline constexpr const char* kCreateSoundOutputSymbol = "tiko_create_sound_output";
using CreateSoundOutputFn = SoundOutput* (*)(SoundFailureListener onFailed);

} // namespace tiko::ui
