#pragma once
// PNG previews for reviewing generated pictures by eye.
#include <string>

#include "image.h"
#include "palette_design.h"

namespace content {

// An RGB picture of width x height, 3 bytes per pixel.
struct RgbPicture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;
  RgbPicture(int w, int h) : width(w), height(h), rgb(std::size_t(w) * h * 3, 0) {}
  void set(int x, int y, Rgb8 c);
};

RgbPicture applyPalette(const IndexedImage& image, const PaletteColors& palette);
void writePng(const std::string& path, const RgbPicture& picture);  // throws on failure

}  // namespace content
