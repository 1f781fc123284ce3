set(extra_libs shell host headless_start)
# The sequence runs from the data folder, where the `data` target puts the archive and modules.
target_compile_definitions(bench_${name} PRIVATE VANTORIN_DATA_DIR="${CMAKE_BINARY_DIR}/data")
