#include "render/lighting.h"

#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/world.h"

namespace {

void markNeededNormals(Mesh& mesh) {
    for (int i = 0; i < mesh.normalCount; ++i) mesh.normals[i].needsLight = 0;
    for (const int i : mesh.visibleFaces) {
        const Face& face = mesh.faces[i];
        if (!face.material) continue;
        const int shading = face.material->shadingModel;
        const int corners = shading == kFlatShading ? 1 : shading == kGouraudShading ? 3 : 0;
        for (int k = 0; k < corners; ++k) face.n[k]->needsLight = 1;
    }
}

}  // namespace

float lightContribution(const Light& light, const Normal& normal) {
    Vec3 direction;
    if (light.lightType == kDirectionalLight) {
        direction = row(light.toView, 2);
    } else if (light.lightType == kPointLight) {
        difference(direction, *normal.position, row(light.toView, 3));
        normalize(direction);
    } else {
        return 0.0f;
    }
    const float c = -dot(normal.viewNormal, direction) * light.intensity;
    return c >= 0.0f ? c : 0.0f;  // also drops the NaN of a point light sitting on the point
}

void lightMesh(Mesh& mesh, bool force) {
    if (!mesh.inView && !force) return;
    const World& world = *mesh.world;
    const ListEntry<Light>* lights = world.lights.head;
    const float ambient = world.ambient;  // read once: the stores below could be its float
    // Without lights a normal's light depends on its baked light and the ambient only.
    const bool ambientOnly = !lights;
    if (ambientOnly && !force && mesh.ambientLitNormals == mesh.normals.get() && mesh.ambientLit == ambient) return;
    if (lights && !force) markNeededNormals(mesh);
    // Each normal's sum runs in the lights' list order, as the values demand.
    for (int i = 0; i < mesh.normalCount; ++i) {
        Normal& normal = mesh.normals[i];
        float light = normal.baseLight + ambient;
        if (lights && (force || normal.needsLight)) {
            for (const ListEntry<Light>* e = lights; e; e = e->next) light += lightContribution(*e->item, normal);
        }
        normal.light = light <= 1.0f ? light : 1.0f;
    }
    mesh.ambientLitNormals = ambientOnly ? mesh.normals.get() : nullptr;
    mesh.ambientLit = ambient;
}
