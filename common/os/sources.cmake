# The operating system's side of both binaries, named one by one: one implementation for POSIX
# systems and one for Windows, behind the same headers in include/os/ (the headers in src/ are
# the implementations' own). The library and the fuzz targets' instrumented copy build from this
# list.
set(OS_SOURCES
  # Both systems: the watcher's own bookkeeping, and POSIX threads' keys, which Windows has from
  # the C runtime (see the file).
  ${CMAKE_CURRENT_LIST_DIR}/src/notices/path_watcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/processes/thread_values.cpp
)
if(WIN32)
  list(APPEND OS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/errors/system_error_text_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/file_access_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/file_status_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/folder_entries_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/output_file_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/libraries/shared_libraries_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/notices/local_file_systems_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/notices/windows_watches.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/processes/processes_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/terminal/terminal_windows.cpp
  )
else()
  list(APPEND OS_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/src/errors/system_error_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/file_access.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/file_status.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/folder_entries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/files/output_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/libraries/shared_libraries.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/notices/local_file_systems.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/notices/inotify_watches.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/processes/processes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/src/terminal/terminal.cpp
  )
endif()
