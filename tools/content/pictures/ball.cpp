// The ball's marble "lball.raw" (256x256, seamless both ways since it scrolls) and its palette
// "lball.bpl": eight bands of 32 shades, band k at entries 32k..32k+31, dark to bright.
#include <cmath>

#include "content_set.h"
#include "noise.h"

namespace content {

namespace {

PaletteColors ballPalette() {
  const Color bands[8] = {rgb(40, 70, 220), rgb(140, 60, 230), rgb(230, 60, 160), rgb(255, 120, 30),
                          rgb(240, 200, 60), rgb(30, 190, 160), rgb(50, 170, 255), rgb(200, 210, 240)};
  PaletteColors p;
  for (const Color& c : bands) addRamp(p, {c * 0.06f, c * 0.55f, c, mix(c, rgb(255, 255, 255), 0.75f)}, 32);
  return p;
}

IndexedImage marble() {
  IndexedImage image(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float u = x / 128.0f, v = y / 128.0f;  // two noise periods across the tile
      float warp = fractalNoise(u, v, 5, 401, 2);
      float warp2 = fractalNoise(u + 8, v + 2, 5, 409, 2);
      float flow = fractalNoise(u + warp * 1.5f, v + warp2 * 1.5f, 5, 419, 2);
      // Veins: the bands follow the flow, eight of them through one cycle.
      float t = flow * 1.6f + std::sin(float(x) / 256.0f * 2.0f * 3.14159265f) * 0.15f;
      t -= std::floor(t);
      int band = int(t * 8.0f) & 7;
      float within = t * 8.0f - std::floor(t * 8.0f);
      int shade = int(8 + 20 * std::sin(within * 3.14159265f));  // preview only: the ball keeps the band
      image.at(x, y) = std::uint8_t(band * 32 + shade);
    }
  return image;
}

}  // namespace

void addBall(ContentSet& set) {
  PaletteColors palette = ballPalette();
  set.addPicture("lball.raw", marble(), palette);
  set.add("lball.bpl", paletteBytes(palette));
}

}  // namespace content
