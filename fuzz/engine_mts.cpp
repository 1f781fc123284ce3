// Arbitrary text as an .mts file against a world with two small meshes and two materials.
#include <cstdint>
#include <cstdio>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_materials.h"
#include "engine/world.h"
#include "fuzz_file.h"

namespace {
void addQuad(World& world, const char* name, Material* material) {
    Mesh* m = new Mesh(&world, name, nullptr);
    m->vertexCount = 4;
    m->vertices = std::make_unique<Vertex[]>(4);
    // The fourth point is lifted to z = 1, so the two triangles lie in different planes and share
    // only the edge between points 1 and 2.
    const Vec3 points[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 1}};
    for (int i = 0; i < 4; ++i) m->vertices[i].local = points[i];
    m->faceCount = 2;
    m->faces = std::make_unique<Face[]>(2);
    const int corners[2][3] = {{0, 1, 2}, {2, 1, 3}};
    for (int f = 0; f < 2; ++f) {
        // Corners are pointers into the vertex array, so that array must be allocated first and
        // stay in place while the faces exist.
        for (int k = 0; k < 3; ++k) m->faces[f].v[k] = &m->vertices[corners[f][k]];
        m->faces[f].material = material;
    }
    // The world's total is raised by hand to match faceCount; two quads add 4.
    world.faceTotal += 2;
    m->buildVertexUses();
    m->buildNormals(1.0f);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".mts", data, size);
    World world;
    Material* flat = new Material(&world, "flat");
    flat->shadingModel = kFlatShading;
    Material* smooth = new Material(&world, "smooth");
    smooth->shadingModel = kGouraudShading;
    // One mesh starts with the Gouraud material and the other with the flat one, so each input
    // meets both shading models.
    addQuad(world, "a", smooth);
    addQuad(world, "b", flat);
    loadMeshMaterials(&world, path.c_str());
    std::remove(path.c_str());
    return 0;
}
