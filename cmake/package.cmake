# SPDX-License-Identifier: MIT
# What a desktop needs beside the program (the AppStream metainfo, the licence
# where Debian keeps it) and the Debian package CPack builds of the install.
install(FILES share/io.github.brindlex.brindlex.metainfo.xml DESTINATION share/metainfo)
install(FILES LICENSE DESTINATION share/doc/brindlex RENAME copyright)
# Debian keeps manual pages and changelogs compressed; -n leaves the name and
# time out, so that the same sources give the same package.
if(BRINDLEX_DEBIAN_LAYOUT)
  set(debian_gz ${CMAKE_BINARY_DIR}/debian)
  add_custom_command(
    OUTPUT ${debian_gz}/brindlex.6.gz ${debian_gz}/changelog.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${debian_gz}
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/share/brindlex.6 > ${debian_gz}/brindlex.6.gz
    COMMAND gzip -9n -c ${CMAKE_SOURCE_DIR}/share/debian/changelog > ${debian_gz}/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/share/brindlex.6 ${CMAKE_SOURCE_DIR}/share/debian/changelog
    VERBATIM)
  add_custom_target(debian_gz ALL DEPENDS ${debian_gz}/brindlex.6.gz ${debian_gz}/changelog.gz)
  install(FILES ${debian_gz}/brindlex.6.gz DESTINATION share/man/man6)
  install(FILES ${debian_gz}/changelog.gz DESTINATION share/doc/brindlex)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brindlex)
set(CPACK_PACKAGE_VENDOR "Brindlex authors")
set(CPACK_PACKAGE_CONTACT "Brindlex authors <brindlex@users.noreply.github.com>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Brindlex authors <brindlex@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "workbench for Conway's Game of Life")
# CPack puts the summary on the Description line and this text under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Brindlex is a port of an MS-DOS Life workbench. Its universe of 198 rows by
199 columns is the picture of a colour graphics adapter, one lit pixel a live
cell, with a magnifier beside it. Cells are placed with the keyboard or painted
with the mouse; generations are stepped or run and undone; rectangles are
marked, copied, pasted, rotated, written to pattern files and read back; a
trace keeps past generations.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies are what the program links, as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
