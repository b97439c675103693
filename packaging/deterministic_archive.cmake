# SPDX-License-Identifier: MIT
# Run by CPack on the packages it made: it gives the three members of a .deb the modes of the
# files it wrote them from, and so the umask of the one who builds. Packed again by binutils'
# ar in its deterministic mode, they are 0644, owned by root and dated 0 on every machine; what
# they hold is not touched.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  if(NOT package MATCHES "\\.deb$")
    continue()
  endif()
  set(members "${package}.members")
  file(REMOVE_RECURSE "${members}")
  file(MAKE_DIRECTORY "${members}")
  execute_process(COMMAND "${CPACK_FIELDLAB_AR}" x "${package}" WORKING_DIRECTORY "${members}"
                  COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE "${package}")
  # dpkg wants debian-binary first, then the control and the data.
  execute_process(COMMAND "${CPACK_FIELDLAB_AR}" rcD "${package}" debian-binary control.tar.gz
                          data.tar.gz
                  WORKING_DIRECTORY "${members}" COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${members}")
endforeach()
