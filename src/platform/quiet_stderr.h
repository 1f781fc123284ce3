#pragma once
// Standard error sent to /dev/null for a scope. SDL's probes of audio and video back-ends load
// libraries (ALSA, Wayland) that print every failed attempt there; SDL itself reports through
// SDL_GetError, and the program says what the outcome means in its own words.
namespace pc {

class QuietStandardError {
public:
    QuietStandardError();
    ~QuietStandardError();
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};

}  // namespace pc
