/*
 * Loads a texture through the pack file layer; on success the caller owns the new[] array, on
 * failure the outputs stay untouched.
 */
#include "engine/texture_file.h"

#include <cstddef>

#include "pack/pack_file.h"

bool readTextureFile(const char* fileName, uint8_t*& texels, int& width, int& height) {
    PackFile* file = ZPfopen(fileName, "rb");
    if (!file) return false;
    int header[4];
    for (int& b : header) b = ZPgetc(file);
    // Low byte first: 64 then 1 gives 64 + 256 = 320.
    int w = header[0] | header[1] << 8;
    int h = header[2] | header[3] << 8;
    bool complete = header[0] >= 0 && header[1] >= 0 && header[2] >= 0 && header[3] >= 0;
    if (!complete || w == 0 || h == 0) {
        ZPfclose(file);
        return false;
    }
    size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    // A short file leaves the missing texels at 0.
    texels = new uint8_t[size]();
    ZPfread(texels, size, 1, file);
    ZPfclose(file);
    width = w;
    height = h;
    return true;
}
