#pragma once
// Reads an 8-bit .raw texture (u16 width, u16 height, little-endian, then the texels) into a
// new array. False when the file cannot be opened, ends inside its header or has no texels.
#include <cstdint>

bool readTextureFile(const char* fileName, uint8_t*& texels, int& width, int& height);
