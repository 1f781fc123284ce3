// The window's held pictures on made-up times: which one is due, that each is a copy of what the
// display showed then, and what is kept when nothing is drawn.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <vector>

#include "host/held_pictures.h"

namespace {

using Time = pc::HeldPictures::Time;
using std::chrono::milliseconds;

// All times are offsets from this fixed point; no clock is read, so the results don't depend on
// how fast the test runs.
const Time kStart{};

// A one-row display of `value`s, version `version`, colour 0 set to `red`.
struct Shown {
    std::vector<uint8_t> pixels;
    std::array<std::array<uint8_t, 4>, 256> colours{};
    // Points into this object's own pixels and colours, so it is valid only while the object
    // lives, and a copy would still point at the first one's data.
    pc::IndexedDisplay display;
    Shown(uint8_t value, uint64_t version, uint8_t red = 0) : pixels(4, value) {
        colours[0] = {red, 0, 0, 255};
        display = {4, 1, pixels.data(), pixels.size(), &colours, version};
    }
};

// -1 can't be a pixel value, so it marks "no picture".
int valueOf(const pc::IndexedDisplay* display) { return display ? display->pixels[0] : -1; }

TEST(HeldPictures, EachIsShownWhenDueTheNewestDueWins) {
    pc::HeldPictures held;
    for (uint8_t v = 1; v <= 3; ++v) {
        Shown shown(v, v);
        held.hold(shown.display, kStart + milliseconds(10 * v));
    }
    // Asking takes a picture out: at 15 ms picture 1 has already been given. At 35 ms both 2 and 3
    // are due, so 2 is skipped and 3 returned.
    struct Step {
        int atMs;
        int expect;  // pixel value drawn, -1 none
    } steps[] = {{0, -1}, {10, 1}, {15, -1}, {35, 3}, {100, -1}};
    for (const Step& step : steps) {
        EXPECT_EQ(valueOf(held.due(kStart + milliseconds(step.atMs))), step.expect) << "at " << step.atMs << " ms";
    }
    EXPECT_FALSE(held.next());
    // The last picture given out stays available after the queue has run empty.
    EXPECT_EQ(valueOf(held.shown()), 3);
}

TEST(HeldPictures, AHeldPictureIsACopyOfWhatWasShown) {
    pc::HeldPictures held;
    {
        Shown shown(7, 1, 200);
        held.hold(shown.display, kStart + milliseconds(5));
        shown.pixels.assign(4, 9);  // video RAM and the DAC move on
        shown.colours[0][0] = 1;
    }
    // The source display has been destroyed by now, so everything read below must come from the
    // held copy.
    const pc::IndexedDisplay* due = held.due(kStart + milliseconds(5));
    ASSERT_NE(due, nullptr);
    EXPECT_EQ(due->width, 4);
    EXPECT_EQ(due->count, 4u);
    EXPECT_EQ(due->pixels[3], 7);
    EXPECT_EQ((*due->colours)[0][0], 200);
    EXPECT_EQ(due->version, 1u);
}

TEST(HeldPictures, TheSameVersionIsHeldOnceAndTextModeNever) {
    pc::HeldPictures held;
    Shown shown(1, 5);
    held.hold(shown.display, kStart + milliseconds(1));
    held.hold(shown.display, kStart + milliseconds(2));
    // A default display stands for text mode here; holding it must add nothing.
    held.hold(pc::IndexedDisplay{}, kStart + milliseconds(3));
    ASSERT_TRUE(held.next());
    EXPECT_EQ(*held.next(), kStart + milliseconds(1));
    EXPECT_EQ(valueOf(held.due(kStart + milliseconds(10))), 1);
    EXPECT_FALSE(held.next());
}

TEST(HeldPictures, WithoutDrawingOnlyTheNewestAreKept) {
    pc::HeldPictures held;
    const int count = int(pc::HeldPictures::kKept) + 5;
    for (int v = 1; v <= count; ++v) {
        // Each picture needs a version of its own, since a repeated version is not held again.
        Shown shown{uint8_t(v), uint64_t(v)};
        held.hold(shown.display, kStart + milliseconds(v));
    }
    // Five more than fit were held, so pictures 1 to 5 are gone and the oldest left is number 6.
    EXPECT_EQ(*held.next(), kStart + milliseconds(count - int(pc::HeldPictures::kKept) + 1));
    EXPECT_EQ(valueOf(held.due(kStart + milliseconds(count))), count);
    // Clearing forgets the picture last shown as well as the waiting ones.
    held.clear();
    EXPECT_EQ(held.shown(), nullptr);
    EXPECT_FALSE(held.next());
}

}  // namespace
