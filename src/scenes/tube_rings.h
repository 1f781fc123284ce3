#pragma once
// The tube as a ring buffer: each placed ring re-uses the oldest one and puts it 50 units
// further along z, so the flight never reaches an end. The ring shapes: the winding circle of
// radius 200, the square corridor of side 200, and blends of the two.
#include "scenes/tube.h"

struct Mesh;

struct RingBuffer {
    float ringZ;   // z of the next ring to be placed
    int nextRing;  // the ring that is re-used next, 0..39
};

// x and y of the 16 vertices of one ring.
struct RingShape {
    float x[kTubeSegments];
    float y[kTubeSegments];
};

// Circle of radius 200 round a centre that winds with ringZ.
RingShape windingRing(float ringZ);
// Square of side 200 on the z axis, four vertices per side from corner to corner; the first
// vertex of each side is its corner pulled in by 0.999, so no two vertices coincide.
RingShape squareRing();
// circle x (1 - m) + square x m, per vertex.
RingShape blendRings(const RingShape& circle, const RingShape& square, float m);

// Moves ring nextRing to `shape` at ringZ, recomputes the normals of it and both neighbours,
// and advances ringZ by 50 and nextRing by one.
void placeRing(Mesh& tube, RingBuffer& rings, const RingShape& shape);
