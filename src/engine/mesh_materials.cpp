#include "engine/mesh_materials.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "pack/pack_file.h"

namespace {

constexpr int kNameLimit = 79;
constexpr const char* kEnd = "***END***";

// Skips to a double quote and reads up to the next one; false at the end of the file.
bool readName(PackFile* file, char (&name)[kNameLimit + 1]) {
    int c;
    while ((c = ZPgetc(file)) != '"')
        if (c == EOF) return false;
    int kept = 0;
    while ((c = ZPgetc(file)) != '"') {
        if (c == EOF) return false;
        if (kept < kNameLimit) name[kept++] = static_cast<char>(c);
    }
    name[kept] = '\0';
    return true;
}

int readInt(PackFile* file, bool& ok) {
    int value = 0;
    if (ok && ZPfscanf(file, "%d", &value) != 1) ok = false;
    return ok ? value : 0;
}

void readRecord(PackFile* file, Mesh* mesh, Material* material) {
    bool ok = true;
    int count = readInt(file, ok);
    int hasUV = readInt(file, ok);
    // Grown as numbers arrive, so a huge count in a short file allocates nothing much.
    std::vector<int> faces;
    for (int i = 0; i < count && ok; ++i) {
        int f = readInt(file, ok);
        if (ok) faces.push_back(f);
    }
    auto inMesh = [&](int f) { return material && f >= 0 && f < mesh->faceCount; };
    for (int f : faces)
        if (inMesh(f)) mesh->faces[f].material = material;
    if (hasUV == 0) return;
    for (int f : faces) {
        UV uv[3];
        for (UV& c : uv) {
            c.u = readInt(file, ok);
            c.v = readInt(file, ok);
        }
        if (!ok) return;
        if (inMesh(f))
            for (int k = 0; k < 3; ++k) mesh->faces[f].uv[k] = uv[k];
    }
}

// Reads one mesh's records up to its "***END***"; false when the file ended first.
bool readBlock(PackFile* file, World* world, Mesh* mesh) {
    char name[kNameLimit + 1];
    while (readName(file, name)) {
        if (std::strcmp(name, kEnd) == 0) return true;
        readRecord(file, mesh, world->findMaterial(name));
    }
    return false;
}

// A block for a mesh the world lacks: its names are passed over up to its "***END***" (the
// numbers between them hold no quotes).
bool skipBlock(PackFile* file) {
    char name[kNameLimit + 1];
    while (readName(file, name))
        if (std::strcmp(name, kEnd) == 0) return true;
    return false;
}

}  // namespace

int loadMeshMaterials(World* world, const char* fileName) {
    if (!world) return 0;
    PackFile* file = ZPfopen(fileName, "r");
    if (!file) return 0;
    char name[kNameLimit + 1];
    while (!ZPfeof(file)) {
        if (!readName(file, name) || std::strcmp(name, kEnd) == 0) break;
        Mesh* mesh = world->findMesh(name);
        bool more = mesh ? readBlock(file, world, mesh) : skipBlock(file);
        if (mesh) mesh->buildNormals(0.8f);
        if (!more) break;
    }
    ZPfclose(file);
    return 1;
}
