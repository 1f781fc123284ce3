/*
 * Builds, combines and inverts row-vector transforms. Both products rest on productRotationOnly,
 * and the in-place forms need a temporary because it writes out while still reading a. The
 * single-axis rotations start from identity and overwrite four elements, while fromAngles writes
 * its combined rotation directly.
 */
#include "engine/matrix.h"

#include <cmath>

void identity(Matrix& m) {
    m.rows[0] = {1.0f, 0.0f, 0.0f};
    m.rows[1] = {0.0f, 1.0f, 0.0f};
    m.rows[2] = {0.0f, 0.0f, 1.0f};
    m.rows[3] = {0.0f, 0.0f, 0.0f};
}

// Row 3 is multiplied too, so a's translation is turned by b: (1, 0, 0) under a quarter turn about
// Z becomes (0, 1, 0).
void productRotationOnly(Matrix& out, const Matrix& a, const Matrix& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            out(r, c) = a(r, 0) * b(0, c) + a(r, 1) * b(1, c) + a(r, 2) * b(2, c);
}

void product(Matrix& out, const Matrix& a, const Matrix& b) {
    productRotationOnly(out, a, b);
    add(out.rows[3], b.rows[3]);
}

void multiply(Matrix& a, const Matrix& b) {
    Matrix t;
    product(t, a, b);
    a = t;
}

void multiplyRotation(Matrix& a, const Matrix& b) {
    Matrix t;
    productRotationOnly(t, a, b);
    a = t;
}

void transposeInverse(Matrix& dst, const Matrix& src) {
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) dst(r, c) = src(c, r);
    dst.rows[3] = {-src.rows[3].x, -src.rows[3].y, -src.rows[3].z};
}

void rigidInverse(Matrix& dst, const Matrix& src) {
    transposeInverse(dst, src);
    // The copy is needed because rotateVector writes dst.x before it has finished reading p.
    // Turning the negated translation by the transposed rotation makes src followed by dst cancel
    // out.
    Vec3 t = dst.rows[3];
    rotateVector(dst.rows[3], t, dst);
}

namespace {
// Sine and cosine at full precision, stored as floats.
float sineStored(float a) { return static_cast<float>(std::sin(static_cast<double>(a))); }
float cosineStored(float a) { return static_cast<float>(std::cos(static_cast<double>(a))); }
}  // namespace

void rotationX(Matrix& m, float a) {
    identity(m);
    m(1, 1) = m(2, 2) = cosineStored(a);
    m(1, 2) = sineStored(a);
    m(2, 1) = -sineStored(a);
}

void rotationY(Matrix& m, float a) {
    identity(m);
    m(0, 0) = m(2, 2) = cosineStored(a);
    m(2, 0) = sineStored(a);
    m(0, 2) = -sineStored(a);
}

void rotationZ(Matrix& m, float a) {
    identity(m);
    m(0, 0) = m(1, 1) = cosineStored(a);
    m(0, 1) = sineStored(a);
    m(1, 0) = -sineStored(a);
}

// The three turns multiplied out. With a = c = 0 and b = pi, h is pi/2, so row 0 is about (0, 0,
// -1), as from rotationY(pi/2).
void fromAngles(Matrix& m, float a, float b, float c) {
    float h = 0.5f * b;
    float sa = sineStored(a), ca = cosineStored(a);
    float sh = sineStored(h), ch = cosineStored(h);
    float sc = sineStored(c), cc = cosineStored(c);
    m.rows[0] = {cc * ch, sc * ch, -sh};
    m.rows[1] = {cc * sh * sa - sc * ca, sc * sh * sa + cc * ca, ch * sa};
    m.rows[2] = {cc * sh * ca + sc * sa, sc * sh * ca - cc * sa, ch * ca};
    m.rows[3] = {0.0f, 0.0f, 0.0f};
}
