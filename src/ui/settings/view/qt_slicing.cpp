#include "qt_slicing.h"

#include "ui/settings/sheets/qt_sheet_codec.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace tiko::ui::settings_view {

settings_avatars::StartSlicing qtStartSlicing(PageLogSink& sink,
                                              std::shared_ptr<const sheets::SheetCodec> codec) {
    if (!codec) {
        codec = std::make_shared<const sheets::QtSheetCodec>();
    }
    return [codec, &sink](std::string fileBytes, sheets::SliceOptions options,
                          sheets::SlicingJob::Delivered delivered) {
        return std::make_unique<sheets::SlicingJob>(
            std::move(fileBytes), options, codec, sink,
            [](sheets::SlicingJob::Task task) {
                QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task),
                                          Qt::QueuedConnection);
            },
            std::move(delivered));
    };
}

} // namespace tiko::ui::settings_view
