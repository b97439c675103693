# SPDX-License-Identifier: MIT
# Read by CPack before it packs: the time of every member of the package is the one the man
# pages and the changelog were dated with at configure time, whatever the shell exports.
if(CPACK_FIELDLAB_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_FIELDLAB_SOURCE_DATE_EPOCH}")
endif()
