#include "shell/services/keyboard.h"

#include "platform/dos.h"
#include "shell/services/quit.h"

int keyWaiting() {
    pc::DosRegisters regs;
    regs.ah = 0x0B;
    pc::int21(regs);
    return regs.al;
}

int readKey() {
    pc::DosRegisters regs;
    regs.ah = 0x08;
    pc::int21(regs);
    return regs.al;
}

namespace {

// Escape quits here; true for Space.
bool endsScene(int key) {
    if (key == 27) quitDemo();
    return key == 32;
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
