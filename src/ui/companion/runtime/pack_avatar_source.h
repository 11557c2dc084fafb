#pragma once

#include "runtime_ports.h"
#include "ui/companion/animation/frame_cache.h"
#include "ui/shared/characters/avatar_registry.h"
#include "ui/shared/characters/character_loader.h"

namespace tiko::ui {

// Avatars from the built-in packs and the user's store: resolved by the registry, loaded by
// the character loader and every frame decoded into the frame cache the view draws from.
// Answers at once.
class PackAvatarSource final : public AvatarSource {
public:
    PackAvatarSource(AvatarRegistry& registry, CharacterLoader& loader, FrameCache& cache,
                     PageLogSink& sink)
        : registry_(registry)
        , loader_(loader)
        , cache_(cache)
        , sink_(sink) {}

    void loadAvatar(const std::string& id, Done done) override;

private:
    AvatarRegistry& registry_;
    CharacterLoader& loader_;
    FrameCache& cache_;
    PageLogSink& sink_;
};

} // namespace tiko::ui
