# Install rules and the Debian package.
include(GNUInstallDirs)
install(TARGETS fieldlab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES packaging/fieldlab.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/fieldlab.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME fieldlab)
set(CPACK_PACKAGE_CONTACT "fieldlab developers <fieldlab@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Plane-parallel electric field by the grid method, a teaching tool for the EE theory lab")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
