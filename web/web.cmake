# The browser build, configured by scripts/web.sh with emcmake: the demo's libraries with the web
# host (src/web) instead of the SDL and headless one, linked into build-web/site/ with the page.
set(VANTORIN_DATA_DIR "" CACHE PATH "The native build's data folder, preloaded into the page's working directory")
set(VANTORIN_NPM_DIR "" CACHE PATH "Where the page's npm packages are installed (web/package.json)")
if(NOT EXISTS "${VANTORIN_DATA_DIR}/vantorin.dat" OR NOT EXISTS "${VANTORIN_NPM_DIR}/node_modules/chiptune3")
  message(FATAL_ERROR "The web build needs VANTORIN_DATA_DIR (the native data) and VANTORIN_NPM_DIR (npm ci of web/)")
endif()

# libopenmpt's declarations alone (the system's other headers are not for this target); the
# functions come from web/openmpt.js, which runs the page's libopenmpt.
set(openmpt_include ${CMAKE_BINARY_DIR}/openmpt-include)
file(MAKE_DIRECTORY ${openmpt_include})
file(CREATE_LINK /usr/include/libopenmpt ${openmpt_include}/libopenmpt SYMBOLIC)
add_library(openmpt_web INTERFACE)
target_include_directories(openmpt_web SYSTEM INTERFACE ${openmpt_include})
set(sound_libs openmpt_web)

set(web_data_files vantorin.dat mod1.s3m mod2.s3m mod3.s3m)
set(web_page_files index.html page.js mix_ahead.js picture_queue.js audio_queue.js)

# A program of the page (the demo, the sync probe): the page's runtime, its libopenmpt and the
# program's exports, built into site/ beside the page.
function(vantorin_web_program target)
  set(site ${CMAKE_BINARY_DIR}/site)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${site})
  set(library ${CMAKE_SOURCE_DIR}/web/openmpt.js)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${library})
  target_link_options(${target} PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sEXIT_RUNTIME -sINVOKE_RUN=0 -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH -sINITIAL_MEMORY=67108864
    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_webKey,_webAudioFill
    -sEXPORTED_RUNTIME_METHODS=callMain,stringToUTF8,lengthBytesUTF8
    "SHELL:--js-library ${library}")
endfunction()

# The demo's page: the program with its data preloaded, and the page's own files.
function(vantorin_web_page target)
  vantorin_web_program(${target})
  set(site ${CMAKE_BINARY_DIR}/site)
  set(preload)
  set(depends)
  foreach(file ${web_data_files})
    list(APPEND preload "SHELL:--preload-file ${VANTORIN_DATA_DIR}/${file}@/${file}")
    list(APPEND depends ${VANTORIN_DATA_DIR}/${file})
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${depends})
  target_link_options(${target} PRIVATE ${preload})
  # The page's own files, copied whenever they change.
  set(outputs)
  set(sources ${VANTORIN_NPM_DIR}/node_modules/chiptune3/libopenmpt.worklet.js)
  set(names libopenmpt.js)
  foreach(file ${web_page_files})
    list(APPEND sources ${CMAKE_SOURCE_DIR}/web/${file})
    list(APPEND names ${file})
  endforeach()
  foreach(source name IN ZIP_LISTS sources names)
    add_custom_command(OUTPUT ${site}/${name} DEPENDS ${source}
                       COMMAND ${CMAKE_COMMAND} -E copy ${source} ${site}/${name})
    list(APPEND outputs ${site}/${name})
  endforeach()
  add_custom_target(site ALL DEPENDS ${outputs})
endfunction()
