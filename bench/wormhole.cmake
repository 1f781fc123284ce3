set(extra_libs scenes host)
# The scene reads its content from the packed data file the `data` target makes.
target_compile_definitions(bench_${name} PRIVATE VANTORIN_DATA_FILE="${CMAKE_BINARY_DIR}/data/vantorin.dat")
