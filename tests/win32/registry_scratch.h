/*
 * Registry helpers for tests, all working below HKEY_CURRENT_USER. An object owns one key named
 * after its test and deletes the whole tree when it is created and destroyed; sub() gives paths
 * below it. The static functions take any path under the hive, so tests can also look at real keys
 * with them. They report failure as false or an empty optional, leaving the caller to assert.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>
#include <windows.h>

// A throw-away key under HKEY_CURRENT_USER, removed before and after each test so that a failed
// run leaves nothing behind for the next one.
class RegistryScratch {
public:
    explicit RegistryScratch(const std::string& name)
        : path_("Software\\Tiko Mer Tests\\" + name)
        , wpath_(path_.begin(), path_.end()) {
        RegDeleteTreeW(HKEY_CURRENT_USER, wpath_.c_str());
    }
    ~RegistryScratch() { RegDeleteTreeW(HKEY_CURRENT_USER, wpath_.c_str()); }
    // A copy would delete the tree in its destructor while the first object still uses it.
    RegistryScratch(const RegistryScratch&) = delete;
    RegistryScratch& operator=(const RegistryScratch&) = delete;

    // Key path (ASCII) below the scratch key, for RunKeyLocation.
    std::string sub(const std::string& relative) const { return path_ + "\\" + relative; }

    // Widens byte by byte, which is right for ASCII only: a two-byte UTF-8 letter would become two
    // wrong characters.
    static std::wstring wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

    // Opens the key if it is already there and creates missing parents on the way, so callers need
    // not build the path step by step.
    static bool createKey(const std::string& path, DWORD options = REG_OPTION_NON_VOLATILE) {
        HKEY key = nullptr;
        const LSTATUS rc = RegCreateKeyExW(HKEY_CURRENT_USER, wide(path).c_str(), 0, nullptr,
                                           options, KEY_ALL_ACCESS, nullptr, &key, nullptr);
        if (rc == ERROR_SUCCESS) {
            RegCloseKey(key);
        }
        return rc == ERROR_SUCCESS;
    }

    static bool keyExists(const std::string& path) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, wide(path).c_str(), 0, KEY_READ, &key) !=
            ERROR_SUCCESS) {
            return false;
        }
        RegCloseKey(key);
        return true;
    }

    // The size is in bytes and includes the terminating null: "abc" is stored as (3 + 1) * 2 = 8
    // bytes. A missing key is created first.
    static bool setString(const std::string& path, const std::string& name,
                          const std::wstring& data) {
        return createKey(path) &&
               RegSetKeyValueW(
                   HKEY_CURRENT_USER, wide(path).c_str(), wide(name).c_str(), REG_SZ, data.c_str(),
                   static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    static bool setBinary(const std::string& path, const std::string& name,
                          const std::vector<BYTE>& data) {
        return createKey(path) && RegSetKeyValueW(HKEY_CURRENT_USER, wide(path).c_str(),
                                                  wide(name).c_str(), REG_BINARY, data.data(),
                                                  static_cast<DWORD>(data.size())) == ERROR_SUCCESS;
    }

    // The value's type and bytes, or nothing when the key or value is missing.
    struct Value {
        DWORD type = 0;
        std::vector<BYTE> bytes;
    };
    // Asks for the size first and then fetches the data. RRF_NOEXPAND returns a REG_EXPAND_SZ as
    // stored, with its variables unexpanded. A value that grows between the two calls makes the
    // second one fail and reads as missing.
    static std::optional<Value> read(const std::string& path, const std::string& name) {
        const std::wstring key = wide(path);
        const std::wstring value = wide(name);
        DWORD size = 0;
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                         nullptr, nullptr, &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        Value out;
        out.bytes.resize(size);
        if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                         &out.type, out.bytes.data(), &size) != ERROR_SUCCESS) {
            return std::nullopt;
        }
        // The second call sets size to the bytes it really copied, which can be fewer than the
        // first call announced.
        out.bytes.resize(size);
        return out;
    }

    // A REG_SZ value as text without its terminating null.
    static std::optional<std::wstring> readString(const std::string& path,
                                                  const std::string& name) {
        auto v = read(path, name);
        if (!v || v->type != REG_SZ) {
            return std::nullopt;
        }
        std::wstring text(reinterpret_cast<const wchar_t*>(v->bytes.data()),
                          v->bytes.size() / sizeof(wchar_t));
        // Removes every null at the end, so a value stored with none, one or several gives the
        // same text.
        while (!text.empty() && text.back() == L'\0') {
            text.pop_back();
        }
        return text;
    }

private:
    // Must stay declared before wpath_, which is initialised from it.
    std::string path_;
    std::wstring wpath_;
};
