#include "folder_stamps.h"

#include <algorithm>
#include <ctime>
#include <sys/stat.h>

namespace tiko::platform::x11 {

namespace {

// The file system stamps a folder from a coarse clock, so a second change within the same tick
// can leave the time a stamp recorded. A folder changed that recently is listed again next time.
constexpr long long kSettleSeconds = 2;

} // namespace

FolderStamps::Stamp FolderStamps::stampOf(const std::filesystem::path& folder) {
    Stamp stamp{folder, std::nullopt, true};
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return stamp;
    stamp.identity = Identity{st.st_dev, st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    stamp.settled = now.tv_sec - st.st_mtim.tv_sec >= kSettleSeconds;
    return stamp;
}

void FolderStamps::add(const std::filesystem::path& folder) {
    stamps_.push_back(stampOf(folder));
}

bool FolderStamps::changed() const {
    return std::any_of(stamps_.begin(), stamps_.end(), [](const Stamp& recorded) {
        return !recorded.settled || stampOf(recorded.folder).identity != recorded.identity;
    });
}

} // namespace tiko::platform::x11
