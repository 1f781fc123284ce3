#pragma once
// The canal city at dusk, shared between its generator files: the palette layout, the street
// plan that the models and the flights are laid out on, and the parts' entry points.
//
// World axes: x east, y north, z up; one unit is about ten centimetres. Streets and quays are
// at z = 0, the canal water lies lower, and the car rides at z = 10.
#include "content_set.h"

namespace content {

// A run of palette entries from a ramp's darkest shade up to its brightest colour.
struct CityRamp {
  int base, size;
};
inline constexpr CityRamp kCityWater{1, 32}, kCitySky{33, 32}, kCityGlow{65, 24}, kCityBrick{89, 24},
    kCityPlaster{113, 24}, kCityStone{137, 24}, kCityAsphalt{161, 16}, kCityRoof{177, 16}, kCityGlass{193, 20},
    kCityRed{213, 24}, kCityGreen{237, 19};

PaletteColors cityPalette();

// The street plan: lanes cut the city into blocks. A lane runs along y at `at` on the x axis
// (a north-south lane) or along x at `at` on the y axis.
enum class LaneKind { street, canal };
struct Lane {
  float at;
  LaneKind kind;
};
inline constexpr Lane kNorthSouthLanes[] = {{-600, LaneKind::canal}, {0, LaneKind::street}, {600, LaneKind::canal}};
inline constexpr Lane kEastWestLanes[] = {{-500, LaneKind::canal}, {0, LaneKind::street}, {500, LaneKind::street}};
inline constexpr float kCityHalfX = 1200, kCityHalfY = 1000;
inline constexpr float kStreetHalfWidth = 40;  // asphalt
inline constexpr float kCanalHalfWidth = 50;   // water; a quay of kQuayWidth runs along each side
inline constexpr float kQuayWidth = 20;
inline constexpr float kWaterLevel = -20;
inline constexpr float kCarHeight = 10;  // the scene's fixed height of the car node
inline constexpr int kSkyColumns = 2048, kSkyRows = 512;  // the dome's texture

// city.3ds, city.mts and the vehicles: porsche, truck and chopper with their .3ds and .mts.
void addCityModels(ContentSet& set);
// city1.pth, city2.pth, choppera.pth and porsche.pth.
void addCityPaths(ContentSet& set);

}  // namespace content
