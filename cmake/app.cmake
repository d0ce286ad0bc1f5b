# The FOX program: app/*.cpp and the toolbar icons built in.
if(NOT ORLEK_BUILD_GUI)
  message(STATUS "ORLEK_BUILD_GUI is OFF: the FOX program is skipped")
  return()
endif()

find_package(PkgConfig REQUIRED)
# Imported targets put their headers on the SYSTEM path, so FOX's own
# warnings do not trip our -Werror.
pkg_check_modules(FOX REQUIRED IMPORTED_TARGET fox)
# FOX's layout and frame options are separate unnamed enums that its API
# expects to be or-ed together; C++20 deprecates exactly that idiom.
set(ORLEK_FOX_WARNINGS ${ORLEK_WARNINGS} -Wno-deprecated-enum-enum-conversion)
find_program(ORLEK_RESWRAP NAMES reswrap-1.6 reswrap REQUIRED)

# The icons are compiled in: the program reads no files at run time.
set(ORLEK_ICON_NAMES clear show hide tune text quit)
set(ORLEK_ICON_FILES)
foreach(icon ${ORLEK_ICON_NAMES})
  list(APPEND ORLEK_ICON_FILES ${CMAKE_SOURCE_DIR}/icons/${icon}.gif)
endforeach()
set(ORLEK_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(ORLEK_ICONS_HEADER ${ORLEK_GENERATED_DIR}/app/ToolbarIcons.h)
set(ORLEK_ICONS_SOURCE ${ORLEK_GENERATED_DIR}/app/ToolbarIcons.cpp)
add_custom_command(
  OUTPUT ${ORLEK_ICONS_HEADER} ${ORLEK_ICONS_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORLEK_GENERATED_DIR}/app
  COMMAND ${ORLEK_RESWRAP} -k -n toolbar_icons -i -o ${ORLEK_ICONS_HEADER} ${ORLEK_ICON_FILES}
  COMMAND ${CMAKE_COMMAND} -E echo "#include \"app/ToolbarIcons.h\"" > ${ORLEK_ICONS_SOURCE}
  COMMAND ${ORLEK_RESWRAP} -k -n toolbar_icons -e -oa ${ORLEK_ICONS_SOURCE} ${ORLEK_ICON_FILES}
  DEPENDS ${ORLEK_ICON_FILES}
  COMMENT "Embedding the toolbar icons"
  VERBATIM)
set_source_files_properties(${ORLEK_ICONS_SOURCE} PROPERTIES COMPILE_OPTIONS -w)

# Everything of app/ but main(): the window, its dialogs and the adapters
# between the controller and FOX, linked by the program, its tests and the
# repaint benchmark.
file(GLOB ORLEK_FOX_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(REMOVE_ITEM ORLEK_FOX_SOURCES ${CMAKE_SOURCE_DIR}/app/main.cpp)
add_library(orlek_fox STATIC ${ORLEK_FOX_SOURCES} ${ORLEK_ICONS_SOURCE})
target_include_directories(orlek_fox PUBLIC ${ORLEK_GENERATED_DIR})
target_link_libraries(orlek_fox PUBLIC orlek_replay_lib PkgConfig::FOX)
target_compile_options(orlek_fox PRIVATE ${ORLEK_FOX_WARNINGS})

add_executable(orlek ${CMAKE_SOURCE_DIR}/app/main.cpp)
target_link_libraries(orlek PRIVATE orlek_fox)
target_compile_options(orlek PRIVATE ${ORLEK_FOX_WARNINGS})
set_target_properties(orlek PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
