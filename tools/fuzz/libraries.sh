#!/usr/bin/env bash
# Builds the picture and music decoders the fuzz targets drive (libpng with
# zlib, libjpeg-turbo, libsndfile with libogg, libvorbis, FLAC and Opus) from
# Debian's source packages with clang, instrumented for libFuzzer's coverage
# and checked by AddressSanitizer and UndefinedBehaviorSanitizer like the
# engine code, as static libraries into one prefix outside the source tree,
# so the fuzzers see the branches of the decoders and not only the program's
# own around them. Each library is built once per source version. Reports
# progress on stderr and prints the prefix on stdout.
#
# Cache: $VELLA_FUZZ_LIB_CACHE, else ${XDG_CACHE_HOME:-$HOME/.cache}/vella-fuzz.
set -euo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
CACHE="${VELLA_FUZZ_LIB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/vella-fuzz}"
LABEL="fuzz libraries"
JOBS="${VELLA_FUZZ_JOBS:-2}"

# Asserts stay on, as in Debian's own builds; debug lines only, to keep the
# libraries small. UndefinedBehaviorSanitizer's reports from the libraries
# are printed (once per place) and the run goes on: libogg adds zero to a
# null pointer whenever it looks for the first page, and shifts into the
# sign bit are common in the codecs, so a stop at each would end every run.
export CC=clang CXX=clang++
export CFLAGS="-O1 -gline-tables-only -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined"
export CXXFLAGS="$CFLAGS"
export LDFLAGS="-fsanitize=address,undefined"
# Libraries built with other flags are built again.
if [ "$(cat "$CACHE/flags" 2>/dev/null)" != "$CFLAGS" ]; then
    rm -rf "$CACHE/prefix" "$CACHE/stamps"
    mkdir -p "$CACHE"
    echo "$CFLAGS" >"$CACHE/flags"
fi
# shellcheck source=tools/source_libraries.sh
source "$HERE/../source_libraries.sh"

# Only the libraries built here are seen by pkg-config.
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig"
unset PKG_CONFIG_PATH

# SUBFOLDER "configure" runs the source's own configure script in BUILD;
# anything else is the CMake project there.
configure_and_make()
{
    local source="$1" subfolder="$2" build="$3"
    shift 3
    if [ "$subfolder" != configure ]; then
        cmake -S "$source/$subfolder" -B "$build" -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
            -DCMAKE_INSTALL_LIBDIR=lib -DCMAKE_BUILD_TYPE=None -DBUILD_SHARED_LIBS=OFF -DBUILD_TESTING=OFF -Wno-dev "$@"
        return
    fi
    mkdir -p "$build"
    (cd "$build" && "$source/configure" --prefix="$PREFIX" "$@")
}

started=$SECONDS
# zlib's own configure script takes no autoconf options.
build zlib configure --static
build libpng1.6 . -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
# The C code paths instead of the assembly ones, so that they are instrumented
# too; libjpeg-turbo takes a relative library folder as relative to its source.
build libjpeg-turbo . -DCMAKE_INSTALL_LIBDIR="$PREFIX/lib" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF
build libogg . -DINSTALL_DOCS=OFF
build libvorbis .
# libsndfile reads Ogg Vorbis only when FLAC and Opus are there as well. The
# program hands it nothing but Ogg Vorbis and WAV, so MPEG stays off.
build flac . -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOCS=OFF -DBUILD_CXXLIBS=OFF \
    -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_FORTIFY_SOURCE=OFF
build opus configure --disable-shared --enable-static --disable-doc --disable-extra-programs
build libsndfile . -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DENABLE_CPACK=OFF -DINSTALL_MANPAGES=OFF -DBUILD_REGTEST=OFF
rm -rf "$WORK"
echo "$LABEL: ready in $((SECONDS - started)) s" >&2
echo "$PREFIX"
