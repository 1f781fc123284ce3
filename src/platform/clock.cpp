// The machine's one clock, in samples at 44100 Hz. Virtual time moves only through polls,
// presents and waits, and runs the refresh callbacks itself when it crosses a refresh; real
// time follows the host's steady clock with a timer thread for the refresh handler.
#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/private/clock_control.h"
#include "platform/private/key_queue.h"
#include "platform/private/machine_state.h"
#include "platform/stop_request.h"
#include "platform/thread_name.h"

namespace pc {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Each poll costs one sample (about 23 us, the price of a DOS call through a DOS extender): a
// busy wait of three seconds on the DOS clock ends after some 130000 polls, while a frame that
// polls a few times stays well inside its refresh.
constexpr uint64_t kPollQuantum = 1;

// Real time: polls closer together than kTightGap form a streak; once a streak has lasted
// kBusyAfter it is a busy loop, and each further poll sleeps kBusySleep. A frame that reads
// the counter a lot but presents soon never sleeps; the sleep is far below a refresh, so the
// waits end on time.
constexpr auto kTightGap = std::chrono::microseconds(200);
constexpr auto kBusyAfter = std::chrono::milliseconds(2);
constexpr auto kBusySleep = std::chrono::microseconds(500);

// Well inside the shortest audio queue a host keeps, and a yield costs about 0.1 ms.
constexpr auto kYieldEvery = std::chrono::milliseconds(4);

struct ClockState {
    bool virtualTime = true;
    bool refreshThread = true;
    bool mainFlowTimer = false;  // real time without a thread: the refresh timer is started
    uint64_t nextRefresh = 0;    // and this is the next refresh the main flow runs
    uint64_t virtualNow = 0;
    int presentCost = 1;
    uint32_t startTimeOfDay = 0;
    bool inRefresh = false;  // refresh callbacks that poll must not move time again
    RefreshListener audio = nullptr;
    uint64_t audioStart = UINT64_MAX;
    uint64_t lastPresentRefresh = UINT64_MAX;
    SteadyClock::time_point start = SteadyClock::now();
    SteadyClock::time_point lastPoll;
    SteadyClock::time_point streakStart;
    SteadyClock::time_point lastYield;
    std::thread::id mainThread = std::this_thread::get_id();
};

ClockState gClock;
std::atomic<RefreshHandler> gHandler{nullptr};
std::atomic<bool> gTimerRunning{false};
std::thread gTimer;

SteadyClock::time_point hostTimeOf(uint64_t sample) {
    // Exact in integers: sample * 1e9 / 44100 ns.
    return gClock.start + std::chrono::nanoseconds(sample * 1000000000ull / kSampleRate);
}

void runRefresh(uint64_t index) {
    gClock.inRefresh = true;
    if (gClock.audio) {
        if (gClock.audioStart == UINT64_MAX) gClock.audioStart = index;
        gClock.audio(index);
    }
    if (RefreshHandler handler = gHandler.load()) handler();
    if (hostHooks().refreshed) hostHooks().refreshed(index);
    gClock.inRefresh = false;
}

void advanceTo(uint64_t target) {
    for (;;) {
        uint64_t next = (gClock.virtualNow / kSamplesPerRefresh + 1) * kSamplesPerRefresh;
        if (next > target) break;
        gClock.virtualNow = next;
        runRefresh(next / kSamplesPerRefresh);
    }
    if (target > gClock.virtualNow) gClock.virtualNow = target;
    deliverDueKeys(gClock.virtualNow);
}

// The timer thread: one handler call per refresh on the refresh grid of the clock. After a
// stall it catches up, so the frame counter keeps counting refreshes of real time.
void timerLoop() {
    nameThisThread("refresh");
    uint64_t index = now() / kSamplesPerRefresh + 1;
    while (gTimerRunning.load()) {
        std::this_thread::sleep_until(hostTimeOf(index * kSamplesPerRefresh));
        if (!gTimerRunning.load()) break;
        if (RefreshHandler handler = gHandler.load()) handler();
        index += 1;
    }
}

// Without a timer thread the main flow runs the refreshes that came due, all of them after a
// stall, as the thread catches up.
void runDueRefreshes() {
    if (!gClock.mainFlowTimer || gClock.inRefresh) return;
    gClock.inRefresh = true;
    for (uint64_t due = now() / kSamplesPerRefresh; gClock.nextRefresh <= due; ++gClock.nextRefresh) {
        if (RefreshHandler handler = gHandler.load()) handler();
    }
    gClock.inRefresh = false;
}

// A wait of the main flow in real time; a host with its own way of passing time (one that must
// hand control back to its event loop) gets the wait.
void sleepUntil(SteadyClock::time_point t) {
    void (*hostSleep)(uint32_t) = hostHooks().sleep;
    if (!hostSleep || !onMainThread()) {
        std::this_thread::sleep_until(t);
        return;
    }
    // A host's timer may wake a little early: the wait lasts until `t` all the same.
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::microseconds>(t - SteadyClock::now()).count();
        if (left <= 0) return;
        hostSleep(uint32_t(left));
    }
}

void joinTimer() {
    gTimerRunning.store(false);
    if (gTimer.joinable() && gTimer.get_id() != std::this_thread::get_id()) gTimer.join();
}

void realTimePoll() {
    if (!onMainThread()) return;
    stopIfRequested();
    deliverDueKeys(now());
    if (hostHooks().pollEvents) hostHooks().pollEvents();
    SteadyClock::time_point t = SteadyClock::now();
    if (t - gClock.lastPoll >= kTightGap) gClock.streakStart = t;
    if (t - gClock.streakStart >= kBusyAfter) sleepUntil(t + kBusySleep);
    gClock.lastPoll = SteadyClock::now();  // the sleep does not break the streak
    runDueRefreshes();
}

}  // namespace

void resetClock(const MachineConfig& config) {
    stopRefreshTimer();
    joinTimer();
    gClock = ClockState{};
    gClock.virtualTime = config.virtualTime;
    gClock.refreshThread = config.refreshThread;
    gClock.presentCost = config.presentCost;
    gClock.startTimeOfDay = config.startTimeOfDay % kHundredthsPerDay;
}

uint32_t startTimeOfDay() { return gClock.startTimeOfDay; }

bool virtualTime() { return gClock.virtualTime; }

uint64_t now() {
    if (gClock.virtualTime) return gClock.virtualNow;
    auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - gClock.start);
    return uint64_t(elapsed.count()) * kSampleRate / 1000000000ull;
}

void poll() {
    if (!gClock.virtualTime) {
        realTimePoll();
    } else if (!gClock.inRefresh) {
        stopIfRequested();
        advanceTo(gClock.virtualNow + kPollQuantum);
    }
}

void startRefreshTimer(RefreshHandler handler) {
    armStopRequests();
    gHandler.store(handler);
    if (gClock.virtualTime) return;
    if (!gClock.refreshThread) {
        if (!gClock.mainFlowTimer) gClock.nextRefresh = now() / kSamplesPerRefresh + 1;
        gClock.mainFlowTimer = true;
        return;
    }
    if (gTimerRunning.load()) return;
    if (gTimer.joinable()) gTimer.join();
    gTimerRunning.store(true);
    gTimer = std::thread(timerLoop);
}

void stopRefreshTimer() {
    gHandler.store(nullptr);
    if (!gClock.refreshThread) gClock.mainFlowTimer = false;
    joinTimer();
}

void yieldPoint() {
    if (gClock.virtualTime || gClock.refreshThread || !onMainThread()) return;
    runDueRefreshes();
    void (*hostSleep)(uint32_t) = hostHooks().sleep;
    if (!hostSleep || SteadyClock::now() - gClock.lastYield < kYieldEvery) return;
    hostSleep(0);
    gClock.lastYield = SteadyClock::now();
}

void setAudioClock(RefreshListener listener) { gClock.audio = listener; }

uint64_t audioStartRefresh() { return gClock.audioStart; }

void waitUntil(uint64_t sample) {
    if (!gClock.virtualTime) {
        sleepUntil(hostTimeOf(sample));
        runDueRefreshes();
    } else if (!gClock.inRefresh) {
        stopIfRequested();
        advanceTo(sample);
    }
}

void advanceClock(uint64_t samples) { waitUntil(gClock.virtualNow + samples); }

int presentCost() { return gClock.presentCost; }

void paceWindowPresent() {
    uint64_t refresh = now() / kSamplesPerRefresh;
    if (refresh == gClock.lastPresentRefresh) waitUntil((refresh + 1) * kSamplesPerRefresh);
    gClock.lastPresentRefresh = now() / kSamplesPerRefresh;
}

void notePresent() { gClock.streakStart = SteadyClock::now(); }

bool onMainThread() { return std::this_thread::get_id() == gClock.mainThread; }

}  // namespace pc
