// The tube's far end, where every quad still shows one whole plasma tile in a few pixels: the
// picture round the dark opening changes smoothly from pixel to pixel instead of breaking
// into spokes and moire, at every size, in the funnel and in the endless tube.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/matrix.h"
#include "engine/mesh.h"
#include "engine/world.h"
#include "gfx2d/palette.h"
#include "pack/archive.h"
#include "render/render.h"
#include "scenes/tube.h"
#include "scenes/tube_flight.h"
#include "scenes/tube_rings.h"
#include "screen_sizes.h"

namespace {

constexpr int kRate = 70;

// The wormhole's tube with its materials and light, drawn where the flight has the camera.
struct TubeView {
    PackArchive archive;
    World world;
    Mesh* tube = new Mesh(&world, nullptr, nullptr);
    Light* light = new Light(&world, nullptr, nullptr, kPointLight);
    Palette palette;
    RingBuffer rings{2000.0f, 0};

    explicit TubeView(const char* material) {
        EXPECT_EQ(archive.open((std::string(VANTORIN_BINARY_DIR) + "/data/vantorin.dat").c_str()), 1);
        loadMaterials(&world, "wormhole.mcf");
        world.ambient = 0.1f;
        EXPECT_EQ(palette.load("wormhole.bpl"), 1);
        buildTube(*tube);
        setTubeMaterial(*tube, world.findMaterial(material));
        shapeFunnel(*tube);
    }

    // Brightness (0..255) of every pixel with the camera at `mc`; -1 where nothing was drawn.
    std::vector<float> draw(const Matrix& mc, const ScreenSize& s) {
        Matrix ml;
        identity(ml);
        row(ml, 3).z = float(row(mc, 3).z + 400.0);
        light->setLocal(ml);
        std::vector<uint8_t> pixels(std::size_t(s.width * s.height), 0);
        Camera* camera = new Camera(&world, nullptr, nullptr, pixels.data(), s.width, s.height, s.width,
                                    float(s.width), float(s.width) * s.aspect);
        camera->setLocal(mc);
        render(*camera);
        delete camera;
        std::vector<float> out;
        for (uint8_t p : pixels) {
            const RGB& c = *palette.entry(p);
            out.push_back(p == 0 ? -1.0f : 0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
        }
        return out;
    }
};

// Of the brightness round the opening (from its rim out to twice its radius, the opening being
// the undrawn pixels taken as a disc), the share that changes from one pixel to the next: its
// variance about the mean of each pixel's 3 x 3 neighbourhood over its variance about the
// ring's mean. Smooth shading stays near 0; a texture broken into single pixels comes near 1.
// Returns -1 when the opening is not in the picture.
double pixelNoiseRoundTheOpening(const std::vector<float>& b, const ScreenSize& s) {
    double cx = 0, cy = 0;
    int open = 0;
    for (int y = 0; y < s.height; y++)
        for (int x = 0; x < s.width; x++)
            if (b[std::size_t(y * s.width + x)] < 0) cx += x, cy += y, open++;
    const double radius = std::sqrt(open / 3.14159265);
    if (open == 0 || radius < s.width / 40.0) return -1;
    cx /= open, cy /= open;
    std::vector<std::pair<int, int>> ring;
    double sum = 0;
    for (int y = 1; y + 1 < s.height; y++)
        for (int x = 1; x + 1 < s.width; x++) {
            const double d = std::hypot(x - cx, y - cy);
            bool drawn = true;
            for (int j = -1; j <= 1; j++)
                for (int i = -1; i <= 1; i++) drawn = drawn && b[std::size_t((y + j) * s.width + x + i)] >= 0;
            if (d > 1.05 * radius && d < 2 * radius && drawn) ring.push_back({x, y}), sum += b[std::size_t(y * s.width + x)];
        }
    if (ring.size() < 100) return -1;
    const double mean = sum / double(ring.size());
    double fine = 0, all = 0;
    for (const auto& [x, y] : ring) {
        double around = 0;
        for (int j = -1; j <= 1; j++)
            for (int i = -1; i <= 1; i++) around += b[std::size_t((y + j) * s.width + x + i)];
        const double v = b[std::size_t(y * s.width + x)];
        fine += (v - around / 9) * (v - around / 9);
        all += (v - mean) * (v - mean);
    }
    return all > 0 ? fine / all : 0;
}

Matrix funnelCamera(TubeView&, uint32_t t) { return approachCamera(t, kRate); }
Matrix endlessTubeCamera(TubeView& view, uint32_t t) { return endlessTubeStep(*view.tube, view.rings, t, kRate); }

struct Phase {
    const char* name;
    const char* material;
    uint32_t from, to;  // refreshes since the phase's start
    Matrix (*camera)(TubeView&, uint32_t);
};
const Phase kFunnel{"funnel", "WORMHOLE1", 10 * kRate, 15 * kRate, funnelCamera};
const Phase kEndlessTube{"endless tube", "WORMHOLE2", 0, 29 * kRate / 2, endlessTubeCamera};

struct Case {
    const Phase& phase;
    ScreenSize size;
    double bound;  // on the mean over the phase's views
};

// Every half second of the phase, the views that show the opening. Smaller pictures give each
// tile fewer pixels, so there the shading and the tube's own edges alone change more from pixel
// to pixel (a plain tile leaves about 0.15 round the endless tube's opening at 320x200). Tiles
// whose waves bend to and fro along the tube, or cross it in sharp crests, come to about 1.3
// times these bounds in the funnel and 1.6 times in the endless tube.
TEST(WormholeFarEnd, IsSmoothRoundTheOpeningAtEverySize) {
    const Case cases[] = {
        {kFunnel, kScreen320x200, 0.2},      {kFunnel, kScreen640x480, 0.062},
        {kFunnel, kScreen800x600, 0.043},    {kEndlessTube, kScreen320x200, 0.35},
        {kEndlessTube, kScreen640x480, 0.1}, {kEndlessTube, kScreen800x600, 0.075},
    };
    for (const Case& c : cases) {
        TubeView view(c.phase.material);
        double sum = 0;
        int views = 0;
        for (uint32_t t = c.phase.from; t <= c.phase.to; t += kRate / 2) {
            const double noise = pixelNoiseRoundTheOpening(view.draw(c.phase.camera(view, t), c.size), c.size);
            if (noise >= 0) sum += noise, views++;
        }
        const std::string what = std::string(c.phase.name) + " at " + std::to_string(c.size.width) + "x" +
                                 std::to_string(c.size.height);
        ASSERT_GE(views, 6) << what << ": the opening is in view for much of it";
        EXPECT_LT(sum / views, c.bound) << what;
    }
}

}  // namespace
