set(extra_libs host PkgConfig::SDL2)
# The banked copy and the DAC upload that the platform tests drive the machine with.
target_sources(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/vga_program.cpp)
target_include_directories(bench_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
