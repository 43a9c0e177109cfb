# The program and what the desktop needs to offer it: the menu entry, the application's icon in
# the theme's sizes, the software-centre metadata, the manual page and the package's documents.
# The About picture and the Help icon are compiled into the program. Beside it, rsa-cli for the
# terminal, with its manual page and bash completion.

add_dependencies(package_contents rsa rsa-cli)
install(TARGETS rsa rsa-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT program)

configure_file(${RSA_PACKAGING}/rsa.desktop.in ${RSA_DESKTOP_ID}.desktop @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${RSA_DESKTOP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT program)
configure_file(${RSA_PACKAGING}/rsa.metainfo.xml.in ${RSA_DESKTOP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${RSA_DESKTOP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT program)

foreach(size 16 22 24 32 48 64 128 256)
  install(FILES ${RSA_PACKAGING}/icons/rsa-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${RSA_DESKTOP_ID}.png COMPONENT program)
endforeach()
install(FILES ${RSA_PACKAGING}/icons/rsa.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${RSA_DESKTOP_ID}.svg COMPONENT program)

configure_file(${RSA_PACKAGING}/rsa.1.in rsa.1 @ONLY)
install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/rsa.1 ${CMAKE_INSTALL_MANDIR}/man1 program)
configure_file(${RSA_PACKAGING}/rsa-cli.1.in rsa-cli.1 @ONLY)
install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/rsa-cli.1 ${CMAKE_INSTALL_MANDIR}/man1 program)
# Where bash-completion looks for a command's completion when it is first completed.
install(FILES ${RSA_PACKAGING}/rsa-cli.bash-completion
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME rsa-cli
  COMPONENT program)

install_package_documents(${CMAKE_INSTALL_DOCDIR} program)

# A system install, as the Debian package makes: lintian's notes on the package go with it.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  install(FILES ${RSA_PACKAGING}/debian/rsa.lintian-overrides
    DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME rsa COMPONENT program)
endif()
