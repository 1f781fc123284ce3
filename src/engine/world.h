#pragma once
// One scene's 3D world: lists of everything in it. A value on the scene's stack; destroying it
// deletes every node (cameras, lights, meshes, then the rest), then every material (with its
// texture) and every colour map. The lighting bake (prelight) is a rendering step and lives
// with the renderer.
#include "engine/object_list.h"

struct SceneNode;
struct Mesh;
struct Camera;
struct Light;
struct Material;
struct ColorMap;

struct World {
    ObjectList<SceneNode> nodes;     // every node, of every kind
    ObjectList<Mesh> meshes;
    ObjectList<Camera> cameras;
    ObjectList<Light> lights;
    int faceTotal = 0;               // sum of the meshes' face counts (sizes the depth sort)
    float ambient = 0.0f;            // light added to every normal each frame
    ObjectList<Material> materials;
    ObjectList<ColorMap> colorMaps;

    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    ~World();

    Mesh* findMesh(const char* name) const;
    Material* findMaterial(const char* name) const;
    ColorMap* findColorMap(const char* name) const;
};
