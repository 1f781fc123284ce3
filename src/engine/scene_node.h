#pragma once
// Base of every node; a plain SceneNode is a group or pivot. Nodes register themselves in their
// world's `nodes` and their parent's `children`; deleting one deletes its whole subtree. There
// are no virtual functions: a node's kind is known from the list it sits in, and nodes are
// deleted through a pointer of their own kind.
#include <memory>

#include "engine/matrix.h"
#include "engine/object_list.h"

struct World;
struct Mesh;
struct Camera;
struct Light;

struct SceneNode {
    std::unique_ptr<char[]> name;      // owned copy, may be null
    ObjectList<SceneNode> children;    // direct children of every kind
    ObjectList<Mesh> childMeshes;
    ObjectList<Camera> childCameras;
    ObjectList<Light> childLights;
    float boundRadius;                 // encloses own geometry and all descendants
    int boundDirty;
    int subtreeAlwaysTransform;        // this node or a descendant has alwaysTransform
    int visible;                       // this frame's hierarchical view test
    SceneNode* parent;
    World* world;
    Matrix local;                      // node-to-parent
    int alwaysTransform;
    float ownRadius;
    int enabled;
    Matrix toView;                     // node-to-camera this frame

    SceneNode(World* world, const char* name, SceneNode* parent);
    SceneNode(World* world, const char* name, SceneNode* parent, int alwaysTransform, float ownRadius);
    SceneNode(const SceneNode&) = delete;
    SceneNode& operator=(const SceneNode&) = delete;
    ~SceneNode();

    void setName(const char* newName);
    const char* getName() const;       // "" for a null name
    // A parent of another world (or null) leaves the node a root.
    void setParent(SceneNode* p);
    void setLocal(const Matrix& m);
    void setEnabled(int flag) { enabled = flag; }
    int isEnabled() const { return enabled; }
    void setOwnRadius(float r);
    void markBoundDirty();

private:
    void recomputeSubtreeAlwaysTransform();
};

// Owned copy of a C string (null stays null).
std::unique_ptr<char[]> copyName(const char* name);
