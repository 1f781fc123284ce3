// "font.raw" and "font.bpl".
#include "content_set.h"
#include "font_sheet.h"

namespace content {

// Builds one sheet from the font file and stores its picture and palette together, so they match.
void addFont(ContentSet& set, const std::string& fontFile) {
  FontSheet sheet = buildFontSheet(fontFile, fontPixelSize, 640);
  set.addPicture("font.raw", sheet.picture, sheet.palette);
  set.add("font.bpl", paletteBytes(sheet.palette));
}

}  // namespace content
