#pragma once
// How the fillers colour a face. Registered in its world's `materials` (newest first).
#include <cstdint>
#include <memory>

struct World;
struct ColorMap;

// Stored in material files by name; other values in the fields draw nothing.
enum SurfaceModel : int { kSolidSurface = 0, kTextureSurface = 1 };
enum ShadingModel : int { kNoShading = 0, kFlatShading = 1, kGouraudShading = 2 };

struct Material {
    std::unique_ptr<char[]> name;  // owned copy, may be null for scene-made materials
    uint8_t* texture;         // owned, may be shared between materials; null for solid ones
    int textureWidth;
    int textureHeight;
    ColorMap* colorMap;       // null for "slide" materials
    int surfaceModel;         // a SurfaceModel
    int shadingModel;         // a ShadingModel
    int baseColor;            // palette index of solid materials
    World* world;
    int transparent;          // texture materials: texel 0 is not drawn
    int twoSided;             // no back-face culling

    Material(World* world, const char* name);
    Material(const Material&) = delete;
    Material& operator=(const Material&) = delete;
    // Frees the texture and destroys the colour map unless another material of the world still
    // uses them.
    ~Material();
};

// Reads a .mcf file (fileName, else fileName + ".mcf"): one material per line. Problems are
// warning lines on standard error; the material concerned is left out.
void loadMaterials(World* world, const char* fileName);
