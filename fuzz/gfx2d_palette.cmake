set(extra_libs gfx2d)
