/*
 * Runs the sound set-up as up to three questions through one shared prompt. Answers are kept as
 * list indexes and turned back into settings only at the end, so a read error leaves config
 * untouched.
 */
#include "sound/menu.h"

#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

namespace sound {
namespace {

// Labels are built from these lists in order and the chosen index is looked up in them again, so
// reordering a list keeps menu and setting in step.
constexpr int kRates[] = {8000, 11025, 22050, 32000, 44100, 48000};
constexpr int kModes[] = {k8Bit | kMono, k8Bit | kStereo, k16Bit | kMono, k16Bit | kStereo};

std::string modeName(int mode) {
    return std::string(mode & k16Bit ? "16-bit " : "8-bit ") + (mode & kStereo ? "stereo" : "mono");
}

// Asks one question with `labels` numbered from 1; returns the chosen index (0-based) in
// `choice`, which comes in as the default.
MenuEnd ask(std::FILE* in, std::FILE* out, const char* title, std::span<const std::string> labels,
            int& choice) {
    std::fprintf(out, "%s\n", title);
    for (size_t i = 0; i < labels.size(); ++i) std::fprintf(out, "  %zu. %s\n", i + 1, labels[i].c_str());
    for (;;) {
        std::fprintf(out, "Choice [%d]: ", choice + 1);
        std::fflush(out);
        char line[64];
        // A null result means end of input or a failure, and ferror tells which; choice still
        // holds the default.
        if (!std::fgets(line, sizeof line, in)) {
            std::fprintf(out, "\n");
            return std::ferror(in) ? MenuEnd::readError : MenuEnd::endOfInput;
        }
        // The rest of an overlong line is read and dropped with it.
        while (!std::strchr(line, '\n')) {
            char rest[64];
            // A last line without a newline ends here and is still judged as an answer.
            if (!std::fgets(rest, sizeof rest, in)) break;
            if (std::strchr(rest, '\n')) break;
        }
        char* end = nullptr;
        long n = std::strtol(line, &end, 10);
        bool blank = std::strspn(line, " \t\r\n") == std::strlen(line);
        // Tested before the number, since strtol gives 0 for a blank line and that would be
        // refused.
        if (blank) return MenuEnd::answered;
        // Only white space may follow the number: "2" gives index 1, while "2x" and "0" are asked
        // again.
        if (std::strspn(end, " \t\r\n") == std::strlen(end) && n >= 1 && n <= long(labels.size())) {
            choice = int(n - 1);
            return MenuEnd::answered;
        }
        std::fprintf(out, "Please answer 1 to %zu.\n", labels.size());
    }
}

template <size_t N>
int indexOf(const int (&values)[N], int value, int fallback) {
    for (size_t i = 0; i < N; ++i)
        if (values[i] == value) return int(i);
    return fallback;
}

}  // namespace

MenuEnd runMenus(std::FILE* in, std::FILE* out, Config& config, int defaultDevice) {
    std::string devices[kDeviceCount], rates[std::size(kRates)], modes[std::size(kModes)];
    for (int d = 0; d < kDeviceCount; ++d) devices[d] = deviceName(d);
    for (size_t i = 0; i < std::size(kRates); ++i) rates[i] = std::to_string(kRates[i]) + " Hz";
    for (size_t i = 0; i < std::size(kModes); ++i) modes[i] = modeName(kModes[i]);

    int device = defaultDevice;
    // A rate missing from the list falls back to the default one: 12345 selects 44100 at index 4,
    // shown as choice 5.
    int rate = indexOf(kRates, config.mixRate, indexOf(kRates, Config{}.mixRate, 0));
    int mode = indexOf(kModes, config.outputMode, indexOf(kModes, Config{}.outputMode, 0));

    std::fprintf(out, "Sound set-up\n");
    MenuEnd end = ask(in, out, "Sound device:", devices, device);
    if (end == MenuEnd::answered) end = ask(in, out, "Mixing rate:", rates, rate);
    if (end == MenuEnd::answered) end = ask(in, out, "Output mode:", modes, mode);
    // Early end of input still stores the answers given so far, with defaults for the rest.
    if (end != MenuEnd::readError) {
        config.device = device;
        config.mixRate = kRates[rate];
        config.outputMode = kModes[mode];
    }
    return end;
}

}  // namespace sound
