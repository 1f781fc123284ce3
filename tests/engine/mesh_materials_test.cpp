/*
 * Writes small .mts texts to disk, loads them over two meshes and checks face materials, texture
 * coordinates and rebuilt normals. A file is a run of mesh blocks: a quoted mesh name, its
 * records, then an end mark, with one more end mark closing the file. The fixture builds its
 * meshes with a wider crease angle than the loader uses, so a mesh that was rebuilt without a
 * material change goes from 4 normals to 6.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/mesh_materials.h"
#include "engine/world.h"
#include "mesh_fixture.h"
#include "scratch_dir.h"

namespace {

struct Assign : ::testing::Test {
    ScratchDir dir;
    World world;
    // The world frees these materials when it is destroyed, so the fixture needs no teardown.
    Material* base = new Material(&world, "base");
    Material* stone = new Material(&world, "stone");
    Material* wood = new Material(&world, "wood");
    Mesh* wall = nullptr;
    Mesh* roof = nullptr;

    void SetUp() override {
        base->shadingModel = kGouraudShading;
        stone->shadingModel = kFlatShading;
        wood->shadingModel = kGouraudShading;
        wall = quad("wall");
        roof = quad("roof");
    }
    // Two triangles folded 0.9 rad: one smooth normal per vertex at crease 1.0, split at 0.8.
    Mesh* quad(const char* name) {
        float c = std::cos(0.9f), s = std::sin(0.9f);
        // The first face looks along (0, 0, 1) and the second along (s, 0, c), which puts their
        // normals 0.9 rad apart. Both faces use vertices 0 and 1, so only those two can be split.
        Mesh* m = makeMesh(world, name, nullptr, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {-c, 0, s}}, {{0, 2, 1}, {0, 1, 3}}, base);
        m->buildVertexUses();
        m->buildNormals(1.0f);
        // 7 marks coordinates that no file has touched.
        for (int f = 0; f < 2; ++f)
            for (int k = 0; k < 3; ++k) m->faces[f].uv[k] = {7, 7};
        return m;
    }
    int load(const std::string& text, const char* name = "a.mts") {
        return loadMeshMaterials(&world, dir.write(name, text).c_str());
    }
};

TEST_F(Assign, RecordsSetMaterialsAndCoordinates) {
    // Reads as: on wall, give stone to 1 face, with coordinates (the second 1); the face is number
    // 1; then u and v for each of its three corners.
    ASSERT_EQ(load("\"wall\"\n\"stone\" 1 1\n1\n1 2 3 4 5 6\n\"***END***\"\n\"***END***\"\n"), 1);
    EXPECT_EQ(wall->faces[1].material, stone);
    EXPECT_EQ(wall->faces[0].material, base);
    EXPECT_EQ(wall->faces[1].uv[0].u, 1);
    EXPECT_EQ(wall->faces[1].uv[0].v, 2);
    EXPECT_EQ(wall->faces[1].uv[2].v, 6);
    EXPECT_EQ(wall->faces[0].uv[0].u, 7);
    // Normals rebuilt for the new shading: one flat normal plus three gouraud ones.
    EXPECT_EQ(wall->normalCount, 4);
    // The count alone would not tell, as the untouched wall has 4 normals too; the empty second
    // slot shows that the face was rebuilt as flat.
    EXPECT_EQ(wall->faces[1].n[1], nullptr);
}

TEST_F(Assign, RecordShapes) {
    struct Case {
        const char* what;
        const char* text;
        int face0u;
    };
    // A record lists its face numbers first, then six coordinates for each of them. In the third
    // case -1 and 9 are no faces of the wall, yet their coordinates must be consumed, so face 0
    // gets the middle group, all 2.
    const Case cases[] = {
        {"hasUV 0 keeps coordinates", "\"wall\" \"wood\" 2 0 0 1 \"***END***\" \"***END***\"", 7},
        {"count 0 consumes nothing", "\"wall\" \"wood\" 0 1 \"stone\" 1 0 0 \"***END***\" \"***END***\"", 7},
        {"faces outside the mesh are skipped", "\"wall\" \"wood\" 3 1 -1 0 9  1 1 1 1 1 1  2 2 2 2 2 2  3 3 3 3 3 3 \"***END***\" \"***END***\"", 2},
        {"unknown material consumes its record", "\"wall\" \"gold\" 1 1 0 9 9 9 9 9 9 \"stone\" 1 0 1 \"***END***\" \"***END***\"", 7},
        {"later record wins", "\"wall\" \"wood\" 1 0 0 \"stone\" 1 1 0 4 4 4 4 4 4 \"***END***\" \"***END***\"", 4},
    };
    // Entry i of both arrays belongs to cases[i]. In the fourth case the unknown "gold" leaves
    // face 0 on base, while the next record still puts stone on face 1.
    Material* expected0[] = {wood, stone, wood, base, stone};
    Material* expected1[] = {wood, base, base, stone, base};
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].what);
        // The cases share one wall, so each has to start from base and 7 again.
        for (int f = 0; f < 2; ++f) {
            wall->faces[f].material = base;
            for (int k = 0; k < 3; ++k) wall->faces[f].uv[k] = {7, 7};
        }
        ASSERT_EQ(load(cases[i].text), 1);
        EXPECT_EQ(wall->faces[0].material, expected0[i]);
        EXPECT_EQ(wall->faces[1].material, expected1[i]);
        EXPECT_EQ(wall->faces[0].uv[0].u, cases[i].face0u);
    }
}

TEST_F(Assign, EmptyBlockStillRebuildsNormalsWithTheNarrowerCrease) {
    ASSERT_EQ(wall->normalCount, 4);
    ASSERT_EQ(load("\"wall\" \"***END***\" \"***END***\""), 1);
    // The two shared vertices now hold two normals each and the outer ones one each: 2 * 2 + 1 + 1
    // = 6.
    EXPECT_EQ(wall->normalCount, 6);
    EXPECT_EQ(roof->normalCount, 4);
}

TEST_F(Assign, TwoFilesTouchOnlyTheirOwnMeshes) {
    ASSERT_EQ(load("\"wall\" \"stone\" 1 0 0 \"***END***\" \"***END***\"", "wall.mts"), 1);
    ASSERT_EQ(load("\"roof\" \"wood\" 1 0 1 \"***END***\" \"***END***\"", "roof.mts"), 1);
    EXPECT_EQ(wall->faces[0].material, stone);
    EXPECT_EQ(wall->faces[1].material, base);
    EXPECT_EQ(roof->faces[0].material, base);
    EXPECT_EQ(roof->faces[1].material, wood);
}

TEST_F(Assign, UnknownMeshBlocksAreSkippedAndDamagedFilesEndCleanly) {
    // The ghost block has to be read through to its own end mark, or the roof block after it would
    // not be recognised.
    ASSERT_EQ(load("\"ghost\" \"stone\" 1 0 0 \"***END***\"\n\"roof\" \"stone\" 1 0 0 \"***END***\" \"***END***\""), 1);
    EXPECT_EQ(roof->faces[0].material, stone);
    EXPECT_EQ(wall->faces[0].material, base);

    // End of file inside a block: that mesh is still finished.
    ASSERT_EQ(load("\"wall\" \"stone\" 1 1 0 1 2"), 1);
    EXPECT_EQ(wall->faces[0].material, stone);
    EXPECT_EQ(wall->faces[0].uv[0].u, 7);  // incomplete coordinates are not stored
    // One flat normal for the stone face plus three for the gouraud one.
    EXPECT_EQ(wall->normalCount, 4);

    // End of file inside a name, a huge count, words where numbers belong, a name over 79 bytes.
    for (const char* text : {"\"wall\" \"sto", "\"wall\" \"stone\" 2000000000 1 0", "\"wall\" \"stone\" x y \"***END***\"",
                             "\"wall\" \"\" \"\" \"\"", ""}) {
        // Damaged or even empty text still gives 1: the result does not tell whether the contents
        // made sense.
        EXPECT_EQ(load(text), 1) << text;
    }
    std::string longName = "\"" + std::string(200, 'w') + "\" \"***END***\" \"***END***\"";
    EXPECT_EQ(load(longName), 1);
}

TEST_F(Assign, MissingFile) {
    EXPECT_EQ(loadMeshMaterials(&world, dir.file("absent.mts").c_str()), 0);
}

}  // namespace
