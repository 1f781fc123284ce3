// Fuzz target: the input is a packed member's data; read its tree and decode from it, twice
// from the start of the code stream, which must give the same bytes.
#include <cstdint>
#include <vector>

#include "pack/decoder.h"

namespace {

struct Source {
    const uint8_t* data;
    size_t size;
    size_t at;

    static int fetch(void* userData, uint32_t* value) {
        auto* source = static_cast<Source*>(userData);
        if (source->at >= source->size) return 0;
        *value = source->data[source->at++];
        return 1;
    }
};

std::vector<uint8_t> decodeSome(TreeDecoder& decoder, size_t count) {
    std::vector<uint8_t> out;
    uint32_t value;
    while (out.size() < count && decoder.decodeByte(&value)) {
        if (value > 255) __builtin_trap();
        out.push_back(uint8_t(value));
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Source source{data, size, 0};
    BitReader bits(8, Source::fetch, &source);
    TreeDecoder decoder(8, &bits);
    if (!decoder.readTree()) return 0;
    bits.reset();
    size_t codeStart = source.at;
    std::vector<uint8_t> first = decodeSome(decoder, 8 * size);
    bits.reset();
    source.at = codeStart;
    if (decodeSome(decoder, 8 * size) != first) __builtin_trap();
    return 0;
}
