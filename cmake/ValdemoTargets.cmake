# The options every target of ours is built with: the language level and the warnings (errors
# with VALDEMO_WERROR, which the development and CI presets turn on). Sanitizer and fuzzer
# instrumentation stay directory-wide in the top-level list, since every object of a build must
# agree on them.
function(valdemo_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VALDEMO_WERROR}>:-Werror>)
endfunction()

# valdemo_library(NAME LAYER SOURCES file... HEADERS name... [LINK target...])
# One layer of the engine: a library named libvaldemo_NAME (static or shared by
# BUILD_SHARED_LIBS), its sources in src/LAYER/ (with the private headers beside them) and its
# public headers include/valdemo/LAYER/<name>, included as <valdemo/LAYER/name>. Position-
# independent either way, so that a static archive can go into a consumer's shared library;
# symbols are hidden unless the public API marks them VALDEMO_API.
function(valdemo_library name layer)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "SOURCES;HEADERS;LINK")
  add_library(${name} ${arg_SOURCES})
  add_library(valdemo::${name} ALIAS ${name})
  list(TRANSFORM arg_HEADERS PREPEND ${PROJECT_SOURCE_DIR}/include/valdemo/${layer}/)
  target_sources(${name} PUBLIC FILE_SET HEADERS BASE_DIRS ${PROJECT_SOURCE_DIR}/include
                 FILES ${arg_HEADERS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src
                             PUBLIC $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  set_target_properties(${name} PROPERTIES
    OUTPUT_NAME valdemo_${name}
    POSITION_INDEPENDENT_CODE ON
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR})
  if(arg_LINK)
    target_link_libraries(${name} PUBLIC ${arg_LINK})
  endif()
  valdemo_target_options(${name})
endfunction()

# valdemo_stream_anchor(TARGET SOURCE SYMBOL): the stream registration records of TARGET are
# referred to by nothing but SYMBOL, an anchor defined beside them. SOURCE (beside the target's
# sources, installed with the CMake package) names SYMBOL and is compiled into every user of
# TARGET: a static link then takes the records in, and a shared link keeps the library even
# under --as-needed. SYMBOL (mangled) is kept as the target's VALDEMO_STREAM_ANCHOR, from which
# the pkg-config files say the same with linker flags (ValdemoInstall.cmake).
set(VALDEMO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/valdemo)
function(valdemo_stream_anchor target source symbol)
  target_sources(${target} INTERFACE
    $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/${source}>
    $<INSTALL_INTERFACE:${VALDEMO_CMAKE_DIR}/${target}_${source}>)
  install(FILES ${source} DESTINATION ${VALDEMO_CMAKE_DIR} RENAME ${target}_${source})
  set_target_properties(${target} PROPERTIES VALDEMO_STREAM_ANCHOR ${symbol})
endfunction()
