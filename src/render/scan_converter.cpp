/*
 * Weights corner values and x positions by the same y differences, whose quotient is the gradient.
 */
#include "render/scan_converter.h"

int64_t gradientX(const std::array<int32_t, 3>& value, const std::array<ScreenPoint, 3>& position) {
    const int64_t d0 = int64_t{position[1].y} - position[2].y;
    const int64_t d1 = int64_t{position[2].y} - position[0].y;
    const int64_t d2 = int64_t{position[0].y} - position[1].y;
    const int64_t denominator = position[0].x * d0 + position[1].x * d1 + position[2].x * d2;
    if (denominator == 0) return 0;
    const int64_t numerator = value[0] * d0 + value[1] * d1 + value[2] * d2;
    // Corners (0,0), (4,0), (0,4) with values 0, 8, 0 give 32 * 256 / 16 = 512, or 2 per pixel.
    return divideTruncated(numerator * 256, denominator);
}
