#pragma once

#include "ui/settings/avatars/sheet_import.h"

#include <memory>

namespace tiko::ui {
class PageLogSink;
}

namespace tiko::ui::settings_view {

// Slicing for the window's sheet importers: Qt decodes the file and encodes the cells on the
// job's worker thread, and the result comes back through the application's event loop (a job
// destroyed by then delivers nothing).
// `codec` is Qt's own unless a test gives another.
settings_avatars::StartSlicing
qtStartSlicing(PageLogSink& sink, std::shared_ptr<const sheets::SheetCodec> codec = nullptr);

} // namespace tiko::ui::settings_view
