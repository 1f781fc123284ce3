#pragma once
// Opening a data file by name. fopen of a FIFO waits for a writer, for ever when none comes;
// this open never waits, and says what the name is, so the caller can refuse what it cannot read.
#include <sys/stat.h>

#include <cstdio>

namespace pc {

// A stream reading path and the file's status in `status`; null (errno set) when it cannot be
// opened.
std::FILE* openForReading(const char* path, struct stat& status);

}  // namespace pc
