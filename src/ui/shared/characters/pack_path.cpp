/*
 * Checks path text taken from outside before it is used as a name inside a pack. It works on the
 * characters alone and never looks at the disk, so a path that passes may still name nothing.
 */
#include "ui/shared/characters/pack_path.h"

namespace tiko::ui {
namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

} // namespace

std::optional<std::string> toPackPath(std::string_view raw) {
    while (!raw.empty() && isSpace(raw.front())) {
        raw.remove_prefix(1);
    }
    while (!raw.empty() && isSpace(raw.back())) {
        raw.remove_suffix(1);
    }
    if (raw.empty() || raw.size() > 255 || raw.front() == '/') {
        return std::nullopt;
    }
    for (char c : raw) {
        if (c == '\\' || c == ':' || c == '\0') {
            return std::nullopt;
        }
    }
    std::size_t start = 0;
    // Runs while start equals the size as well, so that "a/" yields an empty last segment and is
    // refused. After the final segment start is size + 1, which ends the loop.
    while (start <= raw.size()) {
        const std::size_t end = std::min(raw.find('/', start), raw.size());
        const std::string_view segment = raw.substr(start, end - start);
        if (segment.empty() || segment == "." || segment == "..") {
            return std::nullopt;
        }
        start = end + 1;
    }
    return std::string(raw);
}

std::string lastSegment(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

} // namespace tiko::ui
