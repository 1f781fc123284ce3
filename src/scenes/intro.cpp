/*
 * Plays the opening as a chain of phases that share one world, camera and pair of palettes.
 * logoPhase lights a picture through a glow buffer, spacePhases flies past two models over a tiled
 * background, and titlePhase shows a picture with text. The first two return false on a key, and
 * introScene then skips the rest. Each phase measures time in frames from its own start, and
 * brightness, fades and camera pose are computed from that elapsed time. The order matters for the
 * palette: spacePhases leaves the title's colours loaded for titlePhase.
 */
#include "scenes/intro.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "engine/camera.h"
#include "engine/color_map.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/matrix.h"
#include "engine/mesh_materials.h"
#include "engine/path.h"
#include "engine/reader_3ds.h"
#include "engine/world.h"
#include "gfx2d/font.h"
#include "gfx2d/palette.h"
#include "gfx2d/picture.h"
#include "gfx2d/text_overlay.h"
#include "render/render.h"
#include "scenes/glow_field.h"
#include "scenes/path_clock.h"
#include "scenes/screen_camera.h"
#include "scenes/tile_image.h"
#include "shell/services/keyboard.h"
#include "shell/services/timing.h"
#include "video/display.h"
#include "video/fade.h"

namespace {

// One text bitmap at a time, drawn centred.
struct Caption {
    // Null until set is called; width and height are filled in by renderText and belong to the
    // current bitmap.
    std::unique_ptr<uint8_t[]> bitmap;
    int width = 0;
    int height = 0;

    void set(const char* text) {
        // Frees the old bitmap first, so that two are never held at once.
        bitmap.reset();
        bitmap = renderText(text, width, height);
    }
    void draw(Screen& screen, int strength) const {
        drawTextBitmap((screen.width - width) / 2, (screen.height - height) / 2, width, height, strength,
                       bitmap.get(), screen);
    }
};

// Logo pixels through the colour-map rows their glow bytes pick; the rows do not overlap. Kept
// out of line: inlined into the scene its loop spilled to the stack at every pixel.
[[gnu::noinline]] void lookUpRow(uint8_t* __restrict target, const uint8_t* __restrict pixels,
                                 const uint8_t* __restrict glow, const ColorMap& map, int count) {
    // The shift turns a glow byte of 0..255 into a row of 0..31, so eight neighbouring brightness
    // values share a row: 200 picks row 25.
    for (int x = 0; x < count; x++) target[x] = map.table[glow[x] >> 3][pixels[x]];
}

// The logo centred, each pixel looked up in the colour-map row of its glow byte. Pixels that
// would fall off the screen are left out.
void composeLogo(Screen& screen, const Picture& logo, const uint8_t* glow, const ColorMap& map) {
    // Negative when the logo is wider than the screen. With a 320 pixel screen and a 400 pixel
    // logo, left is -40, so columns 40 to 359 are drawn, starting at screen column 0.
    const int left = (screen.width - logo.width) / 2;
    const int top = (screen.height - logo.height) / 2;
    const int firstColumn = std::max(0, -left);
    const int endColumn = std::min(logo.width, screen.width - left);
    for (int y = std::max(0, -top); y < std::min(logo.height, screen.height - top); y++) {
        // One offset serves both arrays, because the glow buffer has the logo's size and row
        // layout.
        const size_t from = size_t(y) * size_t(logo.width) + size_t(firstColumn);
        lookUpRow(screen.buffer + size_t(top + y) * size_t(screen.width) + size_t(left + firstColumn),
                  logo.pixels.get() + from, glow + from, map, endColumn - firstColumn);
    }
}

// Phase 1. False when Space ended the scene.
bool logoPhase(Screen& screen, World& world, Palette& palette, Palette& work) {
    palette.load("kestpic.bpl");
    loadColorMap(&world, "kestpic.cmp");
    const ColorMap* map = world.findColorMap("kestpic.cmp");
    Picture logo;
    readPicture(pictureVariant(screen, "kestpic.raw", "kestpics.raw"), logo);
    // Not initialised here: the first glow.update overwrites every byte. GlowField keeps only the
    // raw pointer, so this buffer has to outlive it.
    std::unique_ptr<uint8_t[]> glowBuffer(new uint8_t[size_t(logo.width) * size_t(logo.height)]);
    GlowField glow(glowBuffer.get(), logo.width, logo.height, 100);
    Caption caption;
    caption.set("KESTRALUNE");
    buildWhitenTable(palette);
    clearScreen(screen);
    presentScreen(screen);
    setPalette(screen, palette);

    const uint32_t rate = uint32_t(screen.frameRate);
    const int start = screen.frameCount;
    uint32_t prev = 0;
    int level = 256;
    for (uint32_t elapsed; (elapsed = elapsedFrames(screen, start)) < 21 * rate;) {
        // The last of the 21 seconds is the fade to black; once the level is down to 0 the palette
        // is left alone.
        if (level > 0 && elapsed > 20 * rate) {
            level = fadeOutLevel(elapsed, 20 * rate, screen.frameRate);
            fadePalette(screen, palette, level, work);
        }
        if (sceneKeys()) return false;
        if (elapsed < 20 * rate) {
            // Forty steps a second plus one, truncated, so the blobs move at least one step per
            // pass. At 70 frames a second a gap of one frame gives 1.57, hence 1 step, and a gap
            // of two gives 2.14, hence 2.
            int steps = int((elapsed - prev) * 40.0 / rate + 1.0);
            // From second 13 the floor climbs by 64 a second, reaching 256 at second 17, where
            // update caps it at 255 and the whole logo uses row 31. The comparison also keeps the
            // unsigned subtraction from wrapping.
            glow.update(steps, elapsed < 13 * rate ? 0 : (elapsed - 13 * rate) * 64 / rate);
        }
        if (map && logo.pixels) composeLogo(screen, logo, glowBuffer.get(), *map);
        if (elapsed > 13 * rate) {
            uint32_t strength = (elapsed - 13 * rate) * 32 / rate;
            caption.draw(screen, strength < 32 ? int(strength) : 32);
        }
        presentScreen(screen);
        prev = elapsed;
    }
    caption.bitmap.reset();
    clearScreen(screen);
    presentScreen(screen);
    return true;
}

// Phases 2 to 4 over the star tile. False when Space ended the scene.
bool spacePhases(Screen& screen, World& world, Camera& camera, Palette& palette, Palette& work) {
    Picture stars;
    readPicture("space.raw", stars);
    // Borrows the pixels of stars, which therefore has to live as long as the tile is drawn.
    const TileImage tile{stars.pixels.get(), stars.width, stars.height};
    SceneNode* shuttle = new SceneNode(&world, nullptr, nullptr);
    SceneNode* station = new SceneNode(&world, nullptr, nullptr);
    // Both models are loaded and lit together here, before the station is switched off for the
    // shuttle's flight.
    buildIntroModels(world, shuttle, station);
    Path shuttlePath;
    Path stationPath;
    shuttlePath.load("shuttle.pth");
    stationPath.load("station.pth");
    palette.load("space.bpl");
    station->setEnabled(0);
    // Index of the text now held by caption. It starts at 0 because "Presents" is rendered before
    // the flight, and must match the first entry of introCaptions.
    int captionIndex = 0;
    buildWhitenTable(palette);
    Caption caption;
    caption.set("Presents");
    // Set before the tiles are presented, so that they stay hidden until the fade-in raises the
    // palette.
    setSolidPalette(screen, work, 0);
    tileBackground(screen, tile);
    presentScreen(screen);

    const uint32_t rate = uint32_t(screen.frameRate);
    // Fade-in: no keyboard, nothing redrawn.
    int start = screen.frameCount;
    int level = 0;
    for (uint32_t elapsed; (elapsed = elapsedFrames(screen, start)) < 4 * rate;) {
        if (level < 256) {
            level = fadeInLevel(elapsed, screen.frameRate);
            fadePalette(screen, palette, level, work);
        }
    }

    // Shuttle flight with the captions.
    Matrix pose;
    // The clock restarts, so the path and the caption windows both count from the start of the
    // flight, not from the fade-in.
    start = screen.frameCount;
    for (uint32_t elapsed; beforePathEnd(elapsed = elapsedFrames(screen, start), shuttlePath, rate);) {
        if (sceneKeys()) return false;
        shuttlePath.evaluate(pathSeconds(elapsed, rate), pose);
        camera.setLocal(pose);
        tileBackground(screen, tile);
        render(camera);
        for (int i = 0; i < 3; i++) {
            const CaptionWindow& w = introCaptions[i];
            int strength = captionStrength(elapsed, w.rise * rate, w.fall * rate, w.end * rate, rate);
            if (strength < 0) continue;
            // Renders a text only once, in the first frame its window is open. The index only
            // rises, so the windows have to be in time order.
            if (captionIndex < i) {
                caption.set(w.text);
                captionIndex = i;
            }
            caption.draw(screen, strength);
        }
        presentScreen(screen);
    }
    caption.bitmap.reset();
    delete shuttle;
    station->setEnabled(1);

    // Station flight, black one second before its path ends.
    const double fadeStart = rate * (double(stationPath.endTime()) - 2.0);
    start = screen.frameCount;
    level = 256;
    for (uint32_t elapsed; beforePathEnd(elapsed = elapsedFrames(screen, start), stationPath, rate);) {
        if (sceneKeys()) return false;
        if (level > 0 && elapsed > fadeStart) {
            level = pathFadeOutLevel(elapsed, fadeStart, 256.0, rate);
            fadePalette(screen, palette, level, work);
        }
        stationPath.evaluate(pathSeconds(elapsed, rate), pose);
        camera.setLocal(pose);
        tileBackground(screen, tile);
        render(camera);
        presentScreen(screen);
    }
    // Blanks the screen's palette before the title's colours are loaded, so the last station frame
    // is not seen in them. titlePhase loads no palette itself and relies on this one.
    setSolidPalette(screen, work, 0);
    palette.load("vantopic.bpl");
    delete station;
    return true;
}

// Phase 5: the title fades in with its text, then the palette fades out; no keyboard.
void titlePhase(Screen& screen, Palette& palette, Palette& work) {
    Picture title;
    readPicture(pictureVariant(screen, "vantopic.raw", "vantopcs.raw"), title);
    Caption caption;
    caption.set("Vantorine");
    clearScreen(screen);
    presentScreen(screen);
    buildWhitenTable(palette);

    const uint32_t rate = uint32_t(screen.frameRate);
    // Both loops below count from this start: the title stands until second 8 and fades out until
    // second 9.
    const int start = screen.frameCount;
    int level = 0;
    for (uint32_t elapsed; (elapsed = elapsedFrames(screen, start)) < 8 * rate;) {
        // Put down afresh in every pass, so the caption is drawn over the clean picture and not
        // over its own earlier, dimmer copy.
        placePicture(screen, title);
        if (level < 256) {
            level = fadeInLevel(elapsed, screen.frameRate);
            fadePalette(screen, palette, level, work);
        }
        caption.draw(screen, titleStrength(elapsed, rate));
        presentScreen(screen);
    }
    level = 256;
    for (uint32_t elapsed; (elapsed = elapsedFrames(screen, start)) < 9 * rate;) {
        if (level > 0) {
            // Only the palette changes from here on; the last presented frame stays up.
            level = fadeOutLevel(elapsed, 8 * rate, screen.frameRate);
            fadePalette(screen, palette, level, work);
        }
    }
}

}  // namespace

// The windows must not overlap, since a single Caption holds one text at a time. The flight loop
// counts three entries.
const CaptionWindow introCaptions[3] = {{"Presents", 2, 9, 10}, {"a Demo", 15, 22, 23}, {"At Dunmoral 96", 28, 35, 36}};

void buildIntroModels(World& world, SceneNode* shuttle, SceneNode* station) {
    loadModel(world, "shuttle.3ds", shuttle);
    loadModel(world, "station.3ds", station);

    loadMaterials(&world, "intro.mcf");
    loadMeshMaterials(&world, "shuttle.mts");
    loadMeshMaterials(&world, "station.mts");

    // Ambient counts only while the light is baked; it goes back to 0 after prelight so that
    // rendering does not add it again.
    world.ambient = 0.2f;
    Light* light = new Light(&world, nullptr, nullptr, kDirectionalLight);
    Matrix a;
    Matrix b;
    // Minus 90 degrees about Y combined with 45 degrees about Z sets the direction of the light.
    rotationY(a, -1.5707964f);
    rotationZ(b, 0.7853982f);
    multiplyRotation(a, b);
    light->setLocal(a);
    light->setIntensity(1.0f);
    prelight(world);
    world.ambient = 0.0f;
    // Runs after prelight, which needs the light; the pointer above must not be used past this
    // line.
    deleteItems(world.lights);
}

int captionStrength(uint32_t elapsed, uint32_t riseStart, uint32_t fallStart, uint32_t end, uint32_t rate) {
    // Returning early keeps the unsigned subtractions below from wrapping. At 70 frames a second
    // the first caption has rise 140, fall 630 and end 700: frame 175 gives 31 * 35 / 70 = 15, and
    // frame 665 gives 31 - 15 = 16.
    if (elapsed <= riseStart || elapsed >= end) return -1;
    if (elapsed < fallStart) {
        uint32_t up = 31 * (elapsed - riseStart) / rate;
        return up < 31 ? int(up) : 31;
    }
    int down = 31 - int(31 * (elapsed - fallStart) / rate);
    // Stays at 0, not -1, if the end lies more than a second after the start of the fall.
    return down > 0 ? down : 0;
}

int titleStrength(uint32_t elapsed, uint32_t rate) {
    // Signed arithmetic, because the value is negative at first. At 70 frames a second, frame 70
    // gives (1120 - 210) / 70 = 13, and 31 is reached at frame 149.
    int strength = (16 * int(elapsed) - 3 * int(rate)) / int(rate);
    return strength < 0 ? 0 : strength > 31 ? 31 : strength;
}

void introScene(Screen& screen) {
    Palette palette;
    Palette work(256);
    World world;
    Camera* camera = newScreenCamera(world, nullptr, screen);
    if (!logoPhase(screen, world, palette, work)) return;
    if (!spacePhases(screen, world, *camera, palette, work)) return;
    titlePhase(screen, palette, work);
}
