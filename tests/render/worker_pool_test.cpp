// The worker pool: every job of a round runs exactly once and has finished when the round returns,
// round after round, whether the helpers keep up or wake when the round is already over.
#include "render/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

TEST(WorkerPool, EveryJobRunsOnceAndIsDoneWhenTheRoundReturns) {
    std::vector<std::atomic<int>> runs(64);
    for (int round = 0; round < 2000; ++round) {
        const int count = round % 65;  // short rounds often end before a helper is awake
        for (auto& r : runs) r.store(0);
        runJobs(count, [&](int job) { runs[size_t(job)].fetch_add(1); });
        for (int job = 0; job < 64; ++job) ASSERT_EQ(runs[size_t(job)].load(), job < count ? 1 : 0) << round;
    }
}

}  // namespace
