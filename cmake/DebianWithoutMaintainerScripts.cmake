# Run by CPack once it has built the packages (CPACK_POST_BUILD_SCRIPTS). CPack writes ldconfig
# calls into the postinst and postrm of a package that holds a library in the system's library
# folders, and a package with a postrm stays behind after `apt remove` (state "config-files",
# its file list and postrm kept until a purge). The program's package needs no maintainer script:
# the ldconfig trigger (packaging/debian/triggers) refreshes the library cache, and the menu and
# the icon theme refresh themselves through triggers of their own. So the package is built again
# from its own contents without those two scripts.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name "${package}" NAME)
  if(NOT name MATCHES "^rsa_.*\\.deb$")
    continue()
  endif()
  set(tree "${package}.contents")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb --raw-extract "${package}" "${tree}"
    COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${tree}/DEBIAN/postinst" "${tree}/DEBIAN/postrm")
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build "${tree}" "${package}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()
