/*
 * Empties a band's claim bits and row counts; with no width, every row counts as full at once.
 */
#include "render/row_coverage.h"

void RowCoverage::reset(int width, int firstRow, int endRow) {
    width_ = width;
    firstRow_ = firstRow;
    height_ = endRow - firstRow;
    fullRows_ = width > 0 ? 0 : height_;
    words_ = (std::max(width, 0) + 63) / 64;
    claimed_.assign(size_t(words_) * size_t(height_), 0);
    rows_.assign(size_t(height_), Row{width, width, -1});
}
