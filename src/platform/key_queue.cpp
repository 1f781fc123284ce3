// The BIOS keyboard buffer and the host's key script.
#include "platform/private/key_queue.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/machine.h"
#include "platform/private/machine_state.h"

namespace pc {
namespace {

constexpr size_t kBufferKeys = 15;  // what the BIOS ring buffer holds

struct ScriptedKey {
    uint64_t atSample;
    int key;
};

struct KeyState {
    std::deque<int> buffer;
    int pendingScan = -1;             // second byte of an extended key already half read
    std::vector<ScriptedKey> script;  // sorted by time, stable
    // Index of the first undelivered entry; delivered ones stay in the vector until resetKeys.
    size_t nextScripted = 0;
};

KeyState gKeys;

}  // namespace

void resetKeys() { gKeys = KeyState{}; }

void pushKey(int key) {
    if (gKeys.buffer.size() < kBufferKeys) gKeys.buffer.push_back(key);
}

// The search starts at the first undelivered key, so a key timed in the past still lands among
// those to come and goes out at the next delivery. Keys with equal times keep the order they were
// scheduled in.
void scheduleKey(uint64_t atSample, int key) {
    auto& script = gKeys.script;
    auto at = std::upper_bound(script.begin() + long(gKeys.nextScripted), script.end(), atSample,
                               [](uint64_t t, const ScriptedKey& k) { return t < k.atSample; });
    script.insert(at, ScriptedKey{atSample, key});
}

void deliverDueKeys(uint64_t now) {
    while (gKeys.nextScripted < gKeys.script.size() && gKeys.script[gKeys.nextScripted].atSample <= now) {
        pushKey(gKeys.script[gKeys.nextScripted].key);
        // Moves on even when pushKey found the buffer full, so that scripted key is lost rather
        // than retried.
        gKeys.nextScripted += 1;
    }
}

bool nextScriptedKey(uint64_t& atSample) {
    if (gKeys.nextScripted >= gKeys.script.size()) return false;
    atSample = gKeys.script[gKeys.nextScripted].atSample;
    return true;
}

bool keyBuffered() { return gKeys.pendingScan >= 0 || !gKeys.buffer.empty(); }

uint8_t readKeyByte() {
    // The held scan code goes out before any buffered key, so the two bytes of an extended key
    // stay together. For example, 0x148 reads as 0, then 0x48.
    if (gKeys.pendingScan >= 0) {
        uint8_t scan = uint8_t(gKeys.pendingScan);
        gKeys.pendingScan = -1;
        return scan;
    }
    int key = gKeys.buffer.front();
    gKeys.buffer.pop_front();
    if (key & kExtendedKey) {
        gKeys.pendingScan = key & 0xFF;
        return 0;
    }
    return uint8_t(key);
}

}  // namespace pc
