// Shows the built-in character in a transparent, frameless, always-on-top window.
//   tiko_tobble_demo [animation] [--debug]
#include "ui/companion/animation/animation_player.h"
#include "ui/companion/animation/character_sprite.h"
#include "ui/companion/animation/clip_preparation.h"
#include "ui/shared/characters/character_loader.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <optional>

namespace {

// Ignores the level, so debug lines and errors come out on stderr alike.
struct StderrSink : tiko::ui::PageLogSink {
    void forward(tiko::ui::PageLogLevel, const std::string& line) override {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
};

// Keeps references to the player, cache and manifest, so all three must outlive the view; main
// declares them first and they are destroyed after it.
class DemoView : public QWidget {
public:
    DemoView(tiko::ui::AnimationPlayer& player, tiko::ui::FrameCache& cache,
             const tiko::ui::CharacterManifest& manifest, bool debug)
        : player_(player)
        , cache_(cache)
        , manifest_(manifest)
        , debug_(debug) {
        setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool |
                       Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        setWindowTitle("Tiko Tobble");
        // Logical pixels, rounded down. The decode size in main is the same product times the
        // device pixel ratio.
        const QSize size(int(manifest.frameSize.width * manifest.defaultScale),
                         int(manifest.frameSize.height * manifest.defaultScale));
        resize(size);
        player_.subscribe([this](const tiko::ui::AnimationSnapshot& state) {
            cache_.show({state.frameUrl});
            update();
        });
        // main starts the clip before this view subscribes, so the current frame is requested here
        // instead of waiting for the next change.
        cache_.show({player_.getState().frameUrl});
        clock_.start();
        connect(&timer_, &QTimer::timeout, this, [this] {
            // restart() returns the milliseconds since the last tick and zeroes the clock, so
            // playback follows real time even when the 16 ms timer fires late.
            const double dt = double(clock_.restart()) / 1000.0;
            // Caps one step: after a 2 s stall the animation moves on by 0.1 s instead of skipping
            // many frames.
            player_.update(std::min(dt, 0.1));
        });
        timer_.start(16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const auto& state = player_.getState();
        // The demo always faces right; the clip's own source facing is passed along because it can
        // differ between clips.
        const auto g =
            tiko::ui::spriteGeometry(manifest_, manifest_.defaultScale, QPointF(0, 0), "right",
                                     tiko::ui::clipSourceFacing(state.clip, manifest_));
        tiko::ui::drawSprite(p, g, cache_.get(state.frameUrl), debug_);
    }

private:
    tiko::ui::AnimationPlayer& player_;
    tiko::ui::FrameCache& cache_;
    const tiko::ui::CharacterManifest& manifest_;
    bool debug_;
    QTimer timer_;
    QElapsedTimer clock_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    std::string animation = "idle";
    bool debug = false;
    // The flag may stand anywhere; of several other arguments the last one names the animation.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--debug") {
            debug = true;
        } else {
            animation = arg;
        }
    }
    StderrSink sink;
    tiko::ui::NoUserAvatarsHost host;
    tiko::ui::CharacterLoader loader(host, sink);
    auto loaded = loader.load(tiko::ui::CharacterLoader::builtInSource("tobble"));
    if (auto* error = std::get_if<tiko::ui::CharacterLoadError>(&loaded)) {
        std::fprintf(stderr, "%s\n", error->message.c_str());
        return 1;
    }
    const auto& character = std::get<tiko::ui::LoadedCharacter>(loaded);
    const double dpr = app.primaryScreen() ? app.primaryScreen()->devicePixelRatio() : 1.0;
    // Frames are decoded at physical pixels to stay sharp on scaled screens: 256 px at scale 0.5
    // and ratio 2 decodes to 256, while the widget is 128 wide.
    const QSize decode(
        int(character.manifest.frameSize.width * character.manifest.defaultScale * dpr),
        int(character.manifest.frameSize.height * character.manifest.defaultScale * dpr));
    tiko::ui::PackFrameReader reader{tiko::ui::AssetScope{}};
    tiko::ui::FrameCache cache(reader, sink, decode);
    auto player = tiko::ui::AnimationPlayer::create(prepareClips(character, cache, sink), sink);
    if (!player.ok()) {
        return 1;
    }
    player.value().play(animation, tiko::ui::PlayOptions::forced(tiko::ui::NORMAL).restarting());
    DemoView view(player.value(), cache, character.manifest, debug);
    if (const QScreen* screen = app.primaryScreen()) {
        // The available area leaves out the taskbar, so the character stands on its edge. With a
        // 1920x1040 area at the origin and a 128 px square view, the window goes to (1751, 911).
        const QRect area = screen->availableGeometry();
        view.move(area.right() - view.width() - 40, area.bottom() - view.height());
    }
    view.show();
    return app.exec();
}
