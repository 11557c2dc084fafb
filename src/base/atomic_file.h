#pragma once

#include "result.h"

#include <filesystem>
#include <string_view>

namespace tiko {

// Writes the whole file: the bytes go to a temporary file in the same folder, are flushed to
// disk, and the temporary file is renamed over the target, so readers see either the old or
// the new contents, never a mix. The folder must exist.
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Reads a whole file. A missing file is an error; callers that treat it as empty check first.
Result<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace tiko
