# The libraries of the web build: the static ones that tools/web/libraries.sh
# builds into VELLA_WEB_PREFIX, under the target names the Linux build uses.
# OpenGL, GLU and GLEW are emscripten's own (its WebGL library and headers),
# so their targets carry nothing; the executable's link options choose the
# WebGL version (tools/web/executable.cmake).
if(NOT VELLA_WEB_PREFIX)
    message(FATAL_ERROR "VELLA_WEB_PREFIX must name the web-built libraries (tools/web/build.sh sets it)")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH ${VELLA_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${VELLA_WEB_PREFIX})
# Opus installs no CMake package of its own; the Windows build's finder serves.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_SOURCE_DIR}/tools/windows)
# Without it a throw aborts the program instead of reaching its handler.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Ours, not the package of emscripten's own SDL port, which its sysroot holds.
set(SDL2_DIR ${VELLA_WEB_PREFIX}/lib/cmake/SDL2)
find_package(SDL2 CONFIG REQUIRED)

add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(OpenGL::GLU INTERFACE IMPORTED)
add_library(GLEW::GLEW INTERFACE IMPORTED)

find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

find_package(SndFile CONFIG REQUIRED)
include(${CMAKE_SOURCE_DIR}/tools/source_libraries.cmake)
