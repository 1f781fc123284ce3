// Painter's order: keys, the one-bit radix sort, and which face ends on top.
#include "render/depth_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/color_map.h"
#include "render/fillers.h"
#include "render/render.h"
#include "render/row_coverage.h"
#include "render/worker_pool.h"
#include "scene_fixture.h"

namespace {

// Fills are only tags here: entry i carries &tags[i].
struct Entries {
    FaceFill tags[8];
    std::vector<DepthEntry> entries;

    explicit Entries(const std::vector<int>& keys) {
        for (size_t i = 0; i < keys.size(); ++i) entries.push_back({&tags[i], 0.0f, keys[i]});
    }
    std::vector<int> order() {
        std::vector<DepthEntry> spare(entries.size());
        DepthEntry* sorted = sortByKey(entries.data(), spare.data(), int(entries.size()));
        std::vector<int> out;
        for (size_t i = 0; i < entries.size(); ++i) out.push_back(int(sorted[i].fill - tags));
        return out;
    }
};

TEST(DepthSort, DescendingKeysEqualKeysInCollectionOrder) {
    EXPECT_EQ(Entries({5, 3, 5, 0, 65535, 3}).order(), (std::vector<int>{4, 0, 2, 1, 5, 3}));
    EXPECT_EQ(Entries({0, 0, 0}).order(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Entries({1, 2, 4, 8, 256, 32768}).order(), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    // Only the low 16 bits take part: 65537 sorts as 1.
    EXPECT_EQ(Entries({65537, 2, 0}).order(), (std::vector<int>{1, 0, 2}));
}

// A band's sort gives the keys and the order of gathering every batch into one array, quantizing
// and sorting it, then keeping the entries with a fill whose rows meet the band's: random batches
// (some empty), entries without a fill, depths with many ties, a frame of one depth, random bands.
TEST(DepthSort, BandsSortAsTheirShareOfTheWholeFrame) {
    std::mt19937 random(5);
    auto within = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<FaceFill> tags(12 * 300);  // one per entry: the fills tell the entries apart
    std::vector<DepthEntry> entries, spare;
    for (int trial = 0; trial < 400; ++trial) {
        std::vector<FaceBatch> batches(size_t(within(1, 12)));
        const int spread = within(0, 3) == 0 ? 0 : within(1, 100000);
        std::vector<DepthEntry> joined;
        size_t tag = 0;
        for (FaceBatch& batch : batches) {
            for (int i = within(0, 3) == 0 ? 0 : within(1, 300); i > 0; --i) {
                const float depth = 1000.0f + float(within(0, spread)) * (within(0, 1) ? 1.0f : 0.37f);
                const int top = int(batch.entries.size()) / 4 % 120 - 20 + within(0, 10);  // neighbours lie near each other
                batch.entries.push_back(
                    {within(0, 5) ? &tags[tag] : nullptr, depth, within(-5, 5), {top, top + within(0, 20), 0, 0}});
                ++tag;
                joined.push_back(batch.entries.back());
                // The rows of each run of entries, as gathering records them.
                const int bottom = batch.entries.back().box.bottom;
                if (batch.entries.size() % FaceBatch::kRun == 1) {
                    batch.runs.push_back({top, bottom});
                } else {
                    batch.runs.back() = {std::min(batch.runs.back().top, top), std::max(batch.runs.back().bottom, bottom)};
                }
            }
        }
        if (joined.empty()) continue;
        const DepthKey key = depthKeyOf(batches.data(), int(batches.size()));
        quantizeDepths(joined.data(), int(joined.size()));
        std::vector<DepthEntry> joinedSpare(joined.size());
        const DepthEntry* whole = sortByKey(joined.data(), joinedSpare.data(), int(joined.size()));
        const int firstRow = within(0, 100), endRow = firstRow + within(1, 30);
        std::vector<DepthEntry> expected;
        for (size_t i = 0; i < joined.size(); ++i) {
            const DepthEntry& e = whole[i];
            if (e.fill && std::max(e.box.top, firstRow) <= std::min(e.box.bottom, endRow - 1)) expected.push_back(e);
        }
        const DepthEntry* sorted =
            sortBand(batches.data(), int(batches.size()), key, firstRow, endRow, entries, spare);
        ASSERT_EQ(entries.size(), expected.size()) << trial;
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(sorted[i].fill, expected[i].fill) << trial << " " << i;
            ASSERT_EQ(sorted[i].key, expected[i].key) << trial << " " << i;
            ASSERT_EQ(sorted[i].depth, expected[i].depth) << trial << " " << i;
            ASSERT_EQ(sorted[i].box.top, expected[i].box.top) << trial << " " << i;
        }
    }
}

TEST(DepthSort, KeysSpanTheFramesRange) {
    std::vector<DepthEntry> one{{nullptr, 1234.5f, -1}};
    quantizeDepths(one.data(), 1);
    EXPECT_EQ(one[0].key, 0);

    std::vector<DepthEntry> same{{nullptr, 7.0f, -1}, {nullptr, 7.0f, -1}};
    quantizeDepths(same.data(), 2);
    EXPECT_EQ(same[0].key, 0);
    EXPECT_EQ(same[1].key, 0);

    std::vector<DepthEntry> range{{nullptr, 100.0f, -1}, {nullptr, 300.0f, -1}, {nullptr, 200.0f, -1}};
    quantizeDepths(range.data(), 3);
    EXPECT_EQ(range[0].key, 0);
    EXPECT_GE(range[1].key, 65534);
    EXPECT_LE(range[1].key, 65535);
    EXPECT_EQ(range[2].key, int(100.0f * (65535.0f / 200.0f)));
}

// Two triangles over the same pixels; each solid, unlit, so it draws base + 31.
struct Overlap : SceneFixture {
    Overlap() : SceneFixture(64, 48, 64.0f) {}

    Mesh* wall(float z, float dx, int base) {
        // screen-sized, counter-clockwise, centred on (dx, 0, z)
        const float s = z * 0.4f;
        return triangle({dx - s, -s, z}, {dx - s, s, z}, {dx + s, s, z}, solid(kNoShading, base));
    }
    int centre() const { return at(32, 26); }
};

TEST(DepthSort, EqualDistancesDrawTheNewestMeshFirst) {
    Overlap scene;
    scene.wall(100, 0, 10);  // older mesh: ends on top
    scene.wall(100, 0, 60);
    render(*scene.camera);
    EXPECT_EQ(scene.centre(), 10 + 31);
}

TEST(DepthSort, EqualDistancesWithinAMeshDrawInFaceOrder) {
    Overlap scene;
    scene.mesh({{-40, -40, 100}, {-40, 40, 100}, {40, 40, 100}},
               {{{0, 1, 2}, scene.solid(kNoShading, 10)}, {{0, 1, 2}, scene.solid(kNoShading, 60)}});
    render(*scene.camera);
    EXPECT_EQ(scene.centre(), 60 + 31);
}

TEST(DepthSort, FartherFacesAreDrawnFirst) {
    for (bool nearFirst : {true, false}) {
        Overlap scene;
        if (nearFirst) scene.wall(100, 0, 10);
        scene.wall(400, 0, 60);
        if (!nearFirst) scene.wall(100, 0, 10);
        render(*scene.camera);
        EXPECT_EQ(scene.centre(), 10 + 31) << nearFirst;
    }
}

TEST(DepthSort, DistanceFromTheCameraNotDepth) {
    // The side face has the smaller z (90) but its centroid is sqrt(80^2 + 90^2) = 120 away:
    // it is drawn first, and the face straight ahead (100 away) covers it, although collection
    // order alone (newest mesh first) would put the side face on top.
    SceneFixture scene(64, 48, 16.0f);
    Mesh* side = scene.triangle({-10, -60, 90}, {-10, 60, 90}, {260, 0, 90}, scene.solid(kNoShading, 60));
    Mesh* ahead = scene.triangle({-60, -60, 100}, {-60, 60, 100}, {60, 60, 100}, scene.solid(kNoShading, 10));
    render(*scene.camera);
    ASSERT_EQ(ahead->faces[0].visible, 1);
    ASSERT_EQ(side->faces[0].visible, 1);
    int shared = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // pixels of the side face right of the front face's hypotenuse stay visible
            if (scene.at(x, y) == 60 + 31) {
                EXPECT_GT(x - 32, y - 24) << x << "," << y;
            }
            shared += scene.at(x, y) == 10 + 31 && x >= 32;
        }
    }
    EXPECT_GT(shared, 20);
}

TEST(DepthSort, NothingToDrawLeavesTheBuffer) {
    SceneFixture empty(16, 16, 16.0f);
    render(*empty.camera);
    SceneFixture culled(16, 16, 16.0f);
    culled.triangle({-30, -30, 100}, {30, 30, 100}, {-30, 30, 100}, culled.solid(kNoShading, 10, 0));  // back face
    render(*culled.camera);
    for (const SceneFixture* s : {&empty, &culled}) {
        EXPECT_EQ(std::count(s->pixels.begin(), s->pixels.end(), 0), long(s->pixels.size()));
    }
}

// drawFaces picks the filler from the material; each case must match the filler called directly.
struct DispatchCase {
    const char* what;
    int surface, shading;
    bool colorMap;
    void (*filler)(const Face&, const Camera&);  // null: not drawn
};

TEST(DepthSort, MaterialSelectsTheFiller) {
    const DispatchCase cases[] = {
        {"solid gouraud, colour map", kSolidSurface, kGouraudShading, true, fillGouraudColorMap},
        {"solid gouraud, slide", kSolidSurface, kGouraudShading, false, fillGouraudSlide},
        {"solid flat, colour map", kSolidSurface, kFlatShading, true, fillFlat},
        {"solid none, slide", kSolidSurface, kNoShading, false, fillFlat},
        {"texture gouraud", kTextureSurface, kGouraudShading, true, fillTextureGouraud},
        {"texture flat", kTextureSurface, kFlatShading, true, fillTextureFlat},
        {"texture none", kTextureSurface, kNoShading, true, fillTextureFlat},
        {"texture without colour map", kTextureSurface, kFlatShading, false, nullptr},
        {"unknown surface", 2, kFlatShading, true, nullptr},
    };
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        SceneFixture scene(64, 48, 64.0f);
        Material* m = scene.solid(c.shading, 17);
        m->surfaceModel = c.surface;
        if (c.colorMap) {
            m->colorMap = new ColorMap(&scene.world, "ramp");
            for (int r = 0; r < 32; ++r)
                for (int i = 0; i < 256; ++i) m->colorMap->table[r][i] = uint8_t(r * 7 + i);
        }
        m->texture = new uint8_t[16 * 16];
        for (int i = 0; i < 256; ++i) m->texture[i] = uint8_t(i * 13);
        m->textureWidth = m->textureHeight = 16;
        Mesh* mesh = scene.mesh({{-40, -40, 100}, {-40, 40, 100}, {40, 40, 100}},
                                {{{0, 1, 2}, m, {{{0, 0}, {0, 15}, {15, 15}}}}});
        const float lights[] = {0.6f, 0.1f, 0.9f};
        for (int i = 0; i < mesh->normalCount; ++i) mesh->normals[i].baseLight = lights[i];
        render(*scene.camera);
        std::vector<uint8_t> direct(scene.pixels.size(), 0);
        if (c.filler) {
            Camera& cam = *scene.camera;
            uint8_t* drawn = cam.buffer;
            cam.buffer = direct.data();
            c.filler(mesh->faces[0], cam);
            cam.buffer = drawn;
        }
        EXPECT_EQ(scene.pixels, direct);
        if (c.filler) {
            EXPECT_LT(std::count(direct.begin(), direct.end(), 0), long(direct.size()));
        }
    }
}

// Faces are filled near to far, each only where nearer ones left pixels open; the picture must be
// the far-to-near painting, with transparent texels letting farther faces show through.
TEST(DepthSort, NearToFarFillingPaintsAsFarToNear) {
    SceneFixture scene(96, 64, 48.0f);
    ColorMap* map = new ColorMap(&scene.world, "ramp");
    for (int r = 0; r < 32; ++r)
        for (int i = 0; i < 256; ++i) map->table[r][i] = uint8_t(r * 5 + i);
    uint8_t* holes = new uint8_t[8 * 8];
    for (int i = 0; i < 64; ++i) holes[i] = i % 3 == 0 ? 0 : uint8_t(100 + i);  // shared by all six
    std::vector<Material*> kinds;
    for (int k = 0; k < 6; ++k) {
        Material* m = scene.solid(k % 3, 16 + 32 * k);  // every shading model, solid then textured
        m->surfaceModel = k >= 3 ? kTextureSurface : kSolidSurface;
        m->colorMap = k % 2 || k >= 3 ? map : nullptr;
        m->texture = holes;
        m->textureWidth = m->textureHeight = 8;
        m->transparent = k == 4;
        kinds.push_back(m);
    }
    uint32_t seed = 7;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % uint32_t(range));
    };
    for (int f = 0; f < 60; ++f) {
        const float z = float(60 + next(400));
        auto corner = [&] { return Vec3{float(next(200) - 100) * z / 100, float(next(140) - 70) * z / 100, z}; };
        Mesh* mesh = scene.triangle(corner(), corner(), corner(), kinds[size_t(f) % kinds.size()]);
        mesh->faces[0].uv[0] = {0, 0};
        mesh->faces[0].uv[1] = {next(40), next(40)};
        mesh->faces[0].uv[2] = {next(40), next(40)};
        for (int i = 0; i < mesh->normalCount; ++i) mesh->normals[i].baseLight = float(next(100)) / 100;
    }
    render(*scene.camera);

    std::vector<FaceFill> fills;
    std::vector<DepthEntry> entries;
    for (ListEntry<Mesh>* m = scene.world.meshes.head; m; m = m->next) {
        Face& face = m->item->faces[0];
        if (!face.visible) continue;
        const Vec3& c = face.viewCentroid;
        fills.push_back({nullptr, fillFaceOf(face)});
        entries.push_back({nullptr, c.x * c.x + c.y * c.y + c.z * c.z, 0});
    }
    for (size_t i = 0; i < entries.size(); ++i) entries[i].fill = &fills[i];
    ASSERT_GT(entries.size(), 20u);
    quantizeDepths(entries.data(), int(entries.size()));
    std::vector<DepthEntry> spare(entries.size());
    const DepthEntry* sorted = sortByKey(entries.data(), spare.data(), int(entries.size()));
    std::vector<uint8_t> painted(scene.pixels.size(), 0);
    Camera& camera = *scene.camera;
    camera.buffer = painted.data();
    for (size_t i = 0; i < entries.size(); ++i) {
        const FillFace& face = sorted[i].fill->face;
        const Material& m = *face.material;
        if (m.surfaceModel == kSolidSurface) {
            if (m.shadingModel != kGouraudShading) fillFlat(face, camera, nullptr);
            else if (m.colorMap) fillGouraudColorMap(face, camera, nullptr);
            else fillGouraudSlide(face, camera, nullptr);
        } else if (m.shadingModel == kGouraudShading) {
            fillTextureGouraud(face, camera, nullptr);
        } else {
            fillTextureFlat(face, camera, nullptr);
        }
    }
    camera.buffer = scene.pixels.data();
    EXPECT_EQ(scene.pixels, painted);
    EXPECT_LT(std::count(painted.begin(), painted.end(), 0), long(painted.size()) / 2);

    // The same whatever the bands: a flat-out round's many, and a paced one's (one band while
    // a single helper fills).
    std::vector<FaceBatch> batches;
    for (ListEntry<Mesh>* m = scene.world.meshes.head; m; m = m->next) {
        batches.emplace_back();
        gatherFaces(*m->item, batches.back());
    }
    for (bool paced : {false, true}) {
        setPoolPaced(paced);
        std::vector<uint8_t> banded(painted.size(), 0);
        camera.buffer = banded.data();
        drawFaces(camera, batches.data(), int(batches.size()));
        EXPECT_EQ(banded, painted) << (paced ? "paced" : "flat out");
    }
    setPoolPaced(false);
    camera.buffer = scene.pixels.data();
}

// Two bands a thread even out a thread that starts late; a lone paced helper gets the frame whole.
TEST(DepthSort, BandsForTheThreadsFilling) {
    struct Case {
        int threads;
        bool paced;
        int bands;
    };
    const Case cases[] = {
        {1, false, 2},  // the caller alone (no helper threads)
        {8, false, 16},
        {1, true, 1},
        {2, true, 4},
        {7, true, 14},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fillBands(c.threads, c.paced), c.bands) << c.threads << (c.paced ? " paced" : " flat out");
    }
}

// Open runs are found between claimed ones; a row is full once every column is claimed. Rows are
// those of the band, here 5 and 6.
TEST(RowCoverage, GapsBetweenClaimsAndFullRows) {
    RowCoverage coverage;
    coverage.reset(20, 5, 7);
    auto gaps = [&](int y, int xl, int xr) {
        std::vector<std::pair<int, int>> found;
        coverage.forEachGap(y, xl, xr, [&](int a, int b) { found.push_back({a, b}); });
        return found;
    };
    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(gaps(5, 3, 17), (Runs{{3, 17}}));
    coverage.claim(5, 5, 6);
    coverage.claim(5, 9, 18);
    EXPECT_EQ(gaps(5, 0, 19), (Runs{{0, 4}, {7, 8}, {19, 19}}));
    EXPECT_EQ(gaps(5, 6, 12), (Runs{{7, 8}}));
    EXPECT_EQ(gaps(5, 10, 18), Runs{});
    EXPECT_EQ(gaps(6, 0, 19), (Runs{{0, 19}}));
    EXPECT_FALSE(coverage.rowFull(5));
    coverage.claim(5, 0, 4);
    coverage.claim(5, 7, 8);
    coverage.claim(5, 19, 19);
    EXPECT_TRUE(coverage.rowFull(5));
    EXPECT_FALSE(coverage.allFull());
    coverage.claim(6, 0, 19);
    EXPECT_TRUE(coverage.allFull());
    coverage.reset(20, 5, 7);
    EXPECT_EQ(gaps(5, 0, 19), (Runs{{0, 19}}));
    EXPECT_FALSE(coverage.rowFull(6));
}

// Gaps as a column-by-column look at what was claimed gives them, after random claims of whole
// gaps and of runs within gaps (as a filler with transparent texels makes them), also claimed from
// inside the walk over the gaps: rows whose claims are one run take the no-search path. Boxes are
// reported covered only when they are.
TEST(RowCoverage, GapsMatchAColumnByColumnLook) {
    std::mt19937 random(20);
    auto within = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    using Runs = std::vector<std::pair<int, int>>;
    for (int trial = 0; trial < 300; ++trial) {
        const int width = within(1, 200), first = within(0, 5), rows = within(1, 4);
        RowCoverage coverage;
        coverage.reset(width, first, first + rows);
        std::vector<std::vector<bool>> claimed(size_t(rows), std::vector<bool>(size_t(width), false));
        for (int step = 0; step < 40; ++step) {
            const int y = first + within(0, rows - 1);
            std::vector<bool>& line = claimed[size_t(y - first)];
            const int xl = within(0, width - 1), xr = within(xl, width - 1);
            Runs expected;
            for (int x = xl; x <= xr; ++x) {
                if (line[size_t(x)]) continue;
                if (expected.empty() || expected.back().second != x - 1) expected.push_back({x, x});
                expected.back().second = x;
            }
            Runs found;
            coverage.forEachGap(y, xl, xr, [&](int a, int b) {
                found.push_back({a, b});
                if (within(0, 2) == 0) return;
                for (int x = a; x <= b;) {  // claims a few runs of the gap, or all of it
                    const int end = within(0, 1) ? b : within(x, b);
                    coverage.claim(y, x, end);
                    for (int c = x; c <= end; ++c) line[size_t(c)] = true;
                    x = end + 1 + within(0, 3);
                }
            });
            ASSERT_EQ(found, expected) << trial << " " << step;
            const bool full = std::find(line.begin(), line.end(), false) == line.end();
            ASSERT_EQ(coverage.rowFull(y), full);

            // A box reaching past the band and the width: covers() says yes exactly when every
            // pixel of it is claimed, wherever no row of the box has its claims in several runs.
            const int top = first + within(-3, rows + 2), bottom = top + within(-1, 4);
            const int left = within(-5, width + 4), right = left + within(-1, within(0, 1) ? 12 : 150);
            bool allClaimed = true;
            for (int by = std::max(top, first); by <= std::min(bottom, first + rows - 1); ++by) {
                const std::vector<bool>& b = claimed[size_t(by - first)];
                for (int bx = std::max(left, 0); bx <= std::min(right, width - 1); ++bx)
                    allClaimed = allClaimed && b[size_t(bx)];
            }
            ASSERT_EQ(coverage.covers(top, bottom, left, right), allClaimed) << trial << " " << step;
        }
    }
}

}  // namespace
