/*
 * Keeps the scene tree consistent as nodes are created, moved and deleted. Constructor and
 * destructor both go through setParent, which maintains the child list and two cached facts on the
 * ancestors: that a bound is stale, and that something below must always be transformed. Both
 * marks climb the parent chain and stop at the first ancestor already marked.
 */
#include "engine/scene_node.h"

#include <cstring>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/mesh.h"
#include "engine/world.h"

std::unique_ptr<char[]> copyName(const char* name) {
    if (!name) return nullptr;
    size_t n = std::strlen(name) + 1;
    auto copy = std::make_unique<char[]>(n);
    std::memcpy(copy.get(), name, n);
    return copy;
}

SceneNode::SceneNode(World* w, const char* n, SceneNode* p) : SceneNode(w, n, p, 0, 0.0f) {}

SceneNode::SceneNode(World* w, const char* n, SceneNode* p, int always, float own)
    : name(copyName(n)),
      boundRadius(0.0f),
      boundDirty(0),
      subtreeAlwaysTransform(always),
      visible(0),
      parent(nullptr),
      world(w),
      alwaysTransform(always),
      ownRadius(own),
      enabled(1) {
    identity(local);
    identity(toView);
    if (world) world->nodes.insert(this);
    // Runs last because it reads the world and the always-transform flag set above.
    setParent(p);
}

SceneNode::~SceneNode() {
    // Detaching first updates the old ancestors while this node's fields are still intact. The
    // typed lists go before children, so what remains there is plain nodes.
    setParent(nullptr);
    deleteItems(childMeshes);
    deleteItems(childCameras);
    deleteItems(childLights);
    deleteItems(children);
    if (world) world->nodes.remove(this);
}

// The copy is made before the old name goes, so a node can be given its own name.
void SceneNode::setName(const char* newName) { name = copyName(newName); }

const char* SceneNode::getName() const { return name ? name.get() : ""; }

void SceneNode::setParent(SceneNode* p) {
    if (parent) {
        SceneNode* old = parent;
        old->children.remove(this);
        old->markBoundDirty();
        parent = nullptr;
        // The node has already left the child list; otherwise its own flag would keep the
        // ancestors' flags set.
        if (subtreeAlwaysTransform) old->recomputeSubtreeAlwaysTransform();
    }
    if (!p || p->world != world) return;
    parent = p;
    if (subtreeAlwaysTransform)
        for (SceneNode* a = p; a && !a->subtreeAlwaysTransform; a = a->parent) a->subtreeAlwaysTransform = 1;
    p->markBoundDirty();
    p->children.insert(this);
}

// Clears the flag up the ancestors as long as nothing below still needs it.
void SceneNode::recomputeSubtreeAlwaysTransform() {
    for (SceneNode* n = this; n; n = n->parent) {
        if (n->alwaysTransform || !n->subtreeAlwaysTransform) return;
        for (ListIterator<SceneNode> it(n->children); SceneNode* c = it.current(); it.next())
            if (c->subtreeAlwaysTransform) return;
        n->subtreeAlwaysTransform = 0;
    }
}

void SceneNode::setLocal(const Matrix& m) {
    local = m;
    // Moving a node leaves its own bound as it was, but changes what its ancestors must enclose.
    if (parent) parent->markBoundDirty();
}

void SceneNode::setOwnRadius(float r) {
    ownRadius = r;
    markBoundDirty();
}

void SceneNode::markBoundDirty() {
    for (SceneNode* n = this; n && !n->boundDirty; n = n->parent) n->boundDirty = 1;
}
