#pragma once
// Which pixels of a frame's faces are already decided, for drawing the faces near to far: the
// first face to claim a pixel is the one the painter's order would have drawn last, so later
// (farther) faces fill only the gaps. One bit per pixel, searched 64 at a time, and per row
// the count of open pixels and the first and last claimed column: covered rows are passed over
// at once, and a row whose claims form one run (neighbouring faces usually leave it so) needs no
// search. A coverage spans a band of rows; faces are filled only within it, so bands can be
// filled side by side.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

class RowCoverage {
public:
    // Nothing covered in rows firstRow..endRow - 1 of a target `width` wide. Keeps its memory.
    void reset(int width, int firstRow, int endRow);

    int firstRow() const { return firstRow_; }
    int endRow() const { return firstRow_ + height_; }
    bool rowFull(int y) const { return rows_[y - firstRow_].open == 0; }
    bool allFull() const { return fullRows_ == height_; }

    // Calls write(a, b) for every open run a..b (inclusive) within xl..xr, left to right. write
    // may claim pixels of the run it is given.
    template <class Write>
    void forEachGap(int y, int xl, int xr, Write&& write) {
        const Row& state = rows_[y - firstRow_];
        const int claimed = width_ - state.open;
        if (claimed == 0) {
            write(xl, xr);
            return;
        }
        if (state.last - state.first + 1 == claimed) {  // the claimed columns are one run
            const int leftEnd = std::min(xr, state.first - 1);
            const int rightStart = std::max(xl, state.last + 1);
            if (xl <= leftEnd) write(xl, leftEnd);
            if (rightStart <= xr) write(rightStart, xr);
            return;
        }
        const uint64_t* claimedBits = row(y);
        int x = xl;
        while (true) {
            x = find(claimedBits, x, xr, false);
            if (x > xr) return;
            const int end = find(claimedBits, x, xr, true) - 1;
            write(x, end);
            x = end + 1;
        }
    }

    // Whether every pixel of rows top..bottom and columns xl..xr, as far as they lie within the
    // band and the width, is claimed.
    bool covers(int top, int bottom, int xl, int xr) const {
        top = std::max(top, firstRow_);
        bottom = std::min(bottom, endRow() - 1);
        xl = std::max(xl, 0);
        xr = std::min(xr, width_ - 1);
        if (xl > xr) return true;
        for (int y = top; y <= bottom; ++y) {
            const Row& state = rows_[y - firstRow_];
            if (state.open == 0) continue;
            if (state.first > xl || state.last < xr) return false;
            const bool oneRun = state.last - state.first + 1 == width_ - state.open;
            if (!oneRun && !allClaimed(y, xl, xr)) return false;
        }
        return true;
    }

    // Marks the open run a..b (inclusive) as covered.
    void claim(int y, int a, int b) {
        uint64_t* bits = row(y);
        const int first = a >> 6, last = b >> 6;
        const uint64_t from = ~uint64_t{0} << (a & 63), to = ~uint64_t{0} >> (63 - (b & 63));
        if (first == last) {
            bits[first] |= from & to;
        } else {
            bits[first] |= from;
            for (int w = first + 1; w < last; ++w) bits[w] = ~uint64_t{0};
            bits[last] |= to;
        }
        Row& state = rows_[y - firstRow_];
        state.open -= b - a + 1;
        state.first = std::min(state.first, a);
        state.last = std::max(state.last, b);
        if (state.open == 0) ++fullRows_;
    }

private:
    uint64_t* row(int y) { return claimed_.data() + size_t(y - firstRow_) * size_t(words_); }

    // Whether columns a..b of row y are all claimed.
    bool allClaimed(int y, int a, int b) const {
        const uint64_t* bits = claimed_.data() + size_t(y - firstRow_) * size_t(words_);
        const int first = a >> 6, last = b >> 6;
        const uint64_t from = ~uint64_t{0} << (a & 63), to = ~uint64_t{0} >> (63 - (b & 63));
        if (first == last) return (bits[first] & from & to) == (from & to);
        if ((bits[first] & from) != from || (bits[last] & to) != to) return false;
        for (int w = first + 1; w < last; ++w) {
            if (bits[w] != ~uint64_t{0}) return false;
        }
        return true;
    }

    // The first column from x on (xr + 1 if none up to xr) that is claimed, or open.
    static int find(const uint64_t* bits, int x, int xr, bool claimed) {
        while (x <= xr) {
            const uint64_t word = (claimed ? bits[x >> 6] : ~bits[x >> 6]) & (~uint64_t{0} << (x & 63));
            if (word) return std::min(xr + 1, (x & ~63) + std::countr_zero(word));
            x = (x & ~63) + 64;
        }
        return xr + 1;
    }

    std::vector<uint64_t> claimed_;  // per row of the band words_ words, bit x % 64 of word x / 64 for column x
    struct Row {
        int open;   // pixels not claimed
        int first;  // first and last claimed column; width and -1 while none is
        int last;
    };

    std::vector<Row> rows_;
    int width_ = 0;
    int words_ = 0;
    int firstRow_ = 0;
    int height_ = 0;
    int fullRows_ = 0;
};
