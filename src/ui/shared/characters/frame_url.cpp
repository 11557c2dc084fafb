/*
 * Builds frame URLs and takes them apart again, and decides which files on disk may be read. An
 * address with another prefix gives an empty result, which lets a caller try resourcePathOf first
 * and filePathOf next.
 */
#include "ui/shared/characters/frame_url.h"

namespace tiko::ui {
namespace fs = std::filesystem;

namespace {
constexpr std::string_view kQrc = "qrc:";
constexpr std::string_view kFile = "file:";
} // namespace

std::string builtInFrameUrl(std::string_view packId, std::string_view path) {
    return std::string(kQrc) + "/characters/" + std::string(packId) + "/" + std::string(path);
}

std::string userFileUrl(const fs::path& file, std::string_view modified) {
    return std::string(kFile) + file.generic_string() + "?v=" + std::string(modified);
}

std::string resourcePathOf(std::string_view url) {
    if (url.substr(0, kQrc.size()) != kQrc) {
        return {};
    }
    return ":" + std::string(url.substr(kQrc.size()));
}

fs::path filePathOf(std::string_view url) {
    if (url.substr(0, kFile.size()) != kFile) {
        return {};
    }
    std::string_view rest = url.substr(kFile.size());
    // Searches from the end, so only the last stamp is cut: "file:/a?v=1/b.png?v=7" gives
    // "/a?v=1/b.png".
    const std::size_t stamp = rest.rfind("?v=");
    if (stamp != std::string_view::npos) {
        rest = rest.substr(0, stamp);
    }
    return fs::path(std::string(rest));
}

AssetScope AssetScope::forDataFolder(const fs::path& dataFolder) {
    return AssetScope({dataFolder / "avatars", dataFolder / "avatar-poses"});
}

bool AssetScope::allows(const fs::path& file) const {
    if (file.empty() || !file.is_absolute()) {
        return false;
    }
    std::error_code ec;
    // The file must exist, so that every link on its way is resolved.
    const fs::path real = fs::canonical(file, ec);
    if (ec) {
        return false;
    }
    for (const fs::path& root : roots_) {
        const fs::path realRoot = fs::canonical(root, ec);
        // A root that cannot be resolved, such as a folder not created yet, is skipped and the
        // others still count.
        if (ec) {
            continue;
        }
        auto r = realRoot.begin();
        auto f = real.begin();
        // Compares whole path components, not characters, so "/data/avatars2/x.png" does not pass
        // for the root "/data/avatars".
        for (; r != realRoot.end() && f != real.end() && *r == *f; ++r, ++f) {
        }
        // The root must be used up with something left of the file, so the root folder itself is
        // refused.
        if (r == realRoot.end() && f != real.end()) {
            return true;
        }
    }
    return false;
}

} // namespace tiko::ui
