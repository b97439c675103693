# SPDX-License-Identifier: MIT
# GoogleTest for the tests: the installed package natively; for a cross build, the sources that
# Debian ships (package googletest) compiled for the target with the same compiler. Either way
# the targets GTest::gtest and GTest::gtest_main.
if(CMAKE_CROSSCOMPILING)
  set(FIELDLAB_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${FIELDLAB_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
