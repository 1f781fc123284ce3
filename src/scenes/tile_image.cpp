/*
 * Fills the back buffer row by row with copies of image rows, wrapping round the picture both
 * ways.
 */
#include "scenes/tile_image.h"

#include <cstring>

#include "records/screen.h"

void tileBackground(Screen& screen, const TileImage& image) {
    if (image.width <= 0 || image.height <= 0) return;  // no picture: the buffer stays as it is
    for (int i = 0; i < screen.height; i++) {
        const uint8_t* source = image.pixels + size_t(i % image.height) * size_t(image.width);
        uint8_t* target = screen.buffer + size_t(i) * size_t(screen.width);
        for (int done = 0; done < screen.width;) {
            // The last run is cut to what the row still needs: 320 pixels from a 128-wide image go
            // as 128, 128, 64.
            int run = screen.width - done < image.width ? screen.width - done : image.width;
            std::memcpy(target + done, source, size_t(run));
            done += run;
        }
    }
}
