#pragma once
// The loaders read named files through the file layer; each fuzz input is written to a file of
// this process first. Loaders with a fixed file name read it from a folder of this process.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

inline std::string writeFuzzFile(const char* suffix, const uint8_t* data, size_t size) {
    std::string path = "/tmp/engine-fuzz-" + std::to_string(getpid()) + suffix;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    return path;
}

// Makes a folder of this process the working folder, once, so fixed names land there; it goes
// at exit.
inline void enterFuzzFolder() {
    static const std::filesystem::path folder = "/tmp/fuzz-folder-" + std::to_string(getpid());
    static const bool entered = [] {
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
        return true;
    }();
    (void)entered;
}
