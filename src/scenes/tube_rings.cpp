/*
 * Makes ring outlines as plain x and y values and writes them into the mesh one ring at a time.
 * The shape functions touch no mesh; placeRing adds the z, so a winding shape has to be made from
 * the current ringZ before placeRing advances it.
 */
#include "scenes/tube_rings.h"

#include <cmath>

#include "engine/mesh.h"
#include "scenes/tube.h"

RingShape windingRing(float ringZ) {
    // Two circles of radius 50, one turn per 628 and per 2513 units of z, add up. The centre
    // strays at most 100 from the axis, so a camera on the axis stays inside the radius of 200.
    float cx = float(std::cos(ringZ / 100.0) * 100.0 * 0.5 + std::cos(ringZ / 400.0) * 100.0 * 0.5);
    float cy = float(std::sin(ringZ / 100.0) * 100.0 * 0.5 + std::sin(ringZ / 400.0) * 100.0 * 0.5);
    RingShape ring;
    for (int s = 0; s < kTubeSegments; ++s) {
        const double angle = segmentAngle(s);  // its cosine and sine at full precision
        ring.x[s] = float(std::cos(angle) * 100.0 * 2.0 + cx);
        ring.y[s] = float(std::sin(angle) * 100.0 * 2.0 + cy);
    }
    return ring;
}

RingShape squareRing() {
    static const float corners[4][2] = {{100, 100}, {-100, 100}, {-100, -100}, {100, -100}};
    RingShape ring;
    for (int s = 0; s < kTubeSegments; ++s) {
        const int j = s >> 2, k = s % 4;
        const float* from = corners[j];
        const float* to = corners[j == 3 ? 0 : j + 1];
        float qx = (float(k) * to[0] + (3.0f - float(k)) * from[0]) / 3.0f;
        float qy = (float(k) * to[1] + (3.0f - float(k)) * from[1]) / 3.0f;
        // k = 3 already lands on the next corner, (-100, 100) for s = 3, so s = 4 starts at
        // (-99.9, 99.9).
        if (k == 0) {
            qx = float(qx * 0.999);
            qy = float(qy * 0.999);
        }
        ring.x[s] = qx;
        ring.y[s] = qy;
    }
    return ring;
}

RingShape blendRings(const RingShape& circle, const RingShape& square, float m) {
    RingShape ring;
    for (int s = 0; s < kTubeSegments; ++s) {
        ring.x[s] = circle.x[s] * (1 - m) + square.x[s] * m;
        ring.y[s] = circle.y[s] * (1 - m) + square.y[s] * m;
    }
    return ring;
}

void placeRing(Mesh& tube, RingBuffer& rings, const RingShape& shape) {
    const int r = rings.nextRing;
    for (int s = 0; s < kTubeSegments; ++s) tube.vertices[r * kTubeSegments + s].local = {shape.x[s], shape.y[s], rings.ringZ};
    // A vertex normal reads the rings on both sides, so moving ring r changes three rings of
    // normals. Ring r - 1 was placed while its forward faces still ran back to the old position of
    // r.
    recomputeRingNormals(tube, r == 0 ? kTubeRings - 1 : r - 1);
    recomputeRingNormals(tube, r);
    recomputeRingNormals(tube, r == kTubeRings - 1 ? 0 : r + 1);
    rings.ringZ = float(rings.ringZ + double(kRingSpacing));
    rings.nextRing = (rings.nextRing + 1) % kTubeRings;
}
