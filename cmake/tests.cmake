# One test program per folder under tests/ (tests/geometry -> orlek_tests_geometry),
# so that each subsystem's tests build and fail on their own.
if(NOT ORLEK_BUILD_TESTS)
  return()
endif()
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

file(GLOB ORLEK_TEST_DIRS LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/*)
foreach(dir ${ORLEK_TEST_DIRS})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(name ${dir} NAME)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT sources)
    continue()
  endif()
  # tests/tuner_window checks the tuner dialog's widgets and data targets
  # without a display; it needs the toolkit and is skipped without it.
  if(name STREQUAL "tuner_window" AND NOT TARGET orlek_fox_adapters)
    continue()
  endif()
  add_executable(orlek_tests_${name} ${sources})
  target_link_libraries(orlek_tests_${name} PRIVATE orlek_core orlek_handdrawn GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(orlek_tests_${name} PRIVATE ${ORLEK_WARNINGS})
  if(name STREQUAL "tuner_window")
    target_sources(orlek_tests_${name} PRIVATE ${CMAKE_SOURCE_DIR}/tuning/TunerWindow.cpp)
    target_link_libraries(orlek_tests_${name} PRIVATE orlek_fox_adapters)
    target_compile_options(orlek_tests_${name} PRIVATE ${ORLEK_FOX_WARNINGS})
  endif()
  target_compile_definitions(orlek_tests_${name} PRIVATE
    ORLEK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    ORLEK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(orlek_tests_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
endforeach()

# Scripted tests (tests/scripts/*.sh) run the real programs; each script gets
# the build folder as its argument. Those that need an X display say so in
# their name (x_*.sh) and are labelled "gui".
file(GLOB ORLEK_SCRIPT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.sh)
foreach(script ${ORLEK_SCRIPT_TESTS})
  get_filename_component(name ${script} NAME_WE)
  add_test(NAME script_${name} COMMAND bash ${script} ${CMAKE_BINARY_DIR})
  if(name MATCHES "^x_")
    # Exit status 77: Xvfb or xdotool is not installed here.
    set_tests_properties(script_${name} PROPERTIES LABELS gui RUN_SERIAL TRUE TIMEOUT 600
                         SKIP_RETURN_CODE 77)
  else()
    set_tests_properties(script_${name} PROPERTIES LABELS script TIMEOUT 600)
  endif()
endforeach()
