# Debian packages of the build (scripts/package): "rsa", the program with its engine, and
# "libencryptdecrypt-dev", the engine's header, development link, pkg-config file and CMake
# package for other programs. Their run-time dependencies are computed from the binaries.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rsa)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "RSA teaching tool developers")
set(CPACK_PACKAGE_CONTACT "RSA teaching tool developers <rsa-tool@rsatool.org>")
# CPack puts a summary of its own before each package's description unless the summary is its
# default; left at the default, each package's synopsis is the first line of its description.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)


set(CPACK_DEBIAN_RSA_PACKAGE_NAME rsa)
set(CPACK_DEBIAN_RSA_DESCRIPTION "${PROJECT_DESCRIPTION}
A desktop program for learning and teaching RSA. One window leads through
each operation: encrypt a text file one character at a time with e and n,
decrypt a cipher file with d and n, generate a prime of a chosen number of
bits, compute n from p and q and d from e. Key files and cipher files are
plain text files.

RSA one character at a time, with no padding, is a teaching cipher: it shows
how RSA works and keeps no secret.

The package also holds the engine library that does the arithmetic
(libencryptdecrypt.so.1, built on GMP), which other programs can use too.")
# The library's shlibs file, and the ldconfig trigger in place of the ldconfig calls that CPack
# writes into the maintainer scripts; the program's package is then built again without them, so
# that it has no maintainer script at all and `apt remove` leaves nothing of it.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_RSA_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/DebianWithoutMaintainerScripts.cmake)
set(CPACK_DEBIAN_DEV_PACKAGE_NAME libencryptdecrypt-dev)
set(CPACK_DEBIAN_DEV_PACKAGE_SECTION libdevel)
# The development link points into the program's package, built from the same sources.
set(CPACK_DEBIAN_DEV_PACKAGE_DEPENDS "rsa (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DEV_DESCRIPTION "textbook RSA engine of the rsa program - development files
The C header, the development link, the pkg-config file and the CMake
package of libencryptdecrypt, the engine of the rsa teaching program: encrypt
and decrypt one character at a time with key files, compute n and d, and
generate primes of a chosen size.")

include(CPack)

cpack_add_component_group(rsa)
cpack_add_component_group(dev)
cpack_add_component(engine GROUP rsa)
cpack_add_component(program GROUP rsa)
cpack_add_component(development GROUP dev)
