// On the page the page notes flashes and clicks itself (web/page.js with ?probe).
#include "watch.h"

namespace avsync {

void watchOutput() {}
void startRecorder(const char*) {}
bool outputPulling() { return true; }
void stopAndReport() {}

}  // namespace avsync
