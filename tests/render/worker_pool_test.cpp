// The worker pool: every job of a round runs exactly once and has finished when the round returns,
// round after round, whether the helpers keep up or wake when the round is already over, flat out
// and paced; paced, the caller only waits. Helpers carry names that tools listing threads show.
#include "render/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace {

class WorkerPool : public testing::TestWithParam<bool> {
protected:
    void SetUp() override { setPoolPaced(GetParam()); }
    void TearDown() override { setPoolPaced(false); }
};

TEST_P(WorkerPool, EveryJobRunsOnceAndIsDoneWhenTheRoundReturns) {
    std::vector<std::atomic<int>> runs(64);
    for (int round = 0; round < 2000; ++round) {
        const int count = round % 65;  // short rounds often end before a helper is awake
        for (auto& r : runs) r.store(0);
        runJobs(count, [&](int job) { runs[size_t(job)].fetch_add(1); });
        for (int job = 0; job < 64; ++job) ASSERT_EQ(runs[size_t(job)].load(), job < count ? 1 : 0) << round;
    }
}

TEST_P(WorkerPool, TheCallerTakesJobsFlatOutAndOnlyWaitsPaced) {
    setPoolPaced(false);
    if (poolThreads() == 1) GTEST_SKIP() << "no helper threads";
    setPoolPaced(GetParam());
    const std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> onCaller{0};
    for (int round = 0; round < 200; ++round) {
        runJobs(16, [&](int) {
            if (std::this_thread::get_id() == caller) onCaller.fetch_add(1);
        });
    }
    if (GetParam()) {
        EXPECT_EQ(onCaller.load(), 0);
    } else {
        EXPECT_GT(onCaller.load(), 0);  // flat out the caller takes jobs too
    }
}

#if defined(__linux__)
TEST_P(WorkerPool, HelpersCarryPoolNames) {
    setPoolPaced(false);
    if (poolThreads() == 1) GTEST_SKIP() << "no helper threads";
    setPoolPaced(GetParam());
    const std::thread::id caller = std::this_thread::get_id();
    std::mutex lock;
    std::set<std::string> names;
    for (int round = 0; round < 200; ++round) {
        runJobs(16, [&](int) {
            if (std::this_thread::get_id() == caller) return;
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            std::lock_guard<std::mutex> hold(lock);
            names.insert(name);
        });
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const std::string number = name.rfind("pool ", 0) == 0 ? name.substr(5) : "";
        EXPECT_TRUE(number.size() == 1 && number >= "1" && number <= "7") << name;
    }
}
#endif

INSTANTIATE_TEST_SUITE_P(Pacing, WorkerPool, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Paced" : "FlatOut"; });

}  // namespace
