#pragma once

#include "base/result.h"

#include <string>
#include <string_view>

// Conversions between the UTF-8 used everywhere else and the UTF-16 of the Win32 API.
namespace tiko::platform::windows {

// Invalid sequences become U+FFFD. Right for text shown to the user (window titles, names).
std::wstring toUtf16(std::string_view utf8);
std::string toUtf8(std::wstring_view utf16);

// Fails on invalid input instead of replacing it. Right for paths and keys, where a
// replaced character would name a different object.
Result<std::wstring> toUtf16Strict(std::string_view utf8);
Result<std::string> toUtf8Strict(std::wstring_view utf16);

} // namespace tiko::platform::windows
