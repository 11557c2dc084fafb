#pragma once

#include "host/events/event_bus.h"
#include "support/manual_task_runner.h"
#include "support/page_log_capture.h"
#include "support/scratch_dir.h"
#include "ui/shared/database/companion_database.h"
#include "ui/shared/settings/event_bus_broadcaster.h"
#include "ui/shared/settings/settings_repository.h"

namespace tiko::test {

// A page's shared database in a scratch folder, with the application's event bus for its
// settings broadcasts (delivered when the test drains `mainThread`).
struct PageDatabaseRig {
    ScratchDir dir;
    PageLogCapture log;
    ManualTaskRunner mainThread;
    host::EventBus bus{mainThread};
    settings::EventBusSettingsBroadcaster broadcaster{bus};
    db::SharedDatabase database{dir.path(), log};

    // The settings as stored now: what a fresh page would read.
    settings::AppSettings stored() {
        PageLogCapture quiet;
        return settings::SettingsRepository(database.get().value(), quiet).loadSettings().value();
    }
};

} // namespace tiko::test
