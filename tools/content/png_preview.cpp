// PNG writing through libpng.
#include "png_preview.h"

#include <png.h>

#include <cstdio>
#include <stdexcept>

namespace content {

void RgbPicture::set(int x, int y, Rgb8 c) {
  // Out-of-range points are dropped here, since a negative x or an x past the width would
  // otherwise land in a neighbouring row.
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Rows are packed without padding, three bytes a pixel: in a picture 4 wide, (1, 2) starts at
  // byte (2 * 4 + 1) * 3 = 27.
  std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
  p[0] = c.r, p[1] = c.g, p[2] = c.b;
}

RgbPicture applyPalette(const IndexedImage& image, const PaletteColors& palette) {
  RgbPicture out(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      int i = image.at(x, y);
      // An index past the end of a short palette shows as magenta instead of reading beyond it.
      out.set(x, y, i < int(palette.size()) ? palette[i] : Rgb8{255, 0, 255});
    }
  return out;
}

void writePng(const std::string& path, const RgbPicture& picture) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back here with a nonzero result, so both the PNG structures
  // and the file are released before the exception leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("PNG error writing " + path);
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, const_cast<png_bytep>(&picture.rgb[std::size_t(y) * picture.width * 3]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

}  // namespace content
