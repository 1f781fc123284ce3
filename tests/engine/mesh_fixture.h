/*
 * Gives tests a mesh registered in a World, with its faces counted there and its normals left for
 * the caller to build.
 */
#pragma once
// Builds a mesh from vertex positions and corner indices, every face on one material.
#include <array>
#include <vector>

#include "engine/mesh.h"
#include "engine/world.h"

inline Mesh* makeMesh(World& world, const char* name, SceneNode* parent, const std::vector<Vec3>& points,
                      const std::vector<std::array<int, 3>>& corners, Material* material) {
    Mesh* mesh = new Mesh(&world, name, parent);
    mesh->vertexCount = static_cast<int>(points.size());
    mesh->vertices = std::make_unique<Vertex[]>(points.size());
    for (size_t i = 0; i < points.size(); ++i) mesh->vertices[i].local = points[i];
    mesh->faceCount = static_cast<int>(corners.size());
    mesh->faces = std::make_unique<Face[]>(corners.size());
    for (size_t f = 0; f < corners.size(); ++f) {
        // Corners are raw pointers into the vertex array, so that array must exist first, and
        // indices must lie within points.
        for (int k = 0; k < 3; ++k) mesh->faces[f].v[k] = &mesh->vertices[corners[f][k]];
        mesh->faces[f].material = material;
    }
    // Deleting a mesh lowers faceTotal, so its faces have to be added here.
    world.faceTotal += mesh->faceCount;
    return mesh;
}
