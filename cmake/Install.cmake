# Installation (`make install`, `cmake --install`) and the Debian package (`make deb`).
#
# What is installed and why:
#   bin/pawlor, bin/pawlor-tools             the two programs
#   share/applications/pawlor.desktop        the menu entry
#   share/metainfo/example.pawlor.Pawlor.metainfo.xml  what software centres list (AppStream)
#   share/icons/hicolor/NxN/apps (48,128,256) PNG icons rendered from packaging/pawlor.svg
#   share/icons/hicolor/scalable/apps        the SVG itself
#   share/man/man1/pawlor{,-tools}.1.gz      man pages made by help2man from the programs' --help
#   share/doc/pawlor/copyright, changelog.gz  what Debian asks of every package
#   share/lintian/overrides/pawlor           why the programs are not in /usr/games
# Nothing goes to share/pawlor: the tables, texts and the shop layout (assets/) are
# compiled into the programs, sprites and sounds are made at start and fonts are found
# through fontconfig, so the installed game reads no file of the source tree.
include(GNUInstallDirs)

set(PAWLOR_PACKAGING_DIR "${PROJECT_SOURCE_DIR}/packaging")

install(TARGETS pawlor pawlor-tools RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${PAWLOR_PACKAGING_DIR}/pawlor.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${PAWLOR_PACKAGING_DIR}/example.pawlor.Pawlor.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PAWLOR_PACKAGING_DIR}/pawlor.svg" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The package documents: the copyright file as it stands, the changelog gzipped without a
# time stamp so the package builds the same twice.
install(FILES "${PAWLOR_PACKAGING_DIR}/copyright" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/pawlor")
find_program(PAWLOR_GZIP gzip)
if(PAWLOR_GZIP)
  set(changelog "${CMAKE_BINARY_DIR}/packaging/changelog.gz")
  add_custom_command(
    OUTPUT "${changelog}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging"
    COMMAND "${PAWLOR_GZIP}" -9 -n -c "${PAWLOR_PACKAGING_DIR}/changelog" > "${changelog}"
    DEPENDS "${PAWLOR_PACKAGING_DIR}/changelog"
    COMMENT "Compressing the changelog")
  add_custom_target(pawlor_changelog ALL DEPENDS "${changelog}")
  install(FILES "${changelog}" DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/pawlor")
endif()
install(FILES "${PAWLOR_PACKAGING_DIR}/lintian-overrides" DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides"
        RENAME pawlor)

# Icons: rendered at build time so the SVG stays the only drawing to maintain.
find_program(PAWLOR_RSVG_CONVERT rsvg-convert)
if(PAWLOR_RSVG_CONVERT)
  set(icon_files "")
  foreach(size 48 128 256)
    set(png "${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}/pawlor.png")
    add_custom_command(
      OUTPUT "${png}"
      COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/packaging/icons/${size}x${size}"
      COMMAND "${PAWLOR_RSVG_CONVERT}" -w ${size} -h ${size} -o "${png}" "${PAWLOR_PACKAGING_DIR}/pawlor.svg"
      DEPENDS "${PAWLOR_PACKAGING_DIR}/pawlor.svg"
      COMMENT "Rendering the ${size}px icon")
    list(APPEND icon_files "${png}")
    install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
  endforeach()
  add_custom_target(pawlor_icons ALL DEPENDS ${icon_files})
else()
  message(STATUS "rsvg-convert (librsvg2-bin) not found: only the scalable icon is installed")
endif()

# Man pages: help2man turns each program's own --help and --version into its page, so the
# two never disagree. Pages are gzipped as Debian expects.
find_program(PAWLOR_HELP2MAN help2man)
if(PAWLOR_HELP2MAN AND PAWLOR_GZIP)
  set(man_files "")
  foreach(program pawlor pawlor-tools)
    set(page "${CMAKE_BINARY_DIR}/packaging/man/${program}.1")
    add_custom_command(
      OUTPUT "${page}.gz"
      COMMAND ${CMAKE_COMMAND} -DHELP2MAN=${PAWLOR_HELP2MAN} -DGZIP=${PAWLOR_GZIP}
              -DPROGRAM=$<TARGET_FILE:${program}> -DOUT=${page}
              -P "${PROJECT_SOURCE_DIR}/cmake/HelpToMan.cmake"
      DEPENDS ${program} "${PROJECT_SOURCE_DIR}/cmake/HelpToMan.cmake"
      COMMENT "Writing the man page of ${program}")
    list(APPEND man_files "${page}.gz")
    install(FILES "${page}.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
  endforeach()
  add_custom_target(pawlor_man ALL DEPENDS ${man_files})
else()
  message(STATUS "help2man or gzip not found: no man pages are made or installed")
endif()

# The Debian package: `cpack -G DEB` in the build folder writes build/pawlor_<version>_<arch>.deb.
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "pawlor")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Pawlor developers")
# Debian wants "Name <address>"; set PAWLOR_MAINTAINER to the real one when publishing.
set(PAWLOR_MAINTAINER "Pawlor developers <maintainers@pawlor.example>" CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${PAWLOR_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "idle pet-grooming shop game")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PAWLOR_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "games")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
# CPack puts the summary above this text and indents it; a blank line separates paragraphs.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Customers bring their pets to your shop, line up at the door, pay at the
reception and are washed, groomed, played with and pampered in the service
rooms. Their coins buy upgrades, new rooms, cards and skills, and the shop
keeps earning for a while after you close it.

The game runs in a portrait window, or without a window behind a line-based
console for scripts. pawlor-tools holds companion tools: a coin calculator,
table dumps, a save inspector, a tracking collector and a balance simulator.")
# Libraries from dpkg-shlibdeps; the fonts are opened at run time through fontconfig.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-wqy-microhei, fonts-dejavu-core")
include(CPack)
