/*
 * Wires the settings page together: the constructor makes the ports, the page model and a view
 * that can already be shown, and start() defers the database work to open(). That step opens the
 * store, loads the schedules, hands the store to the page, follows the update switch and adds the
 * section views, in that order, since each step reads what earlier ones prepared. A failure on the
 * way is reported to the page and ends the opening there.
 */
#include "qt_settings_page.h"

#include "ai_section_view.h"
#include "alarm_section_view.h"
#include "avatar_section_view.h"
#include "qt_slicing.h"
#include "reminder_section_view.h"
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
                               PageLogSink& sink, const Clock& clock,
                               std::function<bool()> reducedMotion)
    : QObject(window)
    , bus_(bus)
    , sink_(sink)
    , clock_(clock)
    , commands_(commands)
    , launchAtLogin_(commands_)
    , avatarHost_(commands_)
    , assets_(AssetScope::forDataFolder(dataDir))
    , loader_(avatarHost_, sink)
    , registry_(avatarHost_, loader_, sink)
    , database_(dataDir, sink)
    , broadcaster_(bus)
    , page_(settings_page::SettingsPagePorts{commands_, timers_, bus, launchAtLogin_, sink})
    , focus_(window)
    , updates_(commands_, bus, focus_, sink)
    , random_(static_cast<std::uint64_t>(clock.nowMs())) {
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    view_ = new SettingsPageView(page_, prefersDark(QApplication::palette()), window);
    layout->addWidget(view_);
    view_->showUpdates(updates_, std::move(reducedMotion));
}

// The section views go first: they follow the models, which follow the store.
QtSettingsPage::~QtSettingsPage() {
    // Empty when open() has not run or stopped at a failure, and calling an empty std::function
    // would throw.
    if (unfollowUpdateSwitch_) {
        unfollowUpdateSwitch_();
    }
    // The view has the window as its parent, so it is deleted by hand here, while the models it
    // refers to are still members of a living page.
    delete view_;
    view_ = nullptr;
}

void QtSettingsPage::start() {
    // Using `this` as the context cancels the call if the page is destroyed before the event loop
    // gets to it.
    QTimer::singleShot(0, this, [this] { open(); });
}

void QtSettingsPage::open() {
    // Writes queued by the store run on the next turn of the event loop, never inside a
    // control's signal.
    settings::SettingsStore::Scheduler later = [this](std::function<void()> job) {
        QTimer::singleShot(0, this, std::move(job));
    };
    auto opened = settings_page::openSettingsPage(settings_page::PageOpeningPorts{
        database_, broadcaster_, sink_, monitors_, registry_, later});
    if (!opened) {
        // The page shows the error, and neither the update notice nor the section views are
        // started.
        page_.failed(opened.error());
        return;
    }
    // The schedules are read once, into the lists their sections share (seeding the built-in
    // reminders into an empty table).
    reminders_ = std::make_unique<schedules::ReminderRepository>(opened->database, sink_);
    alarms_ = std::make_unique<schedules::AlarmRepository>(opened->database);
    // The lists work on both repositories by reference; as members declared later, they are
    // destroyed before them.
    lists_ = std::make_unique<schedule_editors::ScheduleLists>(*reminders_, *alarms_, bus_, clock_,
                                                               sink_);
    // Loaded before the page is told it is open, so a failed read of the schedules leaves the page
    // in its failed state and not half opened.
    if (const Status loaded = lists_->load(); !loaded) {
        page_.failed(loaded.error());
        return;
    }
    // Gives the store away, so `opened` must not be used for it afterwards. The two calls below
    // read the settings and the store through page_ and therefore have to follow.
    page_.opened(std::move(opened->store), std::move(opened->facts));
    followUpdateSwitch();
    addSectionViews();
}

void QtSettingsPage::followUpdateSwitch() {
    // The window asks the project's site only once it has read that the user allows it; a
    // window whose settings could not be read asks nothing.
    auto allow = [this] { updates_.allow(page_.settings().general.checkForUpdates); };
    // Applies the current setting once, then again on each page change. The notice is opened last,
    // when it already knows whether checking is allowed.
    allow();
    unfollowUpdateSwitch_ = page_.subscribe(allow);
    updates_.open();
}

void QtSettingsPage::addSectionViews() {
    using settings_page::SectionId;
    view_->setSectionView(SectionId::Character,
                          new AvatarSectionView(AvatarSectionDeps{
                              registry_, page_,
                              [this](const std::string& name) {
                                  // The time is passed along with the display name for the
                                  // registry to build the new folder name from.
                                  return registry_.newDirectoryName(name, clock_.nowMs());
                              },
                              assets_, qtStartSlicing(sink_), sink_}));
    // Both schedule views get the same lists, so they work on one set of data. The two lambdas
    // look up the avatars and the chosen character when called, not now, so later changes are
    // seen.
    const ScheduleSectionDeps schedules{*lists_,
                                        *reminders_,
                                        *alarms_,
                                        clock_,
                                        timers_,
                                        zone_,
                                        random_,
                                        [this] { return registry_.list(); },
                                        [this] { return page_.settings().character.characterId; }};
    view_->setSectionView(SectionId::Reminders, new ReminderSectionView(schedules));
    view_->setSectionView(SectionId::Alarms, new AlarmSectionView(schedules));

    // Created before the view that refers to it and kept in ai_. store() is dereferenced here,
    // which is why this function runs only after page_.opened(); changes go through page_.save()
    // like those of the page itself.
    ai_ = std::make_unique<settings_ai::AiPanelModel>(settings_ai::AiPanelPorts{
        *page_.store(), [this](const settings::Json& patch) { page_.save(patch); }, commands_, bus_,
        timers_, clock_, zone_, random_, sink_});
    view_->setSectionView(SectionId::Ai, new AiSectionView(*ai_));
}

} // namespace tiko::ui::settings_view
