/*
 * Reads keys through DOS interrupt 21h and sums up those waiting as one answer per frame.
 */
#include "shell/keyboard.h"

#include "platform/dos.h"
#include "shell/quit.h"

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

bool sceneKeys() {
    bool end = false;
    // readKey waits when there is no key, so keyWaiting is asked before each read.
    while (keyWaiting()) {
        int key = readKey();
        if (key == 27) quitDemo();
        if (key == 32) end = true;
    }
    return end;
}
