#include "qt_settings_page.h"

#include "settings_page_view.h"
#include "settings_style.h"
#include "ui/settings/page/page_opening.h"

#include <QApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace tiko::ui::settings_view {

QtSettingsPage::QtSettingsPage(QWidget* window, host::CommandDispatcher& commands,
                               host::EventBus& bus, const std::filesystem::path& dataDir,
                               PageLogSink& sink, const Clock& clock)
    : QObject(window)
    , sink_(sink)
    , clock_(clock)
    , commands_(commands)
    , launchAtLogin_(commands_)
    , loader_(avatarHost_, sink)
    , registry_(avatarHost_, loader_, sink)
    , database_(dataDir, sink)
    , broadcaster_(bus)
    , page_(settings_page::SettingsPagePorts{commands_, timers_, bus, launchAtLogin_, sink}) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SettingsPageView(page_, prefersDark(QApplication::palette()), window);
    layout->addWidget(view_);
}

QtSettingsPage::~QtSettingsPage() = default;

void QtSettingsPage::start() {
    QTimer::singleShot(0, this, [this] { open(); });
}

void QtSettingsPage::open() {
    // Writes queued by the store run on the next turn of the event loop, never inside a
    // control's signal.
    settings::SettingsStore::Scheduler later = [this](std::function<void()> job) {
        QTimer::singleShot(0, this, std::move(job));
    };
    auto opened = settings_page::openSettingsPage(settings_page::PageOpeningPorts{
        database_, broadcaster_, sink_, monitors_, registry_, clock_, later});
    if (!opened) {
        page_.failed(opened.error());
        return;
    }
    page_.opened(std::move(opened->store), std::move(opened->facts));
}

} // namespace tiko::ui::settings_view
