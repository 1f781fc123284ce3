// The five fillers' colour rules on small triangles, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <random>
#include <vector>

#include "filler_fixture.h"
#include "render/fillers.h"
#include "render/fixed_point.h"

namespace {

// The flat-top triangle (10,10) (20,10) (10,20) covers columns 11..30-y of rows 10..19.
bool inFlatTop(int x, int y) { return y >= 10 && y <= 19 && x >= 11 && x <= 30 - y; }

// Walks the whole buffer, so pixels drawn outside the triangle fail as well as wrong colours
// inside it. The loops assume the fixture's default 40 x 40 size. ASSERT_EQ returns from this
// helper only, so the calling test carries on after a mismatch.
void expectFlatTop(const FillerFixture& f, const std::function<int(int, int)>& expected) {
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(f.at(x, y), inFlatTop(x, y) ? expected(x, y) : background) << x << "," << y;
}

struct FlatCase {
    const char* what;
    bool colorMap;
    int shading;
    int base;
    float light;
    int expected;
};

// Without a colour map the result is base plus up to 31 steps of light: 64 + 31 = 95 unlit, and 64
// + 15 = 79 at half light, since 15.5 is truncated. A base of 250 at full light gives 281, which
// keeps its low 8 bits, 25. With a map, light picks the row and the base colour picks the column,
// 70 & 7 = 6 in the telling map; unlit skips the table and writes 70 itself.
TEST(Fillers, FlatColourComesFromTheMaterial) {
    const FlatCase cases[] = {
        {"slide, unlit: brightest of the ramp", false, kNoShading, 64, 0.0f, 95},
        {"slide, flat at half light", false, kFlatShading, 64, 0.5f, 79},
        {"slide, low 8 bits of the index", false, kFlatShading, 250, 1.0f, 25},
        {"colour map, unlit: the base colour itself", true, kNoShading, 70, 0.3f, 70},
        {"colour map, flat at half light: row 15", true, kFlatShading, 70, 0.5f, 15 * 8 + 6},
        {"colour map, flat at full light: row 31", true, kFlatShading, 70, 1.0f, 31 * 8 + 6},
    };
    for (const FlatCase& c : cases) {
        SCOPED_TRACE(c.what);
        FillerFixture f;
        f.material.shadingModel = c.shading;
        f.material.baseColor = c.base;
        if (c.colorMap) f.material.colorMap = makeTellingColorMap();
        f.corners({{{10, 10}, {20, 10}, {10, 20}}});
        // The zeros make a filler that averaged the three normals show up: half light would fall
        // to a sixth, row 5 instead of 15.
        f.lights(c.light, 0.0f, 0.0f);  // only n[0] counts
        fillFlat(f.face, *f.camera);
        expectFlatTop(f, [&](int, int) { return c.expected; });
    }
}

// Full light adds 29 here, not the 31 of the flat filler, so half light gives 64 + 14 = 78 after
// truncating 14.5.
TEST(Fillers, SlideSpansTheRampFromTheBaseColour) {
    const std::pair<float, int> uniform[] = {{0.0f, 64}, {0.5f, 78}, {1.0f, 93}};
    for (auto [light, expected] : uniform) {
        FillerFixture f;
        f.material.baseColor = 64;
        f.corners({{{10, 10}, {20, 10}, {10, 20}}});
        f.lights(light, light, light);
        fillGouraudSlide(f.face, *f.camera);
        expectFlatTop(f, [&](int, int) { return expected; });
    }
    // Corners 64, 93, 64: x-gradient (290 * 256) / 100 = 742; the span starts at the left edge's
    // value (column 10) on column 11.
    FillerFixture f;
    f.material.baseColor = 64;
    f.corners({{{10, 10}, {20, 10}, {10, 20}}});
    f.lights(0.0f, 1.0f, 0.0f);
    fillGouraudSlide(f.face, *f.camera);
    // The row does not matter because the left edge is vertical and has the base colour at both
    // ends. Column 20 is nine steps in: (16384 + 9 * 742) >> 8 = 90, so the brightest corner's 93
    // is not reached.
    expectFlatTop(f, [](int x, int) { return (64 * 256 + (x - 11) * 742) >> 8; });
    EXPECT_EQ(f.at(20, 10), 90);
}

// Base colour 13 shows as 13 & 7 = 5 in every expected value. Light above 1 wraps round the 32
// rows instead of stopping at the brightest: 1.2 * 31 truncates to 37, and 37 & 31 is row 5. The
// textured gouraud filler clamps in the same situation.
TEST(Fillers, GouraudColorMapReadsTheBaseColourColumn) {
    const std::pair<float, int> uniform[] = {{0.0f, 0}, {0.5f, 15}, {1.0f, 31}, {1.2f, 37 & 31}};
    for (auto [light, row] : uniform) {
        FillerFixture f;
        f.material.baseColor = 13;
        f.material.colorMap = makeTellingColorMap();
        f.corners({{{10, 10}, {20, 10}, {10, 20}}});
        f.lights(light, light, light);
        fillGouraudColorMap(f.face, *f.camera);
        expectFlatTop(f, [&](int, int) { return row * 8 + 5; });
    }
    // Corners 0, 31, 0: x-gradient (310 * 256) / 100 = 793.
    FillerFixture f;
    f.material.baseColor = 13;
    f.material.colorMap = makeTellingColorMap();
    f.corners({{{10, 10}, {20, 10}, {10, 20}}});
    f.lights(0.0f, 1.0f, 0.0f);
    fillGouraudColorMap(f.face, *f.camera);
    // At column 20 this is (9 * 793) >> 8 = 27, so the pixel reads 27 * 8 + 5 = 221.
    expectFlatTop(f, [](int x, int) { return (((x - 11) * 793) >> 8) * 8 + 5; });
}

// On the triangle (0,0) (200,0) (0,4) with u = x and v = y at the corners, pixel (x, y) samples
// texel (x - 1, y): exactly one texel per pixel.
struct TextureCase {
    int width;
    int wrap;  // power of two the u coordinate wraps at
};

TEST(Fillers, TextureCoordinatesWrapAtThePowerOfTwo) {
    for (TextureCase c : {TextureCase{64, 64}, TextureCase{100, 64}, TextureCase{256, 256}}) {
        SCOPED_TRACE(c.width);
        FillerFixture f(200, 8);
        // Columns at or past the wrap hold 0 and the others 1 to 7, so a filler that wrapped at
        // the real width of 100 would show a 0 where the test expects a value from columns 0 to
        // 63.
        auto texel = [&](int col, int line) { return col < c.wrap ? 1 + (col + 2 * line) % 7 : 0; };
        f.texture(c.width, 4, texel);
        f.material.colorMap = makeTellingColorMap();
        f.corners({{{0, 0}, {200, 0}, {0, 4}}});
        f.uvs({{{0, 0}, {200, 0}, {0, 4}}});
        fillTextureFlat(f.face, *f.camera);  // shading none: row 31
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 200; ++x) {
                // The slanted edge moves left 50 pixels a row. Row 0 would end at column 200, one
                // past the buffer, hence the cap at 199.
                const bool inside = y < 4 && x >= 1 && x <= std::min(199, 200 - 50 * y);
                // With width 100, pixel 100 samples column 99, which wraps to 99 % 64 = 35. At
                // width 256 the largest column is 198, so nothing wraps.
                ASSERT_EQ(f.at(x, y), inside ? 31 * 8 + texel((x - 1) % c.wrap, y) : background)
                    << x << "," << y;
            }
        }
    }
}

enum class TextureFiller { flat, gouraud };

// Negative coordinates wrap in both directions, through both texture fillers, for power-of-two
// widths and others. Pixel (x, y) samples texel (x - 1 - 37, y - 6), taken modulo the wrap.
TEST(Fillers, NegativeTextureCoordinatesWrapInBothDirections) {
    // The wrap is the largest power of two that fits the size, so 20 x 5 repeats every 16 columns
    // and 4 lines.
    struct WrapCase {
        int width, height, wrapU, wrapV;
    };
    for (TextureFiller filler : {TextureFiller::flat, TextureFiller::gouraud}) {
        for (WrapCase c : {WrapCase{16, 4, 16, 4}, WrapCase{20, 5, 16, 4}, WrapCase{256, 8, 256, 8}}) {
            SCOPED_TRACE(c.width);
            FillerFixture f(200, 8);
            auto texel = [&](int col, int line) {
                return col < c.wrapU && line < c.wrapV ? 1 + (col + 3 * line) % 7 : 0;
            };
            f.texture(c.width, c.height, texel);
            f.material.colorMap = makeTellingColorMap();
            // Each filler gets the shading that leads to row 31, so one expected formula serves
            // both.
            f.material.shadingModel = filler == TextureFiller::flat ? kNoShading : kGouraudShading;
            f.corners({{{0, 0}, {200, 0}, {0, 8}}});
            // One texel per pixel as before, but shifted so that u and v both start negative and
            // pass through zero inside the triangle.
            f.uvs({{{-37, -6}, {163, -6}, {-37, 2}}});
            f.lights(1.0f, 1.0f, 1.0f);
            if (filler == TextureFiller::flat) {
                fillTextureFlat(f.face, *f.camera);
            } else {
                fillTextureGouraud(f.face, *f.camera);
            }
            // C++ keeps the dividend's sign in %, so a period is added before the second %. For
            // -37 and 16: -5, then 11, then 11.
            auto wrap = [](int value, int period) { return ((value % period) + period) % period; };
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 200; ++x) {
                    const bool inside = x >= 1 && x <= std::min(199, 200 - 25 * y);
                    const int expected = 31 * 8 + texel(wrap(x - 38, c.wrapU), wrap(y - 6, c.wrapV));
                    ASSERT_EQ(f.at(x, y), inside ? expected : background) << x << "," << y;
                }
            }
        }
    }
}

struct RowCase {
    const char* what;
    TextureFiller filler;
    int shading;
    float light;
    int row;
};

// Rows come from truncating 31 * light: 0.5 gives 15. Past the ends the gouraud filler clamps, so
// 1.2 (37) lands on row 31 and -0.1 (-3) on row 0. With shading none the flat filler ignores the
// light, which the 0.2 case shows by still expecting row 31.
TEST(Fillers, TextureRowFollowsTheLight) {
    const RowCase cases[] = {
        {"flat filler, shading none: row 31", TextureFiller::flat, kNoShading, 0.2f, 31},
        {"flat filler, flat shading", TextureFiller::flat, kFlatShading, 0.5f, 15},
        {"gouraud filler, half light", TextureFiller::gouraud, kGouraudShading, 0.5f, 15},
        {"gouraud filler, full light", TextureFiller::gouraud, kGouraudShading, 1.0f, 31},
        {"gouraud filler, overshoot stays on the brightest row", TextureFiller::gouraud, kGouraudShading, 1.2f, 31},
        {"gouraud filler, undershoot stays on the darkest row", TextureFiller::gouraud, kGouraudShading, -0.1f, 0},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.what);
        FillerFixture f;
        f.texture(8, 8, [](int col, int line) { return (col + line) % 8; });
        f.material.colorMap = makeTellingColorMap();
        f.material.shadingModel = c.shading;
        f.corners({{{10, 10}, {20, 10}, {10, 20}}});
        f.uvs({{{0, 0}, {10, 0}, {0, 10}}});
        // Equal light at the three corners keeps the gouraud filler on one row across the face, so
        // both fillers can share the expected formula.
        f.lights(c.light, c.light, c.light);
        if (c.filler == TextureFiller::flat) {
            fillTextureFlat(f.face, *f.camera);
        } else {
            fillTextureGouraud(f.face, *f.camera);
        }
        // u = x - 11, v = y - 10 in texels (gradient 256 in both).
        expectFlatTop(f, [&](int x, int y) { return c.row * 8 + (x - 11 + y - 10) % 8; });
    }
}

TEST(Fillers, TransparentTexelsAreSkippedOnlyByTheFlatTextureFiller) {
    for (TextureFiller filler : {TextureFiller::flat, TextureFiller::gouraud}) {
        for (int transparent : {0, 1}) {
            FillerFixture f;
            // Even columns hold colour 0, the transparent one. The width of 8 is even, so the
            // alternation continues unbroken when u wraps.
            f.texture(8, 8, [](int col, int) { return col % 2 ? 3 : 0; });
            f.material.colorMap = makeTellingColorMap();
            f.material.transparent = transparent;
            f.material.shadingModel = filler == TextureFiller::flat ? kNoShading : kGouraudShading;
            f.corners({{{10, 10}, {20, 10}, {10, 20}}});
            f.uvs({{{0, 0}, {10, 0}, {0, 10}}});
            f.lights(1.0f, 1.0f, 1.0f);
            if (filler == TextureFiller::flat) {
                fillTextureFlat(f.face, *f.camera);
            } else {
                fillTextureGouraud(f.face, *f.camera);
            }
            // A drawn zero texel shows as 31 * 8 = 248, which differs from the background, so
            // skipping and drawing can be told apart.
            const bool skips = transparent && filler == TextureFiller::flat;
            expectFlatTop(f, [&](int x, int) {
                const bool zero = (x - 11) % 2 == 0;
                return zero ? (skips ? background : 31 * 8 + 0) : 31 * 8 + 3;
            });
        }
    }
}

// The textured gouraud filler's span loops (two texture samplers; light clamped per pixel, on
// the rows per pixel, on one row for the whole span, or in runs sharing a colour-map row) against
// the plain formula on random faces: corners off every edge, texture coordinates negative and
// wrapping, texture widths powers of two and not, light varying slowly, quickly and beyond the
// rows.
TEST(Fillers, TextureGouraudMatchesThePlainFormula) {
    // The fixed seed repeats the same faces on each run, but the standard leaves the
    // distribution's algorithm open, so another standard library may draw different ones.
    std::mt19937 random(22);
    auto within = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    auto light = [&] { return float(within(-200, 1200)) / 1000.0f; };
    for (int trial = 0; trial < 400; ++trial) {
        FillerFixture f(64, 48);
        const int width = std::array{8, 16, 20, 64, 100}[size_t(within(0, 4))], height = within(1, 40);
        f.texture(width, height, [&](int, int) { return within(0, 255); });
        // Both multipliers are odd, so modulo 256 the 256 colours of a row all differ, as do the
        // 32 rows of a column. A wrong row or a wrong texel therefore changes the pixel.
        ColorMap* map = new ColorMap(nullptr, "mixed");
        for (int r = 0; r < 32; ++r)
            for (int c = 0; c < 256; ++c) map->table[r][c] = uint8_t(r * 37 + c * 11);
        f.material.colorMap = map;
        f.material.shadingModel = kGouraudShading;
        f.corners({{{within(-40, 100), within(-30, 80)}, {within(-40, 100), within(-30, 80)},
                    {within(-40, 100), within(-30, 80)}}});
        // Three draws in four stay moderate. The rest go up to 9000000, which times 256 is
        // 2304000000, more than a signed 32-bit value holds, so extreme coordinates are compared
        // too.
        auto coordinate = [&] { return within(0, 3) ? within(-3000, 3000) : within(-9000000, 9000000); };
        f.uvs({{{coordinate(), coordinate()}, {coordinate(), coordinate()}, {coordinate(), coordinate()}}});
        const float base = light();
        // At 0.02 a corner's light differs from the base by at most 0.02 * 1.2 * 31, about 0.74 of
        // a row; at 1.0 it can differ by about 37 rows.
        const float spread = within(0, 1) ? 0.02f : 1.0f;  // light that stays on a row for many pixels, or not
        f.lights(base, base + spread * light(), base - spread * light());
        fillTextureGouraud(f.face, *f.camera);

        std::vector<uint8_t> expected(f.pixels.size(), background);
        std::array<FillCorner<3>, 3> corner;
        for (int k = 0; k < 3; ++k) {
            // The order sets the indexes used below: 0 is the colour-map row, 1 is u and 2 is v.
            corner[k] = {{f.vertex[k].screenX, f.vertex[k].screenY},
                         {truncToFixedRange(31.0 * f.normal[k].light), f.face.uv[k].u, f.face.uv[k].v}};
        }
        // A power of two minus one works as a wrap mask: width 100 gives 64 - 1 = 63, and height 1
        // gives 0, which keeps every pixel on the single line.
        const int maskU = int(std::bit_floor(unsigned(width))) - 1, maskV = int(std::bit_floor(unsigned(height))) - 1;
        // Coverage, clipping and the starting values are taken from scanConvert, so this reference
        // spells out only the colour of each pixel and is no independent check of the spans.
        scanConvert<3>({expected.data(), 64, 48, 64}, corner,
                       [&](uint8_t* row, int xl, int xr, Interpolants<3> at, const Interpolants<3>& step) {
                           for (int x = xl; x <= xr; ++x) {
                               // The conversion to signed must come before the shift: a value just
                               // below zero then becomes -1 and clamps to row 0, where an unsigned
                               // one would clamp to row 31.
                               const int shade = std::clamp(int32_t(at[0]) >> 8, 0, 31);
                               const int column = (int32_t(at[1]) >> 8) & maskU;
                               const int line = (int32_t(at[2]) >> 8) & maskV;
                               // The line offset uses the full texture width although the column
                               // is masked to a power of two, so with width 20 columns 16 to 19
                               // are stored but not sampled.
                               row[x] = map->table[shade][f.material.texture[size_t(line) * width + column]];
                               // Stepping after the write gives the span's first pixel the
                               // unstepped start value.
                               for (int i = 0; i < 3; ++i) at[i] += step[i];
                           }
                       });
        ASSERT_EQ(f.pixels, expected) << trial;
    }
}

// A size of 0 would turn the plain formula's mask into 0 - 1 = -1, which limits nothing, so the
// fillers have to leave before sampling. Both draw on the same fixture, and the expected
// background inside the triangle means the whole buffer stays untouched.
TEST(Fillers, TextureWithoutTexelsDrawsNothing) {
    FillerFixture f;
    f.texture(0, 0, [](int, int) { return 0; });
    f.material.colorMap = makeTellingColorMap();
    f.corners({{{10, 10}, {20, 10}, {10, 20}}});
    fillTextureFlat(f.face, *f.camera);
    fillTextureGouraud(f.face, *f.camera);
    expectFlatTop(f, [](int, int) { return background; });
}

}  // namespace
