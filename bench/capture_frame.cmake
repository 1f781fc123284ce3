set(extra_libs host video)
