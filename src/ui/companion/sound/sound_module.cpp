/*
 * Makes the sound output for the loader, with the failure listener in place before anything can be
 * played.
 */
#include "sound_module.h"

#include "base/shared_module.h"
#include "qt_sound_output.h"

#include <memory>
#include <type_traits>
#include <utility>

TIKO_DEFINE_MODULE_BUILD

TIKO_MODULE_EXPORT tiko::ui::SoundOutput*
tiko_create_sound_output(tiko::ui::SoundFailureListener onFailed) {
    auto output = std::make_unique<tiko::ui::QtSoundOutput>();
    output->setFailureListener(std::move(onFailed));
    // Ownership passes to the caller, who must delete the output.
    return output.release();
}

static_assert(std::is_same_v<decltype(&tiko_create_sound_output), tiko::ui::CreateSoundOutputFn>,
              "the loader calls the entry point through CreateSoundOutputFn");
