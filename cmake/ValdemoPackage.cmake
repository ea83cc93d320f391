# The Debian package, built by CPack from an install into /usr:
#   cmake --preset release && cmake --build --preset release --target package
# (or `cpack -G DEB` in build/release) gives build/release/valdemo_<version>_<arch>.deb.
# Its run-time dependencies come from the binary (dpkg-shlibdeps, in dpkg-dev).
set(VALDEMO_PACKAGE_MAINTAINER "The valdemo developers <valdemo@example.org>"
  CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME valdemo)
set(CPACK_PACKAGE_VENDOR "The valdemo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "data-entry validation demonstration for text terminals")
set(CPACK_PACKAGE_DESCRIPTION
  "A full-screen text-mode program showing validated input lines: character\n\
filters, integer ranges, string lists and picture masks with auto-fill.\n\
The package also holds the static libraries and headers of its text-mode\n\
framework and validators, with a CMake package and pkg-config files.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VALDEMO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Only the libraries' consumers need the curses headers and link library.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libncurses-dev, cmake, pkg-config")

include(CPack)
