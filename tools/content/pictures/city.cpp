// The canal city's palette, colour map, textures and materials; the models and the flights
// come from city_models.cpp and city_paths.cpp.
//
// Facades tile in bays of 32 texels (25 units) and storeys of 32 texels (30 units); a texture
// holds four of each. Lit windows use the glow ramp, which the colour map keeps bright in the
// darker rows, so that windows shine on the walls that the setting sun leaves in shadow.
#include <algorithm>
#include <cmath>

#include "city_content.h"
#include "noise.h"
#include "scene_files.h"

namespace content {

PaletteColors cityPalette() {
  PaletteColors p;
  // Nothing is pure black: the water's darkest entry is the palette's darkest colour, so the
  // water's ramp of entries nearest to (0, 0, 8i) starts on it rather than on entry 0, which is
  // the clear colour and shows only where nothing was drawn.
  addRamp(p, {rgb(20, 20, 20)}, 1);
  // Dusk water: near-black troughs through deep blue to slate-blue crests, fitted below, once
  // the palette is complete, to one entry for each of the water's blues (0, 0, 8i).
  addRamp(p, {rgb(3, 3, 10), rgb(9, 10, 50), rgb(22, 24, 96), rgb(44, 44, 134), rgb(78, 66, 160)}, kCityWater.size);
  addRamp(p, {rgb(14, 8, 38), rgb(40, 30, 96), rgb(120, 50, 126), rgb(186, 95, 99), rgb(252, 140, 72), rgb(255, 206, 128)},
          kCitySky.size);
  addRamp(p, {rgb(10, 6, 3), rgb(96, 42, 0), rgb(232, 144, 36), rgb(255, 222, 124), rgb(255, 250, 222)}, kCityGlow.size);
  addRamp(p, {rgb(12, 6, 5), rgb(112, 46, 36), rgb(192, 98, 72), rgb(236, 172, 132)}, kCityBrick.size);
  addRamp(p, {rgb(12, 10, 8), rgb(124, 102, 82), rgb(222, 196, 152), rgb(255, 246, 224)}, kCityPlaster.size);
  addRamp(p, {rgb(8, 8, 10), rgb(72, 72, 88), rgb(152, 150, 166), rgb(222, 222, 232)}, kCityStone.size);
  addRamp(p, {rgb(7, 7, 9), rgb(46, 46, 62), rgb(104, 104, 124)}, kCityAsphalt.size);
  addRamp(p, {rgb(6, 8, 9), rgb(42, 62, 72), rgb(112, 142, 142)}, kCityRoof.size);
  addRamp(p, {rgb(6, 6, 14), rgb(30, 34, 82), rgb(92, 100, 172), rgb(172, 182, 232)}, kCityGlass.size);
  addRamp(p, {rgb(10, 2, 2), rgb(110, 0, 8), rgb(214, 18, 22), rgb(255, 96, 80)}, kCityRed.size);
  addRamp(p, {rgb(4, 8, 4), rgb(22, 62, 22), rgb(74, 142, 52)}, kCityGreen.size);
  static_assert(kCityGreen.base + kCityGreen.size == 256);
  fitPureBlueRamp(p, kCityWater.base, kCityWater.size, 8);
  return p;
}

namespace {

// Row r darkens every colour toward black by (31 - r) / 31, except the glow ramp, which keeps
// at least four fifths of its brightness: lamps and lit windows do not depend on daylight.
Bytes cityColorMap(const PaletteColors& p) {
  Bytes map = buildColorMap(p);
  keepLit(map, p, kCityGlow.base, kCityGlow.size, 0.8f);
  return map;
}

// Paints a texture in texel coordinates (x right, y down, centres at .5) and fits it to the
// palette, by default with a light dither.
IndexedImage paint(const PaletteColors& palette, int width, int height, const std::function<Color(float, float)>& f,
                   float dither = 6.0f) {
  ColorImage image = renderShader(width, height, 2, [&](float u, float v) { return f(u * float(width), v * float(height)); });
  return quantize(image, palette, dither);
}

// A window pane: lit windows glow warm, brightest low in the room; dark ones mirror the dusk sky.
Color pane(float x, float y, float w, float h, bool lit, float warmth) {
  float fy = y / h;
  if (lit) {
    Color warm = mix(rgb(255, 196, 84), rgb(255, 236, 160), warmth);
    Color edge = mix(rgb(200, 110, 30), rgb(230, 150, 60), warmth);
    float centre = 1.0f - std::fabs(x / w - 0.5f) * 1.2f;
    return mix(edge, warm, clamp01(centre * (0.5f + 0.6f * fy)));
  }
  return mix(rgb(96, 70, 150), rgb(26, 30, 70), clamp01(fy * 1.3f));
}

// One facade texture. `kind` 0: brick houses, 1: plaster houses, 2: offices with window bands.
IndexedImage facade(const PaletteColors& palette, int kind, std::uint32_t seed) {
  return paint(palette, 128, 128, [=](float x, float y) {
    int bay = int(x) / 32, storey = int(y) / 32;
    float bx = std::fmod(x, 32.0f), by = std::fmod(y, 32.0f);
    bool lit = hashUnit(bay, storey, seed) < (kind == 2 ? 0.5f : 0.42f);
    float warmth = hashUnit(bay, storey, seed + 1);
    float grain = fractalNoise(x / 8.0f, y / 8.0f, 3, seed + 2, 16);
    Color wall;
    if (kind == 0) {
      // Courses of 4 texels, bricks of 8 staggered per course, mortar lines between.
      int course = int(y) / 4;
      float bxb = std::fmod(x + (course & 1) * 4.0f, 8.0f);
      bool mortar = std::fmod(y, 4.0f) < 0.9f || bxb < 0.9f;
      float tone = 0.75f + 0.25f * hashUnit(int(x + (course & 1) * 4.0f) / 8, course, seed + 3);
      wall = mortar ? rgb(150, 130, 118) : rgb(192, 98, 72) * (tone * (0.9f + 0.2f * grain));
    } else if (kind == 1) {
      wall = mix(rgb(222, 196, 152), rgb(200, 170, 130), grain) * (0.9f + 0.1f * hashUnit(bay / 2, 0, seed + 4));
      if (by > 29.0f) wall = rgb(160, 140, 110);  // storey cornice
    } else {
      wall = mix(rgb(150, 150, 166), rgb(120, 120, 140), grain);
    }
    if (kind == 2) {
      if (by > 5 && by < 26 && bx > 1.5f && bx < 30.5f) {
        if (std::fabs(bx - 16.0f) < 0.8f) return rgb(60, 60, 76);  // mullion
        return pane(bx - 1.5f, by - 5.0f, 29.0f, 21.0f, lit, warmth);
      }
      return wall;
    }
    // Tall sash windows with a frame, a cross bar and a sill.
    float wx = bx - 9.0f, wy = by - 6.0f;
    if (wx >= -1.0f && wx < 15.0f && wy >= -1.0f && wy < 20.0f) {
      bool frame = wx < 0.5f || wx > 13.5f || wy < 0.5f || wy > 18.5f || std::fabs(wx - 7.0f) < 0.6f ||
                   std::fabs(wy - 8.0f) < 0.6f;
      if (frame) return kind == 0 ? rgb(222, 212, 196) : rgb(90, 60, 40);
      return pane(wx, wy, 14.0f, 19.0f, lit, warmth);
    }
    if (wx >= -2.0f && wx < 16.0f && wy >= 20.0f && wy < 22.0f) return rgb(200, 196, 190);  // sill
    return wall;
  });
}

IndexedImage roofTexture(const PaletteColors& palette) {
  return paint(palette, 64, 64, [](float x, float y) {
    float n = fractalNoise(x / 6.0f, y / 6.0f, 4, 911, 0);
    bool seam = std::fmod(x, 16.0f) < 1.0f;
    Color base = mix(rgb(70, 96, 104), rgb(100, 130, 130), n);
    return seam ? base * 0.6f : base;
  });
}

// Asphalt 80 units across (v) and 80 along (u): kerbs, edge lines and a dashed centre line.
IndexedImage streetTexture(const PaletteColors& palette) {
  return paint(palette, 64, 64, [](float u, float v) {
    float n = fractalNoise(u / 3.0f, v / 3.0f, 3, 977, 0);
    Color asphalt = mix(rgb(56, 56, 72), rgb(84, 84, 102), n);
    if (v < 2.0f || v > 62.0f) return rgb(150, 150, 166);
    if ((v > 5.0f && v < 6.0f) || (v > 58.0f && v < 59.0f)) return rgb(200, 200, 210);
    if (std::fabs(v - 32.0f) < 0.8f && std::fmod(u, 32.0f) < 18.0f) return rgb(230, 210, 120);
    return asphalt;
  });
}

IndexedImage pavementTexture(const PaletteColors& palette) {
  return paint(palette, 64, 64, [](float x, float y) {
    int sx = int(x) / 16, sy = int(y) / 16;
    bool grout = std::fmod(x, 16.0f) < 1.0f || std::fmod(y, 16.0f) < 1.0f;
    float tone = 0.8f + 0.2f * hashUnit(sx, sy, 1031) + 0.08f * fractalNoise(x / 4, y / 4, 2, 1033, 0);
    return grout ? rgb(80, 80, 96) : rgb(150, 148, 160) * tone;
  });
}

// Quay walls: 80 units along (u) and the 20 units from the street down to the water (v).
IndexedImage quayTexture(const PaletteColors& palette) {
  return paint(palette, 64, 32, [](float x, float y) {
    int course = int(y) / 8;
    float bx = std::fmod(x + (course & 1) * 8.0f, 16.0f);
    bool joint = std::fmod(y, 8.0f) < 1.0f || bx < 1.0f;
    float tone = 0.75f + 0.25f * hashUnit(int(x + (course & 1) * 8.0f) / 16, course, 1051);
    Color stone = rgb(140, 136, 150) * tone;
    if (y < 3.0f) stone = rgb(190, 188, 196);  // coping
    if (y > 24.0f) stone = mix(stone, rgb(30, 60, 40), (y - 24.0f) / 8.0f);  // wet and mossy
    return joint ? stone * 0.55f : stone;
  });
}

// A bridge side, once over the whole span: parapet and cornice, a stone arch over the water.
IndexedImage bridgeTexture(const PaletteColors& palette) {
  return paint(palette, 64, 32, [](float x, float y) {
    float ax = (x - 32.0f) / 27.0f, ay = (y - 33.0f) / 21.0f;
    float inside = ax * ax + ay * ay;
    if (inside < 1.0f) return mix(rgb(10, 12, 30), rgb(30, 40, 90), clamp01((y - 24.0f) / 9.0f));
    if (inside < 1.25f) {  // voussoirs round the arch
      float angle = std::atan2(ay, ax);
      bool joint = std::fmod(angle * 9.0f + 31.4f, 1.0f) < 0.12f;
      return joint ? rgb(90, 88, 100) : rgb(196, 190, 196);
    }
    if (y < 7.0f) return y < 1.5f ? rgb(210, 208, 214) : rgb(160, 156, 168);  // parapet
    if (y < 9.0f) return rgb(210, 206, 212);                                  // cornice
    float n = fractalNoise(x / 5, y / 5, 3, 1061, 0);
    return mix(rgb(132, 128, 142), rgb(160, 154, 166), n);
  });
}

// The dome: u once round the horizon (u = 0 east, counter-clockwise), v from the zenith (0)
// to ten degrees below the horizon (kSkyRows), the horizon at nine tenths of the way. The sun
// has just set in the west-south-west; a distant skyline with a few lights stands on the
// horizon. Fine enough that a texel stays under three pixels at 800x600.
//
// The sky is a position along its own ramp rather than a colour: its gradient runs through
// the ramp's violet, magenta and rose on its way to the glow, and each texel takes one of the
// two shades either side of its position, diffused with a jittered threshold. The steps of 32
// shades then fade into a grain of neighbouring shades without a pattern to beat against the
// screen's pixels as the dome turns.
IndexedImage skyTexture(const PaletteColors& palette) {
  const auto lights = std::uint8_t(nearestEntry(palette, toRgb8(rgb(255, 210, 110))));
  const auto blocks = std::uint8_t(nearestEntry(palette, toRgb8(rgb(14, 12, 32))));
  IndexedImage image(kSkyColumns, kSkyRows);
  std::vector<float> shade(std::size_t(kSkyColumns) * kSkyRows, -1.0f);  // -1: the skyline
  for (int y = 0; y < kSkyRows; ++y)
    for (int x = 0; x < kSkyColumns; ++x) {
      float elevation = 90.0f - (float(y) + 0.5f) / float(kSkyRows) * 100.0f;  // degrees
      float azimuth = (float(x) + 0.5f) / float(kSkyColumns) * 360.0f;
      // The skyline: block heights from a hash per lot of 0.35 degrees, up to 2.5 degrees.
      float degreesU = azimuth / 360.0f * 1024.0f;
      int lot = int(degreesU) / 3;
      float top = 0.25f + 2.4f * hashUnit(lot, 0, 1091) * (0.4f + 0.6f * fractalNoise(degreesU / 20.0f, 0, 2, 1093, 13));
      if (elevation < top) {
        int wx = int(degreesU), wy = int(elevation * 5.0f);
        image.at(x, y) = elevation > 0.0f && hashUnit(wx, wy, 1097) < 0.08f ? lights : blocks;
        continue;
      }
      float d = std::fabs(std::fmod(azimuth - 198.0f + 540.0f, 360.0f) - 180.0f);  // from the sunset
      float glowAmount = std::exp(-(d / 70.0f) * (d / 70.0f));
      float h = clamp01(elevation / 90.0f);
      // Ramp stops: 0 night violet, 1/5 violet, 2/5 magenta, 3/5 rose, 4/5 orange.
      const float stop = float(kCitySky.size - 1) / 5.0f;
      float high = stop * (1.0f - std::sqrt(h));
      float low = stop * (2.0f + 2.0f * glowAmount);
      float s = smoothstep(0.0f, 0.45f + 0.2f * glowAmount, h);
      shade[std::size_t(y) * kSkyColumns + std::size_t(x)] = low + (high - low) * s;
    }
  // Error diffusion along serpentine rows, skipping the skyline.
  auto at = [&](int x, int y) -> float* {
    if (x < 0 || x >= kSkyColumns || y >= kSkyRows) return nullptr;
    float& v = shade[std::size_t(y) * kSkyColumns + std::size_t(x)];
    return v < 0.0f ? nullptr : &v;
  };
  auto spread = [&](int x, int y, float amount) {
    if (float* v = at(x, y)) *v = std::max(0.0f, *v + amount);
  };
  for (int y = 0; y < kSkyRows; ++y) {
    const int dir = y % 2 ? -1 : 1;
    for (int i = 0; i < kSkyColumns; ++i) {
      const int x = dir > 0 ? i : kSkyColumns - 1 - i;
      float* v = at(x, y);
      if (!v) continue;
      const float jitter = 0.5f * (hashUnit(x, y, 1103) - 0.5f);
      const int level = std::clamp(int(std::floor(*v + 0.5f + jitter)), 0, kCitySky.size - 1);
      const float error = *v - float(level);
      image.at(x, y) = std::uint8_t(kCitySky.base + level);
      spread(x + dir, y, error * 7.0f / 16.0f);
      spread(x - dir, y + 1, error * 3.0f / 16.0f);
      spread(x, y + 1, error * 5.0f / 16.0f);
      spread(x + dir, y + 1, error * 1.0f / 16.0f);
    }
  }
  return image;
}

IndexedImage waterTexture(const PaletteColors& palette) {
  return paint(palette, 32, 32, [](float x, float y) {
    return rgb(0, 20, 140) * (0.6f + 0.4f * std::sin((x + y) * 0.39f));
  });
}

}  // namespace

void addCity(ContentSet& set) {
  PaletteColors palette = cityPalette();
  set.add("city.bpl", paletteBytes(palette));
  set.add("city.cmp", cityColorMap(palette));
  set.addPicture("cwater.raw", waterTexture(palette), palette);
  set.addPicture("csky.raw", skyTexture(palette), palette);
  set.addPicture("cbrick.raw", facade(palette, 0, 1201), palette);
  set.addPicture("cplast.raw", facade(palette, 1, 1301), palette);
  set.addPicture("coffice.raw", facade(palette, 2, 1401), palette);
  set.addPicture("croof.raw", roofTexture(palette), palette);
  set.addPicture("cstreet.raw", streetTexture(palette), palette);
  set.addPicture("cpave.raw", pavementTexture(palette), palette);
  set.addPicture("cquay.raw", quayTexture(palette), palette);
  set.addPicture("cbridge.raw", bridgeTexture(palette), palette);

  // Solid colours at a ramp's brightest entry, or `below` entries further down.
  auto solid = [](const char* name, const char* shading, const CityRamp& ramp, bool twoSided = false, int below = 0) {
    MaterialSpec m{name, shading, "", "city.cmp", ramp.base + ramp.size - 1 - below};
    m.twoSided = twoSided;
    return m;
  };
  std::vector<MaterialSpec> materials = {
      {"water", "none", "cwater.raw", "city.cmp"},
      {"sky", "none", "csky.raw", "city.cmp"},
      {"brick", "gouraud", "cbrick.raw", "city.cmp"},
      {"plaster", "gouraud", "cplast.raw", "city.cmp"},
      {"office", "gouraud", "coffice.raw", "city.cmp"},
      {"roof", "gouraud", "croof.raw", "city.cmp"},
      {"street", "gouraud", "cstreet.raw", "city.cmp"},
      {"pavement", "gouraud", "cpave.raw", "city.cmp"},
      {"quay", "gouraud", "cquay.raw", "city.cmp"},
      {"bridge", "gouraud", "cbridge.raw", "city.cmp"},
      solid("grass", "gouraud", kCityGreen),
      solid("tree", "gouraud", kCityGreen, false, 4),  // in the dusk, below the lawns' green
      solid("trunk", "flat", kCityPlaster, false, 16),  // grey-brown bark
      solid("lamp", "none", kCityGlow, false, 5),  // a warm lantern rather than a white box
      solid("post", "flat", kCityAsphalt),
      solid("car_body", "gouraud", kCityRed),
      solid("car_glass", "flat", kCityGlass, false, 13),
      solid("car_tyre", "flat", kCityAsphalt),
      solid("car_lamp", "none", kCityGlow),
      solid("car_tail", "none", kCityRed, false, 3),
      solid("heli_body", "gouraud", kCityPlaster),
      solid("heli_stripe", "gouraud", kCityRed),
      solid("heli_glass", "flat", kCityGlass, false, 7),
      solid("heli_rotor", "flat", kCityAsphalt, true),
      solid("heli_skid", "flat", kCityStone),
      solid("truck_cab", "gouraud", kCityGlass),
      solid("truck_box", "gouraud", kCityStone),
  };
  set.add("city.mcf", textBytes(mcfText(materials)));
  addCityModels(set);
  addCityPaths(set);
}

}  // namespace content
