// Arbitrary bytes as "info.bin": the return to text mode puts it on the text screen, which the
// host then shows as terminal text and as the web page's HTML.
#include <cstdint>
#include <cstdio>

#include "fuzz_file.h"
#include "host/text_screen.h"
#include "platform/machine.h"
#include "platform/memory.h"
#include "video/display.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    enterFuzzFolder();
    if (FILE* f = std::fopen("info.bin", "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    pc::resetMachine(pc::MachineConfig{});
    closeDisplay();
    const uint8_t* cells = pc::physical(0xB8000);
    for (int row : {0, 22, 24}) pc::textScreenAnsi(cells, row, row * 3);
    pc::textScreenHtml(cells);
    return 0;
}
