#pragma once

#include <string>
#include <string_view>

namespace tiko::ui::sheets {

// The prompt the user takes, with a photo of a person, to an outside image model to get an
// avatar sheet back: 8 × 4 cells in the rows of avatarSheetRows(). Name and notes are optional
// (trimmed; blank means none).
std::string buildPhotoPrompt(std::string_view name, std::string_view notes);

} // namespace tiko::ui::sheets
