// The contact sheet: every picture at its own pixel size with a strip of its palette below;
// textures (128 pixels or less) are shown 2 x 2 times at double size, to judge their tiling.
#include <algorithm>

#include "content_set.h"
#include "png_preview.h"

namespace content {

void writeContactSheet(const ContentSet& set, const std::string& path) {
  const int sheetWidth = 1320, gap = 8, strip = 12;
  // Shelf packing, in the order the previews were made.
  struct Place { int x, y; };
  std::vector<Place> places;
  int x = gap, y = gap, shelf = 0;
  auto zoom = [](const Preview& p) { return p.image.width <= 128 ? 4 : 1; };
  for (const Preview& p : set.previews) {
    int w = std::max(p.image.width * zoom(p), 256), h = p.image.height * zoom(p) + strip + 2;
    if (x + w + gap > sheetWidth) x = gap, y += shelf + gap, shelf = 0;
    places.push_back({x, y});
    x += w + gap;
    shelf = std::max(shelf, h);
  }
  RgbPicture sheet(sheetWidth, y + shelf + gap);
  for (std::size_t i = 0; i < sheet.rgb.size(); ++i) sheet.rgb[i] = 48;
  for (std::size_t k = 0; k < set.previews.size(); ++k) {
    const Preview& p = set.previews[k];
    RgbPicture pic = applyPalette(p.image, p.palette);
    int z = zoom(p), scale = z == 1 ? 1 : 2;
    for (int j = 0; j < pic.height * z; ++j)
      for (int i = 0; i < pic.width * z; ++i) {
        int sx = (i / scale) % pic.width, sy = (j / scale) % pic.height;
        const std::uint8_t* c = &pic.rgb[(std::size_t(sy) * pic.width + sx) * 3];
        sheet.set(places[k].x + i, places[k].y + j, {c[0], c[1], c[2]});
      }
    for (int i = 0; i < 256; ++i)
      for (int j = 0; j < strip; ++j)
        if (i < int(p.palette.size())) sheet.set(places[k].x + i, places[k].y + pic.height * z + 2 + j, p.palette[i]);
  }
  writePng(path, sheet);
}

}  // namespace content
