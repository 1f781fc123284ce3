// The ball's marble "lball.raw" (256x256, seamless both ways since it scrolls) and its palette
// "lball.bpl": eight bands of 32 shades, band k at entries 32k..32k+31, dark to bright.
//
// The ball keeps only a texel's band and takes the shade from its moving spots, so the marble
// is drawn in bands alone. The veins climb through the bands in hue order (teal, azure, blue,
// indigo, violet, magenta and two warm accents) and back down, so a band only ever meets its
// neighbours. Indigo comes first in the palette: its darkest shade is the screen around the ball.
#include <algorithm>
#include <cmath>

#include "content_set.h"
#include "noise.h"

namespace content {

namespace {

constexpr int kBands = 8;
constexpr int kFirstBandInClimb = 3;  // indigo

PaletteColors ballPalette() {
  const Color inClimb[kBands] = {rgb(20, 150, 150), rgb(30, 120, 220), rgb(40, 60, 200),  rgb(70, 45, 190),
                               rgb(150, 50, 200), rgb(210, 50, 150), rgb(240, 110, 40), rgb(245, 185, 60)};
  PaletteColors p;
  for (int band = 0; band < kBands; ++band)
    for (int shade = 0; shade < 32; ++shade) {
      // Unlit marble stays a deep shade of its band; where spots pile up it takes a sheen.
      const float light = float(shade) / 31.0f;
      const Color lit = inClimb[(band + kFirstBandInClimb) % kBands] * (0.12f + 0.88f * light);
      p.push_back(toRgb8(mix(lit, rgb(255, 255, 255), 0.3f * smoothstep(0.7f, 1.0f, light))));
    }
  return p;
}

IndexedImage marble() {
  IndexedImage image(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const float u = x / 128.0f, v = y / 128.0f;  // two noise periods across the tile
      const float warp = fractalNoise(u, v, 4, 401, 2);
      const float warp2 = fractalNoise(u + 8, v + 2, 4, 409, 2);
      const float flow = fractalNoise(u + warp * 1.5f, v + warp2 * 1.5f, 4, 419, 2);
      const float t = flow * 2.2f + std::sin(float(x) / 256.0f * 2.0f * 3.14159265f) * 0.1f;
      const float phase = t - std::floor(t);
      const float climb = phase < 0.5f ? phase * 2 : 2 - phase * 2;  // up through the bands, then down
      const int step = std::min(kBands - 1, int(climb * kBands));
      const int band = (step + kBands - kFirstBandInClimb) % kBands;
      image.at(x, y) = std::uint8_t(band * 32 + 20);  // the preview's shade; the ball keeps the band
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
