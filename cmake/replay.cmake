# The headless replay tool: a library of its parts (linked by the program,
# the tests and the fuzzer) and the program orlek-replay at the build root.
# The journal writes and reads sessions as scripts, so it lives here too.
file(GLOB ORLEK_REPLAY_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/replay/*.cpp
     ${CMAKE_SOURCE_DIR}/journal/*.cpp)
list(FILTER ORLEK_REPLAY_SOURCES EXCLUDE REGEX "/replay/main\\.cpp$")
add_library(orlek_replay_lib STATIC ${ORLEK_REPLAY_SOURCES})
target_link_libraries(orlek_replay_lib PUBLIC orlek_core)
target_compile_options(orlek_replay_lib PRIVATE ${ORLEK_WARNINGS})

add_executable(orlek-replay ${CMAKE_SOURCE_DIR}/replay/main.cpp)
target_link_libraries(orlek-replay PRIVATE orlek_replay_lib)
target_compile_options(orlek-replay PRIVATE ${ORLEK_WARNINGS})
set_target_properties(orlek-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

# The tool's tests and benchmark are made by tests.cmake and bench.cmake,
# which come later: link them once the whole build is described.
function(orlek_link_replay_users)
  foreach(target orlek_tests_replay orlek_tests_journal orlek_bench_replay orlek_bench_journal)
    if(TARGET ${target})
      target_link_libraries(${target} PRIVATE orlek_replay_lib)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER CALL orlek_link_replay_users)
