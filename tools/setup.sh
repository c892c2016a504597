#!/usr/bin/env bash
# Installs the Debian packages vella needs to build, run and test, the
# Windows cross-compiler and Wine among them, and adds a deb-src entry for
# the archive apt already uses, from which tools/windows/libraries.sh takes
# the sources of the libraries it cross-builds.
# Packages already installed are skipped; apt-get runs through sudo when not root.
set -euo pipefail

PACKAGES=(
    build-essential cmake pkg-config git
    libsdl2-dev libx11-dev libglew-dev clang-format libgl-dev libglu1-mesa-dev libpng-dev libjpeg62-turbo-dev
    libsndfile1-dev libkissfft-dev libfreetype-dev
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick ffmpeg vorbis-tools sox libx11-dev
    fonts-dejavu-core mesa-utils libgl1-mesa-dri
    dpkg-dev file lintian
    pulseaudio pulseaudio-utils
    g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine wine64 zip unzip bc
    parallel slurmctld slurmd slurm-client munge iproute2
    emscripten chromium nodejs
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

# The source entry mirrors the binary one (same archive, suites and key);
# made once, when no deb-src entry is there yet.
need_update=0
if ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
            $SUDO tee /etc/apt/sources.list.d/vella-deb-src.sources >/dev/null
    else
        grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
            $SUDO tee /etc/apt/sources.list.d/vella-deb-src.list >/dev/null
    fi
    need_update=1
fi

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

# npm comes with some builds of nodejs and as a package of its own in Debian's.
if ! command -v npm >/dev/null; then
    missing+=(npm)
fi

export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -eq 0 ]; then
    [ "$need_update" -eq 0 ] || $SUDO apt-get update -q
    echo "setup: all packages present"
    exit 0
fi

echo "setup: installing ${missing[*]}"
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
