#!/usr/bin/env bash
# Cross-builds for 64-bit Windows the libraries vella links, from Debian's own
# source packages (apt-get source; tools/setup.sh adds the deb-src entry), as
# static libraries into one prefix in a cache folder outside the source tree.
# Each library is built once per source version: a stamp named after the
# package and its version marks it done, so a second run builds nothing.
# Reports progress on stderr and prints the prefix on stdout.
#
# Cache: $VELLA_WIN64_CACHE, else ${XDG_CACHE_HOME:-$HOME/.cache}/vella-win64.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
TOOLCHAIN="$HERE/mingw-w64.cmake"
CACHE="${VELLA_WIN64_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vella-win64}"
JOBS="$(nproc)"
LABEL="windows libraries"
# shellcheck source=tools/source_libraries.sh
source "$HERE/../source_libraries.sh"

# Only the cross-built libraries and mingw's own are seen by pkg-config.
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig"
unset PKG_CONFIG_PATH

# Configures and builds with CMake from the source's subfolder, or with the
# source's own configure script when the subfolder is "configure" (for a
# source whose release tarball lacks parts of its CMake files).
configure_and_make()
{
    local source="$1" subfolder="$2" build="$3"
    shift 3
    if [ "$subfolder" = configure ]; then
        mkdir -p "$build"
        # A configure script that adds _FORTIFY_SOURCE would need mingw's
        # libssp at link time; setting it to 0 here keeps it out.
        (cd "$build" && CC=x86_64-w64-mingw32-gcc-posix CFLAGS="-O2" CPPFLAGS="-D_FORTIFY_SOURCE=0" "$source/configure" \
            --host=x86_64-w64-mingw32 --prefix="$PREFIX" --disable-shared --enable-static "$@") ||
            return 1
        return 0
    fi
    cmake -S "$source/$subfolder" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DVELLA_WIN64_PREFIX="$PREFIX" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -Wno-dev "$@"
}

started=$SECONDS
build libsdl2 . -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build glew build/cmake -DBUILD_UTILS=OFF
build libogg . -DINSTALL_DOCS=OFF
build libvorbis .
# libsndfile reads Ogg Vorbis only when FLAC and Opus are there as well.
build flac . -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
# Opus's release tarball lacks some of its CMake files.
build opus configure --disable-doc --disable-extra-programs --disable-stack-protector
# FLAC's headers import from its DLL unless told the library is static.
build libsndfile . -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF \
    -DCMAKE_C_FLAGS=-DFLAC__NO_DLL
build libpng1.6 . -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# libjpeg-turbo takes a relative library folder as relative to its source.
build libjpeg-turbo . -DCMAKE_INSTALL_LIBDIR="$PREFIX/lib" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
# kissfft sets its install folders only on Unix-like systems.
build kissfft . -DCMAKE_INSTALL_INCLUDEDIR=include -DCMAKE_INSTALL_BINDIR=bin -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=OFF \
    -DKISSFFT_DATATYPE=float
rm -rf "$WORK"
echo "windows libraries: ready in $((SECONDS - started)) s" >&2
echo "$PREFIX"
