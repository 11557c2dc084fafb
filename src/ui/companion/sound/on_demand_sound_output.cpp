#include "on_demand_sound_output.h"

#include <utility>

namespace tiko::ui {

OnDemandSoundOutput::OnDemandSoundOutput(std::filesystem::path moduleFolder, PageLogSink& sink)
    : folder_(std::move(moduleFolder))
    , log_("REMINDER", sink) {}

OnDemandSoundOutput::~OnDemandSoundOutput() {
    output_.reset();
}

bool OnDemandSoundOutput::play(const std::string& url, double volume) {
    SoundOutput* out = output();
    return out && out->play(url, volume);
}

void OnDemandSoundOutput::stopAll() {
    if (output_) {
        output_->stopAll();
    }
}

SoundOutput* OnDemandSoundOutput::output() {
    if (!triedToLoad_) {
        triedToLoad_ = true;
        // Once is enough: the folder does not change during a run, and every later sound would
        // repeat the same warning.
        if (const Status loadedNow = load(); !loadedNow) {
            log_.warn("Could not load the sound output: " + loadedNow.error());
        }
    }
    return output_.get();
}

Status OnDemandSoundOutput::load() {
    // Qt Multimedia cannot be unloaded while Qt runs: once loaded, the module stays.
    auto module = SharedModule::open(folder_, kSoundModuleName, SharedModule::Lifetime::WholeRun);
    if (!module) {
        return Status::failure(module.error());
    }
    const auto create = module->entry<CreateSoundOutputFn>(kCreateSoundOutputSymbol);
    if (!create) {
        return Status::failure(create.error());
    }
    // The output calls back through this object, so that a listener set after the first sound
    // still hears of failures.
    std::unique_ptr<SoundOutput> made(create.value()([this](const std::string& url) {
        if (onFailed_) {
            onFailed_(url);
        }
    }));
    if (!made) {
        return Status::failure("the sound module made no output");
    }
    module_ = std::move(module.value());
    output_ = std::move(made);
    return {};
}

} // namespace tiko::ui
