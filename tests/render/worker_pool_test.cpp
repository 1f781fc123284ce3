// The worker pool: every job of a round runs exactly once and has finished when the round returns,
// round after round, whether the helpers keep up or wake when the round is already over, flat out
// and paced; paced, the caller only waits (even for a lone job), and the helper count follows its
// share of time waiting.
// Helpers carry names that tools listing threads show.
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

// Flat out a lone job is the caller's, with no helper to wake; paced it is a helper's, as every
// job is then.
TEST_P(WorkerPool, ALoneJobRunsOnTheCallerFlatOutOnAHelperPaced) {
    setPoolPaced(false);
    if (poolThreads() == 1) GTEST_SKIP() << "no helper threads";
    setPoolPaced(GetParam());
    const std::thread::id caller = std::this_thread::get_id();
    for (int round = 0; round < 50; ++round) {
        bool onCaller = false;
        runJobs(1, [&](int) { onCaller = std::this_thread::get_id() == caller; });
        ASSERT_EQ(onCaller, !GetParam()) << round;
    }
}

#if defined(__linux__)
// Paced, so that the helpers take every job (flat out, the caller may take them all first).
TEST(WorkerPoolHelpers, CarryPoolNames) {
    setPoolPaced(false);
    if (poolThreads() == 1) GTEST_SKIP() << "no helper threads";
    setPoolPaced(true);
    std::mutex lock;
    std::set<std::string> names;
    for (int round = 0; round < 200; ++round) {
        runJobs(16, [&](int) {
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
    setPoolPaced(false);
}
#endif

TEST(PacedHelpers, OneMoreWhenTheCallerWaitsLongOneFewerWhenTheRestWouldDo) {
    struct Case {
        unsigned helpers;
        double share;
        unsigned available, expected;
    };
    const Case cases[] = {
        {1, 0.61, 7, 2},  // waits most of the time: one more
        {1, 0.55, 7, 1},  // waits long, but the rest of the refresh is the caller's own
        {1, 0.0, 7, 1},   // never below one
        {7, 0.9, 7, 7},   // none left to add
        {2, 0.2, 7, 2},   // one alone would wait 0.4: kept
        {2, 0.14, 7, 1},  // one alone would wait 0.28: dropped
        {4, 0.2, 7, 3},   // three would wait 0.27
        {4, 0.24, 7, 4},  // three would wait 0.32
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pacedHelpers(c.helpers, c.share, c.available), c.expected)
            << c.helpers << " helpers, share " << c.share;
    }
}

INSTANTIATE_TEST_SUITE_P(Pacing, WorkerPool, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Paced" : "FlatOut"; });

}  // namespace
