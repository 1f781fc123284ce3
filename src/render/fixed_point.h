#pragma once
// Integer helpers shared by the projection and the triangle fillers.
//
// The fillers hold positions and shading values in 8.8 fixed point in 32 bits, so an input beyond
// +-(2^23 - 1) could not be represented at all. Inputs are pinned to that range before any
// arithmetic; everything a visible triangle needs lies far inside it.

#include <algorithm>
#include <cstdint>

inline constexpr int fixedLimit = (1 << 23) - 1;

inline int clampToFixedRange(int value) { return std::clamp(value, -fixedLimit, fixedLimit); }

// Conversion toward zero, as a plain cast does, but saturating at the fixed range (and 0 for NaN)
// so that a far-off vertex or a stray light value cannot overflow the conversion.
inline int truncToFixedRange(double value) {
    if (value >= fixedLimit) return fixedLimit;
    if (value <= -fixedLimit) return -fixedLimit;
    if (value != value) return 0;
    return static_cast<int>(value);
}

// Division truncating toward zero; in 32 bits whenever both operands fit, which is the common
// case and much cheaper than a 64-bit division.
inline int64_t divideTruncated(int64_t numerator, int64_t denominator) {
    if (numerator == int32_t(numerator) && denominator == int32_t(denominator) &&
        !(numerator == INT32_MIN && denominator == -1)) {
        return int32_t(numerator) / int32_t(denominator);
    }
    return numerator / denominator;
}

// Integer part of an 8.8 value, rounding toward minus infinity.
inline int64_t floor256(int64_t fixed) { return fixed >> 8; }
