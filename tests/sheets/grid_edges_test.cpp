/*
 * Checks where a histogram of counts is cut into rows and columns. Each table entry builds a
 * histogram, runs one of the two edge finders and compares the whole edge list, outer edges
 * included. Rows look for an empty line first and then for a sparse one, while columns take the
 * sparsest line near the even split.
 */
#include "ui/settings/sheets/grid_edges.h"

#include <gtest/gtest.h>

namespace tiko::test {
namespace {

using ui::sheets::findColumnEdges;
using ui::sheets::findRowEdges;

// A histogram of `length` lines, all `fill` except the listed lines.
std::vector<int> histogram(int length, int fill, std::initializer_list<std::pair<int, int>> at) {
    std::vector<int> counts(std::size_t(length), fill);
    for (const auto& [line, count] : at) {
        counts[std::size_t(line)] = count;
    }
    return counts;
}

TEST(RowEdges, EachInnerEdgeIsTheNearestEmptyLineElseTheSparsestNearby) {
    struct Row {
        const char* what;
        std::vector<int> counts;
        std::vector<int> edges;
    };
    // 100 lines in 2 rows: nominal edge 50, empty-line reach 22, fallback reach 7.
    for (const Row& row : {
             Row{"all empty: the even split", histogram(100, 0, {}), {0, 50, 100}},
             Row{"feet reach below the line", histogram(100, 9, {{59, 0}}), {0, 59, 100}},
             Row{"equally far: the upper line",
                 histogram(100, 9, {{45, 0}, {55, 0}}),
                 {0, 45, 100}},
             Row{"empty line out of reach", histogram(100, 9, {{73, 0}, {53, 2}}), {0, 53, 100}},
             Row{"no empty line: sparsest, ties to the nearer",
                 histogram(100, 9, {{44, 1}, {48, 1}, {56, 3}}),
                 {0, 48, 100}},
             Row{"sparsest ties at equal distance: upper",
                 histogram(100, 9, {{47, 1}, {53, 1}}),
                 {0, 47, 100}},
         }) {
        EXPECT_EQ(findRowEdges(row.counts, 2), row.edges) << row.what;
    }
}

TEST(ColumnEdges, EachInnerEdgeIsTheSparsestColumnNearTheEvenSplit) {
    struct Row {
        const char* what;
        std::vector<int> counts;
        int columns;
        std::vector<int> edges;
    };
    // 80 columns in 4: nominal 20, 40, 60, search reach 4.
    for (const Row& row : {
             // Column 64 lies exactly 4 from 60, so the end of the reach still counts.
             Row{"all empty", histogram(80, 0, {}), 4, {0, 20, 40, 60, 80}},
             Row{"gap off the split",
                 histogram(80, 3, {{23, 0}, {38, 0}, {64, 1}}),
                 4,
                 {0, 23, 38, 64, 80}},
             Row{"ties at equal distance: left",
                 histogram(80, 3, {{18, 0}, {22, 0}}),
                 4,
                 {0, 18, 40, 60, 80}},
             Row{"one column", histogram(80, 3, {}), 1, {0, 80}},
         }) {
        EXPECT_EQ(findColumnEdges(row.counts, row.columns), row.edges) << row.what;
    }
}

TEST(ColumnEdges, ColumnsStayAtLeastFourPixelsWide) {
    // 16 columns in 4 (nominal 4, 8, 12; reach 4): the sparse columns sit too close together.
    const std::vector<int> counts = histogram(16, 5, {{1, 0}, {5, 0}, {6, 0}});
    const std::vector<int> edges = findColumnEdges(counts, 4);
    for (std::size_t i = 1; i < edges.size(); ++i) {
        // Column 1 is in reach of the first edge but would leave a column 1 wide. With outer edges
        // 0 and 16, a minimum of 4 leaves just 4, 8 and 12.
        EXPECT_GE(edges[i] - edges[i - 1], 4) << i;
    }
}

} // namespace
} // namespace tiko::test
