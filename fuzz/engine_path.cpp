// Arbitrary text as a .pth file: load, then evaluate across and beyond its time range.
#include <cstdint>
#include <cstdio>

#include "engine/path.h"
#include "fuzz_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string path = writeFuzzFile(".pth", data, size);
    Path p;
    p.load(path.c_str());
    std::remove(path.c_str());
    if (p.count == 0) return 0;
    Matrix m;
    identity(m);
    float start = p.startTime(), end = p.endTime();
    for (int i = -2; i <= 34; ++i) p.evaluate(start + (end - start) * static_cast<float>(i) / 32.0f, m);
    return 0;
}
