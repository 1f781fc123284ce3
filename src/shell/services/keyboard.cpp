/*
 * Polls DOS for keys and turns them into scene endings. Both pollers test for a waiting key before
 * each read, because the DOS read would otherwise block the frame.
 */
#include "shell/services/keyboard.h"

#include "platform/dos.h"
#include "shell/services/quit.h"

int keyWaiting() {
    pc::DosRegisters regs;
    regs.ah = pc::kDosInputStatus;
    pc::int21(regs);
    return regs.al;
}

int readKey() {
    pc::DosRegisters regs;
    regs.ah = pc::kDosReadKey;
    pc::int21(regs);
    return regs.al;
}

namespace {

constexpr int kSpaceKey = ' ';

// Escape quits here; true for Space.
bool endsScene(int key) {
    // quitDemo does not return, so Escape never reaches the Space test.
    if (key == pc::kEscapeKey) quitDemo();
    return key == kSpaceKey;
}

}  // namespace

bool sceneKeys() {
    while (keyWaiting())
        if (endsScene(readKey())) return true;
    return false;
}

bool drainSceneKeys() {
    bool end = false;
    while (keyWaiting()) end |= endsScene(readKey());
    return end;
}
