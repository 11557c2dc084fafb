#include "printable_line.h"

namespace tiko {
namespace {

// "\x1b" for a byte, "\u2028" for a code point.
void appendEscape(std::string& out, char kind, unsigned code, int digits) {
    constexpr const char* kHex = "0123456789abcdef";
    out += '\\';
    out += kind;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kHex[(code >> shift) & 0xfu];
    }
}

} // namespace

std::string printableLine(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = [&](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        if (byte == '\n') {
            out += "\\n";
        } else if (byte == '\r') {
            out += "\\r";
        } else if (byte == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            appendEscape(out, 'x', byte, 2);
        } else if (byte == 0xc2 && next(1) >= 0x80 && next(1) <= 0x9f) {
            // The C1 controls, U+0085 (next line) among them.
            appendEscape(out, 'u', next(1), 4);
            i += 1;
        } else if (byte == 0xe2 && next(1) == 0x80 && (next(2) == 0xa8 || next(2) == 0xa9)) {
            // The line and paragraph separators, which some viewers break lines at.
            appendEscape(out, 'u', 0x2000u + next(2) - 0x80u, 4);
            i += 2;
        } else {
            out += static_cast<char>(byte);
        }
    }
    return out;
}

} // namespace tiko
