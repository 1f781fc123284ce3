/*
 * Runs the .mcf material loader and the colour map loader against real files and checks both what
 * lands in the World and the exact text sent to standard error. The fixture fills a scratch
 * directory with colour maps and raw textures, and its load() writes the given lines to disk, with
 * '@' turned into that directory, before loading them. Calls within one test build up one World,
 * so earlier lines influence later ones. The last two tests bypass the files and build materials
 * by hand, comparing liveAllocations() before and after to see that shared textures and maps are
 * freed.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/color_map.h"
#include "engine/material.h"
#include "engine/world.h"
#include "live_allocations.h"
#include "scratch_dir.h"

namespace {

// Puts dir in place of each '@'. The search starts again from the front after a replacement, so
// the loop ends only if dir holds no '@' of its own.
std::string withDir(std::string text, const std::string& dir) {
    for (size_t at; (at = text.find('@')) != std::string::npos;) text.replace(at, 1, dir);
    return text;
}

// Fills the 8192 bytes of a colour map, 32 rows of 256, with a pattern that wraps at 256: with
// salt 3, byte 5 is 38 and byte 8191 is 252. Two different salts give different bytes at each
// index, so one byte is enough to tell which file was read.
std::vector<unsigned char> colorMapBytes(unsigned char salt) {
    std::vector<unsigned char> bytes(8192);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 7 + salt);
    return bytes;
}

// Lays out a raw texture: width and height as two bytes each, low byte first, then one byte per
// pixel counting up from 1. For 4 by 2 that is 4 0 2 0 followed by 1 to 8.
std::vector<unsigned char> rawBytes(int w, int h) {
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(w), static_cast<unsigned char>(w >> 8),
                                        static_cast<unsigned char>(h), static_cast<unsigned char>(h >> 8)};
    for (int i = 0; i < w * h; ++i) bytes.push_back(static_cast<unsigned char>(i + 1));
    return bytes;
}

// dir has to stay above d, because members are initialised in order of declaration and d is built
// from dir. The world is new for each test, so no material or colour map carries over from one
// test to the next.
struct MaterialFiles : ::testing::Test {
    ScratchDir dir;
    World world;
    std::string d = dir.file("");

    void SetUp() override {
        d.pop_back();  // no trailing slash
        dir.write("stone.cmp", colorMapBytes(3));
        dir.write("exact", colorMapBytes(9));
        dir.write("wall.raw", rawBytes(4, 2));
        // The extra extension still counts as a raw texture: the "bak" line loads this file and
        // expects width 2.
        dir.write("wall.raw.bak", rawBytes(2, 3));
        // The explicit length is needed: the second byte is zero and would end a plain C string
        // after one byte. The file stops inside the four-byte size header, so no texture can be
        // read from it.
        dir.write("short.raw", std::string("\x04\x00\x02", 3));
        // A complete header with width 0 and no pixels behind it, which the loader reports in the
        // same words as a file it can't open.
        dir.write("empty.raw", rawBytes(0, 5));
    }

    // Loads the lines as one .mcf file and returns what went to standard error.
    std::string load(const std::string& lines, const char* fileName = "set.mcf") {
        // Writing under the same name replaces the file of the previous call, so each load sees
        // just its own lines while the world keeps what was loaded before.
        std::string path = dir.write(fileName, withDir(lines, d));
        ::testing::internal::CaptureStderr();
        loadMaterials(&world, path.c_str());
        return ::testing::internal::GetCapturedStderr();
    }
};

// One input line with the result it must give. For a line that must be dropped, the fields from
// shading to textureWidth are not compared.
struct Line {
    const char* text;
    const char* name;      // material to look up afterwards
    bool loaded;
    int shading, surface, base;
    const char* map;       // colour map name, "@" for the directory, null for none
    // A textureWidth of 0 also means that the material must have no texture at all.
    int twoSided, transparent, textureWidth;
    // Must match the whole output to standard error; empty means that the loader has to stay
    // silent.
    const char* warning;   // "@" for the directory
};

TEST_F(MaterialFiles, LineGrammarAndWarnings) {
    // Order matters, since these lines all go into the same world. The second "ramp" line must
    // leave the first one's gouraud shading and base 16 alone and add only a warning. The last
    // line never closes its quote, so the rest of the line becomes the name and the shading model
    // reads as empty. The trailing word "other" is ignored without a warning, and a backspace
    // counts as blank space, so "2\b" still reads as 2.
    const Line lines[] = {
        {"\"ramp\" gouraud solid slide 16", "ramp", true, kGouraudShading, kSolidSurface, 16, nullptr, 0, 0, 0, ""},
        {"\"ramp2\" flat solid slide 3 twosided", "ramp2", true, kFlatShading, kSolidSurface, 3, nullptr, 0, 0, 0, ""},
        {"\"cm\" none solid colormap @/stone 7 twosided", "cm", true,
         kNoShading, kSolidSurface, 7, "@/stone", 1, 0, 0, ""},
        {"\"cm2\" gouraud solid colormap @/exact 9 other", "cm2", true,
         kGouraudShading, kSolidSurface, 9, "@/exact", 0, 0, 0, ""},
        {"\"my wall\" flat texture @/wall.raw @/stone twosided transparent", "my wall", true,
         kFlatShading, kTextureSurface, 0, "@/stone", 1, 1, 4, ""},
        {"\"bak\" none texture @/wall.raw.bak @/stone", "bak", true,
         kNoShading, kTextureSurface, 0, "@/stone", 0, 0, 2, ""},
        {"  \"trim\"   flat  solid  slide   2\b  ", "trim", true, kFlatShading, kSolidSurface, 2, nullptr, 0, 0, 0, ""},
        {"\"shade\" shiny solid slide 1", "shade", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"shade\" (unknown shading model \"shiny\")\n"},
        {"\"surf\" flat glass", "surf", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"surf\" (unknown surface model \"glass\")\n"},
        {"\"type\" flat solid ramp 3", "type", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"type\" (unknown solid palette type \"ramp\")\n"},
        {"\"base\" flat solid colormap @/stone x12", "base", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"base\" (unknown base color identifier \"x12\")\n"},
        {"\"slid\" flat solid slide abc", "slid", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"slid\" (unknown base color identifier \"abc\")\n"},
        {"\"nomap\" flat solid colormap @/missing 4", "nomap", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load colormap \"@/missing\" (also tried \"@/missing.cmp\")\n"
         "Warning: Couldn't load material \"nomap\" (error loading colormap \"@/missing\")\n"},
        {"\"fmt\" flat texture @/wall.png @/stone", "fmt", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"fmt\" (unknown texture file format in \"@/wall.png\")\n"},
        {"\"open\" flat texture @/none.raw @/stone", "open", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"open\" (can not open texture file \"@/none.raw\"\n"},
        {"\"short\" flat texture @/short.raw @/stone", "short", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"short\" (can not open texture file \"@/short.raw\"\n"},
        {"\"empty\" flat texture @/empty.raw @/stone", "empty", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"empty\" (can not open texture file \"@/empty.raw\"\n"},
        {"\"texmap\" flat texture @/wall.raw @/nomap", "texmap", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load colormap \"@/nomap\" (also tried \"@/nomap.cmp\")\n"
         "Warning: Couldn't load material \"texmap\" (error loading colormap \"@/nomap\")\n"},
        {"\"ramp\" flat solid slide 5", "ramp", true, kGouraudShading, kSolidSurface, 16, nullptr, 0, 0, 0,
         "Warning: Material \"ramp\" already loaded\n"},
        // Lines that end early read empty tokens and drop the material.
        {"\"early\" flat solid", "early", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"early\" (unknown solid palette type \"\")\n"},
        {"\"cmearly\" flat solid colormap @/stone", "cmearly", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"cmearly\" (unknown base color identifier \"\")\n"},
        {"\"open quote flat solid slide 3", "open quote flat solid slide 3", false, 0, 0, 0, nullptr, 0, 0, 0,
         "Warning: Couldn't load material \"open quote flat solid slide 3\" (unknown shading model \"\")\n"},
    };
    for (const Line& line : lines) {
        SCOPED_TRACE(line.text);
        EXPECT_EQ(load(std::string(line.text) + "\n"), withDir(line.warning, d));
        Material* m = world.findMaterial(line.name);
        // A mismatch leaves the whole test here, which keeps the field checks below from running
        // on a null material. A line that was rightly dropped just moves on to the next one.
        ASSERT_EQ(m != nullptr, line.loaded);
        if (!m) continue;
        EXPECT_EQ(m->shadingModel, line.shading);
        EXPECT_EQ(m->surfaceModel, line.surface);
        EXPECT_EQ(m->baseColor, line.base);
        EXPECT_EQ(m->twoSided, line.twoSided);
        EXPECT_EQ(m->transparent, line.transparent);
        EXPECT_EQ(m->textureWidth, line.textureWidth);
        EXPECT_EQ(m->texture != nullptr, line.textureWidth > 0);
        EXPECT_EQ(m->world, &world);
        if (line.map) {
            ASSERT_NE(m->colorMap, nullptr);
            // The map is registered under the name the line gave: "@/stone" stays without an
            // extension although the file read was stone.cmp.
            EXPECT_EQ(std::string(m->colorMap->name.get()), withDir(line.map, d));
        } else {
            EXPECT_EQ(m->colorMap, nullptr);
        }
    }
    // Dropped materials leave nothing behind; two colour maps were read.
    int count = 0;
    // Seven lines add a material: ramp, ramp2, cm, cm2, my wall, bak and trim. The repeated ramp
    // adds none.
    for (ListIterator<Material> it(world.materials); it.current(); it.next()) ++count;
    EXPECT_EQ(count, 7);
    int maps = 0;
    // Several lines name stone, but they share one map; exact is the other.
    for (ListIterator<ColorMap> it(world.colorMaps); it.current(); it.next()) ++maps;
    EXPECT_EQ(maps, 2);
}

TEST_F(MaterialFiles, TexturesAndColourMapsHoldTheFileBytes) {
    EXPECT_EQ(load("\"w\" gouraud texture @/wall.raw @/stone\n"), "");
    Material* m = world.findMaterial("w");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->textureWidth, 4);
    EXPECT_EQ(m->textureHeight, 2);
    // Pixels follow the four header bytes directly, so a wrong offset would shift the run of 1 to
    // 8.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(m->texture[i], i + 1);
    std::vector<unsigned char> expected = colorMapBytes(3);
    EXPECT_EQ(m->colorMap->table[0][5], expected[5]);
    // Row 31, column 255 is byte 31 * 256 + 255 = 8191, the last one in the file, so the table
    // must be filled to its end.
    EXPECT_EQ(m->colorMap->table[31][255], expected[8191]);
}

TEST_F(MaterialFiles, MaterialsSharingAMapReadItOnce) {
    EXPECT_EQ(load("\"a\" flat solid colormap @/stone 1\n", "a.mcf"), "");
    // With the file gone, the second load can only succeed by finding the map already registered
    // in the world.
    std::filesystem::remove(dir.file("stone.cmp"));
    EXPECT_EQ(load("\"b\" flat solid colormap @/stone 2\n", "b.mcf"), "");
    ASSERT_NE(world.findMaterial("b"), nullptr);
    EXPECT_EQ(world.findMaterial("a")->colorMap, world.findMaterial("b")->colorMap);
}

TEST_F(MaterialFiles, FileNamesFallBackToTheMcfExtensionOrNothing) {
    dir.write("set.mcf", "\"x\" none solid slide 1\n");
    ::testing::internal::CaptureStderr();
    // There is no file called plain "set", so the loader has to add .mcf itself.
    loadMaterials(&world, dir.file("set").c_str());
    // Neither absent nor absent.mcf exists, and the loader has to pass over that without a
    // warning.
    loadMaterials(&world, dir.file("absent").c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(world.findMaterial("x"), nullptr);
}

TEST_F(MaterialFiles, BlankLinesAndTheLastLineWithoutLineFeed) {
    // A line of blanks, or with only a backspace, is skipped in silence and not taken for a
    // material with an empty name.
    EXPECT_EQ(load("\n   \n\b\n\"a\" none solid slide 1\n\n\"b\" none solid slide 2"), "");
    EXPECT_NE(world.findMaterial("a"), nullptr);
    EXPECT_NE(world.findMaterial("b"), nullptr);  // a plain file returns its last line
}

// A file written with CR LF line ends reads as with LF: the last token of a line keeps no CR.
TEST_F(MaterialFiles, CrLfLineEndsOnDisk) {
    EXPECT_EQ(load("\"cm\" none solid colormap @/stone 7 twosided\r\n\"tex\" flat texture @/wall.raw @/stone\r\n"), "");
    Material* cm = world.findMaterial("cm");
    ASSERT_NE(cm, nullptr);
    // A CR left on the token would make it "twosided\r", which is not the keyword, and the flag
    // would not be set.
    EXPECT_EQ(cm->twoSided, 1);
    Material* tex = world.findMaterial("tex");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(std::string(tex->colorMap->name.get()), withDir("@/stone", d));
}

TEST_F(MaterialFiles, ColourMapLookupUsesThePlainNameFirst) {
    dir.write("both", colorMapBytes(1));
    dir.write("both.cmp", colorMapBytes(2));
    loadColorMap(&world, dir.file("both").c_str());
    ColorMap* map = world.findColorMap(dir.file("both").c_str());
    ASSERT_NE(map, nullptr);
    // The first byte of each file equals its salt, so 1 means that both was read and 2 would mean
    // both.cmp.
    EXPECT_EQ(map->table[0][0], colorMapBytes(1)[0]);
    loadColorMap(&world, dir.file("stone").c_str());  // found as stone.cmp, registered as stone
    EXPECT_NE(world.findColorMap(dir.file("stone").c_str()), nullptr);
    EXPECT_EQ(world.findColorMap(dir.file("stone.cmp").c_str()), nullptr);
}

TEST(Material, SharedTexturesAndMapsOutliveTheFirstOwner) {
    // A premature free shows as use-after-free under the sanitizer build, a missing one in the count.
    World world;
    // Read after the world is built, so storage the world takes for itself at construction stays
    // out of the difference.
    const long before = test::liveAllocations();
    Material* a = new Material(&world, "a");
    Material* b = new Material(&world, "b");
    ColorMap* map = new ColorMap(&world, "map");
    // Both materials point at the same texture and, below, the same map, so deleting a must free
    // neither.
    a->texture = b->texture = new uint8_t[16]();
    a->colorMap = b->colorMap = map;
    delete a;
    b->texture[15] = 1;
    EXPECT_EQ(world.findColorMap("map"), map);
    // b is the last user, so the map goes with it and must also leave the world's list, where a
    // lookup by name would otherwise still find it.
    delete b;
    EXPECT_EQ(world.findColorMap("map"), nullptr);
    EXPECT_TRUE(world.materials.empty());

    // Without a world the material owns both outright.
    Material* loose = new Material(nullptr, "loose");
    loose->texture = new uint8_t[4];
    loose->colorMap = new ColorMap(nullptr, "loose map");
    delete loose;
    EXPECT_EQ(test::liveAllocations(), before);
}

// Everything made for a world goes with it: materials, their textures, the colour map a material
// uses and the one none uses (each freed once: the used map goes with its material, the unused
// one with the world), nameless materials too.
TEST(Material, WorldDestructorFreesMaterialsTexturesAndMaps) {
    // Read before the world exists, so its own storage is counted too. The second reading comes
    // after the closing brace has run the destructor.
    const long before = test::liveAllocations();
    {
        World world;
        Material* m = new Material(&world, "m");
        m->texture = new uint8_t[8];
        m->colorMap = new ColorMap(&world, "used");
        // The pointer need not be kept: construction registers the map in the world, which frees
        // it.
        new ColorMap(&world, "unused");
        Material* nameless = new Material(&world, nullptr);
        nameless->texture = new uint8_t[4];
    }
    EXPECT_EQ(test::liveAllocations(), before);
}

}  // namespace
