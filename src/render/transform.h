#pragma once
// Per-frame transformation into camera space and the hierarchical view test.
#include "engine/matrix.h"

struct Camera;
struct Mesh;
struct SceneNode;
struct World;

// World-to-camera matrix, rebuilt from the current local matrices of the camera and its
// ancestors (never from their toView, which still holds the previous frame).
Matrix computeView(const Camera& camera);

// Every root node and its subtree (a mesh's toView and visible included, not its vertices). With
// force every node is transformed whatever the view test says.
void transformNodes(World& world, const Matrix& view, bool force);

// transformNodes, then transformMesh for every mesh.
void transformWorld(World& world, const Matrix& view, bool force);

// Recomputes boundRadius along dirty paths; returns whether this node's radius changed.
bool refreshBounds(SceneNode& node);

void transformNode(SceneNode& node, const Matrix& parentToView, bool force);

// visible = 0 on the node and all its descendants.
void hideSubtree(SceneNode& node);

// The mesh's own sphere test, then its normals into camera space when the world has lights (its
// vertices move in projectMesh). With force also every vertex, face centroid and normal.
void transformMesh(Mesh& mesh, bool force);

// Whether a sphere of radius r about the origin of toView may be seen: tested against the
// fixed 90-degree pyramid |x| = z, |y| = z, whatever the camera's scales.
bool sphereInView(const Matrix& toView, float r);
