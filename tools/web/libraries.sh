#!/usr/bin/env bash
# Builds for the web (WebAssembly, with Debian's emscripten) the libraries
# vella links, from Debian's own source packages, as static libraries into
# one prefix in a cache folder outside the source tree, one stamp per source
# version (tools/source_libraries.sh). Reports progress on stderr and prints
# the prefix on stdout.
#
# Cache: $VELLA_WEB_CACHE, else ${XDG_CACHE_HOME:-$HOME/.cache}/vella-web.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
TOOLCHAIN=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
CACHE="${VELLA_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vella-web}"
JOBS="${VELLA_WEB_JOBS:-$(nproc)}"
LABEL="web libraries"
# shellcheck source=tools/source_libraries.sh
source "$HERE/../source_libraries.sh"

# emcc's optimising steps need Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
unset PKG_CONFIG_PATH

# CMake projects through emscripten's toolchain file; node 20 refuses the
# emulator flag that emcmake would add, so every check that runs a test
# program gets node without its fetch instead. Autotools projects through
# emconfigure, with a host triple they know for a 32-bit target.
configure_and_make()
{
    local source="$1" subfolder="$2" build="$3"
    shift 3
    if [ "$subfolder" = configure ]; then
        mkdir -p "$build"
        (cd "$build" && CFLAGS="-O2" emconfigure "$source/configure" --prefix="$PREFIX" "$@") || return 1
        return 0
    fi
    cmake -S "$source/$subfolder" -B "$build" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch" \
        -DCMAKE_FIND_ROOT_PATH="$PREFIX" \
        -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_INSTALL_LIBDIR=lib \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF \
        -Wno-dev "$@"
}

started=$SECONDS
# No threads: they would need SharedArrayBuffer, i.e. special headers from
# the web server.
build libsdl2 . -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
# zlib's CMake project fails under emscripten; its configure script works.
build zlib configure --static
build libogg . -DINSTALL_DOCS=OFF
build libvorbis .
# libsndfile reads Ogg Vorbis only when FLAC and Opus are there as well.
build flac . -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF -DWITH_FORTIFY_SOURCE=OFF
# Opus's release tarball lacks some of its CMake files.
build opus configure --host=i686-pc-linux-gnu --disable-shared --enable-static --disable-doc \
    --disable-extra-programs --disable-stack-protector --disable-rtcd --disable-intrinsics
build libsndfile . -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF
build libpng1.6 . -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# libjpeg-turbo takes a relative library folder as relative to its source.
build libjpeg-turbo . -DCMAKE_INSTALL_LIBDIR="$PREFIX/lib" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DWITH_TURBOJPEG=OFF
build kissfft . -DKISSFFT_STATIC=ON -DKISSFFT_TEST=OFF -DKISSFFT_TOOLS=OFF -DKISSFFT_PKGCONFIG=OFF \
    -DKISSFFT_DATATYPE=float -DKISSFFT_OPENMP=OFF
rm -rf "$WORK"
echo "web libraries: ready in $((SECONDS - started)) s" >&2
echo "$PREFIX"
