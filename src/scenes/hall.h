#pragma once
// The party hall: a camera flight through the hall while greetings fade in and out at random
// places, and the stage's big screen shows the previous frame at half size (video feedback).
#include <cstdint>

struct Material;
struct Screen;
struct World;

void hallScene(Screen& screen);

// Largest power of two not above n (n >= 1); 0 for smaller n. The canvas is
// hallCanvasExtent(width / 2) x hallCanvasExtent(height / 2) texels.
int hallCanvasExtent(int n);

// Every face of the world whose material is named "canvas" gets `canvas` instead, with texel
// coordinates that spread the mesh area x 360..790, y 145..470 over the whole texture; meshes
// with such faces get their normals rebuilt. Returns the number of faces changed.
int mapCanvasFaces(World& world, Material* canvas);

// The top-left 2cw x 2ch pixels of the back buffer at half size: texel (x, y) = pixel (2x, 2y).
void copyCanvas(const Screen& screen, uint8_t* canvas, int cw, int ch);
