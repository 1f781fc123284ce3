#include "engine/mesh.h"

#include <vector>

#include "engine/world.h"

Mesh::Mesh(World* w, const char* n, SceneNode* p)
    : SceneNode(w, n, p),
      radius(0.0f),
      inView(0),
      vertexCount(0),
      faceCount(0),
      normalCount(0) {
    if (world) {
        world->meshes.insert(this);
        world->faceTotal += faceCount;
    }
    // The effective parent: one of another world was refused by setParent.
    if (parent) parent->childMeshes.insert(this);
}

Mesh::~Mesh() {
    if (parent) parent->childMeshes.remove(this);
    if (world) {
        world->meshes.remove(this);
        world->faceTotal -= faceCount;
    }
}

void Mesh::setParent(SceneNode* p) {
    if (parent) parent->childMeshes.remove(this);
    SceneNode::setParent(p);
    if (parent) parent->childMeshes.insert(this);
}

void Mesh::buildVertexUses() {
    std::vector<int> counts(vertexCount, 0);
    vertexUses = std::make_unique<VertexUses[]>(size_t(vertexCount));
    for (int f = 0; f < faceCount; ++f)
        for (Vertex* v : faces[f].v)
            if (v) ++counts[v - vertices.get()];
    for (int i = 0; i < vertexCount; ++i) {
        if (counts[i] == 0) continue;
        vertexUses[i].useCount = counts[i];
        vertexUses[i].uses = std::make_unique<FaceUse[]>(size_t(counts[i]));
    }
    // Each use is prepended in face order, so a vertex's list runs from the highest face down:
    // fill every array from its end.
    for (int f = 0; f < faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            if (Vertex* v = faces[f].v[k]) {
                const auto i = v - vertices.get();
                vertexUses[i].uses[--counts[size_t(i)]] = {&faces[f], k};
            }
}

// The float sum times the double 1 / 3.0, rounded to float once: a float third would be one
// ulp off in about a third of the results, and the centroids decide the depth order.
void Mesh::computeCentroids() {
    const double third = 1 / 3.0;
    for (int f = 0; f < faceCount; ++f) {
        Face& face = faces[f];
        Vec3 c;
        sum(c, face.v[0]->local, face.v[1]->local);
        add(c, face.v[2]->local);
        face.centroid = {float(c.x * third), float(c.y * third), float(c.z * third)};
    }
}

void Mesh::computeRadius() {
    float r = 0.0f;
    for (int i = 0; i < vertexCount; ++i) {
        float len = length(vertices[i].local);
        if (len > r) r = len;
    }
    setRadius(r);
}

void Mesh::setRadius(float r) {
    radius = r;
    setOwnRadius(r);
}

void Mesh::bakeLighting() {
    forgetAmbientLight();
    for (int i = 0; i < normalCount; ++i) normals[i].baseLight = normals[i].light;
}
