/*
 * Writes an RGB picture as a PNG through libpng's simplified API, refusing empty sizes before they
 * reach it.
 */
#include "host/png_writer.h"

#include <png.h>

namespace pc {

bool writePng(const std::string& path, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGB;
    // Row stride 0 means rows without padding, so rgb must hold width * height * 3 bytes.
    bool ok = png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace pc
