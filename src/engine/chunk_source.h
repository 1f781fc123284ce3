#pragma once
// Little-endian reading and the chunk walk of 3DS files. A walk visits the sub-chunks of
// [begin, end): each chunk is identifier (u16), length (u32, header included), data. A length
// shorter than a header or reaching past the enclosing chunk ends the walk normally (so it can
// neither hang nor wander); the identifier 0xFFFF and a file shorter than its chunks say fail it.
#include <cstdint>

#include "engine/chunk_ids_3ds.h"

struct PackFile;

struct Chunk {
    uint16_t id;
    long start;
    long end;
};

enum class Walk { Done, Failed };

class ChunkSource {
public:
    explicit ChunkSource(PackFile* file) : file_(file) {}

    uint16_t u16();
    uint32_t u32();
    float f32();
    // Reads a NUL-terminated name, keeping its first maxKept bytes, never reading past end.
    void name(char* out, int maxKept, long end);
    // True once a read ran past the end of the file.
    bool truncated() const { return truncated_; }
    long tell();
    // Whether `bytes` more lie between the read position and end: a list is read only when its
    // chunk holds all of it.
    bool holds(long end, uint64_t bytes) { return static_cast<int64_t>(end) - tell() >= static_cast<int64_t>(bytes); }

    template <class Handler>
    Walk walk(long begin, long end, Handler&& handle) {
        for (long pos = begin; pos < end;) {
            if (!seek(pos)) return Walk::Failed;
            uint16_t id = u16();
            if (truncated_ || id == chunk3ds::kInvalid) return Walk::Failed;
            uint32_t length = u32();
            if (truncated_) return Walk::Failed;
            if (length < 6 || static_cast<int64_t>(length) > static_cast<int64_t>(end) - pos) return Walk::Done;
            if (handle(Chunk{id, pos, pos + static_cast<long>(length)}) == Walk::Failed || truncated_)
                return Walk::Failed;
            pos += static_cast<long>(length);
        }
        return Walk::Done;
    }

private:
    bool seek(long pos);
    int readSome(uint8_t* out, int n);

    PackFile* file_;
    bool truncated_ = false;
};
