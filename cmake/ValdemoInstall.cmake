# What `cmake --install` puts under the prefix: the program and its manual page, the static
# libraries of the terminal core, the curses driver, the framework, validation and custom with
# their headers under include/valdemo (folders kept, so that the headers' own "framework/..."
# includes resolve there), a CMake package (find_package(valdemo) -> valdemo::<layer>) and
# pkg-config files.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VALDEMO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/valdemo)
set(VALDEMO_INCLUDE_DIR ${CMAKE_INSTALL_INCLUDEDIR}/valdemo)

set(VALDEMO_LAYERS objects validation terminal_core curses_driver framework custom)
install(TARGETS ${VALDEMO_LAYERS}
  EXPORT valdemoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT valdemoTargets NAMESPACE valdemo:: DESTINATION ${VALDEMO_CMAKE_DIR})

configure_package_config_file(cmake/valdemoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/valdemoConfig.cmake
  INSTALL_DESTINATION ${VALDEMO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/valdemoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/valdemoConfig.cmake
              ${PROJECT_BINARY_DIR}/valdemoConfigVersion.cmake
  DESTINATION ${VALDEMO_CMAKE_DIR})

# The pkg-config files find the prefix from their own place, so the installed tree can move.
file(RELATIVE_PATH VALDEMO_PC_TO_PREFIX
  /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(pc valdemo valdemo-curses)
  configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(TARGETS valdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES valdemo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Named as a Debian package wants it; it is the MIT licence text.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
