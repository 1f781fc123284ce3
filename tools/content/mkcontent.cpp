// mkcontent OUTDIR [PREVIEWDIR]: writes every generated content file into OUTDIR, the list of
// them into OUTDIR/files.txt (in archive order), and, when asked, a contact sheet and one PNG
// per picture into PREVIEWDIR.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>

#include "content_set.h"
#include "png_preview.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: mkcontent OUTDIR [PREVIEWDIR]\n");
    return 2;
  }
  try {
    const std::string out = argv[1];
    std::filesystem::create_directories(out);
    content::ContentSet set = content::buildContent(VANTORIN_FONT_FILE, VANTORIN_CONTENT_SOURCE);
    std::string list;
    for (const content::Asset& a : set.assets) {
      content::writeAsset(out, a.name, a.bytes);
      list += a.name + "\n";
    }
    content::writeAsset(out, "files.txt", content::textBytes(list));
    if (argc == 3) {
      const std::string previews = argv[2];
      std::filesystem::create_directories(previews);
      for (const content::Preview& p : set.previews)
        content::writePng(previews + "/" + p.name + ".png", content::applyPalette(p.image, p.palette));
      content::writeContactSheet(set, previews + "/contact.png");
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkcontent: %s\n", e.what());
    return 1;
  }
  return 0;
}
