#pragma once
// The record behind a PackFile handle, shared by the files of the access layer.
#include <cstdint>
#include <cstdio>
#include <memory>

#include "pack/archive.h"
#include "pack/decoder.h"

struct PackFile {
    static constexpr int windowSize = 16384;

    FILE* stream = nullptr;     // the plain file; null for a member and a standard stream
    PackEntry* entry = nullptr;  // the member's entry; null otherwise
    std::unique_ptr<uint8_t[]> buffer;  // windowSize bytes of the member's content
    int position = 0;           // member position of the next byte to read, 0..size
    int bufferStart = 0;        // member position of buffer[0]
    int bufferCount = 0;
    std::unique_ptr<TreeDecoder> decoder;  // packed members only
    std::unique_ptr<BitReader> bits;       // packed members only
    int text = 0;               // 1: CR LF reads as LF
    long dataStart = 0;         // archive offset of the first stored byte or of the code stream
    long resumeOffset = 0;      // packed: archive offset where decoding continues
};

// The stdio stream of a plain file or standard stream; null for a member.
FILE* plainStream(PackFile* file);
