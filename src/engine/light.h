#pragma once
// A light source; always transformed, even when out of view.
#include "engine/scene_node.h"

// Any other type lights nothing.
enum LightType : int {
    kDirectionalLight = 0,  // along its own +Z
    kPointLight = 1,        // from its origin
};

struct Light : SceneNode {
    int lightType;      // a LightType
    float intensity;

    Light(World* world, const char* name, SceneNode* parent, int lightType);
    ~Light();

    void setIntensity(float value) { intensity = value; }
};
