/*
 * Enters each material in its world's list and, when one is destroyed, uses that list to decide
 * whether its texture and colour map go too.
 */
#include "engine/material.h"

#include "engine/color_map.h"
#include "engine/scene_node.h"
#include "engine/world.h"

Material::Material(World* w, const char* n)
    : name(copyName(n)),
      texture(nullptr),
      textureWidth(0),
      textureHeight(0),
      colorMap(nullptr),
      surfaceModel(kSolidSurface),
      shadingModel(kNoShading),
      baseColor(0),
      world(w),
      transparent(0),
      twoSided(0) {
    if (world) world->materials.insert(this);
}

namespace {
template <class P>
bool stillUsed(const World& world, P Material::*field, P value) {
    for (ListEntry<Material>* e = world.materials.head; e; e = e->next)
        if (e->item->*field == value) return true;
    return false;
}
}  // namespace

Material::~Material() {
    if (world) {
        // Must come before the searches: while still listed, this material would match its own
        // pointers and nothing would be freed.
        world->materials.remove(this);
        if (texture && !stillUsed(*world, &Material::texture, texture)) delete[] texture;
        if (colorMap && !stillUsed(*world, &Material::colorMap, colorMap)) delete colorMap;
    } else {
        delete[] texture;
        delete colorMap;
    }
}
