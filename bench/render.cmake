set(extra_libs render video)
# The benchmark draws the same lit test world that the render tests keep a golden image of.
target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/render)
