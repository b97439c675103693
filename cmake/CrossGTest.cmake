# SPDX-License-Identifier: MIT
# GoogleTest for the tests: the installed package natively; for a cross build, the sources that
# Debian ships (package googletest) compiled for the target with the same compiler. Either way
# the targets GTest::gtest and GTest::gtest_main.
if(CMAKE_CROSSCOMPILING)
  set(FIELDLAB_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for cross builds")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  # Emscripten's threads need a build of their own; the tests run on one thread.
  if(EMSCRIPTEN)
    set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  endif()
  add_subdirectory(${FIELDLAB_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
