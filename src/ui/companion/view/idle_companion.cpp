/*
 * Shows one built-in character without the companion runtime. start() loads the pack, prepares its
 * clips and only then starts the timer; each tick advances the player, whose snapshots request a
 * repaint, and paintEvent draws the player's current frame from the cache. Until start() has
 * succeeded there is no player, and both painting and pausing rely on checking for that.
 */
#include "idle_companion.h"

#include "ui/companion/animation/character_sprite.h"
#include "ui/companion/animation/clip_preparation.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace tiko::ui {

IdleCompanion::IdleCompanion(QWidget* overlay, const std::filesystem::path& dataDir,
                             PageLogSink& sink)
    : QWidget(overlay)
    , overlay_(overlay)
    , sink_(sink)
    , log_("CHARACTER", sink)
    , reader_(AssetScope::forDataFolder(dataDir)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&timer_, &QTimer::timeout, this, &IdleCompanion::tick);
}

bool IdleCompanion::start() {
    CharacterLoader loader(avatars_, sink_);
    auto loaded = loader.load(CharacterLoader::builtInSource("tobble"));
    if (auto* error = std::get_if<CharacterLoadError>(&loaded)) {
        log_.error("The default avatar \"tobble\" could not be loaded",
                   PageError{"CharacterLoadError", error->message});
        return false;
    }
    character_ = std::get<LoadedCharacter>(std::move(loaded));
    const auto& manifest = character_->manifest;
    const double dpr = overlay_->devicePixelRatioF();
    // The size in logical pixels, used for both widgets; the cache below gets it in device pixels
    // so that frames stay sharp on scaled screens. A 128 px side at a ratio of 1.5 is decoded at
    // 192 px.
    const QSize size(int(std::lround(manifest.frameSize.width * manifest.defaultScale)),
                     int(std::lround(manifest.frameSize.height * manifest.defaultScale)));
    frames_ = std::make_unique<FrameCache>(
        reader_, sink_,
        QSize(int(std::lround(size.width() * dpr)), int(std::lround(size.height() * dpr))));
    // Clip preparation reads character_ and frames_, so both must be set before this step.
    auto player = AnimationPlayer::create(prepareClips(*character_, *frames_, sink_), sink_);
    if (!player) {
        log_.error("Could not prepare the character's animations", std::string(player.error()));
        return false;
    }
    player_.emplace(std::move(player).value());
    player_->play("idle", {NORMAL, true, true, nullptr});
    player_->subscribe([this](const AnimationSnapshot&) { update(); });

    overlay_->resize(size);
    resize(size);
    show();
    placeOverlay();
    elapsed_.start();
    // Frame rates of the pack are at most 12 frames a second; 30 ticks keep every frame on time.
    timer_.start(33);
    return true;
}

// Centres the overlay along the bottom of the available area, which leaves out panels and task
// bars. In an area of 1920 by 1040 at the origin, a 128 px square overlay lands at (896, 912).
void IdleCompanion::placeOverlay() {
    const QScreen* screen =
        overlay_->screen() ? overlay_->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect area = screen->availableGeometry();
    overlay_->move(area.x() + (area.width() - overlay_->width()) / 2,
                   area.y() + area.height() - overlay_->height());
}

void IdleCompanion::setPaused(bool paused) {
    paused_ = paused;
    // Without a player the timer must stay off, because tick() uses player_ unchecked.
    if (!player_) {
        return;
    }
    if (paused) {
        timer_.stop();
    } else {
        // Restarting the clock keeps the time spent paused out of the next step.
        elapsed_.restart();
        timer_.start(33);
    }
}

void IdleCompanion::tick() {
    // restart() returns the milliseconds since the previous tick and begins the next measurement
    // in one call. The step is capped below, so a stall of 2 s advances the clip by only 0.1 s.
    const double dt = double(elapsed_.restart()) / 1000.0;
    player_->update(std::min(dt, 0.1));
}

void IdleCompanion::paintEvent(QPaintEvent*) {
    if (!player_ || !character_) {
        return;
    }
    QPainter painter(this);
    // Source mode replaces the old pixels with transparency; under SourceOver a transparent fill
    // would change nothing and the previous frame would stay visible.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const auto& manifest = character_->manifest;
    const auto& state = player_->getState();
    const auto geometry = spriteGeometry(manifest, manifest.defaultScale, QPointF(0, 0), "right",
                                         clipSourceFacing(state.clip, manifest));
    drawSprite(painter, geometry, frames_->get(state.frameUrl), false);
}

} // namespace tiko::ui
