set(extra_libs host)
