/*
 * Feeds fixed rows of text and bytes to the checks an avatar goes through before it is stored, and
 * compares the results with exact values or whole error texts; nothing here touches the disk. An
 * id is trimmed, then tested for length, for its characters and for device names, in that order.
 * Image text is measured and decoded with or without a data URL prefix, and the size in pixels is
 * read from the header bytes alone.
 */
#include "base/device_names.h"
#include "host/avatars/avatar_id.h"
#include "host/avatars/image_data.h"
#include "host/avatars/image_header.h"
#include "support/avatar_fixtures.h"

#include <gtest/gtest.h>

namespace tiko::avatars {
namespace {

const char* const kOnlyLetters = " may only contain letters, numbers, hyphens and underscores";

TEST(AvatarIdTest, TrimsAndAcceptsLettersDigitsHyphensUnderscores) {
    struct Row {
        std::string text;
        std::string id;
    };
    // Trimming takes Unicode spaces too: U+00A0, U+3000 and U+2003 go just like tab and newline.
    // Sixty-four characters is the longest id allowed, and COM0, console and LPT10 merely resemble
    // device names.
    for (const Row& row : std::vector<Row>{{" Robo-1 ", "Robo-1"},
                                           {"\t\n x_Y-9\u00a0", "x_Y-9"},
                                           {"\u3000a\u2003", "a"},
                                           {std::string(64, 'z'), std::string(64, 'z')},
                                           {"COM0", "COM0"},
                                           {"console", "console"},
                                           {"LPT10", "LPT10"}}) {
        const auto id = validate_avatar_id(row.text);
        ASSERT_TRUE(id.ok()) << row.text << ": " << id.error();
        EXPECT_EQ(*id, row.id);
    }
}

TEST(AvatarIdTest, RefusesWhatCouldLeaveTheFolderOrThatAFileSystemRefuses) {
    struct Row {
        std::string text;
        std::string error;
    };
    const std::string length = "An avatar id must be 1-64 characters";
    const std::string reserved = " is a device name Windows reserves; choose another name";
    // The error quotes the trimmed id, so " com1 " is reported as "com1". The dot makes nul.txt
    // fail on its characters before device names are looked at, and letters means ASCII letters,
    // which the UTF-8 bytes c3 a9 are not.
    for (const Row& row : std::vector<Row>{
             {"", length},
             {"   ", length},
             {std::string(65, 'a'), length},
             // The length test comes first, even for a text that would fail the other.
             {std::string(30, 'a') + "  " + std::string(33, 'b'), length},
             {"robo 1", "\"robo 1\"" + std::string(kOnlyLetters)},
             {"../x", "\"../x\"" + std::string(kOnlyLetters)},
             {"a/b", "\"a/b\"" + std::string(kOnlyLetters)},
             {"a\\b", "\"a\\b\"" + std::string(kOnlyLetters)},
             {"/etc", "\"/etc\"" + std::string(kOnlyLetters)},
             {"C:x", "\"C:x\"" + std::string(kOnlyLetters)},
             {"x.", "\"x.\"" + std::string(kOnlyLetters)},
             {"nul.txt", "\"nul.txt\"" + std::string(kOnlyLetters)},
             {"caf\xc3\xa9", "\"caf\xc3\xa9\"" + std::string(kOnlyLetters)},
             {"CON", "\"CON\"" + reserved},
             {"nul", "\"nul\"" + reserved},
             {"Aux", "\"Aux\"" + reserved},
             {"prn", "\"prn\"" + reserved},
             {" com1 ", "\"com1\"" + reserved},
             {"LPT9", "\"LPT9\"" + reserved},
         }) {
        const auto id = validate_avatar_id(row.text);
        ASSERT_FALSE(id.ok()) << row.text;
        EXPECT_EQ(id.error(), row.error);
    }
}

TEST(AvatarIdTest, DeviceNamesAreRecognisedWithAnyExtensionAndCase) {
    // Only the part before the first dot counts, in either case, and a space at its end is
    // ignored, so "NUL .txt" is read as NUL. COM and LPT need a single digit after them, and 0
    // does not count.
    for (const char* name : {"CON", "con.png", "Nul.tar.gz", "COM5.x", "lpt1", "NUL .txt"}) {
        EXPECT_TRUE(isReservedDeviceName(name)) << name;
    }
    for (const char* name : {"CONX", "com", "COM0", "LPT10", "xnul", "nul_", ""}) {
        EXPECT_FALSE(isReservedDeviceName(name)) << name;
    }
}

TEST(ImageDataTest, DecodesBase64AsThePagesSendIt) {
    const std::string bytes = "\x89PNG\r\n\x1a\n any bytes \xff\x00!";
    const std::string plain = test::base64(bytes);
    std::string wrapped;
    // Ten is not a multiple of four, so white space also falls inside a group of four symbols, not
    // just between groups.
    for (std::size_t i = 0; i < plain.size(); i += 10) {
        wrapped += plain.substr(i, 10) + "\r\n\t ";
    }
    for (const std::string& data :
         {plain, "data:image/png;base64," + plain, wrapped, plain + "=garbage after padding"}) {
        const auto decoded = decode_image_data(data);
        ASSERT_TRUE(decoded.ok()) << data;
        EXPECT_EQ(*decoded, bytes);
    }
    EXPECT_EQ(decode_image_data("").value(), "");
    EXPECT_EQ(decode_image_data("QQ").value(), "A"); // leftover bits dropped, padding optional
    EXPECT_EQ(decode_image_data("QQ*B").error(), "unexpected character *");
    EXPECT_EQ(decode_image_data("data:image/png;base64,QQ-B").error(), "unexpected character -");
}

TEST(ImageDataTest, DecodedSizeIsKnownBeforeDecoding) {
    // 4 symbols give 3 bytes; white space and what follows "=" do not count.
    EXPECT_EQ(decodedSizeWithin("QUJD", 100), 3u);
    // Six symbols count here, QUJDQQ: 6 x 6 = 36 bits, which is 4 whole bytes. The QUJD after the
    // padding adds nothing.
    EXPECT_EQ(decodedSizeWithin("QU JD\nQQ==QUJD", 100), 4u);
    const std::string atLimit = test::base64(std::string(kMaxImageBytes, 'x'));
    EXPECT_EQ(decodedSizeWithin(atLimit, kMaxImageBytes), kMaxImageBytes);
    // One byte past the limit gives no size at all rather than a larger number, so a caller can
    // refuse before making room for the bytes.
    const std::string overLimit = test::base64(std::string(kMaxImageBytes + 1, 'x'));
    EXPECT_FALSE(decodedSizeWithin(overLimit, kMaxImageBytes));
    EXPECT_EQ(imagePayload("data:image/gif;base64,R0lG"), "R0lG");
    EXPECT_EQ(imagePayload("R0lG"), "R0lG");
}

// Puts the lowest byte first: 300 is 0x012C, so two bytes give 2C 01. Ask for at most 4 bytes, as
// shifting a 32-bit value by 32 or more is undefined.
std::string littleEndian(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>(v >> (8 * i));
    }
    return out;
}

TEST(ImageHeaderTest, ReadsTheDeclaredSizeOfEachAcceptedType) {
    const std::string gif = "GIF89a" + littleEndian(300, 2) + littleEndian(200, 2) + "rest";
    const std::string webpLossy = "RIFF" + littleEndian(100, 4) + "WEBPVP8 " + littleEndian(50, 4) +
                                  std::string("\x10\x02\x00\x9d\x01\x2a", 6) +
                                  littleEndian(640, 2) + littleEndian(480, 2) + "xx";
    // Lossless WebP packs each side minus one into 14 bits, width lowest, so 999 | (1999 << 14)
    // must be read back as 1000 x 2000. The extended form below also stores each side minus one,
    // in three bytes.
    const std::uint32_t losslessBits = (1000 - 1) | ((2000 - 1) << 14);
    const std::string webpLossless = "RIFF" + littleEndian(100, 4) + "WEBPVP8L" +
                                     littleEndian(50, 4) + "\x2f" + littleEndian(losslessBits, 4) +
                                     std::string(10, '\0');
    const std::string webpExtended = "RIFF" + littleEndian(100, 4) + "WEBPVP8X" +
                                     littleEndian(10, 4) + littleEndian(0, 4) +
                                     littleEndian(30000 - 1, 3) + littleEndian(12 - 1, 3) + "xx";
    // Start of image, an APP0 segment to skip, then a baseline frame header.
    const std::string jpeg = std::string("\xff\xd8\xff\xe0", 4) + std::string("\x00\x04xx", 4) +
                             std::string("\xff\xc0\x00\x11\x08", 5) + "\x01\x2c" + "\x01\x90" +
                             std::string(10, '\0');
    struct Row {
        std::string name;
        std::string bytes;
        std::uint32_t width;
        std::uint32_t height;
    };
    // JPEG numbers are big-endian with the height first, unlike GIF and WebP: 01 2c is a height of
    // 300 and 01 90 a width of 400.
    for (const Row& row : std::vector<Row>{{"png", test::pngHeader(30000, 30000), 30000, 30000},
                                           {"gif", gif, 300, 200},
                                           {"webp lossy", webpLossy, 640, 480},
                                           {"webp lossless", webpLossless, 1000, 2000},
                                           {"webp extended", webpExtended, 30000, 12},
                                           {"jpeg", jpeg, 400, 300}}) {
        const auto size = readImageSize(row.bytes);
        ASSERT_TRUE(size.has_value()) << row.name;
        EXPECT_EQ(size->width, row.width) << row.name;
        EXPECT_EQ(size->height, row.height) << row.name;
    }
    // A header that ends too early gives no size: the PNG cut at 20 bytes still has its width but
    // not its height, and the JPEG reaches its scan marker ff da without a frame header.
    for (const std::string& notAnImage :
         {std::string(), std::string("plain text"), test::pngHeader(1, 1).substr(0, 20),
          std::string("\xff\xd8\xff\xda", 4)}) {
        EXPECT_FALSE(readImageSize(notAnImage).has_value());
    }
}

TEST(ImageHeaderTest, LimitsAreThoseOfThePagesDecoder) {
    EXPECT_TRUE(fitsImageLimits({4096, 4096}));
    EXPECT_TRUE(fitsImageLimits({1, 1}));
    EXPECT_FALSE(fitsImageLimits({4097, 1}));
    EXPECT_FALSE(fitsImageLimits({1, 4097}));
    EXPECT_FALSE(fitsImageLimits({30000, 30000}));
    // Both sides are within 4096 here, so the refusal comes from the second limit, which bounds
    // the image as a whole.
    EXPECT_FALSE(fitsImageLimits({4096, 4096}, ImageSizeLimits{4096, 32ull * 1024 * 1024}));
}

} // namespace
} // namespace tiko::avatars
