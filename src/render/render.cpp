#include "render/render.h"

#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "render/depth_sort.h"
#include "render/lighting.h"
#include "render/projection.h"
#include "render/transform.h"

void render(Camera& camera) {
    World& world = *camera.world;
    transformWorld(world, computeView(camera), false);
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) {
        if (!e->item->inView) continue;
        projectMesh(*e->item, camera);
    }
    // Lighting follows projection: it lights only what visible faces use.
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) lightMesh(*e->item, false);
    drawFaces(camera);
}

void prelight(World& world) {
    Matrix view;
    identity(view);
    transformWorld(world, view, true);
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) lightMesh(*e->item, true);
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) e->item->bakeLighting();
}
