// The .mcf reader: one material per line,
//   "NAME" SHADING solid slide BASE
//   "NAME" SHADING solid colormap MAP BASE [twosided]
//   "NAME" SHADING texture FILE MAP [twosided] [transparent]
// with SHADING one of gouraud, flat, none. A line that fails anywhere drops its material with
// one warning; a line that ends early reads empty tokens and fails the same way.
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/color_map.h"
#include "engine/material.h"
#include "engine/world.h"
#include "gfx2d/picture.h"
#include "pack/pack_file.h"

namespace {

bool isTrimmed(char c) { return c == ' ' || c == '\n' || c == '\b'; }

std::string trimmed(const char* begin, const char* end) {
    while (begin < end && isTrimmed(*begin)) ++begin;
    while (end > begin && isTrimmed(end[-1])) --end;
    return std::string(begin, end);
}

// Space-separated tokens of the rest of a line; past its end every token is empty.
struct Tokens {
    const char* p;

    std::string next() {
        while (*p == ' ') ++p;
        const char* start = p;
        while (*p && *p != ' ') ++p;
        return trimmed(start, p);
    }
};

// The "%d" conversion: optional blanks and sign, then at least one digit.
bool parseInt(const std::string& token, int& value) {
    const char* s = token.c_str();
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (end == s) return false;
    value = static_cast<int>(v);
    return true;
}

bool fail(const Material* m, const char* format, const std::string& what) {
    ZPfprintf(ZPstderr, format, m->name.get(), what.c_str());
    return false;
}

bool attachColorMap(World* world, Material* m, const std::string& mapName) {
    loadColorMap(world, mapName.c_str());
    m->colorMap = world->findColorMap(mapName.c_str());
    if (!m->colorMap)
        return fail(m, "Warning: Couldn't load material \"%s\" (error loading colormap \"%s\")\n", mapName);
    return true;
}

void readOptions(Material* m, Tokens& tokens, bool textured) {
    for (std::string t = tokens.next(); !t.empty(); t = tokens.next()) {
        if (t == "twosided") m->twoSided = 1;
        else if (textured && t == "transparent") m->transparent = 1;
    }
}

bool readSolid(World* world, Material* m, Tokens& tokens) {
    std::string type = tokens.next();
    if (type == "slide") {
        std::string base = tokens.next();
        if (!parseInt(base, m->baseColor))
            return fail(m, "Warning: Couldn't load material \"%s\" (unknown base color identifier \"%s\")\n", base);
        return true;
    }
    if (type == "colormap") {
        std::string mapName = tokens.next();
        std::string base = tokens.next();
        if (!parseInt(base, m->baseColor))
            return fail(m, "Warning: Couldn't load material \"%s\" (unknown base color identifier \"%s\")\n", base);
        if (!attachColorMap(world, m, mapName)) return false;
        readOptions(m, tokens, false);
        return true;
    }
    return fail(m, "Warning: Couldn't load material \"%s\" (unknown solid palette type \"%s\")\n", type);
}

bool readTextured(World* world, Material* m, Tokens& tokens) {
    std::string fileName = tokens.next();
    std::string mapName = tokens.next();
    if (!std::strstr(fileName.c_str(), ".raw"))
        return fail(m, "Warning: Couldn't load material \"%s\" (unknown texture file format in \"%s\")\n", fileName);
    // A file cut short, or of zero size, is refused like one that cannot be opened: the fillers
    // would read outside the texels.
    Picture picture;
    readPicture(fileName.c_str(), picture);
    if (!picture.pixels || picture.width == 0 || picture.height == 0)
        return fail(m, "Warning: Couldn't load material \"%s\" (can not open texture file \"%s\"\n", fileName);
    m->texture = picture.pixels.release();  // the material owns its texels, shared or not
    m->textureWidth = picture.width;
    m->textureHeight = picture.height;
    if (!attachColorMap(world, m, mapName)) return false;
    readOptions(m, tokens, true);
    return true;
}

bool readMaterial(World* world, Material* m, Tokens& tokens) {
    std::string shading = tokens.next();
    if (shading == "gouraud") m->shadingModel = kGouraudShading;
    else if (shading == "flat") m->shadingModel = kFlatShading;
    else if (shading == "none") m->shadingModel = kNoShading;
    else return fail(m, "Warning: Couldn't load material \"%s\" (unknown shading model \"%s\")\n", shading);

    std::string surface = tokens.next();
    if (surface == "solid") m->surfaceModel = kSolidSurface;
    else if (surface == "texture") m->surfaceModel = kTextureSurface;
    else return fail(m, "Warning: Couldn't load material \"%s\" (unknown surface model \"%s\")\n", surface);

    return m->surfaceModel == kSolidSurface ? readSolid(world, m, tokens) : readTextured(world, m, tokens);
}

void readLine(World* world, const char* line) {
    std::string text = trimmed(line, line + std::strlen(line));
    if (text.empty()) return;
    // The first character opens the name and is not tested; without a closing quote the name
    // runs to the end of the line and no tokens follow.
    const char* nameStart = text.c_str() + 1;
    const char* close = std::strchr(nameStart, '"');
    const char* nameEnd = close ? close : nameStart + std::strlen(nameStart);
    std::string name(nameStart, nameEnd);
    if (world->findMaterial(name.c_str())) {
        ZPfprintf(ZPstderr, "Warning: Material \"%s\" already loaded\n", name.c_str());
        return;
    }
    Material* m = new Material(world, name.c_str());
    Tokens tokens{close ? close + 1 : nameEnd};
    if (!readMaterial(world, m, tokens)) delete m;
}

}  // namespace

void loadMaterials(World* world, const char* fileName) {
    if (!world || !fileName) return;
    PackFile* file = ZPfopen(fileName, "r");
    if (!file) file = ZPfopen((std::string(fileName) + ".mcf").c_str(), "rt");
    if (!file) return;
    char line[127];
    while (ZPfgets(line, sizeof line, file)) readLine(world, line);
    ZPfclose(file);
}
