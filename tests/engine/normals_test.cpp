#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "mesh_fixture.h"

namespace {

struct Shaded : ::testing::Test {
    World world;
    Material* flat = new Material(&world, "flat");
    Material* gouraud = new Material(&world, "gouraud");
    Material* none = new Material(&world, "none");
    void SetUp() override {
        flat->shadingModel = kFlatShading;
        gouraud->shadingModel = kGouraudShading;
        none->shadingModel = kNoShading;
    }
};

// Two triangles sharing the edge (0,0,0)-(0,1,0), the second folded up by `fold` radians.
Mesh* hinge(World& world, float fold, Material* m) {
    float c = std::cos(fold), s = std::sin(fold);
    return makeMesh(world, "hinge", nullptr, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-c, 0, s}},
                    {{0, 2, 1}, {0, 1, 3}}, m);
}

int distinctNormalsAt(const Mesh& mesh, const Vertex* v) {
    std::vector<const Normal*> seen;
    for (int f = 0; f < mesh.faceCount; ++f)
        for (int k = 0; k < 3; ++k)
            if (mesh.faces[f].v[k] == v) {
                const Normal* n = mesh.faces[f].n[k];
                bool known = false;
                for (const Normal* s : seen) known |= s == n;
                if (!known) seen.push_back(n);
            }
    return static_cast<int>(seen.size());
}

TEST_F(Shaded, VertexUsesRunFromTheHighestFaceDown) {
    Mesh* mesh = makeMesh(world, "m", nullptr, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}},
                          {{0, 1, 2}, {2, 1, 3}, {3, 0, 2}}, flat);
    mesh->buildVertexUses();
    const VertexUses& v2 = mesh->vertexUses[2];
    ASSERT_EQ(v2.useCount, 3);
    EXPECT_EQ(v2.uses[0].face, &mesh->faces[2]);
    EXPECT_EQ(v2.uses[0].corner, 2);
    EXPECT_EQ(v2.uses[1].face, &mesh->faces[1]);
    EXPECT_EQ(v2.uses[1].corner, 0);
    EXPECT_EQ(v2.uses[2].face, &mesh->faces[0]);
    EXPECT_EQ(v2.uses[2].corner, 2);
    EXPECT_EQ(mesh->vertexUses[4].useCount, 0);
    EXPECT_EQ(mesh->vertexUses[4].uses, nullptr);
    mesh->buildVertexUses();  // rebuilding frees the old arrays
    EXPECT_EQ(mesh->vertexUses[2].useCount, 3);
}

TEST_F(Shaded, CentroidsAndRadius) {
    Mesh* mesh = makeMesh(world, "m", nullptr, {{0, 0, 0}, {3, 0, 0}, {0, 6, 0}, {0, 0, -7}},
                          {{0, 1, 2}, {1, 2, 3}}, flat);
    mesh->boundDirty = 0;
    mesh->computeCentroids();
    mesh->computeRadius();
    EXPECT_FLOAT_EQ(mesh->faces[0].centroid.x, 1.0f);
    EXPECT_FLOAT_EQ(mesh->faces[0].centroid.y, 2.0f);
    EXPECT_FLOAT_EQ(mesh->faces[1].centroid.z, -7.0f / 3.0f);
    EXPECT_EQ(mesh->radius, 7.0f);
    EXPECT_EQ(mesh->ownRadius, 7.0f);
    EXPECT_EQ(mesh->boundDirty, 1);
}

// The sum of the corners in float, times the double 1 / 3.0, rounded to float once. For about a
// third of the sums a float third would round one ulp away (5: 1.66666663 against 1.66666675).
TEST_F(Shaded, CentroidsMultiplyByADoubleThird) {
    std::vector<Vec3> points;
    std::vector<std::array<int, 3>> faces;
    for (int s = 1; s <= 30; ++s) {
        int base = int(points.size());
        points.push_back({float(s), 0.25f * float(s), -float(s)});
        points.push_back({0, 0, 0});
        points.push_back({0, 1, 0});
        faces.push_back({base, base + 1, base + 2});
    }
    Mesh* mesh = makeMesh(world, "m", nullptr, points, faces, flat);
    mesh->computeCentroids();
    const float floatThird = float(1 / 3.0);
    int differing = 0;
    for (int s = 1; s <= 30; ++s) {
        const Vec3& c = mesh->faces[s - 1].centroid;
        const float x = float(s), y = 0.25f * float(s) + 1.0f, z = -float(s);
        EXPECT_EQ(c.x, float(double(x) * (1 / 3.0))) << s;
        EXPECT_EQ(c.y, float(double(y) * (1 / 3.0))) << s;
        EXPECT_EQ(c.z, float(double(z) * (1 / 3.0))) << s;
        if (c.x != x * floatThird) differing++;
    }
    EXPECT_GT(differing, 5) << "the cases where a float third differs";
    EXPECT_EQ(mesh->faces[4].centroid.x, 1.66666663f);
}

TEST_F(Shaded, FlatFacesGetOneNormalEachInTheFirstCorner) {
    Mesh* mesh = hinge(world, 0.2f, flat);
    mesh->buildVertexUses();
    mesh->buildNormals(1.0f);
    ASSERT_EQ(mesh->normalCount, mesh->faceCount);
    for (int f = 0; f < mesh->faceCount; ++f) {
        EXPECT_EQ(mesh->faces[f].n[0], &mesh->normals[f]);
        EXPECT_EQ(mesh->faces[f].n[1], nullptr);
        EXPECT_EQ(mesh->faces[f].n[2], nullptr);
        EXPECT_EQ(mesh->normals[f].position, &mesh->faces[f].viewCentroid);
        EXPECT_EQ(mesh->normals[f].baseLight, 0.0f);
    }
    EXPECT_NEAR(mesh->normals[0].normal.z, 1.0f, 1e-6f);  // (1,0,0) x (0,1,0)
}

TEST_F(Shaded, GouraudFacesSplitAtTheCrease) {
    struct Case { float fold; float crease; int normals; int atSharedVertex; };
    const Case cases[] = {
        {0.5f, 1.0f, 4, 1},   // below the crease: one smooth normal per vertex
        {1.5f, 1.0f, 6, 2},   // above: each face keeps its own at the shared edge
        {0.5f, 0.3f, 6, 2},
        // The cosine is clamped to 0.99, so even coplanar faces are acos(0.99) = 0.1415 apart.
        {0.0f, 0.14f, 6, 2},
        {0.0f, 0.15f, 4, 1},
    };
    for (const Case& c : cases) {
        World w;
        Material* g = new Material(&w, "g");
        g->shadingModel = kGouraudShading;
        Mesh* mesh = hinge(w, c.fold, g);
        mesh->buildVertexUses();
        mesh->buildNormals(c.crease);
        EXPECT_EQ(mesh->normalCount, c.normals) << "fold " << c.fold;
        EXPECT_EQ(distinctNormalsAt(*mesh, &mesh->vertices[0]), c.atSharedVertex);
        EXPECT_EQ(distinctNormalsAt(*mesh, &mesh->vertices[1]), c.atSharedVertex);
        for (int i = 0; i < mesh->normalCount; ++i) {
            EXPECT_NEAR(length(mesh->normals[i].normal), 1.0f, 1e-6f);
            // Compared as addresses: the views are 12-byte members of 32-byte vertices, so a
            // difference of Vec3 pointers between them is undefined (garbage under the sanitizers).
            bool atAVertex = false;
            for (int v = 0; v < mesh->vertexCount; ++v) {
                atAVertex |= mesh->normals[i].position == &mesh->vertices[v].view;
            }
            EXPECT_TRUE(atAVertex) << "normal " << i << " shades a vertex's camera-space point";
        }
    }
}

TEST_F(Shaded, MixedMaterialsShareOnlyBetweenGouraudFaces) {
    Mesh* mesh = hinge(world, 0.2f, gouraud);
    mesh->faces[1].material = flat;
    mesh->buildVertexUses();
    mesh->buildNormals(1.0f);
    // Face 0: three gouraud normals (the flat neighbour is averaged in but takes none of them);
    // face 1: one flat normal.
    EXPECT_EQ(mesh->normalCount, 4);
    EXPECT_EQ(mesh->faces[1].n[0], &mesh->normals[3]);
    EXPECT_EQ(mesh->faces[1].n[1], nullptr);

    mesh->faces[1].material = none;
    mesh->faces[0].material = nullptr;
    mesh->buildNormals(1.0f);
    EXPECT_EQ(mesh->normalCount, 0);
    EXPECT_EQ(mesh->normals, nullptr);
    EXPECT_EQ(mesh->faces[0].n[0], nullptr);
}

TEST_F(Shaded, DegenerateFacesGetAFiniteNormal) {
    for (Material* m : {flat, gouraud}) {
        Mesh* mesh = makeMesh(world, "thin", nullptr, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}, {{0, 1, 2}}, m);
        mesh->buildVertexUses();
        mesh->buildNormals(1.0f);
        ASSERT_GT(mesh->normalCount, 0);
        for (int i = 0; i < mesh->normalCount; ++i) {
            EXPECT_TRUE(std::isfinite(mesh->normals[i].normal.x));
            EXPECT_EQ(length(mesh->normals[i].normal), 0.0f);
        }
        delete mesh;
    }
}

// Faces without a direction at a shared vertex: B has all three corners there, C two, D is so
// large that its normal overflows to NaN; A is a proper face. Below a right angle of crease
// each of B, C and D keeps its own zero normals (one per vertex, shared between a face's
// repeated corners); above it the zero ones join A's smooth normal, and D, NaN, still does not.
TEST_F(Shaded, FacesWithoutADirectionKeepTheirOwnZeroNormals) {
    struct Case {
        float crease;
        int normals;
        std::array<std::array<int, 3>, 4> cornerNormal;  // index into normals per face and corner
    };
    const Case cases[] = {
        {1.0f, 9, {{{0, 0, 0}, {1, 2, 3}, {4, 5, 5}, {6, 7, 8}}}},
        {2.0f, 6, {{{0, 0, 0}, {0, 1, 2}, {0, 2, 2}, {3, 4, 5}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.crease);
        World w;
        Material* g = new Material(&w, "g");
        g->shadingModel = kGouraudShading;
        Mesh* mesh = makeMesh(w, "m", nullptr, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {3e19f, 0, 0}, {0, 3e19f, 0}},
                              {{0, 0, 0}, {0, 2, 1}, {0, 1, 1}, {0, 3, 4}}, g);
        mesh->buildVertexUses();
        mesh->buildNormals(c.crease);
        ASSERT_EQ(mesh->normalCount, c.normals);
        for (int f = 0; f < 4; ++f)
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(mesh->faces[f].n[k], &mesh->normals[c.cornerNormal[f][k]]) << "face " << f << " corner " << k;
        for (int i = 0; i < mesh->normalCount; ++i) {
            bool ofA = std::find(c.cornerNormal[1].begin(), c.cornerNormal[1].end(), i) != c.cornerNormal[1].end();
            EXPECT_NEAR(length(mesh->normals[i].normal), ofA ? 1.0f : 0.0f, 1e-6f) << "normal " << i;
        }
    }
}

TEST_F(Shaded, BakeLightingCopiesTheFrameLight) {
    Mesh* mesh = hinge(world, 0.2f, flat);
    mesh->buildVertexUses();
    mesh->buildNormals(1.0f);
    mesh->normals[0].light = 0.25f;
    mesh->normals[1].light = 0.75f;
    mesh->bakeLighting();
    EXPECT_EQ(mesh->normals[0].baseLight, 0.25f);
    EXPECT_EQ(mesh->normals[1].baseLight, 0.75f);
}

}  // namespace
