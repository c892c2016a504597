# The static libraries built from Debian's sources for another target
# (tools/source_libraries.sh) that every such target names alike: the audio
# libraries and kissfft under the target names of the Linux build. Included
# after find_package(SndFile) and its target's own adjustments.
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
