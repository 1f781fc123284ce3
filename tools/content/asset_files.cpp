// Writers for .raw, .bpl and plain files.
#include "asset_files.h"

#include <fstream>
#include <stdexcept>

namespace content {

namespace {
// Packs pictures, palettes and text into byte vectors, which writeAsset stores unchanged. Header
// numbers go out low byte first on any host, so a width of 320 becomes 0x40, 0x01.
void put16(Bytes& out, int v) {
  // Only the low 16 bits survive, so sizes and counts must stay within 0..65535.
  out.push_back(std::uint8_t(v & 0xFF));
  out.push_back(std::uint8_t(v >> 8 & 0xFF));
}
}  // namespace

Bytes rawBytes(const IndexedImage& image) {
  Bytes out;
  put16(out, image.width);
  put16(out, image.height);
  out.insert(out.end(), image.pixels.begin(), image.pixels.end());
  return out;
}

Bytes paletteBytes(const PaletteColors& palette) {
  Bytes out;
  put16(out, int(palette.size()));
  for (const Rgb8& e : palette) out.insert(out.end(), {e.r, e.g, e.b});
  return out;
}

Bytes textBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

void writeAsset(const std::string& folder, const std::string& name, const Bytes& bytes) {
  std::string path = folder + "/" + name;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // A failed open leaves the stream failed too, so this test covers both steps.
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace content
