// The shared edge walker: which pixels a triangle covers and which values its spans carry.
#include "render/scan_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

// Records, per pixel, how often it was written and the last interpolant value it got.
struct Canvas {
    int width, height;
    std::vector<uint8_t> bytes;  // the walker only needs a buffer to point into
    std::vector<int> count;
    std::vector<uint32_t> value;
    std::vector<uint32_t> lastValue;  // of the last interpolant

    Canvas(int w, int h)
        : width(w), height(h), bytes(size_t(w) * h), count(bytes.size()), value(bytes.size()),
          lastValue(bytes.size()) {}

    FillTarget target(RowCoverage* coverage = nullptr) { return {bytes.data(), width, height, width, coverage}; }

    template <int N>
    void draw(const std::array<FillCorner<N>, 3>& corner, RowCoverage* coverage = nullptr) {
        scanConvert<N>(target(coverage), corner,
                       [&](uint8_t* row, int xl, int xr, Interpolants<N> a, const Interpolants<N>& g) {
                           ASSERT_LE(0, xl);
                           ASSERT_LE(xl, xr);
                           ASSERT_LT(xr, width);
                           const size_t base = size_t(row - bytes.data());
                           for (int x = xl; x <= xr; ++x) {
                               ++count[base + x];
                               if constexpr (N > 0) value[base + x] = a[0];
                               if constexpr (N > 0) lastValue[base + x] = a[N - 1];
                               for (int i = 0; i < N; ++i) a[i] += g[i];
                           }
                       });
    }

    void drawPlain(ScreenPoint a, ScreenPoint b, ScreenPoint c) { draw<0>({{{a, {}}, {b, {}}, {c, {}}}}); }

    int at(int x, int y) const { return count[size_t(y) * width + x]; }
    uint32_t valueAt(int x, int y) const { return value[size_t(y) * width + x]; }

    // Covered columns per row as first..last; fails if a row is not one contiguous run.
    std::map<int, std::pair<int, int>> runs() const {
        std::map<int, std::pair<int, int>> out;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (!at(x, y)) continue;
                auto [it, fresh] = out.try_emplace(y, x, x);
                if (!fresh) {
                    EXPECT_EQ(it->second.second, x - 1) << "gap in row " << y;
                    it->second.second = x;
                }
            }
        }
        return out;
    }
};

using Runs = std::map<int, std::pair<int, int>>;

FillCorner<1> corner(int x, int y, int32_t v) { return {{x, y}, {v}}; }

TEST(ScanConverter, FlatTopCoversRowsAboveTheBottomCorner) {
    Canvas canvas(40, 40);
    canvas.drawPlain({10, 10}, {20, 10}, {10, 20});
    Runs expected;
    for (int y = 10; y <= 19; ++y) expected[y] = {11, 30 - y};  // left column 10 exclusive, right inclusive
    EXPECT_EQ(canvas.runs(), expected);
}

TEST(ScanConverter, FlatBottomDrawsItsBottomRowWithTheOldSteps) {
    Canvas canvas(40, 40);
    canvas.drawPlain({10, 10}, {20, 20}, {0, 20});
    Runs expected;
    for (int y = 11; y <= 20; ++y) expected[y] = {21 - y, y};  // row 10: both edges at column 10, empty
    EXPECT_EQ(canvas.runs(), expected);
}

TEST(ScanConverter, StepsAreTruncatedPerEdge) {
    // Long edge (1,1)-(2,6) steps 51/256 per line (not 51.2): on row 6 it is still left of
    // column 2, so column 2 is drawn there; the lower right edge steps -341/256 after (6,3).
    Canvas canvas(10, 10);
    canvas.drawPlain({1, 1}, {6, 3}, {2, 6});
    EXPECT_EQ(canvas.runs(), (Runs{{2, {2, 3}}, {3, {2, 6}}, {4, {2, 4}}, {5, {2, 3}}, {6, {2, 2}}}));
}

TEST(ScanConverter, CornerOrderDoesNotMatter) {
    const std::array<ScreenPoint, 3> p{{{1, 1}, {6, 3}, {2, 6}}};
    Canvas reference(10, 10);
    reference.drawPlain(p[0], p[1], p[2]);
    const int orders[6][3] = {{0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}, {0, 1, 2}};
    for (const auto& o : orders) {
        Canvas canvas(10, 10);
        canvas.drawPlain(p[o[0]], p[o[1]], p[o[2]]);
        EXPECT_EQ(canvas.count, reference.count) << o[0] << o[1] << o[2];
    }
}

TEST(ScanConverter, GradientIsExactTruncatedAndOrderFree) {
    const std::array<ScreenPoint, 3> p{{{1, 1}, {6, 3}, {2, 6}}};
    // (10 * 256) / 23 = 111.3 and -111.3: truncated toward zero both ways.
    EXPECT_EQ(gradientX({0, 10, 20}, p), 111);
    EXPECT_EQ(gradientX({20, 10, 0}, p), -111);
    EXPECT_EQ(gradientX({10, 20, 0}, {p[1], p[2], p[0]}), 111);
    EXPECT_EQ(gradientX({5, 5, 5}, p), 0);
    EXPECT_EQ(gradientX({0, 10, 20}, {{{0, 0}, {5, 5}, {10, 10}}}), 0);  // zero area
}

TEST(ScanConverter, SpanValuesStartOnTheLeftEdgeAndStepByTheGradient) {
    Canvas canvas(10, 10);
    canvas.draw<1>({corner(1, 1, 0), corner(6, 3, 10), corner(2, 6, 20)});
    // Left edge P0-P2 steps (20 * 256) / 5 = 1024 per line; on row 3 it holds 2048 at column 2.
    for (int x = 2; x <= 6; ++x) EXPECT_EQ(canvas.valueAt(x, 3), uint32_t(2048 + (x - 2) * 111)) << x;
    EXPECT_EQ(canvas.valueAt(2, 6), 5u * 1024);
}

// The same triangle drawn shifted so that it crosses the top or left buffer edge must show
// exactly the pixels and values of the unclipped drawing.
struct ShiftCase {
    std::array<FillCorner<1>, 3> corner;
    int dx, dy;  // how far up and left the clipped copy is moved
};

std::array<FillCorner<1>, 3> shifted(std::array<FillCorner<1>, 3> c, int dx, int dy) {
    for (auto& k : c) k.position = {k.position.x - dx, k.position.y - dy};
    return c;
}

TEST(ScanConverter, ClippedTopAndLeftMatchTheWalkedTriangle) {
    const std::vector<ShiftCase> cases = {
        {{corner(30, 2, 0), corner(50, 30, 31), corner(8, 40, 12)}, 0, 10},   // cut above the middle corner
        {{corner(30, 2, 0), corner(50, 30, 31), corner(8, 40, 12)}, 20, 0},   // spans start left of column 0
        {{corner(30, 2, 0), corner(50, 30, 31), corner(8, 40, 12)}, 25, 25},  // both
        {{corner(5, 5, 7), corner(45, 5, 2), corner(20, 45, 30)}, 10, 30},    // flat top, cut
        {{corner(25, 0, 7), corner(45, 35, 2), corner(2, 35, 30)}, 12, 3},    // flat bottom
    };
    for (const auto& c : cases) {
        Canvas whole(80, 80), clipped(80 - c.dx, 80 - c.dy);
        whole.draw<1>(c.corner);
        clipped.draw<1>(shifted(c.corner, c.dx, c.dy));
        for (int y = 0; y < clipped.height; ++y) {
            for (int x = 0; x < clipped.width; ++x) {
                ASSERT_EQ(clipped.at(x, y), whole.at(x + c.dx, y + c.dy)) << x << "," << y;
                if (clipped.at(x, y)) {
                    ASSERT_EQ(clipped.valueAt(x, y), whole.valueAt(x + c.dx, y + c.dy));
                }
            }
        }
    }
}

TEST(ScanConverter, CutBelowTheMiddleCornerLosesOnlyTheBottomRow) {
    // When the walk starts below the middle corner it stops before the bottom corner's row, as a
    // flat-top triangle does; the rows above are those of the walked triangle.
    Canvas whole(10, 10), clipped(10, 7);
    whole.drawPlain({1, 1}, {6, 3}, {2, 6});
    clipped.drawPlain({1, -2}, {6, 0}, {2, 3});
    Runs expected = whole.runs();
    expected.erase(6);
    Runs moved;
    for (auto [y, run] : expected) {
        if (y >= 3) moved[y - 3] = run;
    }
    EXPECT_EQ(clipped.runs(), moved);
}

TEST(ScanConverter, HorizontalSharedEdgeRowBelongsToBoth) {
    // The flat-bottom triangle above draws its bottom row, the flat-top one below its top row.
    Canvas canvas(40, 40);
    canvas.drawPlain({10, 10}, {20, 20}, {0, 20});
    canvas.drawPlain({0, 20}, {20, 20}, {10, 30});
    for (int x = 0; x < 40; ++x) EXPECT_EQ(canvas.at(x, 20), x >= 1 && x <= 20 ? 2 : 0) << x;
    for (int y = 11; y < 30; ++y) EXPECT_EQ(canvas.at(10, y), y == 20 ? 2 : 1) << y;
}

TEST(ScanConverter, RightAndBottomEdgesAreClipped) {
    Canvas canvas(15, 15);
    canvas.drawPlain({10, 10}, {20, 20}, {0, 20});
    Runs expected;
    for (int y = 11; y <= 14; ++y) expected[y] = {21 - y, std::min(y, 14)};
    EXPECT_EQ(canvas.runs(), expected);
}

TEST(ScanConverter, DegenerateTrianglesDrawNothing) {
    Canvas canvas(20, 20);
    canvas.drawPlain({2, 5}, {10, 5}, {18, 5});      // one row
    canvas.drawPlain({2, -9}, {10, -5}, {18, -1});   // above the buffer
    canvas.drawPlain({2, 25}, {10, 30}, {18, 40});   // below it
    canvas.drawPlain({-30, 2}, {-10, 5}, {-18, 9});  // left of it
    EXPECT_TRUE(canvas.runs().empty());
}

TEST(ScanConverter, FarCornersDoNotOverflow) {
    // Corners millions of pixels away (and beyond the 8.8 range) still give sane spans.
    Canvas canvas(32, 32);
    canvas.draw<1>({corner(-2000000000, -5, 0), corner(2000000000, -3, 31), corner(16, 3000000, 15)});
    const Runs runs = canvas.runs();
    ASSERT_EQ(runs.size(), 32u);
    for (auto [y, run] : runs) EXPECT_EQ(run, std::make_pair(0, 31)) << y;
}

// A band's walk starts at its first row with the edges and values the walk from the triangle's
// top gives there, whether the band begins above, at or below the middle corner: random
// triangles (corners far off in every direction, values that wrap in 32 bits) drawn band by band
// match the one whole walk pixel for pixel, and stay within the corners' box.
TEST(ScanConverter, BandsMatchTheWholeWalk) {
    std::mt19937 random(22);
    auto within = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto coordinate = [&](int size) {
        switch (within(0, 5)) {
            case 0: return within(-1 << 26, 1 << 26);  // beyond the 8.8 range
            case 1: return within(-4 * size, 5 * size);
            default: return within(-8, size + 8);
        }
    };
    auto value = [&] { return within(0, 2) ? within(-fixedLimit, fixedLimit) : within(-300, 300); };
    for (int trial = 0; trial < 3000; ++trial) {
        const int width = within(1, 48), height = within(1, 48);
        std::array<FillCorner<3>, 3> corner;
        for (auto& c : corner) c = {{coordinate(width), coordinate(height)}, {value(), value(), value()}};
        Canvas whole(width, height), banded(width, height);
        whole.draw<3>(corner);
        RowCoverage coverage;
        for (int first = 0; first < height;) {
            const int end = std::min(height, first + within(1, 12));
            coverage.reset(width, first, end);
            banded.draw<3>(corner, &coverage);
            first = end;
        }
        // Nothing is written outside the corners' rows and right of the leftmost corner's column
        // up to the rightmost one's: the box in which the depth sort looks for a hidden face.
        int minX = corner[0].position.x, maxX = minX, minY = corner[0].position.y, maxY = minY;
        for (const auto& c : corner) {
            minX = std::min(minX, c.position.x), maxX = std::max(maxX, c.position.x);
            minY = std::min(minY, c.position.y), maxY = std::max(maxY, c.position.y);
        }
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (whole.at(x, y)) {
                    ASSERT_TRUE(x > minX && x <= maxX && y >= minY && y <= maxY) << trial << ": " << x << "," << y;
                }
            }
        }
        ASSERT_EQ(banded.count, whole.count) << trial;
        ASSERT_EQ(banded.value, whole.value) << trial;
        ASSERT_EQ(banded.lastValue, whole.lastValue) << trial;
    }
}

// Triangles of a fan share their spokes: each pixel along a spoke is written exactly once. The one
// exception is the pixel at a shared corner, where an edge restarted exactly at the middle corner
// meets the same edge arriving with truncated steps in the neighbour.
TEST(ScanConverter, SharedEdgesAreDrawnOnceWithoutGaps) {
    const ScreenPoint centre{40, 37};
    const std::vector<ScreenPoint> rim = {{70, 30}, {63, 66}, {35, 74}, {9, 52}, {4, 21}, {28, 3}, {61, 7}};
    Canvas canvas(80, 80);
    for (size_t i = 0; i < rim.size(); ++i) {
        const ScreenPoint a = rim[i], b = rim[(i + 1) % rim.size()];
        if (i % 2) {  // vary which corner comes first
            canvas.drawPlain(centre, a, b);
        } else {
            canvas.drawPlain(b, centre, a);
        }
    }
    int covered = 0;
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            bool corner = x == centre.x && y == centre.y;
            for (ScreenPoint p : rim) corner = corner || (x == p.x && y == p.y);
            EXPECT_LE(canvas.at(x, y), corner ? 2 : 1) << x << "," << y;
            covered += canvas.at(x, y);
        }
    }
    // Every pixel well inside the rim polygon is covered (no cracks along the spokes).
    for (int y = 0; y < canvas.height; ++y) {
        for (int x = 0; x < canvas.width; ++x) {
            bool inside = true;
            for (size_t i = 0; i < rim.size(); ++i) {
                const ScreenPoint a = rim[i], b = rim[(i + 1) % rim.size()];
                const double ex = b.x - a.x, ey = b.y - a.y;
                const double cross = ex * (y - a.y) - ey * (x - a.x);
                if (cross / std::hypot(ex, ey) < 1.5) inside = false;
            }
            if (inside) {
                EXPECT_GE(canvas.at(x, y), 1) << x << "," << y;
            }
        }
    }
    EXPECT_GT(covered, 3000);
}

// The walk as a plain loop over lines, every quantity a 32-bit int and every advance a repeated
// add; `cover(x, y, values)` is called for each pixel in the order the walk reaches it.
template <class Cover>
void walkLineByLine(int width, int height, std::array<FillCorner<3>, 3> c, Cover cover) {
    if (c[1].position.y < c[0].position.y) std::swap(c[0], c[1]);
    if (c[0].position.y > c[2].position.y) std::swap(c[0], c[2]);
    if (c[1].position.y > c[2].position.y) std::swap(c[1], c[2]);
    const int x0 = c[0].position.x, y0 = c[0].position.y, x1 = c[1].position.x, y1 = c[1].position.y;
    const int x2 = c[2].position.x, y2 = c[2].position.y;
    const int s = (y1 - y0) * (x2 - x0) > (y2 - y0) * (x1 - x0) ? 1 : 0;
    const int yLast = std::min(y2, height - 1);
    int y = std::max(y0, 0);
    int j = 1;
    while (j < 3 && c[j].position.y <= y) ++j;
    if (j == 3) return;
    int segEnd = c[j].position.y;
    const int den = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
    int gradient[3];
    for (int i = 0; i < 3; ++i) {
        const int num = c[0].value[i] * (y1 - y2) + c[1].value[i] * (y2 - y0) + c[2].value[i] * (y0 - y1);
        gradient[i] = den == 0 ? 0 : num * 256 / den;
    }
    struct Edge {
        int x, step, value[3], valueStep[3];
    };
    auto edge = [&](const FillCorner<3>& a, const FillCorner<3>& b) {
        const int dy = b.position.y - a.position.y;
        Edge e{a.position.x * 256, (b.position.x - a.position.x) * 256 / dy, {}, {}};
        for (int i = 0; i < 3; ++i) {
            e.value[i] = a.value[i] * 256;
            e.valueStep[i] = (b.value[i] - a.value[i]) * 256 / dy;
        }
        for (int line = a.position.y; line < y; ++line) {
            e.x += e.step;
            for (int i = 0; i < 3; ++i) e.value[i] += e.valueStep[i];
        }
        return e;
    };
    Edge left = j == 2 ? edge(c[s], c[2]) : edge(c[0], c[2 - s]);
    Edge right = j == 2 ? edge(c[1 - s], c[2]) : edge(c[0], c[1 + s]);
    while (y <= yLast) {
        int xl = (left.x >> 8) + 1;
        int span[3] = {left.value[0], left.value[1], left.value[2]};
        for (; xl < 0; ++xl) {
            for (int i = 0; i < 3; ++i) span[i] += gradient[i];
        }
        const int xr = std::min(right.x >> 8, width - 1);
        for (int x = xl; x <= xr; ++x) {
            cover(x, y, span);
            for (int i = 0; i < 3; ++i) span[i] += gradient[i];
        }
        left.x += left.step;
        right.x += right.step;
        for (int i = 0; i < 3; ++i) left.value[i] += left.valueStep[i];
        if (++y < segEnd) continue;
        if (j == 2) return;
        if (y2 != y1) (s == 1 ? left : right) = edge(c[1], c[2]);
        segEnd = std::numeric_limits<int>::max();  // the second edge runs on to the last line
    }
}

// Random triangles in and across every edge of small buffers, with values that stay within 32
// bits: the walker covers the pixels of the plain line-by-line walk, with its values.
TEST(ScanConverter, MatchesTheLineByLineWalk) {
    std::mt19937 random(96);
    auto within = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int trial = 0; trial < 20000; ++trial) {
        const int width = within(1, 40), height = within(1, 40);
        const int reach = within(0, 3) ? 8 : 200;
        std::array<FillCorner<3>, 3> corner;
        for (auto& c : corner) {
            c = {{within(-reach, width + reach), within(-reach, height + reach)},
                 {within(-300, 300), within(-300, 300), within(-300, 300)}};
        }
        Canvas walked(width, height), plain(width, height);
        walked.draw<3>(corner);
        walkLineByLine(width, height, corner, [&](int x, int y, const int* values) {
            const size_t at = size_t(y) * width + x;
            ++plain.count[at];
            plain.value[at] = uint32_t(values[0]);
            plain.lastValue[at] = uint32_t(values[2]);
        });
        ASSERT_EQ(walked.count, plain.count) << trial;
        ASSERT_EQ(walked.value, plain.value) << trial;
        ASSERT_EQ(walked.lastValue, plain.lastValue) << trial;
    }
}

}  // namespace
