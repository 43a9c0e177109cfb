# The tests of the Windows build, run under Wine by CTest (scripts/test-windows runs them with
# ctest -j and a slot of the resource "wine" for each test; see cmake/windows/wine-prefix.sh):
#   - the engine's tests, 64-bit and 32-bit (the 32-bit build's, RSA_WINDOWS_X86_BUILD);
#   - the window tests, offscreen, and the close box's test on the system's own windows;
#   - of the packages that CPack has made (into RSA_WINDOWS_PACKAGE_FOLDER): both
#     encryptdecrypt.dll files export the entry points by their plain names; rsa.exe and the
#     installer carry the program's icon; a Windows program loads each DLL by its file name and
#     works through the textbook key; rsa-cli.exe from the unpacked zip makes a key set and runs a
#     file there and back; rsa.exe from the unpacked zip opens its main window; the
#     installer, silent, installs, and its uninstaller removes what it installed.
# Wine's exit codes say little, so every test reads what the program printed.
set(wine_scripts ${PROJECT_SOURCE_DIR}/cmake/windows)
set(checks ${PROJECT_SOURCE_DIR}/packaging/windows/checks)
set(wine_prefixes ${CMAKE_BINARY_DIR}/wine-prefixes)
set(display_file ${CMAKE_BINARY_DIR}/xvfb-display)
set(package_name rsa-${PROJECT_VERSION}-windows-x64)
set(zip ${RSA_WINDOWS_PACKAGE_FOLDER}/${package_name}.zip)
set(setup ${RSA_WINDOWS_PACKAGE_FOLDER}/${package_name}-setup.exe)
set(unpacked ${CMAKE_BINARY_DIR}/unpacked)
set(program ${unpacked}/${package_name})

# windows_path(VARIABLE PATH): PATH as a Windows program sees it, on drive Z:, which is the root.
function(windows_path variable path)
  string(REPLACE "/" "\\" path "${path}")
  set(${variable} "Z:${path}" PARENT_SCOPE)
endfunction()

# compiler_runtime(VARIABLE ARCH): the folder of the compiler's run-time DLLs for ARCH.
function(compiler_runtime variable arch)
  execute_process(COMMAND ${arch}-w64-mingw32-g++-posix -print-libgcc-file-name
    OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  get_filename_component(folder "${libgcc}" DIRECTORY)
  set(${variable} "${folder}" PARENT_SCOPE)
endfunction()

# windows_test(NAME [LAST REGEX] [SECONDS N] [DLLS PATH...] [FIXTURES NAME...] [ON_SCREEN]
#              [ENVIRONMENT VAR=VALUE...] [PASS REGEX] [FAIL REGEX]): the properties of the test
# NAME, run under Wine through cmake/windows/wine-run. ON_SCREEN tests show real windows on the
# display, one at a time.
function(windows_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "ON_SCREEN" "LAST;SECONDS;PASS;FAIL"
    "DLLS;FIXTURES;ENVIRONMENT")
  if(NOT test_SECONDS)
    set(test_SECONDS 600)
  endif()
  list(JOIN test_DLLS ":" dll_path)
  set(environment RSA_WINE_PREFIXES=${wine_prefixes} RSA_WINE_DLL_PATH=${dll_path}
    RSA_WINE_SECONDS=${test_SECONDS} RSA_WINE_LAST=${test_LAST} ${test_ENVIRONMENT})
  if("display" IN_LIST test_FIXTURES)
    list(APPEND environment RSA_WINE_DISPLAY_FILE=${display_file})
  endif()
  math(EXPR timeout "${test_SECONDS} + 60")
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT ${timeout}
    RESOURCE_GROUPS wine:1 LABELS windows)
  if(test_FIXTURES)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${test_FIXTURES}")
  endif()
  if(test_ON_SCREEN)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK display)
  endif()
  if(test_PASS)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${test_PASS}")
  endif()
  if(test_FAIL)
    set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "${test_FAIL}")
  endif()
endfunction()

# The display of the tests that show windows, and the unpacked zip.
add_test(NAME windows.display.start COMMAND ${wine_scripts}/xvfb start ${display_file})
add_test(NAME windows.display.stop COMMAND ${wine_scripts}/xvfb stop ${display_file})
set_tests_properties(windows.display.start PROPERTIES FIXTURES_SETUP display LABELS windows)
set_tests_properties(windows.display.stop PROPERTIES FIXTURES_CLEANUP display LABELS windows)
add_test(NAME windows.unpack COMMAND sh -c
  "rm -rf \"$0\" && mkdir -p \"$0\" && cd \"$0\" && unzip -q \"$1\"" ${unpacked} ${zip})
set_tests_properties(windows.unpack PROPERTIES FIXTURES_SETUP package LABELS windows)

add_test(NAME windows.export_tables COMMAND ${checks}/export-tables ${program}/encryptdecrypt.dll
  ${program}/x86/encryptdecrypt.dll)
add_test(NAME windows.icons COMMAND ${checks}/icons ${PROJECT_SOURCE_DIR}/packaging/icons/rsa.ico
  ${program}/rsa.exe ${setup})
set_tests_properties(windows.export_tables windows.icons PROPERTIES FIXTURES_REQUIRED package
  LABELS windows)

# The engine's tests, but those of what only POSIX systems have: permission bits, symbolic links,
# drive "c:" standing for "/", and a thread's own processor clock (pthread_getcpuclockid).
set(posix_only "KeyTools.DeriveTheTableKeys:KeyTools.RefuseToWriteOverAnInputKeyFile")
string(APPEND posix_only ":Forms/DrivePaths.*:ModularPower.ALargeExponentiationEndsSoonAfterAStop")
set(engine_tests_x86_64 $<TARGET_FILE:engine_tests>)
set(engine_tests_i686 ${RSA_WINDOWS_X86_BUILD}/bin/engine_tests.exe)
set(client_x86_64 $<TARGET_FILE:dll_client>)
set(client_i686 ${RSA_WINDOWS_X86_BUILD}/bin/dll_client.exe)
set(dll_x86_64 ${program}/encryptdecrypt.dll)
set(dll_i686 ${program}/x86/encryptdecrypt.dll)
foreach(arch x86_64 i686)
  compiler_runtime(runtime ${arch})
  add_test(NAME windows.engine_tests.${arch} COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR}
    ${engine_tests_${arch}} --gtest_filter=-${posix_only})
  windows_test(windows.engine_tests.${arch} LAST "^\\[  PASSED  \\]" SECONDS 1200
    DLLS ${runtime} /usr/${arch}-w64-mingw32/lib
    PASS "\\[  PASSED  \\]" FAIL "\\[  FAILED  \\]")
  add_test(NAME windows.dll_client.${arch} COMMAND ${checks}/dll-client ${client_${arch}}
    ${dll_${arch}} ${CMAKE_BINARY_DIR}/client-${arch})
  windows_test(windows.dll_client.${arch} FIXTURES package)
endforeach()

add_test(NAME windows.cli_session COMMAND ${checks}/cli-session ${program}
  ${CMAKE_BINARY_DIR}/cli-session)
windows_test(windows.cli_session FIXTURES package SECONDS 1200 PASS "cli session: all checks passed")
add_test(NAME windows.main_window COMMAND ${checks}/main-window ${program}/rsa.exe)
windows_test(windows.main_window FIXTURES package display ON_SCREEN)
add_test(NAME windows.installer COMMAND ${checks}/installer ${setup} ${program})
windows_test(windows.installer FIXTURES package display ON_SCREEN SECONDS 1200)

# windows_window_test(NAME PLATFORM): the window test NAME (a Qt Test executable) on Qt's
# platform PLATFORM: offscreen, or windows for the system's own windows. Wine passes no QT_*
# variable on to the program: WINEQT_* reach it as QT_*. Qt's messages go to the standard error
# only when asked. The offscreen platform reads the fonts of one folder: the faces the Linux tests
# have, DejaVu and the Liberation faces.
set(fonts ${CMAKE_BINARY_DIR}/fonts)
file(REMOVE_RECURSE ${fonts})
file(MAKE_DIRECTORY ${fonts})
file(GLOB font_files /usr/share/fonts/truetype/dejavu/*.ttf
  /usr/share/fonts/truetype/liberation/*.ttf)
foreach(font ${font_files})
  get_filename_component(font_name ${font} NAME)
  file(CREATE_LINK ${font} ${fonts}/${font_name} SYMBOLIC)
endforeach()
function(windows_window_test name platform)
  get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
  compiler_runtime(runtime x86_64)
  windows_path(fonts_path ${fonts})
  windows_path(plugins_path ${qt_prefix}/plugins)
  set(on_screen)
  if(platform STREQUAL "windows")
    set(on_screen ON_SCREEN)
  endif()
  windows_test(${name} LAST "^\\*+ Finished testing of" FIXTURES display ${on_screen}
    DLLS ${runtime} /usr/x86_64-w64-mingw32/lib ${qt_prefix}/bin
    ENVIRONMENT WINEQT_QPA_PLATFORM=${platform} WINEQT_QPA_FONTDIR=${fonts_path}
      WINEQT_FORCE_STDERR_LOGGING=1 WINEQTEST_FUNCTION_TIMEOUT=120000
      WINEQT_PLUGIN_PATH=${plugins_path}
    PASS "Totals: [0-9]+ passed, 0 failed")
endfunction()
