// The window host on SDL2. The picture fills the largest 4:3 rectangle of the window, straight
// from video RAM through a 256-entry colour table in one pass. While SDL plays sound, each
// picture is held back until its sound is heard (sdlAudioDelay) and drawn when due, at the
// machine's polls, presents and waits. With a GPU the picture is enlarged
// by whole factors into a texture that the renderer fits with linear filtering: pixels stay sharp
// without uneven rows (320x200 pixels are taller than wide). Without one it is enlarged by
// nearest neighbour straight into the window's shared-memory surface. The window opens at a whole
// multiple of the first picture's 4:3 size, so that neither way needs uneven rows there.
#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <thread>

#include "host/held_pictures.h"
#include "host/keys.h"
#include "host/png_writer.h"
#include "host/scaled_fill.h"
#include "host/sdl_audio.h"
#include "platform/quiet_stderr.h"

namespace pc {
namespace {

struct WindowState {
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;  // null: the picture goes into the window's own surface
    SDL_PixelFormat* textureFormat = nullptr;
    SDL_Texture* scaled = nullptr;     // the picture enlarged by whole factors
    int scaledW = 0, scaledH = 0;
    uint64_t drawnVersion = 0;         // the display's version last shown
    std::chrono::steady_clock::time_point lastPump;
    HeldPictures held;                 // presented pictures waiting for their sound
};

DrawObserver gDrawObserver = nullptr;  // kept across windows

WindowState gWindow;

// Events are fetched at most every 2 ms: a busy loop polls far more often than that.
constexpr auto kPumpInterval = std::chrono::milliseconds(2);

// The window opens at the largest whole multiple of the picture's 4:3 size within this.
constexpr int kOpeningWidth = 960, kOpeningHeight = 720;

void destroyTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// An OpenGL renderer drawn by the CPU (no GPU, as under Xvfb) costs several threads' worth of
// work for what the CPU does directly in one.
bool onSoftwareGl() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(gWindow.renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software"));
}

// The window's own surface when its pixels are 32-bit; null otherwise.
SDL_Surface* windowSurface() {
    SDL_Surface* surface = SDL_GetWindowSurface(gWindow.window);
    return surface && surface->format->BytesPerPixel == 4 ? surface : nullptr;
}

bool createWindow(int pictureWidth) {
    const int w43 = pictureWidth, h43 = pictureWidth * 3 / 4;
    const int factor = std::max(1, std::min(kOpeningWidth / w43, kOpeningHeight / std::max(1, h43)));
    gWindow.window = SDL_CreateWindow("Vantorine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w43 * factor,
                                      h43 * factor, SDL_WINDOW_RESIZABLE);
    if (!gWindow.window) return false;
    gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, SDL_RENDERER_ACCELERATED);
    if (gWindow.renderer && onSoftwareGl()) {
        SDL_DestroyRenderer(gWindow.renderer);
        gWindow.renderer = nullptr;
        // The window's surface likewise: shared memory with the X server, not a texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // A surface of another depth goes through SDL's software renderer, which converts.
    if (!gWindow.renderer && !windowSurface()) {
        gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, SDL_RENDERER_SOFTWARE);
        if (!gWindow.renderer) return false;
    }
    if (gWindow.renderer) gWindow.textureFormat = SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888);
    return !gWindow.renderer || gWindow.textureFormat;
}

SDL_Rect fourByThree(int outputW, int outputH) {
    int w = outputW, h = outputW * 3 / 4;
    if (h > outputH) {
        h = outputH;
        w = outputH * 4 / 3;
    }
    return SDL_Rect{(outputW - w) / 2, (outputH - h) / 2, w, h};
}

void drawIntoSurface(const IndexedDisplay& display) {
    SDL_Surface* surface = windowSurface();
    if (!surface) return;
    const SDL_Rect target = fourByThree(surface->w, surface->h);
    const uint32_t black = SDL_MapRGB(surface->format, 0, 0, 0);
    const SDL_Rect bars[] = {{0, 0, surface->w, target.y},
                             {0, target.y + target.h, surface->w, surface->h - target.y - target.h},
                             {0, target.y, target.x, target.h},
                             {target.x + target.w, target.y, surface->w - target.x - target.w, target.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(surface, &bar, black);
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    uint8_t* origin = static_cast<uint8_t*>(surface->pixels) + size_t(target.y) * surface->pitch + size_t(target.x) * 4;
    fillScaled(display, pixelTable(display, surface->format), black, origin, surface->pitch, target.w, target.h);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(gWindow.window);
}

void drawThroughRenderer(const IndexedDisplay& display) {
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(gWindow.renderer, &outputW, &outputH);
    const SDL_Rect target = fourByThree(outputW, outputH);
    const int fx = std::max(1, target.w / display.width);
    const int fy = std::max(1, target.h / display.height);
    const int scaledW = display.width * fx, scaledH = display.height * fy;
    if (scaledW != gWindow.scaledW || scaledH != gWindow.scaledH) {
        destroyTexture(gWindow.scaled);
        gWindow.scaled = SDL_CreateTexture(gWindow.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           scaledW, scaledH);
        // SDL's software renderer would filter by the CPU, at more than the whole frame costs.
        SDL_RendererInfo info;
        const bool cpu = SDL_GetRendererInfo(gWindow.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        SDL_SetTextureScaleMode(gWindow.scaled, cpu ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        gWindow.scaledW = scaledW;
        gWindow.scaledH = scaledH;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (!gWindow.scaled || SDL_LockTexture(gWindow.scaled, nullptr, &pixels, &pitch) != 0) return;
    const SDL_PixelFormat* format = gWindow.textureFormat;
    fillScaled(display, pixelTable(display, format), SDL_MapRGB(format, 0, 0, 0), pixels, pitch, scaledW, scaledH);
    SDL_UnlockTexture(gWindow.scaled);
    SDL_SetRenderDrawColor(gWindow.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gWindow.renderer);
    SDL_RenderCopy(gWindow.renderer, gWindow.scaled, nullptr, &target);
    SDL_RenderPresent(gWindow.renderer);
}

// Shows `display` unless the window already shows that version; `again` after the window lost
// or resized what it showed.
void draw(const IndexedDisplay& display, bool again) {
    if (!gWindow.window || display.width == 0 || (!again && display.version == gWindow.drawnVersion)) return;
    gWindow.drawnVersion = display.version;
    if (gWindow.renderer) {
        drawThroughRenderer(display);
    } else {
        drawIntoSurface(display);
    }
    if (gDrawObserver) gDrawObserver(display);
}

// The held picture that has come due, if any.
void drawDue() {
    if (const IndexedDisplay* due = gWindow.held.due(std::chrono::steady_clock::now())) draw(*due, false);
}

// What the window showed last, again.
void redraw() {
    if (const IndexedDisplay* shown = gWindow.held.shown()) {
        draw(*shown, true);
    } else {
        draw(displayedIndices(), true);
    }
}

void toggleFullscreen() {
    bool full = SDL_GetWindowFlags(gWindow.window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(gWindow.window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void screenshot() {
    for (int n = 1; n < 10000; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "screenshot_%04d.png", n);
        std::error_code ignored;
        if (std::filesystem::exists(name, ignored)) continue;
        if (!writePng(name, displayedPicture())) std::fprintf(stderr, "vantorin: could not write %s\n", name);
        return;
    }
}

// SDL key to DOS key code; -1 for keys DOS never sees.
int dosKey(const SDL_Keysym& keysym) {
    SDL_Keycode sym = keysym.sym;
    if (sym >= SDLK_a && sym <= SDLK_z) return (keysym.mod & KMOD_SHIFT) ? int(sym - SDLK_a + 'A') : int(sym);
    if (sym == SDLK_KP_ENTER) return 13;
    if (sym >= SDLK_F1 && sym <= SDLK_F10) return keyByName("f" + std::to_string(sym - SDLK_F1 + 1));
    switch (sym) {
        case SDLK_UP: return keyByName("up");
        case SDLK_DOWN: return keyByName("down");
        case SDLK_LEFT: return keyByName("left");
        case SDLK_RIGHT: return keyByName("right");
        case SDLK_HOME: return keyByName("home");
        case SDLK_END: return keyByName("end");
        case SDLK_PAGEUP: return keyByName("pgup");
        case SDLK_PAGEDOWN: return keyByName("pgdn");
        case SDLK_INSERT: return keyByName("ins");
        case SDLK_DELETE: return keyByName("del");
        default: break;
    }
    return sym > 0 && sym < 128 ? int(sym) : -1;  // Escape, Enter, Space, digits, punctuation
}

void handleKey(const SDL_KeyboardEvent& event) {
    const SDL_Keysym& keysym = event.keysym;
    if (keysym.sym == SDLK_F11 || (keysym.sym == SDLK_RETURN && (keysym.mod & KMOD_ALT))) {
        if (!event.repeat) toggleFullscreen();
        return;
    }
    if (keysym.sym == SDLK_F12) {
        if (!event.repeat) screenshot();
        return;
    }
    int key = dosKey(keysym);
    if (key >= 0) pushKey(key);
}

}  // namespace

bool openWindowHost(std::string& error) {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the host handles SIGINT and SIGTERM itself
    bool started;
    {
        QuietStandardError quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    if (!started) {
        error = SDL_GetError();
        return false;
    }
    // Without a display SDL falls back to drivers that show nothing: nobody would see the demo.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver == "offscreen" || driver == "dummy") {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "SDL found only its \"" + driver + "\" video driver, which shows nothing";
        return false;
    }
    gWindow.videoReady = true;
    return true;
}

void showInWindow() {
    if (inTextMode()) return;
    if (!gWindow.window && !createWindow(displayedIndices().width)) {
        std::fprintf(stderr, "vantorin: could not open the window: %s\n", SDL_GetError());
        std::exit(1);
    }
    const std::chrono::nanoseconds delay = sdlAudioDelay();
    if (delay.count() == 0 && !gWindow.held.next()) {
        draw(displayedIndices(), false);
        return;
    }
    gWindow.held.hold(displayedIndices(), std::chrono::steady_clock::now() + delay);
    drawDue();
}

void windowSleep(uint32_t microseconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
    if (std::optional<HeldPictures::Time> next = gWindow.held.next(); next && *next < until) until = *next;
    std::this_thread::sleep_until(until);
    drawDue();
}

void pumpWindowEvents() {
    drawDue();
    auto t = std::chrono::steady_clock::now();
    if (t - gWindow.lastPump < kPumpInterval) return;
    gWindow.lastPump = t;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: std::exit(0);  // the exit handler restores the terminal
            case SDL_KEYDOWN: handleKey(event.key); break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    redraw();
                }
                break;
            default: break;
        }
    }
}

void closeWindowHost() {
    gWindow.held.clear();
    destroyTexture(gWindow.scaled);
    if (gWindow.textureFormat) SDL_FreeFormat(gWindow.textureFormat);
    if (gWindow.renderer) SDL_DestroyRenderer(gWindow.renderer);
    if (gWindow.window) SDL_DestroyWindow(gWindow.window);
    if (gWindow.videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gWindow = WindowState{};
}

void setDrawObserver(DrawObserver observer) { gDrawObserver = observer; }

void quitSdl() { SDL_Quit(); }

}  // namespace pc

#if defined(__SANITIZE_ADDRESS__)
// SDL's start-up connects to the desktop bus; without one libdbus loses a read buffer of the
// failed connection (1,032 bytes, also in a C program that does nothing but init and quit SDL).
// Leak reports from inside that library are not the program's, and say nothing on the way out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
