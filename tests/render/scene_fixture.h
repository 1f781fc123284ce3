/*
 * Builds small scenes by hand and lets a test read back single pixels. A SceneFixture holds the
 * world, the 8-bit pixel buffer and a camera set up to draw into it; materials and meshes are
 * created against that same world. Materials come first, since each FaceSpec points to one.
 */
#pragma once
// A world built in code, seen by a camera at the origin looking along +z, for pipeline tests.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/world.h"

struct FaceSpec {
    std::array<int, 3> corner;
    Material* material;
    std::array<UV, 3> uv{};
};

struct SceneFixture {
    World world;
    std::vector<uint8_t> pixels;
    Camera* camera;

    SceneFixture(int width, int height, float scale) : pixels(size_t(width) * height, 0) {
        // The camera gets the buffer's raw address, so pixels must not be resized afterwards.
        camera = new Camera(&world, "camera", nullptr, pixels.data(), width, height, width, scale, scale);
    }

    // A solid "slide" material: unlit it draws base + 31.
    Material* solid(int shading, int base, int twoSided = 1) {
        Material* m = new Material(&world, nullptr);
        m->shadingModel = shading;
        m->baseColor = base;
        m->twoSided = twoSided;
        return m;
    }

    // A mesh prepared as the loaders prepare theirs (uses, centroids, radius, normals).
    Mesh* mesh(const std::vector<Vec3>& points, const std::vector<FaceSpec>& faces,
               SceneNode* parent = nullptr, float creaseAngle = 1.0f) {
        Mesh* m = new Mesh(&world, nullptr, parent);
        m->vertexCount = int(points.size());
        m->vertices = std::make_unique<Vertex[]>(points.size());
        for (size_t i = 0; i < points.size(); ++i) m->vertices[i].local = points[i];
        m->faceCount = int(faces.size());
        m->faces = std::make_unique<Face[]>(faces.size());
        for (size_t f = 0; f < faces.size(); ++f) {
            for (int k = 0; k < 3; ++k) {
                // Faces point into the vertex array, so faces naming the same corner share one
                // Vertex. Corners are unchecked and must be below points.size().
                m->faces[f].v[k] = &m->vertices[faces[f].corner[k]];
                m->faces[f].uv[k] = faces[f].uv[k];
            }
            m->faces[f].material = faces[f].material;
        }
        world.faceTotal += m->faceCount;
        // These steps come after the vertices and faces are filled in.
        m->buildVertexUses();
        m->computeCentroids();
        m->computeRadius();
        m->buildNormals(creaseAngle);
        return m;
    }

    Mesh* triangle(Vec3 a, Vec3 b, Vec3 c, Material* material, SceneNode* parent = nullptr) {
        return mesh({a, b, c}, {{{0, 1, 2}, material}}, parent);
    }

    // With width 320, (5, 2) reads index 2 * 320 + 5 = 645.
    uint8_t at(int x, int y) const { return pixels[size_t(y) * camera->width + x]; }
};

inline Matrix translation(float x, float y, float z) {
    Matrix m;
    identity(m);
    // Must follow identity, which would otherwise overwrite the offset.
    row(m, 3) = {x, y, z};
    return m;
}
