# Installation under the standard folders, and the .deb and .rpm packages made from it.
include(GNUInstallDirs)

install(TARGETS lumo lumo-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# lumo carries both modules inside itself; the copies here are for running them on their own.
# lumo-pdf lays out the PDF of lumo-tool render --pdf.
install(TARGETS pupil viewer lumo-pdf RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/lumo)
install(FILES ${CMAKE_SOURCE_DIR}/resources/install/lumo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/resources/install/lumo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

find_program(GZIP gzip)
if(GZIP)
  set(man "${CMAKE_BINARY_DIR}/lumo-tool.1.gz")
  add_custom_command(OUTPUT "${man}"
    COMMAND ${GZIP} -9nc "${CMAKE_SOURCE_DIR}/resources/install/lumo-tool.1" > "${man}"
    DEPENDS "${CMAKE_SOURCE_DIR}/resources/install/lumo-tool.1"
    COMMENT "Compressing the manual page")
  add_custom_target(manpage ALL DEPENDS "${man}")
else()
  set(man "${CMAKE_SOURCE_DIR}/resources/install/lumo-tool.1")
endif()
install(FILES "${man}" DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME lumo)
set(CPACK_PACKAGE_VENDOR "Lumo")
set(CPACK_PACKAGE_CONTACT "Lumo <lumo@example.ru>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Registration of participants of the youth research conference Lumo")
set(CPACK_PACKAGE_DESCRIPTION "The coordinator of a school keeps the school's details, collects the registration
of pupils and their research works, browses, searches, prints and exports them to Word,
records the jury's nominations and passes the database on to another computer. In Russian.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY lumo)
set(CPACK_STRIP_FILES ON)
# Packages always install under /usr, whatever prefix a plain cmake --install uses.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

# The Russian texts of Qt's own buttons and dialogs come from the translations package.
if(QT_VERSION_MAJOR EQUAL 5)
  set(qt_translations qttranslations5-l10n)
else()
  set(qt_translations qt6-translations-l10n)
endif()
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${qt_translations}")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS xorriso)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)

set(CPACK_RPM_PACKAGE_GROUP "Applications/Education")
set(CPACK_RPM_PACKAGE_LICENSE "Proprietary")
set(CPACK_RPM_PACKAGE_SUGGESTS xorriso)
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
# Folders the system's own packages own.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/applications
    /usr/share/icons
    /usr/share/icons/hicolor
    /usr/share/icons/hicolor/scalable
    /usr/share/icons/hicolor/scalable/apps
    /usr/share/man
    /usr/share/man/man1
    /usr/libexec)

set(CPACK_GENERATOR DEB)
find_program(RPMBUILD rpmbuild)
if(RPMBUILD)
  list(APPEND CPACK_GENERATOR RPM)
endif()
include(CPack)
