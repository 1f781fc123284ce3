// The named virtual cards. Each alternative differs from the default in the one property its
// name says, so a test on it shows the effect of exactly that property.
#include "platform/video_card.h"

#include "platform/video_bios.h"

namespace pc {
namespace {

const std::vector<VideoMode> kDefaultModes = {
    {0x150, 320, 200, 8},  {0x100, 640, 400, 8},  {0x101, 640, 480, 8},  {0x103, 800, 600, 8},
    {0x105, 1024, 768, 8}, {0x10D, 320, 200, 15}, {0x10E, 320, 200, 16}, {0x110, 640, 480, 15},
    {0x111, 640, 480, 16}, {0x113, 800, 600, 15}, {0x114, 800, 600, 16},
};

VideoCard defaultCard(const char* name) {
    return VideoCard{name, 0x0200, kDefaultModes, kWindowReadWrite, 0x00, 0xA000, 0x0000, 64, 64, 2048, false, false};
}

std::vector<VideoCard> makeCards() {
    std::vector<VideoCard> cards;
    cards.push_back(defaultCard("default"));

    VideoCard noVesa = defaultCard("novesa");
    noVesa.vbeVersion = 0;
    cards.push_back(noVesa);

    VideoCard vbe11 = defaultCard("vbe11");
    vbe11.vbeVersion = 0x0101;
    cards.push_back(vbe11);

    // Window A only reads; writes go through window B, which sits at its own segment.
    VideoCard windowB = defaultCard("winb");
    windowB.windowAAttributes = kWindowPresent | kWindowReadable;
    windowB.windowBAttributes = kWindowPresent | kWindowWritable;
    windowB.windowBSegment = 0xB000;
    cards.push_back(windowB);

    VideoCard gran4k = defaultCard("gran4k");
    gran4k.granularityKb = 4;
    cards.push_back(gran4k);

    VideoCard setFails = defaultCard("setfail");
    setFails.modeSetFails = true;
    cards.push_back(setFails);

    VideoCard dpmiFails = defaultCard("dpmifail");
    dpmiFails.realModeCallFails = true;
    cards.push_back(dpmiFails);

    // Nothing 8-bit between 640x480 and 800x600: only modes outside the range or too deep.
    VideoCard noRange = defaultCard("norange");
    noRange.modes = {{0x150, 320, 200, 8}, {0x100, 640, 400, 8}, {0x105, 1024, 768, 8},
                     {0x111, 640, 480, 16}, {0x114, 800, 600, 16}};
    cards.push_back(noRange);

    // 800x480 and 640x600 both cover 384000 pixels; the one listed first should win.
    VideoCard equalArea = defaultCard("equalarea");
    equalArea.modes = {{0x103, 800, 600, 8}, {0x120, 800, 480, 8}, {0x121, 640, 600, 8},
                       {0x105, 1024, 768, 8}};
    cards.push_back(equalArea);

    // A card without 640x480 in 256 colours: -vesa lands on 800x600.
    VideoCard svga800 = defaultCard("svga800");
    svga800.modes = {{0x150, 320, 200, 8}, {0x100, 640, 400, 8}, {0x103, 800, 600, 8},
                     {0x105, 1024, 768, 8}, {0x111, 640, 480, 16}};
    cards.push_back(svga800);
    return cards;
}

}  // namespace

const std::vector<VideoCard>& knownCards() {
    static const std::vector<VideoCard> cards = makeCards();
    return cards;
}

const VideoCard* findCard(std::string_view name) {
    for (const VideoCard& card : knownCards()) {
        if (name == card.name) return &card;
    }
    return nullptr;
}

std::string cardNames() {
    std::string names;
    for (const VideoCard& card : knownCards()) {
        if (!names.empty()) names += ", ";
        names += card.name;
    }
    return names;
}

}  // namespace pc
