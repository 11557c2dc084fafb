#include "win_installed_apps.h"

#include "base/unicode/unicode_text.h"
#include "host/platform/windows/utf8.h"
#include "host/platform/windows/win_foreground_probe.h"

#include <cstdio>
#include <optional>
#include <winver.h>

namespace tiko::platform::windows {

namespace {

// Registry key names have at most 255 characters, so no name is too long for this buffer.
constexpr DWORD kSubkeyNameUnits = 32768;
constexpr DWORD kMinValueBytes = 2;
// At most 32768 UTF-16 units; this and the next limit bound what one value or file can make the
// code allocate.
constexpr DWORD kMaxValueBytes = 65536;
constexpr DWORD kMaxVersionInfoBytes = 1024 * 1024;

// Owns one registry handle and closes it when it goes out of scope. Copying is disabled because
// two owners would close the same handle twice. Call open() once per object, as it stores the new
// handle over the old one.
class Key {
public:
    Key() = default;
    ~Key() {
        if (key_)
            RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    bool open(HKEY parent, const std::wstring& path, REGSAM access) {
        return RegOpenKeyExW(parent, path.c_str(), 0, access, &key_) == ERROR_SUCCESS;
    }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Both calls count the terminating NUL: a result of C:\Apps gives 8 and is cut to 7. When
// measuring fails the text is returned unexpanded; when the variables grow between the calls there
// is no result.
std::optional<std::wstring> expand(const std::wstring& text) {
    const DWORD needed = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (needed == 0) {
        return text;
    }
    std::wstring out(needed, L'\0');
    const DWORD written = ExpandEnvironmentStringsW(text.c_str(), out.data(), needed);
    if (written == 0 || written > needed) {
        return std::nullopt;
    }
    out.resize(written - 1);
    return out;
}

// A REG_SZ or REG_EXPAND_SZ value of an acceptable size, up to its first NUL, expanded.
std::optional<std::wstring> readString(HKEY key, const wchar_t* name) {
    DWORD type = 0;
    DWORD size = 0;
    // This first query fetches only type and size, so an unsuitable value is refused before memory
    // is set aside. An odd size cannot be UTF-16 text.
    if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ) || size < kMinValueBytes ||
        size > kMaxValueBytes || size % 2 != 0) {
        return std::nullopt;
    }
    std::wstring buffer(size / 2, L'\0');
    // The value may change between the two queries. size still holds the buffer's capacity, so a
    // larger value makes the call fail, and the type is checked again.
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()),
                         &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ)) {
        return std::nullopt;
    }
    // size now holds the bytes actually read, which may be fewer than were measured.
    buffer.resize(size / 2);
    // The registry does not guarantee a terminator, so the text may end with one NUL, several or
    // none.
    if (const auto nul = buffer.find(L'\0'); nul != std::wstring::npos) {
        buffer.resize(nul);
    }
    return type == REG_EXPAND_SZ ? expand(buffer) : buffer;
}

bool isNetworkPath(const std::wstring& path) {
    return path.size() >= 2 && (path[0] == L'\\' || path[0] == L'/') &&
           (path[1] == L'\\' || path[1] == L'/');
}

bool isExistingFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Goes through UTF-8 because the trimming helper works on it; unpaired surrogates come out as
// U+FFFD.
std::wstring trimmed(const std::wstring& text) {
    return toUtf16(text::trimWhiteSpace(toUtf8(text)));
}

std::optional<std::string> versionString(const std::vector<BYTE>& info, WORD language,
                                         WORD codePage, const char* field) {
    wchar_t query[128];
    // Language 0x0409 and code page 0x04b0 give \StringFileInfo\040904b0\ProductName. The digits
    // must be padded to four each to match the block's name.
    std::swprintf(query, 128, L"\\StringFileInfo\\%04x%04x\\%hs", language, codePage, field);
    void* value = nullptr;
    UINT units = 0;
    if (!VerQueryValueW(info.data(), query, &value, &units) || value == nullptr || units == 0) {
        return std::nullopt;
    }
    // value points into info, so the text is copied out.
    std::wstring text(static_cast<const wchar_t*>(value), units);
    if (const auto nul = text.find(L'\0'); nul != std::wstring::npos) {
        text.resize(nul);
    }
    return toUtf8(text);
}

// Whether the file's version information names the same program as the display name.
bool versionInfoMatches(const std::wstring& path, const std::string& displayName) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    if (size == 0 || size > kMaxVersionInfoBytes) {
        return false;
    }
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, info.data())) {
        return false;
    }
    void* table = nullptr;
    UINT bytes = 0;
    if (!VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", &table, &bytes) ||
        table == nullptr || bytes < 4) {
        return false;
    }
    const std::string wanted = activity::canonical_app_name(displayName);
    // Without this check an empty name would match any version field that also reduces to nothing.
    if (wanted.empty()) {
        return false;
    }
    const auto* pairs = static_cast<const WORD*>(table);
    // The table is a run of language and code page pairs, two WORDs each. Eight bytes make four
    // WORDs, so i takes 0 and 2; testing i + 1 leaves out an incomplete last pair.
    for (UINT i = 0; i + 1 < bytes / 2; i += 2) {
        // One matching field in one language is enough.
        for (const char* field : {"FileDescription", "ProductName"}) {
            const auto name = versionString(info, pairs[i], pairs[i + 1], field);
            if (name && activity::canonical_app_name(*name) == wanted) {
                return true;
            }
        }
    }
    return false;
}

std::optional<activity::InstalledApp> readEntry(HKEY uninstall, const std::wstring& subkeyName) {
    Key entry;
    if (!entry.open(uninstall, subkeyName, KEY_READ)) {
        return std::nullopt;
    }
    const auto displayName = readString(entry.get(), L"DisplayName");
    if (!displayName)
        return std::nullopt;
    const std::string name = text::trimWhiteSpace(toUtf8(*displayName));
    if (name.empty())
        return std::nullopt;
    const auto icon = readString(entry.get(), L"DisplayIcon");
    if (!icon)
        return std::nullopt;
    const auto path = executableFromDisplayIcon(trimmed(*icon));
    // The length check keeps size() - 4 below from wrapping. The network check has to come before
    // the file is looked up, so that no share is contacted.
    if (!path || path->size() < 4 || isNetworkPath(*path))
        return std::nullopt;
    if (text::asciiLower(toUtf8(path->substr(path->size() - 4))) != ".exe")
        return std::nullopt;
    if (!isExistingFile(*path))
        return std::nullopt;

    const std::wstring longPath = longPathOf(*path);
    activity::InstalledApp app = activity::makeInstalledApp(toUtf8(longPath), name);
    const std::string& exe = app.executableName;
    // The name is tested without its extension, so setup.exe is checked as setup.
    const auto dot = exe.rfind('.');
    if (activity::isAuxiliaryExecutable(dot == std::string::npos ? exe : exe.substr(0, dot))) {
        return std::nullopt;
    }
    // Comes last because it has to open and read the program file, which costs the most.
    if (!versionInfoMatches(longPath, name)) {
        return std::nullopt;
    }
    return app;
}

} // namespace

// Accepts a quoted path or a bare one, each with an optional icon index: "C:\A\a.exe",0 and
// C:\A\a.exe,0 both give C:\A\a.exe. An opening quote without a closing one gives nothing. With no
// comma, find returns npos and substr takes the whole text.
std::optional<std::wstring> executableFromDisplayIcon(const std::wstring& displayIcon) {
    if (!displayIcon.empty() && displayIcon[0] == L'"') {
        const auto close = displayIcon.find(L'"', 1);
        if (close == std::wstring::npos)
            return std::nullopt;
        return displayIcon.substr(1, close - 1);
    }
    return trimmed(displayIcon.substr(0, displayIcon.find(L',')));
}

// On 64-bit Windows, 32-bit and 64-bit installers may register in separate registry views, so both
// are read for the user and for the machine. One program can therefore appear among the candidates
// more than once.
std::vector<UninstallLocation> defaultUninstallLocations() {
    const std::wstring path = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    return {{HKEY_CURRENT_USER, KEY_WOW64_64KEY, path},
            {HKEY_CURRENT_USER, KEY_WOW64_32KEY, path},
            {HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, path},
            {HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, path}};
}

std::vector<activity::InstalledApp>
readInstalledApplications(const std::vector<UninstallLocation>& locations) {
    std::vector<activity::InstalledApp> candidates;
    for (const auto& location : locations) {
        Key uninstall;
        // The view flag has to go into the access mask, or the view would follow the bitness of
        // this process. A location that cannot be opened is skipped.
        if (!uninstall.open(location.hive, location.keyPath, KEY_READ | location.view)) {
            continue;
        }
        std::wstring name(kSubkeyNameUnits, L'\0');
        for (DWORD index = 0;; ++index) {
            // The call replaces this with the name's length, so it is reset each round; otherwise
            // a short name would leave too little capacity for the next.
            DWORD units = kSubkeyNameUnits;
            // Any error ends this location, not only the end of the list; candidates found so far
            // are kept.
            if (RegEnumKeyExW(uninstall.get(), index, name.data(), &units, nullptr, nullptr,
                              nullptr, nullptr) != ERROR_SUCCESS) {
                break;
            }
            // Round-trip through UTF-8 so that unpaired surrogates become U+FFFD.
            if (auto app = readEntry(uninstall.get(), toUtf16(toUtf8(name.substr(0, units))))) {
                candidates.push_back(std::move(*app));
            }
        }
    }
    return activity::finishCatalogue(std::move(candidates));
}

// Reads the registry and the program files again on each call.
nlohmann::ordered_json get_activity_apps() {
    return activity::toJson(readInstalledApplications(defaultUninstallLocations()));
}

} // namespace tiko::platform::windows
