// Grid-cell star field.
#include "starfield.h"

#include <cmath>

#include "noise.h"

namespace content {

float starField(float x, float y, float cell, float density, unsigned seed) {
  float gx = x / cell, gy = y / cell;
  int cx = int(std::floor(gx)), cy = int(std::floor(gy));
  float total = 0;
  // A star may sit near the edge of its cell and glow into the next one, so the nine cells around
  // the point are summed; the point's own cell alone would cut such stars at the border.
  for (int j = -1; j <= 1; ++j)
    for (int i = -1; i <= 1; ++i) {
      int kx = cx + i, ky = cy + j;
      if (hashUnit(kx, ky, seed) > density) continue;
      float sx = float(kx) + hashUnit(kx, ky, seed + 1), sy = float(ky) + hashUnit(kx, ky, seed + 2);
      float b = hashUnit(kx, ky, seed + 3);
      // Measured in cells, like gx and sx, so a larger `cell` enlarges the stars along with their
      // spacing.
      float size = 0.02f + 0.05f * b * b;
      float d2 = ((gx - sx) * (gx - sx) + (gy - sy) * (gy - sy)) / (size * size);
      total += (0.25f + 0.75f * b * b * b) * std::exp(-d2);
    }
  return total;
}

}  // namespace content
