#pragma once
// Byte layouts of the demo's 2D asset files, and writing them into the output folder.
#include <cstdint>
#include <string>
#include <vector>

#include "image.h"
#include "palette_design.h"

namespace content {

using Bytes = std::vector<std::uint8_t>;

Bytes rawBytes(const IndexedImage& image);          // .raw: width, height (16-bit LE), pixels
Bytes paletteBytes(const PaletteColors& palette);   // .bpl: count (16-bit LE), RGB triples
Bytes textBytes(const std::string& text);           // text files keep their LF line ends

// Writes a file into `folder`, replacing an older one; throws on failure.
void writeAsset(const std::string& folder, const std::string& name, const Bytes& bytes);

}  // namespace content
