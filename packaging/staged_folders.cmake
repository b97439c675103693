# SPDX-License-Identifier: MIT
# Run by CPack on the staged install, just before it packs it: every folder 0755, as Debian
# wants, whatever the umask was when the install made it (mkdir applies the umask).
file(CHMOD_RECURSE "${CPACK_TEMPORARY_DIRECTORY}" DIRECTORY_PERMISSIONS
     OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
