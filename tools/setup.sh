#!/usr/bin/env bash
# Installs the Debian packages vella needs to build, run and test.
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
)

missing=()
for package in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
