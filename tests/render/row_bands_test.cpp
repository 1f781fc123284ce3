// Where the rows are cut into bands: every row in exactly one band, in order, and the cuts
// crowd where the faces crowd.
#include "render/row_bands.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

FaceFill drawn{};  // any non-null fill: the face draws

DepthEntry face(int top, int bottom, bool draws = true) {
    return {draws ? &drawn : nullptr, 0.0f, 0, {top, bottom, 0, 10}};
}

DepthEntry wideFace(int top, int bottom, int left, int right) { return {&drawn, 0.0f, 0, {top, bottom, left, right}}; }

// The faces as one mesh's batch.
void cutFaces(const std::vector<DepthEntry>& faces, int width, int height, int bands, std::vector<int>& cut) {
    FaceBatch batch;
    batch.entries = faces;
    cutRows(&batch, 1, width, height, bands, cut);
}

TEST(RowBands, CutsRunInOrderOverEveryRow) {
    std::mt19937 random(22);
    auto within = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    for (int trial = 0; trial < 500; ++trial) {
        const int height = within(1, 300), bands = within(1, 40);
        std::vector<DepthEntry> faces;
        for (int i = within(0, 200); i > 0; --i) {
            const int top = within(-400, height + 50);
            faces.push_back(face(top, top + within(-2, 500), within(0, 3) != 0));
        }
        std::vector<int> cut;
        cutFaces(faces, within(1, 900), height, bands, cut);
        ASSERT_EQ(cut.size(), size_t(bands) + 1);
        EXPECT_EQ(cut.front(), 0);
        EXPECT_EQ(cut.back(), height);
        for (int b = 0; b < bands; ++b) ASSERT_LE(cut[size_t(b)], cut[size_t(b) + 1]) << trial;
    }
}

TEST(RowBands, EmptyRowsGetEqualBands) {
    std::vector<int> cut;
    cutRows(nullptr, 0, 320, 200, 8, cut);
    for (int b = 0; b <= 8; ++b) EXPECT_EQ(cut[size_t(b)], 25 * b);
}

// Many small faces on rows 100..109 of 600: the bands are cut there, the rows above and below
// (pixels only) go to few bands. Faces that draw nothing, or lie off the screen, cost nothing.
TEST(RowBands, CutsCrowdWhereTheFacesAre) {
    std::vector<DepthEntry> faces;
    for (int i = 0; i < 2000; ++i) faces.push_back(face(100 + i % 10, 100 + i % 10));
    for (int i = 0; i < 5000; ++i) faces.push_back(face(300, 320, false));
    for (int i = 0; i < 5000; ++i) faces.push_back(face(-50, -1));
    for (int i = 0; i < 5000; ++i) faces.push_back(face(600, 700));
    std::vector<int> cut;
    cutFaces(faces, 800, 600, 8, cut);
    int within = 0;
    for (int b = 1; b < 8; ++b) within += cut[size_t(b)] > 100 && cut[size_t(b)] <= 110;
    EXPECT_GE(within, 5);
    EXPECT_LE(cut[1], 110);
    EXPECT_GT(cut[7], 100);
}

// Pixels count where faces draw them and once each: rows no box covers cost next to nothing, a box
// only its columns on the screen, and boxes stacked on the same rows those rows' pixels once (plus
// a span each). 800x600, 8 bands:
// the table gives the rows where the most expensive pixels lie and how many of the 7 inner cuts
// must fall in them.
TEST(RowBands, PixelsCountWhereFacesDrawThemAndOnce) {
    struct Case {
        const char* what;
        std::vector<DepthEntry> faces;
        int from, to;  // rows [from, to]
        int atLeast;   // inner cuts in them
    };
    std::vector<DepthEntry> stacked(40, wideFace(0, 99, 0, 799));
    stacked.push_back(wideFace(100, 599, 0, 799));
    const Case cases[] = {
        {"top half drawn, bottom half empty", {wideFace(0, 299, 0, 799)}, 1, 300, 7},
        {"ten columns of a box on the screen", {wideFace(0, 299, -5000, 9), wideFace(300, 599, 0, 799)}, 301, 599, 6},
        {"forty boxes on rows 0-99, one below", stacked, 101, 599, 5},
    };
    for (const Case& c : cases) {
        std::vector<int> cut;
        cutFaces(c.faces, 800, 600, 8, cut);
        int within = 0;
        for (int b = 1; b < 8; ++b) within += cut[size_t(b)] >= c.from && cut[size_t(b)] <= c.to;
        EXPECT_GE(within, c.atLeast) << c.what;
    }
}

}  // namespace
