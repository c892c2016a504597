# The picture and music decoders of the fuzz build: the instrumented static
# libraries that tools/fuzz/libraries.sh builds into VELLA_FUZZ_LIBRARIES,
# under the target names the normal build gets from the system. They are
# named by their files in the prefix, not searched for, so a build folder
# configured before against the system's libraries cannot keep those.
set(prefix ${VELLA_FUZZ_LIBRARIES})

# vella_fuzz_library(TARGET FILE [DEPENDENCY...]): one static library of the
# prefix as an imported target.
function(vella_fuzz_library target file)
    set(path ${prefix}/lib/${file})
    if(NOT EXISTS ${path})
        message(FATAL_ERROR "${path} is missing: run tools/fuzz/libraries.sh")
    endif()
    add_library(${target} STATIC IMPORTED)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${path}
                          INTERFACE_INCLUDE_DIRECTORIES ${prefix}/include
                          INTERFACE_LINK_LIBRARIES "${ARGN}")
endfunction()

vella_fuzz_library(vella_fuzz_zlib libz.a)
vella_fuzz_library(PNG::PNG libpng16.a vella_fuzz_zlib m)
vella_fuzz_library(JPEG::JPEG libjpeg.a)
vella_fuzz_library(vella_fuzz_ogg libogg.a)
vella_fuzz_library(PkgConfig::VORBIS libvorbis.a vella_fuzz_ogg m)
vella_fuzz_library(vella_fuzz_vorbisenc libvorbisenc.a PkgConfig::VORBIS)
vella_fuzz_library(vella_fuzz_flac libFLAC.a vella_fuzz_ogg m)
vella_fuzz_library(vella_fuzz_opus libopus.a m)
vella_fuzz_library(PkgConfig::SNDFILE libsndfile.a vella_fuzz_flac vella_fuzz_vorbisenc vella_fuzz_opus m)
