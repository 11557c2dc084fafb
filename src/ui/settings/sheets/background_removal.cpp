/*
 * Makes the backdrop of a sheet transparent by flooding inwards from the image border.
 * borderPalette gathers the border colours, BackgroundTest decides whether a pixel is close to one
 * of them, and BorderFill marks the connected pixels that pass. removeBackground runs these in
 * turn, gives up when the border has too many colours or too little would remain, and clears
 * pixels after those checks. Matching colours enclosed by the figure stay, since the fill cannot
 * reach them.
 */
#include "ui/settings/sheets/background_removal.h"

#include "ui/settings/sheets/slicing_constants.h"

#include <cmath>
#include <cstdint>

namespace tiko::ui::sheets {
namespace {

class BackgroundTest {
public:
    // The tolerance is squared once so that operator() can compare squared distances without a
    // root: 20 becomes 400. The image is held by pointer and must outlive the test.
    BackgroundTest(const RgbaImage& image, std::vector<Rgb> palette, double tolerance)
        : image_(&image)
        , palette_(std::move(palette))
        , limit_(tolerance * tolerance) {}

    bool operator()(int x, int y) const {
        const std::uint8_t* px = image_->at(x, y);
        // A fully transparent pixel is background whatever colour its bytes hold.
        if (px[3] == 0) {
            return true;
        }
        const Rgb colour = rgbOf(px);
        for (const Rgb& p : palette_) {
            if (squaredDistance(colour, p) <= limit_) {
                return true;
            }
        }
        return false;
    }

private:
    const RgbaImage* image_;
    std::vector<Rgb> palette_;
    double limit_;
};

struct Seed {
    int x;
    int y;
};

// A span fill: each popped seed is widened to its whole run of background-like pixels on its
// scan line, and only one seed per run is pushed for the lines above and below, so the stack
// stays small even for a background of millions of pixels.
class BorderFill {
public:
    BorderFill(const RgbaImage& image, const BackgroundTest& isBackground, const StopCheck& stop)
        : image_(&image)
        , isBackground_(&isBackground)
        , stop_(&stop)
        , filled_(image.pixelCount(), 0) {}

    // x and y must lie inside the image, as open does no bounds check. A start that is already
    // filled returns at once, which keeps the many border starts cheap.
    void fillFrom(int x, int y) {
        if (!open(x, y)) {
            return;
        }
        stack_.push_back({x, y});
        while (!stack_.empty()) {
            const Seed s = stack_.back();
            stack_.pop_back();
            // A waiting seed may have been covered by another run since it was pushed; without
            // this second look its pixel would be counted twice.
            if (!open(s.x, s.y)) {
                continue;
            }
            int left = s.x;
            while (left > 0 && open(left - 1, s.y)) {
                --left;
            }
            int right = s.x;
            while (right + 1 < image_->width && open(right + 1, s.y)) {
                ++right;
            }
            for (int i = left; i <= right; ++i) {
                mark(i, s.y);
            }
            pushRuns(left, right, s.y - 1);
            pushRuns(left, right, s.y + 1);
            if (++spans_ % kSpansPerPoll == 0) {
                stop_->poll();
            }
        }
    }

    const std::vector<std::uint8_t>& filled() const { return filled_; }
    std::size_t filledCount() const { return filledCount_; }
    std::size_t opaqueFilled() const { return opaqueFilled_; }

private:
    static constexpr std::size_t kSpansPerPoll = 64;

    std::size_t index(int x, int y) const {
        return std::size_t(y) * std::size_t(image_->width) + std::size_t(x);
    }
    bool open(int x, int y) const { return !filled_[index(x, y)] && (*isBackground_)(x, y); }
    void mark(int x, int y) {
        filled_[index(x, y)] = 1;
        ++filledCount_;
        if (isOpaque(image_->alpha(x, y))) {
            ++opaqueFilled_;
        }
    }
    // Pushes the first pixel of each open run between left and right: with 3 and 4 open, 5 closed
    // and 6 to 8 open, the seeds are 3 and 6. A run that reaches beyond either side is widened
    // when its seed is popped.
    void pushRuns(int left, int right, int y) {
        if (y < 0 || y >= image_->height) {
            return;
        }
        bool inRun = false;
        for (int x = left; x <= right; ++x) {
            const bool o = open(x, y);
            if (o && !inRun) {
                stack_.push_back({x, y});
            }
            inRun = o;
        }
    }

    const RgbaImage* image_;
    const BackgroundTest* isBackground_;
    const StopCheck* stop_;
    std::vector<std::uint8_t> filled_;
    std::vector<Seed> stack_;
    std::size_t filledCount_ = 0;
    std::size_t opaqueFilled_ = 0;
    std::size_t spans_ = 0;
};

void addToPalette(std::vector<Rgb>& palette, const std::uint8_t* px) {
    // The size may pass the limit by one: that extra colour is how removeBackground sees that the
    // border holds too many.
    if (px[3] == 0 || int(palette.size()) > kPaletteLimit) {
        return;
    }
    const Rgb colour = rgbOf(px);
    const double merge = kPaletteMergeDistance * kPaletteMergeDistance;
    // The first colour seen stands for its near neighbours and is not averaged with them, so the
    // visiting order can affect the palette.
    for (const Rgb& p : palette) {
        if (squaredDistance(colour, p) < merge) {
            return;
        }
    }
    palette.push_back(colour);
}

template <typename Visit>
void forEachBorderPixel(const RgbaImage& image, Visit&& visit) {
    // Corners are visited twice; fillFrom ends at once on the second visit, as the pixel is either
    // filled or not background.
    for (int x = 0; x < image.width; ++x) {
        visit(x, 0);
        visit(x, image.height - 1);
    }
    for (int y = 0; y < image.height; ++y) {
        visit(0, y);
        visit(image.width - 1, y);
    }
}

std::size_t countOpaque(const RgbaImage& image, const StopCheck& stop) {
    std::size_t n = 0;
    for (int y = 0; y < image.height; ++y) {
        if (y % kLinesPerPoll == 0) {
            stop.poll();
        }
        const std::uint8_t* px = image.at(0, y);
        for (int x = 0; x < image.width; ++x, px += 4) {
            n += isOpaque(px[3]) ? 1 : 0;
        }
    }
    return n;
}

bool allCornersClear(const RgbaImage& image) {
    const int r = image.width - 1;
    const int b = image.height - 1;
    return image.alpha(0, 0) == 0 && image.alpha(r, 0) == 0 && image.alpha(0, b) == 0 &&
           image.alpha(r, b) == 0;
}

} // namespace

std::vector<Rgb> borderPalette(const RgbaImage& image) {
    std::vector<Rgb> palette;
    forEachBorderPixel(image, [&](int x, int y) { addToPalette(palette, image.at(x, y)); });
    return palette;
}

bool removeBackground(RgbaImage& image, double tolerance, const StopCheck& stop) {
    // Four clear corners are taken as a backdrop that is already transparent.
    if (image.width < 2 || image.height < 2 || allCornersClear(image)) {
        return false;
    }
    std::vector<Rgb> palette = borderPalette(image);
    if (palette.empty() || int(palette.size()) > kPaletteLimit) {
        return false;
    }
    const BackgroundTest isBackground(image, std::move(palette), tolerance);
    BorderFill fill(image, isBackground, stop);
    forEachBorderPixel(image, [&](int x, int y) { fill.fillFrom(x, y); });
    if (fill.filledCount() == 0) {
        return false;
    }
    // Both counts use isOpaque and the filled pixels are part of the image, so the difference
    // cannot drop below zero. 10,000 opaque pixels with 9,000 filled leave 1,000, which is then
    // compared with a share of the whole image, transparent pixels included.
    const std::size_t left = countOpaque(image, stop) - fill.opaqueFilled();
    if (double(left) < kMinContentShare * double(image.pixelCount())) {
        return false;
    }
    bool changed = false;
    const std::uint8_t* filled = fill.filled().data();
    for (int y = 0; y < image.height; ++y) {
        if (y % kLinesPerPoll == 0) {
            stop.poll();
        }
        std::uint8_t* px = image.at(0, y);
        for (int x = 0; x < image.width; ++x, px += 4, ++filled) {
            // The mask advances row by row in step with px, the layout that BorderFill::index
            // uses. Pixels already clear are skipped, so the result is true only if something
            // changed.
            if (*filled && px[3] != 0) {
                px[0] = px[1] = px[2] = px[3] = 0;
                changed = true;
            }
        }
    }
    return changed;
}

} // namespace tiko::ui::sheets
