#pragma once
// Little-endian reading and the chunk walk of 3DS files. A walk visits the sub-chunks of
// [begin, end): each chunk is identifier (u16), length (u32, header included), data. It stops
// early, as a normal end, at the end of the file between chunks and at a length that is shorter
// than a header or reaches past the enclosing chunk (so it can neither hang nor wander); it
// fails at the identifier 0xFFFF and when the file ends inside a chunk.
#include <cstdint>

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

    template <class Handler>
    Walk walk(long begin, long end, Handler&& handle) {
        for (long pos = begin; pos < end;) {
            uint8_t bytes[2];
            if (!seek(pos)) return Walk::Done;
            int got = readSome(bytes, 2);
            if (got == 0) return Walk::Done;
            if (got < 2) return Walk::Failed;
            uint16_t id = static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
            if (id == 0xFFFF) return Walk::Failed;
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
