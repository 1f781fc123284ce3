// The lagoon as the first flight opens on it: seen over the water toward the city, the waves
// stay broad enough to read as water rather than a fine even weave of pixels, and the near
// water shows no pattern that repeats across the picture, at every size and as it moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "gfx2d/palette.h"
#include "pack/archive.h"
#include "render/render.h"
#include "scenes/water.h"
#include "screen_sizes.h"

namespace {

// The wave height (0..30) of every pixel of one view, -1 where something else shows.
struct WaveView {
    int width = 0, height = 0;
    std::vector<int> heights;
    int at(int x, int y) const { return heights[std::size_t(y * width + x)]; }
};

// The city's world with its water, as the first flight sees it.
class CityLagoon : public testing::Test {
 protected:
    static void SetUpTestSuite() {
        archive_ = new PackArchive;
        ASSERT_EQ(archive_->open((std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat").c_str()), 1);
        world_ = new World;
        loadMaterials(world_, "city.mcf");
        Palette palette;
        ASSERT_EQ(palette.load("city.bpl"), 1);
        const Material* material = world_->findMaterial("water");
        ASSERT_NE(material, nullptr);
        setupWater(water_, material->texture, kWaterSize, palette);
        loadModel(*world_, "city.3ds", nullptr);
        ASSERT_EQ(loadMeshMaterials(world_, "city.mts"), 1);
        prelight(*world_);
        ASSERT_EQ(path_.load("city1.pth"), 1);
    }
    static void TearDownTestSuite() {
        delete world_;
        delete archive_;
    }

    // The view `seconds` into the flight, with the waves as they stand then.
    static WaveView view(float seconds, int width, int height, float aspect) {
        std::vector<int> waveOf(256, -1);
        for (int k = 0; k < 31; k++) waveOf[water_.blue[k]] = k;
        drawWater(water_, int(seconds * 100));
        std::vector<uint8_t> pixels(std::size_t(width * height));
        Camera* camera = new Camera(world_, nullptr, nullptr, pixels.data(), width, height, width, float(width),
                                    float(width) * aspect);
        Matrix pose;
        path_.evaluate(seconds, pose);
        camera->setLocal(pose);
        render(*camera);
        delete camera;
        WaveView v{width, height, {}};
        for (uint8_t p : pixels) v.heights.push_back(waveOf[p]);
        return v;
    }

    static inline PackArchive* archive_ = nullptr;
    static inline World* world_ = nullptr;
    static inline WaterSurface water_;
    static inline Path path_;
};

TEST_F(CityLagoon, TheOpeningViewsShowBroadWavesNotAFineWeave) {
    long change = 0, pairs = 0;
    for (float t = 1; t <= 4; t += 1) {
        const WaveView v = view(t, 640, 480, 1.0f);
        for (int y = 0; y + 1 < v.height; y++)
            for (int x = 0; x + 1 < v.width; x++) {
                const int here = v.at(x, y), right = v.at(x + 1, y), below = v.at(x, y + 1);
                if (here < 0 || right < 0 || below < 0) continue;
                change += std::abs(right - here) + std::abs(below - here);
                pairs++;
            }
    }
    ASSERT_GT(pairs, 4L * 640 * 480 / 10) << "the water fills much of these views";
    // Mean change of wave height (0..30) from a pixel to its neighbours right and below: with
    // ripples of 1.6 m it was above 6, a weave of crests and troughs a few pixels apart.
    EXPECT_LT(double(change) / double(pairs), 5.4);
}

// How strongly a region of a view repeats itself: the highest normalised autocorrelation of
// its wave heights at a shift beyond the central lobe (the shifts round none where it stays
// positive), over shifts of up to a tenth of the picture each way. Crossing waves of one
// period each give a lattice whose peak at its period comes close to 1.
double repeatPeak(const WaveView& v, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int count = 0;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            if (v.at(x, y) >= 0) sum += v.at(x, y), count++;
    if (count == 0) return 0;
    const double mean = sum / count;
    const int lx = v.width / 10, ly = v.height / 10, n = 2 * lx + 1, m = 2 * ly + 1;
    std::vector<double> r(std::size_t(n * m), 0.0);
    auto cell = [&](int dx, int dy) -> double& { return r[std::size_t((dy + ly) * n + dx + lx)]; };
    // Shifts below the middle row only: a shift and its opposite pair the same pixels.
    for (int dy = 0; dy <= ly; dy++)
        for (int dx = dy == 0 ? 0 : -lx; dx <= lx; dx++) {
            double s = 0, a2 = 0, b2 = 0;
            for (int y = y0; y < y1 - dy; y++)
                for (int x = std::max(x0, x0 - dx); x < std::min(x1, x1 - dx); x++) {
                    const int a = v.at(x, y), b = v.at(x + dx, y + dy);
                    if (a < 0 || b < 0) continue;
                    s += (a - mean) * (b - mean), a2 += (a - mean) * (a - mean), b2 += (b - mean) * (b - mean);
                }
            if (a2 > 0 && b2 > 0) cell(dx, dy) = cell(-dx, -dy) = s / std::sqrt(a2 * b2);
        }
    std::vector<char> lobe(r.size(), 0);
    std::vector<std::pair<int, int>> open{{0, 0}};
    lobe[std::size_t(ly * n + lx)] = 1;
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        for (const auto& [ox, oy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int X = x + ox, Y = y + oy;
            if (std::abs(X) > lx || std::abs(Y) > ly) continue;
            const std::size_t q = std::size_t((Y + ly) * n + X + lx);
            if (lobe[q] || r[q] <= 0) continue;
            lobe[q] = 1;
            open.push_back({X, Y});
        }
    }
    double peak = 0;
    for (std::size_t k = 0; k < r.size(); k++)
        if (!lobe[k]) peak = std::max(peak, r[k]);
    return peak;
}

// The near water, the lowest quarter of the picture less its sides, a second either side of
// the moment the flight opens on the lagoon: the waves sway and the camera moves between.
TEST_F(CityLagoon, TheNearWaterRepeatsNoPatternAtAnySize) {
    for (const ScreenSize s : kScreenSizes)
        for (const float t : {3.0f, 4.0f, 5.0f}) {
            const WaveView v = view(t, s.width, s.height, s.aspect);
            const double peak = repeatPeak(v, s.width / 10, s.height * 3 / 4, s.width * 9 / 10, s.height);
            EXPECT_LT(peak, 0.36) << s.width << "x" << s.height << " at " << t << " s";
        }
}

}  // namespace
