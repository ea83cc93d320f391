# The options every target of ours is built with: the language level and the warnings (errors
# with VALDEMO_WERROR). Sanitizer and fuzzer instrumentation stay directory-wide in the top-level
# list, since every object of a build must agree on them.
function(valdemo_target_options target)
  target_compile_features(${target} PUBLIC cxx_std_20)
  target_compile_options(${target} PRIVATE -Wall -Wextra $<$<BOOL:${VALDEMO_WERROR}>:-Werror>)
endfunction()
