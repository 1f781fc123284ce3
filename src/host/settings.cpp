// Parsing of the VANTORIN_* variables. Every refusal names the variable, the value and what
// would have been accepted.
#include "host/settings.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "host/keys.h"
#include "platform/clock.h"
#include "platform/video_card.h"

namespace pc {
namespace {

// Folds an empty string into null, so callers test the pointer alone. The text is not copied: the
// result points at whatever the environment returned.
const char* value(const Environment& environment, const char* name) {
    const char* text = environment(name);
    return text && *text ? text : nullptr;
}

// Puts the name, the quoted value and the hint on one line: a speed of 0 gives bad
// VANTORIN_SPEED="0": use a whole number of refreshes from 1 to 1000.
std::string refusal(const char* name, std::string_view text, const std::string& expected) {
    return "bad " + std::string(name) + "=\"" + std::string(text) + "\": " + expected;
}

// Both bounds are inclusive. `out` is written only on success, so a setting passed in keeps its
// default when the text is refused.
bool parseInt(std::string_view text, int low, int high, int& out) {
    int parsed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // from_chars stops quietly at the first character that is no digit, so the end check is what
    // refuses "12x". Leading blanks and a plus sign fail as well.
    if (ec != std::errc() || end != text.data() + text.size() || parsed < low || parsed > high) return false;
    out = parsed;
    return true;
}

// "name@seconds,name@seconds,..."
bool parseKeys(std::string_view text, std::vector<KeyPress>& keys, std::string& problem) {
    // Each round cuts one entry off the front and appends its key, in the order written and
    // without sorting. Entries before a bad one stay in `keys`.
    while (!text.empty()) {
        size_t comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        size_t at = entry.find('@');
        if (at == std::string_view::npos) {
            problem = "\"" + std::string(entry) + "\" is not key@seconds";
            return false;
        }
        int key = keyByName(entry.substr(0, at));
        if (key < 0) {
            problem = "unknown key \"" + std::string(entry.substr(0, at)) +
                      "\" (esc, space, enter, tab, backspace, a-z, 0-9, up, down, left, right, home, end, "
                      "pgup, pgdn, ins, del, f1-f10)";
            return false;
        }
        std::string_view time = entry.substr(at + 1);
        double seconds = -1;
        auto [end, ec] = std::from_chars(time.data(), time.data() + time.size(), seconds);
        // Written as !(seconds >= 0) to refuse "nan" too, which from_chars accepts and which would
        // pass a plain seconds < 0. The upper limit also catches "inf" and keeps the sample count
        // well within what llround returns.
        if (time.empty() || ec != std::errc() || end != time.data() + time.size() || !(seconds >= 0) ||
            seconds > 1e6) {
            problem = "\"" + std::string(time) + "\" is not a time in seconds from 0 to 1000000";
            return false;
        }
        // Rounds to the nearest sample: at 44100 Hz, 0.5 seconds becomes sample 22050.
        keys.push_back(KeyPress{uint64_t(std::llround(seconds * kSampleRate)), key});
        // An entry without a comma was the last one. This must come before the next test, since
        // `text` is empty in both cases: "a@1" ends here, "a@1," is refused below.
        if (comma == std::string_view::npos) break;
        if (text.empty()) {
            problem = "empty entry after the last comma";
            return false;
        }
    }
    return true;
}

// "hh:mm:ss" or "hh:mm:ss.cc"
bool parseTimeOfDay(std::string_view text, uint32_t& hundredths) {
    // The length is settled first because the fixed positions below rely on it.
    if (text.size() != 8 && text.size() != 11) return false;
    int h = 0, m = 0, s = 0, c = 0;
    if (text[2] != ':' || text[5] != ':' || !parseInt(text.substr(0, 2), 0, 23, h) ||
        !parseInt(text.substr(3, 2), 0, 59, m) || !parseInt(text.substr(6, 2), 0, 59, s)) {
        return false;
    }
    if (text.size() == 11 && (text[8] != '.' || !parseInt(text.substr(9, 2), 0, 99, c))) return false;
    // For example, 01:02:03.04 is 3723 seconds and 4 hundredths, so 372304. The largest result,
    // 23:59:59.99, is 8639999.
    hundredths = uint32_t(((h * 60 + m) * 60 + s) * 100 + c);
    return true;
}

}  // namespace

// Stops at the first bad value, leaving the settings read before it filled in.
bool readSettings(const Environment& environment, HostSettings& settings, std::string& error) {
    // Starts from the defaults, which also drops any observers the caller had set: set them after
    // this call.
    settings = HostSettings{};
    // Read ahead of the host, whose choice below depends on whether a capture is wanted.
    if (const char* text = value(environment, "VANTORIN_CAPTURE")) settings.capturePath = text;
    if (const char* text = value(environment, "VANTORIN_WAV")) settings.wavPath = text;

    if (const char* text = value(environment, "VANTORIN_HOST")) {
        std::string_view host = text;
        if (host != "window" && host != "headless") {
            error = refusal("VANTORIN_HOST", host, "use window or headless");
            return false;
        }
        settings.host = host == "window" ? HostKind::window : HostKind::headless;
        settings.hostChosen = true;
        if (settings.host == HostKind::window && !settings.capturePath.empty()) {
            error = "VANTORIN_CAPTURE records a headless run; it cannot be used with VANTORIN_HOST=window";
            return false;
        }
    } else {
        bool display = value(environment, "DISPLAY") || value(environment, "WAYLAND_DISPLAY");
        // A capture asked for without a named host quietly wins over a display, whereas naming the
        // window host alongside it is an error.
        settings.host = display && settings.capturePath.empty() ? HostKind::window : HostKind::headless;
    }

    std::string problem;
    if (const char* text = value(environment, "VANTORIN_KEYS"); text && !parseKeys(text, settings.keys, problem)) {
        error = refusal("VANTORIN_KEYS", text, problem);
        return false;
    }
    if (const char* text = value(environment, "VANTORIN_FRAMES")) settings.framesDir = text;
    if (const char* text = value(environment, "VANTORIN_FRAMES_EVERY");
        text && !parseInt(text, 1, 1000000, settings.framesEvery)) {
        error = refusal("VANTORIN_FRAMES_EVERY", text, "use a whole number from 1 to 1000000");
        return false;
    }
    if (const char* text = value(environment, "VANTORIN_CARD")) {
        // A null card means the default only when the variable is unset; for a given name it means
        // no match and is refused.
        settings.card = findCard(text);
        if (!settings.card) {
            error = refusal("VANTORIN_CARD", text, "known cards are " + cardNames());
            return false;
        }
    }
    if (const char* text = value(environment, "VANTORIN_SPEED"); text && !parseInt(text, 1, 1000, settings.speed)) {
        error = refusal("VANTORIN_SPEED", text, "use a whole number of refreshes from 1 to 1000");
        return false;
    }
    if (const char* text = value(environment, "VANTORIN_TIME")) {
        uint32_t hundredths = 0;
        if (!parseTimeOfDay(text, hundredths)) {
            error = refusal("VANTORIN_TIME", text, "use hh:mm:ss or hh:mm:ss.cc");
            return false;
        }
        // Assigned only after a successful parse, so midnight (0) stays distinct from no time
        // given.
        settings.timeOfDay = hundredths;
    }
    return true;
}

}  // namespace pc
