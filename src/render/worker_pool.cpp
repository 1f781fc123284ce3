#include "render/worker_pool.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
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

// Made once and never destroyed: its threads simply end with the process.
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
        uint64_t round;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            round = ++round_;
            job_ = &job;
            count_ = count;
            finished_.store(0);
            ticket_.store(round << 32);
        }
        wake_.notify_all();
        work(round, &job, count);
        // Only jobs already taken are waited for: a helper the machine has not run yet finds the
        // round over when it wakes and takes nothing.
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return finished_.load() == count; });
    }

private:
    // Takes the round's jobs one at a time until none is left. A ticket holds the round and the
    // next job, so a helper still holding an earlier round's job takes nothing of a later one.
    void work(uint64_t round, const std::function<void(int)>* job, int count) {
        for (;;) {
            uint64_t ticket = ticket_.load();
            do {
                if (ticket >> 32 != round || int(ticket & 0xFFFFFFFFu) >= count) return;
            } while (!ticket_.compare_exchange_weak(ticket, ticket + 1));
            (*job)(int(ticket & 0xFFFFFFFFu));
            if (finished_.fetch_add(1) + 1 == count) {
                std::lock_guard<std::mutex> lock(mutex_);
                done_.notify_one();
            }
        }
    }

    void serve() {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return round_ != seen; });
            seen = round_;
            const std::function<void(int)>* job = job_;
            const int count = count_;
            lock.unlock();
            work(seen, job, count);
            lock.lock();
        }
    }

    pid_t owner_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    // The current round's, set under the mutex.
    const std::function<void(int)>* job_ = nullptr;
    int count_ = 0;
    uint64_t round_ = 0;
    std::atomic<uint64_t> ticket_{0};  // round << 32 | next job
    std::atomic<int> finished_{0};
};

WorkerPool& pool() {
    static WorkerPool& made = *new WorkerPool;
    return made;
}

}  // namespace

void runJobs(int count, const std::function<void(int job)>& job) { pool().run(count, job); }

int poolThreads() { return pool().threads(); }
