/*
 * Collects what the page needs in a fixed order: database, settings store, displays, avatars. The
 * first failure returns at once, so the caller gets either a filled OpenedPage or an error.
 */
#include "page_opening.h"

#include "ui/shared/displays/display_manager.h"

namespace tiko::ui::settings_page {

Result<OpenedPage> openSettingsPage(const PageOpeningPorts& ports) {
    using R = Result<OpenedPage>;
    OpenedPage page;
    auto database = ports.database.get();
    if (!database) {
        return R::failure(database.error());
    }
    page.database = *database;

    auto store = settings::SettingsStore::open(ports.database, ports.broadcaster, ports.sink,
                                               ports.scheduler);
    if (!store) {
        return R::failure(store.error());
    }
    page.store = std::move(store).value();

    // Needed only for this one reading: the facts copy id, name and primary flag, so later display
    // changes do not reach them.
    DisplayManager displays(ports.monitors, ports.sink);
    if (auto refreshed = displays.refresh(); !refreshed) {
        return R::failure(refreshed.error());
    }
    for (const DisplayInfo& display : displays.all()) {
        page.facts.displays.push_back({display.id, display.name, display.isPrimary});
    }
    for (const AvatarListEntry& avatar : ports.avatars.list()) {
        page.facts.avatars.push_back({avatar.id, avatar.name});
    }
    return page;
}

} // namespace tiko::ui::settings_page
