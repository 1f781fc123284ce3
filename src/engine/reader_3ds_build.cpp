// Turns the records of a read 3DS file into Mesh and Light nodes.
#include <cmath>
#include <limits>
#include <vector>

#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"

namespace {

// Truncation toward zero; values an int cannot hold (a zero plan size in the file gives
// infinities) become 0 instead of undefined behaviour.
int truncateToInt(double v) {
    if (!(std::fabs(v) < static_cast<double>(std::numeric_limits<int>::max()))) return 0;
    return static_cast<int>(v);
}

Material* defaultMaterial(World* world) {
    if (Material* m = world->findMaterial("default")) return m;
    Material* m = new Material(world, "default");
    m->surfaceModel = kSolidSurface;
    m->shadingModel = kGouraudShading;
    m->colorMap = nullptr;
    m->baseColor = 0;
    return m;
}

// Faces with a vertex index outside the vertex list are left out; slot[i] is the new index of
// file face i, or -1.
std::vector<int> fillGeometry(Mesh* mesh, const Mesh3DS& record) {
    const VertexList3DS& vl = *record.vertexList;
    mesh->vertexCount = vl.count;
    mesh->vertices = std::make_unique<Vertex[]>(size_t(vl.count));
    for (int i = 0; i < vl.count; ++i)
        mesh->vertices[i].local = {vl.coords[3 * i], vl.coords[3 * i + 1], vl.coords[3 * i + 2]};

    const FaceList3DS& fl = *record.faceList;
    std::vector<int> slot(fl.count, -1);
    int kept = 0;
    for (int i = 0; i < fl.count; ++i) {
        const uint16_t* idx = &fl.indices[3 * i];
        if (idx[0] < vl.count && idx[1] < vl.count && idx[2] < vl.count) slot[i] = kept++;
    }
    mesh->faceCount = kept;
    mesh->faces = std::make_unique<Face[]>(size_t(kept));
    for (int i = 0; i < fl.count; ++i)
        if (slot[i] >= 0)
            for (int k = 0; k < 3; ++k) mesh->faces[slot[i]].v[k] = &mesh->vertices[fl.indices[3 * i + k]];
    return slot;
}

bool isRigid(const Matrix& m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(dot(m.rows[i], m.rows[j]) - (i == j ? 1.0f : 0.0f)) > 1e-3f) return false;
    return true;
}

// The rigid inverse is exact for the rotations plus translations our content uses. Editors also
// store an object's scale in the mesh matrix; the rigid inverse would leave such a mesh scaled by
// the square of that scale, so those get the full affine inverse (a singular matrix keeps the
// rigid one). True when the full inverse was taken.
bool meshInverse(Matrix& dst, const Matrix& m) {
    if (isRigid(m)) {
        rigidInverse(dst, m);
        return false;
    }
    const Vec3* r = m.rows;
    double a[3][3] = {{r[0].x, r[0].y, r[0].z}, {r[1].x, r[1].y, r[1].z}, {r[2].x, r[2].y, r[2].z}};
    double det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                 a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    if (!(std::fabs(det) > 1e-12)) {
        rigidInverse(dst, m);
        return false;
    }
    // Inverse by cofactors: inv[i][j] = cofactor(j, i) / det.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            element(dst.rows[i], j) = static_cast<float>((a[r0][c0] * a[r1][c1] - a[r0][c1] * a[r1][c0]) / det);
        }
    // p = (p' - t) A^-1: the translation row is -t A^-1.
    Vec3 t = {-r[3].x, -r[3].y, -r[3].z};
    rotateVector(dst.rows[3], t, dst);
    return true;
}

// The icon's own matrix is always undone with its rigid inverse: an icon scaled in the file
// scales the texture coordinates with it. A mesh matrix that took the full inverse is undone
// first on its own, so the icon still sees the file's world-space vertices.
void applyPlanarMapping(Mesh* mesh, const Mapping3DS& mapping, const Matrix& meshMatrix, const Matrix& toMesh,
                        bool fullInverse) {
    Matrix meshToIcon;
    if (fullInverse) {
        Matrix iconInverse;
        rigidInverse(iconInverse, mapping.matrix);
        product(meshToIcon, meshMatrix, iconInverse);
    } else {
        Matrix iconInMesh;
        product(iconInMesh, mapping.matrix, toMesh);
        rigidInverse(meshToIcon, iconInMesh);
    }
    for (int f = 0; f < mesh->faceCount; ++f) {
        Face& face = mesh->faces[f];
        if (face.material->surfaceModel != kTextureSurface) continue;
        for (int k = 0; k < 3; ++k) {
            Vec3 p;
            transformPoint(p, face.v[k]->local, meshToIcon);
            face.uv[k].u = truncateToInt((p.x + 100.0) / mapping.planWidth * face.material->textureWidth);
            face.uv[k].v = truncateToInt((p.y + 100.0) / mapping.planHeight * face.material->textureHeight);
        }
    }
}

void buildMesh(World* world, SceneNode* parent, Mesh3DS& record) {
    Mesh* mesh = new Mesh(world, record.name.c_str(), parent);
    std::vector<int> slot = fillGeometry(mesh, record);
    record.vertexList.reset();
    record.faceList.reset();
    mesh->buildVertexUses();

    // The file stores vertices in world space; the node carries the mesh matrix instead.
    mesh->setLocal(*record.matrix);
    Matrix toMesh;
    const bool fullInverse = meshInverse(toMesh, *record.matrix);
    for (int i = 0; i < mesh->vertexCount; ++i) {
        Vec3 p = mesh->vertices[i].local;
        transformPoint(mesh->vertices[i].local, p, toMesh);
    }

    // From the last group to the first, so the group that comes first in the file wins.
    for (auto g = record.groups.rbegin(); g != record.groups.rend(); ++g)
        if (Material* m = world->findMaterial(g->materialName.c_str()))
            for (uint16_t f : g->faceIndices)
                if (f < slot.size() && slot[f] >= 0) mesh->faces[slot[f]].material = m;
    record.groups.clear();
    Material* fallback = defaultMaterial(world);
    for (int f = 0; f < mesh->faceCount; ++f)
        if (!mesh->faces[f].material) mesh->faces[f].material = fallback;

    if (record.mapping) applyPlanarMapping(mesh, *record.mapping, *record.matrix, toMesh, fullInverse);

    mesh->computeCentroids();
    mesh->computeRadius();
    mesh->buildNormals(1.0f);
    world->faceTotal += mesh->faceCount;
}

}  // namespace

void Reader3DS::build(World* world, SceneNode* parent) {
    if (!world) return;
    while (std::unique_ptr<Mesh3DS> record = std::move(meshes)) {
        meshes = std::move(record->next);
        buildMesh(world, parent, *record);
    }
    for (const Light3DS* record = lights.get(); record; record = record->next.get()) {
        Light* light = new Light(world, record->name.c_str(), parent, kPointLight);
        Matrix m;
        identity(m);
        m.rows[3] = {record->position[0], record->position[1], record->position[2]};
        light->setLocal(m);
        light->setIntensity(record->intensity);
    }
}
