#pragma once
// Images as the content tools paint them: float colour canvases, and 8-bit indexed pictures.
#include <cstdint>
#include <functional>
#include <vector>

namespace content {

struct Rgb8 {
  std::uint8_t r, g, b;
  bool operator==(const Rgb8&) const = default;
};

// A colour on a 0..1 scale per component; values above 1 are clipped when stored.
struct Color {
  float r = 0, g = 0, b = 0;
};

Color operator+(Color a, Color b);
Color operator*(Color a, float s);
Color operator*(Color a, Color b);
Color mix(Color a, Color b, float t);
Color rgb(int r, int g, int b);  // from 0..255 components
Rgb8 toRgb8(Color c);

struct ColorImage {
  int width = 0, height = 0;
  std::vector<Color> pixels;
  ColorImage(int w, int h) : width(w), height(h), pixels(std::size_t(w) * h) {}
  Color& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  const Color& at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

struct IndexedImage {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
  IndexedImage() = default;
  IndexedImage(int w, int h, std::uint8_t fill = 0) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
  std::uint8_t& at(int x, int y) { return pixels[std::size_t(y) * width + x]; }
  std::uint8_t at(int x, int y) const { return pixels[std::size_t(y) * width + x]; }
};

// A picture as a function of the display position: u runs 0..1 left to right, v 0..1 top to
// bottom, whatever the pixel size; `aspect` is the display's width over height (4:3 for every
// screen of the demo, since 320x200 pixels are shown taller than wide).
using Shader = std::function<Color(float u, float v)>;

// Evaluates a shader at every pixel, averaging samples x samples points per pixel. Rows are
// shared out among threads; the result does not depend on their number.
ColorImage renderShader(int width, int height, int samples, const Shader& shader);

}  // namespace content
