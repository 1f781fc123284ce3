// Arbitrary text as a .mcf material file.
#include <cstdint>
#include <cstdio>

#include "engine/material.h"
#include "engine/world.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".mcf", data, size);
    World world;
    loadMaterials(&world, path.c_str());
    std::remove(path.c_str());
    return 0;
}
