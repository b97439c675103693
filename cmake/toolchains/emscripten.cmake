# SPDX-License-Identifier: MIT
# WebAssembly with Debian's Emscripten (package emscripten, 3.1.6); the programs run under node.
#   emcmake cmake -S . -B build-wasm -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/emscripten.cmake \
#     -DCMAKE_CROSSCOMPILING_EMULATOR=node
# emcmake's own emulator passes node a flag that node 20 refuses, so name it yourself. A node
# from another source than Debian's finds Emscripten's JavaScript tools only with
# NODE_PATH=/usr/share/nodejs.
execute_process(COMMAND em-config EMSCRIPTEN_ROOT OUTPUT_VARIABLE FIELDLAB_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT FIELDLAB_EMSCRIPTEN_ROOT)
  set(FIELDLAB_EMSCRIPTEN_ROOT /usr/share/emscripten)
endif()
include(${FIELDLAB_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# The core reports its errors as C++ exceptions, which Emscripten leaves off unless asked for at
# compile and link time.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
# NODERAWFS: the programs see the machine's own file system through node, as a native build
# does: core_digest reads the digests this machine wrote, and the report and layout tests write
# and read real files in folders of their own. (The default in-memory file system would need
# every input packed in and keeps nothing.) The module is compiled at once, which also keeps
# the loader off node's fetch(), which it takes for a browser's.
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1")

# The programs are CommonJS scripts ending in .js; a package.json of the build folder says so to
# node, whatever a package.json above it (the web page's tools) declares.
file(WRITE ${CMAKE_BINARY_DIR}/package.json "{\"type\": \"commonjs\"}\n")
