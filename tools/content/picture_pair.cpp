// Low and high variants of a full-screen picture, painted by one shader.
#include "content_set.h"

namespace content {

void addPicturePair(ContentSet& set, const std::string& low, const std::string& high, const std::string& paletteName,
                    const PaletteColors& palette, const Shader& shader, float dither) {
  // The small picture gets more samples per pixel: its edges carry more of the drawing.
  set.addPicture(low, quantize(renderShader(320, 200, 3, shader), palette, dither), palette);
  set.addPicture(high, quantize(renderShader(640, 480, 2, shader), palette, dither), palette);
  set.add(paletteName, paletteBytes(palette));
}

}  // namespace content
