/*
 * Carries the scene graph into camera space and decides what is in view. Each root's bounds are
 * refreshed before its subtree is walked, since the view test reads them. The walk leaves toView
 * and visible on the nodes, and transformMesh relies on both, so it has to run afterwards.
 */
#include "render/transform.h"

#include <cmath>

#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/world.h"

namespace {

// Slightly below the square root of two, as a double.
constexpr double frustumFactor = 1.41421;

}  // namespace

bool sphereInView(const Matrix& toView, float r) {
    const Vec3& origin = row(toView, 3);
    // A side plane lies (|x| - z) / sqrt(2) from the centre, so the radius is scaled instead: with
    // r = 1 and z = 2, x = 3 passes (1 < 1.41421) and x = 3.5 fails.
    const double reach = double{r} * frustumFactor;
    return origin.z > -r && reach > std::fabs(double{origin.x}) - origin.z &&
           reach > std::fabs(double{origin.y}) - origin.z;
}

Matrix computeView(const Camera& camera) {
    Matrix toWorld = camera.local;
    for (const SceneNode* p = camera.parent; p; p = p->parent) {
        Matrix next;
        // Points are row vectors, so the parent's matrix multiplies from the right.
        product(next, toWorld, p->local);
        toWorld = next;
    }
    Matrix view;
    rigidInverse(view, toWorld);
    return view;
}

void transformNodes(World& world, const Matrix& view, bool force) {
    for (ListEntry<SceneNode>* e = world.nodes.head; e; e = e->next) {
        if (e->item->parent) continue;
        refreshBounds(*e->item);
        transformNode(*e->item, view, force);
    }
}

void transformWorld(World& world, const Matrix& view, bool force) {
    transformNodes(world, view, force);
    for (ListEntry<Mesh>* e = world.meshes.head; e; e = e->next) transformMesh(*e->item, force);
}

bool refreshBounds(SceneNode& node) {
    // A clean node ends the descent, so a change deeper down is found only if every ancestor is
    // marked dirty too.
    if (!node.boundDirty) return false;
    node.boundDirty = 0;
    // Children come first, because their radii feed this node's.
    for (ListEntry<SceneNode>* e = node.children.head; e; e = e->next) refreshBounds(*e->item);
    const float old = node.boundRadius;
    node.boundRadius = node.ownRadius;
    for (ListEntry<SceneNode>* e = node.children.head; e; e = e->next) {
        // A child 5 away with radius 2 needs a radius of 7 here.
        const float reach = length(row(e->item->local, 3)) + e->item->boundRadius;
        if (reach > node.boundRadius) node.boundRadius = reach;
    }
    return old != node.boundRadius;
}

void transformNode(SceneNode& node, const Matrix& parentToView, bool force) {
    if (!node.enabled && !force) {
        // Hidden nodes keep the toView of their last transformation.
        hideSubtree(node);
        return;
    }
    product(node.toView, node.local, parentToView);
    node.visible = sphereInView(node.toView, node.boundRadius);
    for (ListEntry<SceneNode>* e = node.children.head; e; e = e->next) {
        SceneNode& child = *e->item;
        // The bound encloses the children, so a node out of view rules out its whole subtree.
        if (node.visible || force) {
            transformNode(child, node.toView, force);
        } else if (child.subtreeAlwaysTransform) {
            transformNode(child, node.toView, false);  // keeps lights below moving while unseen
        } else {
            hideSubtree(child);
        }
    }
}

void hideSubtree(SceneNode& node) {
    node.visible = 0;
    for (ListEntry<SceneNode>* e = node.children.head; e; e = e->next) hideSubtree(*e->item);
}

void transformMesh(Mesh& mesh, bool force) {
    if (!mesh.visible && !force) {
        mesh.inView = 0;
        return;
    }
    mesh.inView = sphereInView(mesh.toView, mesh.radius);
    // Out of view, the normals keep their previous camera-space directions.
    if (!mesh.inView && !force) return;
    const Matrix& t = mesh.toView;
    // Per frame projectMesh moves the vertices as it projects them (one pass over them instead
    // of two), only the faces that survive projection need a centroid, and only lights read the
    // normals' directions.
    if (force) {
        for (int i = 0; i < mesh.vertexCount; ++i)
            transformPoint(mesh.vertices[i].view, mesh.vertices[i].local, t);
        for (int i = 0; i < mesh.faceCount; ++i)
            transformPoint(mesh.faces[i].viewCentroid, mesh.faces[i].centroid, t);
    }
    if (force || mesh.world->lights.head) {
        for (int i = 0; i < mesh.normalCount; ++i)
            rotateVector(mesh.normals[i].viewNormal, mesh.normals[i].normal, t);
    }
}
