#pragma once

#include "avatar_files.h"

#include <string>
#include <string_view>
#include <vector>

namespace tiko::avatars {

// Hidden companions of a folder {name} while it is written, replaced or removed. Listings
// skip every name that begins with ".".
std::string stagingName(std::string_view name); // ".{name}.incoming": the new version
std::string asideName(std::string_view name);   // ".{name}.old": the old one, moved aside
std::string discardName(std::string_view name); // ".{name}.deleted": on its way out

// Brings parent/{name} back to one whole version after a run that stopped half-way: an
// unfinished new version is dropped, an old version moved aside comes back when nothing took
// its place and is dropped when something did, a folder on its way out is removed. Gives
// whether there was anything left over.
bool recoverFolder(AvatarFiles& files, const fs::path& parent, std::string_view name);
// The same for every leftover in parent; gives the names that had leftovers.
std::vector<std::string> recoverFolders(AvatarFiles& files, const fs::path& parent);

// Puts a finished staging folder in place of `target` so that at every moment one whole
// version sits at the target or beside it: the old folder is moved aside, the new one renamed
// in, and the old one removed only at the end.
class FolderInstall {
public:
    FolderInstall(AvatarFiles& files, fs::path staging, fs::path target);

    // Old aside, new in. On failure the old folder is back and the staging folder is left for
    // the caller.
    Status swapIn();
    // After swapIn: the new folder goes, the old one comes back.
    void undo();
    // After swapIn: the old folder goes.
    void finish();

private:
    AvatarFiles& files_;
    fs::path staging_;
    fs::path target_;
    fs::path aside_;
    bool hadOld_ = false;
};

// Takes `target` out of sight with one rename and then removes it; a removal cut short leaves
// only a hidden folder for recovery to finish.
Status removeFolder(AvatarFiles& files, const fs::path& target);

} // namespace tiko::avatars
