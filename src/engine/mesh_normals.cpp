// Shading normals of a mesh: one per flat face, one per smoothing group at each vertex of
// gouraud faces.
#include <cmath>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"

namespace {

// A degenerate face or a cancelled sum has no direction; it keeps the zero vector, which lights
// as ambient only, instead of becoming NaN.
void normalizeOrZero(Vec3& v) {
    if (length(v) > 0.0f) normalize(v);
    else zero(v);
}

int shadingOf(const Face& face) { return face.material ? face.material->shadingModel : -1; }

struct PendingNormal {
    Vec3 vector;
    Vec3* position;
};

}  // namespace

void Mesh::buildNormals(float creaseAngle) {
    forgetAmbientLight();
    normals.reset();
    normalCount = 0;
    for (int f = 0; f < faceCount; ++f) faces[f].n[0] = faces[f].n[1] = faces[f].n[2] = nullptr;

    std::vector<Vec3> fn(faceCount);
    for (int f = 0; f < faceCount; ++f) {
        const Face& face = faces[f];
        Vec3 e1, e2;
        difference(e1, face.v[1]->local, face.v[0]->local);
        difference(e2, face.v[2]->local, face.v[0]->local);
        cross(fn[f], e1, e2);
        normalizeOrZero(fn[f]);
    }

    // A face without a direction (zero, or NaN from an overflow) is within no crease below a
    // right angle, in either direction: its corners gather only its own, directionless normal.
    const bool creaseBelowRightAngle = std::acos(0.0) > creaseAngle;
    std::vector<bool> alone(faceCount);
    for (int f = 0; f < faceCount; ++f) alone[f] = creaseBelowRightAngle && !(dot(fn[f], fn[f]) > 0.5f);

    std::vector<int> id(3 * static_cast<size_t>(faceCount), -1);
    std::vector<PendingNormal> created;
    std::vector<FaceUse> gathered;
    for (int f = 0; f < faceCount; ++f) {
        Face& face = faces[f];
        int s = shadingOf(face);
        if (s == kFlatShading) {
            id[3 * f] = static_cast<int>(created.size());
            created.push_back({fn[f], &face.viewCentroid});
        } else if (s == kGouraudShading) {
            for (int k = 0; k < 3; ++k) {
                if (id[3 * f + k] != -1) continue;
                Vertex* w = face.v[k];
                if (alone[f]) {
                    // Its corners at w share one zero normal, found without the walk over all of
                    // w's uses: a damaged mesh of 65535 such faces at one vertex took minutes.
                    int index = static_cast<int>(created.size());
                    created.push_back({{0.0f, 0.0f, 0.0f}, &w->view});
                    for (int c = k; c < 3; ++c)
                        if (face.v[c] == w) id[3 * f + c] = index;
                    continue;
                }
                gathered.clear();
                Vec3 total = {0.0f, 0.0f, 0.0f};
                const VertexUses& wUses = vertexUses[w - vertices.get()];
                for (int u = 0; u < wUses.useCount; ++u) {
                    const FaceUse& use = wUses.uses[u];
                    int g = static_cast<int>(use.face - faces.get());
                    double d = std::fmin(std::fmax(static_cast<double>(dot(fn[f], fn[g])), -0.99), 0.99);
                    if (g != f && std::acos(d) > creaseAngle) continue;
                    gathered.push_back(use);
                    add(total, fn[g]);
                }
                normalizeOrZero(total);
                int index = static_cast<int>(created.size());
                created.push_back({total, &w->view});
                for (const FaceUse& use : gathered) {
                    int g = static_cast<int>(use.face - faces.get());
                    if (id[3 * g + use.corner] == -1 && shadingOf(faces[g]) == kGouraudShading)
                        id[3 * g + use.corner] = index;
                }
            }
        }
    }

    normalCount = static_cast<int>(created.size());
    if (normalCount > 0) normals = std::make_unique<Normal[]>(size_t(normalCount));
    for (int i = 0; i < normalCount; ++i) {
        normals[i].normal = created[i].vector;
        normals[i].position = created[i].position;
    }
    for (int f = 0; f < faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            if (id[3 * f + k] != -1) faces[f].n[k] = &normals[id[3 * f + k]];
}
