// The hall's textures: carpet and wall panels, three kinds of monitor picture with their
// bezels, the computers' backs, fronts and keyboards, the "Dunmoral 96" banner and the side banners, speaker fronts, the stage skirt and
// the spotlight beam's cone.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "hall_parts.h"
#include "noise.h"
#include "shading.h"

namespace content {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// Stroke letters for the banners, in a box 1 high (y down), as polylines.
struct Glyph {
  char c;
  float advance;
  std::vector<std::vector<std::array<float, 2>>> strokes;
};

const std::vector<Glyph>& glyphs() {
  static const std::vector<Glyph> g = {
      {'D', 0.95f, {{{0, 0}, {0, 1}}, {{0, 0}, {0.45f, 0}, {0.75f, 0.22f}, {0.75f, 0.78f}, {0.45f, 1}, {0, 1}}}},
      {'U', 0.95f, {{{0, 0}, {0, 0.75f}, {0.2f, 1}, {0.55f, 1}, {0.75f, 0.75f}, {0.75f, 0}}}},
      {'N', 0.95f, {{{0, 1}, {0, 0}, {0.75f, 1}, {0.75f, 0}}}},
      {'M', 1.1f, {{{0, 1}, {0, 0}, {0.45f, 0.62f}, {0.9f, 0}, {0.9f, 1}}}},
      {'O', 0.95f,
       {{{0.22f, 0}, {0.53f, 0}, {0.75f, 0.22f}, {0.75f, 0.78f}, {0.53f, 1}, {0.22f, 1}, {0, 0.78f}, {0, 0.22f},
         {0.22f, 0}}}},
      {'R', 0.95f,
       {{{0, 1}, {0, 0}, {0.52f, 0}, {0.75f, 0.15f}, {0.75f, 0.36f}, {0.52f, 0.5f}, {0, 0.5f}}, {{0.4f, 0.5f}, {0.75f, 1}}}},
      {'A', 0.95f, {{{0, 1}, {0.375f, 0}, {0.75f, 1}}, {{0.16f, 0.62f}, {0.6f, 0.62f}}}},
      {'L', 0.85f, {{{0, 0}, {0, 1}, {0.68f, 1}}}},
      {'9', 0.95f,
       {{{0.75f, 0.45f}, {0.2f, 0.45f}, {0, 0.3f}, {0, 0.15f}, {0.2f, 0}, {0.55f, 0}, {0.75f, 0.15f}, {0.75f, 0.8f},
         {0.55f, 1}, {0.05f, 1}}}},
      {'6', 0.95f,
       {{{0.7f, 0}, {0.22f, 0}, {0, 0.22f}, {0, 0.8f}, {0.2f, 1}, {0.55f, 1}, {0.75f, 0.85f}, {0.75f, 0.62f},
         {0.55f, 0.48f}, {0, 0.48f}}}},
      {' ', 0.5f, {}},
  };
  return g;
}

const Glyph& glyph(char c) {
  for (const Glyph& g : glyphs())
    if (g.c == c) return g;
  throw std::runtime_error(std::string("no banner glyph for ") + c);
}

// Distance from (x, y) to the strokes of `text` set from x 0 with letters 1 high and
// `spacing` between them; also the text's width.
float textDistance(const std::string& text, float spacing, float x, float y) {
  float best = 1e9f, pen = 0;
  for (char c : text) {
    const Glyph& g = glyph(c);
    for (const auto& stroke : g.strokes)
      for (std::size_t i = 0; i + 1 < stroke.size(); ++i)
        best = std::min(best, segmentDistance(x, y, pen + stroke[i][0], stroke[i][1], pen + stroke[i + 1][0],
                                              stroke[i + 1][1]));
    pen += g.advance + spacing;
  }
  return best;
}

float textWidth(const std::string& text, float spacing) {
  float pen = 0;
  for (char c : text) pen += glyph(c).advance + spacing;
  return pen - spacing - 0.25f;  // the last glyph's box is narrower than its advance
}

// Gold-to-amber chrome letters with a dark outline over `back`; (x, y) in letter units.
Color lettering(Color back, const std::string& text, float x, float y, float stroke) {
  float d = textDistance(text, 0.18f, x, y) - stroke;
  if (d > 0.07f) return back;
  if (d > 0) return mix(back, rgb(20, 4, 20), 0.85f);
  float shine = emboss([&](float px, float py) { return textDistance(text, 0.18f, px, py) - stroke; }, x, y, stroke);
  Color metal = mix(rgb(255, 236, 170), rgb(230, 110, 20), smoothstep(0.0f, 1.0f, y));
  if (std::fabs(y - 0.45f) < 0.04f) metal = mix(metal, rgb(255, 250, 230), 0.6f);  // a chrome horizon line
  return metal * shine;
}

// Cloth: vertical folds with a little weave.
Color cloth(Color colour, float u, float v, float folds) {
  float f = 0.72f + 0.28f * std::sin(u * folds * 2 * pi);
  float weave = 0.94f + 0.06f * fractalNoise(u * 64, v * 64, 2, 911, 64);
  return colour * (f * weave);
}

// Wall-to-wall carpet without seams: the floor's cells differ in size, and a seam at the edge
// of each would draw an uneven grid.
Color carpet(float u, float v) {
  float n = fractalNoise(u * 16, v * 16, 3, 17, 16);
  float fleck = hashUnit(int(u * 64), int(v * 64), 23);
  Color c = mix(rgb(12, 12, 38), rgb(34, 34, 84), n);
  if (fleck > 0.95f) c = mix(c, rgb(50, 80, 130), 0.35f);
  else if (fleck < 0.04f) c = mix(c, rgb(80, 30, 90), 0.3f);
  return c;
}

// The walls are hung with dark drapes: soft vertical folds, two widths of cloth to a cell
// with a deeper fold where they meet, and a woven grain. Nothing runs across, because the
// wall's cells differ in height and each holds the whole texture.
Color wallPanel(float u, float v) {
  const float width = std::fmod(u * 2, 1.0f);
  const float fold = 0.5f + 0.5f * std::sin(u * 6 * 2 * pi) * (0.7f + 0.3f * fractalNoise(u * 8, 0.5f, 2, 33, 8));
  Color c = mix(rgb(16, 16, 46), rgb(44, 44, 112), fold);
  c = c * (0.93f + 0.07f * hashUnit(int(u * 64), int(v * 64), 37));
  const float meet = std::min(width, 1 - width);
  return c * (0.55f + 0.45f * smoothstep(0.0f, 0.06f, meet));
}

// Ceiling: coffers of dark acoustic panels between deep beams, a small downlight in each.
Color ceilingPanel(float u, float v) {
  float du = std::fabs(u - 0.5f), dv = std::fabs(v - 0.5f), edge = std::max(du, dv);
  if (edge > 0.44f) return rgb(8, 8, 20);
  Color c = mix(rgb(22, 22, 52), rgb(32, 32, 74), 0.5f + 0.5f * fractalNoise(u * 6, v * 6, 2, 41, 6));
  if (edge > 0.38f) c = rgb(44, 46, 96);  // lit rim of the beam
  float light = std::hypot(du, dv);
  if (light < 0.07f) return rgb(255, 226, 160);
  if (light < 0.11f) return rgb(60, 56, 70);
  return c;
}

// A monitor's bezel around a picture given on the inner area (0..1 each way).
Color monitor(float u, float v, const std::function<Color(float, float)>& picture) {
  const float b = 0.12f;
  if (u < b || u > 1 - b || v < b || v > 1 - b * 1.3f) {
    float edge = std::min({u, 1 - u, v, 1 - v}) / b;
    return mix(rgb(70, 74, 88), rgb(150, 154, 168), clamp01(edge));
  }
  float x = (u - b) / (1 - 2 * b), y = (v - b) / (1 - 2.3f * b);
  float vignette = 1.0f - 0.45f * (std::pow(std::fabs(x * 2 - 1), 4.0f) + std::pow(std::fabs(y * 2 - 1), 4.0f));
  return picture(x, y) * vignette;
}

Color editorScreen(float x, float y) {
  if (y < 0.12f) return rgb(40, 200, 200);
  int line = int((y - 0.12f) * 10);
  float indent = hashUnit(line, 1, 41) * 0.3f;
  float length = 0.3f + hashUnit(line, 2, 43) * 0.6f;
  bool text = std::fmod((y - 0.12f) * 10, 1.0f) < 0.55f && x > 0.06f + indent && x < length;
  return text ? rgb(210, 220, 255) : rgb(14, 30, 150);
}

Color trackerScreen(float x, float y) {
  if (std::fabs(y - 0.5f) < 0.06f) return rgb(255, 170, 40);
  float column = std::fmod(x * 4, 1.0f);
  if (column < 0.06f) return rgb(30, 90, 100);
  int row = int(y * 14), col = int(x * 4);
  bool note = hashUnit(col, row, 57) > 0.45f && column > 0.15f && column < 0.8f && std::fmod(y * 14, 1.0f) < 0.6f;
  return note ? rgb(120, 240, 230) : rgb(2, 10, 14);
}

Color plasmaScreen(float x, float y) {
  float p = std::sin(x * 9) + std::sin(y * 7 + x * 3) + std::sin(std::hypot(x - 0.5f, y - 0.6f) * 14);
  float t = 0.5f + 0.5f * std::sin(p * 1.3f);
  return mix(mix(rgb(50, 10, 80), rgb(220, 60, 190), smoothstep(0.0f, 0.5f, t)), rgb(255, 200, 80),
             smoothstep(0.55f, 1.0f, t));
}

Color banner(float u, float v) {
  // The banner is 800 x 120 in the hall, so x runs 0..6.67 while y runs 0..1.
  const float length = 800.0f / 120.0f;
  float x = u * length, y = v;
  if (y < 0.06f) return mix(rgb(90, 92, 110), rgb(220, 222, 235), 1 - std::fabs(y / 0.06f - 0.5f) * 2);  // rod
  if (y > 0.9f) return (int(u * 256) % 4 < 2) ? rgb(200, 120, 30) : rgb(40, 8, 40);                       // fringe
  Color back = cloth(mix(rgb(60, 12, 80), rgb(130, 30, 140), smoothstep(0.06f, 0.9f, y)), u, v, 9);
  const std::string text = "DUNMORAL 96";
  float scale = 0.56f, width = textWidth(text, 0.18f) * scale;
  float tx = (x - (length - width) / 2) / scale, ty = (y - 0.2f) / scale;
  // Sparkles at both ends.
  for (float sx : {0.35f, length - 0.35f}) back = back + rgb(255, 220, 150) * sparkle(x - sx, y - 0.48f, 0.3f);
  return lettering(back, text, tx, ty, 0.085f);
}

Color sideBanner(float u, float v) {
  // 200 x 400 in the hall: x 0..1, y 0..2.
  float x = u, y = v * 2;
  if (y < 0.05f) return rgb(160, 162, 180);
  if (y > 1.86f) return std::fmod(x * 16, 1.0f) < 0.5f ? rgb(30, 160, 170) : rgb(20, 4, 30);
  Color back = cloth(mix(rgb(20, 70, 90), rgb(90, 20, 110), smoothstep(0.1f, 1.8f, y)), u, v, 3);
  // A diamond with a star, and "96" below it.
  float dx = std::fabs(x - 0.5f), dy = std::fabs(y - 0.6f);
  float diamond = dx + dy * 0.8f;
  if (diamond < 0.36f && diamond > 0.3f) back = rgb(255, 200, 90);
  back = back + rgb(255, 230, 170) * sparkle(x - 0.5f, y - 0.6f, 0.25f);
  float scale = 0.32f, width = textWidth("96", 0.18f) * scale;
  return lettering(back, "96", (x - (1 - width) / 2) / scale, (y - 1.2f) / scale, 0.1f);
}

Color speaker(float u, float v) {
  float x = u * 1.3f, y = v * 1.5f;  // the front is 130 x 150
  Color c = rgb(14, 14, 18) * (0.85f + 0.15f * hashUnit(int(u * 32), int(v * 64), 71));
  auto cone = [&](float cx, float cy, float r) {
    float d = std::hypot(x - cx, y - cy) / r;
    if (d > 1.0f) return;
    if (d > 0.86f) c = rgb(120, 124, 140) * (1.2f - d);  // surround ring
    else if (d < 0.22f) c = rgb(90, 92, 104) * (1.1f - d);  // dust cap
    else c = rgb(28, 28, 34) * (0.7f + 0.5f * (1 - d));
  };
  cone(0.65f, 1.0f, 0.46f);
  cone(0.65f, 0.32f, 0.2f);
  if (u < 0.04f || u > 0.96f || v < 0.02f || v > 0.98f) c = rgb(60, 62, 72);
  return c;
}

// The computers' grey plastic: a little lighter toward the top, darker at the moulded edge.
Color plastic(float u, float v, float edge) {
  Color c = mix(rgb(150, 154, 168), rgb(176, 180, 192), 1 - v) * (0.96f + 0.04f * hashUnit(int(u * 64), int(v * 64), 83));
  if (std::min({u, 1 - u, v, 1 - v}) < edge) c = c * 0.72f;
  return c;
}

// A monitor's back, 36 wide by 38 high: a rounded tube housing with rows of vent slots, a
// maker's badge and the cable socket low down.
Color monitorBack(float u, float v) {
  Color c = plastic(u, v, 0.05f);
  const float hood = std::hypot((u - 0.5f) * 1.5f, (v - 0.55f) * 1.2f);  // the tube's bulge
  if (hood < 0.55f) c = c * (1.06f - 0.25f * hood);
  const bool vents = v > 0.12f && v < 0.42f && u > 0.2f && u < 0.8f && std::fmod(v * 40, 1.0f) < 0.45f;
  if (vents) c = rgb(30, 32, 40);
  if (v > 0.78f && v < 0.88f && u > 0.62f && u < 0.76f) c = rgb(40, 42, 50);  // socket
  if (v > 0.62f && v < 0.68f && u > 0.24f && u < 0.44f) c = rgb(90, 96, 150);  // badge
  return c;
}

// A monitor's top, from the back (v = 0) to the front: vent slots over the tube's neck.
Color monitorTop(float u, float v) {
  Color c = plastic(u, v, 0.04f);
  if (v > 0.1f && v < 0.5f && u > 0.25f && u < 0.75f && std::fmod(u * 36, 1.0f) < 0.4f) c = rgb(34, 36, 44);
  return c;
}

// A monitor's side, the same either way round: a grille of upright slots across its middle.
Color monitorSide(float u, float v) {
  Color c = plastic(u, v, 0.04f);
  if (v > 0.15f && v < 0.45f && u > 0.3f && u < 0.7f && std::fmod(u * 30, 1.0f) < 0.4f) c = rgb(34, 36, 44);
  return c;
}

// A tower's front, 20 wide by 44 high: two drive bays, a floppy slot, the power button with
// its green lamp and a grille at the foot.
Color caseFront(float u, float v) {
  Color c = plastic(u, v, 0.08f);
  for (float top : {0.08f, 0.2f})  // drive bays with their trays' slits
    if (v > top && v < top + 0.1f && u > 0.14f && u < 0.86f)
      c = std::fabs(v - top - 0.05f) < 0.012f ? rgb(20, 20, 26) : rgb(120, 124, 138);
  if (v > 0.35f && v < 0.42f && u > 0.3f && u < 0.86f)
    c = std::fabs(v - 0.385f) < 0.01f ? rgb(20, 20, 26) : rgb(128, 132, 146);  // floppy drive
  if (std::hypot((u - 0.3f) * 0.45f, v - 0.55f) < 0.028f) c = rgb(110, 114, 128);  // power button
  if (std::hypot((u - 0.7f) * 0.45f, v - 0.55f) < 0.012f) c = rgb(60, 250, 120);   // its lamp
  if (v > 0.8f && v < 0.94f && u > 0.2f && u < 0.8f && std::fmod(v * 60, 1.0f) < 0.5f) c = rgb(40, 42, 52);
  return c;
}

// A keyboard seen from above, 16 deep by 40 long: five rows of keys across the depth (u), the
// keys along its length (v), with a wider space bar in the row nearest the user.
Color keyboard(float u, float v) {
  Color c = rgb(96, 100, 112);
  const float row = u * 6 - 0.5f;
  const int r = int(std::floor(row));
  if (r < 0 || r > 4 || row - float(r) > 0.78f || v < 0.03f || v > 0.97f) return c;
  const float pitch = 1.0f / 15, at = (v - 0.03f) / pitch;
  const bool space = r == 4 && at > 4 && at < 11;
  if (!space && at - std::floor(at) > 0.78f) return c;
  return mix(rgb(190, 194, 204), rgb(150, 154, 166), row - float(r));
}

Color skirt(float u, float v) {
  Color c = cloth(rgb(150, 24, 44), u, v, 3) * (0.75f + 0.25f * v);
  if (v < 0.1f) c = rgb(230, 130, 40) * (v < 0.05f ? 1.0f : 0.6f);  // gold trim along the top
  return c;
}

IndexedImage painted(const HallTextured& t, const PaletteColors& palette, const Shader& shader) {
  return quantize(renderShader(t.width, t.height, 3, shader), palette, 0);
}

// The beam is one triangle with its apex at the lamp: a shaft of light, pale gold along its
// middle and at the lens, dissolving at its edges and toward its foot into the hall's own
// blue-violet, so that it reads as lit haze rather than as a solid. Every texel is drawn, so
// it is one clean shaft rather than strokes or a screen door.
IndexedImage beam(const HallTextured& t) {
  IndexedImage image(t.width, t.height);
  for (int y = 0; y < t.height; ++y) {
    float v = (y + 0.5f) / float(t.height);
    for (int x = 0; x < t.width; ++x) {
      float across = std::fabs((x + 0.5f) / float(t.width) - 0.5f) * 2.0f / std::max(v, 0.05f);
      float core = (1.0f - clamp01(across * across)) * (1.0f - 0.6f * v);
      image.at(x, y) = core > 0.5f ? std::uint8_t(hallBeam + 8 + int(23.0f * (core - 0.5f) / 0.5f))
                                   : std::uint8_t(hallNight + 12 + int(14.0f * core / 0.5f));
    }
  }
  return image;
}

}  // namespace

IndexedImage hallTexture(const HallTextured& t, const PaletteColors& palette) {
  const std::string file = t.file;
  if (file == "hfloor.raw") return painted(t, palette, carpet);
  if (file == "hwall.raw") return painted(t, palette, wallPanel);
  if (file == "hceil.raw") return painted(t, palette, ceilingPanel);
  if (file == "hmon1.raw") return painted(t, palette, [](float u, float v) { return monitor(u, v, editorScreen); });
  if (file == "hmon2.raw") return painted(t, palette, [](float u, float v) { return monitor(u, v, trackerScreen); });
  if (file == "hmon3.raw") return painted(t, palette, [](float u, float v) { return monitor(u, v, plasmaScreen); });
  if (file == "hbanner.raw") return painted(t, palette, banner);
  if (file == "hside.raw") return painted(t, palette, sideBanner);
  if (file == "hspeak.raw") return painted(t, palette, speaker);
  if (file == "hskirt.raw") return painted(t, palette, skirt);
  if (file == "hbeam.raw") return beam(t);
  if (file == "hmonbk.raw") return painted(t, palette, monitorBack);
  if (file == "hmontop.raw") return painted(t, palette, monitorTop);
  if (file == "hmonsd.raw") return painted(t, palette, monitorSide);
  if (file == "hcase.raw") return painted(t, palette, caseFront);
  if (file == "hkeys.raw") return painted(t, palette, keyboard);
  throw std::runtime_error("no painter for " + file);
}

}  // namespace content
