#pragma once
// One content three ways for the read benchmarks: a plain file in a temporary folder, and a
// packed and a stored member of an archive there, opened for the ZP calls.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "pack/archive.h"
#include "packer/archive_writer.h"
#include "packer/member_coder.h"

struct ReadFiles {
    std::filesystem::path folder;
    std::string plain;   // path of the plain file
    size_t size = 0;     // bytes of content
    PackArchive archive;

    // The members are named packedName and storedName; plainName is the file's name.
    ReadFiles(const std::string& tag, const std::vector<uint8_t>& content, const std::string& plainName,
              const std::string& packedName, const std::string& storedName)
        : folder(std::filesystem::temp_directory_path() / (tag + "_bench_" + std::to_string(getpid()))),
          size(content.size()) {
        std::filesystem::create_directories(folder);
        plain = (folder / plainName).string();
        write(plain, content);
        std::vector<uint8_t> packed = packContent(content);
        std::printf("%s: %zu bytes, packed to %zu\n", plainName.c_str(), content.size(), packed.size());
        std::string archivePath = (folder / "bench.dat").string();
        write(archivePath, layoutArchive({{packedName, 1, uint32_t(size), packed},
                                          {storedName, 0, uint32_t(size), content}}));
        archive.open(archivePath.c_str());
    }
    ~ReadFiles() { std::filesystem::remove_all(folder); }
    ReadFiles(const ReadFiles&) = delete;
    ReadFiles& operator=(const ReadFiles&) = delete;

private:
    static void write(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
};
