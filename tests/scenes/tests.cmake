# The pinned frames run as one ctest entry per scene and size (label `golden`), side by side;
# the rest of the scene tests are one entry. The scenes here are the cases of
# golden_frames_test.cpp.
add_test(NAME scenes COMMAND test_scenes --gtest_filter=-Golden/* WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
foreach(scene intro wormhole city park ball hall end_screens)
  foreach(size 320x200 640x480 800x600)
    add_test(NAME golden_${scene}_${size}
             COMMAND test_scenes --gtest_filter=Golden/GoldenFrames.MatchTheReviewedTable/${scene}_${size}
             WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(golden_${scene}_${size} PROPERTIES LABELS golden)
  endforeach()
endforeach()
