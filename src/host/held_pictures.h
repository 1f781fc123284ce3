#pragma once
// Presented pictures held back until their sound is heard, for the window: each is a copy of
// what the display showed (indices and colours) with the time it is due. The newest picture that
// has come due is the one to show; older ones are passed over. A window that shows nothing for a
// while keeps only the newest few.
#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "platform/machine.h"
#include "platform/page_bytes.h"

namespace pc {

class HeldPictures {
public:
    using Time = std::chrono::steady_clock::time_point;
    static constexpr size_t kKept = 8;

    // Keeps a copy of `display` to show at `due`, unless it is the version kept last.
    void hold(const IndexedDisplay& display, Time due);

    // The newest picture due by `now`, valid until the next call; null when none came due since
    // the last call.
    const IndexedDisplay* due(Time now);

    // When the next picture is due; none when nothing waits.
    std::optional<Time> next() const;

    // The picture `due` returned last, for a redraw; null before the first.
    const IndexedDisplay* shown() const { return shownView_.width ? &shownView_ : nullptr; }

    void clear();

private:
    struct Held {
        Time due;
        IndexedDisplay display;  // its pixels and colours point into this record
        PageBytes pixels;  // copied from video RAM
        std::array<std::array<uint8_t, 4>, 256> colours{};
    };

    std::deque<Held> waiting_;
    std::vector<Held> spare_;
    Held shown_;
    IndexedDisplay shownView_;
    uint64_t lastVersion_ = 0;
};

}  // namespace pc
