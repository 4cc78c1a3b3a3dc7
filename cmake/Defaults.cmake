# Project-wide build settings that every target of ours shares.

# Warnings are errors, set per target so that third-party code keeps its own flags.
function(gesnpx_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# A shared library of ours: hidden by default, every symbol resolved at link time.
function(gesnpx_shared_library target)
  gesnpx_defaults(${target})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  # Calls inside a library go straight to its own functions, not through the symbol table.
  target_compile_options(${target} PRIVATE -fno-semantic-interposition)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions)
  # clang leaves the sanitizer runtime to the executable, so a sanitized library has open ends.
  if(NOT (GESNPX_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "Clang"))
    target_link_options(${target} PRIVATE -Wl,-z,defs)
  endif()
endfunction()

if(GESNPX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  # Closing a library before the leak check would leave its leaks without a stack.
  add_compile_definitions(PLATFORM_KEEP_MODULES_MAPPED=1)
endif()

# The debug checks of the host-facing thread rule (a dialog opens on the thread that installed
# the window backend): in Debug builds, and in the sanitized one, whose tests run them.
if(GESNPX_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug")
  add_compile_definitions(GESNPX_DEBUG_CHECKS=1)
endif()

if(GESNPX_FUZZ)
  # Coverage for the fuzzers in every library they reach.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
