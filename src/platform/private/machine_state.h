#pragma once
// Glue between the parts of the virtual PC: each part's reset and the host's hooks.
#include "platform/machine.h"

namespace pc {

void clearMemory();
void resetAdapter(const VideoCard& card);
void resetDpmi(const MachineConfig& config);
void resetKeys();
void resetClock(const MachineConfig& config);
uint32_t startTimeOfDay();

const HostHooks& hostHooks();

}  // namespace pc
