# Project-wide build settings that every target of ours shares.

# Warnings are errors, set per target so that third-party code keeps its own flags.
set(GESNPX_WARNINGS -Wall -Wextra -Wpedantic
    -Wshadow -Wconversion -Wsign-conversion -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
    -Werror)

# The sanitized and the fuzz builds instrument our targets only; GoogleTest and the other
# third-party code keep their own flags there too.
set(GESNPX_INSTRUMENTATION_COMPILE_OPTIONS)
set(GESNPX_INSTRUMENTATION_LINK_OPTIONS)
set(GESNPX_INSTRUMENTATION_DEFINITIONS)
if(GESNPX_SANITIZE)
  list(APPEND GESNPX_INSTRUMENTATION_COMPILE_OPTIONS
       -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  list(APPEND GESNPX_INSTRUMENTATION_LINK_OPTIONS -fsanitize=address,undefined)
  # Closing a library before the leak check would leave its leaks without a stack.
  list(APPEND GESNPX_INSTRUMENTATION_DEFINITIONS PLATFORM_KEEP_MODULES_MAPPED=1)
endif()
if(GESNPX_FUZZ)
  # Coverage for the fuzzers in every library they reach.
  list(APPEND GESNPX_INSTRUMENTATION_COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
endif()

# Any target of ours: the warnings, 64-bit file offsets in the 32-bit build too, and the
# instrumentation of the build at hand.
function(gesnpx_defaults target)
  target_compile_options(${target} PRIVATE ${GESNPX_WARNINGS}
                                           ${GESNPX_INSTRUMENTATION_COMPILE_OPTIONS})
  target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64
                                               ${GESNPX_INSTRUMENTATION_DEFINITIONS})
  target_link_options(${target} PRIVATE ${GESNPX_INSTRUMENTATION_LINK_OPTIONS})
endfunction()

# A part of the module, compiled once and linked in: hidden by default like the module itself.
# gesnpx_object_library(NAME SOURCES...)
function(gesnpx_object_library target)
  add_library(${target} OBJECT ${ARGN})
  gesnpx_defaults(${target})
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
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

# A library that is installed for hosts: its file is named OUTPUT_NAME (libOUTPUT_NAME.so.1), and
# its symbols carry the version node NODE (for example GESNPX_PLATFORM_1.0), from one version
# script per library made from cmake/library.map.in.
# gesnpx_installed_library(TARGET OUTPUT_NAME NODE)
function(gesnpx_installed_library target output_name node)
  set(GESNPX_LIBRARY_FILE lib${output_name}.so.${PROJECT_VERSION_MAJOR})
  set(GESNPX_VERSION_NODE ${node})
  set(map ${CMAKE_BINARY_DIR}/symbols/${output_name}.map)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/library.map.in ${map} @ONLY)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name} LINK_DEPENDS ${map})
  target_link_options(${target} PRIVATE -Wl,--version-script=${map})
endfunction()
