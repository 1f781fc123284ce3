// The wormhole's tube, its ring buffer and the corridor flight, driven without the machine.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "scenes/tube.h"
#include "scenes/tube_flight.h"
#include "scenes/tube_rings.h"
#include "shell/services/random.h"

namespace {

constexpr int kRate = 70;

// A world holding a funnel-shaped tube, as the scene has it when the flight starts.
struct TubeWorld {
    World world;
    Mesh* tube = new Mesh(&world, nullptr, nullptr);
    TubeWorld() {
        buildTube(*tube);
        shapeFunnel(*tube);
    }
    Vertex& vertex(int r, int s) { return tube->vertices[r * kTubeSegments + s]; }
    Face& face(int r, int s, int half) { return tube->faces[r * 32 + 2 * s + half]; }
    std::vector<Vec3> positions() const {
        std::vector<Vec3> p;
        for (int i = 0; i < tube->vertexCount; ++i) p.push_back(tube->vertices[i].local);
        return p;
    }
};

int indexOf(const TubeWorld& t, const Vertex* v) { return int(v - t.tube->vertices.get()); }

void expectSameVec(const Vec3& a, const Vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Every vertex normal against the normalised sum of the normals of all faces that use the
// vertex, found through its face uses rather than by the ring arithmetic.
void expectNormalsFromUses(TubeWorld& t) {
    for (int i = 0; i < t.tube->vertexCount; ++i) {
        const VertexUses& v = t.tube->vertexUses[i];
        ASSERT_EQ(v.useCount, 6) << "vertex " << i;
        Vec3 sum{0, 0, 0};
        for (int u = 0; u < v.useCount; ++u) add(sum, faceNormal(*v.uses[u].face));
        normalize(sum);
        expectSameVec(t.tube->normals[i].normal, sum, 2e-5f, "vertex normal");
    }
}

TEST(WormholeTube, HasFortyRingsOfSixteenWithTwoTrianglesPerQuad) {
    TubeWorld t;
    EXPECT_EQ(t.tube->vertexCount, 640);
    EXPECT_EQ(t.tube->faceCount, 1280);
    EXPECT_EQ(t.tube->normalCount, 640);
    EXPECT_EQ(t.world.faceTotal, 1280);
    EXPECT_EQ(t.tube->radius, 100000.0f);
    struct Quad {
        int r, s, r1, s1;
    };
    // Quads inside, at the end of a ring, and the ones that close the buffer (39 -> 0).
    for (Quad q : {Quad{0, 0, 1, 1}, Quad{7, 15, 8, 0}, Quad{39, 3, 0, 4}, Quad{39, 15, 0, 0}}) {
        Face& first = t.face(q.r, q.s, 0);
        Face& second = t.face(q.r, q.s, 1);
        EXPECT_EQ(indexOf(t, first.v[0]), q.r * 16 + q.s);
        EXPECT_EQ(indexOf(t, first.v[1]), q.r1 * 16 + q.s1);
        EXPECT_EQ(indexOf(t, first.v[2]), q.r * 16 + q.s1);
        EXPECT_EQ(indexOf(t, second.v[0]), q.r * 16 + q.s);
        EXPECT_EQ(indexOf(t, second.v[1]), q.r1 * 16 + q.s);
        EXPECT_EQ(indexOf(t, second.v[2]), q.r1 * 16 + q.s1);
        for (Face* f : {&first, &second})
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(f->n[k] - t.tube->normals.get(), f->v[k] - t.tube->vertices.get()) << "normal of corner " << k;
                EXPECT_EQ(f->n[k]->position, &f->v[k]->view);
            }
        EXPECT_EQ(first.uv[1].u, 63);
        EXPECT_EQ(first.uv[1].v, 63);
        EXPECT_EQ(first.uv[2].u, 63);
        EXPECT_EQ(first.uv[2].v, 0);
        EXPECT_EQ(second.uv[1].u, 0);
        EXPECT_EQ(second.uv[1].v, 63);
    }
    delete t.tube;
    EXPECT_EQ(t.world.faceTotal, 0);
}

TEST(WormholeTube, StartsAsAFunnelLitFromInside) {
    TubeWorld t;
    for (int r : {0, 9, 39}) {
        float radius = float(1000.0 / (r + 1) + 100.0);
        for (int s : {0, 4, 11}) {
            const Vec3& p = t.vertex(r, s).local;
            EXPECT_NEAR(std::hypot(p.x, p.y), radius, radius * 1e-6f);
            EXPECT_EQ(p.z, float(r * 50));
        }
    }
    EXPECT_NEAR(t.vertex(0, 0).local.x, 1100.0f, 1e-3f);
    EXPECT_NEAR(t.vertex(39, 4).local.y, 125.0f, 1e-4f);
    // Away from the faces that close the buffer the normals point at the axis.
    for (int r = 1; r < 39; ++r)
        for (int s = 0; s < 16; ++s) {
            const Vertex& v = t.vertex(r, s);
            EXPECT_LT(v.local.x * t.tube->normals[r * 16 + s].normal.x + v.local.y * t.tube->normals[r * 16 + s].normal.y,
                      0.0f)
                << r << "," << s;
        }
    Face& f = t.face(3, 5, 1);
    Vec3 c{(f.v[0]->local.x + f.v[1]->local.x + f.v[2]->local.x) / 3, 0, 0};
    EXPECT_NEAR(f.centroid.x, c.x, 1e-3f);
    expectNormalsFromUses(t);
}

// The ring points are the float angle's cosine and sine at full precision, times the radius in
// double, each stored as a float once. The float cosine, or a product in float, is an ulp off for
// about half the funnel's vertices and for some of every winding ring.
TEST(WormholeTube, RingPointsAreTakenAtFullPrecision) {
    TubeWorld t;
    for (int r = 0; r < kTubeRings; ++r) {
        const float radius = float(1000.0 / (r + 1) + 100.0);
        for (int s = 0; s < kTubeSegments; ++s) {
            const double angle = float(s * 3.1415926536 * 2.0 * 0.0625);
            ASSERT_EQ(t.vertex(r, s).local.x, float(std::cos(angle) * radius)) << r << "," << s;
            ASSERT_EQ(t.vertex(r, s).local.y, float(std::sin(angle) * radius)) << r << "," << s;
        }
    }
    for (float z : {2000.0f, 2050.0f, 7300.0f, 12450.0f}) {
        const RingShape ring = windingRing(z);
        const float cx = float(std::cos(z / 100.0) * 100.0 * 0.5 + std::cos(z / 400.0) * 100.0 * 0.5);
        const float cy = float(std::sin(z / 100.0) * 100.0 * 0.5 + std::sin(z / 400.0) * 100.0 * 0.5);
        for (int s = 0; s < kTubeSegments; ++s) {
            const double angle = float(s * 3.1415926536 * 2.0 * 0.0625);
            ASSERT_EQ(ring.x[s], float(std::cos(angle) * 100.0 * 2.0 + cx)) << z << "," << s;
            ASSERT_EQ(ring.y[s], float(std::sin(angle) * 100.0 * 2.0 + cy)) << z << "," << s;
        }
    }
}

// Crumpled so that the two triangles of a quad face clearly different ways: a normal built from
// the wrong triangles no longer matches.
TEST(WormholeTube, RingNormalsSumTheSixTrianglesRoundEachVertex) {
    TubeWorld t;
    uint32_t state = 12345;
    auto jitter = [&state] {
        state = state * 1664525u + 1013904223u;
        return float(int(state >> 24) - 128) * 0.4f;
    };
    for (int i = 0; i < t.tube->vertexCount; ++i) {
        Vec3& p = t.tube->vertices[i].local;
        p = {p.x + jitter(), p.y + jitter(), p.z + jitter() * 0.3f};
    }
    for (int r = 0; r < kTubeRings; ++r) recomputeRingNormals(*t.tube, r);
    expectNormalsFromUses(t);
}

TEST(WormholeTube, FaceNormalFollowsTheCornerOrder) {
    Vertex a, b, c;
    a.local = {0, 0, 5};
    b.local = {2, 0, 5};
    c.local = {0, 3, 5};
    Face f;
    f.v[0] = &a;
    f.v[1] = &b;
    f.v[2] = &c;
    expectSameVec(faceNormal(f), {0, 0, 1}, 0, "counter-clockwise in x, y");
    std::swap(f.v[1], f.v[2]);
    expectSameVec(faceNormal(f), {0, 0, -1}, 0, "reversed");
}

TEST(WormholeRings, FirstFrameOfTheEndlessTubePlacesThirtyNineRings) {
    TubeWorld t;
    RingBuffer rings{2000.0f, 0};
    endlessTubeStep(*t.tube, rings, 0, kRate);
    EXPECT_EQ(rings.nextRing, 39);
    EXPECT_EQ(rings.ringZ, 3950.0f);
    for (int r = 0; r < 39; ++r) {
        RingShape expected = windingRing(float(2000 + 50 * r));
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(t.vertex(r, s).local.x, expected.x[s]);
            EXPECT_EQ(t.vertex(r, s).local.y, expected.y[s]);
            EXPECT_EQ(t.vertex(r, s).local.z, float(2000 + 50 * r));
        }
    }
    EXPECT_EQ(t.vertex(39, 0).local.z, 1950.0f) << "the funnel's last ring stays until its turn";
    // The next frame, one refresh and about 7 units on, re-uses only the funnel's last ring.
    std::vector<Vec3> before = t.positions();
    endlessTubeStep(*t.tube, rings, 1, kRate);
    EXPECT_EQ(rings.nextRing, 0);
    EXPECT_EQ(rings.ringZ, 4000.0f);
    std::vector<Vec3> after = t.positions();
    for (int i = 0; i < 39 * 16; ++i) ASSERT_EQ(after[size_t(i)].z, before[size_t(i)].z) << i;
    EXPECT_EQ(t.vertex(39, 7).local.z, 3950.0f);
    expectNormalsFromUses(t);
}

TEST(WormholeRings, AStallPlacesManyRingsEachRecyclingTheOldest) {
    TubeWorld t;
    RingBuffer rings{2000.0f, 0};
    endlessTubeStep(*t.tube, rings, 0, kRate);
    // Four seconds without a frame: 2000 units, 40 more rings on top of the 39.
    endlessTubeStep(*t.tube, rings, 4 * kRate, kRate);
    EXPECT_EQ(rings.ringZ, 5950.0f);
    EXPECT_EQ(rings.nextRing, (39 + 40) % 40);
    // The tube is the last 40 rings placed, 3950 .. 5900, and reaches 1950 ahead of z = 6000 - 50.
    std::set<float> zs;
    for (int r = 0; r < 40; ++r) {
        float z = t.vertex(r, 0).local.z;
        zs.insert(z);
        for (int s = 1; s < 16; ++s) EXPECT_EQ(t.vertex(r, s).local.z, z);
    }
    EXPECT_EQ(zs.size(), 40u);
    EXPECT_EQ(*zs.begin(), 3950.0f);
    EXPECT_EQ(*zs.rbegin(), 5900.0f);
    // The newest ring sits just behind nextRing, the oldest at it.
    EXPECT_EQ(t.vertex((rings.nextRing + 39) % 40, 0).local.z, 5900.0f);
    EXPECT_EQ(t.vertex(rings.nextRing, 0).local.z, 3950.0f);
    expectNormalsFromUses(t);
}

TEST(WormholeRings, SquareRingHasExactCornersFollowedByPulledInOnes) {
    RingShape q = squareRing();
    const float pulled = float(100 * 0.999);
    const float third = (1.0f * -100.0f + 2.0f * 100.0f) / 3.0f;
    struct Expect {
        int s;
        float x, y;
    };
    for (Expect e : {Expect{0, pulled, pulled}, Expect{1, third, 100}, Expect{3, -100, 100}, Expect{4, -pulled, pulled},
                     Expect{7, -100, -100}, Expect{8, -pulled, -pulled}, Expect{11, 100, -100},
                     Expect{12, pulled, -pulled}, Expect{15, 100, 100}}) {
        EXPECT_EQ(q.x[e.s], e.x) << "segment " << e.s;
        EXPECT_EQ(q.y[e.s], e.y) << "segment " << e.s;
    }
    std::set<std::pair<float, float>> distinct;
    for (int s = 0; s < 16; ++s) distinct.insert({q.x[s], q.y[s]});
    EXPECT_EQ(distinct.size(), 16u) << "no two vertices of a square ring coincide";
}

TEST(WormholeRings, SquareWeightGrowsInThirdsOfWholeSeconds) {
    struct Case {
        uint32_t elapsed;
        float m;
    };
    for (Case c : {Case{15 * kRate, 0.0f}, Case{16 * kRate - 1, 0.0f}, Case{16 * kRate, float(1 / 3.0)},
                   Case{17 * kRate + 35, float(2 / 3.0)}, Case{18 * kRate, 1.0f}, Case{21 * kRate - 1, 1.0f}})
        EXPECT_EQ(squareWeight(c.elapsed, kRate), c.m) << c.elapsed;
}

// A slow frame gives every ring it places the weight of that frame, and later frames leave
// them as they were.
TEST(WormholeRings, MorphRingsKeepTheWeightTheyWerePlacedWith) {
    TubeWorld t;
    RingBuffer rings{2000.0f, 0};
    endlessTubeStep(*t.tube, rings, 0, kRate);
    uint32_t before = 15 * kRate;
    endlessTubeStep(*t.tube, rings, before - 1, kRate);
    const RingBuffer atMorph = rings;
    // One frame at 16.5 s after a stall of 1.5 s: about 15 rings with m = 1/3.
    const uint32_t slow = 16 * kRate + 35;
    morphStep(*t.tube, rings, slow, kRate);
    const int placed = (rings.nextRing - atMorph.nextRing + 40) % 40;
    ASSERT_GE(placed, 10);
    const float m = float(1 / 3.0);
    std::vector<Vec3> thirdRings;
    for (int i = 0; i < placed; ++i) {
        int r = (atMorph.nextRing + i) % 40;
        float z = float(atMorph.ringZ + 50.0 * i);
        RingShape expected = blendRings(windingRing(z), squareRing(), m);
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(t.vertex(r, s).local.x, expected.x[s]) << "ring " << r;
            EXPECT_EQ(t.vertex(r, s).local.y, expected.y[s]) << "ring " << r;
            thirdRings.push_back(t.vertex(r, s).local);
        }
    }
    // Half a second later at m = 2/3: the rings of the slow frame are untouched.
    morphStep(*t.tube, rings, 17 * kRate + 35, kRate);
    ASSERT_LE(float(rings.ringZ - atMorph.ringZ) / 50.0f, 40.0f - 8) << "the slow frame's rings are not re-used yet";
    for (int i = 0; i < placed; ++i) {
        int r = (atMorph.nextRing + i) % 40;
        for (int s = 0; s < 16; ++s) {
            EXPECT_EQ(t.vertex(r, s).local.x, thirdRings[size_t(i * 16 + s)].x);
            EXPECT_EQ(t.vertex(r, s).local.y, thirdRings[size_t(i * 16 + s)].y);
        }
    }
    // From 18 s every new ring is the exact square.
    morphStep(*t.tube, rings, 18 * kRate + 10, kRate);
    int newest = (rings.nextRing + 39) % 40;
    RingShape q = squareRing();
    for (int s = 0; s < 16; ++s) {
        EXPECT_EQ(t.vertex(newest, s).local.x, q.x[s]);
        EXPECT_EQ(t.vertex(newest, s).local.y, q.y[s]);
    }
}

TEST(WormholeRings, CorridorStopsGrowingAtEighteenSeconds) {
    TubeWorld t;
    RingBuffer rings{14450.0f, 0};  // where the morph leaves it
    CameraSway sway;
    startSway(sway, kRate);
    corridorStep(*t.tube, rings, sway, 0, kRate);
    EXPECT_EQ(rings.ringZ, 15450.0f) << "the first corridor frame catches up with the jump to 13500";
    corridorStep(*t.tube, rings, sway, 18 * kRate - 1, kRate);
    const RingBuffer at18 = rings;
    EXPECT_EQ(at18.ringZ, float(15450 + 50 * 180)) << "the last ring near 24400";
    std::vector<Vec3> last = t.positions();
    for (uint32_t e : {18u * kRate, 20u * kRate, 22u * kRate - 1}) {
        corridorStep(*t.tube, rings, sway, e, kRate);
        EXPECT_EQ(rings.ringZ, at18.ringZ);
        EXPECT_EQ(rings.nextRing, at18.nextRing);
        std::vector<Vec3> now = t.positions();
        for (size_t i = 0; i < now.size(); ++i) {
            ASSERT_EQ(now[i].x, last[i].x) << i;
            ASSERT_EQ(now[i].z, last[i].z) << i;
        }
    }
    // The camera passes the last ring before the end.
    Matrix mc = corridorStep(*t.tube, rings, sway, 22 * kRate - 1, kRate);
    EXPECT_GT(row(mc, 3).z, at18.ringZ - 50.0f);
}

TEST(WormholeFlight, ApproachEndsAtFifteenAndAHalfSeconds) {
    Matrix first = approachCamera(0, kRate);
    EXPECT_EQ(row(first, 3).z, -2100.0f);
    EXPECT_LT(row(approachCamera(1084, kRate), 3).z, 1000.0f);
    EXPECT_GE(row(approachCamera(1085, kRate), 3).z, 1000.0f);
    // Swinging and rolling: the rotated translation moves the camera off the axis at first.
    EXPECT_GT(std::hypot(row(first, 3).x, row(first, 3).y), 100.0f);
}

TEST(WormholeCorridor, SidesAndTexelsFollowRingAndSegment) {
    TubeWorld t;
    Material* ceiling = new Material(&t.world, "C");
    Material* wall = new Material(&t.world, "W");
    Material* floor = new Material(&t.world, "F");
    dressCorridor(*t.tube, ceiling, wall, floor);
    for (int r : {0, 17, 39})
        for (int s = 0; s < 16; ++s) {
            Material* side = s < 4 ? ceiling : s < 8 ? wall : s < 12 ? floor : wall;
            EXPECT_EQ(t.face(r, s, 0).material, side);
            EXPECT_EQ(t.face(r, s, 1).material, side);
        }
    struct Texel {
        int r, s, half, corner, u, v;
    };
    for (Texel e : {Texel{0, 0, 0, 0, 0, 0}, Texel{2, 3, 0, 1, 128, 96}, Texel{2, 3, 0, 2, 128, 64},
                    Texel{2, 3, 1, 1, 96, 96}, Texel{39, 15, 1, 2, 512, 1280}, Texel{39, 15, 0, 0, 480, 1248}}) {
        EXPECT_EQ(t.face(e.r, e.s, e.half).uv[e.corner].u, e.u) << e.r << "," << e.s << "," << e.half;
        EXPECT_EQ(t.face(e.r, e.s, e.half).uv[e.corner].v, e.v) << e.r << "," << e.s << "," << e.half;
    }
}

// Follows the program-wide generator from outside: three outputs fix the low 31 bits of its
// state, and the top bit never reaches an output.
struct GeneratorMirror {
    uint32_t state = 0;
    static uint32_t step(uint32_t s) { return s * 1103515245u + 12345u; }
    static int output(uint32_t s) { return int(s >> 16 & 0x7FFF); }
    int next() {
        state = step(state);
        return output(state);
    }
    void sync() {
        int a = demo::random(), b = demo::random(), c = demo::random();
        int found = 0;
        for (uint32_t low = 0; low < (1u << 16); ++low) {
            uint32_t s = uint32_t(a) << 16 | low;
            if (output(step(s)) == b && output(step(step(s))) == c) {
                state = step(step(s));
                ++found;
            }
        }
        ASSERT_EQ(found, 1);
    }
};

float targetOf(int r) { return float((r % 256) / 640.0 - 0.19634954085); }

TEST(WormholeSway, DrawsSixNumbersToStartAndFourAtEveryNewTarget) {
    GeneratorMirror mirror;
    mirror.sync();
    CameraSway sway;
    startSway(sway, kRate);
    int next = 0;
    for (int a = 0; a < 3; ++a) {
        EXPECT_EQ(sway.target[a], targetOf(mirror.next())) << "axis " << a;
        next = int(uint32_t(mirror.next() % 256 * kRate) >> 7);
        EXPECT_EQ(sway.angle[a], 0.0f);
        EXPECT_EQ(sway.speed[a], 0.0f);
    }
    EXPECT_EQ(sway.next, next) << "the interval drawn for the last axis";
    EXPECT_EQ(sway.prev, 0);

    // Frames before `next` draw nothing; the frame at it draws three targets and an interval.
    int frames = 0;
    for (uint32_t e = 0; e < uint32_t(sway.next); ++e, ++frames) stepSway(sway, e, kRate);
    uint32_t change = uint32_t(sway.next);
    stepSway(sway, change, kRate);
    for (int a = 0; a < 3; ++a) EXPECT_EQ(sway.target[a], targetOf(mirror.next()));
    EXPECT_EQ(uint32_t(sway.next), change + (uint32_t(mirror.next() % 256 * kRate) >> 7));
    EXPECT_EQ(demo::random(), mirror.next()) << "no other draws after " << frames + 1 << " frames";
}

TEST(WormholeSway, SpeedIsPulledTowardsTheTargetByTheElapsedTime) {
    CameraSway sway{{0, 0.1f, 0}, {0.05f, 0.0f, 0.0f}, {0, 0.01f, 0}, 1000, 10};
    stepSway(sway, 17, kRate);
    // Below its target: speeds up; above: slows; at it: counts as above.
    EXPECT_EQ(sway.speed[0], float(0 + 7 * 0.01 / kRate));
    EXPECT_EQ(sway.angle[1], 0.1f + 0.01f);
    EXPECT_EQ(sway.speed[1], float(0.01f - 7 * 0.01 / kRate));
    EXPECT_EQ(sway.speed[2], float(0 - 7 * 0.01 / kRate));
    EXPECT_EQ(sway.prev, 17);
}

}  // namespace
