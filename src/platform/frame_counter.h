#pragma once
// A word that the refresh timer increments behind the main flow's back. It reads like a plain
// int at the call sites; every read is a poll of the machine (see clock.h) and a fresh load.
// The read is out of line, so that the records holding a counter need not see the clock.
#include <atomic>

namespace pc {

class FrameCounter {
public:
    operator int() const;
    FrameCounter& operator=(int value) {
        value_.store(value, std::memory_order_release);
        return *this;
    }
    // Called from the timer context only.
    void tick() { value_.fetch_add(1, std::memory_order_acq_rel); }

private:
    std::atomic<int> value_{0};
};

}  // namespace pc
