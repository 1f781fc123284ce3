#pragma once
// Palette design: a palette is laid out as ramps of shades, each ramp a run of entries that
// passes evenly through a few colour stops, so colour maps and shading find clean neighbours.
#include <initializer_list>
#include <vector>

#include "image.h"

namespace content {

using PaletteColors = std::vector<Rgb8>;

// Appends `count` entries running from the first stop to the last through the others.
void addRamp(PaletteColors& palette, std::initializer_list<Color> stops, int count);

// Fits the ramp at first .. first + count - 1 to an effect that shows the palette's nearest
// entries to the pure blues (0, 0, step x i): entry i becomes the colour closest to its own
// that is the palette's strict nearest to blue i, so the effect shows one entry per step and
// in order, a smooth ramp of chosen colours rather than runs of one entry and jumps to
// whichever entries of other ramps lie nearer. Call it on the finished palette.
void fitPureBlueRamp(PaletteColors& palette, int first, int count, int step);

// Pads the palette with black up to 256 entries.
void padPalette(PaletteColors& palette);

// Index of the entry closest to a colour (squared distance, lowest index on ties).
int nearestEntry(const PaletteColors& palette, Rgb8 colour);

// Maps every pixel to its nearest palette entry. `dither` is the amplitude of a 4x4 ordered
// dither in 0..255 units (0 for none); a little of it hides the steps of 32-shade ramps.
IndexedImage quantize(const ColorImage& image, const PaletteColors& palette, float dither);

// The colour map of a palette: 32 rows of 256 entries; row r holds, for every colour c, the
// entry nearest to c moved toward `target` by (31 - r) / 31 (black: row r is c at r/31).
std::vector<std::uint8_t> buildColorMap(const PaletteColors& palette, Rgb8 target = {0, 0, 0});

// Makes the entries first .. first + count - 1 of a colour map glow: in every row they keep at
// least `floor` of their brightness, so lamps and lit windows do not depend on the light.
void keepLit(std::vector<std::uint8_t>& map, const PaletteColors& palette, int first, int count, float floor);

// A run of palette entries.
struct EntryRange {
  int first, count;
};

// Keeps the entries first .. first + count - 1 of a black-target colour map among the given
// runs: in every row each takes the nearest of their entries to it darkened, so that a dimmed
// shade never lands on a near colour of an unrelated ramp (a grey steel step in a golden plasma).
void keepAmong(std::vector<std::uint8_t>& map, const PaletteColors& palette, int first, int count,
               std::initializer_list<EntryRange> among);

}  // namespace content
