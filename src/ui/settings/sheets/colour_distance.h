#pragma once

#include <cstdint>

namespace tiko::ui::sheets {

struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

inline Rgb rgbOf(const std::uint8_t* px) {
    return Rgb{px[0], px[1], px[2]};
}

// Squared Euclidean distance of red, green and blue (alpha is not part of a colour here).
inline int squaredDistance(Rgb a, Rgb b) {
    const int dr = a.r - b.r;
    const int dg = a.g - b.g;
    const int db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

} // namespace tiko::ui::sheets
