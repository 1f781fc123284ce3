#pragma once
// The hall's greetings: lines of a text file that fade in and out at random places, up to four at
// a time and at most one new line a second.
#include <cstdint>
#include <memory>

struct PackFile;
struct Screen;

// Brightness of a greeting `age` frames old: up to 31 over its first second, held through the
// second, down over the third; -1 once it is over.
int greetingStrength(uint32_t age, uint32_t rate);

constexpr int kGreetingSlots = 4;
// One read: up to 78 characters, its line end and the terminator.
constexpr int kGreetingLineBytes = 79;

struct GreetingSlot {
    std::unique_ptr<uint8_t[]> bitmap;  // from renderText, null when the slot is empty
    uint32_t shownSince = 0;    // elapsed frames when it was made
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// The greetings file and the four slots it feeds. A line of "---" or the end of the file
// closes the file for good; the slots then empty one by one.
struct HallGreetings {
    PackFile* file;
    GreetingSlot slots[kGreetingSlots];
    uint32_t lastSpawn = 0;  // the first greeting comes one second in

    explicit HallGreetings(const char* fileName);
    HallGreetings(const HallGreetings&) = delete;
    HallGreetings& operator=(const HallGreetings&) = delete;
    ~HallGreetings();

    // One frame `elapsed` frames into the scene: each slot in order ages (up over one second,
    // held one, down over one, then emptied) and is drawn, or, when empty and a second has
    // passed since the last greeting, takes the next line, first drawn in the next frame.
    void frame(Screen& screen, uint32_t elapsed);
};
