# The Windows installer (cpack -G NSIS, scripts/windows/build.sh): the program
# in bin\ with the DLLs it needs beside it, the shipped application folder in
# share\zhipiao\ as on Debian (the program works in the user's application-data
# folder, copying the shipped files there at its first start), and a Start-menu
# entry. ZP_WINDOWS_DEPLOY names the cross-built libraries' bin folder and the
# cross-built Qt's prefix.
set(ZP_WINDOWS_DEPLOY "" CACHE STRING "The cross-built libraries' DLL folder and the cross-built Qt's prefix")
list(GET ZP_WINDOWS_DEPLOY 0 zp_windows_dlls)
list(GET ZP_WINDOWS_DEPLOY 1 zp_windows_qt)

install(TARGETS zhipiao RUNTIME DESTINATION bin)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/zhipiao)

# The compiler's own run-time DLLs.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE zp_libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libgcc_s_seh-1.dll
                OUTPUT_VARIABLE zp_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                OUTPUT_VARIABLE zp_winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT EXISTS "${zp_winpthread}")
  set(zp_winpthread /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll)
endif()
file(GLOB zp_library_dlls ${zp_windows_dlls}/*.dll)
install(FILES ${zp_libstdcxx} ${zp_libgcc} ${zp_winpthread} ${zp_library_dlls}
        ${zp_windows_qt}/bin/Qt6Core.dll ${zp_windows_qt}/bin/Qt6Gui.dll ${zp_windows_qt}/bin/Qt6Widgets.dll
        ${zp_windows_qt}/bin/Qt6PrintSupport.dll
        DESTINATION bin)
install(FILES ${zp_windows_qt}/plugins/platforms/qwindows.dll DESTINATION bin/platforms)
install(DIRECTORY ${zp_windows_qt}/plugins/styles/ DESTINATION bin/styles)
install(DIRECTORY ${zp_windows_qt}/plugins/imageformats/ DESTINATION bin/imageformats)
# Qt's own dialogs in Chinese, from the host's qt6-translations-l10n.
install(FILES /usr/share/qt6/translations/qtbase_zh_CN.qm DESTINATION bin/translations OPTIONAL)
# Everything shipped is stripped: libstdc++ alone shrinks from 24 MB to 2 MB.
install(CODE "
  file(GLOB_RECURSE zp_dlls \"\${CMAKE_INSTALL_PREFIX}/bin/*.dll\" \"\${CMAKE_INSTALL_PREFIX}/bin/*.exe\")
  foreach(f \${zp_dlls})
    execute_process(COMMAND ${CMAKE_STRIP} --strip-unneeded \"\${f}\")
  endforeach()")

set(CPACK_PACKAGE_NAME zhipiao)
set(CPACK_PACKAGE_VERSION 1.0.0)
set(CPACK_PACKAGE_VENDOR "启衡")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Fills in and prints Chinese bank bills (cheques, deposit slips)")
set(CPACK_PACKAGE_FILE_NAME zhipiao-setup)
set(CPACK_PACKAGE_INSTALL_DIRECTORY zhipiao)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY zhipiao)
set(CPACK_NSIS_PACKAGE_NAME "启衡支票打印软件")
set(CPACK_NSIS_DISPLAY_NAME "启衡支票打印软件")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The Start-menu entry: the program under its Chinese name.
set(CPACK_PACKAGE_EXECUTABLES zhipiao "启衡支票打印软件")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY bin)
set(CPACK_NSIS_MUI_FINISHPAGE_RUN zhipiao.exe)
# A 64-bit installer with Unicode texts; the default one is 32-bit ANSI, and
# the target must be chosen at the very start of the script: CMake's own
# template with that line before its first.
file(READ ${CMAKE_ROOT}/Modules/Internal/CPack/NSIS.template.in zp_nsis_template)
string(REPLACE "; CPack install script" "Target amd64-unicode\n; CPack install script" zp_nsis_template
       "${zp_nsis_template}")
file(WRITE ${CMAKE_BINARY_DIR}/nsis-template/NSIS.template.in "${zp_nsis_template}")
list(PREPEND CMAKE_MODULE_PATH ${CMAKE_BINARY_DIR}/nsis-template)
include(CPack)
