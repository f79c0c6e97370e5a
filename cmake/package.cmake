# Installation and the Debian package (cpack -G DEB); a Windows build makes
# the installer instead (cmake/package_windows.cmake).
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/package_windows.cmake)
  return()
endif()
# Installation and the Debian package (cpack -G DEB). Installed under /usr:
# the program in bin/, the shipped application folder in share/zhipiao/ (the
# program copies it into the user's data folder at its first start), the
# desktop entry and the icon where desktops look for them.
include(GNUInstallDirs)
install(TARGETS zhipiao RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zhipiao)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zhipiao.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/zhipiao.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME zhipiao)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "启衡")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fills in and prints Chinese bank bills (cheques, deposit slips)")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "启衡 <zhipiao@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Library dependencies from the program's own links; the plugins Qt loads at
# run time (SQLite driver, fonts) are named by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libpq5: opened at run time for a PostgreSQL server, so shlibdeps cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-arphic-uming, fonts-wqy-microhei, libpq5, qt6-translations-l10n")
include(CPack)
