#pragma once
// The one edge walker behind all five triangle fillers.
//
// The triangle is split at its middle corner and walked top to bottom in 8.8 fixed point. Only
// the left edge carries the shading values; across a span they advance by one constant x-gradient
// per face. A column x of a line is covered when floor256(left x) < x <= floor256(right x): the
// left boundary is exclusive, the right one inclusive. Lines and columns outside the buffer are
// skipped arithmetically, as if they had been walked.
//
// A filler supplies the corner values it needs and a span writer,
//   span(uint8_t* row, int xl, int xr, Interpolants<N> start, const Interpolants<N>& gradient),
// called for every non-empty span with 0 <= xl <= xr < width. Interpolants are 8.8 values in
// wrap-around 32-bit arithmetic, so a writer only ever looks at their low bits.
//
// With a RowCoverage in the target (faces drawn near to far) only the coverage's rows are
// written, the edges moved on to them as the walk would have moved them, and the writer is called once per
// uncovered gap of a span, its interpolants advanced to the gap's first column, and the gap is
// claimed whole; a writer that leaves some pixels unwritten (ClaimMode::written) gets a trailing
// claim(a, b) through which it reports the runs it did write, left to right.
//
// Edge x positions are 64-bit and the gradient products are formed in 64 bits: corners projected
// far outside the buffer cannot overflow, and on-screen triangles get the 32-bit results.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>

#include "render/fixed_point.h"
#include "render/row_coverage.h"

struct FillTarget {
    uint8_t* buffer;
    int width;
    int height;
    int pitch;
    RowCoverage* coverage = nullptr;  // null: every span is written whole
};

enum class ClaimMode { span, written };

struct ScreenPoint {
    int x;
    int y;
};

template <int N>
using Interpolants = std::array<uint32_t, N>;

template <int N>
struct FillCorner {
    ScreenPoint position;
    std::array<int32_t, N> value;  // plain integers; the walker makes them 8.8
};

// 8.8 change of a corner value per pixel along x; 0 for a triangle of zero area. Inputs lie
// within +-fixedLimit (the walker pins them there), so the 64-bit products cannot overflow.
int64_t gradientX(const std::array<int32_t, 3>& value, const std::array<ScreenPoint, 3>& position);

namespace scan_detail {

template <int N>
struct Edge {
    int64_t x = 0;
    int64_t step = 0;
    Interpolants<N> value{};
    Interpolants<N> valueStep{};
};

// Edge from corner a to corner b (b lower), advanced by `lines` lines.
template <int N>
Edge<N> makeEdge(const FillCorner<N>& a, const FillCorner<N>& b, int64_t lines) {
    Edge<N> edge;
    const int64_t dy = b.position.y - a.position.y;
    edge.step = divideTruncated(int64_t{b.position.x - a.position.x} * 256, dy);
    edge.x = int64_t{a.position.x} * 256 + lines * edge.step;
    for (int i = 0; i < N; ++i) {
        edge.valueStep[i] =
            static_cast<uint32_t>(divideTruncated(int64_t{b.value[i] - a.value[i]} * 256, dy));
        edge.value[i] =
            static_cast<uint32_t>(a.value[i]) * 256u + static_cast<uint32_t>(lines) * edge.valueStep[i];
    }
    return edge;
}

template <int N>
void advance(Edge<N>& edge) {
    edge.x += edge.step;
    for (int i = 0; i < N; ++i) edge.value[i] += edge.valueStep[i];
}

// `lines` calls of advance at once: the same sums, exact in 64 bits and wrapping alike in 32.
template <int N>
void advance(Edge<N>& edge, int lines) {
    edge.x += int64_t{lines} * edge.step;
    for (int i = 0; i < N; ++i) edge.value[i] += static_cast<uint32_t>(lines) * edge.valueStep[i];
}

// The span xl..xr of line y, written gap by gap where a coverage decides which pixels are open.
template <int N, ClaimMode mode, class Span>
void writeLine(const FillTarget& target, int y, int xl, int xr, const Interpolants<N>& start,
               const Interpolants<N>& gradient, Span& span) {
    uint8_t* row = target.buffer + std::ptrdiff_t{y} * target.pitch;
    RowCoverage* coverage = target.coverage;
    if (!coverage) {
        if constexpr (mode == ClaimMode::span) {
            span(row, xl, xr, start, gradient);
        } else {
            span(row, xl, xr, start, gradient, [](int, int) {});
        }
        return;
    }
    if (coverage->rowFull(y)) return;
    coverage->forEachGap(y, xl, xr, [&](int a, int b) {
        Interpolants<N> at = start;
        if (a != xl) {
            for (int i = 0; i < N; ++i) at[i] += static_cast<uint32_t>(a - xl) * gradient[i];
        }
        if constexpr (mode == ClaimMode::span) {
            span(row, a, b, at, gradient);
            coverage->claim(y, a, b);
        } else {
            span(row, a, b, at, gradient, [coverage, y](int first, int last) { coverage->claim(y, first, last); });
        }
    });
}

}  // namespace scan_detail

template <int N, ClaimMode mode = ClaimMode::span, class Span>
void scanConvert(const FillTarget& target, std::array<FillCorner<N>, 3> corner, Span&& span) {
    for (FillCorner<N>& c : corner) {
        c.position.x = clampToFixedRange(c.position.x);
        c.position.y = clampToFixedRange(c.position.y);
        for (int32_t& v : c.value) v = clampToFixedRange(v);
    }
    // Sort top to bottom; strict comparisons keep corners of one row in their given order.
    if (corner[1].position.y < corner[0].position.y) std::swap(corner[0], corner[1]);
    if (corner[0].position.y > corner[2].position.y) std::swap(corner[0], corner[2]);
    if (corner[1].position.y > corner[2].position.y) std::swap(corner[1], corner[2]);
    const auto [x0, y0] = corner[0].position;
    const auto [x1, y1] = corner[1].position;
    const auto [x2, y2] = corner[2].position;

    // s = 1: the middle corner lies left of the long edge P0-P2.
    const int s = int64_t{y1 - y0} * (x2 - x0) > int64_t{y2 - y0} * (x1 - x0) ? 1 : 0;

    const int yLast = std::min(y2, target.height - 1);
    int y = std::max(y0, 0);
    int j = 1;
    while (j < 3 && corner[j].position.y <= y) ++j;
    if (j == 3 || y > yLast) return;
    const int firstRow = target.coverage ? target.coverage->firstRow() : 0;
    const int endRow = target.coverage ? target.coverage->endRow() : target.height;
    if (yLast < firstRow || y >= endRow) return;
    int segEnd = corner[j].position.y;

    Interpolants<N> gradient{};
    const std::array<ScreenPoint, 3> position{corner[0].position, corner[1].position, corner[2].position};
    for (int i = 0; i < N; ++i) {
        gradient[i] = static_cast<uint32_t>(
            gradientX({corner[0].value[i], corner[1].value[i], corner[2].value[i]}, position));
    }

    scan_detail::Edge<N> left, right;
    if (j == 2) {
        left = scan_detail::makeEdge(corner[s], corner[2], y - corner[s].position.y);
        right = scan_detail::makeEdge(corner[1 - s], corner[2], y - corner[1 - s].position.y);
    } else {
        left = scan_detail::makeEdge(corner[0], corner[2 - s], y - y0);
        right = scan_detail::makeEdge(corner[0], corner[1 + s], y - y0);
    }

    // At the middle corner the short edge is replaced by the lower one (not for a flat bottom).
    // Decided outside the lambda: clang before 16 (the browser build's) cannot capture bindings.
    const bool flatBottom = y2 - y1 == 0;
    auto turnAtMiddleCorner = [&] {
        if (flatBottom) return;
        if (s == 1) {
            left = scan_detail::makeEdge(corner[1], corner[2], 0);
        } else {
            right = scan_detail::makeEdge(corner[1], corner[2], 0);
        }
    };

    // The edges are moved on to a coverage's band as walking the lines above it would move them.
    if (y < firstRow) {
        if (firstRow >= segEnd) {
            if (j == 2) return;
            scan_detail::advance(left, segEnd - y);
            scan_detail::advance(right, segEnd - y);
            y = segEnd;
            turnAtMiddleCorner();
            segEnd = std::numeric_limits<int>::max();
        }
        scan_detail::advance(left, firstRow - y);
        scan_detail::advance(right, firstRow - y);
        y = firstRow;
    }

    while (y <= yLast && y < endRow) {
        int64_t xl = floor256(left.x) + 1;
        int64_t xr = floor256(right.x);
        if (xr >= target.width) xr = target.width - 1;
        if (std::max<int64_t>(xl, 0) <= xr) {
            Interpolants<N> start = left.value;
            if (xl < 0) {
                for (int i = 0; i < N; ++i) start[i] += static_cast<uint32_t>(-xl) * gradient[i];
                xl = 0;
            }
            scan_detail::writeLine<N, mode>(target, y, static_cast<int>(xl), static_cast<int>(xr), start, gradient,
                                            span);
        }
        scan_detail::advance(left);
        scan_detail::advance(right);
        ++y;
        if (y < segEnd) continue;
        if (j == 2) return;  // the bottom row is left out when the walk began below the middle corner
        turnAtMiddleCorner();
        segEnd = std::numeric_limits<int>::max();  // no further corner: run on to yLast, bottom row included
    }
}
