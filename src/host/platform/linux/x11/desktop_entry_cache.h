#pragma once

#include "desktop_app_catalogue.h"
#include "folder_stamps.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tiko::platform::x11 {

// The desktop entries of a lookup (readDesktopEntries), kept between reads and read again only
// when the lookup differs or one of its folders changed. Safe to share between threads.
class DesktopEntryCache {
public:
    using Entries = std::shared_ptr<const std::vector<DesktopApp>>;

    Entries entries(const DesktopLookup& lookup);

private:
    std::mutex mutex_;
    DesktopLookup lookup_;
    FolderStamps stamps_;
    Entries entries_;
};

} // namespace tiko::platform::x11
