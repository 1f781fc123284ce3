/*
 * Loads light tables from pack files into a world's colorMaps list, which the constructor joins
 * and the destructor leaves; loadColorMap returns nothing, so callers fetch the map with
 * findColorMap.
 */
#include "engine/color_map.h"

#include <cstring>
#include <string>

#include "engine/scene_node.h"
#include "engine/world.h"
#include "pack/pack_file.h"

ColorMap::ColorMap(World* w, const char* n) : name(copyName(n)), world(w) {
    // A short file leaves the rest of the table at 0 instead of undefined.
    std::memset(table, 0, sizeof table);
    if (world) world->colorMaps.insert(this);
}

ColorMap::~ColorMap() {
    if (world) world->colorMaps.remove(this);
}

void loadColorMap(World* world, const char* name) {
    if (!world || !name || world->findColorMap(name)) return;
    PackFile* file = ZPfopen(name, "rb");
    std::string extended = std::string(name) + ".cmp";
    if (!file) file = ZPfopen(extended.c_str(), "rb");
    if (!file) {
        ZPfprintf(ZPstderr, "Warning: Couldn't load colormap \"%s\" (also tried \"%s\")\n", name, extended.c_str());
        return;
    }
    // Registered under the name asked for, without ".cmp", so a later call with that name returns
    // early.
    ColorMap* map = new ColorMap(world, name);
    ZPfread(map->table, 1, sizeof map->table, file);
    ZPfclose(file);
}
