/*
 * Turns a pack file's bytes into little-endian numbers and names, with each short read setting
 * truncated_, which stays set so that a caller can check once after several reads.
 */
#include "engine/chunk_source.h"

#include <cstdio>
#include <cstring>

#include "pack/pack_file.h"

int ChunkSource::readSome(uint8_t* out, int n) {
    return static_cast<int>(ZPfread(out, 1, static_cast<size_t>(n), file_));
}

bool ChunkSource::seek(long pos) { return ZPfseek(file_, pos, SEEK_SET) == 0; }

long ChunkSource::tell() { return ZPftell(file_); }

uint16_t ChunkSource::u16() {
    uint8_t b[2] = {};
    if (readSome(b, 2) < 2) truncated_ = true;
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

uint32_t ChunkSource::u32() {
    uint8_t b[4] = {};
    if (readSome(b, 4) < 4) truncated_ = true;
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
}

float ChunkSource::f32() {
    uint32_t bits = u32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// out needs room for maxKept + 1 bytes. Bytes beyond maxKept are still read, so the position ends
// after the NUL or at end: with maxKept 3, "Lamp" is kept as "Lam".
void ChunkSource::name(char* out, int maxKept, long end) {
    int kept = 0;
    while (tell() < end) {
        uint8_t c;
        if (readSome(&c, 1) < 1) {
            truncated_ = true;
            break;
        }
        if (c == 0) break;
        if (kept < maxKept) out[kept++] = static_cast<char>(c);
    }
    out[kept] = '\0';
}
