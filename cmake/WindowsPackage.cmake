# The Windows packages, from CPack: rsa-VERSION-windows-x64.zip (ZIP) and
# rsa-VERSION-windows-x64-setup.exe (NSIS, from packaging/windows/NSIS.template.in). Both hold, in
# one folder, everything the binaries need on a Windows machine that has nothing else: rsa.exe,
# rsa-cli.exe and encryptdecrypt.dll; Qt's Core, Gui and Widgets with the Windows platform plugin and the
# styles; the compiler's runtime; and in x86/ the engine for 32-bit programs, standing alone,
# from the 32-bit build (RSA_WINDOWS_X86_BUILD, which scripts/windows passes). CPack writes them
# into RSA_WINDOWS_PACKAGE_FOLDER.

get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name
  OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(compiler_runtime "${libgcc}" DIRECTORY)

# rsa-cli.exe, the command line, is a console program beside the window's.
install(PROGRAMS $<TARGET_FILE:rsa> $<TARGET_FILE:rsa-cli> $<TARGET_FILE:encryptdecrypt>
  DESTINATION .)
foreach(module Core Gui Widgets)
  install(PROGRAMS ${qt_prefix}/bin/Qt6${module}.dll DESTINATION .)
endforeach()
install(PROGRAMS ${qt_prefix}/plugins/platforms/qwindows.dll DESTINATION platforms)
install(DIRECTORY ${qt_prefix}/plugins/styles/ DESTINATION styles FILES_MATCHING PATTERN "*.dll")
install(PROGRAMS ${compiler_runtime}/libgcc_s_seh-1.dll ${compiler_runtime}/libstdc++-6.dll
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll DESTINATION .)
if(RSA_WINDOWS_X86_BUILD)
  install(PROGRAMS ${RSA_WINDOWS_X86_BUILD}/bin/encryptdecrypt.dll DESTINATION x86)
endif()
# Without their symbols, each by the strip of its own width. A strip writes the time into the
# file's header: one time, of the configuration, so that the zip and the installer, each
# installed apart, hold the same bytes.
string(TIMESTAMP strip_time "%s" UTC)
install(CODE "
  file(GLOB binaries \"\${CMAKE_INSTALL_PREFIX}/*.dll\" \"\${CMAKE_INSTALL_PREFIX}/*.exe\"
    \"\${CMAKE_INSTALL_PREFIX}/platforms/*.dll\" \"\${CMAKE_INSTALL_PREFIX}/styles/*.dll\")
  execute_process(COMMAND \${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${strip_time}
    x86_64-w64-mingw32-strip --strip-unneeded \${binaries} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB x86 \"\${CMAKE_INSTALL_PREFIX}/x86/*.dll\")
  if(x86)
    execute_process(COMMAND \${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${strip_time}
      i686-w64-mingw32-strip --strip-unneeded \${x86} COMMAND_ERROR_IS_FATAL ANY)
  endif()")

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_PACKAGE_NAME rsa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "RSA teaching tool developers")
set(CPACK_PACKAGE_FILE_NAME rsa-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_THREADS 0)
set(CPACK_PACKAGE_DIRECTORY ${RSA_WINDOWS_PACKAGE_FOLDER})
# The installer's own script, which CPack fills with the files to install and to remove.
set(CPACK_MODULE_PATH ${PROJECT_SOURCE_DIR}/packaging/windows)
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/packaging/icons/rsa.ico)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/WindowsPackageNames.cmake)
include(CPack)
