/*
 * Decodes a PNG with libpng's simplified API: the header first, to size the buffer, then the
 * pixels.
 */
#include "support/png_file.h"

#include <png.h>

namespace test {

bool readPng(const std::string& path, pc::Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // PNG_IMAGE_SIZE below depends on this format, 3 bytes a pixel.
    image.format = PNG_FORMAT_RGB;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.rgb.assign(PNG_IMAGE_SIZE(image), 0);
    bool ok = png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace test
