// The hall's greetings: how lines become greetings, when they come and go, and where they land.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx2d/font.h"
#include "gfx2d/palette.h"
#include "gfx2d/text_overlay.h"
#include "pack/archive.h"
#include "packer/archive_writer.h"
#include "records/screen.h"
#include "scenes/hall_greetings.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t kRate = 70;

TEST(GreetingStrength, RisesHoldsFallsAndEnds) {
    struct Case {
        uint32_t age;
        int strength;
    };
    const Case cases[] = {{0, 0},    {35, 15},  {69, 30},  {70, 31},  {139, 31}, {140, 31},
                          {175, 16}, {209, 1},  {210, -1}, {500, -1}};
    for (const Case& c : cases) EXPECT_EQ(greetingStrength(c.age, kRate), c.strength) << "age " << c.age;
}

// A 640x480 screen of colour 7 with the real font and the hall's whitening table, and
// "greets.txt" from a small archive.
class Greetings : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(content.open((std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat").c_str()), 1);
        screen.width = 640;
        screen.height = 480;
        screen.frameRate = int(kRate);
        pixels.assign(size_t(screen.width) * size_t(screen.height), 7);
        screen.buffer = pixels.data();
        loadFont(screen);
        Palette palette;
        palette.load("dunhall.bpl");
        buildWhitenTable(palette);
    }

    void useText(const std::string& text) {
        std::vector<uint8_t> bytes = layoutArchive({makeMember("GREETS.TXT", std::vector<uint8_t>(text.begin(), text.end()))});
        std::ofstream(dir.file("test.dat"), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        ASSERT_EQ(texts.open(dir.file("test.dat").c_str()), 1);
    }

    // Width of a text as the font renders it.
    static int widthOf(const char* text) {
        int w = 0, h = 0;
        renderText(text, w, h);
        return w;
    }

    // Runs frames 0..last and notes, for every greeting made, the frame and its width.
    struct Made {
        uint32_t frame;
        int slot;
        int width;
    };
    std::vector<Made> run(HallGreetings& g, uint32_t last) {
        std::vector<Made> made;
        for (uint32_t f = 0; f <= last; f++) {
            g.frame(screen, f);
            for (int i = 0; i < kGreetingSlots; i++)
                if (g.slots[i].bitmap && g.slots[i].shownSince == f) made.push_back({f, i, g.slots[i].w});
        }
        return made;
    }

    test::TempDir dir;
    PackArchive content;
    PackArchive texts;  // opened last, so its greets.txt is found first
    Screen screen{};
    std::vector<uint8_t> pixels;
};

TEST_F(Greetings, OneLinePerSecondIntoFreeSlotsUntilTheMarker) {
    useText("Alpha\nBeta\nGamma\nDelta\nEpsilon\n---\nNever\n");
    HallGreetings g("greets.txt");
    ASSERT_NE(g.file, nullptr);
    std::vector<Made> made = run(g, 12 * kRate);
    // A greeting lives three seconds, so slot 0 is free again when the fourth second begins.
    const std::vector<std::pair<uint32_t, int>> expected = {{70, 0}, {140, 1}, {210, 2}, {280, 0}, {350, 1}};
    const char* words[] = {"Alpha", "Beta", "Gamma", "Delta", "Epsilon"};
    ASSERT_EQ(made.size(), expected.size());
    for (size_t i = 0; i < made.size(); i++) {
        EXPECT_EQ(made[i].frame, expected[i].first) << words[i];
        EXPECT_EQ(made[i].slot, expected[i].second) << words[i];
        EXPECT_EQ(made[i].width, widthOf(words[i])) << words[i];
    }
    EXPECT_EQ(g.file, nullptr) << "the marker closes the file";
    for (const GreetingSlot& slot : g.slots) EXPECT_EQ(slot.bitmap, nullptr) << "all faded out by 12 s";
}

TEST_F(Greetings, WithoutTheMarkerTheyRunToTheEndOfTheFile) {
    useText("One\nTwo\n");
    HallGreetings g("greets.txt");
    std::vector<Made> made = run(g, 4 * kRate);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[1].width, widthOf("Two"));
    EXPECT_EQ(g.file, nullptr);
}

TEST_F(Greetings, AnEmptyLineHoldsASlotForThreeSecondsAndDrawsNothing) {
    useText("\nLast\n---\n");
    HallGreetings g("greets.txt");
    g.frame(screen, 70);
    ASSERT_NE(g.slots[0].bitmap, nullptr);
    EXPECT_EQ(g.slots[0].w, 0);
    for (uint32_t f = 71; f < 140; f++) g.frame(screen, f);
    EXPECT_NE(g.slots[0].bitmap, nullptr);
    EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p == 7; }));
    g.frame(screen, 140);
    EXPECT_EQ(g.slots[1].w, widthOf("Last")) << "the next line takes the next free slot";
}

TEST_F(Greetings, ALineStartingWithANulByteIsAnEmptyGreeting) {
    useText(std::string("\0junk\nNext\n---\n", 15));
    HallGreetings g("greets.txt");
    std::vector<Made> made = run(g, 2 * kRate);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].width, 0);
    EXPECT_EQ(made[1].width, widthOf("Next"));
}

TEST_F(Greetings, LongLinesArriveInPiecesLosingTheirLastCharacter) {
    const std::string line(100, 'a');
    useText(line + "\n---\n");
    HallGreetings g("greets.txt");
    std::vector<Made> made = run(g, 3 * kRate);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].width, widthOf(std::string(77, 'a').c_str()));
    EXPECT_EQ(made[1].width, widthOf(std::string(22, 'a').c_str()));
}

TEST_F(Greetings, LandOnTheScreenAndFadeTheirPixelsInAndOut) {
    useText("Kestralune greets\n---\n");
    HallGreetings g("greets.txt");
    g.frame(screen, 70);
    const GreetingSlot& s = g.slots[0];
    ASSERT_NE(s.bitmap, nullptr);
    EXPECT_GE(s.x, 0);
    EXPECT_GE(s.y, 0);
    EXPECT_LE(s.x + s.w, screen.width);
    EXPECT_LE(s.y + s.h, screen.height);
    // Made at 70, first drawn at 71 with strength 0 (nothing), full a second later.
    auto changed = [&] { return std::count_if(pixels.begin(), pixels.end(), [](uint8_t p) { return p != 7; }); };
    g.frame(screen, 71);
    EXPECT_EQ(changed(), 0);
    g.frame(screen, 140);
    EXPECT_GT(changed(), 0);
}

TEST_F(Greetings, ABitmapWiderThanTheScreenGoesToItsEdge) {
    useText(std::string(70, 'W') + "\n---\n");
    screen.width = 320;  // the full-size font's W is far wider than 320 / 70
    HallGreetings g("greets.txt");
    g.frame(screen, 70);
    ASSERT_GE(g.slots[0].w, screen.width);
    EXPECT_EQ(g.slots[0].x, 0);
    g.frame(screen, 140);  // drawn clipped
}

TEST_F(Greetings, AMissingFileGivesNoGreetings) {
    HallGreetings g("nogreets.txt");
    EXPECT_EQ(g.file, nullptr);
    EXPECT_TRUE(run(g, 3 * kRate).empty());
}

// Ending the scene early leaves the file open and greetings on screen; the destructor takes
// both (the sanitizer build sees any leak).
TEST_F(Greetings, EndingEarlyReleasesTheFileAndTheBitmaps) {
    useText("a\nb\nc\n---\n");
    auto* g = new HallGreetings("greets.txt");
    for (uint32_t f = 0; f <= 150; f++) g->frame(screen, f);
    EXPECT_NE(g->file, nullptr);
    EXPECT_NE(g->slots[1].bitmap, nullptr);
    delete g;
}

}  // namespace

// The generated greetings, placed at random as the scene places them, are seldom read over one
// another: over many runs of the whole list, few greetings share any pixel of their box with
// another while both are at least half faded in. Every line fits the smallest screen.
TEST_F(Greetings, TheGeneratedListIsSeldomReadOverlapping) {
    for (const auto& [width, height] : {std::pair{320, 200}, std::pair{640, 480}}) {
        screen.width = width;
        screen.height = height;
        loadFont(screen);  // halved on the small screen
        int shown = 0, overlapped = 0;
        for (int run = 0; run < 20; run++) {
            HallGreetings g("greets.txt");
            ASSERT_NE(g.file, nullptr);
            std::vector<std::pair<uint32_t, bool>> greetings;  // shownSince, overlapped
            auto live = [&] {
                return g.file || std::any_of(std::begin(g.slots), std::end(g.slots),
                                             [](const GreetingSlot& s) { return s.bitmap != nullptr; });
            };
            for (uint32_t f = 0; live(); f++) {
                g.frame(screen, f);
                for (const GreetingSlot& a : g.slots) {
                    if (!a.bitmap || a.w == 0) continue;
                    if (a.shownSince == f) {
                        EXPECT_LT(a.w, width) << "a greeting wider than the screen";
                        greetings.push_back({f, false});
                    }
                    if (greetingStrength(f - a.shownSince, kRate) < 16) continue;
                    for (const GreetingSlot& b : g.slots) {
                        if (&a == &b || !b.bitmap || b.w == 0 || greetingStrength(f - b.shownSince, kRate) < 16) continue;
                        if (a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h)
                            for (auto& [since, hit] : greetings) hit = hit || since == a.shownSince;
                    }
                }
            }
            shown += int(greetings.size());
            for (const auto& [since, hit] : greetings) overlapped += hit;
        }
        ASSERT_GT(shown, 0);
        EXPECT_LT(double(overlapped) / shown, 0.05)
            << width << "x" << height << ": " << overlapped << " of " << shown << " greetings read over another";
    }
}
