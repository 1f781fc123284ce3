set(extra_libs scenes)
