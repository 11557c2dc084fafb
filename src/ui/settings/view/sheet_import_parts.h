#pragma once

#include "base/result.h"
#include "ui/settings/sheets/rgba_image.h"

#include <QPixmap>
#include <QString>
#include <string>

namespace tiko::ui::settings_view {

// The Qt side both sheet importers share.

// The bytes of a chosen sheet file, or the message to show; an empty or oversized file is
// refused before it is read.
Result<std::string> readSheetFile(const QString& path);

// Puts the text on the system clipboard; fails when the clipboard cannot be reached.
Status copyToClipboard(const std::string& text);

// A cell's preview scaled to fit a side × side square; an empty picture for an empty image.
QPixmap cellPixmap(const sheets::RgbaImage& image, int side);

} // namespace tiko::ui::settings_view
