/*
 * Splits the opaque pixels of a cell into connected pieces and erases the small ones attached to
 * the top row. A first round of floods measures the pieces without touching the image, because the
 * size limit depends on the largest one. A second round starts again from the remembered seeds and
 * clears the pieces that qualify. Both rounds share one flood routine and one queue and differ
 * only in the function that accepts a pixel.
 */
#include "ui/settings/sheets/fragment_removal.h"

#include "ui/settings/sheets/slicing_constants.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tiko::ui::sheets {
namespace {

// The seed is the first pixel of the piece in scan order; it is enough to find the whole piece
// again, so no pixel lists are kept.
struct Piece {
    std::size_t seed;
    std::size_t size;
    bool touchesTop;
};

// Visits the 4-connected opaque piece around `seed` with an explicit queue; `take` decides
// whether a pixel joins (and marks it so it is not taken twice).
template <typename Take>
std::size_t floodPiece(const RgbaImage& cell, std::size_t seed, std::vector<std::size_t>& queue,
                       Take&& take, bool* touchesTop) {
    const std::size_t w = std::size_t(cell.width);
    const std::size_t total = cell.pixelCount();
    queue.clear();
    // The result is ignored, so the seed must be a pixel that `take` accepts. Taking it before the
    // loop keeps its neighbours from queueing it a second time.
    take(seed);
    queue.push_back(seed);
    std::size_t size = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::size_t i = queue[head];
        ++size;
        if (touchesTop && i < w) {
            *touchesTop = true;
        }
        const std::size_t x = i % w;
        const auto visit = [&](std::size_t j) {
            if (take(j)) {
                queue.push_back(j);
            }
        };
        // The column checks stop a piece from wrapping from the end of one line to the start of
        // the next.
        if (x > 0) {
            visit(i - 1);
        }
        if (x + 1 < w) {
            visit(i + 1);
        }
        if (i >= w) {
            visit(i - w);
        }
        if (i + w < total) {
            visit(i + w);
        }
    }
    return size;
}

} // namespace

int removeTopFragments(RgbaImage& cell) {
    std::vector<std::uint8_t> seen(cell.pixelCount(), 0);
    std::vector<std::size_t> queue;
    std::vector<Piece> pieces;
    const auto opaqueAt = [&cell](std::size_t i) { return isOpaque(cell.pixels[i * 4 + 3]); };
    const auto takeUnseen = [&](std::size_t i) {
        if (seen[i] || !opaqueAt(i)) {
            return false;
        }
        seen[i] = 1;
        return true;
    };
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (!seen[i] && opaqueAt(i)) {
            bool top = false;
            const std::size_t size = floodPiece(cell, i, queue, takeUnseen, &top);
            pieces.push_back({i, size, top});
        }
    }
    // A single piece is the largest by definition and could never fall below the limit.
    if (pieces.size() < 2) {
        return 0;
    }
    std::size_t largest = 0;
    for (const Piece& p : pieces) {
        largest = std::max(largest, p.size);
    }
    // Clearing a pixel takes it out of the opaque set, so the second flood needs no marks.
    const auto clear = [&](std::size_t i) {
        if (!opaqueAt(i)) {
            return false;
        }
        std::fill_n(cell.pixels.begin() + std::ptrdiff_t(i * 4), 4, std::uint8_t(0));
        return true;
    };
    int cleared = 0;
    for (const Piece& p : pieces) {
        // The test is strict: against a largest piece of 400 pixels, one of 99 goes and one of 100
        // stays. Pieces are disjoint, so clearing one leaves the seeds of the others opaque.
        if (p.touchesTop && double(p.size) < kFragmentShare * double(largest)) {
            cleared += int(floodPiece(cell, p.seed, queue, clear, nullptr));
        }
    }
    return cleared;
}

} // namespace tiko::ui::sheets
