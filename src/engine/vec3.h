#pragma once
// Three single-precision floats, contiguous: arrays of Vec3 are also arrays of floats with
// stride 3. A default-constructed Vec3 is not initialised. Every operation stores floats.
#include <cmath>
#include <type_traits>

struct Vec3 {
    float x, y, z;
};
static_assert(sizeof(Vec3) == 3 * sizeof(float) && std::is_standard_layout_v<Vec3>);

inline void zero(Vec3& v) { v.x = v.y = v.z = 0.0f; }

// Component i: 0 = x, 1 = y, 2 = z.
inline float& element(Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }
inline float element(const Vec3& v, int i) { return i == 0 ? v.x : i == 1 ? v.y : v.z; }

inline void copy(Vec3& dst, const Vec3& src) { dst = src; }

inline float length(const Vec3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

// No guard: a zero vector becomes NaN, callers that can meet one test first.
inline void normalize(Vec3& v) {
    float len = length(v);
    v.x /= len;
    v.y /= len;
    v.z /= len;
}

inline void add(Vec3& a, const Vec3& b) { a.x += b.x; a.y += b.y; a.z += b.z; }
inline void sum(Vec3& dst, const Vec3& a, const Vec3& b) { dst = {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline void subtract(Vec3& a, const Vec3& b) { a.x -= b.x; a.y -= b.y; a.z -= b.z; }
inline void difference(Vec3& dst, const Vec3& a, const Vec3& b) { dst = {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline void scale(Vec3& v, float s) { v.x *= s; v.y *= s; v.z *= s; }
inline void scaled(Vec3& dst, const Vec3& v, float s) { dst = {v.x * s, v.y * s, v.z * s}; }

// One reciprocal, three multiplications (not three divisions: the results differ in the last bit).
inline void divide(Vec3& v, float s) { scale(v, 1.0f / s); }

inline float dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// dst must not alias a or b.
inline void cross(Vec3& dst, const Vec3& a, const Vec3& b) {
    dst.x = a.y * b.z - a.z * b.y;
    dst.y = a.z * b.x - a.x * b.z;
    dst.z = a.x * b.y - a.y * b.x;
}
