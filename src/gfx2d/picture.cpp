#include "gfx2d/picture.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "pack/pack_file.h"
#include "records/screen.h"

namespace {

// Bytes from the read position to the end of the file; -1 when the file cannot tell.
long bytesLeft(PackFile* file) {
    long here = ZPftell(file);
    if (here < 0 || ZPfseek(file, 0, SEEK_END) != 0) return -1;
    long end = ZPftell(file);
    if (ZPfseek(file, here, SEEK_SET) != 0 || end < here) return -1;
    return end - here;
}

}  // namespace

void readPicture(const char* name, Picture& picture) {
    picture.pixels.reset();
    picture.width = picture.height = 0;
    PackFile* file = ZPfopen(name, "rb");
    if (!file) return;
    int bytes[4];
    for (int& b : bytes) b = ZPgetc(file);
    if (bytes[3] >= 0) {
        int width = bytes[0] | bytes[1] << 8;
        int height = bytes[2] | bytes[3] << 8;
        size_t size = size_t(width) * size_t(height);
        // The header alone must not decide the allocation: a damaged one asks for up to 4 GB.
        long left = bytesLeft(file);
        std::unique_ptr<uint8_t[]> pixels(left >= 0 && size <= size_t(left) ? new (std::nothrow) uint8_t[size] : nullptr);
        if (pixels && (ZPfread(pixels.get(), size, 1, file) == 1 || size == 0)) {
            picture.width = width;
            picture.height = height;
            picture.pixels = std::move(pixels);
        }
    }
    ZPfclose(file);
}

const char* pictureVariant(const Screen& screen, const char* low, const char* high) {
    return screen.width >= 640 && screen.height >= 480 ? high : low;
}

void placePicture(Screen& screen, const Picture& picture) {
    if (!picture.pixels) return;
    int top = (screen.height - picture.height) / 2;
    int left = (screen.width - picture.width) / 2;
    // A picture larger than the screen would run past the buffer: the overhang is cut off.
    int skipRows = top < 0 ? -top : 0;
    int skipColumns = left < 0 ? -left : 0;
    int rows = picture.height - skipRows;
    int columns = picture.width - skipColumns;
    if (rows > screen.height) rows = screen.height;
    if (columns > screen.width) columns = screen.width;
    for (int row = 0; row < rows; row++) {
        const uint8_t* source = picture.pixels.get() + size_t(skipRows + row) * picture.width + skipColumns;
        uint8_t* target = screen.buffer + size_t(top + skipRows + row) * screen.width + left + skipColumns;
        std::memcpy(target, source, size_t(columns));
    }
}
