/*
 * Adds, removes and queries a value under HKEY_CURRENT_USER that starts a program at logon,
 * together with the approval record kept under a second key. Each operation first widens the UTF-8
 * key paths and value name, so invalid text fails before the registry is touched. Enabling writes
 * the command line and then the approval, disabling deletes both in the same order, and the query
 * needs the value to exist and the approval not to say disabled. Nothing is cached, so a change
 * made by another program shows at the next query. A separate function finds the running
 * executable's path.
 */
#include "host/platform/windows/windows_launch_at_login.h"

#include "host/platform/windows/utf8.h"
#include "host/platform/windows/win_error.h"

#include <array>
#include <utility>
#include <windows.h>

namespace tiko::platform::windows {
namespace fs = std::filesystem;
namespace {

// StartupApproved entries are 12 bytes: a state byte, padding, and a FILETIME of when the user
// last disabled the entry. Even states (0x02, 0x06) are enabled, odd ones (0x03, 0x07) disabled.
constexpr std::array<BYTE, 12> kApprovedEnabled{0x02};

// Owns one registry handle and closes it at scope exit, which covers the early returns in
// enable(). Copying is deleted because two owners would close the same handle twice.
class Key {
public:
    Key() = default;
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    ~Key() {
        if (h_ != nullptr) {
            RegCloseKey(h_);
        }
    }
    // For a registry call to store its handle in. Use it once per Key: a second handle would
    // overwrite the first without closing it.
    HKEY* out() { return &h_; }
    HKEY get() const { return h_; }

private:
    HKEY h_ = nullptr;
};

// Registry functions return their error code rather than setting GetLastError(), so the caller has
// to pass it in.
Status failure(const char* what, LSTATUS code) {
    return Status::failure(std::string(what) + ": " + systemErrorText(static_cast<DWORD>(code)));
}

struct WideLocation {
    std::wstring runKey;
    std::wstring approvedKey;
    std::wstring valueName;
};

// One string that is not valid UTF-8 refuses the whole location, so no caller works with a
// half-converted one.
Result<WideLocation> widenLocation(const RunKeyLocation& location) {
    auto run = toUtf16Strict(location.runKey);
    auto approved = toUtf16Strict(location.approvedKey);
    auto name = toUtf16Strict(location.valueName);
    if (!run || !approved || !name) {
        return Result<WideLocation>::failure("The login entry's registry location is not valid "
                                             "UTF-8");
    }
    return WideLocation{std::move(run).value(), std::move(approved).value(),
                        std::move(name).value()};
}

// Removes one value; a missing key or value counts as removed.
LSTATUS deleteValue(const std::wstring& subKey, const std::wstring& name) {
    const LSTATUS rc = RegDeleteKeyValueW(HKEY_CURRENT_USER, subKey.c_str(), name.c_str());
    return rc == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : rc;
}

} // namespace

WindowsLaunchAtLogin::WindowsLaunchAtLogin(fs::path executable, std::vector<std::wstring> arguments,
                                           RunKeyLocation location)
    : executable_(std::move(executable))
    , arguments_(std::move(arguments))
    , location_(std::move(location)) {}

// For C:/Apps/tiko.exe and the arguments --a and --b this gives "C:\Apps\tiko.exe" --a --b;
// without arguments the line ends in the space after the closing quote. Arguments are inserted as
// they are, so one containing spaces must arrive already quoted.
std::wstring WindowsLaunchAtLogin::commandLine() const {
    // make_preferred() changes the path it is called on, hence the temporary copy in this const
    // method.
    std::wstring line = L"\"" + fs::path(executable_).make_preferred().wstring() + L"\" ";
    for (std::size_t i = 0; i < arguments_.size(); ++i) {
        if (i > 0) {
            line += L' ';
        }
        line += arguments_[i];
    }
    return line;
}

Status WindowsLaunchAtLogin::enable() {
    // A relative path would depend on whichever directory is current at logon, not on the one in
    // effect now.
    if (!executable_.is_absolute()) {
        return Status::failure("The program's path is not absolute: " +
                               toUtf8(executable_.wstring()));
    }
    auto where = widenLocation(location_);
    if (!where) {
        return Status::failure(where.error());
    }
    const WideLocation& loc = where.value();

    Key run;
    // Opens the key, or creates it when it is absent, asking only for the right to set values.
    LSTATUS rc = RegCreateKeyExW(HKEY_CURRENT_USER, loc.runKey.c_str(), 0, nullptr, 0,
                                 KEY_SET_VALUE, nullptr, run.out(), nullptr);
    if (rc != ERROR_SUCCESS) {
        return failure("Could not open the Run key", rc);
    }
    const std::wstring data = commandLine();
    // The size is in bytes and includes the terminating null: a command line of 20 characters
    // gives (20 + 1) * 2 = 42.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    rc = RegSetValueExW(run.get(), loc.valueName.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    if (rc != ERROR_SUCCESS) {
        return failure("Could not write the Run value", rc);
    }

    // Only systems with the approval key (Windows 8 and later) consult it; never create it.
    Key approved;
    rc =
        RegOpenKeyExW(HKEY_CURRENT_USER, loc.approvedKey.c_str(), 0, KEY_SET_VALUE, approved.out());
    // The Run value alone is enough here, which matches isEnabled() treating a missing approval
    // record as allowed.
    if (rc == ERROR_FILE_NOT_FOUND) {
        return {};
    }
    // From here on a failure is reported although the Run value has already been written.
    if (rc != ERROR_SUCCESS) {
        return failure("Could not open the StartupApproved key", rc);
    }
    // Replaces any existing record, including one that says disabled, so an explicit enable()
    // overrides an earlier switch-off in Task Manager.
    rc = RegSetValueExW(approved.get(), loc.valueName.c_str(), 0, REG_BINARY,
                        kApprovedEnabled.data(), static_cast<DWORD>(kApprovedEnabled.size()));
    if (rc != ERROR_SUCCESS) {
        return failure("Could not mark the Run value approved", rc);
    }
    return {};
}

Status WindowsLaunchAtLogin::disable() {
    auto where = widenLocation(location_);
    if (!where) {
        return Status::failure(where.error());
    }
    const WideLocation& loc = where.value();
    // A missing value comes back as success, so disable() can be repeated and still clears an
    // approval record whose Run value is already gone.
    LSTATUS rc = deleteValue(loc.runKey, loc.valueName);
    if (rc != ERROR_SUCCESS) {
        return failure("Could not remove the Run value", rc);
    }
    // Without its Run value the approval record is an orphan. Leaving a "disabled" record behind
    // would silently veto a later entry of the same name written by an installer or older build.
    rc = deleteValue(loc.approvedKey, loc.valueName);
    if (rc != ERROR_SUCCESS) {
        return failure("Could not remove the StartupApproved value", rc);
    }
    return {};
}

Result<bool> WindowsLaunchAtLogin::isEnabled() {
    auto where = widenLocation(location_);
    if (!where) {
        return Result<bool>::failure(where.error());
    }
    const WideLocation& loc = where.value();

    // No buffers are passed because only the value's existence matters, and RRF_RT_ANY accepts it
    // whatever its type.
    LSTATUS rc = RegGetValueW(HKEY_CURRENT_USER, loc.runKey.c_str(), loc.valueName.c_str(),
                              RRF_RT_ANY, nullptr, nullptr, nullptr);
    if (rc == ERROR_FILE_NOT_FOUND) {
        return false;
    }
    if (rc != ERROR_SUCCESS) {
        return Result<bool>::failure(failure("Could not read the Run value", rc).error());
    }

    // The first call only measures the record; the second fills a buffer of that size.
    DWORD size = 0;
    rc = RegGetValueW(HKEY_CURRENT_USER, loc.approvedKey.c_str(), loc.valueName.c_str(), RRF_RT_ANY,
                      nullptr, nullptr, &size);
    if (rc == ERROR_FILE_NOT_FOUND) {
        return true;
    }
    std::vector<BYTE> state(size);
    if (rc == ERROR_SUCCESS && size > 0) {
        rc = RegGetValueW(HKEY_CURRENT_USER, loc.approvedKey.c_str(), loc.valueName.c_str(),
                          RRF_RT_ANY, nullptr, state.data(), &size);
    }
    if (rc != ERROR_SUCCESS) {
        return Result<bool>::failure(
            failure("Could not read the StartupApproved value", rc).error());
    }
    // Bit 0 decides: 0x02 & 0x01 is 0, so enabled, while 0x03 & 0x01 is 1, so disabled. The size
    // test comes first because an empty record, which counts as enabled, has no state[0].
    return size == 0 || (state[0] & 0x01) == 0;
}

Result<fs::path> runningExecutablePath() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD len =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (len == 0) {
            return Result<fs::path>::failure("Could not find the program's path: " +
                                             systemErrorText(GetLastError()));
        }
        // A truncated path returns the full buffer size, so only a smaller length proves that it
        // fit. A path of 300 characters returns 260 at first, then 300 once the buffer has doubled
        // to 520.
        if (len < buffer.size()) {
            buffer.resize(len);
            return fs::path(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace tiko::platform::windows
