# Opus for the Windows cross-build. Its source package builds with its own
# configure script, which installs no CMake package, while the static
# libsndfile's package asks for Opus::opus.
find_path(OPUS_INCLUDE_DIR opus/opus.h)
find_library(OPUS_LIBRARY opus)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Opus REQUIRED_VARS OPUS_LIBRARY OPUS_INCLUDE_DIR)
if(Opus_FOUND AND NOT TARGET Opus::opus)
    add_library(Opus::opus STATIC IMPORTED)
    set_target_properties(Opus::opus PROPERTIES IMPORTED_LOCATION "${OPUS_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${OPUS_INCLUDE_DIR}")
endif()
