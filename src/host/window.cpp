// The window host on SDL2. The picture is enlarged by whole factors with nearest neighbour while
// it is copied into the texture, which is then fitted to the largest 4:3 rectangle of the window
// with linear filtering: pixels stay sharp without uneven rows (320x200 pixels are taller than
// wide), in one pass of the renderer. Without a GPU the one pass is a nearest-neighbour stretch.
#include "host/window.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    bool software = false;          // SDL's own renderer: the CPU does the scaling
    SDL_Texture* scaled = nullptr;  // the picture enlarged by whole factors
    int scaledW = 0, scaledH = 0;
    std::chrono::steady_clock::time_point lastPump;
};

WindowState gWindow;

// Events are fetched at most every 2 ms: a busy loop polls far more often than that.
constexpr auto kPumpInterval = std::chrono::milliseconds(2);

void destroyTexture(SDL_Texture*& texture) {
    if (texture) SDL_DestroyTexture(texture);
    texture = nullptr;
}

// An OpenGL renderer drawn by the CPU (no GPU, as under Xvfb) costs several threads' worth of
// work for what SDL's own software renderer does in one.
bool onSoftwareGl() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(gWindow.renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned kGlRenderer = 0x1F01;
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    return name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") || std::strstr(name, "Software"));
}

bool createWindow() {
    gWindow.window = SDL_CreateWindow("Vantorine", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                                      SDL_WINDOW_RESIZABLE);
    if (!gWindow.window) return false;
    gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, SDL_RENDERER_ACCELERATED);
    if (gWindow.renderer && onSoftwareGl()) {
        SDL_DestroyRenderer(gWindow.renderer);
        gWindow.renderer = nullptr;
        // The window's own framebuffer likewise: shared memory with the X server, not a texture.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!gWindow.renderer) {
        gWindow.renderer = SDL_CreateRenderer(gWindow.window, -1, SDL_RENDERER_SOFTWARE);
        gWindow.software = true;
    }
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

// Fills the texture from `picture`, each pixel repeated by the whole factors that fit the 4:3
// rectangle, and shows it there.
void draw(const Picture& picture) {
    if (!gWindow.renderer || picture.width == 0) return;
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(gWindow.renderer, &outputW, &outputH);
    const SDL_Rect target = fourByThree(outputW, outputH);
    // Filtered scaling by the CPU would cost more than the whole frame: there the picture is
    // stretched by nearest neighbour alone.
    const int fx = gWindow.software ? 1 : std::max(1, target.w / picture.width);
    const int fy = gWindow.software ? 1 : std::max(1, target.h / picture.height);
    const int scaledW = picture.width * fx, scaledH = picture.height * fy;
    if (scaledW != gWindow.scaledW || scaledH != gWindow.scaledH) {
        destroyTexture(gWindow.scaled);
        gWindow.scaled = SDL_CreateTexture(gWindow.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           scaledW, scaledH);
        SDL_SetTextureScaleMode(gWindow.scaled, gWindow.software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        gWindow.scaledW = scaledW;
        gWindow.scaledH = scaledH;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (!gWindow.scaled || SDL_LockTexture(gWindow.scaled, nullptr, &pixels, &pitch) != 0) return;
    const uint8_t* rgb = picture.rgb.data();
    for (int y = 0; y < picture.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * fy * pitch);
        for (int x = 0; x < picture.width; ++x, rgb += 3) {
            const uint32_t argb = 0xFF000000u | uint32_t(rgb[0]) << 16 | uint32_t(rgb[1]) << 8 | rgb[2];
            for (int k = 0; k < fx; ++k) *row++ = argb;
        }
        uint8_t* first = static_cast<uint8_t*>(pixels) + size_t(y) * fy * pitch;
        for (int k = 1; k < fy; ++k) std::memcpy(first + size_t(k) * pitch, first, size_t(scaledW) * 4);
    }
    SDL_UnlockTexture(gWindow.scaled);
    SDL_SetRenderDrawColor(gWindow.renderer, 0, 0, 0, 255);
    SDL_RenderClear(gWindow.renderer);
    SDL_RenderCopy(gWindow.renderer, gWindow.scaled, nullptr, &target);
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

void showInWindow(const Picture& picture) {
    if (picture.width == 0) return;
    if (!gWindow.window && !createWindow()) {
        std::fprintf(stderr, "vantorin: could not open the window: %s\n", SDL_GetError());
        std::exit(1);
    }
    draw(picture);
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
                    draw(displayedPicture());
                }
                break;
            default: break;
        }
    }
}

void closeWindowHost() {
    destroyTexture(gWindow.scaled);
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
