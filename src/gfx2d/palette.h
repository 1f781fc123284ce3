#pragma once
// Colours and palettes of the 8-bit pictures; palettes come from ".bpl" files.
#include <cstdint>
#include <memory>

struct RGB {
    uint8_t r;
    uint8_t g;
    uint8_t b;
};

struct Palette {
    Palette() = default;
    explicit Palette(int n);

    int size() const { return count; }
    // Component c (0 red, 1 green, 2 blue) of an entry is its c-th byte. Unchecked.
    RGB* entry(int i) { return &entries[i]; }
    const RGB* entry(int i) const { return &entries[i]; }

    // Reads a ".bpl" file: 1 on success, 0 (and an empty palette) when it cannot be opened.
    // Entries past the end of the file read as 255; at most kMaxEntries are read.
    static constexpr int kMaxEntries = 256;
    int load(const char* name);
    // Index of the entry closest to the colour; lowest index on ties, stops at an exact match.
    // 0 for an empty palette.
    int nearest(RGB colour) const;

private:
    int count = 0;
    std::unique_ptr<RGB[]> entries;
};
