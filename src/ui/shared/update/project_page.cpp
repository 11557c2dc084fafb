/*
 * Asks the host to open the project page and logs a failure.
 */
#include "project_page.h"

#include "ui/shared/page/page_surface.h"

namespace tiko::ui {

void openProjectPage(HostCommands& commands, PageLogger& log, bool update, Lifetime::Token alive) {
    commands.invoke(
        pageCommand("open_project_page"), {{"update", update}},
        [&log, alive = std::move(alive)](Result<HostCommands::Json> opened) {
            // log is captured by reference, so it is used only while the token has not expired.
            if (!alive.expired() && !opened) {
                log.warn("Could not open the project page", PageError{"Error", opened.error()});
            }
        });
}

} // namespace tiko::ui
