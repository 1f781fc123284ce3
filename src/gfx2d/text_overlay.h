#pragma once
// Laying brightness bitmaps over the back buffer: each level moves the pixel underneath
// towards white through a table built once per palette.
#include <cstdint>

struct Palette;
struct Screen;

// whitenTable[j][c]: palette index nearest to colour c brightened j/31 of the way to white.
extern uint8_t whitenTable[32][256];

void buildWhitenTable(const Palette& palette);

// Top-left at column x, row y, clipped at every screen edge. strength 0 leaves the screen
// unchanged, 31 is full brightness; up to 32 is allowed (more counts as 32).
void drawTextBitmap(int x, int y, int width, int height, int strength, const uint8_t* bitmap,
                    Screen& screen);
