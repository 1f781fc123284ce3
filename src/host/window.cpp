// The window host on SDL2. The picture is first enlarged by whole factors with nearest
// neighbour, then fitted to the largest 4:3 rectangle of the window with linear filtering,
// which keeps pixels sharp without uneven rows (320x200 pixels are taller than wide).
#include "host/window.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "host/keys.h"
#include "host/png_writer.h"
#include "platform/quiet_stderr.h"

namespace pc {
namespace {

struct WindowState {
    bool videoReady = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* source = nullptr;  // the picture at its own size
    SDL_Texture* scaled = nullptr;  // enlarged by whole factors
    int sourceW = 0, sourceH = 0, scaledW = 0, scaledH = 0;
    Picture last;
    std::chrono::steady_clock::time_point lastPump;
};

WindowState gWindow;

// Events are fetched at most every 2 ms: a busy loop polls far more often than that.
constexpr auto kPumpInterval = std::chrono::milliseconds(2);

void destroyTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

bool createWindow() {
    gWindow.window = SDL_CreateWindow("Vantorine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                      SDL_WINDOW_RESIZABLE);
    if (!gWindow.window) return false;
    gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!gWindow.renderer) gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, SDL_RENDERER_SOFTWARE);
    return gWindow.renderer != nullptr;
}

SDL_Rect fourByThree(int outputW, int outputH) {
    int w = outputW, h = outputW * 3 / 4;
    if (h > outputH) {
        h = outputH;
        w = outputH * 4 / 3;
    }
    return SDL_Rect{(outputW - w) / 2, (outputH - h) / 2, w, h};
}

void draw() {
    const Picture& picture = gWindow.last;
    if (!gWindow.renderer || picture.width == 0) return;
    if (picture.width != gWindow.sourceW || picture.height != gWindow.sourceH) {
        destroyTexture(gWindow.source);
        gWindow.source = SDL_CreateTexture(gWindow.renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                           picture.width, picture.height);
        SDL_SetTextureScaleMode(gWindow.source, SDL_ScaleModeNearest);
        gWindow.sourceW = picture.width;
        gWindow.sourceH = picture.height;
    }
    SDL_UpdateTexture(gWindow.source, nullptr, picture.rgb.data(), picture.width * 3);
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(gWindow.renderer, &outputW, &outputH);
    SDL_Rect target = fourByThree(outputW, outputH);
    int scaledW = picture.width * std::max(1, target.w / picture.width);
    int scaledH = picture.height * std::max(1, target.h / picture.height);
    if (scaledW != gWindow.scaledW || scaledH != gWindow.scaledH) {
        destroyTexture(gWindow.scaled);
        gWindow.scaled = SDL_CreateTexture(gWindow.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                           scaledW, scaledH);
        SDL_SetTextureScaleMode(gWindow.scaled, SDL_ScaleModeLinear);
        gWindow.scaledW = scaledW;
        gWindow.scaledH = scaledH;
    }
    SDL_SetRenderDrawColor(gWindow.renderer, 0, 0, 0, 255);
    if (gWindow.scaled && SDL_SetRenderTarget(gWindow.renderer, gWindow.scaled) == 0) {
        SDL_RenderCopy(gWindow.renderer, gWindow.source, nullptr, nullptr);
        SDL_SetRenderTarget(gWindow.renderer, nullptr);
        SDL_RenderClear(gWindow.renderer);
        SDL_RenderCopy(gWindow.renderer, gWindow.scaled, nullptr, &target);
    } else {
        SDL_RenderClear(gWindow.renderer);
        SDL_RenderCopy(gWindow.renderer, gWindow.source, nullptr, &target);
    }
    SDL_RenderPresent(gWindow.renderer);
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
        if (!writePng(name, gWindow.last)) std::fprintf(stderr, "vantorin: could not write %s\n", name);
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

void showInWindow(const Picture& picture) {
    if (picture.width == 0) return;
    if (!gWindow.window && !createWindow()) {
        std::fprintf(stderr, "vantorin: could not open the window: %s\n", SDL_GetError());
        std::exit(1);
    }
    gWindow.last = picture;
    draw();
}

void pumpWindowEvents() {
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
                    draw();
                }
                break;
            default: break;
        }
    }
}

void closeWindowHost() {
    destroyTexture(gWindow.scaled);
    destroyTexture(gWindow.source);
    if (gWindow.renderer) SDL_DestroyRenderer(gWindow.renderer);
    if (gWindow.window) SDL_DestroyWindow(gWindow.window);
    if (gWindow.videoReady) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    gWindow = WindowState{};
}

void quitSdl() { SDL_Quit(); }

}  // namespace pc

#if defined(__SANITIZE_ADDRESS__)
// SDL's start-up connects to the desktop bus; without one libdbus loses a read buffer of the
// failed connection (1,032 bytes, also in a C program that does nothing but init and quit SDL).
// Leak reports from inside that library are not the program's, and say nothing on the way out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
