#include "engine/light.h"

#include "engine/world.h"

Light::Light(World* w, const char* n, SceneNode* p, int type)
    : SceneNode(w, n, p, 1, 0.0f), lightType(type), intensity(1.0f) {
    if (world) world->lights.insert(this);
    // The effective parent: one of another world was refused by setParent.
    if (parent) parent->childLights.insert(this);
}

Light::~Light() {
    if (parent) parent->childLights.remove(this);
    if (world) world->lights.remove(this);
}
