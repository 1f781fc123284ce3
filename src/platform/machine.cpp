// Power-on of the whole machine, the host's hooks, and the present that ends every frame.
#include "platform/machine.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "platform/private/adapter.h"
#include "platform/private/clock_control.h"
#include "platform/private/machine_state.h"
#include "platform/stop_request.h"
#include "platform/video_card.h"

namespace pc {
namespace {

HostHooks gHooks;
std::string gAudioCapturePath;
int gAudioCaptureFile = -1;

}  // namespace

void resetMachine(const MachineConfig& config) {
    resetClock(config);
    clearMemory();
    resetAdapter(config.card ? *config.card : knownCards().front());
    resetDpmi(config);
    resetKeys();
}

const VideoCard& currentCard() { return *adapter().card; }

// The hooks are copied, so the caller's struct need not outlive the call.
void setHostHooks(const HostHooks& hooks) { gHooks = hooks; }
const HostHooks& hostHooks() { return gHooks; }

void setAudioCapturePath(const char* path, int fd) {
    gAudioCapturePath = path ? path : "";
    // Without a path the descriptor is dropped too, so a file is never reported without its name.
    gAudioCaptureFile = gAudioCapturePath.empty() ? -1 : fd;
}
// The pointer is into the stored string and holds only until the path is next set.
const char* audioCapturePath() { return gAudioCapturePath.empty() ? nullptr : gAudioCapturePath.c_str(); }
int audioCaptureFile() { return gAudioCaptureFile; }

void audioCaptureFailed(int error) {
    std::fprintf(stderr, "vantorin: could not write %s (%s)\n", gAudioCapturePath.c_str(), std::strerror(error));
    requestStop(1);
}

// The windows are flushed first so that the hook finds the finished frame in video RAM. In virtual
// time the clock moves only after the hook, so the frame is seen at the time it was presented; a
// present cost of 3 then adds 3 * kSamplesPerRefresh samples.
void framePresented() {
    flushWindows();
    if (!virtualTime()) paceWindowPresent();
    if (gHooks.presented) gHooks.presented();
    notePresent();
    if (virtualTime()) advanceClock(uint64_t(presentCost()) * kSamplesPerRefresh);
}

}  // namespace pc
