// The text files: greetings and credits from content/, and the closing text screen.
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "content_set.h"
#include "text_screen.h"

namespace content {

namespace {

// Binary mode keeps the line ends as they are stored. A file that can't be opened throws, with its
// path in the message.
std::string readSource(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Five-row block letters for the title.
const char* blockLetter(char c, int row) {
  static const char* letters[][5] = {
      {"#   #", "#   #", "#   #", " # # ", "  #  "},  // V
      {" ### ", "#   #", "#####", "#   #", "#   #"},  // A
      {"#   #", "##  #", "# # #", "#  ##", "#   #"},  // N
      {"#####", "  #  ", "  #  ", "  #  ", "  #  "},  // T
      {" ### ", "#   #", "#   #", "#   #", " ### "},  // O
      {"#### ", "#   #", "#### ", "#  # ", "#   #"},  // R
      {"###", " # ", " # ", " # ", "###"},            // I
      {"#####", "#    ", "#### ", "#    ", "#####"},  // E
  };
  // Same sequence as the table above, since the position found here is the index into it. Callers
  // must pass only these letters.
  const std::string order = "VANTORIE";
  return letters[order.find(c)][row];
}

void blockTitle(TextScreen& screen, int top, const std::string& word) {
  const std::uint8_t rowColours[5] = {0x0F, 0x0B, 0x0B, 0x03, 0x01};
  // Starts at -1 because each letter adds a gap after it and the last gap doesn't count: VANTORINE
  // is 43 cells of letters and 8 gaps, 51 in all.
  int width = -1;
  for (char c : word) width += int(std::string(blockLetter(c, 0)).size()) + 1;
  int left = (TextScreen::columns - width) / 2;
  // Shadow cells often fall on strokes of the same letter, which the second pass then overwrites.
  // The shadow also takes a sixth row below the letters.
  for (int pass = 0; pass < 2; ++pass) {  // the shadow first, one cell down and right
    int x = left;
    for (char c : word) {
      for (int row = 0; row < 5; ++row) {
        std::string line = blockLetter(c, row);
        for (int i = 0; i < int(line.size()); ++i)
          if (line[i] == '#') {
            if (pass == 0)
              screen.put(x + i + 1, top + row + 1, cp437::light, 0x08);
            else
              screen.put(x + i, top + row, cp437::full, rowColours[row]);
          }
      }
      x += int(std::string(blockLetter(c, 0)).size()) + 1;
    }
  }
}

void shadeBar(TextScreen& screen, int row) {
  const char ramp[] = {' ', cp437::light, cp437::medium, cp437::dark, cp437::full};
  const std::uint8_t colours[] = {0x01, 0x05, 0x0D, 0x0C, 0x0E};
  for (int x = 0; x < TextScreen::columns; ++x) {
    int d = std::abs(x - TextScreen::columns / 2);
    // Full block at the middle, blank at the ends. The divisor 41 keeps the level inside the ramp:
    // at d = 40, 40 * 5 / 41 is 4 and the level 0, where dividing by 40 would give -1.
    int level = 4 - d * 5 / 41;
    int hue = (x * 5 / TextScreen::columns);
    screen.put(x, row, ramp[level], colours[hue]);
  }
}

TextScreen closingScreen() {
  TextScreen s;
  shadeBar(s, 0);
  s.doubleFrame(3, 1, 74, 20, 0x09);
  blockTitle(s, 3, "VANTORINE");
  s.writeCentred(10, "a demo by KESTRALUNE", 0x0D);
  s.writeCentred(11, "released at Dunmoral '96", 0x0E);
  s.singleLine(10, 13, 60, 0x01);
  s.writeCentred(14, "code  Corvid, Hexel         graphics  Mira Sol, Nightjar", 0x07);
  s.writeCentred(15, "music  Taavi, Lowtide       3d  Nightjar, Corvid", 0x07);
  s.writeCentred(17, "Thank you for watching. Greetings to everyone at the party!", 0x0B);
  s.writeCentred(18, "See you at the next one.", 0x03);
  s.write(60, 19, "Kestralune 1996", 0x08);
  shadeBar(s, 21);
  return s;
}

}  // namespace

// The two texts are copied from the source folder, while the closing screen is drawn in code. If a
// text can't be read, the exception leaves here and the entries after it aren't added.
void addTexts(ContentSet& set, const std::string& sourceFolder) {
  set.add("greets.txt", textBytes(readSource(sourceFolder + "/greets.txt")));
  set.add("credits.txt", textBytes(readSource(sourceFolder + "/credits.txt")));
  set.add("info.bin", closingScreen().bytes());
}

}  // namespace content
