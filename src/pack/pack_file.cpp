// The ZP calls: members of the open archives through a 16 KB window, everything else through
// stdio.
#include "pack/pack_file.h"

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cstring>

#include "pack/private/handle.h"
#include "platform/clock.h"

namespace {

PackFile standardInput, standardOutput, standardError;

constexpr char wrongCharacter[] = "Warning: ZPungetc() got wrong character\n";

int fetchArchiveByte(void* userData, uint32_t* value) {
    int c = std::fgetc(static_cast<FILE*>(userData));
    if (c == EOF) return 0;
    *value = uint32_t(c);
    return 1;
}

int memberSize(const PackFile* file) { return int(file->entry->size); }

bool inWindow(const PackFile* file, int p) {
    return p >= file->bufferStart && p < file->bufferStart + file->bufferCount;
}

// Makes the window start at member position p, keeping the bytes from p on that it holds
// already. All members of an archive share its stream, so every fill positions it first.
void fillBuffer(PackFile* file, int p) {
    pc::yieldPoint();  // loads are long runs of these
    int oldEnd = file->bufferStart + file->bufferCount;
    int kept = 0;
    int next = p;
    if (inWindow(file, p)) {
        kept = oldEnd - p;
        std::memmove(file->buffer.get(), file->buffer.get() + (p - file->bufferStart), size_t(kept));
        next = oldEnd;
    }
    file->bufferStart = p;
    FILE* archive = file->entry->archive->file;
    uint8_t* out = file->buffer.get() + kept;
    int wanted = std::min(PackFile::windowSize - kept, memberSize(file) - next);
    if (!file->entry->packed) {
        size_t got = 0;
        if (std::fseek(archive, file->dataStart + next, SEEK_SET) == 0) got = std::fread(out, 1, size_t(wanted), archive);
        // An archive cut short after it was opened reads as zeros.
        std::memset(out + got, 0, size_t(wanted) - got);
    } else {
        uint32_t value;
        if (next == oldEnd) {
            std::fseek(archive, file->resumeOffset, SEEK_SET);
        } else {
            file->bits->reset();
            std::fseek(archive, file->dataStart, SEEK_SET);
            for (int i = 0; i < next; ++i) {
                if (i % PackFile::windowSize == 0) pc::yieldPoint();
                file->decoder->decodeByte(&value);
            }
        }
        // A code stream that ends early leaves zeros.
        for (int i = 0; i < wanted; ++i) {
            file->decoder->decodeByte(&value);
            out[i] = uint8_t(value);
        }
        file->resumeOffset = std::ftell(archive);
    }
    file->bufferCount = kept + wanted;
}

uint8_t byteAt(const PackFile* file, int p) { return file->buffer[size_t(p - file->bufferStart)]; }

int memberGetc(PackFile* file) {
    if (file->position >= memberSize(file)) return -1;
    if (!inWindow(file, file->position) || file->position == file->bufferStart + file->bufferCount - 1)
        fillBuffer(file, file->position);
    int c = byteAt(file, file->position++);
    if (file->text && c == '\r' && file->position < memberSize(file) && byteAt(file, file->position) == '\n') {
        ++file->position;
        c = '\n';
    }
    return c;
}

// Giving back ch after reading up to position p in text mode: the file holds `last` at p - 1
// and `before` at p - 2. Warns when ch is not `last`; the new position steps back over a CR LF
// read as one LF.
int textStepBack(int ch, int before, int last, int p) {
    if (ch != last) std::fputs(wrongCharacter, stderr);
    return last == '\n' && before == '\r' ? p - 2 : p - 1;
}

// Steps back instead of storing ch, and checks that the member holds ch there.
int memberUngetc(int ch, PackFile* file) {
    if (file->position == 0 || ch == -1) return -1;
    int p = file->position;
    if (file->text && p >= 2) {
        if (!inWindow(file, p - 2) || !inWindow(file, p - 1)) fillBuffer(file, p - 2);
        int last = byteAt(file, p - 1);
        file->position = textStepBack(ch, byteAt(file, p - 2), last, p);
        return last;
    }
    --file->position;
    if (!inWindow(file, file->position)) fillBuffer(file, file->position);
    int c = byteAt(file, file->position);
    if (ch != c) std::fputs(wrongCharacter, stderr);
    return c;
}

// Plain files opened without "b" read CR LF as one LF like members (the host's stdio keeps
// both bytes); positions stay byte offsets in the file.
int plainGetc(PackFile* file, FILE* stream) {
    int c = std::fgetc(stream);
    if (file->text && c == '\r') {
        int next = std::fgetc(stream);
        if (next == '\n') return '\n';
        if (next != EOF) std::ungetc(next, stream);
    }
    return c;
}

// In text mode a plain file steps back and checks as a member does; in binary mode stdio's
// push-back.
int plainUngetc(int ch, PackFile* file, FILE* stream) {
    if (!file->text) return std::ungetc(ch, stream);
    long p = std::ftell(stream);
    if (p <= 0 || ch == EOF || p > INT_MAX) return EOF;
    int before = -1;
    if (std::fseek(stream, p >= 2 ? p - 2 : 0, SEEK_SET) != 0) return EOF;
    if (p >= 2) before = std::fgetc(stream);
    int last = std::fgetc(stream);
    std::fseek(stream, textStepBack(ch, before, last, int(p)), SEEK_SET);
    return last;
}

void copyOut(PackFile* file, uint8_t* destination, size_t n) {
    while (n > 0) {
        if (!inWindow(file, file->position)) fillBuffer(file, file->position);
        size_t available = size_t(file->bufferStart + file->bufferCount - file->position);
        size_t take = std::min(available, n);
        std::memcpy(destination, file->buffer.get() + (file->position - file->bufferStart), take);
        destination += take;
        file->position += int(take);
        n -= take;
    }
}

// Only whole items are read; they are copied in one go.
size_t memberRead(void* destination, size_t size, size_t count, PackFile* file) {
    if (size == 0) return 0;
    size_t items = std::min(count, size_t(memberSize(file) - file->position) / size);
    copyOut(file, static_cast<uint8_t*>(destination), items * size);
    return items;
}

int memberSeek(PackFile* file, long offset, int origin) {
    long base;
    switch (origin) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->position; break;
    case SEEK_END: base = memberSize(file); break;
    default: return -1;
    }
    if (offset > memberSize(file) - base) {
        file->position = memberSize(file);
        return 1;
    }
    if (offset < -base) {
        file->position = 0;
        return 1;
    }
    file->position = int(base + offset);
    return 0;
}

}  // namespace

PackFile* const ZPstdin = &standardInput;
PackFile* const ZPstdout = &standardOutput;
PackFile* const ZPstderr = &standardError;

FILE* plainStream(PackFile* file) {
    if (file == ZPstdin) return stdin;
    if (file == ZPstdout) return stdout;
    if (file == ZPstderr) return stderr;
    return file->stream;
}

PackFile* openMember(PackEntry* entry, const char* mode) {
    FILE* archive = entry->archive->file;
    if (!archive || !entry->archive->holds(*entry)) return nullptr;
    auto file = std::make_unique<PackFile>();
    file->entry = entry;
    file->buffer = std::make_unique<uint8_t[]>(PackFile::windowSize);
    file->text = std::strchr(mode, 'b') ? 0 : 1;
    if (entry->packed) {
        file->bits = std::make_unique<BitReader>(8, fetchArchiveByte, archive);
        file->decoder = std::make_unique<TreeDecoder>(8, file->bits.get());
        if (std::fseek(archive, long(entry->offset), SEEK_SET) != 0 || !file->decoder->readTree()) return nullptr;
        // The tree's last byte holds only padding after its last bit.
        file->bits->reset();
        file->dataStart = file->resumeOffset = std::ftell(archive);
    } else {
        file->dataStart = long(entry->offset);
    }
    return file.release();
}

PackFile* ZPfopen(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    if (std::strchr(mode, 'r') && !std::strchr(mode, '+')) {
        if (PackEntry* entry = PackArchive::findEntry(name)) return openMember(entry, mode);
    }
    FILE* stream = std::fopen(name, mode);
    if (!stream) return nullptr;
    auto* file = new PackFile;
    file->stream = stream;
    file->text = std::strchr(mode, 'b') ? 0 : 1;
    return file;
}

int ZPfclose(PackFile* file) {
    if (!file) return EOF;
    if (file == ZPstdin || file == ZPstdout || file == ZPstderr) return std::fclose(plainStream(file));
    int result = file->stream ? std::fclose(file->stream) : 0;
    delete file;
    return result;
}

size_t ZPfread(void* destination, size_t size, size_t count, PackFile* file) {
    if (!file) return 0;
    if (FILE* stream = plainStream(file)) return std::fread(destination, size, count, stream);
    return memberRead(destination, size, count, file);
}

int ZPgetc(PackFile* file) {
    if (!file) return EOF;
    if (FILE* stream = plainStream(file)) return plainGetc(file, stream);
    return memberGetc(file);
}

int ZPungetc(int ch, PackFile* file) {
    if (!file) return EOF;
    if (FILE* stream = plainStream(file)) return plainUngetc(ch, file, stream);
    return memberUngetc(ch, file);
}

char* ZPfgets(char* buffer, int n, PackFile* file) {
    if (!file || n <= 0) return nullptr;
    FILE* stream = plainStream(file);
    if (stream && !file->text) return std::fgets(buffer, n, stream);
    int i = 0;
    bool ended = false;
    while (i < n - 1) {
        int c = ZPgetc(file);
        if (c == -1) {
            ended = true;
            break;
        }
        buffer[i++] = char(c);
        if (c == '\n') break;
    }
    buffer[i] = 0;
    // A member's last line without LF stays in the buffer but reads as the end of the file; a
    // plain file ends as with stdio, only when nothing was read.
    return ended && (!stream || i == 0) ? nullptr : buffer;
}

int ZPfprintf(PackFile* file, const char* format, ...) {
    if (!file) return -1;
    FILE* stream = plainStream(file);
    if (!stream) return -1;  // members are read-only
    va_list values;
    va_start(values, format);
    int written = std::vfprintf(stream, format, values);
    va_end(values);
    return written;
}

int ZPfeof(PackFile* file) {
    if (!file) return 1;
    if (FILE* stream = plainStream(file)) return std::feof(stream);
    return file->position >= memberSize(file);
}

int ZPfseek(PackFile* file, long offset, int origin) {
    if (!file) return -1;
    if (FILE* stream = plainStream(file)) return std::fseek(stream, offset, origin);
    return memberSeek(file, offset, origin);
}

long ZPftell(PackFile* file) {
    if (!file) return -1;
    if (FILE* stream = plainStream(file)) return std::ftell(stream);
    return file->position;
}
