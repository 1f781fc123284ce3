// Arbitrary bytes as a 3DS file: read, build into a world with a textured material, clear.
#include <cstdint>
#include <cstdio>

#include "engine/material.h"
#include "engine/reader_3ds.h"
#include "engine/scene_node.h"
#include "engine/world.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".3ds", data, size);
    World world;
    Material* tex = new Material(&world, "tex");
    tex->surfaceModel = kTextureSurface;
    tex->shadingModel = kGouraudShading;
    tex->textureWidth = tex->textureHeight = 64;
    SceneNode* root = new SceneNode(&world, "root", nullptr);
    Reader3DS reader;
    if (reader.open(path.c_str())) {
        reader.read();
        reader.build(&world, root);
    }
    reader.close();
    reader.clear();
    std::remove(path.c_str());
    return 0;
}
