#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Text helpers over UTF-8 strings that count and cut by code point and treat white space as
// the Unicode White_Space property. Malformed input never fails: bad bytes decode as U+FFFD.
namespace tiko::text {

std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(std::u32string_view text);
// The text as well-formed UTF-8: every malformed byte sequence becomes U+FFFD.
std::string validUtf8(std::string_view text);
// UTF-16 as the operating system hands it over; unpaired surrogates become U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);
std::u16string utf8ToUtf16(std::string_view utf8);

bool isWhiteSpace(char32_t c);

std::string trimWhiteSpace(std::string_view text);
std::string trimWhiteSpaceEnd(std::string_view text);
// The pieces between runs of white space; never holds an empty piece.
std::vector<std::string> splitWhiteSpace(std::string_view text);
std::string joinWords(const std::vector<std::string>& words, std::string_view separator = " ");
// Runs of white space become one ASCII space; no white space at either end.
std::string collapseWhiteSpace(std::string_view text);

std::size_t codePointCount(std::string_view text);
// The first `count` code points (the whole text when it is shorter).
std::string firstCodePoints(std::string_view text, std::size_t count);

// Unicode default lower-casing with full case mapping (final sigma included).
std::string toLower(std::string_view text);
// Lower-cases A-Z only.
std::string asciiLower(std::string_view text);
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

bool startsWith(std::string_view text, std::string_view prefix);
bool endsWith(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);

} // namespace tiko::text
