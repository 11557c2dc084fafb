#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace tiko::platform::x11 {

// Tells whether folders may list differently than when they were listed: each folder's identity
// and modification time, recorded before the listing.
class FolderStamps {
public:
    // Records `folder` (missing or not) as it is now; call it before listing the folder.
    void add(const std::filesystem::path& folder);
    // Whether a recorded folder was created, removed or replaced, or a name in it was added,
    // removed or renamed since. A file rewritten in place leaves its folder as it was.
    bool changed() const;

private:
    struct Identity {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        long long seconds = 0;
        long long nanoseconds = 0;
        bool operator==(const Identity&) const = default;
    };
    struct Stamp {
        std::filesystem::path folder;
        std::optional<Identity> identity; // nothing: missing
        bool settled = true;
    };
    static Stamp stampOf(const std::filesystem::path& folder);

    std::vector<Stamp> stamps_;
};

} // namespace tiko::platform::x11
