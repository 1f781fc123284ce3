/*
 * Builds the smallest scene a filler can draw: one face tied to its own vertices, normals and
 * material, and a camera set up on a byte vector. A test constructs it, sets corners, light and
 * texture coordinates, hands face and camera to a filler, then reads pixels back through at().
 * Positions and light go straight into the vertices and normals, so no projection or lighting step
 * runs first.
 */
#pragma once
// One face on a small camera buffer, with a colour map whose entries tell row and column apart.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/camera.h"
#include "engine/color_map.h"
#include "engine/material.h"
#include "engine/mesh_elements.h"
#include "engine/world.h"
#include "render/scan_converter.h"

// The telling map holds this byte too, at row 29 with colour 6 (29 * 8 + 6 = 238), so a test
// expecting that pair could not tell it from an untouched pixel.
constexpr uint8_t background = 0xEE;

// table[row][colour] = row * 8 + (colour & 7): the pixel shows which row and which texel.
inline ColorMap* makeTellingColorMap() {
    ColorMap* map = new ColorMap(nullptr, "telling");
    for (int r = 0; r < 32; ++r)
        for (int c = 0; c < 256; ++c) map->table[r][c] = static_cast<uint8_t>(r * 8 + (c & 7));
    return map;
}

struct FillerFixture {
    World world;
    std::vector<uint8_t> pixels;
    Camera* camera;
    Vertex vertex[3];
    Normal normal[3];
    Face face;
    Material material{nullptr, "face"};

    explicit FillerFixture(int width = 40, int height = 40) : pixels(size_t(width) * height, background) {
        camera = new Camera(&world, "camera", nullptr, pixels.data(), width, height, width, float(width),
                            float(width));
        for (int k = 0; k < 3; ++k) {
            // The face points into this object's own arrays, so a copied fixture's face would
            // still refer to the original's vertices and normals.
            face.v[k] = &vertex[k];
            face.n[k] = &normal[k];
        }
        face.material = &material;
    }

    void corners(std::array<ScreenPoint, 3> p) {
        for (int k = 0; k < 3; ++k) {
            vertex[k].screenX = p[k].x;
            vertex[k].screenY = p[k].y;
        }
    }
    void lights(float a, float b, float c) {
        normal[0].light = a;
        normal[1].light = b;
        normal[2].light = c;
    }
    // Coordinates count whole texels rather than a 0 to 1 range: u going from 0 to 10 over ten
    // pixels steps one texel per pixel.
    void uvs(std::array<UV, 3> uv) {
        for (int k = 0; k < 3; ++k) face.uv[k] = uv[k];
    }
    // width x height texels, texel(c, r) given; owned by the material.
    template <class Texel>
    void texture(int width, int height, Texel texel) {
        material.surfaceModel = kTextureSurface;
        material.texture = new uint8_t[size_t(width) * height];
        material.textureWidth = width;
        material.textureHeight = height;
        for (int r = 0; r < height; ++r)
            for (int c = 0; c < width; ++c) material.texture[size_t(r) * width + c] = texel(c, r);
    }

    uint8_t at(int x, int y) const { return pixels[size_t(y) * camera->width + x]; }
};
