#include "foreground_window.h"

#include "base/unicode/unicode_text.h"

#include <array>
#include <utility>

namespace tiko::activity {

std::optional<std::string> lastPathComponent(std::string_view path) {
    std::optional<std::string> last;
    std::size_t start = 0;
    // Keeps the last part that is neither empty nor ".", so trailing and doubled separators do no
    // harm: "/opt/app//./" gives "app". The step past `end` also finishes the loop, as `start`
    // then exceeds the size.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            last = std::string(part);
        }
        start = end + 1;
    }
    if (!last || *last == ".." || text::endsWith(*last, ":")) {
        return std::nullopt; // a root, a drive or a parent reference names no file
    }
    return last;
}

std::string applicationDisplayName(std::string_view executableName) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kKnown = {{
        {"windowsterminal.exe", "Windows Terminal"},
        {"msedge.exe", "Microsoft Edge"},
        {"chrome.exe", "Google Chrome"},
        {"code.exe", "VS Code"},
    }};
    const std::string lower = text::toLower(executableName);
    for (const auto& [name, display] : kKnown) {
        if (lower == name) {
            return std::string(display);
        }
    }
    // Only the last extension goes, so "my.tool.exe" becomes "my.tool". A dot in first place is
    // not taken for an extension, which keeps ".tool" whole.
    const auto dot = executableName.rfind('.');
    const std::string_view stem = (dot == std::string_view::npos || dot == 0)
                                      ? executableName
                                      : executableName.substr(0, dot);
    return std::string(stem.empty() ? executableName : stem);
}

std::optional<ForegroundWindow> makeForegroundWindow(std::string_view imagePath,
                                                     std::optional<std::string_view> rawTitle,
                                                     bool ownProcess) {
    if (imagePath.empty()) {
        return std::nullopt;
    }
    // A Linux file name is bytes, but the record leaves the host as JSON text (the page, the
    // provider's prompt): a name that is not UTF-8 keeps replacement characters instead.
    auto executable = lastPathComponent(text::validUtf8(imagePath));
    if (!executable) {
        return std::nullopt;
    }
    ForegroundWindow window;
    window.imagePath = text::toLower(imagePath);
    window.appId = window.imagePath;
    // Must come before the next line, which moves the file name away.
    window.displayName = applicationDisplayName(*executable);
    window.executableName = std::move(*executable);
    if (rawTitle) {
        std::string title = text::trimWhiteSpace(*rawTitle);
        // A title of nothing but white space counts as no title, so a title that is present is
        // never empty.
        if (!title.empty()) {
            window.title = std::move(title);
        }
    }
    window.ownProcess = ownProcess;
    return window;
}

} // namespace tiko::activity
