#include "render/render.h"

#include <algorithm>
#include <vector>

#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "platform/clock.h"
#include "render/depth_sort.h"
#include "render/lighting.h"
#include "render/projection.h"
#include "render/transform.h"
#include "render/worker_pool.h"

namespace {

// Handing meshes to the worker pool pays only for many meshes with many vertices between them
// (the city); with a few, one large mesh keeps the others waiting and the round costs more than
// it saves.
constexpr int kParallelMeshes = 16;
constexpr int kParallelVertices = 4096;

// A mesh's share of a frame's geometry; meshes share nothing here, so they can go side by side.
void prepareMesh(Mesh& mesh, const Camera& camera, FaceBatch& batch) {
    transformMesh(mesh, false);
    if (mesh.inView) projectMesh(mesh, camera);
    // Lighting follows projection: it lights only what visible faces use.
    lightMesh(mesh, false);
    gatherFaces(mesh, batch);
}

}  // namespace

void render(Camera& camera) {
    // In real time the display paces the frames; in virtual time they run flat out.
    setPoolPaced(!pc::virtualTime());
    World& world = *camera.world;
    transformNodes(world, computeView(camera), false);
    static std::vector<Mesh*> seen;  // kept between frames
    seen.clear();
    int vertices = 0;
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) {
        Mesh& mesh = *e->item;
        if (!mesh.visible) {
            transformMesh(mesh, false);  // only marks it out of view
            continue;
        }
        seen.push_back(&mesh);
        vertices += mesh.vertexCount;
    }
    static std::vector<FaceBatch> batches;  // one per mesh seen, kept between frames
    if (batches.size() < seen.size()) batches.resize(seen.size());
    const int count = static_cast<int>(seen.size());
    auto prepare = [&](int i) { prepareMesh(*seen[size_t(i)], camera, batches[size_t(i)]); };
    if (count >= kParallelMeshes && vertices >= kParallelVertices) {
        // Largest meshes first, so that the round ends on short jobs (each still fills its own batch).
        static std::vector<int> order;  // kept between frames
        order.resize(seen.size());
        for (int i = 0; i < count; ++i) order[size_t(i)] = i;
        std::stable_sort(order.begin(), order.end(),
                         [](int a, int b) { return seen[size_t(a)]->vertexCount > seen[size_t(b)]->vertexCount; });
        runJobs(count, [&](int job) { prepare(order[size_t(job)]); });
    } else {
        for (int i = 0; i < count; ++i) prepare(i);
    }
    drawFaces(camera, batches.data(), count);
}

void prelight(World& world) {
    Matrix view;
    identity(view);
    transformWorld(world, view, true);
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) lightMesh(*e->item, true);
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) e->item->bakeLighting();
}
