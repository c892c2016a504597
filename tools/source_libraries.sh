# Shared by the scripts that build, for another target, the libraries vella
# links from Debian's own source packages (apt-get source; tools/setup.sh adds
# the deb-src entry), as static libraries into one prefix in a cache folder
# outside the source tree. Each library is built once per source version: a
# stamp named after the package and its version marks it done, so a second
# run builds nothing.
#
# The sourcing script sets CACHE, LABEL (the prefix of its progress lines)
# and JOBS, and defines configure_and_make SOURCE SUBFOLDER BUILD [OPTION...],
# which configures one source into BUILD; SUBFOLDER "configure" means the
# source's own configure script, anything else the CMake project there.
PREFIX="$CACHE/prefix"
STAMPS="$CACHE/stamps"
WORK="$CACHE/work"
mkdir -p "$PREFIX" "$STAMPS"

# The versions of a source package that apt knows, newest first.
source_versions()
{
    apt-cache showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u -r --version-sort
}

built_version()
{
    local package="$1" version
    for version in $(source_versions "$package"); do
        if [ -e "$STAMPS/${package}_$version" ]; then
            echo "$version"
            return 0
        fi
    done
    return 1
}

# Unpacks the newest source version that the archive still serves into an
# empty folder and prints that version.
fetch_source()
{
    local package="$1" folder="$2" version
    for version in $(source_versions "$package"); do
        rm -rf "$folder"
        mkdir -p "$folder"
        if (cd "$folder" && apt-get source -q "$package=$version" >apt-source.log 2>&1); then
            echo "$version"
            return 0
        fi
    done
    echo "$LABEL: cannot fetch the source of $package (is the deb-src entry there? run tools/setup.sh)" >&2
    return 1
}

# build PACKAGE SUBFOLDER [OPTION...]: configures, builds and installs one
# source package into the prefix unless this version is done.
build()
{
    local package="$1" subfolder="$2"
    shift 2
    local version
    if version="$(built_version "$package")"; then
        echo "$LABEL: $package $version is built" >&2
        return 0
    fi
    local started=$SECONDS folder="$WORK/$package"
    version="$(fetch_source "$package" "$folder")"
    local source
    source="$(find "$folder" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    echo "$LABEL: building $package $version" >&2
    configure_and_make "$source" "$subfolder" "$folder/build" "$@" >"$folder/configure.log" 2>&1 ||
        { tail -n 40 "$folder/configure.log" >&2; return 1; }
    if [ "$subfolder" = configure ]; then
        make -C "$folder/build" -j "$JOBS" install >"$folder/build.log" 2>&1 ||
            { tail -n 40 "$folder/build.log" >&2; return 1; }
    else
        cmake --build "$folder/build" --parallel "$JOBS" >"$folder/build.log" 2>&1 ||
            { tail -n 40 "$folder/build.log" >&2; return 1; }
        cmake --install "$folder/build" >"$folder/install.log" 2>&1 ||
            { tail -n 40 "$folder/install.log" >&2; return 1; }
    fi
    rm -rf "$folder"
    touch "$STAMPS/${package}_$version"
    local seconds=$((SECONDS - started))
    echo "$package $version $seconds s ($(date -u +%FT%TZ), load $(cut -d' ' -f1-3 /proc/loadavg))" >>"$CACHE/build-times.txt"
    echo "$LABEL: $package $version built in $seconds s" >&2
}
