# The operating system's side of both binaries: one implementation for POSIX systems and one for
# Windows, behind the same headers in include/os/ (the headers in src/ are the implementations'
# own). The library and the fuzz targets' instrumented copy build from this list.
set(OS_SOURCES
  # Both systems: the watcher's own bookkeeping, and POSIX threads' keys, which Windows has from
  # the C runtime (see the file).
  ${CMAKE_CURRENT_LIST_DIR}/src/notices/path_watcher.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/processes/thread_values.cpp
)
# Each topic's side: src/TOPIC.cpp on POSIX systems, src/TOPIC_windows.cpp on Windows; the change
# notices are inotify's on Linux and the folders' on Windows.
set(os_topics errors/system_error_text files/file_access files/file_status files/folder_entries
  files/output_file libraries/shared_libraries notices/local_file_systems processes/processes
  terminal/terminal)
if(WIN32)
  set(os_side _windows)
  list(APPEND OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/src/notices/windows_watches.cpp)
else()
  set(os_side "")
  list(APPEND OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/src/notices/inotify_watches.cpp)
endif()
foreach(topic ${os_topics})
  list(APPEND OS_SOURCES ${CMAKE_CURRENT_LIST_DIR}/src/${topic}${os_side}.cpp)
endforeach()
