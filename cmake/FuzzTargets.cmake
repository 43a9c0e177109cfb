# libFuzzer targets: built with clang, coverage instrumentation and the sanitizers. The code under
# test is compiled again with FUZZ_COMPILE_OPTIONS rather than taken from the uninstrumented
# libraries of the rest of the build.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "RSA_FUZZ needs clang (configure with CXX=clang++)")
endif()

set(FUZZ_SANITIZERS address,undefined)
set(FUZZ_COMPILE_OPTIONS -fsanitize=fuzzer-no-link,${FUZZ_SANITIZERS} -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
add_custom_target(fuzz_targets)

# add_fuzz_targets(LIBRARY name...): fuzz_<name> from fuzz_<name>.cpp, linked with LIBRARY.
function(add_fuzz_targets library)
  foreach(name ${ARGN})
    add_executable(fuzz_${name} fuzz_${name}.cpp)
    target_compile_options(fuzz_${name} PRIVATE ${FUZZ_COMPILE_OPTIONS})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,${FUZZ_SANITIZERS})
    target_link_libraries(fuzz_${name} PRIVATE ${library})
    add_dependencies(fuzz_targets fuzz_${name})
  endforeach()
endfunction()

# The operating system's seam, instrumented, under both the engine's targets and the program's.
find_package(Threads REQUIRED)
include(${PROJECT_SOURCE_DIR}/common/os/sources.cmake)
add_library(fuzz_os STATIC ${OS_SOURCES})
target_include_directories(fuzz_os PUBLIC ${PROJECT_SOURCE_DIR}/common/os/include
  PRIVATE ${PROJECT_SOURCE_DIR}/common/os/src)
target_compile_options(fuzz_os PRIVATE ${FUZZ_COMPILE_OPTIONS})
target_link_libraries(fuzz_os PUBLIC drives Threads::Threads ${CMAKE_DL_LIBS})
