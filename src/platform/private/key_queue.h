#pragma once
// The BIOS keyboard buffer behind DOS functions 0Bh and 08h, plus the host's key script.
#include <cstdint>

namespace pc {

// Moves scripted keys due at `now` into the buffer.
void deliverDueKeys(uint64_t now);

// Time of the next scripted key; false when the script is used up.
bool nextScriptedKey(uint64_t& atSample);

bool keyBuffered();

// Next byte for DOS 08h: a character code, or 0 and then the scan code of an extended key.
// Only call when keyBuffered().
uint8_t readKeyByte();

}  // namespace pc
