# What `cmake --install` puts under the prefix: the program and its manual page, the engine's
# libraries (static or shared, as built) with their public headers under include/valdemo/, the
# CMake package (find_package(valdemo) -> valdemo::<layer>) and pkg-config files. Nothing
# installed names the prefix, so the installed tree can be moved.
include(CMakePackageConfigHelpers)

# Everything but the curses driver goes into one export set; the driver into its own, loaded
# only when it is asked for, so that a consumer of the validators needs no curses files.
install(TARGETS objects validation terminal_core framework custom
  EXPORT valdemoTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS curses_driver
  EXPORT valdemoCursesTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} NAMELINK_COMPONENT Development
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT valdemoTargets NAMESPACE valdemo:: DESTINATION ${VALDEMO_CMAKE_DIR})
install(EXPORT valdemoCursesTargets NAMESPACE valdemo:: DESTINATION ${VALDEMO_CMAKE_DIR})

set(VALDEMO_SHARED ${BUILD_SHARED_LIBS})
configure_package_config_file(cmake/valdemoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/valdemoConfig.cmake
  INSTALL_DESTINATION ${VALDEMO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/valdemoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/valdemoConfig.cmake
              ${PROJECT_BINARY_DIR}/valdemoConfigVersion.cmake
  DESTINATION ${VALDEMO_CMAKE_DIR})

# pkg-config: valdemo-validation (the engine alone), valdemo (the framework and the program's
# validators on it) and valdemo-curses (the driver). A library whose stream records nothing
# refers to is named so that it stays: by its anchor (-u) when static, outside --as-needed
# when shared. The files find the prefix from their own place.
file(RELATIVE_PATH VALDEMO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
# "-lvaldemo_<target>" with what keeps its stream records linked.
function(valdemo_pc_keep target out)
  if(BUILD_SHARED_LIBS)
    # One flag for push, library and pop: pkg-config drops a flag it has seen, so a shared
    # "--push-state" and "--pop-state" pair would survive only once.
    set(${out} "-Wl,--push-state,--no-as-needed,-lvaldemo_${target},--pop-state" PARENT_SCOPE)
  else()
    get_target_property(anchor ${target} VALDEMO_STREAM_ANCHOR)
    set(${out} "-Wl,-u,${anchor} -lvaldemo_${target}" PARENT_SCOPE)
  endif()
endfunction()
valdemo_pc_keep(validation validation_libs)
valdemo_pc_keep(custom custom_libs)
set(VALDEMO_PC_VALIDATION_LIBS "${validation_libs} -lvaldemo_objects")
set(VALDEMO_PC_LIBS "${custom_libs} -lvaldemo_framework -lvaldemo_terminal_core")
if(BUILD_SHARED_LIBS)
  # The shared driver brings its own dependency on the terminfo library.
  set(VALDEMO_PC_CURSES_REQUIRES "valdemo = ${PROJECT_VERSION}")
else()
  set(VALDEMO_PC_CURSES_REQUIRES "valdemo = ${PROJECT_VERSION}, ${VALDEMO_TERMINFO_PC}")
endif()
foreach(pc valdemo-validation valdemo valdemo-curses)
  configure_file(cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

install(TARGETS valdemo RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES valdemo.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The library's manual pages.
install(DIRECTORY man/ DESTINATION ${CMAKE_INSTALL_MANDIR}/man3 FILES_MATCHING PATTERN "*.3")
# Named as a Debian package wants it.
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
