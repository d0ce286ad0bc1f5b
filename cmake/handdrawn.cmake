# The generator of hand-drawn strokes that tests and benchmarks measure the
# recogniser on; not part of the program.
if(NOT ORLEK_BUILD_TESTS AND NOT ORLEK_BUILD_BENCH)
  return()
endif()
add_library(orlek_handdrawn STATIC ${CMAKE_SOURCE_DIR}/handdrawn/HandDrawnStrokes.cpp
  ${CMAKE_SOURCE_DIR}/handdrawn/StrokeOutcome.cpp)
target_link_libraries(orlek_handdrawn PUBLIC orlek_core)
target_compile_options(orlek_handdrawn PRIVATE ${ORLEK_WARNINGS})
