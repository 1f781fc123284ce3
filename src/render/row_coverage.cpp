#include "render/row_coverage.h"

void RowCoverage::reset(int width, int height) {
    width_ = width;
    height_ = height;
    fullRows_ = width > 0 ? 0 : height;
    covered_.assign(size_t(width) * size_t(height), kOpen);
    open_.assign(size_t(height), width);
}
