# The module's layers run one way: platform and helper library, the static texts, the
# subsystems, the frame on top; the host sees none of them but the public headers. Each library below is listed with the folders whose headers it
# sees, as its links give them (the include folder of each, named by the folder). The test
# "layers" fails when a link lets a library see any other, so that a new dependency between
# layers is made here, on purpose, or not at all.
set(GESNPX_LAYERS
  "module_texts: texts platform"
  "address_codec: address include korrin platform"
  "attributes_file: attributes include korrin platform"
  "dialog_resources: resources include platform"
  "settings_dialog: settings attributes include korrin platform resources texts"
  "module_frame: module address attributes include korrin platform resources settings texts")
# plchost reaches the module through its public headers alone.
if(TARGET plchost_run)
  list(APPEND GESNPX_LAYERS "plchost_run: host include platform")
endif()

set(layers_seen "")
foreach(layer IN LISTS GESNPX_LAYERS)
  string(REGEX REPLACE ":.*" "" target "${layer}")
  string(APPEND layers_seen
         "${layer} | $<TARGET_PROPERTY:${target},INCLUDE_DIRECTORIES>\n")
endforeach()
file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/layers.txt CONTENT "${layers_seen}")

# Within a library, the folders whose sources may not include the headers below a path:
# the host no header of the helper library, which no host can see (it is not installed), and
# the platform's window model none of the controls built on it.
set(GESNPX_INCLUDE_RULES
  "host: korrin/"
  "platform/window platform/include/gesnpx/platform/window: gesnpx/platform/controls/")
string(JOIN "\n" include_rules ${GESNPX_INCLUDE_RULES})
file(WRITE ${CMAKE_BINARY_DIR}/include-rules.txt "${include_rules}\n")

add_test(NAME layers
         COMMAND ${CMAKE_COMMAND} -DLAYERS=${CMAKE_BINARY_DIR}/layers.txt
                 -DINCLUDE_RULES=${CMAKE_BINARY_DIR}/include-rules.txt
                 -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayers.cmake)
set_tests_properties(layers PROPERTIES LABELS unit)
