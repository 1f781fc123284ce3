# The 3DS writer of the content tools makes the file, the archive writer packs it.
set(extra_libs engine pack packwriter content_tools)
