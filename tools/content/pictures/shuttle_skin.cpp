// Painted skins: white blankets with panel lines and black heat tiles, the cockpit glass, the
// wings' grey leading edges; and the mapping that wraps them round the fuselage and lays them on
// the wings and fin.
#include "shuttle_skin.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "noise.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Fuselage texture: u along the body from its tail, v round it from the -y side.
constexpr int skinWidth = 512, skinHeight = 256;
constexpr float skinStart = -186, skinLength = 380;
// Wing texture: u along x, v across the span; the top surface in the upper half, the bottom
// surface in the lower half.
constexpr int wingSize = 256;
constexpr float wingStart = -176, wingLength = 290, wingRoot = 10, wingSpan = 110;

const Color blanket = rgb(226, 228, 232);
const Color seam = rgb(150, 152, 160);
const Color carbon = rgb(78, 80, 86);  // nose cap and leading edges

// 1 on a line of `width` units around every multiple of `step`, 0 elsewhere, softened.
float gridLine(float value, float step, float width) {
  const float d = std::fabs(value - step * std::round(value / step));
  return 1.0f - smoothstep(width * 0.5f, width * 0.5f + 0.4f, d);
}

// Black tiles of `size` units in a grid with darker gaps, each a little different.
Color heatTiles(float a, float b, float size) {
  const int i = int(std::floor(a / size)), j = int(std::floor(b / size));
  const float shade = 34 + 22 * hashUnit(i, j, 77);
  const float gap = std::max(gridLine(a, size, 0.5f), gridLine(b, size, 0.5f));
  return mix(rgb(int(shade), int(shade), int(shade + 4)), rgb(14, 14, 16), gap);
}

// x along the body, s the height of the surface (sin of the angle round it: 1 on top).
Color fuselageSkin(float x, float angle) {
  const float s = std::sin(angle);
  const float arc = angle * 36;  // distance round the body
  if (x > 178) return carbon;
  // Cockpit windows in the black frame of tiles on the forward body.
  if (x > 124 && s > 0.25f) {
    if (x > 132 && x < 152 && s > 0.6f) {
      const float pane = gridLine(arc, 11, 1.6f) + gridLine(x, 20, 1.6f);
      const float glint = smoothstep(0.7f, 1.0f, std::sin((x + arc) * 0.35f)) * 0.35f;
      return pane > 0.5f ? rgb(20, 20, 24) : mix(rgb(14, 26, 60), rgb(120, 160, 230), glint);
    }
    return heatTiles(x, arc, 4);
  }
  // The chine: the black tiles of the belly climb a little toward the nose.
  const float chine = -0.22f + 0.25f * smoothstep(90, 175, x) + 0.03f * std::sin(x * 0.09f);
  if (s < chine) return heatTiles(x, arc, 5);
  if (s < chine + 0.04f) return rgb(40, 40, 44);  // the tiles' edge
  Color c = blanket;
  // Quilted blankets, and stronger lines at the payload doors, their hinges and their joints.
  c = mix(c, rgb(208, 210, 216), std::max(gridLine(x, 15, 0.6f), gridLine(arc, 13, 0.6f)));
  if (x > -140 && x < 112) {
    float lines = std::max(gridLine(angle, pi / 2, 0.025f) * (s > 0.9f), gridLine(x, 42, 1.0f) * (s > 0.5f));
    lines = std::max(lines, 1.0f - smoothstep(0.0f, 0.015f, std::fabs(s - 0.5f)));
    if (std::fabs(x - 112) < 0.8f || std::fabs(x + 140) < 0.8f) lines = s > 0.5f;
    c = mix(c, seam, lines);
  }
  // A few service hatches on the flanks.
  const int hatch = int(std::floor((x + 200) / 34));
  if (hashUnit(hatch, 3, 41) > 0.55f && std::fabs(s - 0.15f) < 0.08f && std::fabs(std::fmod(x + 200, 34.0f) - 17) < 5)
    c = mix(c, seam, 0.6f);
  return c;
}

Color wingSkin(float x, float y, bool top) {
  const float lead = wingLeadingEdge(y), trail = wingTrailingEdge(y);
  if (lead - x < 6) return carbon;
  if (!top) return heatTiles(x, y, 5);
  Color c = blanket;
  c = mix(c, rgb(204, 206, 212), std::max(gridLine(x, 10, 0.6f), gridLine(y, 10, 0.6f)));
  // The elevons along the trailing edge, split in two along the span.
  const float hinge = trail + 26;
  float lines = 1.0f - smoothstep(0.4f, 1.0f, std::fabs(x - hinge));
  if (x < hinge) lines = std::max(lines, 1.0f - smoothstep(0.4f, 1.0f, std::fabs(y - 68)));
  lines = std::max(lines, (1.0f - smoothstep(0.4f, 1.0f, std::fabs(lead - x - 6))) * 0.6f);
  return mix(c, seam, lines);
}

IndexedImage paint(int width, int height, const Shader& shader, const PaletteColors& palette) {
  return quantize(renderShader(width, height, 2, shader), palette, 0.0f);
}

}  // namespace

float wingLeadingEdge(float y) { return y < 40 ? 112 - 112 * (y - 10) / 30 : -120 * (y - 40) / 80; }
float wingTrailingEdge(float y) { return -172 + 22 * (y - 10) / 110; }

IndexedImage shuttleSkinTexture(const PaletteColors& palette) {
  return paint(skinWidth, skinHeight, [](float u, float v) {
    return fuselageSkin(skinStart + u * skinLength, v * 2 * pi - pi);
  }, palette);
}

IndexedImage shuttleWingTexture(const PaletteColors& palette) {
  return paint(wingSize, wingSize, [](float u, float v) {
    const bool top = v < 0.5f;
    return wingSkin(wingStart + u * wingLength, wingRoot + std::fmod(v * 2, 1.0f) * wingSpan, top);
  }, palette);
}

Texels shuttleTexels(const Mesh& mesh, int face) {
  const std::string& material = mesh.faceMaterials[std::size_t(face)];
  if (material != shuttleSkin && material != shuttleWing) return std::nullopt;
  Point3 corner[3];
  for (int k = 0; k < 3; ++k) corner[k] = unbanked(mesh.vertices[std::size_t(mesh.faces[std::size_t(face)][k])]);
  std::array<int, 6> uv{};
  if (material == shuttleSkin) {
    float v[3];
    for (int k = 0; k < 3; ++k) v[k] = (std::atan2(corner[k].z, corner[k].y) + pi) / (2 * pi) * skinHeight;
    // A face across the seam on the -y side runs on past the texture's last row: it wraps.
    const float high = std::max({v[0], v[1], v[2]});
    for (int k = 0; k < 3; ++k) {
      if (high - v[k] > skinHeight / 2) v[k] += skinHeight;
      uv[2 * k] = int((corner[k].x - skinStart) / skinLength * skinWidth);
      uv[2 * k + 1] = int(v[k]);
    }
    return uv;
  }
  const Point3 n = faceNormal(Mesh{"", {corner[0], corner[1], corner[2]}, {{0, 1, 2}}, {""}}, 0);
  const bool fin = mesh.name == "SH_tail", top = fin || n.z >= 0;
  for (int k = 0; k < 3; ++k) {
    // The fin lies on the top half by its height; the wings by their distance out.
    const float across = fin ? corner[k].z - 18 : std::fabs(corner[k].y) - wingRoot;
    const float along = fin ? corner[k].x + 60 : corner[k].x;
    uv[2 * k] = int(std::clamp((along - wingStart) / wingLength, 0.0f, 1.0f) * (wingSize - 1));
    uv[2 * k + 1] = int(std::clamp(across / wingSpan, 0.0f, 1.0f) * (wingSize / 2 - 1)) + (top ? 0 : wingSize / 2);
  }
  return uv;
}

}  // namespace content
