# The sound of the whole normal run is pinned in its own ctest entry (label `golden`).
add_test(NAME shell COMMAND test_shell --gtest_filter=-GoldenSound.* WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
add_test(NAME golden_sound COMMAND test_shell --gtest_filter=GoldenSound.* WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
set_tests_properties(golden_sound PROPERTIES LABELS golden)
