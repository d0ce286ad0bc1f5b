# Installing (cmake --install) into the usual prefix layout, and the Debian
# package of the same tree (cpack in the build folder):
#   bin/orlek, bin/orlek-replay, the desktop entry, the drawing's MIME type,
#   the icon (SVG, 48 and 128 pixel PNG), the AppStream metainfo, the manual
#   pages and the package's copyright and changelog.
# The icon and menu caches are refreshed by the triggers of the packages that
# own them (shared-mime-info, desktop-file-utils, hicolor-icon-theme), so the
# package brings no scripts of its own.
include(GNUInstallDirs)

# The desktop entry and metainfo are named after this id; the homepage is
# where the metainfo's screenshot lives.
set(ORLEK_APP_ID "org.example.Orlek" CACHE STRING "Application id of the desktop entry and metainfo")
set(ORLEK_HOMEPAGE "https://orlek.example.org" CACHE STRING "Project homepage (no slash at the end)")
set(ORLEK_PACKAGE_MAINTAINER "Orlek developers <orlek@example.org>"
    CACHE STRING "Maintainer field of the Debian package")

set(ORLEK_PACKAGING_DIR ${CMAKE_SOURCE_DIR}/packaging)
set(ORLEK_PACKAGING_OUT ${CMAKE_BINARY_DIR}/packaging)
set(ORLEK_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/orlek)

# The date of the changelog's latest entry as YYYY-MM-DD: the metainfo's
# release date, so that the two never disagree.
function(orlek_changelog_date out)
  file(STRINGS ${ORLEK_PACKAGING_DIR}/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
  if(NOT trailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
    message(FATAL_ERROR "packaging/changelog: no date in the latest entry's last line")
  endif()
  set(year ${CMAKE_MATCH_3})
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months ${CMAKE_MATCH_2} month)
  # Two digits each: count from 101 and drop the leading 1.
  math(EXPR month "${month} + 101")
  math(EXPR day "${CMAKE_MATCH_1} + 100")
  string(SUBSTRING ${month} 1 2 month)
  string(SUBSTRING ${day} 1 2 day)
  set(${out} ${year}-${month}-${day} PARENT_SCOPE)
endfunction()

set(ORLEK_PROGRAMS orlek-replay)
set(ORLEK_MANUAL_PAGES orlek-replay.1)
if(TARGET orlek)
  list(PREPEND ORLEK_PROGRAMS orlek)
  list(PREPEND ORLEK_MANUAL_PAGES orlek.1)
endif()
install(TARGETS ${ORLEK_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# Manual pages and the changelog go compressed, as Debian wants them.
set(ORLEK_COMPRESSED)
foreach(page ${ORLEK_MANUAL_PAGES})
  configure_file(${ORLEK_PACKAGING_DIR}/${page} ${ORLEK_PACKAGING_OUT}/${page} @ONLY)
  list(APPEND ORLEK_COMPRESSED ${ORLEK_PACKAGING_OUT}/${page})
endforeach()
configure_file(${ORLEK_PACKAGING_DIR}/changelog ${ORLEK_PACKAGING_OUT}/changelog COPYONLY)
list(APPEND ORLEK_COMPRESSED ${ORLEK_PACKAGING_OUT}/changelog)
set(ORLEK_COMPRESSED_OUTPUTS)
foreach(file ${ORLEK_COMPRESSED})
  add_custom_command(
    OUTPUT ${file}.gz
    COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${file}.gz -P ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    DEPENDS ${file} ${CMAKE_SOURCE_DIR}/cmake/gzip_file.cmake
    VERBATIM)
  list(APPEND ORLEK_COMPRESSED_OUTPUTS ${file}.gz)
endforeach()
add_custom_target(orlek_packaging_files ALL DEPENDS ${ORLEK_COMPRESSED_OUTPUTS})

foreach(page ${ORLEK_MANUAL_PAGES})
  install(FILES ${ORLEK_PACKAGING_OUT}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${ORLEK_PACKAGING_OUT}/changelog.gz ${ORLEK_PACKAGING_DIR}/copyright
        DESTINATION ${ORLEK_DOC_DIR})

# What a desktop needs to show the program in its menu and open drawings with it.
if(TARGET orlek)
  orlek_changelog_date(ORLEK_RELEASE_DATE)
  configure_file(${ORLEK_PACKAGING_DIR}/orlek.metainfo.xml.in
                 ${ORLEK_PACKAGING_OUT}/${ORLEK_APP_ID}.metainfo.xml @ONLY)
  install(FILES ${ORLEK_PACKAGING_DIR}/orlek.desktop
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications RENAME ${ORLEK_APP_ID}.desktop)
  install(FILES ${ORLEK_PACKAGING_OUT}/${ORLEK_APP_ID}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
  install(FILES ${ORLEK_PACKAGING_DIR}/orlek-mime.xml
          DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME orlek.xml)
  set(ORLEK_ICON_DIR ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)
  install(FILES ${ORLEK_PACKAGING_DIR}/icons/orlek.svg DESTINATION ${ORLEK_ICON_DIR}/scalable/apps)
  foreach(size 48 128)
    install(FILES ${ORLEK_PACKAGING_DIR}/icons/orlek-${size}.png
            DESTINATION ${ORLEK_ICON_DIR}/${size}x${size}/apps RENAME orlek.png)
  endforeach()
endif()

# ---- the Debian package: cpack in the build folder -----------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orlek)
set(CPACK_PACKAGE_VENDOR "Orlek developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sketch beautifier: freehand lines made straight, joined and aligned")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${ORLEK_PACKAGING_DIR}/description.txt)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ORLEK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${ORLEK_HOMEPAGE}")
# The library dependencies come from dpkg-shlibdeps (package dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
