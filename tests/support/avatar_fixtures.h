/*
 * Builds input for avatar tests and reads back what is on disk as plain values that can be
 * compared. base64 and pngHeader make strings in memory, the latter with bigEndian32 for its
 * number fields. treeOf and namesIn turn a folder into a sorted map or list, and a missing folder
 * into an empty one.
 */
#pragma once

// Small helpers for tests of the avatar store: Base64, image headers, folder snapshots.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tiko::test {

// Three bytes become four characters of 6 bits each: "Man" is 0x4D616E, which splits into 19, 22,
// 5 and 46, giving "TWFu".
inline std::string base64(const std::string& bytes) {
    static constexpr char kAlphabet[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts matter for bytes from 0x80 up: a negative char would spread its sign bits over
        // the other bytes of `n`.
        const std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16 |
                                static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                static_cast<unsigned char>(bytes[i + 2]);
        for (int shift : {18, 12, 6, 0}) {
            out += kAlphabet[(n >> shift) & 63];
        }
    }
    // One or two bytes left over are filled up with zero bits and padded: "M" gives "TQ==" and
    // "Ma" gives "TWE=".
    if (const std::size_t rest = bytes.size() - i; rest > 0) {
        std::uint32_t n = static_cast<unsigned char>(bytes[i]) << 16;
        if (rest == 2) {
            n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        }
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += rest == 2 ? kAlphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

inline std::string bigEndian32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// The first bytes of a PNG that declares this size: enough for any header reader.
inline std::string pngHeader(std::uint32_t width, std::uint32_t height) {
    // The 13 is the length of the IHDR data: 4 + 4 bytes of size and the 5 at the end. Those 5
    // need their explicit length, as the string would otherwise end at the first zero byte.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian32(13) + "IHDR" + bigEndian32(width) +
           bigEndian32(height) + std::string("\x08\x06\x00\x00\x00", 5);
}

// Every regular file below `root`, by relative path, with its contents.
inline std::map<std::string, std::string> treeOf(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    if (!std::filesystem::exists(root)) {
        return files;
    }
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            // Keys use forward slashes on every platform. Folders get no entry, so an empty one
            // does not show up in a comparison.
            files[e.path().lexically_relative(root).generic_string()] = bytes.str();
        }
    }
    return files;
}

// Names directly inside a folder, sorted.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (std::filesystem::exists(folder)) {
        for (const auto& e : std::filesystem::directory_iterator(folder)) {
            names.push_back(e.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tiko::test
