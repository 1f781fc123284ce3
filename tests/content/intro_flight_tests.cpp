// The intro's station flight, read back through the engine's path and looked at through a
// 640x480 camera: the station keeps the picture from its first frame to the fade.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "content_set.h"
#include "engine/matrix.h"
#include "engine/path.h"
#include "pictures/intro_models.h"
#include "support/temp_dir.h"

namespace {

const content::Bytes& assetBytes(const content::ContentSet& set, const std::string& name) {
  for (const content::Asset& a : set.assets)
    if (a.name == name) return a.bytes;
  static const content::Bytes none;
  ADD_FAILURE() << "no " << name;
  return none;
}

// Vertices of the station's ring, modules and hub (not its solar wings) that land on a
// 640x480 screen in front of the camera, as the renderer projects them.
int stationVerticesInFrame(const std::vector<content::MeshObject>& station, const Matrix& camera) {
  int inFrame = 0;
  for (const content::MeshObject& object : station) {
    if (object.mesh.name == "ST_solar") continue;
    for (const content::Point3& p : object.mesh.vertices) {
      Vec3 d{p.x - row(camera, 3).x, p.y - row(camera, 3).y, p.z - row(camera, 3).z};
      auto along = [&](int r) { return d.x * row(camera, r).x + d.y * row(camera, r).y + d.z * row(camera, r).z; };
      float z = along(2);
      if (!(z > 10.0f)) continue;
      float x = 320.0f + 640.0f * along(0) / z, y = 240.0f + 640.0f * along(1) / z;
      if (x >= 0 && x < 640 && y >= 0 && y < 480) ++inFrame;
    }
  }
  return inFrame;
}

TEST(IntroFlight, TheStationStaysInFrameUntilTheFade) {
  content::ContentSet set;
  content::addIntroModels(set);
  const content::Bytes& text = assetBytes(set, "station.pth");
  test::TempDir dir;
  std::string file = dir.file("station.pth");
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(text.data()), std::streamsize(text.size()));
  Path path;
  ASSERT_EQ(path.load(file.c_str()), 1);
  std::filesystem::remove(file);
  ASSERT_GT(path.count, 1);
  EXPECT_FLOAT_EQ(path.endTime(), 20.0f);

  const std::vector<content::MeshObject> station = content::stationModel();
  // Every frame at 70 per second until the picture starts to fade, 2 s before the end.
  int crossings = 0;
  float lastX = 0;
  for (int frame = 0; frame < 18 * 70; ++frame) {
    Matrix camera;
    path.evaluate(float(frame) / 70.0f, camera);
    ASSERT_GE(stationVerticesInFrame(station, camera), 40) << "at " << float(frame) / 70.0f << " s";
    // The dive: the eye passes the ring's plane once, inside the rim, clear of hub and spokes.
    const Vec3 eye = row(camera, 3);
    if (frame > 0 && (eye.x < 0) != (lastX < 0)) {
      ++crossings;
      EXPECT_GT(std::fabs(eye.y), 100.0f);
      EXPECT_GT(std::fabs(eye.z), 100.0f);
      EXPECT_LT(std::sqrt(eye.y * eye.y + eye.z * eye.z), 500.0f);
    }
    lastX = eye.x;
  }
  EXPECT_EQ(crossings, 1);
}

}  // namespace
