#pragma once
// A light source; always transformed, even when out of view.
#include "engine/scene_node.h"

struct Light : SceneNode {
    int lightType;      // 0 = directional along its own +Z, 1 = point at its origin, else nothing
    float intensity;

    Light(World* world, const char* name, SceneNode* parent, int lightType);
    ~Light();

    void setIntensity(float value) { intensity = value; }
};
