/*
 * Builds what the companion runtime needs from Qt, the host and the data folder, and hands it to
 * the bootstrap as one bundle of ports. Once the bootstrap has a runtime it calls onReady, which
 * creates the view and ties screen changes to the runtime. The sound and screen callbacks ask the
 * bootstrap for the runtime each time and do nothing while it has none.
 */
#include "qt_companion_page.h"

#include "base/program_module_folder.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace tiko::ui {
namespace {

// Frames are decoded once, at the size the built-in character is drawn at on this screen.
QSize frameDecodeSize(const QWidget* overlay) {
    constexpr double kDrawnSize = 128;
    const double scale = overlay->devicePixelRatioF();
    // At a scale of 1.5 this gives 192 by 192 device pixels.
    const int side = int(std::lround(kDrawnSize * scale));
    return QSize(side, side);
}

} // namespace

// The random source is seeded with the clock's milliseconds, so its sequence depends on when the
// page is made. window_ fills several ports because one object reads, moves, shows and hides the
// overlay and lets clicks through. The idle source is moved into its member first, and the ports
// get the pointer from there.
QtCompanionPage::QtCompanionPage(QWidget* overlay, host::CommandDispatcher& commands,
                                 host::EventBus& bus, const std::filesystem::path& dataDir,
                                 PageLogSink& sink, const Clock& clock,
                                 std::unique_ptr<SystemIdleSource> systemIdle)
    : overlay_(overlay)
    , window_(overlay)
    , frames_(overlay)
    , commands_(commands)
    , random_(static_cast<std::uint64_t>(clock.nowMs()))
    , systemIdle_(std::move(systemIdle))
    , tickLoop_(frames_, clock, sink)
    , avatarHost_(commands_)
    , loader_(avatarHost_, sink)
    , registry_(avatarHost_, loader_, sink)
    , reader_(AssetScope::forDataFolder(dataDir))
    , frameCache_(reader_, sink, frameDecodeSize(overlay), &steady_)
    , avatars_(registry_, loader_, frameCache_, sink)
    , database_(dataDir, sink)
    , broadcaster_(bus)
    , sound_(runningProgramModuleFolder(), sink)
    , bootstrap_(RuntimePorts{clock,
                              steady_,
                              random_,
                              timers_,
                              sink,
                              monitors_,
                              cursor_,
                              window_,
                              window_,
                              window_,
                              systemIdle_.get(),
                              tickLoop_,
                              commands_,
                              bus,
                              avatars_,
                              database_,
                              broadcaster_,
                              sound_,
                              zone_,
                              &window_},
                 [this](CompanionRuntime& runtime) { onReady(runtime); }) {
    sound_.setFailureListener([this](const std::string& url) {
        if (CompanionRuntime* r = bootstrap_.runtime()) {
            r->soundFailed(url);
        }
    });
}

QtCompanionPage::~QtCompanionPage() {
    // The listener reaches into bootstrap_, which is destroyed before sound_, so it is taken away
    // while both still exist.
    sound_.setFailureListener(nullptr);
    // The view unsubscribes from the runtime as it goes, so it must go while the runtime is alive.
    view_.reset();
}

void QtCompanionPage::start() {
    bootstrap_.start();
}

void QtCompanionPage::onReady(CompanionRuntime& runtime) {
    view_ = std::make_unique<OverlayView>(overlay_, runtime, frameCache_);
    // Displays added, removed or rearranged are noticed at once, not only by the 3 s watcher.
    auto refresh = [this] {
        if (CompanionRuntime* r = bootstrap_.runtime()) {
            r->checkDisplaysNow();
        }
    };
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    // Passing this as the context ends these connections with the page, so refresh cannot run on a
    // destroyed one.
    connect(app, &QGuiApplication::screenAdded, this, refresh);
    connect(app, &QGuiApplication::screenRemoved, this, refresh);
    for (QScreen* screen : QGuiApplication::screens()) {
        connect(screen, &QScreen::geometryChanged, this, refresh);
        connect(screen, &QScreen::availableGeometryChanged, this, refresh);
    }
}

} // namespace tiko::ui
