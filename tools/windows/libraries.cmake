# The libraries of the Windows cross-build: the static ones that
# tools/windows/libraries.sh builds into VELLA_WIN64_PREFIX, and mingw's own
# OpenGL and GLU import libraries, under the target names the Linux build
# uses. Everything, the C and C++ runtimes included, is linked statically,
# so vella.exe needs no DLL that Windows does not bring.
if(NOT VELLA_WIN64_PREFIX)
    message(FATAL_ERROR "VELLA_WIN64_PREFIX must name the cross-built libraries (tools/windows/build.sh sets it)")
endif()
list(APPEND CMAKE_PREFIX_PATH ${VELLA_WIN64_PREFIX})
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
add_link_options(-static)
# Windows headers without their min and max macros; mingw declares M_PI,
# gmtime_r and their kin only on request.
add_compile_definitions(NOMINMAX _USE_MATH_DEFINES _POSIX_THREAD_SAFE_FUNCTIONS=200112L)

# The packages of the static SDL and GLEW name their libraries SDL2::SDL2
# and GLEW::GLEW, as the Linux build does.
find_package(SDL2 CONFIG REQUIRED)

find_package(OpenGL REQUIRED COMPONENTS OpenGL)

find_package(glew CONFIG REQUIRED)

set(ZLIB_USE_STATIC_LIBS ON)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

find_package(SndFile CONFIG REQUIRED)
# FLAC's package names mingw's libssp by its file name, which CMake wraps in
# -Bstatic ... -Bdynamic; that -Bdynamic would link the C++ runtime after it
# as a DLL. As -lssp it links statically like everything else.
get_target_property(flac_links FLAC::FLAC INTERFACE_LINK_LIBRARIES)
list(TRANSFORM flac_links REPLACE "^ssp\\.a$" "-lssp")
set_target_properties(FLAC::FLAC PROPERTIES INTERFACE_LINK_LIBRARIES "${flac_links}")
include(${CMAKE_SOURCE_DIR}/tools/source_libraries.cmake)
