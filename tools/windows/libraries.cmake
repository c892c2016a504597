# The libraries of the Windows cross-build: the static ones that
# tools/windows/libraries.sh builds into VELLA_WIN64_PREFIX, and mingw's own
# OpenGL and GLU import libraries, under the target names the Linux build
# uses. Everything, the C and C++ runtimes included, is linked statically,
# so vella.exe needs no DLL that Windows does not bring.
if(NOT VELLA_WIN64_PREFIX)
    message(FATAL_ERROR "VELLA_WIN64_PREFIX must name the cross-built libraries (tools/windows/build.sh sets it)")
endif()
list(APPEND CMAKE_PREFIX_PATH ${VELLA_WIN64_PREFIX})
add_link_options(-static)
# Windows headers without their min and max macros; mingw declares M_PI,
# gmtime_r and their kin only on request.
add_compile_definitions(NOMINMAX _USE_MATH_DEFINES _POSIX_THREAD_SAFE_FUNCTIONS=200112L)

find_package(SDL2 CONFIG REQUIRED)
add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)

find_package(OpenGL REQUIRED COMPONENTS OpenGL)

find_package(glew CONFIG REQUIRED)
add_library(GLEW::GLEW ALIAS GLEW::glew_s)

set(ZLIB_USE_STATIC_LIBS ON)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)

find_package(SndFile CONFIG REQUIRED)
add_library(PkgConfig::SNDFILE ALIAS SndFile::sndfile)
find_package(Vorbis CONFIG REQUIRED)
add_library(PkgConfig::VORBIS INTERFACE IMPORTED)
target_link_libraries(PkgConfig::VORBIS INTERFACE Vorbis::vorbis)

find_path(KISSFFT_INCLUDE_DIR kiss_fft.h PATH_SUFFIXES kissfft REQUIRED)
find_library(KISSFFT_LIBRARY kissfft-float REQUIRED)
add_library(vella_kissfft INTERFACE)
target_include_directories(vella_kissfft INTERFACE ${KISSFFT_INCLUDE_DIR})
target_compile_definitions(vella_kissfft INTERFACE kiss_fft_scalar=float)
target_link_libraries(vella_kissfft INTERFACE ${KISSFFT_LIBRARY})
