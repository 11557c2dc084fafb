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
