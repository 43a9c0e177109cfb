# Cross-compiles for Windows with Debian's mingw-w64 compilers (the posix thread model, which
# std::thread needs). RSA_WINDOWS_ARCH chooses the target: x86_64 (default) or i686.
# RSA_WINDOWS_PREFIX names the folder that holds the cross-built libraries (GMP, libcrypto, Qt,
# GoogleTest); scripts/windows passes both.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT RSA_WINDOWS_ARCH)
  set(RSA_WINDOWS_ARCH x86_64)
endif()
set(CMAKE_SYSTEM_PROCESSOR ${RSA_WINDOWS_ARCH})
# The toolchain file is read again for every try_compile: the variables travel with it.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES RSA_WINDOWS_ARCH RSA_WINDOWS_PREFIX)

set(triplet ${RSA_WINDOWS_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
set(CMAKE_AR ${triplet}-ar)
set(CMAKE_RANLIB ${triplet}-ranlib)

# The cross-built programs run under Wine: CTest's tests and try_run, through a wrapper that reads
# the program's report and stops Wine after it (windows/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/windows/wine-run)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet} ${RSA_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (GMP) looks only at the cross-built libraries' files.
set(pkg_config_dirs "")
foreach(prefix IN LISTS RSA_WINDOWS_PREFIX)
  list(APPEND pkg_config_dirs ${prefix}/lib/pkgconfig)
endforeach()
list(JOIN pkg_config_dirs ":" pkg_config_dirs)
set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
