// The DPMI host: DOS memory blocks carved from conventional memory, segment bases, and the
// real-mode interrupt call that reaches the video BIOS.
#include "platform/dpmi.h"

#include <vector>

#include "platform/memory.h"
#include "platform/private/adapter.h"
#include "platform/private/machine_state.h"
#include "platform/video_bios.h"

namespace pc {
namespace {

constexpr uint16_t kDataSelector = 0x0010;
constexpr uint16_t kFirstBlockSelector = 0x0100;
// DOS blocks come from 1000h:0 up to the VGA window; below lies the BIOS's own data.
constexpr uint32_t kFirstFreeSegment = 0x1000;
constexpr uint32_t kEndOfConventional = 0xA000;

struct DosBlock {
    uint16_t selector;
    uint32_t segment;
    uint32_t paragraphs;
};

struct DpmiState {
    std::vector<DosBlock> blocks;  // sorted by segment
    uint32_t dataBase = 0;
    bool segmentBaseFails = false;
};

DpmiState gDpmi;

// The lowest block selector not in use, so that selectors stay few and never wrap.
uint16_t unusedSelector() {
    uint16_t selector = kFirstBlockSelector;
    for (bool taken = true; taken; ) {
        taken = false;
        for (const DosBlock& block : gDpmi.blocks) {
            if (block.selector == selector) {
                selector = uint16_t(selector + 8);
                taken = true;
            }
        }
    }
    return selector;
}

}  // namespace

void resetDpmi(const MachineConfig& config) {
    gDpmi = DpmiState{};
    gDpmi.dataBase = config.dataSegmentBase;
    gDpmi.segmentBaseFails = config.segmentBaseFails;
}

uint16_t cpuFlags() { return 0x0202; }  // interrupts enabled, reserved bit 1

bool dpmiSimulateRealModeInterrupt(uint8_t interrupt, uint16_t stackWords, RealModeRegisters& regs) {
    (void)stackWords;  // the BIOS services reached here take nothing from the stack
    if (adapter().card->realModeCallFails) return false;
    // The interrupt returns with IRET, so the flags come back as passed except where the
    // service reports through them; the video BIOS does not.
    if (interrupt == kVideoBiosInterrupt) videoBios(regs);
    return true;
}

bool dpmiAllocateDosMemory(uint16_t paragraphs, uint16_t& segment, uint16_t& selector) {
    if (paragraphs == 0) return false;
    uint32_t candidate = kFirstFreeSegment;
    auto at = gDpmi.blocks.begin();
    for (; at != gDpmi.blocks.end(); ++at) {
        if (candidate + paragraphs <= at->segment) break;
        candidate = at->segment + at->paragraphs;
    }
    if (candidate + paragraphs > kEndOfConventional) return false;
    DosBlock block{unusedSelector(), candidate, paragraphs};
    gDpmi.blocks.insert(at, block);
    segment = uint16_t(block.segment);
    selector = block.selector;
    return true;
}

bool dpmiFreeDosMemory(uint16_t selector) {
    for (auto at = gDpmi.blocks.begin(); at != gDpmi.blocks.end(); ++at) {
        if (at->selector == selector) {
            gDpmi.blocks.erase(at);
            return true;
        }
    }
    return false;
}

bool dpmiGetSegmentBase(uint16_t selector, uint32_t& base) {
    if (gDpmi.segmentBaseFails) return false;
    if (selector == kDataSelector) {
        base = gDpmi.dataBase;
        return true;
    }
    for (const DosBlock& block : gDpmi.blocks) {
        if (block.selector == selector) {
            base = block.segment * 16;
            return true;
        }
    }
    return false;
}

uint16_t dataSelector() { return kDataSelector; }

uint8_t* flatPointer(uint32_t offset) { return physical(gDpmi.dataBase + offset); }

}  // namespace pc
