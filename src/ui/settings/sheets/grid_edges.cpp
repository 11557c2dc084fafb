/*
 * Turns a sheet into counts of opaque pixels per scan line or pixel column, and those counts into
 * the edges at which the sheet is cut. Row edges come from the line counts of one band, column
 * edges from the column counts of a range of lines. Both start at the even split and move each
 * inner edge to a nearby gap in the drawing. Edges are chosen from first to last, and each choice
 * limits the next, so they have to be computed in order. The sweeps over pixels poll the stop
 * check at intervals; the searches in the counts do not.
 */
#include "ui/settings/sheets/grid_edges.h"

#include "ui/settings/sheets/slicing_constants.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace tiko::ui::sheets {
namespace {

// The sparsest position in [from, to]; on equal counts the one nearer `target`, on equal
// distance the lower position (the upper scan line, the left pixel column).
int sparsest(const std::vector<int>& counts, int from, int to, int target) {
    // Needs from <= to; both callers check this first.
    int best = from;
    for (int i = from + 1; i <= to; ++i) {
        const int bc = counts[std::size_t(best)];
        const int ic = counts[std::size_t(i)];
        if (ic < bc || (ic == bc && std::abs(i - target) < std::abs(best - target))) {
            best = i;
        }
    }
    return best;
}

// Searches outwards from `nominal` and tries the smaller position first, so of two empty lines at
// equal distance the upper one wins. Lines outside [lowest, highest] are skipped without ending
// the search.
std::optional<int> nearestEmptyLine(const std::vector<int>& counts, int nominal, int reach,
                                    int lowest, int highest) {
    for (int step = 0; step <= reach; ++step) {
        for (const int line : {nominal - step, nominal + step}) {
            if (line >= lowest && line <= highest && counts[std::size_t(line)] == 0) {
                return line;
            }
            // At distance 0 both candidates are the same line.
            if (step == 0) {
                break;
            }
        }
    }
    return std::nullopt;
}

} // namespace

std::vector<std::vector<int>> bandLineCounts(const RgbaImage& image, int bands,
                                             const StopCheck& stop) {
    std::vector<std::vector<int>> counts(std::size_t(bands),
                                         std::vector<int>(std::size_t(image.height), 0));
    // `bands` must be positive. A width of 10 in 3 bands gives 3, 3 and 4 pixels.
    const int bandWidth = image.width / bands;
    for (int y = 0; y < image.height; ++y) {
        if (y % kLinesPerPoll == 0) {
            stop.poll();
        }
        const std::uint8_t* px = image.at(0, y);
        for (int band = 0; band < bands; ++band) {
            const int end = band == bands - 1 ? image.width : (band + 1) * bandWidth;
            int n = 0;
            // `px` is not reset between bands: they adjoin and together cover the line, so it
            // stays in step with x.
            for (int x = band * bandWidth; x < end; ++x, px += 4) {
                n += isOpaque(px[3]) ? 1 : 0;
            }
            counts[std::size_t(band)][std::size_t(y)] = n;
        }
    }
    return counts;
}

std::vector<int> columnCounts(const RgbaImage& image, int top, int bottom, const StopCheck& stop) {
    std::vector<int> counts(std::size_t(image.width), 0);
    for (int y = top; y < bottom; ++y) {
        // Counted from `top`, so that even a short range polls on its first line.
        if ((y - top) % kLinesPerPoll == 0) {
            stop.poll();
        }
        const std::uint8_t* px = image.at(0, y);
        for (int x = 0; x < image.width; ++x, px += 4) {
            counts[std::size_t(x)] += isOpaque(px[3]) ? 1 : 0;
        }
    }
    return counts;
}

std::vector<int> findRowEdges(const std::vector<int>& lineCounts, int rows) {
    const int height = int(lineCounts.size());
    const double rowHeight = double(height) / rows;
    // With 4 rows in 100 lines a row is 25 high: the empty line may be up to 11 lines from the
    // even split, the sparsest one only 3. The minimum of 1 keeps a window open for tiny rows.
    const int emptyReach = std::max(1, int(std::floor(kRowEmptyLineSearch * rowHeight)));
    const int fallbackReach = std::max(1, int(std::floor(kRowFallbackSearch * rowHeight)));
    std::vector<int> edges{0};
    for (int k = 1; k < rows; ++k) {
        const int nominal = int(std::lround(k * rowHeight));
        // Starting one past the previous edge keeps two searches from settling on the same gap.
        const int lowest = edges.back() + 1;
        const int highest = height - 1;
        if (const auto empty = nearestEmptyLine(lineCounts, nominal, emptyReach, lowest, highest)) {
            edges.push_back(*empty);
            continue;
        }
        const int from = std::max(lowest, nominal - fallbackReach);
        const int to = std::min(highest, nominal + fallbackReach);
        // A previous edge pushed far down can leave no line in the window: cut as near the
        // even split as the order of edges allows.
        edges.push_back(from <= to ? sparsest(lineCounts, from, to, nominal)
                                   : std::clamp(nominal, lowest, std::max(lowest, highest)));
    }
    edges.push_back(height);
    return edges;
}

std::vector<int> findColumnEdges(const std::vector<int>& counts, int columns) {
    const int width = int(counts.size());
    if (columns <= 1 || width < 2) {
        return {0, width};
    }
    const double columnWidth = double(width) / columns;
    const int reach = std::max(kMinColumnWidth, int(std::lround(kColumnSearch * columnWidth)));
    std::vector<int> edges{0};
    for (int k = 1; k < columns; ++k) {
        const int nominal = int(std::lround(k * columnWidth));
        const int from = std::max(edges.back() + kMinColumnWidth, nominal - reach);
        // Leaves the minimum width for each column still to come. For 4 columns in 100 pixels the
        // first edge may lie from 20 to 30, well below the limit of 100 - 3 × 4 = 88.
        const int to = std::min(width - (columns - k) * kMinColumnWidth, nominal + reach);
        edges.push_back(from <= to ? sparsest(counts, from, to, nominal)
                                   : std::clamp(nominal, edges.back() + 1, width - 1));
    }
    edges.push_back(width);
    return edges;
}

// Multiplying before dividing makes the last edge exactly `length`. A length of 10 in 4 parts
// gives 0, 3, 5, 8, 10, since halves round up.
std::vector<int> evenEdges(int length, int parts) {
    std::vector<int> edges;
    for (int k = 0; k <= parts; ++k) {
        edges.push_back(int(std::lround(double(k) * length / parts)));
    }
    return edges;
}

} // namespace tiko::ui::sheets
