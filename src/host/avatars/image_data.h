#pragma once

#include "base/result.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tiko::avatars {

// Largest image the store accepts, decoded: 8 MiB (exactly that is fine).
inline constexpr std::size_t kMaxImageBytes = 8388608;

// The Base64 payload of an image's `data`: everything after the first "base64," when there is
// one (so data URLs work), else the whole text.
std::string_view imagePayload(std::string_view data);

// The number of bytes the payload decodes to, counted without decoding: Base64 symbols before
// the first "=", white space skipped. Stops counting, and gives nothing, as soon as the count
// passes `limit`, so an oversized text is refused without being walked to its end.
std::optional<std::size_t> decodedSizeWithin(std::string_view payload, std::size_t limit);

// Decodes the standard Base64 alphabet: white space is skipped, decoding stops at the first
// "=", leftover bits are dropped. Fails with "unexpected character X".
Result<std::string> decode_image_data(std::string_view data);

// Whether a lower-cased extension is one the store keeps: "png", "gif", "webp", "jpg".
bool isSupportedExtension(std::string_view lowerCased);

} // namespace tiko::avatars
