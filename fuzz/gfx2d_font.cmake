set(extra_libs gfx2d)
set(content_seeds content-out/font.raw)
