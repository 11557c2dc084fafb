/*
 * Fetches the system's text for an error code, trims its end and converts it to UTF-8, or falls
 * back to the code in hexadecimal.
 */
#include "host/platform/windows/win_error.h"

#include <cstdio>
#include <windows.h>

namespace tiko::platform::windows {

std::string systemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the API stores a pointer through this argument, hence the cast of its
    // address. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are supplied
    // for them.
    const DWORD len = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
    std::wstring text;
    if (len > 0 && buffer != nullptr) {
        text.assign(buffer, len);
    }
    // The buffer is still null when no message was found; LocalFree accepts that.
    LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        char fallback[40];
        // Code 5 would read "Windows error 0x00000005".
        std::snprintf(fallback, sizeof fallback, "Windows error 0x%08lX", code);
        return fallback;
    }
    // Converted here rather than through utf8.h, which reports its own failures through this.
    const int outLen = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(outLen > 0 ? outLen : 0), '\0');
    if (outLen > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                            outLen, nullptr, nullptr);
    }
    return out;
}

} // namespace tiko::platform::windows
