#pragma once
// The one display record: the display fills it, the 2D layer and the scenes draw into its
// buffer, the refresh timer counts in it. The program's one instance is `screen` (video/display.h).
#include <cstdint>

#include "platform/frame_counter.h"
#include "platform/video_bios.h"

struct Screen {
    int width;
    int height;
    float aspect;  // vertical projection factor: 1.0 in VESA modes, 0.83 in 320x200
    uint8_t* buffer;  // width x height palette indices, pitch = width
    int vesa;
    pc::ModeInfoBlock modeInfo;  // of the chosen VESA mode
    int window;  // 0 = window A, 1 = window B
    uint32_t windowBase;  // linear address of the write window
    int frameRate;  // always 70
    pc::FrameCounter frameCount;  // display refreshes since the counter started
};
