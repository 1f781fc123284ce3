// Station plating: grey panels of slightly different shades with their seams, a band of lit
// windows between thin orange marker stripes, plain panels, some with a lit port,
// and blue solar cells. Walls wrap the texture
// round the station's axis (or a module's), ends and caps take the plain plating by radius.
#include "station_skin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"
#include "space_palette.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int skinSize = 256;
// Rows of the texture: walls with windows, plain plating, solar cells.
constexpr int wallRows = 128, plainTop = 128, cellsTop = 192;
constexpr float wallHalf = 55;  // wall height either side of the window band's middle

Color plating(int x, int y) {
  if (y >= cellsTop) {
    const bool grid = x % 16 == 0 || (y - cellsTop) % 16 == 0;
    const float shade = 0.8f + 0.2f * hashUnit(x / 16, y / 16, 9);
    return grid ? rgb(150, 160, 180) : rgb(20, 50, 130) * shade + rgb(40, 70, 140) * (0.3f * ((x + y) % 16 < 3));
  }
  const int py = y >= plainTop ? (y - plainTop) / 16 : y / 32;
  const float shade = 0.74f + 0.14f * hashUnit(x / 32, py, 21);
  Color c = rgb(226, 228, 236) * shade;
  if (x % 32 == 0 || (y >= plainTop ? (y - plainTop) % 16 == 0 : y % 32 == 0)) c = rgb(120, 122, 134);
  if (x % 32 == 16 && y % 4 == 2) c = c * 0.8f;  // rivets
  if (y >= plainTop) {
    // Some plain panels carry a lit port in a dark frame.
    const float panel = hashUnit(x / 32, py, 27);
    const int px = x % 32, pyIn = (y - plainTop) % 16;
    if (panel > 0.65f && px >= 6 && px < 11 && pyIn >= 6 && pyIn < 11) c = rgb(255, 214, 110) * (0.8f + 0.2f * panel);
    else if (panel > 0.65f && px >= 5 && px < 12 && pyIn >= 5 && pyIn < 12) c = rgb(40, 42, 52);
  }
  if (y < wallRows) {
    if (y == 40 || y == 41 || y == 86 || y == 87) c = rgb(255, 140, 40) * 0.8f;  // marker stripes
    if (y >= 46 && y < 82) {
      // A dark frame with a row of panes; a few dark, the rest lit warm.
      c = rgb(40, 42, 52);
      const bool pane = x % 8 >= 2 && x % 8 < 7 && y >= 50 && y < 78;
      if (pane) c = hashUnit(x / 8, 0, 33) > 0.15f ? rgb(255, 214, 110) * (0.85f + 0.15f * hashUnit(x / 8, 1, 33)) : rgb(30, 24, 20);
    }
  }
  return c;
}

// The port's cap seen from outside, `dockSize` texels across its 54-unit radius: a steel rim with
// twelve lights, a ring of hazard stripes, plating in eight sectors and a darker hatch with its
// docking cross and a lit pane at the middle.
constexpr int dockSize = 128;
constexpr float dockScale = 62.0f / 54.0f;  // texels per unit

Color dockPlating(int x, int y) {
  const float dx = (float(x) + 0.5f - dockSize / 2) / dockScale, dy = (float(y) + 0.5f - dockSize / 2) / dockScale;
  const float r = std::hypot(dx, dy), turn = (std::atan2(dy, dx) + pi) / (2 * pi);
  const Color seam = rgb(96, 98, 110), dark = rgb(40, 42, 52);
  if (r > 48) {
    const float light = turn * 12 - std::floor(turn * 12);
    if (r > 49.5f && r < 52.5f && std::fabs(light - 0.5f) * 2 * pi * 51 / 12 < 1.6f) return rgb(255, 214, 110);
    return r < 49 ? seam : rgb(200, 204, 214) * (0.9f + 0.1f * hashUnit(int(turn * 24), 0, 41));
  }
  if (r > 40) {
    const bool stripe = int(std::floor(turn * 32 + (r - 40) * 0.12f)) % 2 == 0;
    return r < 41 || r > 47 ? dark : stripe ? rgb(255, 140, 40) * 0.85f : dark;
  }
  if (r > 26) {
    const float sector = turn * 8;
    if (sector - std::floor(sector) < 0.02f || r < 27 || std::fabs(r - 33) < 0.5f) return seam;
    const bool rivet = std::fabs(r - 37.5f) < 0.8f && int(turn * 48) % 2 == 0;
    return rgb(214, 216, 226) * ((rivet ? 0.8f : 0.86f) + 0.12f * hashUnit(int(sector), r > 33, 43));
  }
  if (r > 23.5f) return dark;  // the recess round the hatch
  if (r < 4.5f) return rgb(255, 214, 110) * (r < 3 ? 1.0f : 0.8f);
  const bool cross = (std::fabs(dx) < 1.4f || std::fabs(dy) < 1.4f) && r > 7 && r < 21;
  const bool bolt = std::fabs(r - 19) < 1 && int(turn * 16 + 0.5f) % 2 == 0;
  if (cross) return rgb(236, 238, 244);
  return bolt ? seam : rgb(150, 154, 170) * (r < 6.5f ? 0.55f : 0.9f);
}

// Angle round an axis at (cx, cy) to u, repeating the texture `repeats` times round.
float aroundU(Point3 p, float cx, float cy, int repeats) {
  return (std::atan2(p.y - cy, p.x - cx) + pi) / (2 * pi) * float(skinSize * repeats);
}

}  // namespace

float moduleAngle(int i) { return (float(i) + 0.5f) * pi / 3; }

IndexedImage stationSkinTexture(const PaletteColors& palette) {
  ColorImage image(skinSize, skinSize);
  for (int y = 0; y < skinSize; ++y)
    for (int x = 0; x < skinSize; ++x) image.at(x, y) = plating(x, y);
  return quantize(image, palette, 0.0f);
}

IndexedImage stationDockTexture(const PaletteColors& palette) {
  ColorImage image(dockSize, dockSize);
  for (int y = 0; y < dockSize; ++y)
    for (int x = 0; x < dockSize; ++x) image.at(x, y) = dockPlating(x, y);
  return quantize(image, palette, 0.0f);
}

Texels stationTexels(const Mesh& mesh, int face) {
  const std::string& material = mesh.faceMaterials[std::size_t(face)];
  if (material != stationSkin && material != stationCells && material != stationDock) return std::nullopt;
  Point3 corner[3];
  for (int k = 0; k < 3; ++k) corner[k] = unturned(mesh.vertices[std::size_t(mesh.faces[std::size_t(face)][k])]);
  const Point3 centre = unturned(faceCentre(mesh, face));
  std::array<int, 6> uv{};
  if (material == stationDock) {
    for (int k = 0; k < 3; ++k) {
      uv[2 * k] = int(dockSize / 2 + corner[k].x * dockScale);
      uv[2 * k + 1] = int(dockSize / 2 + corner[k].y * dockScale);
    }
    return uv;
  }
  if (material == stationCells) {
    for (Point3& p : corner) p = wingTurn(-wingTilt).apply(p);
    const float bottom = wingTurn(-wingTilt).apply(centre).z < wingArm ? -760.0f : -628.0f;  // the wings' two rows
    for (int k = 0; k < 3; ++k) {
      uv[2 * k] = int(std::floor(corner[k].x * 0.5f));
      uv[2 * k + 1] = cellsTop + std::clamp(int((corner[k].z - bottom) * 0.5f), 0, 63);
    }
    return uv;
  }
  // Which axis the face turns round: the station's, or that of the module it belongs to.
  float cx = 0, cy = 0;
  int repeats = mesh.name == "ST_ring" ? 16 : 3;
  if (mesh.name == "ST_modules") {
    const int i = int(std::floor((std::atan2(centre.y, centre.x) + 2 * pi) / (pi / 3))) % stationModules;
    cx = moduleOrbit * std::cos(moduleAngle(i)), cy = moduleOrbit * std::sin(moduleAngle(i));
    repeats = 1;
  }
  const Point3 n = unturned(faceNormal(mesh, face));
  const bool wall = std::fabs(n.z) < 0.5f * std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  float u[3];
  for (int k = 0; k < 3; ++k) u[k] = aroundU(corner[k], cx, cy, repeats);
  const float high = std::max({u[0], u[1], u[2]}), period = float(skinSize * repeats);
  for (int k = 0; k < 3; ++k) {
    if (high - u[k] > period / 2) u[k] += period;  // across the seam: run on and wrap
    const float z = corner[k].z, r = std::hypot(corner[k].x - cx, corner[k].y - cy);
    float v;
    if (wall && std::fabs(centre.z) < wallHalf)
      v = (z + wallHalf) / (2 * wallHalf) * float(wallRows);
    else if (wall)
      v = float(plainTop) + std::min(63.0f, (std::fabs(z) - wallHalf) * 0.9f);
    else
      v = float(plainTop) + std::min(63.0f, (mesh.name == "ST_ring" ? r - 560 : r) * 0.55f);
    uv[2 * k] = int(u[k]);
    uv[2 * k + 1] = int(v);
  }
  return uv;
}

}  // namespace content
