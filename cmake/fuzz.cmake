# libFuzzer targets: fuzz/foo_fuzzer.cpp -> orlek_fuzz_foo. Clang only; the
# core is built with coverage and the sanitizers so that the fuzzers see
# inside it. Configure a separate build folder for them, for example
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DORLEK_FUZZ=ON
# tests/scripts/fuzz_all.sh does that and runs each fuzzer for a while.

if(NOT ORLEK_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ORLEK_FUZZ needs clang++ (libFuzzer): -DCMAKE_CXX_COMPILER=clang++")
endif()
if(ORLEK_SANITIZE)
  message(FATAL_ERROR "ORLEK_FUZZ brings its own sanitizers: leave ORLEK_SANITIZE off")
endif()

set(ORLEK_FUZZ_SANITIZERS address,undefined)
foreach(library orlek_core orlek_replay_lib)
  target_compile_options(${library} PRIVATE
    -fsanitize=fuzzer-no-link,${ORLEK_FUZZ_SANITIZERS} -fno-sanitize-recover=all
    -fno-omit-frame-pointer)
endforeach()
# The invariant checks are the fuzzers' oracle, not code under test: their
# sorts and lookups over every relation gave no useful feedback and, traced
# comparison by comparison, cost a third of each run.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/scene/DrawingInvariants.cpp
  ${CMAKE_SOURCE_DIR}/interaction/ControllerInvariants.cpp
  PROPERTIES COMPILE_OPTIONS
  "-fno-sanitize-coverage=inline-8bit-counters,indirect-calls,trace-cmp,pc-table")
# The segmenter's merge ranges sort and search the stroke's pixels: traced
# comparison by comparison, those sorts took a third of each segmenter input,
# and comparisons of pixel indices teach the mutator nothing. Their branches
# are still counted.
# So with the spatial index's sorts of cells and drawing-order keys, a sixth
# of the controller's time.
set_source_files_properties(
  ${CMAKE_SOURCE_DIR}/stroke/MergeRanges.cpp
  ${CMAKE_SOURCE_DIR}/stroke/LatticeRows.cpp
  ${CMAKE_SOURCE_DIR}/geometry/SpatialIndex.cpp
  PROPERTIES COMPILE_OPTIONS "-fno-sanitize-coverage=trace-cmp")
# Programs built from those libraries in this folder need the runtimes too.
target_link_options(orlek-replay PRIVATE -fsanitize=fuzzer-no-link,${ORLEK_FUZZ_SANITIZERS})

file(GLOB ORLEK_FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzzer.cpp)
foreach(src ${ORLEK_FUZZ_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "_fuzzer$" "" name ${name})
  add_executable(orlek_fuzz_${name} ${src})
  target_link_libraries(orlek_fuzz_${name} PRIVATE orlek_replay_lib)
  target_compile_options(orlek_fuzz_${name} PRIVATE ${ORLEK_WARNINGS}
    -fsanitize=fuzzer,${ORLEK_FUZZ_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(orlek_fuzz_${name} PRIVATE -fsanitize=fuzzer,${ORLEK_FUZZ_SANITIZERS})
endforeach()
