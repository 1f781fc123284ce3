#include "render/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include <unistd.h>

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

// Made once and never destroyed: its threads simply end with the process. Threads meet only on
// atomics (futex waits, no mutex): a helper woken for a round takes its jobs without queueing
// behind the others for a lock.
class WorkerPool {
public:
    WorkerPool() : owner_(getpid()) {
        if (!kThreads) return;
        const unsigned helpers = std::min(kMaxHelpers, std::max(1u, std::thread::hardware_concurrency()) - 1);
        for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { serve(); });
    }

    int threads() const { return int(threads_.size()) + 1; }

    void run(int count, const std::function<void(int)>& job) {
        // A forked child (a test's death check, say) has none of the parent's threads.
        if (threads_.empty() || count <= 1 || getpid() != owner_) {
            for (int i = 0; i < count; ++i) job(i);
            return;
        }
        // Read only by a thread holding one of this round's jobs, which the ticket's release hands on.
        job_ = &job;
        finished_.store(0, std::memory_order_relaxed);
        ticket_.store(uint64_t(count) << 32, std::memory_order_release);
        round_.fetch_add(1, std::memory_order_release);
        round_.notify_all();
        work();
        // Only jobs already taken are waited for: a helper the machine has not run yet finds the
        // round over when it wakes and takes nothing.
        for (int done = finished_.load(std::memory_order_acquire); done != count;
             done = finished_.load(std::memory_order_acquire)) {
            finished_.wait(done, std::memory_order_acquire);
        }
    }

private:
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

    void serve() {
        uint32_t seen = 0;
        for (;;) {
            round_.wait(seen, std::memory_order_acquire);
            seen = round_.load(std::memory_order_acquire);
            work();
        }
    }

    pid_t owner_;
    std::vector<std::thread> threads_;
    const std::function<void(int)>* job_ = nullptr;
    std::atomic<uint64_t> ticket_{0};  // jobs << 32 | next job
    std::atomic<int> finished_{0};
    std::atomic<uint32_t> round_{0};  // helpers sleep on it between rounds
};

WorkerPool& pool() {
    static WorkerPool& made = *new WorkerPool;
    return made;
}

}  // namespace

void runJobs(int count, const std::function<void(int job)>& job) { pool().run(count, job); }

int poolThreads() { return pool().threads(); }
