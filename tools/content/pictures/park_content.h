#pragma once
// The park in afternoon light, shared between its generator files: the palette layout, the
// ground plan that the models, the ground texture and the flight are laid out on, and the
// parts' entry points.
//
// World axes: x east, y north, z up; one unit is about five centimetres. The lawn is at z = 0,
// the pond is a disc around the origin with the fountain in its middle.
#include <array>
#include <vector>

#include "content_set.h"
#include "writer3ds.h"

namespace content {

// A run of palette entries from dark to a ramp's brightest colour.
struct ParkRamp {
  int base, size;
};
// The blues are the water's ramp: the pond and the fountain pick their nearest entries to
// (0, 0, 8i) and (0, 0, 4i).
inline constexpr ParkRamp kParkBlue{1, 32}, kParkGrass{33, 40}, kParkGravel{73, 32}, kParkStone{105, 32},
    kParkWood{137, 20}, kParkLeaves{157, 32}, kParkSky{189, 24}, kParkFlower{213, 20}, kParkIron{233, 23};

PaletteColors parkPalette();
// An entry of a ramp from a position 0..1 along it.
std::uint8_t shade(ParkRamp ramp, float t);

inline constexpr float kParkHalf = 800;        // the lawn spans -800..800 in x and y
inline constexpr float kPondRadius = 230;      // water
inline constexpr float kPlazaRadius = 345;     // the paved ring around the pond ends here
inline constexpr float kPathHalfWidth = 16;
inline constexpr float kGroundUnitsPerTexel = 3.125f;  // 512 texels across the lawn
inline constexpr int kGroundTexels = 512;
inline constexpr int kParkSkyColumns = 1024, kParkSkyRows = 256;
// The sky's rows by elevation in degrees (90 at the zenith on row 0, -20 on the last row), and
// back. The flight looks no higher than about 35 degrees, so most rows go below 40.
float parkSkyRow(float elevation);
float parkSkyElevation(float row);
inline constexpr float kFountainTop = 177;     // the nozzle's height
inline constexpr int kFountainTexels = 256;   // its stone's texture, once round and once up

struct Point2 {
  float x, y;
};
// Gravel paths as polylines.
std::vector<std::vector<Point2>> parkPaths();
struct Tree {
  Point2 at;
  float size;  // 1 is a tree of about 8 m
};
std::vector<Tree> parkTrees();
struct Bench {
  Point2 at;
  float facing;  // radians: the direction a sitter looks
};
std::vector<Bench> parkBenches();
// The sun: a far point light, so the baked light reads as afternoon sun from the south-west.
inline constexpr Point3 kSunPosition{-30000, -22000, 26000};

// Outside the hedge: the meadow ("meadow") and three belts of woods ("woods1".."woods3"), with
// their textures "woods.raw" (texel 0 is left undrawn) and "meadow.raw", and their texels.
std::vector<Mesh> parkWoods();
IndexedImage woodsTexture();
IndexedImage meadowTexture();
std::array<int, 2> woodsTexel(Point3 p, Point3 faceCentre);
std::array<int, 2> meadowTexel(Point3 p);

// The models, in world space; each face's material names an entry of "park.mcf".
std::vector<MeshObject> parkModels();
// Texel coordinates of one face corner for its material, in the material's texels.
std::array<int, 2> parkTexel(const std::string& material, Point3 p, Point3 faceCentre);
// The fountain's stone ("carved", kFountainTexels square): u once round from the west, v up
// its profile from the foot's centre (0) to the nozzle (1). The point of the profile, as
// (radius, height), at a fraction of the way along it.
std::array<float, 2> fountainProfilePoint(float along);

}  // namespace content
