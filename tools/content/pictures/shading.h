#pragma once
// Shading helpers shared by the pictures: embossed metal edges and the display frame.
#include <functional>

#include "image.h"

namespace content {

// Display coordinates of a picture position: x across (-2/3..2/3 on a 4:3 screen), y down
// (-0.5..0.5), origin at the centre.
struct DisplayPoint {
  float x, y;
};
DisplayPoint displayPoint(float u, float v);

// 1 inside the picture, falling smoothly to 0 over `width` display units at its edges, so that
// a picture shown inside black borders ends in them without a seam.
float edgeFade(float u, float v, float width);

// Brightness of an embossed edge: 1 on flat areas, brighter where the shape's rim faces the
// light (upper left), darker where it faces away, over `width` inside the edge.
float emboss(const std::function<float(float, float)>& distance, float x, float y, float width);

// Adds a soft round glow: colour x exp(-(d / radius)^2).
Color glow(Color base, Color colour, float dx, float dy, float radius);

// A four-pointed sparkle of the given size, 0..1.
float sparkle(float dx, float dy, float size);

}  // namespace content
