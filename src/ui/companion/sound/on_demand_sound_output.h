#pragma once

#include "base/shared_module.h"
#include "sound_module.h"
#include "ui/shared/logger/page_logger.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace tiko::ui {

// The page's sounds, with the sound module loaded from `moduleFolder` on the first play rather
// than at start: most runs never ring. When the module cannot be loaded it says so once and
// every sound then fails to play, as a sound the output cannot read would.
class OnDemandSoundOutput final : public SoundOutput {
public:
    OnDemandSoundOutput(std::filesystem::path moduleFolder, PageLogSink& sink);
    ~OnDemandSoundOutput() override;
    OnDemandSoundOutput(const OnDemandSoundOutput&) = delete;
    OnDemandSoundOutput& operator=(const OnDemandSoundOutput&) = delete;

    bool play(const std::string& url, double volume) override;
    // Before the first sound there is nothing to stop, and no reason to load the module.
    void stopAll() override;
    void setFailureListener(SoundFailureListener listener) { onFailed_ = std::move(listener); }
    bool loaded() const { return output_ != nullptr; }

private:
    SoundOutput* output();
    Status load();

    std::filesystem::path folder_;
    PageLogger log_;
    SoundFailureListener onFailed_;
    bool triedToLoad_ = false;
    SharedModule module_;
    // Made by the module's code: declared after it, so that it goes first.
    std::unique_ptr<SoundOutput> output_;
};

} // namespace tiko::ui
