// The star tile "space.raw" and the palette "space.bpl", which also serves the intro's shuttle
// and station materials: its ramps are listed in space_palette.h.
#include <cmath>

#include "content_set.h"
#include "noise.h"
#include "space_palette.h"

namespace content {

namespace {

// As large as the largest screen the intro tiles, so that no screen sees it repeat.
constexpr int tileWidth = 800;
constexpr int tileHeight = 600;
constexpr int noisePeriod = 5;  // lattice cells across the tile in each direction

}  // namespace

PaletteColors spacePalette() {
  PaletteColors p;
  addRamp(p, {rgb(0, 0, 0)}, 1);
  addRamp(p, {rgb(0, 0, 0), rgb(30, 14, 60), rgb(66, 40, 128), rgb(120, 96, 210)}, 32);      // nebula
  addRamp(p, {rgb(0, 0, 0), rgb(50, 66, 120), rgb(185, 205, 255), rgb(255, 255, 255)}, 32);  // stars
  addRamp(p, {rgb(0, 0, 0), rgb(255, 255, 255)}, 64);                                       // hull greys
  addRamp(p, {rgb(0, 0, 0), rgb(120, 30, 0), rgb(255, 140, 20), rgb(255, 240, 200)}, 32);    // engine glow
  addRamp(p, {rgb(0, 0, 0), rgb(110, 80, 20), rgb(255, 220, 120), rgb(255, 255, 230)}, 32);  // windows
  addRamp(p, {rgb(0, 0, 0), rgb(10, 20, 80), rgb(40, 90, 200), rgb(160, 210, 255)}, 32);     // solar panels
  addRamp(p, {rgb(0, 0, 0), rgb(60, 64, 80), rgb(170, 175, 195), rgb(235, 240, 250)}, 31);   // steel
  static_assert(spaceSteel + 31 == 256);
  return p;
}

namespace {

// Adds a star of the given radius (pixels) with wrap-around, so the tile has no seams.
void splatStar(ColorImage& image, float cx, float cy, float radius, Color colour, bool rays) {
  int reach = int(radius * 4 + (rays ? 10 : 2));
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      int x = ((int(cx) + dx) % tileWidth + tileWidth) % tileWidth;
      int y = ((int(cy) + dy) % tileHeight + tileHeight) % tileHeight;
      float fx = float(int(cx) + dx) + 0.5f - cx, fy = float(int(cy) + dy) + 0.5f - cy;
      float q = (fx * fx + fy * fy) / (radius * radius);
      float v = std::exp(-q * 1.5f);
      if (rays) v += 0.5f * (std::exp(-fy * fy * 2.0f) * std::exp(-std::fabs(fx) * 0.35f) +
                            std::exp(-fx * fx * 2.0f) * std::exp(-std::fabs(fy) * 0.35f));
      image.at(x, y) = image.at(x, y) + colour * v;
    }
}

// The captions are centred on the screen, which shows the tile from its top-left corner; a
// rayed star between their letters would read as a mark of the text. Each box is the widest
// caption at that screen's text size with a ray's reach round it.
struct CaptionBox {
  float centreX, centreY, halfWidth, halfHeight;
};
constexpr CaptionBox captionBoxes[] = {{160, 100, 130, 26}, {320, 240, 245, 38}, {400, 300, 245, 38}};
constexpr float captionStep = 80;

bool behindCaption(float x, float y) {
  for (const CaptionBox& box : captionBoxes)
    if (std::fabs(x - box.centreX) < box.halfWidth && std::fabs(y - box.centreY) < box.halfHeight) return true;
  return false;
}

ColorImage starTile() {
  ColorImage image(tileWidth, tileHeight);
  const float period = float(noisePeriod);
  for (int y = 0; y < tileHeight; ++y)
    for (int x = 0; x < tileWidth; ++x) {
      float u = float(x) / tileWidth * period, v = float(y) / tileHeight * period;
      float warp = fractalNoise(u, v, 4, 91, noisePeriod);
      float n = fractalNoise(u + warp * 1.5f, v - warp, 5, 17, noisePeriod);
      float cloud = smoothstep(0.45f, 0.8f, n);
      float wisps = smoothstep(0.55f, 0.9f, fractalNoise(u * 2, v * 2, 4, 23, 2 * noisePeriod)) * cloud;
      image.at(x, y) = rgb(60, 30, 110) * (cloud * 0.55f) + rgb(70, 60, 160) * (wisps * 0.5f);
    }
  // A few stars with rays, some clear ones, many faint.
  const Color tints[] = {rgb(255, 255, 255), rgb(190, 210, 255), rgb(255, 240, 210), rgb(230, 200, 255)};
  for (int i = 0; i < 3400; ++i) {
    float x = hashUnit(i, 1, 5) * tileWidth, y = hashUnit(i, 2, 5) * tileHeight;
    float b = hashUnit(i, 3, 5);
    Color tint = tints[hash2(i, 4, 5) % 4];
    if (i < 28) {
      // Stepped down the tile until it is clear of the captions at every screen size.
      while (behindCaption(x, y)) y = std::fmod(y + captionStep, float(tileHeight));
      splatStar(image, x, y, 1.3f, tint * 1.0f, true);
    } else if (i < 340) {
      splatStar(image, x, y, 0.9f, tint * (0.55f + 0.4f * b), false);
    } else {
      splatStar(image, x, y, 0.6f, tint * (0.12f + 0.35f * b * b), false);
    }
  }
  return image;
}

}  // namespace

void addSpace(ContentSet& set) {
  const PaletteColors palette = spacePalette();
  set.addPicture("space.raw", quantize(starTile(), palette, 0.0f), palette);
  set.add("space.bpl", paletteBytes(palette));
}

}  // namespace content
