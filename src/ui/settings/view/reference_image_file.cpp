/*
 * Copies an avatar's thumbnail byte for byte to a chosen path, and returns each failure as a
 * Status with its reason.
 */
#include "reference_image_file.h"

#include <QFile>
#include <QSaveFile>

namespace tiko::ui::settings_view {

Status writeReferenceImage(const std::string& thumbnailUrl, const AssetScope& assets,
                           const QString& path) {
    QString source;
    // A resource path is taken as it is; a file path must also pass assets.allows(). Any other URL
    // ends in the failure below.
    if (const std::string resource = resourcePathOf(thumbnailUrl); !resource.empty()) {
        source = QString::fromStdString(resource);
    } else if (const auto file = filePathOf(thumbnailUrl); !file.empty() && assets.allows(file)) {
        source = QString::fromStdString(file.string());
    } else {
        return Status::failure("the thumbnail is not one of the avatar pictures");
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return Status::failure(in.errorString().toStdString());
    }
    const QByteArray bytes = in.readAll();
    // A temporary file renamed into place: a failed write leaves no half picture behind.
    QSaveFile out(path);
    // The order matters: commit() is reached only when every byte was accepted. Without it, what
    // stood at the path stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        return Status::failure(out.errorString().toStdString());
    }
    return {};
}

} // namespace tiko::ui::settings_view
