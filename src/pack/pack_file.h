#pragma once
// The file access layer: stdio-shaped calls that read a name from the open archives first
// (unpacking on the fly) and from disk otherwise. The three standard streams are passed as
// ZPstdin, ZPstdout and ZPstderr wherever a handle is expected.
#include <cstddef>

struct PackFile;
struct PackEntry;

extern PackFile* const ZPstdin;
extern PackFile* const ZPstdout;
extern PackFile* const ZPstderr;

PackFile* ZPfopen(const char* name, const char* mode);
int ZPfclose(PackFile* file);
size_t ZPfread(void* destination, size_t size, size_t count, PackFile* file);
int ZPgetc(PackFile* file);
int ZPungetc(int ch, PackFile* file);
char* ZPfgets(char* buffer, int n, PackFile* file);
int ZPfscanf(PackFile* file, const char* format, ...);
int ZPfprintf(PackFile* file, const char* format, ...) __attribute__((format(printf, 2, 3)));
int ZPfeof(PackFile* file);
int ZPfseek(PackFile* file, long offset, int origin);
long ZPftell(PackFile* file);

// Opens one directory entry as a member handle ("b" in the mode = binary), whatever its name;
// null when its archive is closed, its data runs past the archive's end or its code tree is
// damaged. ZPfopen uses it for names found in the archives; the archive tool uses it to extract
// every entry.
PackFile* openMember(PackEntry* entry, const char* mode);
