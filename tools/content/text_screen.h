#pragma once
// An 80x25 text screen as DOS leaves it in video memory: a character byte (code page 437)
// and an attribute byte (background << 4 | foreground) per cell, row by row.
#include <cstdint>
#include <string>
#include <vector>

namespace content {

namespace cp437 {
constexpr char light = char(0xB0), medium = char(0xB1), dark = char(0xB2), full = char(0xDB);
constexpr char upperHalf = char(0xDF), lowerHalf = char(0xDC);
}  // namespace cp437

class TextScreen {
 public:
  static constexpr int columns = 80, rows = 25;
  TextScreen();
  void put(int column, int row, char c, std::uint8_t attribute);
  void write(int column, int row, const std::string& text, std::uint8_t attribute);
  void writeCentred(int row, const std::string& text, std::uint8_t attribute);
  void fill(int column, int row, int width, int height, char c, std::uint8_t attribute);
  // A double-lined frame (code page 437 box drawing) around the given rectangle.
  void doubleFrame(int column, int row, int width, int height, std::uint8_t attribute);
  void singleLine(int column, int row, int width, std::uint8_t attribute);
  std::uint8_t character(int column, int row) const { return cells_[std::size_t(row * columns + column) * 2]; }
  const std::vector<std::uint8_t>& bytes() const { return cells_; }  // 4000 bytes

 private:
  std::vector<std::uint8_t> cells_;
};

}  // namespace content
