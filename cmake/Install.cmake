# What `cmake --install` puts where, and the package a host project finds it by:
#   LIBDIR          libgesnpx-platform.so, libgesnpx-korrin.so (and libgesnpx-platform-qt.so, with
#                   libgesnpx-platform-qt-automation.so that plchost plays scripts with), versioned
#   LIBDIR/gesnpx   libgesnpx.so, the module, which hosts load and never link
#   LIBDIR/plchost  libgesnpx-plchost-qt.so, plchost's Qt dialog, which it opens for --backend qt
#   BINDIR          plchost, and MANDIR/man1 its man page, made from its help by help2man
#   INCLUDEDIR      gesnpx/*.h and gesnpx/platform/**, the headers a host compiles against
#   DOCDIR          the README and docs/ beside it, as in the source tree, so its links hold
#   LIBDIR/cmake/gesnpx, LIBDIR/pkgconfig   find_package(gesnpx [COMPONENTS qt]), gesnpx.pc and
#                                          gesnpx-qt.pc
include(CMakePackageConfigHelpers)

set(GESNPX_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/gesnpx)
set(GESNPX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/gesnpx)

set(linked_libraries platform korrin)
if(GESNPX_QT)
  list(APPEND linked_libraries platform_qt platform_qt_automation)
endif()
set_target_properties(${linked_libraries} PROPERTIES
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR}
  INSTALL_RPATH "$ORIGIN")
set_target_properties(platform PROPERTIES EXPORT_NAME platform)
set_target_properties(gesnpx PROPERTIES INSTALL_RPATH "$ORIGIN/..")

install(TARGETS platform EXPORT gesnpxTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS gesnpx_headers FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS korrin LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(TARGETS gesnpx LIBRARY DESTINATION ${GESNPX_MODULE_DIR})
install(EXPORT gesnpxTargets NAMESPACE gesnpx:: DESTINATION ${GESNPX_CMAKE_DIR})
if(GESNPX_QT)
  set_target_properties(platform_qt PROPERTIES EXPORT_NAME platform_qt)
  install(TARGETS platform_qt EXPORT gesnpxQtTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT gesnpxQtTargets NAMESPACE gesnpx:: DESTINATION ${GESNPX_CMAKE_DIR})
  install(TARGETS platform_qt_automation LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
if(GESNPX_HOST)
  file(RELATIVE_PATH host_to_libraries /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_LIBDIR})
  set_target_properties(plchost PROPERTIES INSTALL_RPATH "$ORIGIN/${host_to_libraries}")
  target_compile_definitions(plchost_run PRIVATE
    GESNPX_INSTALLED_MODULE="${host_to_libraries}/gesnpx/libgesnpx.so")
  install(TARGETS plchost RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(GESNPX_QT)
    target_compile_definitions(plchost_run PRIVATE
      PLCHOST_INSTALLED_QT_LAUNCHER="${host_to_libraries}/plchost/libgesnpx-plchost-qt.so")
    set_target_properties(plchost_qt PROPERTIES INSTALL_RPATH "$ORIGIN/..")
    install(TARGETS plchost_qt LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/plchost)
  endif()

  find_program(HELP2MAN help2man REQUIRED)
  set(man_page ${CMAKE_CURRENT_BINARY_DIR}/plchost.1)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/make-man-page $<TARGET_FILE:plchost> ${HELP2MAN}
            ${PROJECT_VERSION} $<TARGET_FILE:gesnpx>
            PREFIX/${GESNPX_MODULE_DIR}/libgesnpx.so ${man_page}
    DEPENDS plchost gesnpx ${PROJECT_SOURCE_DIR}/cmake/make-man-page
    COMMENT "Making plchost's man page from its help")
  add_custom_target(plchost_man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(GESNPX_MODULE_PATH ${GESNPX_MODULE_DIR}/libgesnpx.so)
configure_package_config_file(cmake/gesnpxConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/gesnpxConfig.cmake
  INSTALL_DESTINATION ${GESNPX_CMAKE_DIR}
  PATH_VARS GESNPX_MODULE_PATH)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/gesnpxConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/gesnpxConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/gesnpxConfigVersion.cmake
        DESTINATION ${GESNPX_CMAKE_DIR})

# pkg-config finds the prefix from where the file lies, so any --prefix of the install holds.
file(RELATIVE_PATH pc_to_prefix /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
set(pc_files gesnpx)
if(GESNPX_QT)
  list(APPEND pc_files gesnpx-qt)
endif()
foreach(pc IN LISTS pc_files)
  configure_file(cmake/${pc}.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
