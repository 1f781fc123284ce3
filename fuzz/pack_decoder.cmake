set(extra_libs pack)
