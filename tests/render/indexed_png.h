/*
 * Writes a buffer of palette indices as a PNG and reads such a file back as indices, so that two
 * pictures can be compared without going through colours. Both functions return false when the
 * file cannot be opened or libpng reports an error; libpng does that by jumping back to the setjmp
 * point, where its structs are destroyed and the file is closed.
 */
#pragma once
// 8-bit palette PNGs of a camera buffer: written to look at, read back to compare with a
// reviewed golden image index by index.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "lit_world.h"

inline bool writeIndexedPng(const std::string& path, int width, int height,
                            const std::vector<uint8_t>& pixels, const std::vector<Rgb>& palette) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    for (const Rgb& c : palette) colors.push_back({c.r, c.g, c.b});
    png_set_PLTE(png, info, colors.data(), int(colors.size()));
    png_write_info(png, info);
    // Rows lie packed with no padding, so `pixels` must hold at least width * height bytes.
    for (int y = 0; y < height; ++y) png_write_row(png, pixels.data() + size_t(y) * width);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    return std::fclose(file) == 0;
}

// The palette indices of an 8-bit palette PNG; false if the file is missing or of another kind.
inline bool readIndexedPng(const std::string& path, int& width, int& height, std::vector<uint8_t>& pixels) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const bool indexed =
        png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
    width = int(png_get_image_width(png, info));
    height = int(png_get_image_height(png, info));
    // For another kind of image `width` and `height` are already set, but `pixels` keeps its old
    // contents.
    if (indexed) {
        pixels.assign(size_t(width) * height, 0);
        for (int y = 0; y < height; ++y) png_read_row(png, pixels.data() + size_t(y) * width, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return indexed;
}
