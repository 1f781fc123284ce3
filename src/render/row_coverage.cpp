#include "render/row_coverage.h"

void RowCoverage::reset(int width, int firstRow, int endRow) {
    width_ = width;
    firstRow_ = firstRow;
    height_ = endRow - firstRow;
    fullRows_ = width > 0 ? 0 : height_;
    covered_.assign(size_t(width) * size_t(height_), kOpen);
    rows_.assign(size_t(height_), Row{width, width, -1});
}
