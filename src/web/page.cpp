/*
 * Carries the host's requests from C++ to the page's JavaScript. Strings cross as addresses in the
 * program's memory and are decoded on the other side, and the `pc` functions hide this from their
 * callers.
 */
#include "web/page.h"

#include <emscripten.h>

#include <cstdlib>

// Module.page is web/page.js.
EM_ASYNC_JS(void, webSleep, (uint32_t microseconds), { await Module.page.sleep(microseconds); });

// The length leaves out the terminating zero, hence the + 1. The caller owns the allocated copy
// and must free it, as pageSetting does.
EM_JS(char*, webSetting, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name)) || "";
    const size = lengthBytesUTF8(value) + 1;
    const copy = _malloc(size);
    stringToUTF8(value, copy, size);
    return copy;
});

EM_JS(int, webFlag, (const char* name), { return new URLSearchParams(location.search).has(UTF8ToString(name)); });

// `subarray` gives a view of the program's memory, not a copy; 320x200 pixels span 256000 bytes.
EM_JS(void, webShowFrame, (const uint8_t* rgba, int width, int height, double refresh, const char* scene,
                           double workMs), {
    Module.page.showFrame(rgba ? HEAPU8.subarray(rgba, rgba + width * height * 4) : null, width, height,
                          {refresh, scene: UTF8ToString(scene), workMs});
});

EM_JS(void, webShowText, (const char* html), { Module.page.showText(UTF8ToString(html)); });

EM_JS(void, webNoteDigest, (const char* hex, uint32_t frames), { Module.page.noteDigest(UTF8ToString(hex), frames); });

namespace pc {

std::string pageSetting(const char* name) {
    char* value = webSetting(name);
    std::string copy = value;
    std::free(value);
    return copy;
}

bool pageFlag(const char* name) { return webFlag(name) != 0; }

void pageSleep(uint32_t microseconds) { webSleep(microseconds); }

void pageShowFrame(const uint8_t* rgba, int width, int height, const PresentNote& note) {
    // The 64-bit refresh count crosses as a double, which is exact up to 2^53.
    webShowFrame(rgba, width, height, double(note.refresh), note.scene, note.workMs);
}

void pageShowText(const char* html) { webShowText(html); }

void pageNoteDigest(const char* hex, uint32_t frames) { webNoteDigest(hex, frames); }

}  // namespace pc
