set(extra_libs engine)
