/*
 * Translates a key name to its code by trying the named-key table, then a single lower-case letter
 * or digit, then a function key, all matched by exact spelling so that capitals fail.
 */
#include "host/keys.h"

#include "platform/machine.h"

namespace pc {
namespace {

struct NamedKey {
    const char* name;
    int key;
};

constexpr NamedKey kNamedKeys[] = {
    {"esc", 27},
    {"space", 32},
    {"enter", 13},
    {"tab", 9},
    {"backspace", 8},
    {"up", kExtendedKey | 0x48},
    {"down", kExtendedKey | 0x50},
    {"left", kExtendedKey | 0x4B},
    {"right", kExtendedKey | 0x4D},
    {"home", kExtendedKey | 0x47},
    {"end", kExtendedKey | 0x4F},
    {"pgup", kExtendedKey | 0x49},
    {"pgdn", kExtendedKey | 0x51},
    {"ins", kExtendedKey | 0x52},
    {"del", kExtendedKey | 0x53},
};

constexpr int kF1Scan = 0x3B;  // F1..F10 have consecutive scan codes

}  // namespace

int keyByName(std::string_view name) {
    for (const NamedKey& named : kNamedKeys) {
        if (name == named.name) return named.key;
    }
    if (name.size() == 1 && ((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9'))) {
        return name[0];
    }
    // A lone "f" has already returned as a letter.
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f') {
        int number = 0;
        for (char c : name.substr(1)) {
            if (c < '0' || c > '9') return -1;
            number = number * 10 + (c - '0');
        }
        // "f10" gives number 10 and scan code 0x3B + 9 = 0x44; the test of name[1] turns away
        // "f01", which would otherwise pass as 1.
        if (number >= 1 && number <= 10 && name[1] != '0') return kExtendedKey | (kF1Scan + number - 1);
    }
    return -1;
}

}  // namespace pc
