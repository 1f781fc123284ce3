#pragma once
// A picture repeated over the whole back buffer: the intro's star background.
#include <cstdint>

struct Screen;

struct TileImage {
    uint8_t* pixels;  // width x height, row-major
    int width;
    int height;
};

// Row i of the screen shows row i mod height of the image, repeated from its column 0.
// An empty image leaves the buffer alone.
void tileBackground(Screen& screen, const TileImage& image);
