# SPDX-License-Identifier: MIT
# Install rules and the Debian package.
include(GNUInstallDirs)

set(FIELDLAB_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(FIELDLAB_GENERATED_DIR ${CMAKE_CURRENT_BINARY_DIR}/packaging)
# The day of this version's release, for the metainfo.
set(FIELDLAB_RELEASE_DATE 2026-12-22)

set(CPACK_PACKAGE_NAME fieldlab)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "fieldlab developers <fieldlab@example.org>")

install(TARGETS fieldlab RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${FIELDLAB_PACKAGING_DIR}/fieldlab.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${FIELDLAB_PACKAGING_DIR}/fieldlab.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# The type of layout files, so that a file manager opens them with the program; Debian's
# shared-mime-info rebuilds its database from this folder by a trigger of its own.
install(FILES ${FIELDLAB_PACKAGING_DIR}/fieldlab.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME fieldlab.xml)
configure_file(${FIELDLAB_PACKAGING_DIR}/org.fieldlab.fieldlab.metainfo.xml.in
               ${FIELDLAB_GENERATED_DIR}/org.fieldlab.fieldlab.metainfo.xml @ONLY)
install(FILES ${FIELDLAB_GENERATED_DIR}/org.fieldlab.fieldlab.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# A native package: the Debian packaging is part of this tree, so the package version is the
# program's version, with no Debian revision, and the changelog is changelog.gz.
set(CPACK_DEBIAN_PACKAGE_VERSION ${CPACK_PACKAGE_VERSION})

# Man pages and the Debian documents, gzipped as Debian wants them (-9, no name or time
# stamp, so that the package is reproducible). They need gzip and GNU date, so Linux only.
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  find_program(FIELDLAB_GZIP gzip REQUIRED)
  find_program(FIELDLAB_DATE date REQUIRED)

  # Two builds of one commit give the same package: every date and time in it is the commit's
  # (SOURCE_DATE_EPOCH, unless the builder sets one), or the release day's where the tree is
  # no clone. The dates of the changelog and the man pages follow it.
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(FIELDLAB_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
  else()
    set(FIELDLAB_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
      execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                      OUTPUT_VARIABLE FIELDLAB_SOURCE_DATE_EPOCH
                      OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT FIELDLAB_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
      execute_process(COMMAND ${FIELDLAB_DATE} -u -d "${FIELDLAB_RELEASE_DATE} 12:00" +%s
                      OUTPUT_VARIABLE FIELDLAB_SOURCE_DATE_EPOCH
                      OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endif()
  endif()
  execute_process(COMMAND ${FIELDLAB_DATE} -u -d @${FIELDLAB_SOURCE_DATE_EPOCH} +%F
                  OUTPUT_VARIABLE FIELDLAB_SOURCE_DATE OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${FIELDLAB_DATE} -u -R -d @${FIELDLAB_SOURCE_DATE_EPOCH}
                  OUTPUT_VARIABLE FIELDLAB_SOURCE_DATE_RFC2822 OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  # CPack stamps the archive's members with the time it finds in its environment.
  set(CPACK_FIELDLAB_SOURCE_DATE_EPOCH ${FIELDLAB_SOURCE_DATE_EPOCH})
  set(CPACK_PROJECT_CONFIG_FILE ${FIELDLAB_PACKAGING_DIR}/cpack_environment.cmake)

  # A stripped install (the package's) also drops the compiler's version notes, as Debian's
  # own strip step does.
  if(CMAKE_STRIP)
    install(CODE "
      if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
          \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:fieldlab>\"
          COMMAND_ERROR_IS_FATAL ANY)
      endif()")
  endif()

  function(fieldlab_gzipped template name)
    configure_file(${FIELDLAB_PACKAGING_DIR}/${template} ${FIELDLAB_GENERATED_DIR}/${name} @ONLY)
    execute_process(COMMAND ${FIELDLAB_GZIP} -9 -n -c ${FIELDLAB_GENERATED_DIR}/${name}
                    OUTPUT_FILE ${FIELDLAB_GENERATED_DIR}/${name}.gz COMMAND_ERROR_IS_FATAL ANY)
  endfunction()

  fieldlab_gzipped(fieldlab.1.in en/fieldlab.1)
  fieldlab_gzipped(fieldlab.ru.1.in ru/fieldlab.1)
  install(FILES ${FIELDLAB_GENERATED_DIR}/en/fieldlab.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${FIELDLAB_GENERATED_DIR}/ru/fieldlab.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1)

  fieldlab_gzipped(changelog.in changelog)
  install(FILES ${FIELDLAB_GENERATED_DIR}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})

  # The licence text of LICENSE, as a paragraph of the machine-readable copyright file.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE FIELDLAB_LICENSE)
  string(REGEX REPLACE "^.*\n(Permission is hereby granted)" "\\1" FIELDLAB_LICENSE
         "${FIELDLAB_LICENSE}")
  string(STRIP "${FIELDLAB_LICENSE}" FIELDLAB_LICENSE)
  string(REPLACE "\n" "\n " FIELDLAB_LICENSE_PARAGRAPH " ${FIELDLAB_LICENSE}")
  string(REPLACE "\n \n" "\n .\n" FIELDLAB_LICENSE_PARAGRAPH "${FIELDLAB_LICENSE_PARAGRAPH}")
  configure_file(${FIELDLAB_PACKAGING_DIR}/copyright.in ${FIELDLAB_GENERATED_DIR}/copyright
                 @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  install(FILES ${FIELDLAB_GENERATED_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "teaching tool for plane-parallel electric fields by the grid method")
set(CPACK_PACKAGE_DESCRIPTION
    "fieldlab is a teaching tool for the laboratory work of the theory of electrical
engineering. Students model a plane-parallel electric field in a cross-shaped
region by the grid method: they draw electrodes with the mouse, and the program
relaxes the potentials of the grid nodes and draws equipotential lines, force
lines, field guides, node values and graph-paper offsets. It writes the
potentials of the 84 measuring points to a text file.

The texts of the window are in Russian.")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces that stand in for "Arial" and "MS Sans Serif": without DejaVu Sans the toolkit's
# dialogs fall back to a monospace face. (libqt6svg6, with the image plugin that reads the
# SVG window icon, comes from shlibdeps, since the program links Qt SVG itself.)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# Qt's own dialog texts in Russian; without them the dialogs fall back to English.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The install rules give the files their modes; the folders take the umask of the one who
# builds, so they are set before packing.
set(CPACK_PRE_BUILD_SCRIPTS ${FIELDLAB_PACKAGING_DIR}/staged_folders.cmake)
if(CMAKE_AR)
  set(CPACK_FIELDLAB_AR ${CMAKE_AR})
  set(CPACK_POST_BUILD_SCRIPTS ${FIELDLAB_PACKAGING_DIR}/deterministic_archive.cmake)
endif()
include(CPack)
