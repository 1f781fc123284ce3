set(extra_libs packwriter)
# The command-line tests run the real tool.
add_dependencies(test_pack zpack)
target_compile_definitions(test_pack PRIVATE ZPACK_PATH="$<TARGET_FILE:zpack>")
