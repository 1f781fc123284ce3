#pragma once
// What the generator makes: every file for the archive, and the pictures for review.
#include <string>
#include <vector>

#include "asset_files.h"
#include "image.h"
#include "palette_design.h"

namespace content {

struct Asset {
  std::string name;
  Bytes bytes;
};

struct Preview {
  std::string name;
  IndexedImage image;
  PaletteColors palette;
};

struct ContentSet {
  std::vector<Asset> assets;
  std::vector<Preview> previews;

  void add(const std::string& name, Bytes bytes) { assets.push_back({name, std::move(bytes)}); }
  // A .raw picture or texture, shown on the contact sheet with its palette.
  void addPicture(const std::string& name, const IndexedImage& image, const PaletteColors& palette) {
    add(name, rawBytes(image));
    previews.push_back({name, image, palette});
  }
};

// A full-screen picture in its low (320x200) and high (640x480) variant with their shared
// palette: the files low, high and paletteName.
void addPicturePair(ContentSet& set, const std::string& low, const std::string& high, const std::string& paletteName,
                    const PaletteColors& palette, const Shader& shader, float dither);

// The generators, one per group of files.
void addFont(ContentSet& set, const std::string& fontFile);
void addLogo(ContentSet& set, const std::string& fontFile);  // the rim is lettered in it
void addSpace(ContentSet& set);
void addIntroModels(ContentSet& set);
void addPark(ContentSet& set);
void addTitle(ContentSet& set);
void addEndScreens(ContentSet& set);
void addBall(ContentSet& set);
void addWormhole(ContentSet& set);
void addHall(ContentSet& set);
void addCity(ContentSet& set);
void addTexts(ContentSet& set, const std::string& sourceFolder);

// Everything, in archive order.
ContentSet buildContent(const std::string& fontFile, const std::string& sourceFolder);

// One PNG showing every preview with its palette strip, for review.
void writeContactSheet(const ContentSet& set, const std::string& path);

}  // namespace content
