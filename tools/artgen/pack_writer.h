#pragma once

#include "base/result.h"
#include "built_in_characters.h"

#include <QImage>
#include <array>
#include <filesystem>
#include <string>

namespace tiko::artgen {

// Renders one 256 × 256 RGBA frame (transparent background).
QImage renderFrame(const CharacterLook& look, const struct Pose& pose);
QImage renderThumbnail(const CharacterLook& look);
// The program's icon: the default character's bust.
QImage renderIcon();

// The sizes of the program's icon in the desktop's icon theme (icons/hicolor/NxN/apps).
inline constexpr std::array<int, 7> kAppIconSizes{16, 32, 48, 64, 128, 256, 512};
// The program's icon for the desktop, drawn at `size` px rather than reduced from a larger one:
// the whole character from 64 px up, closer the smaller it gets, so that at 16 px the face is
// still more than a smudge.
QImage renderAppIcon(int size);
// Where the icon of that size lies below the "characters" folder, as the desktop's icon theme
// names it.
std::filesystem::path appIconFile(int size);

// The exact text of a built-in character's manifest and of the pack index.
std::string manifestText(const BuiltInCharacter& character);
std::string packIndexText();

// PNG bytes with fixed settings, so the same image always gives the same file.
std::string encodePng(const QImage& image);

// Writes every built-in pack below `root` (the "characters" folder): index.json, and for each
// character {id}/character.json, {id}/thumbnail.png and every frame; then icons/ (the tray's and
// the desktop's) and sounds/.
Status writeBuiltInPack(const std::filesystem::path& root);

// Writes contact sheets of every character's animations and frames, labelled, into `folder`.
Status writeContactSheets(const std::filesystem::path& folder);

} // namespace tiko::artgen
