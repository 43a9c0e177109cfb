# links_alone(LIBRARY PATTERN WHY): the linker's proof that the static LIBRARY stands on what it
# links and on nothing above it. A library that it links and that matches PATTERN stops the
# configuration, saying WHY; LIBRARY_links_alone links every object of LIBRARY into one program
# (links_alone.cpp beside it, never run) with nothing else, so that a call into anything it may
# not use fails the build.
function(links_alone library pattern why)
  get_target_property(libraries ${library} LINK_LIBRARIES)
  foreach(linked ${libraries})
    if(linked MATCHES "${pattern}")
      message(FATAL_ERROR "${library} links ${linked}: ${why}")
    endif()
  endforeach()
  add_executable(${library}_links_alone links_alone.cpp)
  target_link_libraries(${library}_links_alone PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${library}>")
endfunction()
