/*
 * Allocates and links the tube's mesh once; after that only positions, normals, materials and
 * texels change, not which vertices a face joins. buildTube comes first, since the other functions
 * work on its arrays, and shapeFunnel gives the first positions. From then on a moved ring needs
 * recomputeRingNormals for itself and both neighbours. Vertices and normals share the index r * 16
 * + s, and quad (r, s) has its faces at r * 32 + 2 * s and the entry after.
 */
#include "scenes/tube.h"

#include <cmath>

#include "engine/mesh.h"
#include "engine/world.h"

namespace {

Vertex& vertexAt(Mesh& tube, int r, int s) { return tube.vertices[r * kTubeSegments + s]; }

int nextRingOf(int r) { return (r + 1) % kTubeRings; }
// (r - 1) % 40 would give -1 for ring 0.
int previousRingOf(int r) { return r == 0 ? kTubeRings - 1 : r - 1; }

// The two triangles of quad (r, s): Q0 Q2 Q1 and Q0 Q3 Q2.
Face& firstFace(Mesh& tube, int r, int s) { return tube.faces[r * 2 * kTubeSegments + 2 * s]; }
Face& secondFace(Mesh& tube, int r, int s) { return tube.faces[r * 2 * kTubeSegments + 2 * s + 1]; }

void setCorners(Mesh& tube, Face& face, Vertex* a, Vertex* b, Vertex* c) {
    face.v[0] = a;
    face.v[1] = b;
    face.v[2] = c;
    // A vertex's offset in the array is also its normal's index, so a, b and c must point into
    // this tube's vertices.
    for (int k = 0; k < 3; ++k) face.n[k] = &tube.normals[face.v[k] - tube.vertices.get()];
}

void setTexels(Face& face, UV a, UV b, UV c) {
    face.uv[0] = a;
    face.uv[1] = b;
    face.uv[2] = c;
}

}  // namespace

void buildTube(Mesh& tube) {
    const int count = kTubeRings * kTubeSegments;
    tube.vertexCount = count;
    // Faces and normals keep raw pointers into this array, so replacing it means linking both
    // again.
    tube.vertices = std::make_unique<Vertex[]>(size_t(count));
    tube.vertexUses.reset();  // they name the old faces; shaping the funnel builds them again
    tube.forgetAmbientLight();
    tube.normalCount = count;
    tube.normals = std::make_unique<Normal[]>(size_t(count));
    for (int i = 0; i < count; ++i) tube.normals[i].position = &tube.vertices[i].view;
    tube.faceCount = 2 * count;
    tube.faces = std::make_unique<Face[]>(size_t(2 * count));
    for (int r = 0; r < kTubeRings; ++r) {
        int r1 = nextRingOf(r);
        for (int s = 0; s < kTubeSegments; ++s) {
            int s1 = (s + 1) % kTubeSegments;
            Vertex* q0 = &vertexAt(tube, r, s);
            Vertex* q1 = &vertexAt(tube, r, s1);
            Vertex* q2 = &vertexAt(tube, r1, s1);
            Vertex* q3 = &vertexAt(tube, r1, s);
            setCorners(tube, firstFace(tube, r, s), q0, q2, q1);
            setTexels(firstFace(tube, r, s), {0, 0}, {63, 63}, {63, 0});
            setCorners(tube, secondFace(tube, r, s), q0, q3, q2);
            setTexels(secondFace(tube, r, s), {0, 0}, {0, 63}, {63, 63});
        }
    }
    tube.world->faceTotal += tube.faceCount;
}

void setTubeMaterial(Mesh& tube, Material* material) {
    for (int f = 0; f < tube.faceCount; ++f) tube.faces[f].material = material;
}

void shapeFunnel(Mesh& tube) {
    for (int r = 0; r < kTubeRings; ++r) {
        float radius = float(1000.0 / (r + 1) + 100.0);
        for (int s = 0; s < kTubeSegments; ++s) {
            // Cosine and sine at full precision, times the radius in double, stored as floats.
            const double angle = segmentAngle(s);
            vertexAt(tube, r, s).local = {float(std::cos(angle) * radius), float(std::sin(angle) * radius),
                                          float(r * kRingSpacing)};
        }
    }
    tube.buildVertexUses();
    tube.setRadius(100000.0f);  // the camera is always inside: never let the view test drop it
    tube.computeCentroids();
    // Starts only when all rings have positions: ring 0 already reads rings 39 and 1.
    for (int r = 0; r < kTubeRings; ++r) recomputeRingNormals(tube, r);
}

Vec3 faceNormal(const Face& face) {
    Vec3 e1, e2, n;
    difference(e1, face.v[1]->local, face.v[0]->local);
    difference(e2, face.v[2]->local, face.v[0]->local);
    // Corner order decides the side the normal points to, so both triangles of a quad go round the
    // same way.
    cross(n, e1, e2);
    normalize(n);
    return n;
}

// Vertex (r, s) is Q2 of quad (p, s-1), in both triangles; Q1 of quad (r, s-1), in the first only;
// Q3 of quad (p, s), in the second only; and Q0 of quad (r, s), in both. That makes 2 + 1 + 1 + 2
// = 6 unit normals, summed without weighting by area.
void recomputeRingNormals(Mesh& tube, int r) {
    const int p = previousRingOf(r);
    // Quads (p, s-1) and (r, s-1) are shared with the previous segment: carried over.
    const int last = kTubeSegments - 1;
    Vec3 behindFirst = faceNormal(firstFace(tube, p, last));
    Vec3 behindSecond = faceNormal(secondFace(tube, p, last));
    Vec3 besideFirst = faceNormal(firstFace(tube, r, last));
    for (int s = 0; s < kTubeSegments; ++s) {
        // Not in this vertex's sum: it is kept to become behindFirst for the next segment.
        Vec3 aheadFirst = faceNormal(firstFace(tube, p, s));
        Vec3 aheadSecond = faceNormal(secondFace(tube, p, s));
        Vec3 ownFirst = faceNormal(firstFace(tube, r, s));
        Vec3 ownSecond = faceNormal(secondFace(tube, r, s));
        Vec3 n = behindFirst;
        add(n, behindSecond);
        add(n, besideFirst);
        add(n, aheadSecond);
        add(n, ownFirst);
        add(n, ownSecond);
        normalize(n);
        tube.normals[r * kTubeSegments + s].normal = n;
        behindFirst = aheadFirst;
        behindSecond = aheadSecond;
        besideFirst = ownFirst;
    }
}

void dressCorridor(Mesh& tube, Material* ceiling, Material* wall, Material* floor) {
    Material* sides[4] = {ceiling, wall, floor, wall};
    for (int r = 0; r < kTubeRings; ++r) {
        for (int s = 0; s < kTubeSegments; ++s) {
            Face& first = firstFace(tube, r, s);
            Face& second = secondFace(tube, r, s);
            // Four segments to a side, as in squareRing: 0 to 3 take the ceiling, segment 3 being
            // the sliver at the corner.
            first.material = second.material = sides[s >> 2];
            // The coordinates count on from quad to quad, so the texture continues across them:
            // segment 15 spans u 480 to 512.
            const int u0 = 32 * s, u1 = 32 * (s + 1), v0 = 32 * r, v1 = 32 * (r + 1);
            setTexels(first, {u0, v0}, {u1, v1}, {u1, v0});
            setTexels(second, {u0, v0}, {u0, v1}, {u1, v1});
        }
    }
}
