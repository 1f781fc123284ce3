#include "render/row_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Browsers without shared memory have no threads to give: there the caller fills every band.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

// At most this many threads help the caller; the machine may be busy with other work.
constexpr unsigned kMaxHelpers = 3;

// Made once and never destroyed: its threads simply end with the process.
class BandPool {
public:
    BandPool() : owner_(getpid()) {
        if (!kThreads) return;
        const unsigned helpers = std::min(kMaxHelpers, std::max(1u, std::thread::hardware_concurrency()) - 1);
        for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { serve(); });
    }

    void run(int bands, const std::function<void(int)>& job) {
        // A forked child (a test's death check, say) has none of the parent's threads.
        if (threads_.empty() || bands <= 1 || getpid() != owner_) {
            for (int b = 0; b < bands; ++b) job(b);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = &job;
            bands_ = bands;
            next_.store(0);
            busy_ = int(threads_.size());
            ++round_;
        }
        wake_.notify_all();
        take(job, bands);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return busy_ == 0; });
        job_ = nullptr;
    }

private:
    void take(const std::function<void(int)>& job, int bands) {
        for (int b = next_.fetch_add(1); b < bands; b = next_.fetch_add(1)) job(b);
    }

    void serve() {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return round_ != seen; });
            seen = round_;
            const std::function<void(int)>& job = *job_;
            const int bands = bands_;
            lock.unlock();
            take(job, bands);
            lock.lock();
            if (--busy_ == 0) done_.notify_one();
        }
    }

    pid_t owner_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(int)>* job_ = nullptr;
    int bands_ = 0;
    std::atomic<int> next_{0};
    int busy_ = 0;
    uint64_t round_ = 0;
};

}  // namespace

void runBands(int bands, const std::function<void(int band)>& job) {
    static BandPool& pool = *new BandPool;
    pool.run(bands, job);
}
