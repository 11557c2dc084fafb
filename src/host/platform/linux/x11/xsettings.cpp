/*
 * Walks a serialized settings block once, front to back, to find one integer by name. The first
 * byte decides how all multi-byte numbers after it are read, so it comes before everything else.
 * Settings vary in length, so even an unwanted one must be consumed in full to land on the start
 * of the next. Bounds are checked in one place and a failure sticks, so the loop tests for it only
 * where a result or another round depends on it.
 */
#include "xsettings.h"

namespace tiko::platform::x11 {
namespace {

enum class SettingType : std::uint8_t { Integer = 0, String = 1, Color = 2 };

// Reads the data front to back in the byte order its first byte names; any read past the end
// leaves the reader failed.
class SettingsReader {
public:
    explicit SettingsReader(std::string_view data)
        : data_(data) {}

    bool failed() const { return failed_; }
    void setBigEndian(bool big) { bigEndian_ = big; }

    std::uint32_t number(std::size_t bytes) {
        // The 0 returned on failure is also a valid number, so a caller that uses the value must
        // ask failed() first.
        if (!take(bytes)) {
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < bytes; ++i) {
            const auto byte = static_cast<unsigned char>(data_[at_ - bytes + i]);
            // Bytes 01 02 give 0x0102 in big-endian order and 0x0201 in little-endian order.
            value = bigEndian_ ? (value << 8) | byte : value | (std::uint32_t{byte} << (8 * i));
        }
        return value;
    }
    std::string_view text(std::size_t length) {
        if (!take(length)) {
            return {};
        }
        return data_.substr(at_ - length, length);
    }
    void skip(std::size_t bytes) { take(bytes); }
    // Names and strings are padded to a multiple of four bytes.
    void skipPadding(std::size_t length) { take((4 - length % 4) % 4); }

private:
    bool take(std::size_t bytes) {
        // at_ never passes the end, so this subtraction cannot wrap, while at_ + bytes could with
        // a 32-bit size_t.
        if (failed_ || data_.size() - at_ < bytes) {
            failed_ = true;
            return false;
        }
        at_ += bytes;
        return true;
    }

    std::string_view data_;
    std::size_t at_ = 0;
    bool bigEndian_ = false;
    bool failed_ = false;
};

} // namespace

std::optional<std::int32_t> xsettingsInteger(std::string_view data, std::string_view name) {
    SettingsReader reader(data);
    const std::uint32_t order = reader.number(1); // LSBFirst 0, MSBFirst 1
    // Empty data reads as 0 and passes here, but the reader has already failed, so the loop never
    // runs.
    if (order > 1) {
        return std::nullopt;
    }
    reader.setBigEndian(order == 1);
    reader.skip(3);
    reader.number(4); // the manager's serial
    const std::uint32_t count = reader.number(4);
    for (std::uint32_t i = 0; i < count && !reader.failed(); ++i) {
        const auto type = static_cast<SettingType>(reader.number(1));
        reader.skip(1);
        const std::uint32_t nameLength = reader.number(2);
        const std::string_view settingName = reader.text(nameLength);
        reader.skipPadding(nameLength);
        reader.number(4); // the serial of the setting's last change
        switch (type) {
        case SettingType::Integer: {
            const std::uint32_t value = reader.number(4);
            if (!reader.failed() && settingName == name) {
                return static_cast<std::int32_t>(value);
            }
            break;
        }
        case SettingType::String: {
            const std::uint32_t length = reader.number(4);
            reader.skip(length);
            reader.skipPadding(length);
            break;
        }
        case SettingType::Color:
            reader.skip(8);
            break;
        default:
            // The length of an unknown type is unknown too, so the next setting cannot be located.
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace tiko::platform::x11
