set(extra_libs content_tools packwriter pack engine gfx2d)
