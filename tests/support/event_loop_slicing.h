#pragma once

#include "ui/settings/avatars/sheet_import.h"

#include <QCoreApplication>
#include <memory>

namespace tiko::test {

// Slicing on real jobs whose results come back through the application's event loop, as in the
// window; a widget test waits for them with QTest::qWaitFor.
inline ui::settings_avatars::StartSlicing
eventLoopSlicing(std::shared_ptr<const ui::sheets::SheetCodec> codec, ui::PageLogSink& log) {
    return [codec = std::move(codec), &log](std::string bytes, ui::sheets::SliceOptions options,
                                            ui::sheets::SlicingJob::Delivered delivered) {
        return std::make_unique<ui::sheets::SlicingJob>(
            std::move(bytes), options, codec, log,
            [](ui::sheets::SlicingJob::Task task) {
                QMetaObject::invokeMethod(qApp, std::move(task), Qt::QueuedConnection);
            },
            std::move(delivered));
    };
}

} // namespace tiko::test
