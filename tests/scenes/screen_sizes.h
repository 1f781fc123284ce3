#pragma once
// The three picture sizes the demo runs at, each with the vertical projection factor its mode
// gives the camera (the display's `aspect`).
struct ScreenSize {
    int width, height;
    float aspect;
};

inline constexpr ScreenSize kScreen320x200{320, 200, 0.83f};
inline constexpr ScreenSize kScreen640x480{640, 480, 1.0f};
inline constexpr ScreenSize kScreen800x600{800, 600, 1.0f};
inline constexpr ScreenSize kScreenSizes[] = {kScreen320x200, kScreen640x480, kScreen800x600};
