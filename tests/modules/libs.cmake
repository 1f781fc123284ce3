set(extra_libs music composer module_audition)
# The headless capture helpers of the sound tests drive the kit here too.
target_sources(test_${area} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/music/sound_fixture.cpp)
# Two runs of the compose tool itself are compared.
add_dependencies(test_${area} compose_tool)
target_compile_definitions(test_${area} PRIVATE VANTORIN_COMPOSE_TOOL="$<TARGET_FILE:compose_tool>")
