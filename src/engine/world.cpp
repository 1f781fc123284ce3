#include "engine/world.h"

#include "engine/camera.h"
#include "engine/color_map.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"

World::~World() {
    deleteItems(cameras);
    deleteItems(lights);
    deleteItems(meshes);
    deleteItems(nodes);
    // Materials take their textures and the colour maps they use with them; the maps no
    // material uses (loaded by a scene for itself) go last.
    deleteItems(materials);
    deleteItems(colorMaps);
}

Mesh* World::findMesh(const char* name) const { return meshes.findByName(name); }
Material* World::findMaterial(const char* name) const { return materials.findByName(name); }
ColorMap* World::findColorMap(const char* name) const { return colorMaps.findByName(name); }
