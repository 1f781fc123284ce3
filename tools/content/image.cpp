// Colour arithmetic and the supersampling shader renderer.
#include "image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace content {

// Colour components may pass 1 throughout the arithmetic and the averaging; only toRgb8 clamps
// them. The renderer hands out rows through a shared counter, so no two threads write the same
// pixel, but the shader itself is called from several threads at once.
Color operator+(Color a, Color b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Color operator*(Color a, float s) { return {a.r * s, a.g * s, a.b * s}; }
Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
Color mix(Color a, Color b, float t) { return a * (1.0f - t) + b * t; }
Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }

Rgb8 toRgb8(Color c) {
  auto q = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b)};
}

ColorImage renderShader(int width, int height, int samples, const Shader& shader) {
  ColorImage image(width, height);
  std::atomic<int> nextRow{0};
  auto worker = [&] {
    for (int y = nextRow++; y < height; y = nextRow++) {
      for (int x = 0; x < width; ++x) {
        Color sum;
        // Points sit at the centres of a samples x samples grid: for 2, at 0.25 and 0.75 of the
        // pixel.
        for (int j = 0; j < samples; ++j)
          for (int i = 0; i < samples; ++i)
            sum = sum + shader((x + (i + 0.5f) / samples) / width, (y + (j + 0.5f) / samples) / height);
        image.at(x, y) = sum * (1.0f / float(samples * samples));
      }
    }
  };
  // hardware_concurrency may return 0 when unknown; the calling thread counts as one worker.
  unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < count; ++i) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
  return image;
}

}  // namespace content
