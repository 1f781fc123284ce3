#pragma once
// Affine transform in the row-vector convention: rows 0..2 are the images of the local X, Y and
// Z axes, row 3 the translation; p' = p.x*row0 + p.y*row1 + p.z*row2 + row3. Element (r, c) is
// component c of row r, stored row-major (index 3*r + c). Not initialised by default.
#include "engine/vec3.h"

struct Matrix {
    Vec3 rows[4];

    float& operator()(int r, int c) { return element(rows[r], c); }
    float operator()(int r, int c) const { return element(rows[r], c); }
};
static_assert(sizeof(Matrix) == 12 * sizeof(float) && std::is_standard_layout_v<Matrix>);

inline Vec3& row(Matrix& m, int i) { return m.rows[i]; }
inline const Vec3& row(const Matrix& m, int i) { return m.rows[i]; }
inline void copy(Matrix& dst, const Matrix& src) { dst = src; }

void identity(Matrix& m);

inline void transformPoint(Vec3& dst, const Vec3& p, const Matrix& m) {
    const Vec3* r = m.rows;
    dst.x = p.x * r[0].x + p.y * r[1].x + p.z * r[2].x + r[3].x;
    dst.y = p.x * r[0].y + p.y * r[1].y + p.z * r[2].y + r[3].y;
    dst.z = p.x * r[0].z + p.y * r[1].z + p.z * r[2].z + r[3].z;
}

// Directions and normals: the translation row is ignored.
inline void rotateVector(Vec3& dst, const Vec3& p, const Matrix& m) {
    const Vec3* r = m.rows;
    dst.x = p.x * r[0].x + p.y * r[1].x + p.z * r[2].x;
    dst.y = p.x * r[0].y + p.y * r[1].y + p.z * r[2].y;
    dst.z = p.x * r[0].z + p.y * r[1].z + p.z * r[2].z;
}

// out = a, then b (transforming by out equals transforming by a and then by b). out must not
// alias a or b.
void product(Matrix& out, const Matrix& a, const Matrix& b);
// As product, but b's translation row is not added.
void productRotationOnly(Matrix& out, const Matrix& a, const Matrix& b);
// a = product(a, b) / productRotationOnly(a, b), through a temporary.
void multiply(Matrix& a, const Matrix& b);
void multiplyRotation(Matrix& a, const Matrix& b);

// Transposed rotation, negated (not rotated) translation: the first half of rigidInverse.
void transposeInverse(Matrix& dst, const Matrix& src);
// Inverse of an orthonormal rotation plus translation; scale is not undone.
void rigidInverse(Matrix& dst, const Matrix& src);

void rotationX(Matrix& m, float a);
void rotationY(Matrix& m, float a);
void rotationZ(Matrix& m, float a);
// Turns about X by a, then about Y by b/2 (the middle angle is halved), then about Z by c;
// translation (0, 0, 0).
void fromAngles(Matrix& m, float a, float b, float c);
