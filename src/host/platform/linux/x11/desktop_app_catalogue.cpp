#include "desktop_app_catalogue.h"

#include "base/unicode/unicode_text.h"
#include "desktop_app_identity.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace tiko::platform::x11 {

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kMaxEntryBytes = 256 * 1024;

// An unset variable and an empty one both use the fallback. Empty items are dropped, so "/a::/b"
// gives two folders.
std::vector<std::string> splitList(const char* value, const char* fallback) {
    const std::string text = (value && *value) ? value : fallback;
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ':')) {
        if (!item.empty())
            out.push_back(item);
    }
    return out;
}

// The [Desktop Entry] group as key -> raw value (the unlocalised keys only).
std::map<std::string, std::string> readEntryGroup(const fs::path& file) {
    std::map<std::string, std::string> values;
    std::error_code ec;
    // On failure file_size returns the largest possible value and sets the error code, so an
    // unreadable file gives an empty group, just like one over the cap.
    if (fs::file_size(file, ec) > kMaxEntryBytes || ec)
        return values;
    std::ifstream in(file);
    std::string line;
    bool inGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inGroup)
            continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = line.substr(0, eq);
        while (!key.empty() && key.back() == ' ')
            key.pop_back();
        std::string value = line.substr(eq + 1);
        // A value of nothing but spaces finds no position, and the erase then clears it entirely.
        value.erase(0, value.find_first_not_of(' '));
        values.emplace(key, value); // the first occurrence of a key counts
    }
    return values;
}

// One pass from left to right, so an escaped backslash cannot join the next letter: two
// backslashes and an "n" give a backslash and an "n", not a newline. A lone backslash at the end
// is kept.
std::string unescapeString(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out.push_back(value[i]);
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's':
            out.push_back(' ');
            break;
        case 'n':
            out.push_back('\n');
            break;
        case 't':
            out.push_back('\t');
            break;
        case 'r':
            out.push_back('\r');
            break;
        case '\\':
            out.push_back('\\');
            break;
        default: // not a string escape: kept for the Exec quoting rules
            out.push_back('\\');
            out.push_back(next);
            break;
        }
    }
    return out;
}

// Only the exact text "true" counts; a missing key is false.
bool isTrue(const std::map<std::string, std::string>& group, const std::string& key) {
    const auto it = group.find(key);
    return it != group.end() && it->second == "true";
}

// The program an Exec line starts, skipping an "env" prefix with its assignments and options.
std::optional<std::string> programOf(const std::vector<std::string>& args) {
    std::size_t i = 0;
    // For example, "/usr/bin/env LANG=C game --full" yields "game", and "env" with nothing to
    // start yields no program.
    if (!args.empty() && fs::path(args[0]).filename() == "env") {
        i = 1;
        while (i < args.size() && (args[i].find('=') != std::string::npos ||
                                   (!args[i].empty() && args[i][0] == '-'))) {
            ++i;
        }
    }
    if (i >= args.size())
        return std::nullopt;
    return args[i];
}

} // namespace

std::vector<fs::path> defaultApplicationFolders() {
    std::vector<fs::path> folders;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A set XDG_DATA_HOME replaces the folder under HOME. With neither variable set, only the
    // system folders are searched.
    if (dataHome && *dataHome) {
        folders.push_back(fs::path(dataHome) / "applications");
    } else if (home && *home) {
        folders.push_back(fs::path(home) / ".local/share/applications");
    }
    for (const auto& dir : splitList(std::getenv("XDG_DATA_DIRS"), "/usr/local/share:/usr/share")) {
        folders.push_back(fs::path(dir) / "applications");
    }
    return folders;
}

std::vector<fs::path> defaultSearchPath() {
    std::vector<fs::path> out;
    for (const auto& dir : splitList(std::getenv("PATH"), "/usr/local/bin:/usr/bin:/bin")) {
        out.emplace_back(dir);
    }
    // Games are installed there, and a desktop session does not always have them on $PATH.
    for (const char* games : {"/usr/games", "/usr/local/games"}) {
        // Added at the end so that folders named in $PATH keep precedence, and skipped when
        // already there.
        if (std::find(out.begin(), out.end(), fs::path(games)) == out.end()) {
            out.emplace_back(games);
        }
    }
    return out;
}

DesktopLookup userDesktopLookup() {
    return {defaultApplicationFolders(), defaultSearchPath()};
}

// Works in two layers: the string escapes of the file are undone first, then the Exec quoting is
// read. For example, "/opt/My App/run" in quotes followed by --x=%% %U gives two arguments,
// /opt/My App/run and --x=%.
std::vector<std::string> splitExec(std::string_view raw) {
    const std::string value = unescapeString(raw);
    std::vector<std::string> args;
    std::string current;
    bool inArg = false;
    bool quoted = false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (quoted) {
            // Inside quotes a backslash escapes only these four characters; before any other it is
            // an ordinary character.
            if (c == '\\' && i + 1 < value.size() &&
                std::string_view("\"`$\\").find(value[i + 1]) != std::string_view::npos) {
                current.push_back(value[++i]);
            } else if (c == '"') {
                quoted = false;
            } else if (c == '%' && i + 1 < value.size() && value[i + 1] == '%') {
                // A literal percent sign is doubled inside quotes as well.
                current.push_back(value[++i]);
            } else {
                current.push_back(c);
            }
        } else if (c == '"') {
            quoted = true;
            // Set at the opening quote, so that an empty pair of quotes still yields an empty
            // argument.
            inArg = true;
        } else if (c == ' ' || c == '\t') {
            if (inArg)
                args.push_back(current);
            current.clear();
            inArg = false;
        } else if (c == '%' && i + 1 < value.size()) {
            if (value[i + 1] == '%')
                current.push_back('%');
            ++i; // field codes such as %f, %U, %i are dropped
            // The index is now on the second character. A doubled percent sign starts an argument,
            // but a field code standing alone does not, so no empty argument is left in its place.
            inArg = inArg || value[i] == '%';
        } else {
            current.push_back(c);
            inArg = true;
        }
    }
    // The last argument has no space after it to end it. Text after an unclosed quote is kept here
    // too.
    if (inArg)
        args.push_back(current);
    return args;
}

std::vector<DesktopApp> readDesktopEntries(const DesktopLookup& lookup, FolderStamps* listed) {
    std::vector<DesktopApp> apps;
    std::set<std::string> seenFileIds; // an earlier folder overrides a later one
    for (const auto& folder : lookup.applicationFolders) {
        // Recorded before the iterator is tried, so a folder that does not exist is recorded as
        // well.
        if (listed)
            listed->add(folder);
        std::error_code ec;
        fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied,
                                            ec);
        std::vector<fs::path> files;
        // An error ends the walk of this folder only; the files found so far are still used.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            std::error_code typeError;
            // The iterator does not descend into symbolic links to folders by default, so these
            // are not listed and must not be recorded.
            if (listed && !it->is_symlink(typeError) && it->is_directory(typeError))
                listed->add(it->path()); // the iterator lists it on the next step
            if (it->path().extension() == ".desktop")
                files.push_back(it->path());
        }
        // Directory order is unspecified. Sorting makes the result repeatable and settles which
        // file wins when two in one folder share an id, as "a/b.desktop" and "a-b.desktop" do.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            std::string fileId = file.lexically_relative(folder).generic_string();
            std::replace(fileId.begin(), fileId.end(), '/', '-');
            // The id is claimed before the file is parsed. A user's entry with Hidden=true
            // therefore also hides the system entry of the same id, although it adds no
            // application itself.
            if (!seenFileIds.insert(fileId).second)
                continue;

            const auto group = readEntryGroup(file);
            const auto type = group.find("Type");
            const auto name = group.find("Name");
            const auto exec = group.find("Exec");
            // These are compared as raw values, without unescaping.
            if (type == group.end() || type->second != "Application" || name == group.end() ||
                exec == group.end() || isTrue(group, "Hidden") || isTrue(group, "NoDisplay")) {
                continue;
            }
            DesktopApp app;
            app.displayName = text::trimWhiteSpace(unescapeString(name->second));
            if (app.displayName.empty())
                continue;
            const auto program = programOf(splitExec(exec->second));
            if (!program)
                continue;
            // The file id is passed along with the program; when no id results, the entry is left
            // out.
            auto id = desktopAppId(*program, fileId, lookup.searchPath);
            if (!id)
                continue;
            app.id = std::move(*id);
            // The extension filter guarantees the suffix, so the subtraction cannot wrap. A file
            // named just ".desktop" has no extension and never gets here.
            app.desktopName = fileId.substr(0, fileId.size() - std::string_view(".desktop").size());
            if (const auto wmClass = group.find("StartupWMClass"); wmClass != group.end())
                app.startupWmClass = text::trimWhiteSpace(unescapeString(wmClass->second));
            apps.push_back(std::move(app));
        }
    }
    return apps;
}

std::vector<activity::InstalledApp> readDesktopApplications(const DesktopLookup& lookup) {
    std::vector<activity::InstalledApp> candidates;
    // Candidates stay in lookup order, so where several entries share an id, the one from the most
    // important folder comes first.
    for (const auto& app : readDesktopEntries(lookup)) {
        candidates.push_back(activity::makeInstalledApp(app.id, app.displayName));
    }
    return activity::finishCatalogue(std::move(candidates));
}

// Reads the environment and scans the folders anew on each call, so a newly installed program
// shows up without a restart, at the cost of a full scan.
nlohmann::ordered_json get_activity_apps() {
    return activity::toJson(readDesktopApplications(userDesktopLookup()));
}

} // namespace tiko::platform::x11
