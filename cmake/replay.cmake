# The headless replay tool: a library of its parts (linked by the program,
# the tests, the benchmarks and the fuzzers) and the program orlek-replay at
# the build root. The journal writes and reads sessions as scripts, so it
# lives here too.
set(ORLEK_REPLAY_SOURCES)
foreach(folder replay journal)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  list(APPEND ORLEK_REPLAY_SOURCES ${sources})
endforeach()
list(REMOVE_ITEM ORLEK_REPLAY_SOURCES ${CMAKE_SOURCE_DIR}/replay/main.cpp)
add_library(orlek_replay_lib STATIC ${ORLEK_REPLAY_SOURCES})
target_link_libraries(orlek_replay_lib PUBLIC orlek_core)
target_compile_options(orlek_replay_lib PRIVATE ${ORLEK_WARNINGS})

add_executable(orlek-replay ${CMAKE_SOURCE_DIR}/replay/main.cpp)
target_link_libraries(orlek-replay PRIVATE orlek_replay_lib)
target_compile_options(orlek-replay PRIVATE ${ORLEK_WARNINGS})
set_target_properties(orlek-replay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
