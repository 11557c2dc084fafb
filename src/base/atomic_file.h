#pragma once

#include "result.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace tiko {

// Makes the entries of a folder (a file renamed or linked into it) last through a power cut:
// fsync of the folder on POSIX. Nothing to do on Windows, where the rename itself is written
// through. A file system that cannot flush folders counts as success.
Status syncFolder(const std::filesystem::path& folder);

using FolderSync = std::function<Status(const std::filesystem::path& folder)>;

// Writes the whole file: the bytes go to a temporary file in the same folder, are flushed to
// disk, the temporary file is renamed over the target and the folder is flushed, so readers
// see either the old or the new contents, never a mix, and the new contents survive a power
// cut once this returns. On failure before the rename the old file is untouched and the
// temporary file is gone; a failure to flush the folder is reported although the new contents
// are in place. The folder must exist. On POSIX the new file is open to its owner only (0600).
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same with another way to flush the folder.
Status writeFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                           const FolderSync& flushFolder);

// Reads a whole file. A missing file is an error; callers that treat it as empty check first.
Result<std::string> readWholeFile(const std::filesystem::path& path);

} // namespace tiko
