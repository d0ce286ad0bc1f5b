# Unit tests: one GoogleTest program per folder under tests/, named after it
# (tests/geometry -> orlek_tests_geometry), so that each part's tests build
# and fail on their own. Scripted tests: tests/scripts/*.sh run the real
# programs.
if(NOT ORLEK_BUILD_TESTS)
  return()
endif()
find_package(GTest REQUIRED)
include(GoogleTest)
enable_testing()

set(ORLEK_DECLARED_TEST_FOLDERS)

# orlek_add_test_program(FOLDER LIBRARIES...): the tests in tests/FOLDER,
# linked with the given libraries (orlek_core at least).
function(orlek_add_test_program folder)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  set(target orlek_tests_${folder})
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_options(${target} PRIVATE ${ORLEK_WARNINGS})
  target_compile_definitions(${target} PRIVATE
    ORLEK_TEST_DATA_DIR="${CMAKE_SOURCE_DIR}/tests/data"
    ORLEK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
  set(ORLEK_DECLARED_TEST_FOLDERS ${ORLEK_DECLARED_TEST_FOLDERS} ${folder} PARENT_SCOPE)
endfunction()

# In the order of the parts they test; tests/harness holds what they share
# (namespace orlek::test) and tests/data their inputs and golden outputs.
orlek_add_test_program(support orlek_core)
orlek_add_test_program(geometry orlek_core)
orlek_add_test_program(stroke orlek_handdrawn)
orlek_add_test_program(scene orlek_core)
orlek_add_test_program(history orlek_core)
orlek_add_test_program(document orlek_core)
orlek_add_test_program(picture orlek_core)
orlek_add_test_program(interaction orlek_core)
# The controller with allocations made to fail: it replaces operator new, so
# it is a program of its own.
orlek_add_test_program(allocation orlek_core)
orlek_add_test_program(tuning orlek_core)
orlek_add_test_program(replay orlek_replay_lib)
orlek_add_test_program(journal orlek_replay_lib)
orlek_add_test_program(handdrawn orlek_handdrawn)
if(ORLEK_BUILD_GUI)
  # The tuner dialog's widgets and data targets, checked without a display.
  orlek_add_test_program(app orlek_fox)
  target_compile_options(orlek_tests_app PRIVATE -Wno-deprecated-enum-enum-conversion)
else()
  list(APPEND ORLEK_DECLARED_TEST_FOLDERS app)
endif()

# A folder of tests nobody declared above would silently never run.
file(GLOB ORLEK_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*/*.cpp)
foreach(source ${ORLEK_TEST_SOURCES})
  get_filename_component(folder ${source} DIRECTORY)
  get_filename_component(folder ${folder} NAME)
  if(NOT folder IN_LIST ORLEK_DECLARED_TEST_FOLDERS)
    message(FATAL_ERROR "tests/${folder} has tests but no orlek_add_test_program in cmake/tests.cmake")
  endif()
endforeach()

# Scripted tests: tests/scripts/NAME.sh gets the build folder as its argument.
# The start of the name says what it needs:
#   x_        an X display (it starts Xvfb): label gui, one test at a time;
#             exit status 77 when Xvfb or xdotool is not installed
#   fuzz_     a clang build folder of its own: label fuzz
#   package_  installs the package on this machine: label package, one test
#             at a time; exit status 77 when it cannot
#   any other label script
# fuzz_ and package_ tests run once per test session, from the plain build;
# scripts/test.sh runs the x_ tests once too, in the sanitized build.
file(GLOB ORLEK_SCRIPT_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/scripts/*.sh)
foreach(script ${ORLEK_SCRIPT_TESTS})
  get_filename_component(name ${script} NAME_WE)
  set(test script_${name})
  add_test(NAME ${test} COMMAND bash ${script} ${CMAKE_BINARY_DIR})
  if(name MATCHES "^x_")
    set_tests_properties(${test} PROPERTIES LABELS gui RUN_SERIAL TRUE TIMEOUT 600
                         SKIP_RETURN_CODE 77)
  elseif(name MATCHES "^fuzz_")
    set_tests_properties(${test} PROPERTIES LABELS fuzz TIMEOUT 1800 DISABLED ${ORLEK_SANITIZE})
  elseif(name MATCHES "^package_")
    set_tests_properties(${test} PROPERTIES LABELS package RUN_SERIAL TRUE TIMEOUT 900
                         SKIP_RETURN_CODE 77 DISABLED ${ORLEK_SANITIZE})
  else()
    set_tests_properties(${test} PROPERTIES LABELS script TIMEOUT 600)
  endif()
endforeach()
