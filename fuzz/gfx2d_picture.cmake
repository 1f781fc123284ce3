set(extra_libs gfx2d)
set(content_seeds content-out/credits.raw content-out/parkmap.raw content-out/lball.raw)
