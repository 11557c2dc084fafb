#pragma once

#include "base/result.h"
#include "built_in_characters.h"

#include <QImage>
#include <filesystem>
#include <string>

namespace tiko::artgen {

// Renders one 256 × 256 RGBA frame (transparent background).
QImage renderFrame(const CharacterLook& look, const struct Pose& pose);
QImage renderThumbnail(const CharacterLook& look);
// The program's icon: the default character's bust.
QImage renderIcon();

// The exact text of a built-in character's manifest and of the pack index.
std::string manifestText(const BuiltInCharacter& character);
std::string packIndexText();

// PNG bytes with fixed settings, so the same image always gives the same file.
std::string encodePng(const QImage& image);

// Writes every built-in pack below `root` (the "characters" folder): index.json, and for each
// character {id}/character.json, {id}/thumbnail.png and every frame; then icons/ and sounds/.
Status writeBuiltInPack(const std::filesystem::path& root);

// Writes contact sheets of every character's animations and frames, labelled, into `folder`.
Status writeContactSheets(const std::filesystem::path& folder);

} // namespace tiko::artgen
