# The overlay frames are drawn with the real font sheet of the content tools.
set(extra_libs content_tools)
