/*
 * Checks the vector and matrix functions against values worked out by hand and against each other.
 * The results fix the convention: a point is a row multiplied from the left, rows 0 to 2 of a
 * Matrix are the images of the x, y and z axes, and row 3 is the translation. So product(out, a,
 * b) applies a first, then b. Rounded results are compared within a tolerance; a tolerance of 0
 * demands equality.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/matrix.h"

namespace {

constexpr float kTolerance = 1e-6f;

Matrix translation(float x, float y, float z) {
    Matrix m;
    identity(m);
    m.rows[3] = {x, y, z};
    return m;
}

void expectNear(const Vec3& a, const Vec3& b, float tol = kTolerance) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

void expectNear(const Matrix& a, const Matrix& b, float tol = kTolerance) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(a(r, c), b(r, c), tol) << "element " << r << "," << c;
}

void expectIdentity(const Matrix& m, float tol = kTolerance) {
    Matrix id;
    identity(id);
    expectNear(m, id, tol);
}

// Compares with !=, so no tolerance applies: zeros of either sign count as equal, and a NaN in any
// element gives false.
bool sameBits(const Matrix& a, const Matrix& b) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            if (a(r, c) != b(r, c)) return false;
    return true;
}

TEST(Vec3, ComponentsAndElementReferences) {
    Vec3 v = {1.0f, 2.0f, 3.0f};
    element(v, 1) = 7.0f;
    EXPECT_EQ(v.y, 7.0f);
    EXPECT_EQ(element(v, 0), 1.0f);
    EXPECT_EQ(element(v, 2), 3.0f);
    Vec3 arr[2] = {{1, 2, 3}, {4, 5, 6}};
    // Index 4 is y of the second vector, 1 * 3 + 1, which holds only if Vec3 is three floats
    // without padding.
    EXPECT_EQ(reinterpret_cast<float*>(arr)[4], 5.0f);  // stride 3 floats
}

TEST(Vec3, CrossOfAxesFollowsRightHand) {
    Vec3 x = {1, 0, 0}, y = {0, 1, 0}, out;
    cross(out, x, y);
    expectNear(out, {0, 0, 1}, 0.0f);
    cross(out, y, x);
    expectNear(out, {0, 0, -1}, 0.0f);
}

TEST(Vec3, LengthNormalizeAndDivide) {
    Vec3 v = {3, 4, 12};
    // 9 + 16 + 144 = 169, whose root is exactly 13.
    EXPECT_EQ(length(v), 13.0f);
    normalize(v);
    EXPECT_NEAR(length(v), 1.0f, kTolerance);
    Vec3 w = {10, 20, 30};
    divide(w, 10.0f);
    expectNear(w, {1, 2, 3});
    EXPECT_EQ(dot(Vec3{1, 2, 3}, Vec3{4, 5, 6}), 32.0f);
}

TEST(Matrix, IdentityLeavesPointsAndRotateVectorIgnoresTranslation) {
    Matrix m;
    identity(m);
    Vec3 p = {1.5f, -2.0f, 3.25f}, out;
    transformPoint(out, p, m);
    expectNear(out, p, 0.0f);
    m = translation(100, 200, 300);
    rotateVector(out, p, m);
    expectNear(out, p, 0.0f);
    transformPoint(out, p, m);
    // These coordinates and their sums are exact in float, so no tolerance is needed.
    expectNear(out, {101.5f, 198.0f, 303.25f}, 0.0f);
}

TEST(Matrix, ProductAppliesFirstThenSecond) {
    Matrix a = translation(5, 0, 0), b, out;
    rotationZ(b, std::numbers::pi_v<float> / 2);
    product(out, a, b);
    Vec3 p = {1, 0, 0}, viaOut, step, viaSteps;
    transformPoint(viaOut, p, out);
    transformPoint(step, p, a);
    transformPoint(viaSteps, step, b);
    expectNear(viaOut, viaSteps);
    // a moves (1, 0, 0) to (6, 0, 0), and the quarter turn takes that to (0, 6, 0). Turning first
    // would give (5, 1, 0).
    expectNear(viaOut, {0, 6, 0});  // the translation of a is turned by b
}

TEST(Matrix, ProductOfRandomRigidMatricesMatchesTwoSteps) {
    Matrix a, b, out;
    fromAngles(a, 0.3f, 1.1f, -2.0f);
    a.rows[3] = {4, -5, 6};
    fromAngles(b, -1.2f, 0.4f, 0.9f);
    b.rows[3] = {-7, 8, 9};
    product(out, a, b);
    Vec3 p = {0.5f, 2.0f, -3.0f}, viaOut, step, viaSteps;
    transformPoint(viaOut, p, out);
    transformPoint(step, p, a);
    transformPoint(viaSteps, step, b);
    // Chained rotations and larger coordinates round more, hence ten times the default tolerance.
    expectNear(viaOut, viaSteps, 1e-5f);
    Matrix m = a;
    // The in-place form has to give exactly the elements of product(), although it overwrites its
    // own left operand.
    multiply(m, b);
    EXPECT_TRUE(sameBits(m, out));
}

TEST(Matrix, RotationOnlyProductDropsTheSecondTranslation) {
    Matrix a, b = translation(10, 20, 30), out;
    fromAngles(a, 0.5f, 0.25f, 1.0f);
    a.rows[3] = {1, 2, 3};
    productRotationOnly(out, a, b);
    // b has no rotation, so the result must be a itself with translation (1, 2, 3); a full product
    // would give (11, 22, 33).
    EXPECT_TRUE(sameBits(out, a));
    multiplyRotation(a, b);
    EXPECT_TRUE(sameBits(out, a));
}

TEST(Matrix, AxisRotationsTurnTheRightWay) {
    struct Case { void (*make)(Matrix&, float); Vec3 in, out; };
    const Case cases[] = {
        {rotationX, {0, 1, 0}, {0, 0, 1}},
        {rotationY, {0, 0, 1}, {1, 0, 0}},
        {rotationZ, {1, 0, 0}, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        Matrix m;
        c.make(m, std::numbers::pi_v<float> / 2);
        Vec3 out;
        transformPoint(out, c.in, m);
        expectNear(out, c.out);
        EXPECT_EQ(m.rows[3].x, 0.0f);
    }
}

TEST(Matrix, FromAnglesHalvesTheMiddleAngle) {
    Matrix m;
    // A middle angle of pi acts as a quarter turn about y: x goes to -z and z goes to x, and those
    // images are the rows checked below.
    fromAngles(m, 0, std::numbers::pi_v<float>, 0);
    expectNear(m.rows[0], {0, 0, -1});
    expectNear(m.rows[1], {0, 1, 0});
    expectNear(m.rows[2], {1, 0, 0});
    expectNear(m.rows[3], {0, 0, 0}, 0.0f);
}

TEST(Matrix, FromAnglesEqualsXThenHalfYThenZ) {
    const float angles[][3] = {{0.3f, 1.1f, -2.0f}, {-1.2f, 4.4f, 0.9f}, {3.0f, -6.0f, 2.5f}};
    for (const auto& a : angles) {
        Matrix m, rx, ry, rz, t, expected;
        fromAngles(m, a[0], a[1], a[2]);
        rotationX(rx, a[0]);
        // The middle angles 4.4 and -6.0 therefore turn by 2.2 and -3.0; the outer two are used as
        // they are.
        rotationY(ry, 0.5f * a[1]);
        rotationZ(rz, a[2]);
        product(t, rx, ry);
        product(expected, t, rz);
        expectNear(m, expected);
    }
}

TEST(Matrix, RigidInverseUndoesRotationWithTranslation) {
    Matrix m, inv, composed;
    rotationZ(m, 0.7f);
    m.rows[3] = {3, -4, 5};
    rigidInverse(inv, m);
    product(composed, inv, m);
    expectIdentity(composed);
    product(composed, m, inv);
    expectIdentity(composed);

    // The first half alone negates the translation without turning it.
    transposeInverse(inv, m);
    expectNear(inv.rows[3], {-3, 4, -5}, 0.0f);
    product(composed, m, inv);
    // The turn is about z, so the z parts 5 and -5 cancel and the leftover offset shows in x and y
    // only, here about (-3.28, -0.99).
    EXPECT_GT(std::fabs(composed(3, 0)) + std::fabs(composed(3, 1)), 0.1f);

    m.rows[3] = {0, 0, 0};
    // Without a translation the transposed rotation is already the whole inverse.
    transposeInverse(inv, m);
    product(composed, m, inv);
    expectIdentity(composed);
}

}  // namespace
