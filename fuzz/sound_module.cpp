// Arbitrary bytes as a music module through the sound kit: loaded, a little of it mixed in
// the kit's output format, played, stopped and freed.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "fuzz_file.h"
#include "platform/machine.h"
#include "sound/kit.h"
#include "sound/mixer.h"
#include "sound/module.h"

namespace {

void startKit() {
    pc::resetMachine(pc::MachineConfig{});
    sound::setDefaults();
    sound::config().device = sound::kNoSound;
    sound::config().mixRate = 8000;
    sound::init();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool started = (startKit(), true);
    (void)started;
    std::string path = writeFuzzFile(".s3m", data, size);
    sound::Module* module = nullptr;
    int error = sound::loadModule(path.c_str(), &module);
    std::remove(path.c_str());
    if (error != sound::kOk) return 0;
    const int mode = sound::k16Bit | sound::kStereo;
    sound::Mixer mixer(8000, mode);
    std::vector<uint8_t> out(160 * size_t(sound::outputFrameBytes(mode)));
    for (int i = 0; i < 8; i++) mixer.render(module->player, out.data(), 160);
    sound::playModule(module, 0);
    sound::stopModule(module);
    sound::freeModule(module);
    return 0;
}
