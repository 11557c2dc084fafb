#pragma once

#include "ui/companion/animation/animation_player.h"
#include "ui/companion/animation/frame_cache.h"
#include "ui/shared/characters/character_loader.h"
#include "ui/shared/characters/frame_reader.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <optional>

namespace tiko::ui {

// The built-in character standing idle at the bottom of the work area, drawn into the overlay
// window. It plays the pack's "idle" clip and nothing else: walking, reactions, the bubble and
// click-through come with the companion runtime, which takes the overlay over from this.
class IdleCompanion final : public QWidget {
    Q_OBJECT
public:
    IdleCompanion(QWidget* overlay, const std::filesystem::path& dataDir, PageLogSink& sink);

    // Loads the pack and prepares every frame; false (and logged) when that fails.
    bool start();
    // Stops the animation while the overlay is hidden.
    void setPaused(bool paused);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void tick();
    void placeOverlay();

    QWidget* overlay_;
    PageLogSink& sink_;
    PageLogger log_;
    NoUserAvatarsHost avatars_;
    PackFrameReader reader_;
    std::optional<LoadedCharacter> character_;
    std::unique_ptr<FrameCache> frames_;
    std::optional<AnimationPlayer> player_;
    QTimer timer_;
    QElapsedTimer elapsed_;
    bool paused_ = false;
};

} // namespace tiko::ui
