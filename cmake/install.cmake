# Install rules: the static libraries, the public headers, the driver file,
# a CMake package (dialogkit::dialogkit and one target a module) and a
# pkg-config file. Both package files find the rest relative to themselves,
# so a prefix that was moved still works.
include(CMakePackageConfigHelpers)

get_property(DIALOGKIT_INSTALL_TARGETS GLOBAL PROPERTY DIALOGKIT_LIBRARIES)
install(TARGETS ${DIALOGKIT_INSTALL_TARGETS} EXPORT dialogkitTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
get_property(DIALOGKIT_HEADER_DIRS GLOBAL PROPERTY DIALOGKIT_HEADER_DIRS)
foreach(Dir ${DIALOGKIT_HEADER_DIRS})
    install(DIRECTORY ${Dir} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/graphics/vga16.drv DESTINATION ${DIALOGKIT_INSTALL_DATADIR})
install(TARGETS dialogkit_check EXPORT dialogkitTargets RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(EXPORT dialogkitTargets NAMESPACE dialogkit:: DESTINATION ${DIALOGKIT_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/dialogkitConfig.cmake.in
    ${PROJECT_BINARY_DIR}/dialogkitConfig.cmake
    INSTALL_DESTINATION ${DIALOGKIT_INSTALL_CMAKEDIR}
    PATH_VARS DIALOGKIT_INSTALL_DATADIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/dialogkitConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/dialogkitConfig.cmake
              ${PROJECT_BINARY_DIR}/dialogkitConfigVersion.cmake
              ${CMAKE_CURRENT_LIST_DIR}/scripttest.cmake
        DESTINATION ${DIALOGKIT_INSTALL_CMAKEDIR})

# pkg-config: every library in link order, then what they need.
set(DIALOGKIT_PC_LIBS "-ldialogkit_startup -ldialogkit_backends")
get_property(DIALOGKIT_BACKEND_LIBS GLOBAL PROPERTY DIALOGKIT_BACKEND_LIBRARIES)
foreach(Lib ${DIALOGKIT_BACKEND_LIBS})
    string(APPEND DIALOGKIT_PC_LIBS " -l${Lib}")
endforeach()
string(APPEND DIALOGKIT_PC_LIBS " -ldialogkit_host -ldialogkit_script -ldialogkit_dialogs"
              " -ldialogkit_toolkit -ldialogkit_graphics -ldialogkit_mouse -ldialogkit_machine"
              " -ldialogkit_cpu")
file(RELATIVE_PATH DIALOGKIT_PC_TO_PREFIX
     ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" DIALOGKIT_PC_TO_PREFIX "${DIALOGKIT_PC_TO_PREFIX}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/dialogkit.pc.in ${PROJECT_BINARY_DIR}/dialogkit.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dialogkit.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
