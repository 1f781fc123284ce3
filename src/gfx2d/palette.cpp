#include "gfx2d/palette.h"

#include <algorithm>

#include "pack/pack_file.h"

Palette::Palette(int n) : count(n), entries(std::make_unique<RGB[]>(size_t(n))) {}

int Palette::load(const char* name) {
    entries.reset();
    count = 0;
    PackFile* file = ZPfopen(name, "rb");
    if (!file) return 0;
    int low = ZPgetc(file);
    int high = ZPgetc(file);
    // A file that ends inside its count holds no palette; a short body reads as 255. The display
    // has 256 colours: a count above that is a damaged file, read as far as a palette goes.
    count = (low < 0 || high < 0) ? 0 : std::min(low | high << 8, kMaxEntries);
    if (count) entries = std::make_unique<RGB[]>(size_t(count));
    for (int i = 0; i < count; i++) {
        entries[i].r = uint8_t(ZPgetc(file));
        entries[i].g = uint8_t(ZPgetc(file));
        entries[i].b = uint8_t(ZPgetc(file));
    }
    ZPfclose(file);
    return 1;
}

static int distance(const RGB& a, const RGB& b) {
    int dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

int Palette::nearest(RGB colour) const {
    if (count <= 0) return 0;
    int best = 0;
    int bestDistance = distance(entries[0], colour);
    for (int i = 1; i < count && bestDistance > 0; i++) {
        int d = distance(entries[i], colour);
        if (d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}
