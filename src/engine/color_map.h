#pragma once
// 32 light levels x 256 colours of palette indices: table[level][colour]. Row 0 serves unlit,
// row 31 fully lit surfaces.
#include <cstdint>
#include <memory>

struct World;

struct ColorMap {
    std::unique_ptr<char[]> name;  // owned copy
    uint8_t table[32][256];
    World* world;

    ColorMap(World* world, const char* name);
    ColorMap(const ColorMap&) = delete;
    ColorMap& operator=(const ColorMap&) = delete;
    ~ColorMap();
};

// Makes sure the world has a colour map called name, read from name or name + ".cmp".
void loadColorMap(World* world, const char* name);
