#pragma once
// ".raw" pictures: width, height and one palette index per pixel, row-major, top row first.
#include <cstdint>
#include <memory>

struct Screen;

struct Picture {
    int width = 0;
    int height = 0;
    std::unique_ptr<uint8_t[]> pixels;  // width x height bytes; null when empty
};

// Reads a ".raw" picture through the file layer. A file that cannot be opened, or one whose
// pixels are cut short, gives an empty picture (0 x 0, no pixels), which draws nothing; the
// size is checked against the file before anything is allocated.
void readPicture(const char* name, Picture& picture);

// The high-resolution variant when the screen is at least 640x480, else the low one.
const char* pictureVariant(const Screen& screen, const char* low, const char* high);

// Copies the picture into the back buffer centred: top-left at ((width - w) / 2,
// (height - h) / 2). Pictures are made to fit their variant's screen; the overhang of one that
// does not is cut off rather than written past the buffer.
void placePicture(Screen& screen, const Picture& picture);
