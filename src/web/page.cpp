#include "web/page.h"

#include <emscripten.h>

// Module.page is web/page.js.
EM_ASYNC_JS(void, webSleep, (uint32_t microseconds), { await Module.page.sleep(microseconds); });

EM_JS(void, webShowFrame, (const uint8_t* rgba, int width, int height, double workMs), {
    Module.page.showFrame(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height, workMs);
});

EM_JS(void, webShowText, (const char* html), { Module.page.showText(UTF8ToString(html)); });

namespace pc {

void pageSleep(uint32_t microseconds) { webSleep(microseconds); }

void pageShowFrame(const uint8_t* rgba, int width, int height, double workMs) {
    webShowFrame(rgba, width, height, workMs);
}

void pageShowText(const char* html) { webShowText(html); }

}  // namespace pc
