#pragma once

#include "base/result.h"
#include "ui/shared/characters/frame_url.h"

#include <QString>
#include <string>

namespace tiko::ui::settings_view {

// Writes the picture at `thumbnailUrl` (a page resource, or a user avatar's file inside
// `assets`) to `path` as it is, whole or not at all.
Status writeReferenceImage(const std::string& thumbnailUrl, const AssetScope& assets,
                           const QString& path);

} // namespace tiko::ui::settings_view
