#include "desktop_entry_cache.h"

namespace tiko::platform::x11 {

// An application installed or removed adds or removes a name in the entry folders, and usually
// in the search path: package managers, flatpak and snap write by rename, a file manager or cp
// adds a file. Each of these stamps the folder anew, and a stat of a few dozen folders per read
// costs microseconds where reading the entries cost milliseconds. An entry or program rewritten
// in place, a changed permission or a symbolic link retargeted outside these folders goes unseen
// until the next change to them; that is an edit by hand, rare enough to accept.
DesktopEntryCache::Entries DesktopEntryCache::entries(const DesktopLookup& lookup) {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (entries_ && lookup == lookup_ && !stamps_.changed())
        return entries_;
    FolderStamps stamps;
    for (const auto& folder : lookup.searchPath)
        stamps.add(folder);
    entries_ = std::make_shared<const std::vector<DesktopApp>>(readDesktopEntries(lookup, &stamps));
    lookup_ = lookup;
    stamps_ = std::move(stamps);
    return entries_;
}

} // namespace tiko::platform::x11
