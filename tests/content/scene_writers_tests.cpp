// The 3D writers and the path helper, checked by reading their output with the engine.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "engine/light.h"
#include "engine/material.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "mesh_builder.h"
#include "path_author.h"
#include "scene_files.h"
#include "support/temp_dir.h"
#include "writer3ds.h"

namespace {

using content::Point3;

// A file in a folder of its own under this build, removed again when the test ends.
struct TempFile {
  // Declared before path, which is initialised from dir.file(), since members are constructed in
  // declaration order.
  test::TempDir dir;
  std::string path;
  TempFile(const std::string& name, const std::string& text) : TempFile(name, content::Bytes(text.begin(), text.end())) {}
  TempFile(const std::string& name, const content::Bytes& bytes)
      : path(dir.file(name)) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before a reader opens it. Binary mode keeps line feeds as they are.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // This body runs before dir is destroyed, so the file is already gone when the folder's turn
  // comes.
  ~TempFile() { std::filesystem::remove(path); }
};

float dot(Vec3 a, Point3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Divides by the length, so the argument must not be the zero vector.
Point3 unit(Point3 p) {
  float l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
  return {p.x / l, p.y / l, p.z / l};
}

TEST(PathAuthor, KeysLookFromTheEyeAtTheTargetThroughTheEnginesPath) {
  const Point3 up{0, 0, 1};
  struct Case {
    Point3 eye, target;
    float roll;
  };
  // The third eye looks almost straight down. Its target is moved by (1, 2) because an exactly
  // vertical view would leave no level direction to normalise below. Rolls of -2.5 and 3.0 go past
  // a quarter turn, where the cosine is negative.
  const Case cases[] = {
      {{0, 0, 0}, {100, 0, 0}, 0},          {{10, 20, 30}, {-50, 80, 10}, 0},
      {{0, 0, 500}, {1, 2, 0}, 0},          {{-300, 40, 0}, {0, 0, 0}, 0.6f},
      {{5, 5, 5}, {5, -100, 60}, -2.5f},    {{0, 0, 0}, {-1, -1, 0.2f}, 3.0f},
  };
  for (const Case& c : cases) {
    // Two keys of one pose: the path is linear, so any time gives exactly that pose.
    std::vector<content::PathKeyText> keys = content::cameraKeys({{0, c.eye, c.target, c.roll}, {2, c.eye, c.target, c.roll}}, up);
    TempFile file("content_tests.pth", content::pthText(keys));
    Path path;
    ASSERT_EQ(path.load(file.path.c_str()), 1);
    ASSERT_EQ(path.count, 2);
    Matrix m;
    path.evaluate(1.0f, m);
    Point3 forward = unit({c.target.x - c.eye.x, c.target.y - c.eye.y, c.target.z - c.eye.z});
    EXPECT_NEAR(dot(row(m, 2), forward), 1.0f, 1e-4f);
    EXPECT_NEAR(row(m, 3).x, c.eye.x, 1e-3f);
    EXPECT_NEAR(row(m, 3).z, c.eye.z, 1e-3f);
    // Unrolled, screen right stays level and screen down points below the horizon; a roll
    // turns both about the view axis by its angle.
    Point3 level = unit({forward.y, -forward.x, 0});  // right of forward, in the ground plane
    // The cross product forward x level. For forward (1, 0, 0), level is (0, -1, 0) and down is
    // (0, 0, -1), so z must come out negative for the expected axes to be usable.
    Point3 down{forward.y * level.z - forward.z * level.y, forward.z * level.x - forward.x * level.z,
                forward.x * level.y - forward.y * level.x};
    ASSERT_LT(down.z, 0.0f);
    float cr = std::cos(c.roll), sr = std::sin(c.roll);
    // The cosine alone is the same for a roll of 0.6 and -0.6; the next check, with its sine
    // terms, settles the direction. At roll 0 that check reduces to row 1 being down.
    EXPECT_NEAR(dot(row(m, 0), level), cr, 1e-3f);
    EXPECT_NEAR(dot(row(m, 1), Point3{down.x * cr - level.x * sr, down.y * cr - level.y * sr, down.z * cr - level.z * sr}), 1.0f, 1e-3f);
  }
}

TEST(Writer3ds, MeshesGroupsMatricesAndLightsReadBackThroughTheReader) {
  content::Mesh box = content::box({-1, -2, -3}, {1, 2, 3}, "hull");
  // Four of the twelve triangles change material and the other eight keep "hull", so the file
  // needs two face groups.
  for (int f = 0; f < 4; ++f) box.faceMaterials[f] = "tiles";
  box.name = "shuttle";
  content::MeshObject object{box, {}, {}};
  // Rotated 90 degrees about z and moved: the vertices stay in world space in the file.
  object.matrix = std::array<std::array<float, 3>, 4>{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {10, 20, 30}}};
  TempFile file("content_tests.3ds", content::write3ds({object}, {{"lamp", {1, 2, 3}, {0.3f, 0.6f, 0.9f}}}));

  World world;
  // Created before build() so that the group name "tiles" has a material in the world to match. No
  // "hull" material is made, and those faces must not end up with tiles.
  Material* tiles = new Material(&world, "tiles");
  Reader3DS reader;
  ASSERT_EQ(reader.open(file.path.c_str()), 1);
  ASSERT_EQ(reader.read(), 1);
  reader.build(&world, nullptr);
  reader.close();
  Mesh* mesh = world.findMesh("shuttle");
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertexCount, 8);
  ASSERT_EQ(mesh->faceCount, 12);
  for (int i = 0; i < 8; ++i) {
    Vec3 p;
    // Applying the mesh's matrix to its local vertices must lead back to the world positions the
    // box was written with, in the same vertex order.
    transformPoint(p, mesh->vertices[i].local, mesh->local);
    EXPECT_NEAR(p.x, box.vertices[i].x, 1e-4f);
    EXPECT_NEAR(p.y, box.vertices[i].y, 1e-4f);
    EXPECT_NEAR(p.z, box.vertices[i].z, 1e-4f);
  }
  for (int f = 0; f < 12; ++f) EXPECT_EQ(mesh->faces[f].material == tiles, f < 4) << f;
  Light* light = world.lights.first();
  ASSERT_NE(light, nullptr);
  // The three colour channels come back as one intensity; 0.6 is the mean of 0.3, 0.6 and 0.9.
  EXPECT_NEAR(light->intensity, 0.6f, 1e-6f);
}

TEST(MeshBuilder, FacesTurnTheirFrontOutward) {
  const content::Mesh meshes[] = {
      content::box({0, 0, 0}, {2, 3, 4}, "m"),
      content::cylinder(5, -1, 7, 12, "m"),
      content::lathe({{0, 0}, {3, 1}, {4, 3}, {2, 6}, {0, 7}}, 16, "m"),
      content::extrude({{0, 0}, {4, 0}, {5, 3}, {2, 5}, {-1, 3}}, 0, 2, "m"),
  };
  for (const content::Mesh& m : meshes) {
    // The mean of the vertices lies inside each of these convex shapes, so the direction from it
    // to a face's middle points outward. A concave shape could break this test of facing.
    Point3 centre;
    for (const Point3& p : m.vertices) centre = {centre.x + p.x, centre.y + p.y, centre.z + p.z};
    float n = float(m.vertices.size());
    centre = {centre.x / n, centre.y / n, centre.z / n};
    ASSERT_EQ(m.faces.size(), m.faceMaterials.size());
    for (const auto& f : m.faces) {
      Point3 a = m.vertices[f[0]], b = m.vertices[f[1]], c = m.vertices[f[2]];
      Vec3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
      Vec3 normal{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
      Point3 out{(a.x + b.x + c.x) / 3 - centre.x, (a.y + b.y + c.y) / 3 - centre.y, (a.z + b.z + c.z) / 3 - centre.z};
      // On the box's top, z = 4, the centre is at z = 2, so the normal needs a positive z. Being
      // strict, the check also rejects triangles without area, such as could arise where the lathe
      // profile touches 0.
      EXPECT_GT(dot(normal, out), 0.0f);
    }
  }
}

TEST(MeshBuilder, TransformsChainInRowVectorOrder) {
  // Turn a quarter about z, then move: (1, 0, 0) -> (0, 1, 0) -> (5, 1, 0).
  content::Transform t = content::then(content::rotationAboutZ(float(std::numbers::pi / 2)), content::translation(5, 0, 0));
  Point3 p = t.apply({1, 0, 0});
  EXPECT_NEAR(p.x, 5, 1e-6f);
  EXPECT_NEAR(p.y, 1, 1e-6f);
}

TEST(SceneFiles, AssignmentsReachTheFacesTheyName) {
  content::Mesh box = content::box({0, 0, 0}, {1, 1, 1}, "plain");
  box.name = "crate";
  TempFile model("content_tests_mts.3ds", content::write3ds({{box, {}, {}}}, {}));
  World world;
  Material* wood = new Material(&world, "wood");
  Reader3DS reader;
  reader.open(model.path.c_str());
  reader.read();
  reader.build(&world, nullptr);
  reader.close();
  // Faces 2 and 5 each take six numbers, a u and v per corner, so face 5's last corner is (11,
  // 12). "missing" names a material the world does not have; loading must still succeed and face 0
  // must not become wood.
  content::MeshAssignments crate{"crate", {{"wood", {2, 5}, {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}}}, {"missing", {0}, {}}}};
  TempFile file("content_tests.mts", content::mtsText({crate}));
  ASSERT_EQ(loadMeshMaterials(&world, file.path.c_str()), 1);
  Mesh* mesh = world.findMesh("crate");
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->faces[2].material, wood);
  EXPECT_EQ(mesh->faces[5].material, wood);
  EXPECT_NE(mesh->faces[0].material, wood);
  EXPECT_EQ(mesh->faces[5].uv[2].u, 11);
  EXPECT_EQ(mesh->faces[5].uv[2].v, 12);
}

TEST(SceneFiles, MaterialLinesEndInLineFeedsWithTheirOptions) {
  // An empty picture name is written as "solid" and an empty colormap leaves its word out. The
  // number follows the colormap, as in "space.cmp 70", or stands after "slide" without one; 0 is
  // not written.
  std::string text = content::mcfText({{"glass pane", "flat", "glass.raw", "glass.cmp", 0, true, true},
                                       {"hull", "gouraud", "", "space.cmp", 70, true},
                                       {"ramp", "none", "", "", 65}});
  EXPECT_EQ(text,
            "\"glass pane\" flat texture glass.raw glass.cmp twosided transparent\n"
            "\"hull\" gouraud solid colormap space.cmp 70 twosided\n"
            "\"ramp\" none solid slide 65\n");
}

}  // namespace
