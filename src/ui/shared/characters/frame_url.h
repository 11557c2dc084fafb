#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tiko::ui {

// Frames are named by URLs, as a page would load them:
//   built-in pack:  "qrc:/characters/{id}/{path}"  (the pack is compiled into the binary)
//   user files:     "file:{absolute path}?v={modified}"  (the stamp changes with the files)
std::string builtInFrameUrl(std::string_view packId, std::string_view path);
std::string userFileUrl(const std::filesystem::path& file, std::string_view modified);

// The Qt resource path of a built-in URL (":/characters/..."), or empty for another URL.
std::string resourcePathOf(std::string_view url);
// The file of a user URL (stamp removed), or empty for another URL.
std::filesystem::path filePathOf(std::string_view url);

// The folders user frames may be read from ("avatars" and "avatar-poses" of the data folder).
// A file is allowed only when its real path, with every link resolved, lies below one of them.
class AssetScope {
public:
    AssetScope() = default;
    explicit AssetScope(std::vector<std::filesystem::path> roots)
        : roots_(std::move(roots)) {}
    static AssetScope forDataFolder(const std::filesystem::path& dataFolder);

    bool allows(const std::filesystem::path& file) const;

private:
    std::vector<std::filesystem::path> roots_;
};

} // namespace tiko::ui
