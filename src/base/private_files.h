#pragma once

#include "result.h"

#include <cstdio>
#include <filesystem>

namespace tiko {

// What the program keeps for its user (settings, reminders, logs, usage counts, avatars) is
// nobody else's business on a shared machine, so on POSIX its folders are 0700 and its files
// 0600 whatever the umask. On Windows the per-user folders are closed to others by their ACLs
// and these only create, open or do nothing.

// Creates `folder` and any missing parent, each new one open to its owner only (the XDG rule
// for the folders a program makes). Folders that exist keep their mode: a parent such as
// ~/.config belongs to the desktop as much as to us.
Status createPrivateFolders(const std::filesystem::path& folder);

// Closes an existing file or folder to everyone but its owner; the owner's bits stay. A missing
// path is success. A symbolic link is left alone: changing it would change what it points to.
Status makePrivate(const std::filesystem::path& path);

// The same for a folder and everything inside it, without following links: what an older
// version wrote under the default umask (755 and 644) is tightened at start. Goes on past a
// failure and reports the first.
Status makeTreePrivate(const std::filesystem::path& root);

// Opens a file for appending, creating it open to its owner only and closing an existing one to
// others. Null with errno set when it cannot be opened.
std::FILE* openPrivateForAppend(const std::filesystem::path& file);

// Creates an empty file open to its owner only when it is missing, and closes an existing one
// to others without opening it: for files another library creates with its own mode and may
// hold locks on (SQLite's database). Does nothing on Windows.
Status preparePrivateFile(const std::filesystem::path& file);

} // namespace tiko
