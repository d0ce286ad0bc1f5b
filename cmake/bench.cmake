# Google Benchmark programs: bench/NAME_bench.cpp -> orlek_bench_NAME, and
# with the FOX program bench/fox/repaint_bench.cpp -> orlek_bench_repaint
# (needs an X display, Xvfb, to run).
if(NOT ORLEK_BUILD_BENCH)
  return()
endif()
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(STATUS "Google Benchmark not found: benchmarks skipped")
  return()
endif()

# orlek_add_benchmark(NAME SOURCE LIBRARIES...)
function(orlek_add_benchmark name source)
  add_executable(orlek_bench_${name} ${source})
  target_link_libraries(orlek_bench_${name} PRIVATE ${ARGN} benchmark::benchmark)
  target_compile_options(orlek_bench_${name} PRIVATE ${ORLEK_WARNINGS})
endfunction()

file(GLOB ORLEK_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
foreach(source ${ORLEK_BENCH_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_bench$" "" name ${name})
  orlek_add_benchmark(${name} ${source} orlek_replay_lib orlek_handdrawn)
endforeach()

if(ORLEK_BUILD_GUI)
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  orlek_add_benchmark(repaint ${CMAKE_SOURCE_DIR}/bench/fox/repaint_bench.cpp orlek_fox
                      PkgConfig::X11)
  target_compile_options(orlek_bench_repaint PRIVATE -Wno-deprecated-enum-enum-conversion)
endif()
