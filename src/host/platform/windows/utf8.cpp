/*
 * Converts between UTF-8 and UTF-16 with one helper per direction, whose flags decide whether
 * invalid input is replaced or rejected. Each helper calls the API twice, first to measure and
 * then to fill a string of that size. The lenient functions turn a failure into an empty string,
 * while the strict ones pass the error on.
 */
#include "host/platform/windows/utf8.h"

#include "host/platform/windows/win_error.h"

#include <climits>
#include <windows.h>

namespace tiko::platform::windows {
namespace {

// The API counts in int; longer inputs are converted in one call anyway on any real system, so
// anything past INT_MAX is reported as an error rather than split.
bool fitsInt(std::size_t n) {
    return n <= static_cast<std::size_t>(INT_MAX);
}

Result<std::wstring> widen(std::string_view utf8, DWORD flags) {
    // The API treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) {
        return std::wstring();
    }
    if (!fitsInt(utf8.size())) {
        return Result<std::wstring>::failure("text too long to convert");
    }
    const int inLen = static_cast<int>(utf8.size());
    // Passing the length means the view needs no terminating NUL, and the count returned includes
    // none. The two bytes C3 A9 give an outLen of 1.
    const int outLen = MultiByteToWideChar(CP_UTF8, flags, utf8.data(), inLen, nullptr, 0);
    if (outLen <= 0) {
        return Result<std::wstring>::failure(systemErrorText(GetLastError()));
    }
    std::wstring out(static_cast<std::size_t>(outLen), L'\0');
    // The flags must match those of the measuring call, or the counts could differ.
    if (MultiByteToWideChar(CP_UTF8, flags, utf8.data(), inLen, out.data(), outLen) != outLen) {
        return Result<std::wstring>::failure(systemErrorText(GetLastError()));
    }
    return out;
}

Result<std::string> narrow(std::wstring_view utf16, DWORD flags) {
    if (utf16.empty()) {
        return std::string();
    }
    if (!fitsInt(utf16.size())) {
        return Result<std::string>::failure("text too long to convert");
    }
    const int inLen = static_cast<int>(utf16.size());
    const int outLen =
        WideCharToMultiByte(CP_UTF8, flags, utf16.data(), inLen, nullptr, 0, nullptr, nullptr);
    // The count is in bytes and can exceed the input's units: the euro sign is one unit but three
    // bytes.
    if (outLen <= 0) {
        return Result<std::string>::failure(systemErrorText(GetLastError()));
    }
    std::string out(static_cast<std::size_t>(outLen), '\0');
    if (WideCharToMultiByte(CP_UTF8, flags, utf16.data(), inLen, out.data(), outLen, nullptr,
                            nullptr) != outLen) {
        return Result<std::string>::failure(systemErrorText(GetLastError()));
    }
    return out;
}

} // namespace

std::wstring toUtf16(std::string_view utf8) {
    auto r = widen(utf8, 0);
    // An empty result can mean empty input or a failed conversion; use the strict form where that
    // matters.
    return r ? std::move(r).value() : std::wstring();
}

std::string toUtf8(std::wstring_view utf16) {
    auto r = narrow(utf16, 0);
    return r ? std::move(r).value() : std::string();
}

Result<std::wstring> toUtf16Strict(std::string_view utf8) {
    return widen(utf8, MB_ERR_INVALID_CHARS);
}

Result<std::string> toUtf8Strict(std::wstring_view utf16) {
    // With this flag an unpaired surrogate is an error.
    return narrow(utf16, WC_ERR_INVALID_CHARS);
}

} // namespace tiko::platform::windows
