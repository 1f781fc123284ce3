#pragma once
// The engine's loaders read named files through the file layer; each fuzz input is written to a
// file of this process first.
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

inline std::string writeFuzzFile(const char* suffix, const uint8_t* data, size_t size) {
    std::string path = "/tmp/engine-fuzz-" + std::to_string(getpid()) + suffix;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}
