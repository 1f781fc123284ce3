// Text-screen builder; writes outside the screen are dropped.
#include "text_screen.h"

namespace content {

// Every cell starts as a space in attribute 0x07, light grey on black, so cells never drawn on are
// still valid text.
TextScreen::TextScreen() : cells_(columns * rows * 2) {
  for (std::size_t i = 0; i < cells_.size(); i += 2) cells_[i] = ' ', cells_[i + 1] = 0x07;
}

void TextScreen::put(int column, int row, char c, std::uint8_t attribute) {
  // All the drawing methods go through this check, so they need no clipping of their own. Without
  // it column 80 would wrap to the start of the next row.
  if (column < 0 || row < 0 || column >= columns || row >= rows) return;
  std::size_t i = std::size_t(row * columns + column) * 2;
  cells_[i] = std::uint8_t(c);
  cells_[i + 1] = attribute;
}

void TextScreen::write(int column, int row, const std::string& text, std::uint8_t attribute) {
  for (char c : text) put(column++, row, c, attribute);
}

void TextScreen::writeCentred(int row, const std::string& text, std::uint8_t attribute) {
  // An 11-character text starts at column (80 - 11) / 2 = 34. One of 84 characters starts at -2
  // and loses two at each end.
  write((columns - int(text.size())) / 2, row, text, attribute);
}

void TextScreen::fill(int column, int row, int width, int height, char c, std::uint8_t attribute) {
  for (int y = row; y < row + height; ++y)
    for (int x = column; x < column + width; ++x) put(x, y, c, attribute);
}

void TextScreen::doubleFrame(int column, int row, int width, int height, std::uint8_t attribute) {
  // The far edges are inclusive: width 10 at column 5 ends at column 14. The loops below stop
  // short of the corners, which get their own characters.
  int right = column + width - 1, bottom = row + height - 1;
  for (int x = column + 1; x < right; ++x) put(x, row, char(0xCD), attribute), put(x, bottom, char(0xCD), attribute);
  for (int y = row + 1; y < bottom; ++y) put(column, y, char(0xBA), attribute), put(right, y, char(0xBA), attribute);
  put(column, row, char(0xC9), attribute);
  put(right, row, char(0xBB), attribute);
  put(column, bottom, char(0xC8), attribute);
  put(right, bottom, char(0xBC), attribute);
}

void TextScreen::singleLine(int column, int row, int width, std::uint8_t attribute) {
  for (int x = column; x < column + width; ++x) put(x, row, char(0xC4), attribute);
}

}  // namespace content
