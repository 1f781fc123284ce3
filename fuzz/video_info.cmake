set(extra_libs video host)
