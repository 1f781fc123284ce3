// Arbitrary bytes as a ".raw" picture: read, then placed on a low and a high resolution screen.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_file.h"
#include "gfx2d/picture.h"
#include "records/screen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".raw", data, size);
    Picture picture;
    readPicture(path.c_str(), picture);
    std::remove(path.c_str());
    for (int width : {320, 800}) {
        std::vector<uint8_t> buffer(size_t(width) * width * 3 / 4);
        Screen screen{};
        screen.width = width;
        screen.height = width * 3 / 4;
        screen.buffer = buffer.data();
        placePicture(screen, picture);
    }
    return 0;
}
