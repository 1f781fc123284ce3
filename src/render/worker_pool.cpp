#include "render/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "platform/thread_name.h"

namespace {

// Browsers without shared memory have no threads to give: there the caller runs every job.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// At most this many threads help the caller. Measured on 15 cores: 7 against 3 takes a city frame
// from about 31 to 23 times a clear and present, idle or beside an 8-job build; only where the
// machine is oversubscribed two to one do more helpers lose (a helper descheduled holding a band
// holds up the frame).
constexpr unsigned kMaxHelpers = 7;

// Paced, the helpers taking part are looked at every kPacedSpan (pacedHelpers below): a share over
// many rounds, not one round's length, so that a round stretched by a descheduled helper does not
// add one on its own.
constexpr double kPacedSpan = 0.5;

// A helper is added when the caller waits for rounds more than this share of its time, and one
// is dropped when the others would keep it under half of that; the rest of a refresh is ample for
// the caller's own work and the present. Beside other work (load 25-75 on 15 cores) a mark of
// 0.4 sometimes brought in two to seven helpers at 800x600 for no more presents (69-69.5 a
// second either way) and 1.4-4.5 points of a core more for the process.
constexpr double kPacedBusiest = 0.6;

// Made once and never destroyed: its threads simply end with the process. Threads meet only on
// atomics (futex waits, no mutex): a helper woken for a round takes its jobs without queueing
// behind the others for a lock.
class WorkerPool {
public:
    WorkerPool() : owner_(getpid()) {
        if (!kThreads) return;
        const unsigned helpers = std::min(kMaxHelpers, std::max(1u, std::thread::hardware_concurrency()) - 1);
        active_.store(helpers);
        for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this, i] { serve(i); });
    }

    bool paced() const { return paced_; }

    int threads() const { return threads_.empty() ? 1 : paced_ ? int(pacedHelpers_) : int(threads_.size()) + 1; }

    void setPaced(bool paced) {
        if (paced == paced_ || threads_.empty()) return;
        paced_ = paced;
        spanStart_ = Clock::now();
        busy_ = 0;
        setActive(paced ? pacedHelpers_ : unsigned(threads_.size()));
    }

    void run(int count, const std::function<void(int)>& job) {
        // A forked child (a test's death check, say) has none of the parent's threads. A lone job
        // is the caller's own, unless paced: then the caller fills nothing.
        const bool alone = count <= 0 || (count == 1 && !paced_);
        if (threads_.empty() || alone || getpid() != owner_) {
            for (int i = 0; i < count; ++i) job(i);
            return;
        }
        const Clock::time_point start = paced_ ? Clock::now() : Clock::time_point{};
        // Read only by a thread holding one of this round's jobs, which the ticket's release hands on.
        job_ = &job;
        finished_.store(0, std::memory_order_relaxed);
        ticket_.store(uint64_t(count) << 32, std::memory_order_release);
        round_.fetch_add(1, std::memory_order_release);
        round_.notify_all();
        if (!paced_) work();
        // Only jobs already taken are waited for: a helper the machine has not run yet finds the
        // round over when it wakes and takes nothing.
        for (int done = finished_.load(std::memory_order_acquire); done != count;
             done = finished_.load(std::memory_order_acquire)) {
            finished_.wait(done, std::memory_order_acquire);
        }
        if (paced_) pace(start, Clock::now());
    }

private:
    using Clock = std::chrono::steady_clock;

    void pace(Clock::time_point start, Clock::time_point end) {
        busy_ += std::chrono::duration<double>(end - start).count();
        const double span = std::chrono::duration<double>(end - spanStart_).count();
        if (span < kPacedSpan) return;
        pacedHelpers_ = pacedHelpers(pacedHelpers_, busy_ / span, unsigned(threads_.size()));
        setActive(pacedHelpers_);
        spanStart_ = end;
        busy_ = 0;
    }

    void setActive(unsigned helpers) {
        if (active_.load(std::memory_order_relaxed) == helpers) return;
        active_.store(helpers, std::memory_order_release);
        active_.notify_all();
    }

    // Takes the current round's jobs one at a time until none is left. The exchange succeeds only
    // on the ticket as it is now, so a job is taken in its own round, whose job_ cannot change
    // before the job is finished.
    void work() {
        uint64_t ticket = ticket_.load(std::memory_order_acquire);
        for (;;) {
            const int count = int(ticket >> 32), next = int(ticket & 0xFFFFFFFFu);
            if (next >= count) return;
            if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acquire)) continue;
            (*job_)(next);
            if (finished_.fetch_add(1, std::memory_order_release) + 1 == count) finished_.notify_one();
            ticket = ticket_.load(std::memory_order_acquire);
        }
    }

    // Helper `index` takes part while fewer than active_ come before it; the others sleep on
    // active_ itself, so a round wakes only those that take part.
    void serve(unsigned index) {
        pc::nameThisThread(("pool " + std::to_string(index + 1)).c_str());
        uint32_t seen = 0;
        for (;;) {
            const unsigned active = active_.load(std::memory_order_acquire);
            if (index >= active) {
                active_.wait(active, std::memory_order_acquire);
                continue;
            }
            round_.wait(seen, std::memory_order_acquire);
            seen = round_.load(std::memory_order_acquire);
            if (index < active_.load(std::memory_order_acquire)) work();
        }
    }

    pid_t owner_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    std::atomic<uint64_t> ticket_{0};  // jobs << 32 | next job
    std::atomic<int> finished_{0};
    std::atomic<uint32_t> round_{0};  // helpers sleep on it between rounds
    std::atomic<unsigned> active_{0};  // helpers taking part in rounds
    // The caller's own.
    bool paced_ = false;
    unsigned pacedHelpers_ = 1;
    Clock::time_point spanStart_{};  // of the span since pacedHelpers_ was last looked at
    double busy_ = 0;                // seconds of it spent in rounds
};

WorkerPool& pool() {
    static WorkerPool& made = *new WorkerPool;
    return made;
}

}  // namespace

void runJobs(int count, const std::function<void(int job)>& job) { pool().run(count, job); }

unsigned pacedHelpers(unsigned helpers, double share, unsigned available) {
    if (share > kPacedBusiest && helpers < available) return helpers + 1;
    if (helpers > 1 && share * helpers / (helpers - 1) < kPacedBusiest / 2) return helpers - 1;
    return helpers;
}

int poolThreads() { return pool().threads(); }

void setPoolPaced(bool paced) { pool().setPaced(paced); }

bool poolPaced() { return pool().paced(); }
