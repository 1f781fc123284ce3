#include "platform/stop_request.h"

#include <atomic>
#include <cstdlib>

namespace pc {
namespace {

std::atomic<int> gRequested{0};
static_assert(std::atomic<int>::is_always_lock_free, "a signal handler stores it");
std::atomic<bool> gExiting{false};
std::atomic<bool> gArmed{false};

}  // namespace

void armStopRequests() { gArmed.store(true); }

bool requestStop(int exitCode) {
    if (!gArmed.load()) return false;
    int none = 0;
    gRequested.compare_exchange_strong(none, exitCode);
    return true;
}

int requestedStop() { return gRequested.load(); }

void stopIfRequested() {
    int code = gRequested.load(std::memory_order_relaxed);
    // The exit handlers may poll again; they are already on their way out.
    if (code == 0 || gExiting.exchange(true)) return;
    std::exit(code);
}

}  // namespace pc
