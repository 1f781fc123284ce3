# The end-to-end cases run the real program on the generated data (the `data` and `modules`
# targets, part of the default build; without them those cases are skipped).
add_dependencies(test_shell vantorin)
target_compile_definitions(test_shell PRIVATE VANTORIN_PROGRAM="$<TARGET_FILE:vantorin>")
set(extra_libs s3m_writer)
