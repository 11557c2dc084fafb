#pragma once

#include "base/result.h"

#include <QImage>
#include <filesystem>
#include <string>

namespace tiko::artgen {

// Renders one 256 × 256 RGBA frame (transparent background).
QImage renderFrame(const struct Pose& pose);
QImage renderThumbnail();
QImage renderIcon();

// The exact text of the built-in manifest and of the pack index.
std::string tobbleManifestText();
std::string packIndexText();

// PNG bytes with fixed settings, so the same image always gives the same file.
std::string encodePng(const QImage& image);

// Writes the whole built-in pack below `root` (the "characters" folder): index.json,
// tobble/character.json, tobble/thumbnail.png, every frame, icons/ and sounds/.
Status writeBuiltInPack(const std::filesystem::path& root);

// Writes contact sheets of every animation and frame, labelled, into `folder`.
Status writeContactSheets(const std::filesystem::path& folder);

} // namespace tiko::artgen
