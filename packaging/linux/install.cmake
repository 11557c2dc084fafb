# The program and what a Linux desktop finds it by: its menu entry, icons, AppStream metadata and
# manual page, and the documents a Debian package carries.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin")
    message(FATAL_ERROR "The program looks for its modules in ../${TIKO_MODULE_INSTALL_DIR} "
                        "from its own folder: CMAKE_INSTALL_BINDIR must stay \"bin\"")
endif()
set(here ${CMAKE_CURRENT_LIST_DIR})
set(docdir ${CMAKE_INSTALL_DATAROOTDIR}/doc/tiko-mer)

install(TARGETS tiko-mer RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${here}/com.tiko.mer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${here}/com.tiko.mer.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Drawn by tools/artgen, as hicolor/NxN/apps/com.tiko.mer.png.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/characters/icons/hicolor
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

# The manual page and the changelog go compressed as Debian wants them: at the strongest level,
# with no time stamp, so that the same text always gives the same file. Done when configuring,
# so that installing needs nothing built but the program.
find_program(TIKO_GZIP gzip REQUIRED)
function(tiko_compressed source output)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    execute_process(COMMAND ${TIKO_GZIP} -9nc ${source} OUTPUT_FILE ${output}
                    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
tiko_compressed(${here}/tiko-mer.1 ${CMAKE_CURRENT_BINARY_DIR}/tiko-mer.1.gz)
tiko_compressed(${here}/changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tiko-mer.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${here}/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${docdir})

set(CPACK_GENERATOR DEB)
# Whatever the packing user's umask: Debian's folders are 755.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
                                                GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps over every ELF file in the package, the modules too.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Requests to AI providers and the version check go over TLS, checked against the system's
# certificate authorities.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ca-certificates)

# The Qt plugins the program loads by itself, which no ELF file names and dpkg-shlibdeps so
# cannot see: X11 (the program asks for xcb on every desktop), the picture formats avatars and
# sprite sheets are imported from, and the TLS backend the network module's requests use. Qt
# Multimedia plays sounds through PulseAudio without a plugin. Their packages are found at
# packaging time (dpkg -S), see plugin_depends.cmake.
set(CPACK_TIKO_PLUGIN_FILES)
set(CPACK_TIKO_MISSING_PLUGINS)
foreach(plugin QXcbIntegrationPlugin QGifPlugin QJpegPlugin QWebpPlugin QTlsBackendOpenSSLPlugin)
    # Qt's own configuration files name the plugin's file; Debian's Qt does not read them by itself.
    find_package(Qt6${plugin} CONFIG QUIET PATHS ${Qt6Gui_DIR} ${Qt6Network_DIR} NO_DEFAULT_PATH)
    if(TARGET Qt6::${plugin})
        get_target_property(file Qt6::${plugin} LOCATION)
        list(APPEND CPACK_TIKO_PLUGIN_FILES ${file})
    else()
        list(APPEND CPACK_TIKO_MISSING_PLUGINS ${plugin})
    endif()
endforeach()
set(CPACK_TIKO_ELF_FILES ${CMAKE_BINARY_DIR}/bin/tiko-mer ${TIKO_MODULE_OUTPUT_DIR}/libtiko-mer-*.so)
set(CPACK_PROJECT_CONFIG_FILE ${here}/plugin_depends.cmake)
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack would hand on with
# its apostrophes written as XML.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${here}/package-description)
file(READ ${here}/package-description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
