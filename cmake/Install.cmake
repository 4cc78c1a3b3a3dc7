# What `cmake --install` puts where, and the package a host project finds it by:
#   LIBDIR          libgesnpx-platform.so (and libgesnpx-platform-qt.so), versioned: what a host
#                   links
#   LIBDIR/gesnpx   libgesnpx.so, the module, which hosts load and never link, and the libraries
#                   no host links, which the module and plchost reach by their run paths:
#                   libgesnpx-korrin.so.1 and libgesnpx-platform-qt-automation.so.1 (Qt Test)
#   LIBDIR/plchost  libgesnpx-plchost-qt.so, plchost's Qt dialog, which it opens for --backend qt
#   BINDIR          plchost, and MANDIR/man1 its man page, made from its help by help2man
#   INCLUDEDIR      gesnpx/*.h and gesnpx/platform/**, the headers a host compiles against
#   DOCDIR          the README, LICENSE and docs/ beside them, as in the source tree, so links hold
#   LIBDIR/cmake/gesnpx, LIBDIR/pkgconfig   find_package(gesnpx [COMPONENTS qt]), gesnpx.pc and
#                                          gesnpx-qt.pc
include(CMakePackageConfigHelpers)

set(GESNPX_PRIVATE_DIR ${CMAKE_INSTALL_LIBDIR}/gesnpx)
set(GESNPX_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/gesnpx)

set(public_libraries platform)
set(private_libraries korrin)
if(GESNPX_QT)
  list(APPEND public_libraries platform_qt)
  list(APPEND private_libraries platform_qt_automation)
endif()
set_target_properties(${public_libraries} ${private_libraries} PROPERTIES
  VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
set_target_properties(${public_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
set_target_properties(${private_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
set_target_properties(platform PROPERTIES EXPORT_NAME platform)
set_target_properties(gesnpx PROPERTIES INSTALL_RPATH "$ORIGIN;$ORIGIN/..")

install(TARGETS platform EXPORT gesnpxTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS gesnpx_headers FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(TARGETS gesnpx LIBRARY DESTINATION ${GESNPX_PRIVATE_DIR})
# No host links them, so they come without the unversioned name that a link would take.
install(TARGETS ${private_libraries} LIBRARY DESTINATION ${GESNPX_PRIVATE_DIR} NAMELINK_SKIP)
install(EXPORT gesnpxTargets NAMESPACE gesnpx:: DESTINATION ${GESNPX_CMAKE_DIR})
if(GESNPX_QT)
  set_target_properties(platform_qt PROPERTIES EXPORT_NAME platform_qt)
  install(TARGETS platform_qt EXPORT gesnpxQtTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  install(EXPORT gesnpxQtTargets NAMESPACE gesnpx:: DESTINATION ${GESNPX_CMAKE_DIR})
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
    set_target_properties(plchost_qt PROPERTIES INSTALL_RPATH "$ORIGIN/..;$ORIGIN/../gesnpx")
    install(TARGETS plchost_qt LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/plchost)
  endif()

  find_program(HELP2MAN help2man REQUIRED)
  set(man_page ${CMAKE_CURRENT_BINARY_DIR}/plchost.1)
  add_custom_command(OUTPUT ${man_page}
    COMMAND ${PROJECT_SOURCE_DIR}/cmake/make-man-page $<TARGET_FILE:plchost> ${HELP2MAN}
            ${PROJECT_VERSION} $<TARGET_FILE:gesnpx>
            PREFIX/${GESNPX_PRIVATE_DIR}/libgesnpx.so ${man_page}
            ${PROJECT_SOURCE_DIR}/debian/changelog
    DEPENDS plchost gesnpx ${PROJECT_SOURCE_DIR}/cmake/make-man-page
            ${PROJECT_SOURCE_DIR}/cmake/plchost-man-sections.h2m
            ${PROJECT_SOURCE_DIR}/debian/changelog
    COMMENT "Making plchost's man page from its help")
  add_custom_target(plchost_man_page ALL DEPENDS ${man_page})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY docs DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(GESNPX_MODULE_PATH ${GESNPX_PRIVATE_DIR}/libgesnpx.so)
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
