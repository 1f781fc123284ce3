// Arbitrary bytes as a ".cmp" colour map, found under its name plus the extension.
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/color_map.h"
#include "engine/world.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".cmp", data, size);
    std::string name = path.substr(0, path.size() - 4);
    World world;
    loadColorMap(&world, name.c_str());
    loadColorMap(&world, name.c_str());  // the second finds it loaded
    std::remove(path.c_str());
    return 0;
}
