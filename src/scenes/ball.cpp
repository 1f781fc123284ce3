/*
 * Each frame adds a moving light map to a scrolling banded texture and shows the sum through a
 * precomputed sphere map. ballScene builds the texture, sphere map and spot kernel once, then for
 * each frame moves the spots, rebuilds the light map, works out the scroll and draws. Texture and
 * light map share one 256 x 256 cell layout, so a sphere map entry indexes both. Texture cells are
 * multiples of 32 and light stays at 31 or less, so a sum such as 96 + 31 = 127 stays inside its
 * band of the palette.
 */
#include "scenes/ball.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "gfx2d/palette.h"
#include "pack/pack_file.h"
#include "shell/services/clock.h"
#include "shell/services/keyboard.h"
#include "shell/services/random.h"
#include "video/display.h"
#include "video/fade.h"

namespace {

constexpr double kPi = 3.141592654;
constexpr int kCells = kBallCells * kBallCells;
constexpr int kBrightestLight = 31;  // where overlapping spots saturate

float randomAngle() { return float((demo::random() % 1000) * 2.0 * kPi / 1000.0); }

// The % operator keeps the sign of its left side, so -32 stays -32 and needs the extra 256 to
// become 224.
int wrapCell(int cell) {
    cell %= kBallCells;
    return cell < 0 ? cell + kBallCells : cell;
}

// The picture reduced to its eight bands (top three bits). A missing or short file leaves the
// rest of the texture at band 0.
void readBallTexture(uint8_t* texture) {
    std::memset(texture, 0, kCells);
    PackFile* file = ZPfopen("lball.raw", "rb");
    if (!file) return;
    ZPfseek(file, 4, SEEK_SET);  // width and height: the picture is 256 x 256
    ZPfread(texture, 1, kCells, file);
    ZPfclose(file);
    for (int i = 0; i < kCells; i++) texture[i] = uint8_t(texture[i] - texture[i] % 32);
}

// The ball pixels of one frame; the rest of the screen is left as it is.
void drawBall(Screen& screen, int size, const uint16_t* sphereMap, const uint8_t* texture, const uint8_t* lightMap,
              int sx, int sy) {
    // Centres the square. Nothing is clipped here, so size may not exceed the screen's width or
    // height.
    uint8_t* row = screen.buffer + (screen.height - size) / 2 * screen.width + (screen.width - size) / 2;
    const int scroll = sy * 256 + sx;  // never negative, so the wrap is a mask
    for (int p = 0; p < size; p++, row += screen.width)
        for (int c = 0; c < size; c++) {
            // Entry 0 marks a pixel off the ball. The scroll shifts only the texture lookup; the
            // light is read at the unscrolled cell, so the spots move independently of the marble.
            const int e = sphereMap[p * size + c];
            if (e != 0) row[c] = uint8_t(texture[unsigned(e + scroll) % kCells] + lightMap[e]);
        }
}

// The sum is taken as an int, so 31 + 32 = 63 is capped before it is narrowed to a byte.
uint8_t addLight(uint8_t cell, uint8_t shade) { return uint8_t(std::min(kBrightestLight, cell + shade)); }

// One kernel row added onto the map; unaliased and of fixed length, so that it vectorises.
void addSpotRow(uint8_t* __restrict cells, const uint8_t* __restrict shape) {
    for (int x = 0; x < kSpotSize; x++) cells[x] = addLight(cells[x], shape[x]);
}

}  // namespace

void replanSpot(LightSpot& spot, int now) {
    for (int axis = 0; axis < 2; axis++) {
        spot.origin[axis] = spot.goal[axis];
        spot.goal[axis] = randomAngle();
    }
    // Carries the speed reached at the end of the old segment into the new one. It reads the old
    // times and acceleration, so it has to come before they are overwritten below. On a spot's
    // first segment they are zero and add nothing.
    for (int axis = 0; axis < 2; axis++)
        spot.velocity[axis] += float(spot.segmentEnd - spot.segmentStart) * spot.acceleration[axis];
    const double t = (demo::random() % 1000) * 100.0 / 200.0 + 300.0;
    spot.segmentStart = now;
    spot.segmentEnd = int(now + t);
    // Solves goal = origin + velocity * t + acceleration * t * t / 2 for the acceleration. From
    // rest, 1 radian in t = 500 gives 2 / 250000 = 0.000008.
    for (int axis = 0; axis < 2; axis++)
        spot.acceleration[axis] =
            float(((spot.goal[axis] - spot.origin[axis]) - spot.velocity[axis] * t) * 2.0 / (t * t));
}

void startSpot(LightSpot& spot) {
    spot = LightSpot{};
    spot.goal[0] = randomAngle();
    spot.goal[1] = randomAngle();
    demo::random();
    replanSpot(spot, 0);
}

void placeSpot(LightSpot& spot, int now) {
    const float dt = float(now - spot.segmentStart);
    for (int axis = 0; axis < 2; axis++) {
        const float position =
            dt * dt * spot.acceleration[axis] * 0.5f + spot.origin[axis] + spot.velocity[axis] * dt;
        // Half the 64-cell kernel is taken off to get from the spot's centre to its corner: angle
        // 0 gives -32, which wraps to 224.
        spot.cell[axis] = wrapCell(int(position * 256.0 * 0.5 / kPi) - 32);
    }
}

int ballSize(const Screen& screen) { return std::max(screen.width, screen.height) >> 1; }

void buildSphereMap(int size, uint16_t* map) {
    std::unique_ptr<int[]> halfWidth(new int[size]);
    const float radius = float(size / 2);
    for (int i = 0; i < size; i++) {
        const float d = float(i - size / 2);
        halfWidth[i] = int(std::sqrt(radius * radius - d * d));
    }
    const int h = size / 2;
    for (int p = 0; p < size; p++)
        for (int c = 0; c < size; c++) {
            uint16_t entry = 0;
            const int hp = halfWidth[p], hc = halfWidth[c];
            // The strict bounds also keep out rows and columns whose half width is 0, such as the
            // first, so the divisions below never divide by zero.
            if (h - hp < c && c < h + hp && h - hc < p && p < h + hc) {
                // The quotient in float, its arcsine at full precision.
                const int u = int(std::asin(double(float(c - (h - hp)) / float(2 * hp))) * 256.0 * 2.0 / kPi);
                // Both quotients lie between 0 and 1, which keeps u and v within 0 to 255. In the
                // middle of the ball 0.5 gives an arcsine of pi / 6 and cell 85, so the entry is
                // 85 * 256 + 85 = 21845.
                const int v = int(std::asin(double(float(p - (h - hc)) / float(2 * hc))) * 256.0 * 2.0 / kPi);
                entry = uint16_t(v * 256 + u);
            }
            map[p * size + c] = entry;
        }
}

void buildSpotKernel(uint8_t* kernel) {
    for (int y = 0; y < kSpotSize; y++)
        for (int x = 0; x < kSpotSize; x++) {
            // Amounts to 32 minus the distance from (32, 32). The corner (0, 0) gives 32 - 45.25,
            // cut to -13, so the clamp has to act on the int before it becomes a byte.
            const int value = int(32.0 - std::sqrt(double((y - 32) * (y - 32) + (x - 32) * (x - 32))) * 32.0 * 0.03125);
            kernel[y * kSpotSize + x] = uint8_t(value < 0 ? 0 : value);
        }
}

void buildLightMap(const LightSpot* spots, const uint8_t* kernel, uint8_t* lightMap) {
    std::memset(lightMap, 0, kCells);
    for (int i = 0; i < kLightSpots; i++) {
        // The extra i rows can push the start past the map's end: row 255 + 29 = 284 is brought
        // back to row 28 by the modulo in the loop.
        int index = (spots[i].cell[1] + i) * kBallCells + spots[i].cell[0];
        for (int y = 0; y < kSpotSize; y++, index += kBallCells) {
            // The map runs on row after row, so a row's columns past 255 continue on the next
            // one; only a row that runs past the map's last cell wraps inside.
            index %= kCells;
            const uint8_t* shape = kernel + y * kSpotSize;
            // 65472 is the last start from which 64 cells still fit, so the fast row add stays
            // inside the map.
            if (index <= kCells - kSpotSize) {
                addSpotRow(lightMap + index, shape);
                continue;
            }
            for (int x = 0; x < kSpotSize; x++) {
                const int cell = (index + x) % kCells;
                lightMap[cell] = addLight(lightMap[cell], shape[x]);
            }
        }
    }
}

void ballScroll(int now, int& sx, int& sy) {
    if (now < 500) return;
    const int k = now - 500;
    sx = int(127.0 + std::sin(k / 100.0 / 3.0) * 127.0);
    sy = int(127.0 + std::sin(k / 100.0 / 5.0) * 127.0);
    // Scales the offsets by k / 500: half at k = 250, and close to the full value when this branch
    // stops applying, so the scroll does not jump at 1000.
    if (now < 1000) {
        sx = ((k * sx) / 100) / 5;
        sy = ((k * sy) / 100) / 5;
    }
}

void ballScene(Screen& screen) {
    Palette palette;
    Palette work(256);
    int sx = 0, sy = 0;
    std::unique_ptr<uint8_t[]> texture(new uint8_t[kCells]);
    readBallTexture(texture.get());
    std::unique_ptr<uint8_t[]> lightMap(new uint8_t[kCells]);
    const int size = ballSize(screen);
    std::unique_ptr<uint16_t[]> sphereMap(new uint16_t[size * size]);
    buildSphereMap(size, sphereMap.get());
    std::unique_ptr<LightSpot[]> spots(new LightSpot[kLightSpots]);
    for (int i = 0; i < kLightSpots; i++) startSpot(spots[i]);
    std::unique_ptr<uint8_t[]> kernel(new uint8_t[kSpotSize * kSpotSize]);
    buildSpotKernel(kernel.get());

    clearScreen(screen);
    presentScreen(screen);
    palette.load("lball.bpl");
    clearScreen(screen);  // black around the ball for the whole effect
    // Taken after the loading and table building, so that these use up none of the effect's time.
    const int t0 = demo::clock();
    int level = 0;
    for (int now; (now = demo::clock() - t0) < kBallDuration;) {
        if (sceneKeys()) break;
        // The level reaches 256 at 200 hundredths, and the level test then stops further palette
        // uploads.
        if (level < 256 && now < 500) {
            level = std::min(256, now * 128 / 100);
            fadePalette(screen, palette, level, work);
        }
        if (level > 0 && now > 2000) {
            // q is 0 at 2000 and 256 at 2200, so the last hundredths of the effect run in black.
            const int q = std::min(256, (now * 128 - 256000) / 100);
            level = 256 - q;
            fadePalette(screen, palette, level, work);
        }
        for (int i = 0; i < kLightSpots; i++) {
            // Replanning comes first so that placeSpot measures from the new segment's start.
            if (uint32_t(now) > uint32_t(spots[i].segmentEnd)) replanSpot(spots[i], now);
            placeSpot(spots[i], now);
        }
        buildLightMap(spots.get(), kernel.get(), lightMap.get());
        ballScroll(now, sx, sy);
        drawBall(screen, size, sphereMap.get(), texture.get(), lightMap.get(), sx, sy);
        presentScreen(screen);
    }
}
