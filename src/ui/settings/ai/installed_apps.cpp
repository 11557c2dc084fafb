#include "installed_apps.h"

#include "base/unicode/unicode_text.h"
#include "ui/shared/settings/js_values.h"

namespace tiko::ui::settings_ai {

namespace {

// The pieces are views into the given path and must not outlive it. Empty pieces are skipped, so
// doubled, leading or trailing slashes leave no trace.
std::vector<std::string_view> pathPieces(std::string_view path) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || path[i] == '\\') {
            if (i > start) {
                pieces.push_back(path.substr(start, i - start));
            }
            start = i + 1;
        }
    }
    return pieces;
}

bool isDrive(std::string_view piece) {
    const auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    return piece.size() == 2 && letter(piece[0]) && piece[1] == ':';
}

std::string textAt(const nlohmann::ordered_json& entry, const char* key) {
    // A missing key or a value that is not text gives an empty string, so a program without a name
    // is still listed.
    const auto it = entry.find(key);
    return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

std::vector<InstalledApp> readCatalogue(const nlohmann::ordered_json& answer) {
    std::vector<InstalledApp> apps;
    if (!answer.is_array()) {
        return apps;
    }
    for (const auto& entry : answer) {
        // The order of the checks matters: contains comes before the indexing, because operator[]
        // on a const object requires the key to exist.
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) {
            continue;
        }
        apps.push_back({entry["id"].get<std::string>(), textAt(entry, "displayName"),
                        textAt(entry, "executableName")});
    }
    return apps;
}

// Returns a pointer into the vector, valid only until the vector is changed or destroyed, or null
// when no id is equal.
const InstalledApp* findApp(const std::vector<InstalledApp>& apps, std::string_view id) {
    for (const auto& app : apps) {
        if (app.id == id) {
            return &app;
        }
    }
    return nullptr;
}

std::string shortAppPath(std::string_view id) {
    auto pieces = pathPieces(id);
    std::string out;
    if (!pieces.empty() && isDrive(pieces.front())) {
        out = std::string(pieces.front()) + "\\";
        pieces.erase(pieces.begin());
    }
    // What is left at the end is the file name, which does not belong to the folders.
    if (!pieces.empty()) {
        pieces.pop_back();
    }
    // Starts at the fourth folder from the end. "c:\a\b\c\d\e\app.exe" leaves five folders, so
    // first is 1 and the result is "c:\…\b\c\d\e". The "…" is written even when nothing was cut:
    // "c:\app.exe" gives "c:\…".
    const std::size_t first = pieces.size() > 4 ? pieces.size() - 4 : 0;
    out += "…";
    for (std::size_t i = first; i < pieces.size(); ++i) {
        out += "\\";
        out += pieces[i];
    }
    return out;
}

std::string lastPathPiece(std::string_view id) {
    const auto pieces = pathPieces(id);
    // An id that is empty or made only of slashes has no pieces and is returned unchanged.
    return pieces.empty() ? std::string(id) : std::string(pieces.back());
}

std::string appEntryLabel(const InstalledApp& app) {
    return app.displayName + " (" + app.executableName + ") — " + shortAppPath(app.id);
}

bool matchesFilter(const InstalledApp& app, std::string_view filter) {
    const std::string haystack =
        text::asciiLower(app.displayName + " " + app.executableName + " " + app.id);
    return haystack.find(text::asciiLower(filter)) != std::string::npos;
}

} // namespace tiko::ui::settings_ai
