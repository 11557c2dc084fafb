/*
 * Carries sheet data between the importers and Qt: a file's bytes in, text out to the clipboard,
 * and raw RGBA cells into pixmaps. Failures come back as results with a message, and a cell
 * without area gives a null pixmap.
 */
#include "sheet_import_parts.h"

#include "ui/settings/avatars/sheet_import.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

namespace tiko::ui::settings_view {

Result<std::string> readSheetFile(const QString& path) {
    const QFileInfo info(path);
    const std::string fileName = info.fileName().toStdString();
    // Name and size are judged from the file's metadata, so a refused file is never opened.
    if (const auto problem =
            settings_avatars::sheetFileProblem(fileName, std::uint64_t(info.size()))) {
        return Result<std::string>::failure(*problem);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Result<std::string>::failure("\"" + fileName + "\" could not be read.");
    }
    return file.readAll().toStdString();
}

Status copyToClipboard(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr) {
        return Status::failure("no clipboard");
    }
    const QString wanted = QString::fromStdString(text);
    clipboard->setText(wanted);
    // Qt does not report a clipboard it could not take over; reading it back tells.
    if (clipboard->text() != wanted) {
        return Status::failure("the clipboard did not take the text");
    }
    return {};
}

QPixmap cellPixmap(const sheets::RgbaImage& image, int side) {
    if (image.width <= 0 || image.height <= 0) {
        return {};
    }
    // The QImage borrows the pixels without copying them, so the buffer must hold width * 4 bytes
    // per row: 128 for a cell 32 pixels wide.
    const QImage wrapped(image.pixels.data(), image.width, image.height, image.width * 4,
                         QImage::Format_RGBA8888);
    return QPixmap::fromImage(
        wrapped.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

} // namespace tiko::ui::settings_view
