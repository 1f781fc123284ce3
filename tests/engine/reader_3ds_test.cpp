/*
 * Builds 3DS files byte by byte from the chunk helpers, lets a Reader3DS parse them from a scratch
 * directory, and checks what ends up in a World. Data takes one path: open() a file, read() it
 * into the reader's own lists, build() those into the world, then close() and clear() to empty the
 * reader. Materials that a file refers to by name have to be in the world before build(), because
 * faces with an unknown name fall back to "default". The earlier tests check geometry, mapping,
 * lights and materials; the later ones feed damaged or overstated chunks, where a failed read()
 * still leaves the meshes completed before the failure for build().
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chunk_writer.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "scratch_dir.h"
#include "support/address_space.h"

namespace {

using namespace chunks;

// The members are destroyed in reverse order: the reader first, then the world its meshes were
// built into, then the directory with the files.
struct Read3DS : ::testing::Test {
    ScratchDir dir;
    World world;
    Reader3DS reader;

    // Reads bytes as a file; returns read()'s result. Debug lines of clear go to a string.
    int read(const std::string& bytes) {
        // The file name is the same on every call, so a second read in one test replaces the first
        // file. The reader stays open and filled afterwards; tests that look at its lists or call
        // build() themselves rely on that.
        std::string path = dir.write("m.3ds", bytes);
        EXPECT_EQ(reader.open(path.c_str()), 1);
        return reader.read();
    }
    // Builds even when read() failed, so a refused file also shows what build() makes of the
    // remains. The result is that of read(), saved before close() and clear() empty the reader;
    // from then on only the world can be inspected.
    int readAndBuild(const std::string& bytes, SceneNode* parent = nullptr) {
        int result = read(bytes);
        reader.build(&world, parent);
        reader.close();
        reader.clear();
        return result;
    }
    int meshCount() {
        int n = 0;
        for (ListIterator<Mesh> it(world.meshes); it.current(); it.next()) ++n;
        return n;
    }
};

// A tolerance of 0 demands equal components, because EXPECT_NEAR accepts a difference up to and
// including the bound. A NaN component fails at any tolerance.
void expectNear(const Vec3& a, const Vec3& b, float tol = 1e-5f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The farthest vertex is (7, 8, 10), which gives the radius sqrt(213), about 14.59. The second
// face lists its corners backwards, so its first corner shows that the file's corner order is
// kept. Vertex 0 belongs to both faces, hence its two uses.
TEST_F(Read3DS, MeshWithoutMatrixKeepsItsVerticesUnderAnIdentityNode) {
    SceneNode* parent = new SceneNode(&world, "parent", nullptr);
    std::string bytes =
        file(object("tri", trimesh(vertices({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}) + faces({{0, 1, 2}, {2, 1, 0}}))));
    ASSERT_EQ(readAndBuild(bytes, parent), 1);
    Mesh* mesh = world.findMesh("tri");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->parent, parent);
    EXPECT_EQ(parent->childMeshes.first(), mesh);
    Matrix id;
    identity(id);
    for (int r = 0; r < 4; ++r) expectNear(mesh->local.rows[r], id.rows[r], 0.0f);
    ASSERT_EQ(mesh->vertexCount, 3);
    expectNear(mesh->vertices[2].local, {7, 8, 10}, 0.0f);
    ASSERT_EQ(mesh->faceCount, 2);
    EXPECT_EQ(mesh->faces[1].v[0], &mesh->vertices[2]);
    EXPECT_EQ(world.faceTotal, 2);
    EXPECT_FLOAT_EQ(mesh->radius, std::sqrt(49.0f + 64.0f + 100.0f));
    // No material loaded: everything on a new gouraud "default", normals built.
    Material* def = world.findMaterial("default");
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->shadingModel, kGouraudShading);
    EXPECT_EQ(def->surfaceModel, kSolidSurface);
    EXPECT_EQ(mesh->faces[0].material, def);
    EXPECT_GT(mesh->normalCount, 0);
    EXPECT_NE(mesh->faces[0].n[2], nullptr);
    EXPECT_EQ(mesh->vertexUses[0].useCount, 2);
}

// The twelve floats are three axis rows followed by the origin. Vertex 1 lies (2, 1, 0) from the
// origin; its product with the X row (0, 1, 0) is 1 and with the Y row (-1, 0, 0) is -2, which
// gives the local point (1, -2, 0).
TEST_F(Read3DS, MeshMatrixMovesVerticesIntoTheMeshFrame) {
    // Local X along world Y, local Y along -X, origin at (10, 20, 30).
    std::vector<std::vector<float>> points = {{10, 20, 30}, {12, 21, 30}, {9, 25, 33}};
    ASSERT_EQ(readAndBuild(file(object("turned", trimesh(vertices(points) + faces({{0, 1, 2}}) +
                                                         meshMatrix({0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}))))),
              1);
    Mesh* mesh = world.findMesh("turned");
    ASSERT_NE(mesh, nullptr);
    expectNear(mesh->vertices[0].local, {0, 0, 0});
    expectNear(mesh->vertices[1].local, {1, -2, 0});
    // Taking each local point through the mesh's own matrix has to return the file's world-space
    // point, since the file stores vertices already placed in the world.
    for (int i = 0; i < 3; ++i) {
        Vec3 back;
        transformPoint(back, mesh->vertices[i].local, mesh->local);
        expectNear(back, {points[i][0], points[i][1], points[i][2]});
    }
}

// Editors store an object's scale in the mesh matrix: the vertices must still come back, while a
// rigid matrix keeps the rigid inverse bit for bit.
TEST_F(Read3DS, EveryInvertibleMeshMatrixRoundTrips) {
    // `rigid` marks the matrices whose rows are unit length and perpendicular, mirrored ones
    // included. For these the vertices must equal the rigid inverse's result exactly; for the
    // others only the round trip is checked.
    struct Case {
        const char* what;
        std::vector<float> rows;
        bool rigid;
    };
    const Case cases[] = {
        {"turn about Z with translation", {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30}, true},
        {"mirror in x", {-1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 0, 0}, true},
        {"uniform scale 0.1 and a turn", {0, 0.1f, 0, -0.1f, 0, 0, 0, 0, 0.1f, 10, 20, 30}, false},
        {"scale differing per axis", {2, 0, 0, 0, 0.5f, 0, 0, 0, 3, 1, 2, 3}, false},
        {"shear", {1, 0, 0, 0.5f, 1, 0, 0, 0, 1, 0, -4, 0}, false},
    };
    std::vector<std::vector<float>> points = {{10, 20, 30}, {12, 21, 30}, {9, 25, 33}, {-7, 3, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A world per case keeps the lookup of "m" from finding the mesh of an earlier case.
        World w;
        Reader3DS r;
        r.open(dir.write("m.3ds", file(object("m", trimesh(vertices(points) + faces({{0, 1, 2}, {1, 2, 3}}) +
                                                             meshMatrix(c.rows))))).c_str());
        ASSERT_EQ(r.read(), 1);
        r.build(&w, nullptr);
        Mesh* mesh = w.findMesh("m");
        ASSERT_NE(mesh, nullptr);
        Matrix rigid;
        // A rigid inverse transposes the axes, which undoes a turn but not a scale. With the 0.1
        // scale it would shrink an offset of 2 to 0.2, and the way back would shrink it again to
        // 0.02, so the round trip below tells the two inverses apart.
        rigidInverse(rigid, mesh->local);
        for (int i = 0; i < 4; ++i) {
            Vec3 file = {points[i][0], points[i][1], points[i][2]};
            Vec3 back;
            transformPoint(back, mesh->vertices[i].local, mesh->local);
            expectNear(back, file, 1e-4f);
            if (c.rigid) {
                Vec3 expected;
                transformPoint(expected, file, rigid);
                expectNear(mesh->vertices[i].local, expected, 0.0f);
            }
        }
    }
}

// The planar mapping projects the world-space vertices whatever the mesh matrix.
TEST_F(Read3DS, MappingIgnoresTheMeshMatrixScale) {
    // The material has to exist, with its surface model and texture size, before the build: the
    // texel coordinates are computed there from these fields.
    Material* tex = new Material(&world, "tex");
    tex->surfaceModel = kTextureSurface;
    tex->textureWidth = tex->textureHeight = 256;
    std::string map = mapping({1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0}, 1.0f, 0.5f);
    auto parts = [&](const std::vector<float>& matrix) {
        return trimesh(vertices({{10, 0, 0}, {60, 0, 0}, {10, 25, 0}}) + faces({{0, 1, 2}}, group("tex", {0}) + map) +
                       meshMatrix(matrix));
    };
    ASSERT_EQ(readAndBuild(file(object("plain", parts({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})) +
                                object("scaled", parts({0, 0.1f, 0, -0.1f, 0, 0, 0, 0, 0.1f, 3, 4, 5})))),
              1);
    const Face& plain = world.findMesh("plain")->faces[0];
    const Face& scaled = world.findMesh("scaled")->faces[0];
    for (int k = 0; k < 3; ++k) {
        // One texel of slack is needed because the scaled mesh's points pass through its matrix in
        // float. A value that should be exactly 192 may come back slightly below it, and
        // truncation then gives 191.
        EXPECT_NEAR(scaled.uv[k].u, plain.uv[k].u, 1) << k;
        EXPECT_NEAR(scaled.uv[k].v, plain.uv[k].v, 1) << k;
    }
    EXPECT_EQ(plain.uv[1].u, 192);  // (60 - 10 + 100) / 200 * 256
}

// The icon's matrix is undone with its rigid inverse, so a scaled icon scales the coordinates:
// icon 2 I, plan 1 (200 wide), 64 texels, x = 10 gives trunc((2 x 10 + 100) / 200 x 64) = 38.
// A scaled mesh matrix changes nothing.
TEST_F(Read3DS, ScaledIconScalesTheCoordinates) {
    Material* tex = new Material(&world, "tex");
    tex->surfaceModel = kTextureSurface;
    tex->textureWidth = tex->textureHeight = 64;
    // The expected values follow from trunc((x' + 100) / 200 x 64), where x' is x seen from the
    // icon. For the plain icon x = 10 gives 35.2, so 35, and x = 60 gives 51.2, so 51. With the
    // doubled icon x = 60 gives 70.4, so 70: coordinates beyond the texture width of 64 are
    // neither wrapped nor clamped.
    struct Case {
        const char* name;
        std::vector<float> icon, mesh;
        int u0, u1;  // corners at x = 10 and x = 60
    };
    const std::vector<float> identity = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const std::vector<float> scaledMesh = {0, 0.1f, 0, -0.1f, 0, 0, 0, 0, 0.1f, 3, 4, 5};
    const Case cases[] = {
        {"plain", identity, identity, 35, 51},
        {"scaledIcon", {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}, identity, 38, 70},
        {"scaledIconScaledMesh", {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0}, scaledMesh, 38, 70},
        // The rigid inverse takes the translation through the scaled axes too: x' = 2 x - 20.
        {"movedScaledIcon", {2, 0, 0, 0, 2, 0, 0, 0, 2, 10, 0, 0}, identity, 32, 64},
    };
    std::string objects;
    for (const Case& c : cases)
        objects += object(c.name, trimesh(vertices({{10, 0, 0}, {60, 0, 0}, {10, 25, 0}}) +
                                          faces({{0, 1, 2}}, group("tex", {0}) + mapping(c.icon, 1.0f, 1.0f)) +
                                          meshMatrix(c.mesh)));
    // All cases share one file and one world, each under its own object name, so one mesh's icon
    // or matrix must not carry over to the next.
    ASSERT_EQ(readAndBuild(file(objects)), 1);
    for (const Case& c : cases) {
        const Face& face = world.findMesh(c.name)->faces[0];
        EXPECT_EQ(face.uv[0].u, c.u0) << c.name;
        EXPECT_EQ(face.uv[1].u, c.u1) << c.name;
    }
}

TEST_F(Read3DS, OnlyTheFirstChunkOfEachKindIsUsed) {
    // Each second chunk differs in something the checks can see: four vertices instead of three,
    // two faces instead of one, and an origin at 9 instead of 0.
    std::string parts = vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + vertices({{5, 5, 5}, {6, 6, 6}, {7, 7, 7}, {8, 8, 8}}) +
                        faces({{0, 1, 2}}) + faces({{2, 1, 0}, {0, 1, 2}}) +
                        meshMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}) + meshMatrix({1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, 9});
    ASSERT_EQ(readAndBuild(file(object("m", trimesh(parts)))), 1);
    Mesh* mesh = world.findMesh("m");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount, 3);
    EXPECT_EQ(mesh->faceCount, 1);
    EXPECT_EQ(mesh->local.rows[3].x, 0.0f);
}

// A light without a colour chunk gets the full intensity of 1. Its position goes into the last row
// of the local matrix.
TEST_F(Read3DS, LightsGetPositionAndIntensity) {
    ASSERT_EQ(readAndBuild(file(object("lamp", light(1, 2, 3, colour(0.3f, 0.6f, 0.9f))) + object("plain", light(4, 5, 6)))), 1);
    Light* lamp = world.lights.findByName("lamp");
    Light* plain = world.lights.findByName("plain");
    ASSERT_NE(lamp, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_FLOAT_EQ(lamp->intensity, 0.6f);
    EXPECT_EQ(plain->intensity, 1.0f);
    EXPECT_EQ(lamp->lightType, kPointLight);
    expectNear(lamp->local.rows[3], {1, 2, 3}, 0.0f);
    expectNear(lamp->local.rows[0], {1, 0, 0}, 0.0f);
}

// Group entries are face numbers. 99 lies beyond the four faces and is ignored without failing the
// file, and face 1 is claimed by two groups.
TEST_F(Read3DS, MaterialGroupsAndTheDefaultMaterial) {
    Material* red = new Material(&world, "red");
    Material* blue = new Material(&world, "blue");
    Material* def = new Material(&world, "default");
    red->shadingModel = blue->shadingModel = kFlatShading;
    std::string groups = group("red", {0, 1, 99}) + group("blue", {1, 2}) + group("missing", {3});
    ASSERT_EQ(readAndBuild(file(object("m", trimesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}) +
                                                    faces({{0, 1, 2}, {1, 3, 2}, {0, 2, 1}, {1, 2, 3}}, groups))))),
              1);
    Mesh* mesh = world.findMesh("m");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->faces[0].material, red);
    EXPECT_EQ(mesh->faces[1].material, red);  // the earlier group in the file wins
    EXPECT_EQ(mesh->faces[2].material, blue);
    EXPECT_EQ(mesh->faces[3].material, def);  // an unknown material leaves the face on "default"
    EXPECT_EQ(world.findMaterial("default"), def);
    // Three materials in total means that the existing "default" was reused and that the unknown
    // name "missing" did not create one.
    int materials = 0;
    for (ListIterator<Material> it(world.materials); it.current(); it.next()) ++materials;
    EXPECT_EQ(materials, 3);
}

TEST_F(Read3DS, PlanarMappingGivesTexturedFacesTexelCoordinates) {
    Material* tex = new Material(&world, "tex");
    tex->surfaceModel = kTextureSurface;
    tex->shadingModel = kFlatShading;
    tex->textureWidth = 64;
    tex->textureHeight = 32;
    // Icon moved by (10, 0, 0); plan 1 x 0.5 becomes 200 x 100.
    std::string map = mapping({1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0}, 1.0f, 0.5f);
    // The vertex at x = -100 would map to trunc((-110 + 100) / 200 x 64) = -3. Face 1 starts at
    // it, so a zero coordinate there shows that the face was left unmapped rather than mapped to
    // zero by chance.
    std::string parts = vertices({{10, 0, 0}, {60, 0, 0}, {10, 25, 0}, {-100, 0, 0}}) +
                        faces({{0, 1, 2}, {3, 1, 2}}, group("tex", {0}) + map);
    ASSERT_EQ(readAndBuild(file(object("m", trimesh(parts)))), 1);
    Mesh* mesh = world.findMesh("m");
    ASSERT_NE(mesh, nullptr);
    // u = trunc((x - 10 + 100) / 200 * 64), v = trunc((y + 100) / 100 * 32)
    EXPECT_EQ(mesh->faces[0].uv[0].u, 32);
    EXPECT_EQ(mesh->faces[0].uv[0].v, 32);
    EXPECT_EQ(mesh->faces[0].uv[1].u, 48);
    EXPECT_EQ(mesh->faces[0].uv[2].v, 40);
    // The default material is solid: no mapping.
    EXPECT_EQ(mesh->faces[1].uv[0].u, 0);
}

// With a plan width of 0 the formula would divide 60 by 0 for the second corner, and converting an
// infinite float to an integer is undefined in C++. The coordinate has to be 0 instead.
TEST_F(Read3DS, ZeroPlanSizeGivesZeroCoordinates) {
    Material* tex = new Material(&world, "tex");
    tex->surfaceModel = kTextureSurface;
    tex->textureWidth = tex->textureHeight = 16;
    std::string map = mapping({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 0.0f, 0.0f);
    std::string parts = vertices({{10, 0, 0}, {60, 0, 0}, {10, 25, 0}}) + faces({{0, 1, 2}}, group("tex", {0}) + map);
    ASSERT_EQ(readAndBuild(file(object("m", trimesh(parts)))), 1);
    EXPECT_EQ(world.findMesh("m")->faces[0].uv[1].u, 0);
}

TEST_F(Read3DS, BuildTwiceConvertsMeshesOnceAndLightsTwice) {
    // Uses read() and not readAndBuild(), which would clear the reader before the second build.
    // The mesh is handed over by the first build, while the light stays in the reader and is
    // created again.
    read(file(triangleMesh("m") + object("lamp", light(0, 0, 0))));
    reader.build(&world, nullptr);
    reader.build(&world, nullptr);
    EXPECT_EQ(meshCount(), 1);
    int lights = 0;
    for (ListIterator<Light> it(world.lights); it.current(); it.next()) ++lights;
    EXPECT_EQ(lights, 2);
    EXPECT_EQ(world.faceTotal, 1);
}

// The second "twin" has four vertices, so the vertex count tells which of the two the lookup
// returned.
TEST_F(Read3DS, DuplicateNamesFindTheFirstMeshOfTheFile) {
    std::string first = object("twin", trimesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + faces({{0, 1, 2}})));
    std::string second = object("twin", trimesh(vertices({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {3, 3, 3}}) + faces({{0, 1, 2}})));
    ASSERT_EQ(readAndBuild(file(first + second)), 1);
    EXPECT_EQ(world.findMesh("twin")->vertexCount, 3);
}

TEST_F(Read3DS, RefusalsAndFailures) {
    // `result` is what read() returns and `meshes` is how many meshes build() then creates. The
    // two are independent: a file that fails late still yields the mesh before the failure, and a
    // mesh lacking vertices or faces is left out although the read succeeds.
    struct Case {
        const char* what;
        std::string bytes;
        int result;
        int meshes;
    };
    std::string good = triangleMesh("good");
    // The length of 6 is correct for a chunk that is only a header, so the id alone has to cause
    // the failure.
    std::string badId = u16(chunk3ds::kInvalid) + u32(6);
    // Bytes behind the last chunk for a count that reads past its own.
    std::string pastTheFile(65535 * 12, '\xFF');
    const Case cases[] = {
        {"not a 3DS file", chunk(0x1234, ""), 0, 0},
        {"empty file", "", 0, 0},
        {"0xFFFF after a mesh", file(good + badId), 0, 1},
        {"0xFFFF inside a mesh drops it", file(good + object("bad", trimesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                                             faces({{0, 1, 2}}) + badId))),
         0, 1},
        {"mesh without faces", file(object("v", trimesh(vertices({{0, 0, 0}})))), 1, 0},
        {"mesh without vertices", file(object("f", trimesh(faces({{0, 1, 2}})))), 1, 0},
        {"other chunks are skipped", file(chunk(0xAFFF, "material") + good + object("cam", chunk(0x4700, floats({1, 2, 3})))), 1, 1},
        // A list may not read on past its chunk, even where the file has the bytes.
        {"more vertices than the chunk holds",
         file(good + object("v", trimesh(chunk(chunk3ds::kVertexList, u16(65535) + floats({0, 0, 0, 1, 0, 0, 0, 1, 0})) +
                                         faces({{0, 1, 2}})))) + pastTheFile,
         0, 1},
        {"more faces than the chunk holds",
         file(good + object("f", trimesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                         chunk(chunk3ds::kFaceList, u16(65535) + u16(0) + u16(1) + u16(2) + u16(7))))) +
             pastTheFile,
         0, 1},
        {"more group faces than the chunk holds",
         file(good + object("g", trimesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                         faces({{0, 1, 2}}, chunk(chunk3ds::kFaceMaterial, cstr("red") + u16(65535) + u16(0)))))) +
             pastTheFile,
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        Reader3DS r;
        std::string path = dir.write("case.3ds", c.bytes);
        // Opening succeeds even for an empty or foreign file; the content is first judged by
        // read().
        ASSERT_EQ(r.open(path.c_str()), 1);
        EXPECT_EQ(r.read(), c.result);
        // Holds for the first two cases only, where the file does not start with the main chunk's
        // id. There read() has to give up the file by itself, without a call of close().
        if (c.result == 0 && c.bytes.substr(0, 2) != u16(chunk3ds::kMain)) {
            EXPECT_EQ(r.file, nullptr);
        }
        r.build(&w, nullptr);
        int n = 0;
        for (ListIterator<Mesh> it(w.meshes); it.current(); it.next()) ++n;
        EXPECT_EQ(n, c.meshes);
    }
}

// The order matters: read() is tried before any open() and again after a failed one, and both
// times it must return 0. Building from the empty reader then adds nothing.
TEST_F(Read3DS, ReadWithoutFileOrOpenFailure) {
    EXPECT_EQ(reader.read(), 0);
    EXPECT_EQ(reader.open(dir.file("absent.3ds").c_str()), 0);
    EXPECT_EQ(reader.read(), 0);
    reader.build(&world, nullptr);
    EXPECT_EQ(meshCount(), 0);
}

TEST_F(Read3DS, ClearPrintsTheUnbuiltMeshes) {
    read(file(triangleMesh("a") + triangleMesh("b")));
    // The addresses are taken before clear() empties the list. The expected text is formatted with
    // the same %p, since the look of a printed pointer depends on the platform.
    const void* newest = reader.meshes.get();
    const void* vertices = reader.meshes->vertexList.get();
    const void* faceList = reader.meshes->faceList.get();
    ::testing::internal::CaptureStdout();
    reader.clear();
    std::string out = ::testing::internal::GetCapturedStdout();
    char expected[200];
    std::snprintf(expected, sizeof expected, "Mesh at %p:\n  vertices at %p:\n  faces at %p:\n", newest, vertices, faceList);
    EXPECT_EQ(out.substr(0, std::strlen(expected)), expected);
    // Three lines for each of the two meshes; the text compared above covers only the head of the
    // list.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 6);
    EXPECT_EQ(reader.meshes, nullptr);

    // The counterpart: a mesh already converted by build() is no longer listed, so clear() prints
    // nothing.
    read(file(triangleMesh("a")));
    reader.build(&world, nullptr);
    ::testing::internal::CaptureStdout();
    reader.clear();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

// Hardening: damaged files end their walk or fail, never hang or read out of bounds.
TEST_F(Read3DS, EveryTruncationOfAFileIsSafe) {
    std::string whole = file(triangleMesh("a", chunk(chunk3ds::kLocalMatrix, floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}))) +
                             object("l", light(1, 2, 3, colour(1, 1, 1))));
    // Runs from the empty file to one byte short of the whole, so the complete file is not among
    // the cuts.
    for (size_t n = 0; n < whole.size(); ++n) {
        World w;
        Reader3DS r;
        std::string path = dir.write("cut.3ds", whole.substr(0, n));
        r.open(path.c_str());
        EXPECT_EQ(r.read(), 0) << n;  // every cut lands inside some chunk
        r.build(&w, nullptr);
        // A mesh is either complete or absent. Cuts behind the mesh still deliver it with all
        // three vertices, and none may deliver a partly filled one.
        for (ListIterator<Mesh> it(w.meshes); Mesh* m = it.current(); it.next()) EXPECT_EQ(m->vertexCount, 3);
    }
}

TEST_F(Read3DS, BadChunkLengthsEndTheirWalk) {
    std::string mesh = triangleMesh("a");
    // A chunk's length includes its 6-byte header. A length of 0 would keep the walk on the same
    // spot for ever, 100000 runs past the enclosing chunk, and 3 is less than the header itself.
    std::string zeroLength = u16(chunk3ds::kObject) + u32(0) + "junk";
    std::string pastParent = u16(chunk3ds::kObject) + u32(100000) + "junk";
    std::string tooShort = u16(chunk3ds::kObject) + u32(3) + "junk";
    for (const std::string& bad : {zeroLength, pastParent, tooShort}) {
        World w;
        Reader3DS r;
        r.open(dir.write("bad.3ds", file(mesh + bad + triangleMesh("after"))).c_str());
        // A bad length only ends the walk and read() still reports success, unlike the id 0xFFFF,
        // which makes it fail.
        EXPECT_EQ(r.read(), 1);
        r.build(&w, nullptr);
        EXPECT_NE(w.findMesh("a"), nullptr);
        EXPECT_EQ(w.findMesh("after"), nullptr);  // the walk ended at the bad chunk
    }
}

// Each 8-byte list chunk claims 65535 entries; the reader must not take the counts on trust.
TEST_F(Read3DS, ListCountsDoNotDecideTheMemory) {
    // Each chunk is its 6-byte header and a 2-byte count, with no entries at all.
    std::string claims = u16(chunk3ds::kVertexList) + u32(8) + u16(65535) + u16(chunk3ds::kFaceList) + u32(8) + u16(65535);
    std::string objects;
    for (int i = 0; i < 64; ++i) objects += object("m", trimesh(claims));
    // The trailing bytes would be enough for one set of claims: 12 bytes for a vertex and 8 for a
    // face, 20 for each of the 65535. The end of the file therefore cannot be what stops the
    // reader.
    std::string bytes = file(objects) + std::string(65535 * 20, '\xFF');
    // Measured after the file's bytes are in memory, so that they do not count as growth. Room for
    // the claims of all 64 objects at 20 bytes an entry pair would be about 80 MB, well over the
    // limit of 32 MB.
    long before = test::peakAddressSpaceKb();
    readAndBuild(bytes);
    long grown = test::peakAddressSpaceKb() - before;
    EXPECT_EQ(meshCount(), 0);
    EXPECT_LT(grown, 32 * 1024) << grown << " KB more address space";
}

TEST_F(Read3DS, FacesOutsideTheVertexListAreDropped) {
    // The second face names vertex 3, but the list ends at 2. Group entries count the faces as the
    // file does, so entry 2 must still reach the last face after it has moved up to index 1.
    std::string parts = vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                        faces({{0, 1, 2}, {0, 1, 3}, {2, 1, 0}}, group("red", {1, 2}));
    Material* red = new Material(&world, "red");
    ASSERT_EQ(readAndBuild(file(object("m", trimesh(parts)))), 1);
    Mesh* mesh = world.findMesh("m");
    ASSERT_EQ(mesh->faceCount, 2);
    EXPECT_EQ(world.faceTotal, 2);
    EXPECT_EQ(mesh->faces[1].v[0], &mesh->vertices[2]);
    EXPECT_EQ(mesh->faces[1].material, red);  // file face 2 kept its group
    EXPECT_NE(mesh->faces[0].material, red);
}

// Names are cut to 127 characters, both for objects and for the materials that groups refer to.
// The empty group chunk has neither a name nor a count, and must not make the read fail either.
TEST_F(Read3DS, LongNamesAreCut) {
    std::string longName(300, 'n');
    ASSERT_EQ(readAndBuild(file(triangleMesh(longName, chunk(chunk3ds::kFaceMaterial, "")) +
                                object("m2", trimesh(vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                     faces({{0, 1, 2}}, group(longName, {0})))))),
              1);
    EXPECT_NE(world.findMesh(longName.substr(0, 127).c_str()), nullptr);
    Material* m = new Material(&world, longName.substr(0, 127).c_str());
    (void)m;
    EXPECT_NE(world.findMesh("m2"), nullptr);
}

}  // namespace
