#pragma once

namespace tiko::ui {

// How the speech bubble is drawn. Its text is always plain text: whatever an announcement, a
// skit or an AI reply says is shown as written, never read as markup.
struct BubbleStyle {
    static constexpr double kPaddingVertical = 11;
    static constexpr double kPaddingHorizontal = 14;
    static constexpr double kCornerRadius = 10;
    static constexpr double kBorderWidth = 1.5;
    static constexpr int kBorderRgb[3] = {22, 33, 43};
    static constexpr double kBorderOpacity = 0.18;
    static constexpr int kTextRgb[3] = {0x16, 0x21, 0x2b};
    static constexpr double kFontPx = 13;
    static constexpr double kLineHeight = 1.35;
    static constexpr int kMaxLines = 3;
    // Shadows: x offset, y offset, blur, black at this opacity.
    static constexpr double kBodyShadow[4] = {0, 4, 14, 0.2};
    static constexpr double kTailShadow[4] = {0, 2, 5, 0.16};
};

} // namespace tiko::ui
