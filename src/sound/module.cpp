#include "sound/module.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "platform/open_for_reading.h"

namespace sound {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Far above any S3M: the format's own tracker saved at most 99 samples and 100 patterns of
// 64 KB each.
constexpr size_t kMaxModuleBytes = size_t(16) << 20;

// Only a regular file is read (a device or a pipe may never end), and only up to the limit.
int readWholeFile(const char* fileName, std::vector<char>& bytes) {
    struct stat st;
    std::unique_ptr<std::FILE, FileCloser> file(pc::openForReading(fileName, st));
    if (!file || !S_ISREG(st.st_mode)) return kFileOpenFailed;
    char chunk[16384];
    for (;;) {
        size_t got = std::fread(chunk, 1, sizeof chunk, file.get());
        if (bytes.size() + got > kMaxModuleBytes) return kBadModule;
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    return std::ferror(file.get()) ? kFileReadFailed : kOk;
}

bool isS3M(openmpt_module* player) {
    const char* type = openmpt_module_get_metadata(player, "type");
    bool s3m = type && std::strcmp(type, "s3m") == 0;
    openmpt_free_string(type);
    return s3m;
}

}  // namespace

int openModuleFile(const char* fileName, Module** module) {
    std::vector<char> bytes;
    try {
        if (int error = readWholeFile(fileName, bytes)) return error;
    } catch (const std::bad_alloc&) {
        return kOutOfMemory;
    }
    int error = OPENMPT_ERROR_OK;
    openmpt_module* player = openmpt_module_create_from_memory2(
        bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr, openmpt_error_func_ignore,
        nullptr, &error, nullptr, nullptr);
    if (!player) return error == OPENMPT_ERROR_OUT_OF_MEMORY ? kOutOfMemory : kBadModule;
    if (!isS3M(player)) {
        openmpt_module_destroy(player);
        return kNotS3M;
    }
    openmpt_module_set_repeat_count(player, -1);
    // libopenmpt's dither is random noise: without it two runs mix the same samples.
    openmpt_module_ctl_set_integer(player, "dither", 0);
    // Linear interpolation, as mixers of the time did; it also halves the cost of the default
    // eight-tap filter.
    openmpt_module_set_render_param(player, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH, 2);
    *module = new Module{player};
    return kOk;
}

void destroyModule(Module* module) {
    openmpt_module_destroy(module->player);
    delete module;
}

}  // namespace sound
